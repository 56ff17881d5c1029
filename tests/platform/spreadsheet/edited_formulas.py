#!/usr/bin/python3
"""Writes two small books, one with openpyxl (.xlsx) and one with xlwt (.xls), edits their first sheet with the
probe and reads the formulas back: openpyxl reads the .xlsx, the probe the .xls. After every edit each formula is
still a formula, spelt as Excel leaves it: a text that INDIRECT reads stays as written, an array formula follows
its range, a span of sheets stays when one of them is edited. A formula that the layer cannot spell stays as the
file had it, and the probe names its cell. Exits 1 with the differences."""

import json
import struct
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

import openpyxl
import xlwt
from xlwt import CompoundDoc

# Each but "Other" holds the numbers 1 to 6 in A1:A6.
SHEETS = ("Data", "Other", "Third", "Sum up")
FORMULAS = {
    ("Data", "B1"): 'INDIRECT("A5")',
    ("Data", "B2"): 'SUM(INDIRECT("A1:A5"))',
    ("Data", "E1"): "A5*2",
    ("Other", "A1"): "SUM(Data:Third!A5)",
    ("Other", "A2"): "Data!A5+SUM(Data:Third!A4:A6)",
}
ARRAY = ("Data", "C3", "C3:C4", "A3:A4*2")
# Only .xlsx: xlwt spells no quoted span.
QUOTED_SPAN = ("Other", "A3", "SUM('Data:Sum up'!A1)")
# A formula that the layer cannot spell: a data table in .xlsx, a function that it does not know in .xls.
UNSPELT = ("Data", "D1")

# The formulas after each edit, as Excel leaves them; an array as (its range, its formula).
EDITS = {
    ("insert-row", "2"): {
        ("Data", "B1"): 'INDIRECT("A5")', ("Data", "B2"): 'SUM(INDIRECT("A1:A5"))', ("Data", "E1"): "A6*2",
        ("Data", "C4"): ("C4:C5", "A4:A5*2"),
        ("Other", "A1"): "SUM(Data:Third!A5)", ("Other", "A2"): "Data!A6+SUM(Data:Third!A4:A6)",
        ("Other", "A3"): "SUM('Data:Sum up'!A1)"},
    # Within the array, which grows, as its references do.
    ("insert-row", "3"): {("Data", "C3"): ("C3:C5", "A3:A5*2"), ("Data", "E1"): "A6*2"},
    ("remove-row", "2"): {
        ("Data", "B1"): 'INDIRECT("A5")', ("Data", "E1"): "A4*2", ("Data", "C3"): ("C3", "A3:A3*2"),
        ("Other", "A1"): "SUM(Data:Third!A5)", ("Other", "A2"): "Data!A4+SUM(Data:Third!A4:A6)"},
    ("remove-col", "0"): {
        ("Data", "A1"): 'INDIRECT("A5")', ("Data", "A2"): 'SUM(INDIRECT("A1:A5"))', ("Data", "D1"): "#REF!*2",
        ("Data", "B3"): ("B3:B4", "#REF!*2"),
        ("Other", "A1"): "SUM(Data:Third!A5)", ("Other", "A2"): "Data!#REF!+SUM(Data:Third!A4:A6)"},
    ("remove-sheet",): {
        ("Other", "A1"): "SUM(Other:Third!A5)", ("Other", "A2"): "#REF!+SUM(Other:Third!A4:A6)",
        ("Other", "A3"): "SUM('Other:Sum up'!A1)"},
}
# Where the unspelt formula stands after each edit that leaves its sheet.
UNSPELT_AFTER = {("insert-row", "2"): "Data!D1", ("insert-row", "3"): "Data!D1", ("remove-row", "2"): "Data!D1",
                 ("remove-col", "0"): "Data!C1"}


def cell_name(row, col):
    return openpyxl.utils.get_column_letter(col + 1) + str(row + 1)


def write_xlsx(path):
    book = openpyxl.Workbook()
    book.active.title = SHEETS[0]
    for name in SHEETS[1:]:
        book.create_sheet(name)
    for sheet in book:
        for row in range(1, 7 if sheet.title != "Other" else 1):
            sheet.cell(row, 1, row)
    for (sheet, cell), formula in [*FORMULAS.items(), (QUOTED_SPAN[:2], QUOTED_SPAN[2])]:
        book[sheet][cell] = "=" + formula
    sheet, cell, ref, formula = ARRAY
    book[sheet][cell] = "=" + formula
    book[sheet].formula_attributes[cell] = {"t": "array", "ref": ref}
    book[UNSPELT[0]][UNSPELT[1]] = "placeholder"
    book.save(path)
    # openpyxl writes no data table: the placeholder becomes one, as Excel writes it, with its stored result.
    with zipfile.ZipFile(path) as package:
        parts = {name: package.read(name) for name in package.namelist()}
    sheet_part = "xl/worksheets/sheet1.xml"
    placeholder = f'<c r="{UNSPELT[1]}" t="inlineStr"><is><t>placeholder</t></is></c>'.encode()
    table = f'<c r="{UNSPELT[1]}"><f t="dataTable" ref="D1:D2" dt2D="0" dtr="0" r1="A1"/><v>7</v></c>'.encode()
    assert placeholder in parts[sheet_part], "openpyxl wrote the placeholder otherwise"
    parts[sheet_part] = parts[sheet_part].replace(placeholder, table)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in parts.items():
            package.writestr(name, data)


FORMULA, ARRAY_RECORD, BOF, BOUNDSHEET = 0x0006, 0x0221, 0x0809, 0x0085
FUNCTION_TOKENS = (0x21, 0x41, 0x61)
UNKNOWN_FUNCTION = 53  # A command of macro sheets, which no cell formula of ours spells.


def records_of(stream):
    records, at = [], 0
    while at < len(stream):
        kind, size = struct.unpack_from("<HH", stream, at)
        records.append([kind, bytearray(stream[at + 4:at + 4 + size])])
        at += 4 + size
    return records


def write_xls(path):
    book = xlwt.Workbook()
    sheets = {name: book.add_sheet(name) for name in SHEETS}
    for name, sheet in sheets.items():
        for row in range(6 if name != "Other" else 0):
            sheet.write(row, 0, row + 1)
    cells = {**FORMULAS, ARRAY[:2]: ARRAY[3], ("Data", "C4"): "0", UNSPELT: "ABS(A1)"}
    for (sheet, cell), formula in cells.items():
        row, col = openpyxl.utils.cell.coordinate_to_tuple(cell)
        sheets[sheet].write(row - 1, col - 1, xlwt.Formula(formula))
    # xlwt writes no array formulas and only functions it knows: its records are made into those.
    records = records_of(book.get_biff_data())
    sheet_index = -1
    first_row, first_col = openpyxl.utils.cell.coordinate_to_tuple(ARRAY[1])
    last_row, last_col = openpyxl.utils.cell.coordinate_to_tuple(ARRAY[2].split(":")[1])
    unspelt_at = openpyxl.utils.cell.coordinate_to_tuple(UNSPELT[1])
    patched = []
    for kind, body in records:
        sheet_index += kind == BOF
        patched.append([kind, body])
        if kind != FORMULA or sheet_index != 1:
            continue
        row, col = struct.unpack_from("<HH", body)
        tokens = bytes(body[22:])
        if (row + 1, col + 1) == unspelt_at:
            assert tokens[-3] in FUNCTION_TOKENS, "xlwt spelt ABS otherwise"
            struct.pack_into("<H", body, len(body) - 2, UNKNOWN_FUNCTION)
        elif first_row - 1 <= row <= last_row - 1 and first_col - 1 <= col <= last_col - 1:
            pointer = struct.pack("<BHH", 0x01, first_row - 1, first_col - 1)
            patched[-1][1] = body[:20] + struct.pack("<H", len(pointer)) + pointer
            if (row, col) == (first_row - 1, first_col - 1):
                array = struct.pack("<HHBBHIH", first_row - 1, last_row - 1, first_col - 1, last_col - 1, 0, 0,
                                    len(tokens)) + tokens
                patched.append([ARRAY_RECORD, bytearray(array)])
    # The sheets moved: each sheet's entry in the book states where its records begin.
    starts, at = [], 0
    for kind, body in patched:
        if kind == BOF:
            starts.append(at)
        at += 4 + len(body)
    entries = [body for kind, body in patched if kind == BOUNDSHEET]
    for entry, start in zip(entries, starts[1:]):
        struct.pack_into("<I", entry, 0, start)
    stream = b"".join(struct.pack("<HH", kind, len(body)) + body for kind, body in patched)
    CompoundDoc.XlsDoc().save(str(path), stream)


def xlsx_formulas(path):
    """By sheet and cell: the formula, or an array as (its range, its formula), or None for one without text."""
    book = openpyxl.load_workbook(path)
    found = {}
    for sheet in book:
        for row in sheet.iter_rows():
            for cell in row:
                attributes = sheet.formula_attributes.get(cell.coordinate, {})
                # openpyxl reads a formula element without text, as of a data table, as "=".
                if cell.value == "=":
                    found[sheet.title, cell.coordinate] = None
                elif isinstance(cell.value, str) and cell.value.startswith("="):
                    text = cell.value[1:]
                    is_array = attributes.get("t") == "array"
                    found[sheet.title, cell.coordinate] = (attributes["ref"], text) if is_array else text
    return found


def xls_formulas(probe, path):
    """As `xlsx_formulas`, from our own reader, which tells no array from a formula of one cell."""
    listed = subprocess.run([probe, "formulas", path], check=True, capture_output=True, text=True).stdout
    return {(sheet["name"], cell_name(row, col)): text
            for sheet in json.loads(listed) for row, col, text in sheet["formulas"]}


def main(probe):
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        for kind in ("xlsx", "xls"):
            fixture = Path(folder) / f"fixture.{kind}"
            (write_xlsx if kind == "xlsx" else write_xls)(fixture)
            read = xlsx_formulas if kind == "xlsx" else lambda path: xls_formulas(probe, path)
            before = read(fixture)
            for edit, expected in EDITS.items():
                saved = Path(folder) / f"edited.{kind}"
                done = subprocess.run([probe, "edit", fixture, saved, *edit], capture_output=True, text=True)
                name = f"{kind} {' '.join(edit)}"
                if done.returncode != 0:
                    faults.append(f"{name}: the probe exits with {done.returncode}")
                    continue
                found = read(saved)
                for (sheet, cell), formula in expected.items():
                    if kind == "xls" and isinstance(formula, tuple):
                        formula = formula[1]
                    if kind == "xls" and cell == QUOTED_SPAN[1] and sheet == QUOTED_SPAN[0]:
                        continue
                    if found.get((sheet, cell)) != formula:
                        faults.append(f"{name}: {sheet}!{cell} is {found.get((sheet, cell))!r}, not {formula!r}")
                # No formula became a value: each one of a sheet that stays is still there.
                kept_sheets = SHEETS[1:] if edit == ("remove-sheet",) else SHEETS
                lost = sum(1 for sheet, _ in before if sheet in kept_sheets) - len(found)
                if lost:
                    faults.append(f"{name}: {lost} formulas are gone")
                unspelt = UNSPELT_AFTER.get(edit)
                named = [line.rsplit(" ", 1)[-1] for line in done.stderr.splitlines() if "not followed" in line]
                if named != ([unspelt] if unspelt else []):
                    faults.append(f"{name}: the probe names {named} as not followed, not {unspelt}")
                where = tuple(unspelt.split("!")) if unspelt else None
                if unspelt and (where not in found or found[where] is not None):
                    faults.append(f"{name}: {unspelt} is {found.get(where, 'no formula')!r}, not the one kept")
    print("\n".join(faults) or "ok")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
