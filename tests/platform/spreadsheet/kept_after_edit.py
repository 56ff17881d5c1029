#!/usr/bin/python3
"""Writes small books with openpyxl and xlwt, edits them with the probe, and reads back what it saved: names
that a removed sheet broke stay, with #REF! in their reference; a range that is lost whole stays a range in an
.xls; a table whose header cell repeats another column's name or is emptied stays, its column renamed as Excel
renames it; a span of table columns that loses an end narrows, as Excel narrows it; what named a removed
totals row reads #REF!; an autofilter of an .xls keeps the columns that stay. Exits 1 with the differences."""

import json
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

import openpyxl
import xlrd
import xlrd.compdoc
import xlwt
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.table import Table, TableColumn, TableFormula

faults = []


def expect(what, found, wanted):
    if found != wanted:
        faults.append(f"{what} is {found!r}, not {wanted!r}")


def edit(probe, source, target, *words):
    subprocess.run([probe, "edit", source, target, *words], check=True)


def formulas(probe, path):
    """Our reader's formulas, by sheet and (row, column)."""
    sheets = json.loads(subprocess.run([probe, "formulas", path], check=True, capture_output=True).stdout)
    return {sheet["name"]: {(row, col): text for row, col, text in sheet["formulas"]} for sheet in sheets}


def names_book(path):
    book = openpyxl.Workbook()
    data = book.active
    data.title = "Data"
    for row in range(1, 4):
        data.cell(row, 1, row * 10)
    total = book.create_sheet("Sum")
    total["A1"] = "=SUM(Prices)"
    total["A2"] = "=First+1"
    total["A3"] = "=ROWS(Prices)"
    book.defined_names.append(DefinedName("Prices", attr_text="Data!$A$1:$A$3"))
    book.defined_names.append(DefinedName("First", attr_text="Data!$A$1"))
    book.save(path)


def check_names(probe, folder):
    source, saved = folder / "names.xlsx", folder / "names-edited.xlsx"
    names_book(source)
    edit(probe, source, saved, "remove-sheet")
    book = openpyxl.load_workbook(saved)
    for name in ("Prices", "First"):
        found = book.defined_names.get(name)
        expect(f"remove-sheet: the name {name}", found.attr_text if found else None, "#REF!")
    sheet = book["Sum"]
    for cell, formula in {"A1": "=SUM(Prices)", "A2": "=First+1", "A3": "=ROWS(Prices)"}.items():
        expect(f"remove-sheet: Sum!{cell}", sheet[cell].value, formula)


# FORMULA records, and the reference tokens of lost cells and ranges, in-sheet and 3-D, whatever their class.
FORMULA, BOUNDSHEET, EOF = 0x0006, 0x0085, 0x000A
LOST = {0x2A: "cell", 0x2B: "range", 0x3C: "3-D cell", 0x3D: "3-D range"}
# The operand sizes of the tokens that a formula of these books can hold.
SIZES = {0x1E: 2, 0x1F: 8, 0x21: 2, 0x22: 3, 0x24: 4, 0x25: 8, 0x2A: 4, 0x2B: 8, 0x3A: 6, 0x3B: 10, 0x3C: 6,
         0x3D: 10, 0x19: 3, 0x03: 0, 0x04: 0, 0x05: 0, 0x15: 0}


def lost_tokens(code):
    """What the lost references of a formula's tokens are, in order."""
    found, at = [], 0
    while at < len(code):
        token = code[at]
        base = token if token < 0x20 else (token & 0x1F) | 0x20
        if base not in SIZES:
            return found + [f"token {token:#x}"]
        if base in LOST:
            found.append(LOST[base])
        at += 1 + SIZES[base]
    return found


def records(stream, at=0):
    """The kind and body of each record from `at` on."""
    while at + 4 <= len(stream):
        kind, size = struct.unpack_from("<HH", stream, at)
        yield kind, stream[at + 4:at + 4 + size]
        at += 4 + size


def formula_tokens(path):
    """The tokens of each cell's formula in an .xls, by sheet and (row, column)."""
    stream = xlrd.compdoc.CompDoc(path.read_bytes()).get_named_stream("Workbook")
    names, starts, sheets = xlrd.open_workbook(path, on_demand=True).sheet_names(), [], {}
    for kind, body in records(stream):
        if kind == BOUNDSHEET:
            starts.append(struct.unpack_from("<I", body)[0])
        if kind == EOF:
            break
    for name, start in zip(names, starts):
        cells = sheets.setdefault(name, {})
        for kind, body in records(stream, start):
            if kind == EOF:
                break
            if kind == FORMULA:
                row, col = struct.unpack_from("<HH", body)
                length = struct.unpack_from("<H", body, 20)[0]
                cells[(row, col)] = body[22:22 + length]
    return sheets


def lost_book(path):
    book = xlwt.Workbook()
    data = book.add_sheet("Data")
    for row in range(3):
        data.write(row, 0, row + 1)
        data.write(row, 1, 10 * (row + 1))
    data.write(0, 2, xlwt.Formula("ROWS(A1:A3)"))
    data.write(1, 2, xlwt.Formula("SUM(A1:A3)+A1+B2"))
    total = book.add_sheet("Sum")
    total.write(0, 0, xlwt.Formula("ROWS(Data!A1:A3)"))
    total.write(1, 0, xlwt.Formula("Data!B1+COLUMNS(Data!A1:A3)+Data!A1"))
    book.save(str(path))


def check_lost_ranges(probe, folder):
    source, saved, again = folder / "lost.xls", folder / "lost-edited.xls", folder / "lost-again.xls"
    lost_book(source)
    edit(probe, source, saved, "remove-col", "0")
    # A second edit moves what is left, so the lost ranges are read back and written once more.
    edit(probe, saved, again, "insert-row", "0")
    # By sheet and cell: the formula, and what its lost references are.
    after_removal = {
        ("Data", 0, 1): ("ROWS(#REF!)", ["range"]),
        ("Data", 1, 1): ("SUM(#REF!)+#REF!+A2", ["range", "cell"]),
        ("Sum", 0, 0): ("ROWS(Data!#REF!)", ["3-D range"]),
        ("Sum", 1, 0): ("Data!A1+COLUMNS(Data!#REF!)+Data!#REF!", ["3-D range", "3-D cell"]),
    }
    after_insertion = {
        ("Data", 1, 1): ("ROWS(#REF!)", ["range"]),
        ("Data", 2, 1): ("SUM(#REF!)+#REF!+A3", ["range", "cell"]),
        ("Sum", 0, 0): ("ROWS(Data!#REF!)", ["3-D range"]),
        ("Sum", 1, 0): ("Data!A2+COLUMNS(Data!#REF!)+Data!#REF!", ["3-D range", "3-D cell"]),
    }
    for path, wanted in ((saved, after_removal), (again, after_insertion)):
        texts, tokens = formulas(probe, path), formula_tokens(path)
        for (sheet, row, col), (text, lost) in wanted.items():
            where = f"{path.name}: {sheet}!({row}, {col})"
            expect(f"{where} formula", texts.get(sheet, {}).get((row, col)), text)
            expect(f"{where} lost references", lost_tokens(tokens[sheet].get((row, col), b"")), lost)


HEADERS = ["Item", "Qty", "Price", "Total"]
QTY_PRICE = "Items[[#This Row],[{}]]*Items[[#This Row],[{}]]"


def table_book(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Bill"
    sheet.append(HEADERS)
    for item, qty, price in (("cable", 2, 10), ("tower", 3, 20)):
        sheet.append([item, qty, price, "=" + QTY_PRICE.format("Qty", "Price")])
    table = Table(displayName="Items", ref="A1:D3")
    table.tableColumns = [TableColumn(id=place + 1, name=name) for place, name in enumerate(HEADERS)]
    table.tableColumns[3].calculatedColumnFormula = TableFormula(attr_text=QTY_PRICE.format("Qty", "Price"))
    sheet.add_table(table)
    total = book.create_sheet("Sum")
    total["A1"] = "=SUM(Items[Qty])"
    total["A2"] = "=SUM(Items[Price])"
    total["A3"] = "=SUM(Items[Item])"
    book.save(path)


def check_tables(probe, folder):
    source = folder / "table.xlsx"
    table_book(source)
    cases = {
        # Price's header says Qty: Price becomes Qty2, and Qty keeps its name.
        ("write", "0", "2", "Qty"): (["Item", "Qty", "Qty2", "Total"],
                                     ["=SUM(Items[Qty])", "=SUM(Items[Qty2])", "=SUM(Items[Item])"],
                                     QTY_PRICE.format("Qty", "Qty2")),
        # Item's header says Price: the column that had that name keeps it.
        ("write", "0", "0", "Price"): (["Price2", "Qty", "Price", "Total"],
                                       ["=SUM(Items[Qty])", "=SUM(Items[Price])", "=SUM(Items[Price2])"],
                                       QTY_PRICE.format("Qty", "Price")),
        # An emptied header names its column by its place.
        ("write", "0", "1", ""): (["Item", "Column2", "Price", "Total"],
                                  ["=SUM(Items[Column2])", "=SUM(Items[Price])", "=SUM(Items[Item])"],
                                  QTY_PRICE.format("Column2", "Price")),
    }
    for words, (headers, sums, calculated) in cases.items():
        what = " ".join(words)
        saved = folder / "table-edited.xlsx"
        edit(probe, source, saved, *words)
        book = openpyxl.load_workbook(saved)
        sheet = book["Bill"]
        table = sheet.tables.get("Items")
        if table is None:
            faults.append(f"{what}: the table is gone")
            continue
        expect(f"{what}: the columns", [column.name for column in table.tableColumns], headers)
        expect(f"{what}: the header cells", [cell.value for cell in sheet[1]], headers)
        formula = table.tableColumns[3].calculatedColumnFormula
        expect(f"{what}: the calculated column", formula.attr_text if formula else None, calculated)
        expect(f"{what}: Bill!D2", sheet["D2"].value, "=" + calculated)
        expect(f"{what}: the sums", [book["Sum"][f"A{row}"].value for row in (1, 2, 3)], sums)


SPAN_HEADERS = ["Item", "Qty", "Price", "Tax", "Total"]
ROW_SPAN = "SUM(Items[[#This Row],[{}]])"


def span_book(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Bill"
    sheet.append(SPAN_HEADERS)
    for item, qty, price, tax in (("cable", 2, 10, 1), ("tower", 3, 20, 2)):
        sheet.append([item, qty, price, tax, "=" + ROW_SPAN.format("Qty]:[Tax")])
    table = Table(displayName="Items", ref="A1:E3")
    table.tableColumns = [TableColumn(id=place + 1, name=name) for place, name in enumerate(SPAN_HEADERS)]
    table.tableColumns[4].calculatedColumnFormula = TableFormula(attr_text=ROW_SPAN.format("Qty]:[Tax"))
    sheet.add_table(table)
    total = book.create_sheet("Sum")
    total["A1"] = "=SUM(Items[[Qty]:[Price]])"
    total["A2"] = "=SUM(Items[[Qty]:[Tax]])"
    total["A3"] = "=SUM(Items[[Qty]:[Qty]])"
    total["A4"] = "=SUM(Taxed)"
    book.defined_names.append(DefinedName("Taxed", attr_text="Items[[Qty]:[Tax]]"))
    book.save(path)


def check_column_spans(probe, folder):
    """A span of table columns that loses an end narrows to the columns it keeps, in cells, names and the
    table's own column formulas; it reads #REF! only when it keeps none."""
    source, saved = folder / "spans.xlsx", folder / "spans-edited.xlsx"
    span_book(source)
    cases = {
        # Qty goes.
        ("remove-col", "1"): ("SUM(Items[Price])", "SUM(Items[[Price]:[Tax]])", "SUM(#REF!)",
                              "Items[[Price]:[Tax]]", ROW_SPAN.format("Price]:[Tax")),
        # Qty, and then Price.
        ("remove-col", "1", "remove-col", "1"): ("SUM(#REF!)", "SUM(Items[Tax])", "SUM(#REF!)", "Items[Tax]",
                                                 ROW_SPAN.format("Tax")),
    }
    for words, (first, second, lost, name, calculated) in cases.items():
        what = " ".join(words)
        edit(probe, source, saved, *words)
        book = openpyxl.load_workbook(saved)
        sheet = book["Bill"]
        table = sheet.tables.get("Items")
        if table is None:
            faults.append(f"{what}: the table is gone")
            continue
        expect(f"{what}: the sums", [book["Sum"][f"A{row}"].value for row in (1, 2, 3, 4)],
               ["=" + first, "=" + second, "=" + lost, "=SUM(Taxed)"])
        found = book.defined_names.get("Taxed")
        expect(f"{what}: the name Taxed", found.attr_text if found else None, name)
        last = table.tableColumns[-1]
        expect(f"{what}: the last column", last.name, "Total")
        expect(f"{what}: its formula", last.calculatedColumnFormula.attr_text if last.calculatedColumnFormula
               else None, calculated)
        expect(f"{what}: its cell", sheet.cell(2, len(table.tableColumns)).value, "=" + calculated)


def totals_book(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Bill"
    sheet.append(["Item", "Qty"])
    for row in range(2, 4):
        sheet.append([f"item {row}", row])
    sheet.append(["Total", "=SUBTOTAL(109,Items[Qty])"])
    table = Table(displayName="Items", ref="A1:B4", totalsRowCount=1)
    table.tableColumns = [TableColumn(id=1, name="Item", totalsRowLabel="Total"),
                          TableColumn(id=2, name="Qty", totalsRowFunction="sum")]
    sheet.add_table(table)
    total = book.create_sheet("Sum")
    total["A1"] = "=Items[[#Totals],[Qty]]"
    total["A2"] = "=ROWS(Items[#All])"
    total["A3"] = "=Grand*2"
    book.defined_names.append(DefinedName("Grand", attr_text="Items[#Totals]"))
    book.save(path)


def check_lost_totals(probe, folder):
    """A table whose totals row is removed stays, and what named that row reads #REF!, as in Excel."""
    source, saved = folder / "totals.xlsx", folder / "totals-edited.xlsx"
    totals_book(source)
    edit(probe, source, saved, "remove-row", "3")
    book = openpyxl.load_workbook(saved)
    table = book["Bill"].tables.get("Items")
    expect("remove-row 3: the table", (table.ref, table.totalsRowCount) if table else None, ("A1:B3", None))
    expect("remove-row 3: the sums", [book["Sum"][f"A{row}"].value for row in (1, 2, 3)],
           ["=#REF!", "=ROWS(Items[#All])", "=Grand*2"])
    found = book.defined_names.get("Grand")
    expect("remove-row 3: the name Grand", found.attr_text if found else None, "#REF!")


AUTOFILTERINFO, AUTOFILTER, FILTERMODE, NAME = 0x009D, 0x009E, 0x009B, 0x0018


def record(kind, body):
    return struct.pack("<HH", kind, len(body)) + body


def criterion(place, value):
    """An AUTOFILTER record: the filter's column `place` shows the rows that equal the number."""
    return record(AUTOFILTER, struct.pack("<HHBBd", place, 0, 0x04, 0x02, value) + bytes(10))


def filtered_book(path):
    """A sheet with an autofilter over A1:D5, with criteria on Qty and Price. xlwt writes no filters and no
    names, so their records are added as it writes."""
    book = xlwt.Workbook()
    data = book.add_sheet("Data")
    for col, header in enumerate(["Item", "Qty", "Price", "Unit"]):
        data.write(0, col, header)
    for row in range(1, 5):
        for col, value in enumerate([f"item {row}", row + 1, 10 * (row + 1), "m"]):
            data.write(row, col, value)
    # A reference to another sheet has xlwt list the sheets, which the filter's name needs.
    book.add_sheet("Sum").write(0, 0, xlwt.Formula("SUM(Data!B2:B5)"))
    # Data!$A$1:$D$5, through the second sheet reference that xlwt lists (its first stands for the book).
    filter_range = struct.pack("<BHHHHH", 0x3B, 1, 0, 4, 0, 3)
    # Hidden and built-in, of the first sheet, named 0x0D.
    name = struct.pack("<HBBHHHBBBB", 0x0021, 0, 1, len(filter_range), 0, 1, 0, 0, 0, 0) + b"\0\x0d"
    links = book._Workbook__all_links_rec
    book._Workbook__all_links_rec = lambda: links() + record(NAME, name + filter_range)
    columns = data._Worksheet__colinfo_rec
    data._Worksheet__colinfo_rec = lambda: (columns() + record(FILTERMODE, b"")
                                            + record(AUTOFILTERINFO, struct.pack("<H", 4))
                                            + criterion(1, 3) + criterion(2, 30))
    book.save(str(path))


def filter_records(path):
    """The columns that the first sheet's autofilter counts and its criteria, by place and value."""
    stream = xlrd.compdoc.CompDoc(path.read_bytes()).get_named_stream("Workbook")
    count, criteria, sheets = None, [], 0
    for kind, body in records(stream):
        if kind == 0x0809:
            sheets += 1
        if kind == EOF and sheets == 2:
            break
        if kind == AUTOFILTERINFO:
            count = struct.unpack_from("<H", body)[0]
        if kind == AUTOFILTER:
            place, _, _, _, value = struct.unpack_from("<HHBBd", body)
            criteria.append((place, value))
    return count, criteria


def check_filters(probe, folder):
    """An autofilter of an .xls loses a removed column, with its criterion, and keeps the rest."""
    source, saved = folder / "filtered.xls", folder / "filtered-edited.xls"
    filtered_book(source)
    expect("the filter as written", filter_records(source), (4, [(1, 3.0), (2, 30.0)]))
    cases = {("remove-col", "1"): (3, [(1, 30.0)]), ("remove-col", "0"): (3, [(0, 3.0), (1, 30.0)]),
             ("remove-col", "3"): (3, [(1, 3.0), (2, 30.0)]), ("insert-row", "2"): (4, [(1, 3.0), (2, 30.0)])}
    for words, wanted in cases.items():
        edit(probe, source, saved, *words)
        expect(f"{' '.join(words)}: the filter", filter_records(saved), wanted)


def main(probe):
    with tempfile.TemporaryDirectory() as folder:
        for check in (check_names, check_lost_ranges, check_tables, check_column_spans, check_lost_totals,
                      check_filters):
            check(probe, Path(folder))
    print("\n".join(faults) or "ok")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
