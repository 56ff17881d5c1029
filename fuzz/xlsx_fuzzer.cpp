// Whatever .xlsx file loads must survive edits, save, and load again.
//
// A changed byte in a zip only fails its checksum, so an input may also be the parts in plain text, each
// behind a line "@@ NAME".

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/lattice/files.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::spreadsheet {
namespace {

constexpr std::string_view kMark = "\n@@ ";

void WriteParts(std::string_view input, const CString& path) {
    zip_t* zip = zip_open(NativePath(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (std::size_t mark; (mark = input.find(kMark)) != std::string_view::npos;) {
        input.remove_prefix(mark + kMark.size());
        std::string_view bytes = input.substr(0, input.find(kMark));
        const std::string name(bytes.substr(0, bytes.find('\n')));
        bytes.remove_prefix(std::min(name.size() + 1, bytes.size()));
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
        } else {
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
    }
    if (zip_close(zip) != 0) zip_discard(zip);
}

/// False when an edit did not fit the format, after which the save is meant to fail.
bool Edit(Book& book, Sheet& sheet) {
    for (const int row : sheet.usedRows()) {
        for (const int col : sheet.usedCols(row)) {
            CellText(sheet, row, col);
            sheet.cellFormat(row, col)->font()->size();
        }
    }
    Format* format = book.addFormat(sheet.cellFormat(0, 0));
    format->setBorder();
    format->setFillPattern(FillPattern::Solid);
    sheet.writeStr(1, 1, L"text", format);
    sheet.setMerge(5, 6, 0, 1);
    sheet.setFooter(L"&P");
    sheet.setPrintRepeatRows(0, 1);
    sheet.removeRow(2, 2);
    sheet.removeCol(1, 1);
    sheet.setName(L"new name");
    const bool fits = sheet.insertRow(0, 1);
    if (book.addSheet(L"copy", &sheet)) book.delSheet(book.sheetCount() - 2);
    return fits;
}

void Exercise(std::string_view input) {
    static const WorkingFolder folder;
    const CString path = folder.Path() + L"input.xlsx";
    if (!input.starts_with("PK")) {
        WriteParts(input, path);
    } else if (!WriteFileBytes(path, input)) {
        return;
    }
    const BookPtr book = OpenBook(path);
    if (!book || (book->sheetCount() > 0 && !Edit(*book, *book->getSheet(0)))) return;
    if (!book->save(path) || !book->load(path)) std::abort();
}

}  // namespace
}  // namespace ledgerbridge::spreadsheet

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ledgerbridge::spreadsheet::Exercise({reinterpret_cast<const char*>(data), size});
    return 0;
}
