/*
 * Opens a report workbook, holds its named formats while it is open, and saves it. The workbook is
 * the given output file or, in the evaluation phase, a template copy claimed for the current unit.
 * The formats belong to the book, so the map of them is emptied whenever a book is replaced or
 * released. Other methods locate header columns and configured cells, and the row writers share a
 * row counter passed by reference, each going on where the last one stopped.
 */
#include "plugin/export/excel/template_builder.h"

#include <algorithm>

#include "platform/basewerk/managers.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/lattice/xml.h"
#include "plugin/export/excel/editor_columns.h"

namespace ledgerbridge::Export {

using spreadsheet::AlignH;
using spreadsheet::Sheet;

namespace {

constexpr TextView kProgramItems[] = {L"招标年份", L"所属批次", L"标包类型",
                                      L"包号",     L"工程名称", L"工程电压等级"};
constexpr TextView kProjectItems[] = {L"单项工程名称", L"建设管理单位"};

AlignH AlignmentOf(TextView text) {
    if (text == L"居中") return AlignH::Center;
    if (text == L"居右") return AlignH::Right;
    if (text == L"居左") return AlignH::Left;
    // An unknown word falls back to Excel's general alignment, which puts text left and numbers
    // right.
    return AlignH::General;
}

}  // namespace

TemplateBuilder::TemplateBuilder(IProject& project, TextView outputPath, StyleSet styles)
    : project_(project),
      outputPath_(outputPath),
      styles_(styles),
      phase_(project.GetProjectInfo().GetPhase()) {
    // The process keeps the editor columns that it reads first: those in force when a builder is made.
    GetEditorColumnConfig();
}

void TemplateBuilder::OpenWorkbook(TextView unitTemplate, TextView unitFileStem) {
    // These pointers lead into the previous book, which is replaced below; they must not outlive
    // it, even when the new one fails to open.
    formats_.clear();
    bool inPlace = true;
    if (phase_ == Phase::Evaluation) {
        // Nothing is put between the template folder and the style name, so the folder path has to
        // end in a separator.
        const CString source = Format(L"{}{}\\{}", Basewerk::GetPath(path_key::kDetectTemplates),
                                      project_.GetProjectInfo().Get(PrjInfo::BillStyle), unitTemplate);
        bookPath_ = ClaimUnitFile(unitFileStem);
        // Without a fresh copy, a file at that path is an earlier report and must not pass for the template.
        inPlace = CFileToolkit::CopyFileW(source, bookPath_);
    } else {
        bookPath_ = outputPath_;
    }

    book_ = inPlace ? spreadsheet::OpenBook(bookPath_) : nullptr;
    if (book_) {
        CreateNamedFormats();
    } else {
        ShowMessage(L"打开Excel文件失败！", L"导出检测报告");
    }
}

/// A name that another unit has taken gets "_2", "_3" and so on; a unit that comes again keeps its file.
CString TemplateBuilder::ClaimUnitFile(TextView stem) {
    const CString base = CFileToolkit::FormatDirectory(outputPath_) + SafeFileName(stem);
    for (int number = 1;; ++number) {
        const CString path = number == 1 ? base + L".xls" : Format(L"{}_{}.xls", base, number);
        // try_emplace leaves an existing entry alone and returns it, so one call both claims a
        // free path and recognises the unit's own. If one unit holds "A.xls", a second with the
        // same stem fails there and gets "A_2.xls". Claims last as long as the builder.
        if (unitOfFile_.try_emplace(path, unitKey_).first->second == unitKey_) return path;
    }
}

void TemplateBuilder::Save() {
    // Without an open book this gives false, so the success of an earlier workbook does not carry
    // over.
    succeeded_ = book_ && book_->save(bookPath_);
    formats_.clear();
    book_.reset();
}

void TemplateBuilder::CreateNamedFormats() {
    if (book_) formats_ = AddNamedFormats(*book_, styles_);
}

spreadsheet::Format* TemplateBuilder::AddCellFormat(TextView alignment, bool yellow) {
    // Unlike the named formats, the result is not kept here: each call makes a new request to the
    // book.
    if (!book_) return nullptr;
    spreadsheet::CellStyle style{.size = 9,
                                 .horizontal = AlignmentOf(alignment),
                                 .vertical = spreadsheet::AlignV::Center,
                                 .border = true};
    if (yellow) style.fill = spreadsheet::Color::Yellow;
    return spreadsheet::AddFormat(*book_, style);
}

void TemplateBuilder::LoadCellMap(TextView reportName) {
    CXmlDocument document;
    // The file is not touched for a builder without a cell map. A failed load is silent, and shows
    // only as lookups that return null.
    if (!HasCellMap() ||
        !document.LoadFile(Basewerk::GetPath(path_key::kSystem) + L"Template\\ReportConfig.xml")) {
        return;
    }
    for (const CXmlElement& report : document.GetElementRoot().GetChildElements()) {
        if (report.GetAttrValue(L"name") != reportName) continue;
        for (const CXmlElement& cell : report.GetChildElements()) {
            // Reports of one kind append to one list, and the lookup takes the first match, so the
            // report loaded earlier wins for a repeated cell name. Appending to a deque leaves its
            // elements in place, so pointers already handed out stay valid.
            cellPositions_[KindOf(reportName)].push_back(
                {cell.GetAttrValue(L"name"), cell.GetAttrValue(L"row"), cell.GetAttrValue(L"col")});
        }
        return;
    }
}

const ReportCellPos* TemplateBuilder::FindReportColumn(TextView reportName, TextView cellName) const {
    const auto kind = cellPositions_.find(KindOf(reportName));
    if (kind == cellPositions_.end()) return nullptr;
    const auto found =
        std::ranges::find_if(kind->second, [&](const ReportCellPos& cell) { return cell.name == cellName; });
    return found == kind->second.end() ? nullptr : &*found;
}

std::optional<HeaderColumns> TemplateBuilder::ReadHeaderColumns(const Sheet& sheet) {
    for (const int row : sheet.usedRows()) {
        const auto column = [&](TextView caption) {
            return FindColumn(sheet, sheet.lastCol(), row, caption);
        };
        // Both captions must be in the same row for it to count as the header. Any other caption
        // may be absent: its column stays kNoColumn, which ReadCellText turns into nothing.
        if (column(L"项目特征") == kNoColumn || column(L"项目编码") == kNoColumn) continue;
        return HeaderColumns{.row = row,
                             .serial = column(L"序号"),
                             .code = column(L"项目编码"),
                             .name = column(L"项目名称"),
                             .features = column(L"项目特征"),
                             .unit = column(L"计量单位"),
                             .quantity = column(L"工程量"),
                             .remark = column(L"备注")};
    }
    return std::nullopt;
}

int TemplateBuilder::FindColumn(const Sheet& sheet, int columnEnd, int row, TextView text) {
    for (int col = 0; col < columnEnd; ++col) {
        // The whole cell has to equal the caption, whereas AppendToCells is content with a cell
        // that contains it.
        if (spreadsheet::CellText(sheet, row, col) == text) return col;
    }
    return kNoColumn;
}

std::optional<CString> TemplateBuilder::ReadCellText(const Sheet& sheet, int row, int col) {
    if (col == kNoColumn) return std::nullopt;
    return spreadsheet::CellText(sheet, row, col);
}

void TemplateBuilder::WriteProjectName(Sheet& sheet, int row) const {
    AppendToCells(sheet, row, sheet.lastCol(), L"工程名称",
                  project_.GetProjectInfo().GetValue(info_key::kReportProjectName));
}

std::span<const std::unique_ptr<ReportTreeNode>> TemplateBuilder::FindingsOf(const ReportTreeNode* root,
                                                                             int check) {
    if (!root || check < 0 || check >= std::ssize(root->children)) return {};
    // The span is a view into the tree, so it is usable only while the tree lives and its children
    // stay unchanged.
    return root->children[check]->children;
}

void TemplateBuilder::AppendToCells(Sheet& sheet, int row, int columnEnd, TextView marker, TextView suffix) {
    for (int col = 0; col < columnEnd; ++col) {
        const CString text = spreadsheet::CellText(sheet, row, col);
        // The marker stays in the text, so a second run on the same sheet would append the suffix
        // again.
        if (text.Contains(marker)) sheet.writeStr(row, col, text + suffix);
    }
}

void TemplateBuilder::WriteMerged(Sheet& sheet, int row, int firstCol, int lastCol, TextView text,
                                  TextView style) const {
    spreadsheet::Format* format = NamedFormat(style);
    sheet.writeStr(row, firstCol, text, format);
    // Excel draws the border of a merged range from all of its cells.
    for (int col = firstCol + 1; format && col <= lastCol; ++col) sheet.setCellFormat(row, col, format);
    sheet.setMerge(row, row, firstCol, lastCol);
}

// The heading goes into the row passed in and each item into the next one: starting at row 0, the
// eight items fill rows 1 to 8 and the counter ends at 8.
void TemplateBuilder::WriteInfoBlock(Sheet& sheet, int& row, const CString& numeral) const {
    WriteHeading(sheet, row, numeral + L". 工程基本信息", style_name::kHeading1);
    for (const TextView item : kProgramItems) {
        WriteInfoRow(sheet, row, item, project_.GetProgramInfo().GetValue(item));
    }
    for (const TextView item : kProjectItems) {
        WriteInfoRow(sheet, row, item, project_.GetProjectInfo().GetValue(item));
    }
}

void TemplateBuilder::WriteInfoRow(Sheet& sheet, int& row, const CString& label, TextView value) const {
    // The counter moves on here, before the value is written, so label and value land in the same
    // row: the label in column 0, the value merged over columns 1 and 2.
    sheet.writeStr(++row, 0, label + L"：", NamedFormat(style_name::kText));
    WriteMerged(sheet, row, 1, kLastColumn, value, style_name::kText);
}

void TemplateBuilder::WritePassed(Sheet& sheet, int& row) const {
    sheet.writeStr(++row, 0, L"通过检测！", NamedFormat(style_name::kText));
}

}  // namespace ledgerbridge::Export
