/*
 * Holds the cell texts of a report in memory and moves them to and from an XML file. loadDataModal
 * and saveDataModal go through the same table of title attributes, so both agree on names and
 * fields, and saving writes the titles in the table's order.
 */
#include "platform/tablora/report_cells.h"

#include "platform/lattice/xml.h"

namespace ledgerbridge::tablora::report {
namespace {

constexpr TextView kRootName = L"Report";
constexpr TextView kRowName = L"row";
constexpr TextView kCellName = L"cell";

constexpr std::pair<TextView, CString ReportTitles::*> kTitleAttributes[] = {
    {L"TitleText", &ReportTitles::title},
    {L"MarginTitle", &ReportTitles::marginTitle},
    {L"SubTitleLeftText", &ReportTitles::subTitleLeft},
    {L"SubTitleCenterText", &ReportTitles::subTitleCenter},
};

}  // namespace

// Asking for column 4 of a row with two cells grows it to five, the new ones empty. A row that
// does not exist, or a negative column, makes at() throw. Growing the row later can invalidate the
// reference.
CString& CReportCellManager::getCellData(int row, int column) {
    Row& cells = rows_.at(row);
    if (column >= std::ssize(cells)) cells.resize(column + 1);
    return cells.at(column);
}

void CReportCellManager::deleteAt(int row) {
    // Later rows move up by one, so several rows are best deleted from the last to the first.
    if (row >= 0 && row < getRecordCount()) rows_.erase(rows_.begin() + row);
}

bool CReportXmlLoadAdvisor::loadDataModal(CReportCellManager& cells) const {
    cells = {};
    CXmlDocument document;
    if (!document.LoadFile(path_)) return false;
    const CXmlElement root = document.GetElementRoot();
    if (root.GetElementName() != kRootName) return false;

    for (const auto& [name, title] : kTitleAttributes) cells.getTitles().*title = root.GetAttrValue(name);
    for (const CXmlElement& row : root.GetChildElements()) {
        if (row.GetElementName() != kRowName) continue;
        CReportCellManager::Row texts;
        for (const CXmlElement& cell : row.GetChildElements()) {
            if (cell.GetElementName() == kCellName) texts.push_back(cell.GetText());
        }
        // A row without cells is added too, so that the rows after it keep their numbers.
        cells.appendRow(std::move(texts));
    }
    return true;
}

bool CReportXmlLoadAdvisor::saveDataModal(const CReportCellManager& cells) const {
    CXmlDocument document;
    CXmlElement root = document.GetElementRoot();
    root.SetElementName(kRootName);
    for (const auto& [name, title] : kTitleAttributes) root.AddAttrValue(name, cells.getTitles().*title);
    for (const CReportCellManager::Row& texts : cells.getRows()) {
        CXmlElement row = root.AddChildElement(kRowName);
        for (const CString& text : texts) row.AddChildElement(kCellName).SetText(text);
    }
    return document.SaveFile(path_);
}

}  // namespace ledgerbridge::tablora::report
