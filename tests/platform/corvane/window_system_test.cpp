/*
 * Checks how a save request turns its default name into a file name with an extension.
 */
#include "platform/corvane/ui/window_system.h"

#include <gtest/gtest.h>

namespace ledgerbridge {
namespace {

TEST(SaveFileRequest, SuggestsASafeNameWithOneExtension) {
    const std::pair<TextView, TextView> cases[] = {
        {L"评分报告", L"评分报告.xlsx"}, {L"10.5kV线路", L"10.5kV线路.xlsx"},      {L"报告.XLS", L"报告.XLS"},
        {L"报告.xlsx", L"报告.xlsx"},    {L"../一期\\报告", L".._一期_报告.xlsx"},
    };
    // In 10.5kV线路 the part after the dot matches no filter, so .xlsx is added, while .XLS matches
    // one despite its case and stays.
    for (const auto& [name, suggested] : cases) {
        const SaveFileRequest request{.defaultName = name,
                                      .defaultExtension = L"*.xlsx",
                                      .filters = {{L"Excel", L"*.xlsx;*.xls"}, {L"所有文件", L"*.*"}}};
        EXPECT_EQ(request.SuggestedName(), CString(suggested));
    }
}

}  // namespace
}  // namespace ledgerbridge
