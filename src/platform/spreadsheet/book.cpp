/*
 * Implements workbooks over two file formats, and keeps the reason why the last load failed. A
 * `BookHandle` is bound to one `FileFormat`, which supplies the limits and the read and save
 * functions, and it owns a `Document` plus one `SheetHandle` for each sheet it exposes. `load`
 * runs the codec first and swaps in a new document only when that succeeds, which ends the handles
 * of the old one. Sheet indices in the interface count exposed sheets, which can be fewer than the
 * sheets in the workbook.
 */
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/lattice/files.h"
#include "platform/spreadsheet/document.h"
#include "platform/spreadsheet/load_failure.h"
#include "platform/spreadsheet/model/edits.h"
#include "platform/spreadsheet/sheet_handle.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/spreadsheet/xls/codec.h"
#include "platform/spreadsheet/xlsx/codec.h"

namespace ledgerbridge::spreadsheet {
namespace {

bool SaveXlsx(const model::Workbook& book, TextView path) {
    // The whole file is built in memory, so a book that cannot be encoded never touches the disk.
    const auto file = xlsx::Write(book);
    return file && WriteFileBytes(path, *file);
}

// Each `BookHandle` keeps a reference to its format, so these must outlive every book.
constexpr FileFormat kXls{model::kXlsLimits, xls::Read, xls::Save};
constexpr FileFormat kXlsx{model::kXlsxLimits, xlsx::Read, SaveXlsx};

constexpr std::uintmax_t kMaxFileBytes = 256 << 20;

// Each thread has its own record, so loads running side by side do not overwrite each other's
// reason.
thread_local std::optional<LoadFailure> lastFailure;

/// Runs the codec, and keeps what it says of a failure.
std::optional<model::Workbook> ReadFile(const FileFormat& format, TextView path) {
    std::error_code error;
    // The overload with an error code reports a missing file without throwing. Asking for the size
    // first keeps a huge file out of memory.
    const std::uintmax_t size = std::filesystem::file_size(NativePath(path), error);
    if (error) {
        SetLastLoadFailure(LoadFailure{LoadFault::Unreadable, "it cannot be read"});
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        SetLastLoadFailure(
            LoadFailure{LoadFault::TooLarge, "it is larger than 256 MB, the most that is read"});
        return std::nullopt;
    }
    const auto file = ReadFileBytes(path);
    // The file can still vanish after its size was taken, and an empty one has passed the size
    // test.
    if (!file || file->empty()) {
        SetLastLoadFailure(LoadFailure{LoadFault::Unreadable, file ? "it is empty" : "it cannot be read"});
        return std::nullopt;
    }
    LoadFailure failure;
    auto workbook = format.read(*file, &failure);
    // A success clears the record, so that an older failure is not reported for this book.
    SetLastLoadFailure(workbook ? std::nullopt : std::optional(std::move(failure)));
    return workbook;
}

// Made with `new` by the two factory functions and freed by `release`, which takes its document
// and sheet handles with it.
class BookHandle final : public Book {
public:
    // Starting from an empty workbook gives `document_` a value before any other method can use
    // it.
    explicit BookHandle(const FileFormat& format) : format_(format) { Adopt({}); }

    bool load(TextView path) override {
        try {
            auto workbook = ReadFile(format_, path);
            // Nothing is replaced until the read has succeeded, so after a failed read the current
            // book and its handles are still in use.
            if (workbook) Adopt(std::move(*workbook));
            return workbook.has_value();
        } catch (const std::bad_alloc&) {
            SetLastLoadFailure(LoadFailure{LoadFault::TooLarge, "it needs more memory than there is"});
            return false;
        }
    }

    bool save(TextView path) override {
        try {
            return document_->Save(path);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    int sheetCount() const override { return static_cast<int>(sheets_.size()); }

    SheetHandle* getSheet(int index) const override {
        // An index out of range gives null, which `delSheet` and `setActiveSheet` use as their
        // range check.
        return index >= 0 && index < sheetCount() ? sheets_[index].get() : nullptr;
    }

    // A copy within one document is left to `model::CopySheet`. Style ids mean nothing in another
    // book, so a sheet from elsewhere gets a new, empty sheet that `CopyAcrossBooks` then fills. A
    // name that is empty or taken gives null before anything is added.
    Sheet* addSheet(TextView name, const Sheet* copyOf) override {
        const auto free = document_->FreeSheetName(name);
        if (!free) return nullptr;
        model::Workbook& book = document_->book;
        const auto* source = static_cast<const SheetHandle*>(copyOf);
        if (source && &source->document() == document_.get()) {
            return Expose(model::CopySheet(book, source->worksheet(), *free, format_.limits));
        }
        // The workbook holds its sheets by pointer, so the references in existing handles survive
        // the growth of the list.
        model::Worksheet& sheet = *book.sheets.emplace_back(std::make_unique<model::Worksheet>());
        sheet.name = *free;
        SheetHandle* added = Expose(sheet);
        if (source) added->CopyAcrossBooks(*source);
        return added;
    }

    bool delSheet(int index) override {
        if (!getSheet(index)) return false;
        // The handle is erased last because it supplies the worksheet to delete. The sheets after
        // it move down by one index.
        model::DeleteSheet(document_->book, sheets_[index]->worksheet(), format_.limits);
        sheets_.erase(sheets_.begin() + index);
        return true;
    }

    std::vector<CString> unfollowedFormulas() const override {
        std::vector<CString> cells;
        // Cells are searched on the exposed sheets only, whereas the names below come from the
        // whole workbook.
        for (const auto& handle : sheets_) {
            const model::Worksheet& sheet = handle->worksheet();
            for (const model::Row& row : sheet.grid.rows()) {
                for (const model::Cell& cell : row.cells) {
                    const model::Formula* formula = sheet.FormulaOf(cell);
                    if (!formula || !formula->unfollowed) continue;
                    std::string name = sheet.name + '!';
                    model::AppendColumnName(name, cell.col);
                    // Rows count from 0 in the model and from 1 in a cell name, so row index 4 is
                    // written as 5.
                    cells.push_back(CString::FromUtf8(name + std::to_string(row.index + 1)));
                }
            }
        }
        for (const model::DefinedName& name : document_->book.names) {
            if (!name.formula.unfollowed) continue;
            // `name.sheet` is an index into all sheets of the workbook, not into `sheets_`. A name
            // without one is listed bare.
            const std::string sheet = name.sheet ? document_->book.sheets[*name.sheet]->name + '!' : "";
            cells.push_back(CString::FromUtf8(sheet + name.name));
        }
        return cells;
    }

    void setActiveSheet(int index) override {
        if (const SheetHandle* sheet = getSheet(index)) {
            // The two indices can differ: when the first of three sheets has no cells, exposed
            // index 1 is workbook index 2.
            document_->book.activeSheet = model::IndexOf(document_->book, sheet->worksheet());
        }
    }

    Format* addFormat(const Format* copyOf) override {
        return document_->FormatAt(document_->AddFormat(copyOf));
    }
    Font* addFont(const Font* copyOf) override { return document_->FontAt(document_->AddFont(copyOf)); }
    int addCustomNumFormat(TextView pattern) override { return document_->AddNumFormat(ToUtf8(pattern)); }

    void release() override { delete this; }

private:
    void Adopt(model::Workbook workbook) {
        document_ = std::make_unique<Document>(format_, std::move(workbook));
        sheets_.clear();
        for (const auto& sheet : document_->book.sheets) {
            // A sheet without cells stays in the workbook but gets no handle, so no index reaches
            // it.
            if (sheet->hasCells) Expose(*sheet);
        }
    }

    SheetHandle* Expose(model::Worksheet& sheet) {
        // Handles are held by pointer, so that one given to a caller keeps its address when
        // `sheets_` grows.
        return sheets_.emplace_back(std::make_unique<SheetHandle>(*document_, sheet)).get();
    }

    const FileFormat& format_;
    std::unique_ptr<Document> document_;
    std::vector<std::unique_ptr<SheetHandle>> sheets_;
};

}  // namespace

void SetLastLoadFailure(std::optional<LoadFailure> failure) {
    lastFailure = std::move(failure);
}

std::optional<LoadFailure> LastLoadFault() {
    return lastFailure;
}

void ForgetLoadFailure() {
    lastFailure.reset();
}

CString LastLoadFailure() {
    if (!lastFailure) return {};
    const CString detail = CString::FromUtf8(lastFailure->detail);
    switch (lastFailure->fault) {
        case LoadFault::Truncated:
            return L"it is truncated (" + detail + L")";
        case LoadFault::Damaged:
            return L"it is damaged (" + detail + L")";
        default:
            // These details are clauses of their own already, such as "it is empty".
            return detail;
    }
}

BookPtr CreateXlsBook() {
    return BookPtr(new BookHandle(kXls));
}

BookPtr CreateXlsxBook() {
    return BookPtr(new BookHandle(kXlsx));
}

}  // namespace ledgerbridge::spreadsheet
