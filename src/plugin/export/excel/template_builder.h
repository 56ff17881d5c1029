#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "api/report_tree_node.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/export/excel/export_direct.h"
#include "plugin/export/excel/styles.h"

namespace ledgerbridge::Export {

/// A cell element of "ReportConfig.xml".
struct ReportCellPos {
    CString name;
    CString row;
    CString col;
};

inline constexpr int kNoColumn = -1;

/// Where a bill sheet has its header row, and its columns in it.
struct HeaderColumns {
    int row = 0;
    int serial = kNoColumn;
    int code = kNoColumn;
    int name = kNoColumn;
    int features = kNoColumn;
    int unit = kNoColumn;
    int quantity = kNoColumn;
    int remark = kNoColumn;
};

/// What the check and the comparison builder share: a workbook that starts from a template, its formats,
/// and the rows that both write. Their build steps are empty; a caller uses the writers on a sheet of
/// `GetBook()` between `Build` and `Save`.
class TemplateBuilder : public IExcelBuilder {
public:
    /// Writes nothing after a `Build` that failed; a failed save leaves the file as it was.
    void Save() final;
    void BuildStep3() final {}
    void BuildStep4() final {}
    void BuildStep5() final {}
    void BuildStep6() final {}
    void BuildStep7() final {}
    void BuildStep8(int) final {}
    void BuildStep9() final {}
    void BuildStep10() final {}
    void BuildStep11() final {}
    void SetUnitKey(TextView unit) final { unitKey_ = unit; }

    /// The result of the last `Save`.
    bool Succeeded() const { return succeeded_; }
    /// Null but between a successful `Build` and its `Save`.
    spreadsheet::Book* GetBook() const { return book_.get(); }
    /// Adds the builder's named formats to the open book, as `Build` does.
    void CreateNamedFormats();

    /// Reads the report's cell positions from the system folder's "Template/ReportConfig.xml".
    void LoadCellMap(TextView reportName);
    /// Null when no loaded report of that kind has such a cell.
    const ReportCellPos* FindReportColumn(TextView reportName, TextView cellName) const;

    /// The first row that holds both "项目特征" and "项目编码".
    static std::optional<HeaderColumns> ReadHeaderColumns(const spreadsheet::Sheet& sheet);
    /// The first column before `columnEnd` whose cell in `row` reads `text`, or `kNoColumn`.
    static int FindColumn(const spreadsheet::Sheet& sheet, int columnEnd, int row, TextView text);
    /// Nothing for `kNoColumn`.
    static std::optional<CString> ReadCellText(const spreadsheet::Sheet& sheet, int row, int col);

    /// Appends the project's report name to each cell of the row that mentions "工程名称".
    void WriteProjectName(spreadsheet::Sheet& sheet, int row) const;

protected:
    /// The reports of one kind share their cell positions.
    enum class ReportKind { Building, Installation, OtherItems, Other };

    /// The last column of every merged heading and information row.
    static constexpr int kLastColumn = 2;

    /// Borrows the project. `outputPath` is a workbook that holds the template already or, in the
    /// evaluation phase, the folder for one workbook per unit.
    TemplateBuilder(IProject& project, TextView outputPath, StyleSet styles);

    virtual bool HasCellMap() const = 0;
    virtual ReportKind KindOf(TextView reportName) const = 0;

    IProject& project() const { return project_; }
    Phase phase() const { return phase_; }
    const CString& unitKey() const { return unitKey_; }

    /// Opens the output workbook or, in the evaluation phase, the unit's own copy of the style's template,
    /// whose name begins with `unitFileStem`. Tells the user when it cannot.
    void OpenWorkbook(TextView unitTemplate, TextView unitFileStem);

    /// Null when the open book has none of that name.
    spreadsheet::Format* NamedFormat(const CString& name) const { return ValueOrDefault(formats_, name); }
    /// A format for a cell of a bill, owned by the open book; null without one.
    spreadsheet::Format* AddCellFormat(TextView alignment, bool yellow);

    /// Writes into `firstCol` and merges up to `lastCol`.
    void WriteMerged(spreadsheet::Sheet& sheet, int row, int firstCol, int lastCol, TextView text,
                     TextView style) const;
    void WriteHeading(spreadsheet::Sheet& sheet, int row, TextView text, TextView style) const {
        WriteMerged(sheet, row, 0, kLastColumn, text, style);
    }
    /// The basic-information block, numbered `numeral`, from `row` on; `row` ends on its last row.
    void WriteInfoBlock(spreadsheet::Sheet& sheet, int& row, const CString& numeral) const;
    // Both move `row` down by one and write there.
    void WriteInfoRow(spreadsheet::Sheet& sheet, int& row, const CString& label, TextView value) const;
    void WritePassed(spreadsheet::Sheet& sheet, int& row) const;

    /// The findings of one check in a tree that has a child per check; none when either is missing.
    static std::span<const std::unique_ptr<ReportTreeNode>> FindingsOf(const ReportTreeNode* root, int check);

    /// Appends `suffix` to each of the row's cells before `columnEnd` that mentions `marker`.
    static void AppendToCells(spreadsheet::Sheet& sheet, int row, int columnEnd, TextView marker,
                              TextView suffix);

private:
    CString ClaimUnitFile(TextView stem);

    IProject& project_;
    const CString outputPath_;
    const StyleSet styles_;
    const Phase phase_;
    CString unitKey_;
    /// The unit that each workbook in the output folder was made for, by path.
    TextMap<CString> unitOfFile_;
    CString bookPath_;
    spreadsheet::BookPtr book_;
    spreadsheet::NamedFormats formats_;
    std::map<ReportKind, std::deque<ReportCellPos>> cellPositions_;
    bool succeeded_ = false;
};

}  // namespace ledgerbridge::Export
