/*
 * Checks how a report tree node derives its caption and its key from the caption and title it is
 * built with.
 */
#include "api/report_tree_node.h"

#include <gtest/gtest.h>

namespace ledgerbridge {
namespace {

TEST(ReportTreeNode, TakesCaptionAndKeyFromTheTitle) {
    // Without a caption, the title's part before @ serves; without a title, the key comes from the
    // caption. A lone \r survives, while \r\n, \n and \n\r vanish.
    const struct {
        TextView caption, title, expectedCaption, expectedKey;
    } cases[] = {
        {L"", L"A@土方", L"A", L"a@土方"},
        {L"", L"12 × 3", L"", L"12*3"},
        {L"B", L"A@土方", L"B", L"a@土方"},
        {L"C30 “泵送”，‘细石’；（２）！", L"", L"C30 “泵送”，‘细石’；（２）！", L"c30\"泵送\",'细石';(2)!"},
        {L"", L"a\r\nb\nc\n\rd\re", L"", L"abcd\re"},
        {L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        const ReportTreeNode node(ReportTreeNode::kNoNumber, c.caption, L"", c.title, L"");
        EXPECT_EQ(node.caption, c.expectedCaption);
        EXPECT_EQ(node.key, c.expectedKey);
    }
}

}  // namespace
}  // namespace ledgerbridge
