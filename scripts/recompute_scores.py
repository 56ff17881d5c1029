#!/usr/bin/python3
"""Recomputes a scoring package (评分报告.zip) from the workbooks it was made from, and compares every figure.

The inputs are read with openpyxl and xlrd: the tender list for the items and their quantities, each bid for
its unit prices, and the key and random lists for their marks. The rules are those of the published scoring:

- A bidder is out of the whole package when rejected or without a bid; an out bidder gets no score at all.
- A bid's unit price that is empty or a word is no price: the item counts as one the bid lacks.
- Base price: 平均价法 the mean without the highest price from 6 prices on and without the lowest from 7 on,
  times 1 + m; 最低价法 the lowest price to 2 places; 区间平均价法 the mean of the prices p within
  b <= (p - mean) / mean <= c, or the plain mean when none is.
- Item score: 最低价法 base / price x 100 (0 for a price of 0); otherwise
  100 - |price - base| x n x 100 / base with n = n2 above the base and n1 at or below it (0 for a base of 0);
  never below 0, to 2 places.
- Base total = quantity x base price to whole yuan; weight = base total / the list's total, to 2 places; a bid's
  list score adds item score x weight over the items, held at 100 after each one.
- A bidder's total is the sum over the package's projects of list score x the project's share of the list
  totals, to 2 places; "/" with the reason for a bidder who is out.

Usage: recompute_scores.py PACKAGE --inputs DIR --method 平均价法 --params parameters.xml [--rejected NAME]...
or, for a package of several projects, --project NAME=DIR for each, and --bidder FILE=NAME for each bid whose
file is not named after its bidder. A DIR holds the project's tender list and bids, and its key and random
lists if it has them. The bids are the workbooks of DIR that have a priced bill sheet. Prints how many figures
were compared and every disagreement; exits with 1 when there is one.
"""

import argparse
import io
import math
import re
import sys
import tarfile
import xml.etree.ElementTree as ElementTree
import zipfile
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

import openpyxl
import xlrd

REPORTS = ['建筑分部分项工程量清单', '安装分部分项工程量清单', '分部分项工程量清单']
LISTS = {'关键清单': 'key', '随机清单': 'random', '所有清单': 'all'}
FULL = 100.0


# Reading workbooks

def sheets_of(path_or_bytes, name=''):
    """{sheet name: rows of cell values}, whichever the format."""
    data = path_or_bytes if isinstance(path_or_bytes, bytes) else Path(path_or_bytes).read_bytes()
    name = name or str(path_or_bytes)
    if name.lower().endswith('.xls'):
        book = xlrd.open_workbook(file_contents=data)
        result = {}
        for sheet in book.sheets():
            rows = []
            for r in range(sheet.nrows):
                row = []
                for c in range(sheet.ncols):
                    cell = sheet.cell(r, c)
                    row.append(None if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) else cell.value)
                rows.append(row)
            result[sheet.name] = rows
        return result
    book = openpyxl.load_workbook(io.BytesIO(data), read_only=True, data_only=True)
    return {ws.title: [list(row) for row in ws.iter_rows(values_only=True)] for ws in book.worksheets}


def text(value):
    if value is None:
        return ''
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value).strip()


def compact(value):
    return re.sub(r'\s', '', text(value))


def header(rows, captions):
    """The column of each caption and the first row below the header, from the first ten rows."""
    cols, below = {}, 0
    for r, row in enumerate(rows[:10]):
        for c, value in enumerate(row):
            if compact(value) in captions and compact(value) not in cols:
                cols[compact(value)] = c
                below = max(below, r + 1)
    return cols, below


def cell(row, col):
    return row[col] if col is not None and col < len(row) else None


def items_of(rows):
    """(key, code, name, quantity, price cell) of every bill item, keys numbered as codes repeat."""
    cols, below = header(rows, {'项目编码', '项目名称', '项目特征', '计量单位', '工程量', '综合单价'})
    seen, items = {}, []
    for row in rows[below:]:
        name, code = compact(cell(row, cols.get('项目名称'))), compact(cell(row, cols.get('项目编码')))
        unit, quantity = compact(cell(row, cols.get('计量单位'))), compact(cell(row, cols.get('工程量')))
        feature = compact(cell(row, cols.get('项目特征')))
        if not name or name == '项目名称' or not (unit or quantity or feature or len(code) >= 12):
            continue
        base = code or name + '|'
        seen[base] = seen.get(base, 0) + 1
        key = base if seen[base] == 1 else f'{base}#{seen[base]}'
        items.append((key, code, name, cell(row, cols.get('工程量')), cell(row, cols.get('综合单价'))))
    return items


def price_of(value):
    """A number, or None for an empty cell or a word."""
    if isinstance(value, (int, float)):
        return float(value)
    try:
        return float(compact(value).replace(',', ''))
    except ValueError:
        return None


def list_codes(rows):
    """(report, code) of the items of a key or random list."""
    cols, below = header(rows, {'项目编码', '所属报表'})
    return {(compact(cell(row, cols['所属报表'])), compact(cell(row, cols['项目编码'])))
            for row in rows[below:] if compact(cell(row, cols['项目编码']))}


def random_list(path):
    """The random list comes packed: a tar holding a zip holding one workbook per project."""
    codes = set()
    with tarfile.open(path) as tar:
        for member in tar.getmembers():
            inner = zipfile.ZipFile(io.BytesIO(tar.extractfile(member).read()))
            for name in inner.namelist():
                for rows in sheets_of(inner.read(name), name).values():
                    codes |= list_codes(rows)
    return codes


# The arithmetic

def round_half_up(value, places):
    """Rounds the number as a spreadsheet shows it, with 15 significant digits."""
    shown = Decimal(f'{value:.15g}')
    return float(shown.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP))


def shown(value):
    """A computed number as the reports write it: at most 15 significant digits, no needless zeros."""
    if value == 0:
        return '0'
    digits = f'{value:.15g}'
    if 'e' in digits:
        digits = format(Decimal(digits), 'f')
    return digits.rstrip('0').rstrip('.') if '.' in digits else digits


def base_price(method, params, prices):
    if not prices:
        return 0.0
    if method == '最低价法':
        return round_half_up(min(prices), 2)
    mean = math.fsum(prices) / len(prices)
    if method == '平均价法':
        kept = list(prices)
        if len(prices) >= 6:
            kept.remove(max(kept))
        if len(prices) >= 7:
            kept.remove(min(kept))
        return (1 + params.get('m', 0)) * (math.fsum(kept) / len(kept))
    if mean == 0:
        return mean
    band = [p for p in prices
            if params.get('b', 0) - 1e-12 <= (p - mean) / mean <= params.get('c', 0) + 1e-12]
    return math.fsum(band) / len(band) if band else mean


def item_score(method, params, price, base):
    if method == '最低价法':
        score = 0.0 if round_half_up(price, 2) == 0 else max(base / price * FULL, 0.0)
    else:
        penalty = params.get('n2', 0) if price - base > 0 else params.get('n1', 0)
        score = 0.0 if round_half_up(base, 2) == 0 else max(FULL - abs(price - base) * penalty * FULL / base, 0.0)
    return round_half_up(score, 2)


def score_list(method, params, items, bidders, kind):
    """The figures of one sheet: per item (base price, base total, weight, {bidder: score}), the list total and
    each scored bidder's list score."""
    rows, scores = [], {}
    for item in items:
        if kind != 'all' and kind not in item['lists']:
            continue
        offers = {b: item['prices'][b] for b in bidders if item['prices'].get(b) is not None}
        if not offers:
            rows.append((item, None))
            continue
        base = base_price(method, params, list(offers.values()))
        for bidder, price in offers.items():
            scores.setdefault(item['key'], {})[bidder] = item_score(method, params, price, base)
        quantity = price_of(item['quantity']) or 0.0
        rows.append((item, {'base': base, 'total': round_half_up(quantity * base, 0)}))
    list_total = math.fsum(figures['total'] for _, figures in rows if figures)
    totals = {b: 0.0 for b in bidders}
    for item, figures in rows:
        if not figures:
            continue
        figures['weight'] = round_half_up(figures['total'] / list_total, 2) if list_total else 0.0
        figures['scores'] = scores.get(item['key'], {})
        for bidder, score in figures['scores'].items():
            totals[bidder] = min(totals[bidder] + score * figures['weight'], FULL)
    return rows, round_half_up(list_total, 2), totals


# Comparing

class Comparison:
    def __init__(self):
        self.count, self.scores, self.faults = 0, 0, []

    def text(self, where, found, expected):
        self.count += 1
        self.scores += ' score of ' in where or ' total of ' in where
        if text(found) != expected:
            self.faults.append(f'{where}: the package has {text(found)!r}, recomputed {expected!r}')

    def number(self, where, found, expected):
        """For figures that are not rounded: 15 digits may differ in the last place."""
        self.count += 1
        value = price_of(found)
        if value is None or not math.isclose(value, expected, rel_tol=1e-13, abs_tol=1e-12):
            self.faults.append(f'{where}: the package has {text(found)!r}, recomputed {shown(expected)!r}')


def read_inputs(folder, bidder_names):
    """The items of a project's tender list, with their marks and every bid's price cells. The bids are the
    workbooks of the folder that have a priced bill sheet, each named after its bidder unless `bidder_names`
    gives the bidder of its file name."""
    tender = sheets_of(folder / '招标工程量清单.xlsx') if (folder / '招标工程量清单.xlsx').exists() else {}
    key_list, random = set(), set()
    if (folder / '关键清单.xlsx').exists():
        for rows in sheets_of(folder / '关键清单.xlsx').values():
            key_list |= list_codes(rows)
    if (folder / '随机清单.tar').exists():
        random = random_list(folder / '随机清单.tar')

    bids = {}
    for path in sorted(folder.iterdir()):
        if path.suffix.lower() not in ('.xls', '.xlsx') or path.stem in ('招标工程量清单', '最高投标限价'):
            continue
        sheets = sheets_of(path)
        if any(report + '计价表' in sheets for report in REPORTS):
            bids[bidder_names.get(path.stem, path.stem)] = {
                report: {key: price for key, _, _, _, price in items_of(sheets.get(report + '计价表', []))}
                for report in REPORTS}

    items = []
    for report in REPORTS:
        for key, code, name, quantity, _ in items_of(tender.get(report, [])):
            lists = {kind for kind, codes in (('key', key_list), ('random', random)) if (report, code) in codes}
            cells = {bidder: bid[report][key] for bidder, bid in bids.items() if key in bid[report]}
            items.append({'report': report, 'key': key, 'code': code, 'quantity': quantity, 'lists': lists,
                          'cells': cells, 'prices': {bidder: price_of(c) for bidder, c in cells.items()}})
    return items, bids


def check_project(result, project, method, params, out):
    """Compares the project's check workbook; gives each list's total and bidders' list scores."""
    check, items, bidders = project['check'], project['items'], project['bidders']
    names = project['names']
    scored = [b for b in bidders if b not in out]
    label = project['name'] + ': '
    for bidder, shown_name in zip(bidders, names):
        result.text(f'{label}header of {bidder}', shown_name, bidder + ('（否决）' if bidder in out else ''))
    for bidder in project['bids']:  # A bid whose columns the package lost would otherwise go unnoticed.
        result.text(f'{label}columns of {bidder}', 'shown' if bidder in bidders else 'missing', 'shown')

    list_scores = {}
    for sheet_name, kind in LISTS.items():
        rows = check[sheet_name]
        figures, list_total, totals = score_list(method, params, items, scored, kind)
        has_list = kind == 'all' or any(kind in item['lists'] for item in items)
        list_scores[sheet_name] = (list_total, totals, has_list)
        for r, (item, computed) in enumerate(figures, start=4):
            row, where = rows[r], f'{label}{sheet_name} row {r + 1} ({item["code"]})'
            result.text(where + ' code', row[1], item['code'])
            result.number(where + ' quantity', row[4], price_of(item['quantity']) or 0.0)
            if computed:
                result.number(where + ' base price', row[5], computed['base'])
                result.text(where + ' base total', row[6], shown(computed['total']))
                result.text(where + ' weight', row[7], shown(computed['weight']))
            else:
                for c, what in ((5, 'base price'), (6, 'base total'), (7, 'weight')):
                    result.text(f'{where} {what}', row[c], '')
            for b, bidder in enumerate(bidders):
                price_cell, score_cell = row[8 + 2 * b], row[9 + 2 * b]
                if bidder in out:
                    result.text(f'{where} {bidder}', f'{text(price_cell)} {text(score_cell)}', '/ /')
                    continue
                price = item['prices'].get(bidder)
                if price is not None:
                    result.number(f'{where} price of {bidder}', price_cell, price)
                else:  # Lacking or unpriced: the cell shows the bid's own text, if any.
                    result.text(f'{where} price of {bidder}', price_cell, text(item['cells'].get(bidder)))
                score = computed['scores'].get(bidder) if computed else None
                result.text(f'{where} score of {bidder}', score_cell, '' if score is None else shown(score))
        totals_row = rows[4 + len(figures)]
        # A list that the project lacks scores nothing there, and its totals stay empty.
        result.text(f'{label}{sheet_name} list total', totals_row[6], shown(list_total) if has_list else '')
        for b, bidder in enumerate(bidders):
            expected = '' if bidder in out or not has_list else shown(round_half_up(totals[bidder], 2))
            result.text(f'{label}{sheet_name} total of {bidder}', totals_row[9 + 2 * b], expected)
    return list_scores


def pairs(values, what):
    """NAME=VALUE arguments as a dictionary."""
    found = {}
    for value in values:
        name, equals, rest = value.partition('=')
        if not equals:
            sys.exit(f'{what} takes NAME=VALUE, not {value}')
        found[name] = rest
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('package')
    parser.add_argument('--inputs', help='the folder of the workbooks of a package of one project')
    parser.add_argument('--project', action='append', default=[], metavar='NAME=DIR',
                        help='the folder of the workbooks of that project of the package, one for each')
    parser.add_argument('--bidder', action='append', default=[], metavar='FILE=NAME',
                        help='the bidder of the bid whose file name, without extension, is FILE')
    parser.add_argument('--method', required=True)
    parser.add_argument('--params', required=True)
    parser.add_argument('--rejected', action='append', default=[], metavar='[PROJECT=]NAME',
                        help='a bidder rejected in that project, or in every project')
    args = parser.parse_args()
    if bool(args.inputs) == bool(args.project):
        sys.exit('give --inputs for a package of one project, or --project for each project')

    params = {}
    for method in ElementTree.parse(args.params).getroot().iter('Method'):
        if method.get('name') == args.method:
            params = {p.get('name'): float(p.get('value')) for p in method.iter('Param')}
    bidder_names = pairs(args.bidder, '--bidder')
    folders = pairs(args.project, '--project')
    rejected = [value.rpartition('=')[::-2] for value in args.rejected]  # (name, project or '')

    with zipfile.ZipFile(args.package) as package:
        books = [n for n in package.namelist() if n.startswith('清单评分检查表/') and n.endswith('.xls')]
        if args.inputs:
            if len(books) != 1:
                sys.exit(f'--inputs reads a package of one project, and this one has {len(books)}')
            folders = {Path(books[0]).stem: args.inputs}
        projects = []
        for book in books:
            name = Path(book).stem
            if name not in folders:
                sys.exit(f'the package has a project {name}; give --project {name}=DIR')
            items, bids = read_inputs(Path(folders.pop(name)), bidder_names)
            check = sheets_of(package.read(book), book)
            names = [text(v) for v in check['所有清单'][2][8::2]]
            bidders = [n.removesuffix('（否决）') for n in names if n]
            # A bidder is out of the whole package where it is rejected or has no bid.
            out = {b for b in bidders if b not in bids or (b, '') in rejected or (b, name) in rejected}
            projects.append({'name': name, 'package': tuple(Path(book).parts[1:3]), 'check': check,
                             'items': items, 'bids': bids, 'names': names, 'bidders': bidders, 'out': out})
        if folders:
            sys.exit(f'the package has no project {", ".join(folders)}')
        summary = sheets_of(package.read('评分表.xlsx'), '评分表.xlsx')

    result = Comparison()
    packages = {}
    for project in projects:
        packages.setdefault(project['package'], []).append(project)
    for members in packages.values():
        out = set().union(*(project['out'] for project in members))
        for project in members:
            project['lists'] = check_project(result, project, args.method, params, out)
        for project in members:
            project['package_out'] = out

    summary_kinds = set()
    for sheet_name, rows in summary.items():
        kind = sheet_name.replace('（', '(').replace('）', ')').removeprefix('打分(').removesuffix(')')
        if kind not in LISTS:
            continue
        summary_kinds.add(kind)
        captions = [compact(v) for v in rows[2]]
        column = {caption: captions.index(caption) for caption in ('标包类型', '包号', '投标单位', '总分')}
        expected = {}
        for key, members in packages.items():
            # Each project's share of the package's list totals.
            whole = math.fsum(project['lists'][kind][0] for project in members)
            for project in members:
                list_total, totals, has_list = project['lists'][kind]
                if not has_list:
                    continue
                for bidder in project['bidders']:
                    share = list_total / whole if whole else 0.0
                    part = 0.0 if bidder in project['package_out'] else totals.get(bidder, 0.0) * share
                    expected.setdefault((*key, bidder), []).append(part)
        # Every bidder of a package has one row, so a row that is lost or doubled is a disagreement too.
        listed = [(text(row[column['标包类型']]), text(row[column['包号']]), text(row[column['投标单位']]))
                  for row in rows[3:] if text(row[column['投标单位']])]
        for key in expected:
            result.text(f'summary {kind} rows of {"/".join(key)}', str(listed.count(key)), '1')
        for row in rows[3:]:
            key = (text(row[column['标包类型']]), text(row[column['包号']]), text(row[column['投标单位']]))
            if not key[2]:
                continue
            members = packages.get(key[:2], [])
            if any(key[2] in project['package_out'] for project in members):
                total = '/'
            else:
                total = shown(round_half_up(math.fsum(expected.get(key, [])), 2))
            result.text(f'summary {kind} total of {"/".join(key)}', row[column['总分']], total)

    for kind in LISTS:
        result.text(f'summary sheet of {kind}', 'present' if kind in summary_kinds else 'missing', 'present')

    print(f'{args.method}: {result.count} figures compared, of which {result.scores} scores, '
          f'{len(result.faults)} disagree')
    for fault in result.faults:
        print('  ' + fault)
    sys.exit(1 if result.faults else 0)


if __name__ == '__main__':
    main()
