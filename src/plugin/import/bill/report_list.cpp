/*
 * Reads the list file that fits a project and turns the children of its root into entries, in file
 * order.
 */
#include "plugin/import/bill/report_list.h"

#include "platform/basewerk/managers.h"
#include "platform/lattice/format.h"
#include "platform/lattice/xmdx.h"

namespace ledgerbridge {
namespace {

// An element without exist is read as true, one without essential as false.
ReportListEntry ReadEntry(const CXmdxElmReader& element) {
    return {
        .name = element.GetTextAttr(L"name").Trimmed(),
        .format = element.GetTextAttr(L"format").Trimmed(),
        .data = element.GetTextAttr(L"data").Trimmed(),
        // The list files really do spell the two flags differently.
        .exist = element.GetTextAttr(L"exist", L"true") == L"true",
        .essential = element.GetTextAttr(L"essential") == L"True",
        .compaName = element.GetTextAttr(L"compaName").Trimmed(),
    };
}

}  // namespace

// Nothing is cleared first, so a second call adds to the entries of the first. An unreadable file
// leaves them as they were.
bool CReportList::Load(Phase phase, IProject& project, bool limitPrice) {
    CXmdxDocumentReader document;
    if (!document.LoadFile(ReportListFile(project, phase, limitPrice, key_))) return false;
    for (const CXmdxElmReader& element : document.rootNode().GetChildElements()) {
        entries_.push_back(ReadEntry(element));
    }
    return true;
}

}  // namespace ledgerbridge
