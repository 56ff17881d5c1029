/*
 * Reads and writes the column list of a report as XML, one element per column. ReadColumn and
 * WriteColumn mirror each other: what the writer leaves out, the reader fills from the caption,
 * the column's index or the defaults of CReportColumn. A change to one therefore needs its match
 * in the other.
 */
#include "platform/tablora/report_config_file.h"

#include "platform/lattice/convert.h"
#include "platform/lattice/xml.h"

namespace ledgerbridge::tablora::report {
namespace {

constexpr TextView kRootName = L"ReportConfig";
constexpr TextView kColumnName = L"Column";

CReportColumn ReadColumn(const CXmlElement& element, int index) {
    CReportColumn column;
    column.caption = element.GetAttrValue(L"caption");
    // The caption must be read first, because it stands in for a missing field.
    column.field = element.GetAttrValue(L"field", column.caption);
    column.group = element.GetAttrValue(L"group");
    column.type = static_cast<ColumnType>(element.GetIntAttr(L"type", static_cast<int>(column.type)));
    column.width = element.GetIntAttr(L"width", column.width);
    column.decimals = element.GetIntAttr(L"decimals", column.decimals);
    const CString visible = element.GetAttrValue(L"visible");
    // Only "false", in any case, and "0" hide a column; any other text, even an empty one, shows
    // it.
    column.visible = !visible.EqualsNoCase(L"false") && visible != L"0";
    column.position = element.GetIntAttr(L"position", index);
    column.secondaryPosition = element.GetIntAttr(L"secondaryPosition", column.secondaryPosition);
    return column;
}

void WriteColumn(CXmlElement element, const CReportColumn& column, int index) {
    const auto addIfSet = [&element](TextView name, int value) {
        // Negative values count as not set and are left out.
        if (value >= 0) element.AddAttrValue(name, DataConvert::Long2Text(value));
    };
    if (!column.field.IsEmpty()) element.AddAttrValue(L"field", column.field);
    element.AddAttrValue(L"caption", column.caption);
    if (!column.group.IsEmpty()) element.AddAttrValue(L"group", column.group);
    addIfSet(L"type", static_cast<int>(column.type));
    addIfSet(L"width", column.width);
    addIfSet(L"decimals", column.decimals);
    element.AddAttrValue(L"visible", DataConvert::Bool2Text(column.visible));
    // Written only when it differs from the place in the list: the third column with position 2
    // gets no attribute, and ReadColumn restores 2 from its index.
    if (column.position != index) addIfSet(L"position", column.position);
    addIfSet(L"secondaryPosition", column.secondaryPosition);
}

}  // namespace

bool CReportConfigFile::loadConfigFile(TextView path) {
    // Cleared before the file is opened, so a failed load leaves no columns rather than the old
    // ones.
    columns_.clear();
    CXmlDocument document;
    if (!document.LoadFile(path) || document.GetElementRoot().GetElementName() != kRootName) return false;
    for (const CXmlElement& element : document.GetElementRoot().GetChildElements()) {
        if (element.GetElementName() != kColumnName) continue;
        // The index counts the columns read so far, from 0, and passes over other elements. It
        // thus matches the index that saveConfigFile counts, on which omitted positions rely.
        columns_.push_back(ReadColumn(element, static_cast<int>(columns_.size())));
    }
    return true;
}

bool CReportConfigFile::saveConfigFile(TextView path) const {
    CXmlDocument document;
    CXmlElement root = document.GetElementRoot();
    root.SetElementName(kRootName);
    int index = 0;
    for (const CReportColumn& column : columns_)
        WriteColumn(root.AddChildElement(kColumnName), column, index++);
    return document.SaveFile(path);
}

}  // namespace ledgerbridge::tablora::report
