#pragma once

#include <vector>

#include "platform/lattice/cstring.h"

namespace ledgerbridge::tablora::report {

/// The texts above a report's cells.
struct ReportTitles {
    CString title;
    CString marginTitle;
    CString subTitleLeft;
    CString subTitleCenter;
};

/// A report of free text, such as a cover or the preparation notes: titles, and rows of cell texts.
class CReportCellManager {
public:
    using Row = std::vector<CString>;

    ReportTitles& getTitles() { return titles_; }
    const ReportTitles& getTitles() const { return titles_; }

    int getRecordCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<Row>& getRows() const { return rows_; }
    /// The text of a cell of an existing row, to read or replace. A short row grows to hold the cell.
    CString& getCellData(int row, int column);

    void appendRow(Row cells) { rows_.push_back(std::move(cells)); }
    /// Does nothing for a row that does not exist.
    void deleteAt(int row);

private:
    ReportTitles titles_;
    std::vector<Row> rows_;
};

/// Keeps a cell report in a file:
///
///     <Report TitleText="" MarginTitle="" SubTitleLeftText="" SubTitleCenterText="">
///       <row><cell>text</cell></row>
///     </Report>
///
/// The attributes stay in this order: the import finds the project name between them.
class CReportXmlLoadAdvisor {
public:
    explicit CReportXmlLoadAdvisor(TextView path) : path_(path) {}

    /// False, with `cells` emptied, for a file that is missing or is no cell report.
    [[nodiscard]] bool loadDataModal(CReportCellManager& cells) const;
    [[nodiscard]] bool saveDataModal(const CReportCellManager& cells) const;

private:
    CString path_;
};

}  // namespace ledgerbridge::tablora::report
