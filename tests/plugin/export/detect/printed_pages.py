#!/usr/bin/python3
"""Has LibreOffice print the horizontal comparison that the program writes, as .xlsx and as .xls, and the check
workbook of a scoring run, and checks that each page of bids holds every bid on it whole: its full name above
all of its columns, beside the columns that tell the items apart. Exits 1 with the faults."""

import subprocess
import sys
import tempfile
from pathlib import Path

import zipfile

import openpyxl
import xlrd

BIDDERS = 7
REPORT = "工程量横向对比检测报告"
# A bid's columns after the first, which the benchmark's columns do not have.
BID_CAPTIONS = ("综合单价", "合价", "检测结果")
# In the scoring check: a bidder's column that the tender's have not, and the tender's own columns, which
# every page repeats.
SCORE_CAPTIONS = ("分数",)
SCORE_KEY_CAPTIONS = ("项目编码", "基准价", "清单权重")


def run(*args, cwd=None):
    return subprocess.run(args, cwd=cwd, check=True, capture_output=True, text=True).stdout


def page_texts(pdf):
    count = next(int(line.split()[1]) for line in run("pdfinfo", pdf).splitlines() if line.startswith("Pages:"))
    return [run("pdftotext", "-layout", "-f", str(page), "-l", str(page), pdf, "-") for page in range(1, count + 1)]


def bidder_names(xlsx):
    """The merged group texts of the comparison sheet's first row after the benchmark's."""
    sheet = openpyxl.load_workbook(xlsx).worksheets[1]
    return [cell.value for cell in sheet[1][1:] if cell.value]


def scored_bidders(xls):
    """The bidders' merged names in the group row of the scoring check's first sheet, without "（否决）"."""
    sheet = xlrd.open_workbook(xls).sheet_by_index(0)
    names = [sheet.cell_value(2, col) for col in range(sheet.ncols) if sheet.cell_value(3, col) == "单价"]
    return [name.removesuffix("（否决）") for name in names if name and name != "基准价"]


def faults_of(book, names, folder, captions=BID_CAPTIONS, keys=()):
    run("soffice", f"-env:UserInstallation=file://{folder}/profile", "--headless", "--convert-to", "pdf",
        "--outdir", str(folder), str(book))
    faults, printed = [], []
    for number, text in enumerate(page_texts(folder / (book.stem + ".pdf")), 1):
        counts = {caption: text.count(caption) for caption in captions}
        if not any(counts.values()):
            continue  # a page of the findings
        whole = [name for name in names if name in text]
        printed.append(whole)
        if any(count != len(whole) for count in counts.values()):
            faults.append(f"{book.name} page {number}: bids {whole} beside the columns {counts}")
        if any(key not in text for key in keys):
            faults.append(f"{book.name} page {number}: bids {whole} without the columns {keys}")
    missing = [name for name in names if not any(name in page for page in printed)]
    if missing:
        faults.append(f"{book.name}: no page shows the whole name of {missing}")
    if all(len(page) == len(names) for page in printed):
        faults.append(f"{book.name}: all {len(names)} bids fit on one page, so no page break was tried")
    return faults


def main(program):
    with tempfile.TemporaryDirectory() as temporary:
        folder = Path(temporary)
        run(program, "demo", str(folder / "demo"), "--items", "12", "--bidders", str(BIDDERS))
        xlsx = next((folder / "demo" / "reports").glob(f"*{REPORT}.xlsx"))
        xls = folder / f"{REPORT}.xls"
        run(program, "-w", str(folder / "demo" / "workspace"), "export-checks", "-o", str(xls))
        names = bidder_names(xlsx)
        faults = [] if len(names) == BIDDERS else [f"the report names the bids {names}"]
        for book in (xlsx, xls):
            faults += faults_of(book, names, folder)

        with zipfile.ZipFile(folder / "demo" / "reports" / "评分报告.zip") as package:
            entry = next(name for name in package.namelist() if name.startswith("清单评分检查表/"))
            scores = folder / "评分检查.xls"
            scores.write_bytes(package.read(entry))
        scored = scored_bidders(scores)
        if len(scored) != BIDDERS:
            faults.append(f"the scoring check names the bidders {scored}")
        faults += faults_of(scores, scored, folder, SCORE_CAPTIONS, SCORE_KEY_CAPTIONS)
    print("\n".join(faults) or "ok")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
