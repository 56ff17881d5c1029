// Whatever the bytes, reading them as an .xls workbook is safe; and what was read can be edited, and is
// written as a file that reads again. Bytes that are no compound file are tried as the stream inside one.

#include <cstdint>
#include <cstdlib>

#include "platform/lattice/files.h"
#include "platform/spreadsheet/model/edits.h"
#include "platform/spreadsheet/xls/codec.h"
#include "platform/spreadsheet/xls/compound_file.h"

namespace {

using namespace ledgerbridge;
using namespace ledgerbridge::spreadsheet;

CString ScratchFile() {
    static const WorkingFolder folder;
    return folder.Path() + L"book.xls";
}

std::optional<model::Workbook> ReadScratchFile() {
    return xls::Read(ReadFileBytes(ScratchFile()).value());
}

void WriteAndReadAgain(const model::Workbook& book) {
    if (xls::Save(book, ScratchFile()) && !ReadScratchFile()) std::abort();
}

void Edit(model::Workbook& book) {
    constexpr model::Limits kLimits = model::kXlsLimits;
    model::Worksheet& first = *book.sheets.front();
    model::ShiftLines(book, first, {model::Axis::Rows, 1, -2, kLimits.rows}, kLimits);
    model::ShiftLines(book, first, {model::Axis::Cols, 1, -1, kLimits.cols}, kLimits);
    model::ShiftLines(book, first, {model::Axis::Rows, 0, 3, kLimits.rows}, kLimits);
    model::RenameSheet(book, first, "改名 it's", kLimits);
    if (first.hasCells) model::CopySheet(book, first, "副本", kLimits);
    if (book.sheets.size() > 2) model::DeleteSheet(book, *book.sheets[1], kLimits);
    book.activeSheet = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool isContainer = bytes.starts_with("\xD0\xCF");
    if (!isContainer && !xls::SaveCompoundFile(ScratchFile(), {bytes}, {})) std::abort();
    std::optional<model::Workbook> book = isContainer ? xls::Read(bytes) : ReadScratchFile();
    if (!book) return 0;
    WriteAndReadAgain(*book);
    Edit(*book);
    WriteAndReadAgain(*book);
    return 0;
}

/// libgsf loses a few bytes for each directory entry that a damaged container leaves without a parent.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:g_malloc0\n";
}
