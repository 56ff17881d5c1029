/*
 * Builds the nodes of a finding tree and the normalised keys by which their texts can be compared.
 * The constructor settles the caption first, because the key may be made from it.
 */
#include "api/report_tree_node.h"

#include <utility>

#include "platform/basewerk/toolkit.h"

namespace ledgerbridge {

ReportTreeNode::ReportTreeNode(int nodeNumber, TextView nodeCaption, TextView value, TextView title,
                               TextView kind)
    : caption(nodeCaption), thirdText(value), number(nodeNumber), typeKey(kind) {
    // A caption that was passed in wins. Without one, the title "A1@B" gives the caption "A1",
    // while the key is still made from the whole title.
    if (const auto at = title.find(L'@'); caption.IsEmpty() && at != TextView::npos) {
        caption = title.substr(0, at);
    }
    key = NormalizeKey(title.empty() ? TextView(caption) : title);
}

CString ReportTreeNode::NormalizeKey(TextView text) {
    static constexpr std::pair<TextView, TextView> kReplacements[] = {
        {L"“", L"\""},  {L"”", L"\""}, {L"‘", L"'"}, {L"’", L"'"}, {L"\n\r", L""},
        {L"\r\n", L""}, {L"\n", L""},  {L" ", L""},  {L"×", L"*"},
    };
    // Narrowing also takes care of "，", "；" and "！".
    CString normal = CCommToolkit::CharacterSBC2DBC(CString(text).Lower());
    // The order counts: were the single line feed replaced before the pairs, they would no longer
    // match and their carriage return would stay in the key.
    for (const auto& [from, to] : kReplacements) {
        if (normal.Contains(from)) normal = normal.Replaced(from, to);
    }
    return normal;
}

ReportTreeNode& ReportTreeNode::AddChild(TextView childCaption, TextView kind) {
    // Children are held by pointer, so the reference stays good when more siblings are added.
    return *children.emplace_back(std::make_unique<ReportTreeNode>(kNoNumber, childCaption, L"", L"", kind));
}

}  // namespace ledgerbridge
