#!/usr/bin/python3
"""Performs each edit of the probe on small books, and the same edit in LibreOffice (headless, through its UNO
interface), then has LibreOffice read both results and compares them cell by cell: every formula, its calculated
value, array ranges, defined names (of the book and of a sheet), table ranges and the sheets' names.

The books are written here: the .xlsx by openpyxl, the .xls by xlwt. xlwt writes no defined names, so the .xls
with names is LibreOffice's own save of the .xlsx. Neither stores results, so a formula that the layer turned
into its result reads empty. A lost reference counts as the same however it is spelt (see spelt_alike).

A difference fails the check unless one of the lists below holds it:
- KNOWN: where Excel agrees with the layer and not with LibreOffice, with the reason. Each entry holds what
  LibreOffice reads there in the layer's book; anything else there fails the check, and so does an entry whose
  difference is gone, for the layer would then have left Excel.
- UNMENDED: faults of the layer that this check found and that no mend covers yet, with what Excel leaves there.
  They pass whatever the layer writes; the check notes each that agrees now (remove it from the list), and each
  that is as Excel leaves it and still differs (move it to KNOWN). A removed entry whose difference survives
  fails the check.

One soffice process, with a profile folder of its own, serves every book. Exits 0 when nothing differs but what
is listed, 1 with the differences, or with the reason why LibreOffice could not be asked."""

import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import openpyxl
import xlwt
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.table import Table

START_SECONDS = 60  # for soffice to answer
ALL_SECONDS = 240  # for the whole check, soffice's start included
PROBE_SECONDS = 30  # for one edit of the probe

# The books: per sheet, values and formulas by cell; defined names; array formulas by range; tables.
NUMBERS = {f"A{row}": row for row in range(1, 7)} | {"B6": 10, "C6": 20}
REFERENCES = {
    "sheets": {
        "Data": NUMBERS | {
            "B1": "=A5", "B2": "=$A$5", "B3": "=$A5", "B4": "=A$5", "B5": "=SUM(A2:A4)",
            "C1": "=SUM($A$2:$A$4)", "C2": "=A5*B6", "C3": "=ROWS(A2:A2)", "C4": "=COLUMNS(A1:A3)",
            "C5": '=INDIRECT("A5")', "D1": '=SUM(INDIRECT("A1:A5"))', "D2": '=INDIRECT("Other!B2")',
            "E1": "=SUM(A:A)", "E2": "=SUM(6:6)", "E3": "=SUM($A:A)",
        },
        "Other": {
            "B2": 3, "A1": "=Data!A5", "A2": "=SUM(Data!A2:A4)", "A3": "=Data!$A$1*2", "A4": "=SUM(Data:Third!A5)",
            "A5": "=SUM(Data!A:A)", "A6": "=SUM(Data!6:6)", "A7": "=ROWS(Data!A2:A2)", "A8": "=SUM(Other:Third!B2)",
            "A9": "=Data!B1+B2",
        },
        "Third": {"A5": 7, "B2": 8},
    },
}
NAMES = {
    "sheets": {
        "Data": NUMBERS | {"B1": "=SUM(Total)", "B2": "=Fifth*2", "B3": "=Elsewhere+Fifth", "B4": "=Mine"},
        "Other": {"B2": 3, "A1": "=SUM(Total)", "A2": "=Fifth", "A3": "=Elsewhere", "A4": "=ROWS(Total)",
                  "A5": "=Here*2", "A6": "=SUM(Data!A1:A5 Data!A3:C3)", "A7": "=COLUMNS(Data!A1:A5)"},
    },
    "names": {"Total": "Data!$A$1:$A$5", "Fifth": "Data!$A$5", "Elsewhere": "Other!$B$2",
              "Both": "Data!$A$2+Other!$B$2"},
    # Names of one sheet: by sheet, then as "names".
    "sheet names": {"Data": {"Mine": "Data!$A$4"}, "Other": {"Here": "Data!$A$3"}},
}
ARRAYS = {
    "sheets": {"Data": dict(NUMBERS), "Other": {"B1": 1}},
    "arrays": {("Data", "E5:E6"): "=A1:A2*10", ("Data", "F1"): "=SUM(A1:A5*2)", ("Data", "G2:H2"): "=A3:B3",
               ("Other", "A1:A2"): "=Data!A1:A2", ("Other", "C1"): "=SUM(Data!A1:A5*B1)"},
}
TABLE = {
    "sheets": {
        "Data": {"A1": "Name", "B1": "Qty", "C1": "Price", "D1": "Amount",
                 **{f"A{r}": f"item {r}" for r in range(2, 5)},
                 **{f"B{r}": r for r in range(2, 5)}, **{f"C{r}": 10 * r for r in range(2, 5)},
                 **{f"D{r}": "=Items[[#This Row],[Qty]]*Items[[#This Row],[Price]]" for r in range(2, 5)},
                 "F1": "=SUM(Items[Qty])"},
        "Other": {"A1": "=SUM(Items[Qty])", "A2": "=SUM(Items[Price])", "A3": "=SUM(Items[Amount])",
                  "A4": "=Items[[#Headers],[Price]]", "A5": "=ROWS(Items[#Data])", "A6": "=SUM(Items[[Qty]:[Price]])",
                  "A7": "=Data!B3"},
    },
    "tables": {("Data", "Items"): "A1:D4"},
}
# A span whose end, after a rename or a deletion, is a sheet named with full-width punctuation or an
# ideographic space.
SPANS = {
    "sheets": {"Data": {"A1": 1}, "表（一）": {"A1": 2}, "Middle": {"A1": 4},
               "Other": {"A1": "=SUM(Data:Middle!A1)", "A2": "=SUM(Data:Middle!A1:A2)", "A3": "=Spanned"}},
    "names": {"Spanned": "SUM(Data:Middle!$A$1)"},
}

ROWS_AND_SHEETS = (("insert-row", "1"), ("remove-row", "1"), ("remove-row", "4"), ("remove-col", "0"),
                   ("remove-col", "1"), ("rename", "Data 2"), ("remove-sheet",))
HEADERS = (("write", "0", "1", "Count"), ("write", "0", "1", "Price"), ("write", "0", "1", ""),
           ("insert-row", "2"), ("remove-row", "2"), ("remove-col", "1"), ("rename", "Data 2"), ("remove-sheet",))

# Book file, and how it is written and edited.
BOOKS = {
    "references.xlsx": (REFERENCES, ROWS_AND_SHEETS),
    "references.xls": (REFERENCES, ROWS_AND_SHEETS),
    "names.xlsx": (NAMES, ROWS_AND_SHEETS),
    "names.xls": (NAMES, ROWS_AND_SHEETS),
    "arrays.xlsx": (ARRAYS, ROWS_AND_SHEETS),
    "table.xlsx": (TABLE, HEADERS),
    "spans.xlsx": (SPANS, (("rename", "首\u3000页"), ("remove-sheet",))),
    "spans.xls": (SPANS, (("rename", "首\u3000页"), ("remove-sheet",))),
}

EDIT = "(the edit)"  # the place of a difference in whether the edit was made at all
SAME = "as LibreOffice"  # what Excel leaves, where it agrees with LibreOffice
REF_ERROR = "error 524"  # #REF!, as LibreOffice numbers it
LOST = "#REF\0"  # a lost reference, while it is being spelt alike


def listed(books, places_by_edit, why):
    """{(book, edit, place): (value, why)} for each book, from {edit: {place: value}}."""
    return {(book, edit, place): (value, why)
            for book in books for edit, places in places_by_edit.items() for place, value in places.items()}


XLSX, XLS, BOTH = ("references.xlsx",), ("references.xls",), ("references.xlsx", "references.xls")
NAMES_BOTH, TABLES = ("names.xlsx", "names.xls"), ("table.xlsx",)
WHOLE_LINES = ("In .xls, A1:A65536 is the whole column and A6:IV6 the whole row; Excel keeps them whole when rows "
               "or columns move. LibreOffice, whose sheets are larger, moves their ends.")
QUOTED_SPAN = ("Excel spells a span of sheets whose names need quotes as 'Data 2:Third'!A5, and so does the layer; "
               "LibreOffice does not read that spelling.")
TABLE_COLUMN = ("LibreOffice moves a reference to a removed table column to its neighbour; Excel gives #REF!, and "
                "the column's formulas calculate #REF!.")
TABLE_SHEET = ("The table went with its sheet: Excel gives #REF!, LibreOffice cannot spell the reference "
               "and reads #NAME?.")
GONE_INTERSECTION = ("LibreOffice still calculates the intersection of two ranges on a removed sheet (3); Excel gives "
                     "#REF!. LibreOffice reads the #REF! #REF! that Excel writes for it as a missing operator.")
ARRAY_CUT = ("Excel refuses, as LibreOffice does, to remove a row through an array. The layer has nobody to ask "
             "and makes the edit, so this edit of this book is not compared here.")

# (book, edit, place): (what LibreOffice reads there in the layer's book, why Excel agrees with the layer).
KNOWN = (
    listed(XLS, {
        "insert-row 1": {"Data!E1": "=SUM(A:A)", "Data!E4": "=SUM(A:A)", "Other!A5": "=SUM($Data.A:A)"},
        "remove-row 1": {"Data!E1": "=SUM(A:A)", "Data!E2": "=SUM(A:A)", "Other!A5": "=SUM($Data.A:A)"},
        "remove-row 4": {"Data!E1": "=SUM(A:A)", "Data!E3": "=SUM(A:A)", "Other!A5": "=SUM($Data.A:A)"},
        "remove-col 0": {"Data!D2": "=SUM(6:6)", "Other!A6": "=SUM($Data.6:6)"},
        "remove-col 1": {"Data!D2": "=SUM(6:6)", "Other!A6": "=SUM($Data.6:6)"},
    }, WHOLE_LINES)
    | listed(XLSX, {"rename Data 2": {"Other!A4": "=SUM('data 2:third'!a5)"}}, QUOTED_SPAN)
    | listed(("spans.xlsx",), {
        "rename 首\u3000页": {"Other!A1": "=SUM('首\u3000页:middle'!a1)", "Other!A2": "=SUM('首\u3000页:middle'!a1:a2)",
                              "name Spanned": "SUM('首\u3000页:middle'!$a$1)", "Other!A3 value": "error 525"},
        "remove-sheet": {"Other!A1": "=SUM('表（一）:middle'!a1)", "Other!A2": "=SUM('表（一）:middle'!a1:a2)",
                         "name Spanned": "SUM('表（一）:middle'!$a$1)", "Other!A3 value": "error 525"},
    }, QUOTED_SPAN)
    | listed(TABLES, {"remove-col 1": {
        **{f"Data!C{row}": "=#REF!*Items[[#This Row];[Price]]" for row in (2, 3, 4)},
        "Data!E1": "=SUM(#REF!)", "Other!A1": "=SUM(#REF!)", "Other!A3 value": REF_ERROR}}, TABLE_COLUMN)
    | listed(TABLES, {"remove-sheet": {
        "Other!A1": "=SUM(#REF!)", "Other!A2": "=SUM(#REF!)", "Other!A3": "=SUM(#REF!)", "Other!A4": "=#REF!",
        "Other!A5": "=ROWS(#REF!)", "Other!A6 value": REF_ERROR}}, TABLE_SHEET)
    | listed(("names.xlsx",), {"remove-sheet": {"Other!A6 value": "error 509"}}, GONE_INTERSECTION)
    | listed(("names.xls",), {"remove-sheet": {"Other!A6 value": REF_ERROR}}, GONE_INTERSECTION)
    | listed(("arrays.xlsx",), {"remove-row 4": {EDIT: "done"}}, ARRAY_CUT))

KEPT_SPAN = "=SUM($Data.A5:$Third.A5)"
KEPT_SPAN_WHY = ("A span of sheets stays as it is when rows or columns move on one of its sheets, as in Excel, which "
                 "moves it only when every sheet of the span is edited together; LibreOffice loses it where the "
                 "cell goes on that sheet.")
HEADERS_STAY = ("The table stays, and its references follow the header: as in Excel, a duplicate header becomes "
                "unique by a number and an emptied one Column2, after its place. LibreOffice numbers the other "
                "column instead, and keeps the old name of an emptied header.")
KNOWN |= (
    listed(BOTH, {"remove-row 4": {"Other!A4": KEPT_SPAN}, "remove-col 0": {"Other!A4": KEPT_SPAN}}, KEPT_SPAN_WHY)
    | listed(TABLES, {"write 0 1 Price": {
        "Data!B1": "Price2",
        **{f"Data!D{row}": "=Items[[#This Row];[Price2]]*Items[[#This Row];[Price]]" for row in (2, 3, 4)},
        "Data!F1": "=SUM(Items[Price2])", "Other!A1": "=SUM(Items[Price2])", "Other!A2": "=SUM(Items[Price])",
        "Other!A4": "=Items[[#Headers];[Price]]", "Other!A6": "=SUM(Items[[Price2]:[Price]])"}}, HEADERS_STAY)
    | listed(TABLES, {'write 0 1 ""': {
        "Data!B1": "Column2",
        **{f"Data!D{row}": "=Items[[#This Row];[Column2]]*Items[[#This Row];[Price]]" for row in (2, 3, 4)},
        "Data!F1": "=SUM(Items[Column2])", "Other!A1": "=SUM(Items[Column2])",
        "Other!A6": "=SUM(Items[[Column2]:[Price]])"}}, HEADERS_STAY))

NARROWED_SPAN = ("A span of table columns loses a removed end as a range of cells does, and Excel writes the one "
                 "column left as Items[Price]; LibreOffice means the same cells by Items[[Price]:[Price]].")
KNOWN |= listed(TABLES, {"remove-col 1": {"Other!A6": "=SUM(Items[Price])"}}, NARROWED_SPAN)

# Faults of the layer that this check found and no mend covers yet, with what Excel leaves there. They pass
# whatever the layer writes; the check notes each that agrees now, and each that is as Excel leaves it.
UNMENDED = {}


def write_xlsx(book, path):
    workbook = openpyxl.Workbook()
    workbook.remove(workbook.active)
    for name, cells in book["sheets"].items():
        sheet = workbook.create_sheet(name)
        for cell, value in cells.items():
            sheet[cell] = value
    for (name, cells), formula in book.get("arrays", {}).items():
        sheet = workbook[name]
        first = cells.split(":")[0]
        sheet[first] = formula
        sheet.formula_attributes[first] = {"t": "array", "ref": cells}
    for name, reference in book.get("names", {}).items():
        workbook.defined_names.append(DefinedName(name, attr_text=reference))
    for sheet, names in book.get("sheet names", {}).items():
        for name, reference in names.items():
            at = workbook.sheetnames.index(sheet)
            workbook.defined_names.append(DefinedName(name, localSheetId=at, attr_text=reference))
    for (name, table), cells in book.get("tables", {}).items():
        workbook[name].add_table(Table(displayName=table, ref=cells))
    workbook.save(path)


def write_xls(book, path):
    """Whole rows and columns are spelt as the areas that .xls stores for them."""
    workbook = xlwt.Workbook()
    sheets = {name: workbook.add_sheet(name) for name in book["sheets"]}
    for name, cells in book["sheets"].items():
        for cell, value in cells.items():
            row, col = openpyxl.utils.cell.coordinate_to_tuple(cell)
            if isinstance(value, str) and value.startswith("="):
                value = xlwt.Formula(xls_spelling(value[1:]))
            sheets[name].write(row - 1, col - 1, value)
    workbook.save(str(path))


def xls_spelling(formula):
    for whole, area in (("$A:A", "$A1:A65536"), ("A:A", "A1:A65536"), ("6:6", "A6:IV6")):
        formula = formula.replace(whole, area)
    return formula


STARTED = []  # the soffice processes, to end if the check hangs


def end(process):
    """Ends soffice and what it started: the program that does the work runs under a launcher."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


class Office:
    """One soffice process, with a profile of its own, and a connection to it."""

    def __init__(self, folder):
        try:
            import uno  # the bridge that Debian's python3-uno installs
        except ImportError as error:
            raise OfficeFailed(f"Python has no bridge to LibreOffice (python3-uno): {error}") from error
        self.uno = uno
        pipe = f"ledgerbridge-edits-{os.getpid()}"
        self.log = open(folder / "soffice.log", "w+")
        try:
            self.process = subprocess.Popen(
                ["soffice", f"-env:UserInstallation={uno.systemPathToFileUrl(str(folder / 'profile'))}",
                 "--headless", "--invisible", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
                 f"--accept=pipe,name={pipe};urp;"],
                stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        except OSError as error:
            raise OfficeFailed(f"soffice does not start: {error}") from error
        STARTED.append(self.process)
        try:
            self.desktop = self.connect(pipe)
        except BaseException:
            end(self.process)
            raise

    def connect(self, pipe):
        local = self.uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + START_SECONDS
        while True:
            try:
                context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
            except Exception as error:  # the bridge's NoConnectException, until soffice listens
                if self.process.poll() is not None:
                    raise OfficeFailed(f"soffice ended with status {self.process.returncode} before it answered: "
                                       f"{self.output()}") from error
                if time.monotonic() > deadline:
                    raise OfficeFailed(f"soffice did not answer within {START_SECONDS} s: {self.output()}") from error
                time.sleep(0.1)

    def output(self):
        self.log.seek(0)
        return self.log.read().strip() or "it printed nothing"

    def property(self, name, value):
        from com.sun.star.beans import PropertyValue

        result = PropertyValue()
        result.Name, result.Value = name, value
        return result

    def load(self, path):
        url = self.uno.systemPathToFileUrl(str(path))
        document = self.desktop.loadComponentFromURL(url, "_blank", 0, (self.property("Hidden", True),))
        if document is None:
            raise OfficeFailed(f"LibreOffice could not open {path.name}")
        return document

    def save_as_xls(self, document, path):
        url = self.uno.systemPathToFileUrl(str(path))
        document.storeToURL(url, (self.property("FilterName", "MS Excel 97"),))

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:  # the bridge goes down with soffice, which may end before it answers
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            pass
        end(self.process)
        self.log.close()


class OfficeFailed(Exception):
    pass


def perform(document, edit):
    """The probe's edit, on the first sheet; gives why LibreOffice refused it, or None."""
    sheets = document.Sheets
    sheet = sheets.getByIndex(0)
    verb, *words = edit
    try:
        if verb == "write":
            sheet.getCellByPosition(int(words[1]), int(words[0])).setString(words[2])
        elif verb == "insert-row":
            sheet.Rows.insertByIndex(int(words[0]), 1)
        elif verb == "remove-row":
            sheet.Rows.removeByIndex(int(words[0]), 1)
        elif verb == "remove-col":
            sheet.Columns.removeByIndex(int(words[0]), 1)
        elif verb == "rename":
            sheet.Name = words[0]
        elif verb == "remove-sheet":
            sheets.removeByName(sheet.Name)
        else:
            raise ValueError(f"no such edit: {verb}")
    except Exception as error:  # the bridge's RuntimeException, when LibreOffice will not edit so
        if isinstance(error, ValueError):
            raise
        return f"LibreOffice refuses it ({type(error).__name__})"
    return None


def cell_name(col, row):
    return f"{openpyxl.utils.get_column_letter(col + 1)}{row + 1}"


def address(cells):
    first = cell_name(cells.StartColumn, cells.StartRow)
    last = cell_name(cells.EndColumn, cells.EndRow)
    return first if first == last else f"{first}:{last}"


def result(cell):
    """The calculated value of a formula cell: a number, a text or an error code."""
    if cell.getError():
        return f"error {cell.getError()}"
    if cell.FormulaResultType2 == 2:  # text
        return cell.getString()
    value = cell.getValue()
    return round(value, 9) if math.isfinite(value) else str(value)


def snapshot(document):
    """What may differ after an edit, by place: "Data!B2" for a cell, "name Total", "table Items"."""
    document.calculateAll()
    seen = {"sheets": [sheet.Name for sheet in document.Sheets]}
    for sheet in document.Sheets:
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        end = cursor.RangeAddress
        rows = sheet.getCellRangeByPosition(0, 0, end.EndColumn, end.EndRow).FormulaArray
        for row, texts in enumerate(rows):
            for col, text in enumerate(texts):
                if text == "":
                    continue
                place = f"{sheet.Name}!{cell_name(col, row)}"
                seen[place] = text
                if text.startswith("=") or text.startswith("{="):
                    cell = sheet.getCellByPosition(col, row)
                    seen[place + " value"] = result(cell)
                if text.startswith("{="):
                    around = sheet.createCursorByRange(sheet.getCellByPosition(col, row))
                    around.collapseToCurrentArray()
                    seen[place + " array"] = address(around.RangeAddress)
        for name in sheet.NamedRanges.ElementNames:
            seen[f"name {sheet.Name}!{name}"] = sheet.NamedRanges.getByName(name).Content
    for name in document.NamedRanges.ElementNames:
        seen[f"name {name}"] = document.NamedRanges.getByName(name).Content
    for name in document.DatabaseRanges.ElementNames:
        area = document.DatabaseRanges.getByName(name).DataArea
        seen[f"table {name}"] = f"{document.Sheets.getByIndex(area.Sheet).Name}!{address(area)}"
    return seen


def spelt_alike(text, book):
    """The text with every lost reference written #REF!, however it is spelt: "A#REF!", "$#REF!.A5" and
    "#REF!2:#REF!4" are LibreOffice's, "Data!#REF!" Excel's and ours (which LibreOffice reads as the lowercase
    text it cannot parse). LibreOffice's intersection "A1:A5!A3:C3" is written with a space, as in Excel. In .xls,
    whole rows and columns are the areas "A1:A65536" and "A6:IV6", with or without "$" on the side that spans
    the sheet."""
    if not isinstance(text, str):
        return text
    parts = re.split(r'("[^"]*")', text)
    for at in range(0, len(parts), 2):  # outside the quoted texts
        part = re.sub("#ref!", LOST, parts[at], flags=re.IGNORECASE)
        part = re.sub(f"(?<=[0-9{LOST[-1]}])!", " ", part)  # after a row number or a lost reference
        part = re.sub(r"(?:'[^']*'|[^\s()+\-*/^&=<>,;{}\"'])+",
                      lambda token: "#REF!" if LOST in token[0] else token[0], part)
        if book.endswith(".xls"):
            part = re.sub(r"\$?([A-Z]+)\$?1:\$?([A-Z]+)\$?65536\b", r"\1:\2", part)
            part = re.sub(r"\$?A(\$?\d+):\$?IV(\$?\d+)\b", r"\1:\2", part)
        parts[at] = part
    return "".join(parts)


def differences(book, ours, theirs):
    """{place: (ours, LibreOffice's)} where they differ; a cell's value only where its formula agrees."""
    # LibreOffice cannot read "Data!#REF!", as Excel writes a lost reference to another sheet: it calculates
    # #NAME? or another error where Excel gives #REF!.
    misread = any("!#ref!" in str(text) for text in ours.values())
    ours = {place: spelt_alike(text, book) for place, text in ours.items()}
    theirs = {place: spelt_alike(text, book) for place, text in theirs.items()}
    found = {}
    for place in sorted(set(ours) | set(theirs)):
        mine, other = ours.get(place), theirs.get(place)
        if place.endswith(" value"):
            if ours.get(place[:-6]) != theirs.get(place[:-6]):
                continue
            if misread and str(mine).startswith("error") and other == REF_ERROR:
                continue
        if mine != other:
            found[place] = (mine, other)
    return found


def write_books(office, folder):
    paths = {}
    for name, (book, _) in BOOKS.items():
        path = folder / name
        if name.endswith(".xlsx"):
            write_xlsx(book, path)
        elif "names" in book:
            source = folder / f"{path.stem}-for-xls.xlsx"
            write_xlsx(book, source)
            document = office.load(source)
            try:
                office.save_as_xls(document, path)
            finally:
                document.close(True)
        else:
            write_xls(book, path)
        paths[name] = path
    return paths


def spoken(edit):
    """The edit as the lists name it: 'write 0 1 ""' for an empty text."""
    return " ".join(word or '""' for word in edit)


def shown(value):
    return "nothing" if value is None else repr(value)


def judge(book, edit, found, faults, notes):
    """Adds to `faults` each difference that no list lets pass, and to `notes` how the listed ones stand."""
    words = spoken(edit)
    for place, (ours, theirs) in found.items():
        key = (book, words, place)
        if key in KNOWN:
            if KNOWN[key][0] != ours:
                faults.append(f"{book}, {words}: {place} is {shown(ours)} in ours, not {KNOWN[key][0]!r} as "
                              f"Excel leaves it, and {shown(theirs)} in LibreOffice's")
        elif key in UNMENDED:
            excel = UNMENDED[key][0]
            if ours == excel:
                notes.append(f"{book}, {words}: {place} is as Excel leaves it and differs from LibreOffice's "
                             f"{shown(theirs)}: move it to KNOWN")
        else:
            faults.append(f"{book}, {words}: {place} is {shown(ours)} in ours, {shown(theirs)} in LibreOffice's")
    for key, (ours, _) in KNOWN.items():
        if key[:2] == (book, words) and key[2] not in found:
            faults.append(f"{book}, {words}: {key[2]} agrees with LibreOffice, where Excel leaves {ours!r}")
    for key, (excel, _) in UNMENDED.items():
        if key[:2] == (book, words) and key[2] not in found and excel == SAME:
            notes.append(f"{book}, {words}: {key[2]} agrees now: remove it from the list")


def check(probe, office, folder):
    faults, notes = [], []
    paths = write_books(office, folder)
    for name, (_, edits) in BOOKS.items():
        path = paths[name]
        for number, edit in enumerate(edits):
            ours = folder / f"{path.stem}-{number}{path.suffix}"
            try:
                run = subprocess.run([probe, "edit", path, ours, *edit], capture_output=True, text=True,
                                     timeout=PROBE_SECONDS)
            except subprocess.TimeoutExpired:
                faults.append(f"{name}, {spoken(edit)}: the probe did not finish within {PROBE_SECONDS} s")
                continue
            document = office.load(path)
            try:
                refused = perform(document, edit)
                theirs = snapshot(document)
            finally:
                document.close(True)
            if run.returncode != 0:
                found = {EDIT: (f"refused with status {run.returncode}: {run.stderr.strip()}", refused or "done")}
            elif refused:
                found = {EDIT: ("done", refused)}
            else:
                document = office.load(ours)
                try:
                    found = differences(name, snapshot(document), theirs)
                finally:
                    document.close(True)
            judge(name, edit, found, faults, notes)
    return faults, notes


def main(probe):
    folder = Path(tempfile.mkdtemp())
    office = None

    def give_up():
        """Ends a check that hangs, soffice with it."""
        hung.set()
        print(f"the check took more than {ALL_SECONDS} s", flush=True)
        for process in STARTED:
            os.killpg(process.pid, signal.SIGKILL)
        shutil.rmtree(folder, ignore_errors=True)
        os._exit(1)

    hung = threading.Event()
    watchdog = threading.Timer(ALL_SECONDS, give_up)
    watchdog.start()
    try:
        office = Office(folder)
        faults, notes = check(probe, office, folder)
    except OfficeFailed as error:
        print(f"LibreOffice could not be asked: {error}")
        return 1
    except Exception as error:  # the bridge's, when soffice fails on the way
        if hung.is_set():
            time.sleep(ALL_SECONDS)  # while give_up ends the check
        said = office.output() if office else "nothing"
        print(f"LibreOffice failed during the check: {type(error).__name__}: {error}; soffice said: {said}")
        return 1
    finally:
        watchdog.cancel()
        if office:
            office.close()
        shutil.rmtree(folder, ignore_errors=True)
    for line in notes:
        print(f"note: {line}")
    print("\n".join(faults) or "ok")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
