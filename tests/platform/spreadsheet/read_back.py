#!/usr/bin/python3
"""Edits fixtures/references.xlsx with the probe and has openpyxl read the formulas of what it saved: a reference
that cannot follow reads #REF! and the rest of its formula stays. Exits 1 with the differences."""

import subprocess
import sys
import tempfile
from pathlib import Path

import openpyxl

FIXTURE = Path(__file__).with_name("fixtures") / "references.xlsx"
# Edits of the first sheet, and the formulas that follow them, by sheet and cell.
EDITS = {
    ("remove-row", "2"): {("清单", "B1"): "=A1", ("清单", "B2"): "=SUM(A2:A3)", ("清单", "C1"): "=#REF!*2",
                          ("汇总", "A1"): "='清单'!A1+1", ("汇总", "A3"): "=SUM('清单'!A2:A3)"},
    ("remove-col", "0"): {("清单", "A1"): "=#REF!", ("清单", "A2"): "=SUM(#REF!)", ("清单", "B1"): "=#REF!*2",
                          ("汇总", "A1"): "='清单'!#REF!+1", ("汇总", "A2"): "=COUNT(清单:末页!A1)"},
    # A sheet named with full-width punctuation is quoted, alone and as an end of a span.
    ("rename", "表（一）"): {("汇总", "A1"): "='表（一）'!A1+1", ("汇总", "A2"): "=COUNT('表（一）:末页'!A1)"},
    ("remove-sheet",): {("汇总", "A1"): "=#REF!+1", ("汇总", "A2"): "=COUNT('汇总:末页'!A1)",
                        ("汇总", "A3"): "=SUM(#REF!)"},
}


def main(probe):
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        for edit, formulas in EDITS.items():
            saved = Path(folder) / "edited.xlsx"
            subprocess.run([probe, "edit", FIXTURE, saved, *edit], check=True)
            book = openpyxl.load_workbook(saved)
            for (sheet, cell), formula in formulas.items():
                found = book[sheet][cell].value
                if found != formula:
                    faults.append(f"{' '.join(edit)}: {sheet}!{cell} is {found!r}, not {formula!r}")
    print("\n".join(faults) or "ok")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
