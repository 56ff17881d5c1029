// From the sample's workbooks through the command line to the reports: each names exactly the mistakes
// that it is there to find.

#include <map>
#include <set>

#include "detect_fixture.h"

namespace ledgerbridge::test {
namespace {

using host::sample::Bill;
using host::sample::MistakeKind;
using testing::Contains;
using testing::IsEmpty;

/// The name of a check, and the code of an item that fails it.
using Findings = std::set<std::pair<CString, CString>>;

// The mistakes that a list shows by itself. Kinds that come to light by comparison, such as
// another name or a missing item, have no entry, and NormMistakes passes over them.
const std::map<MistakeKind, CString> kNormCheckOf = {
    {MistakeKind::DuplicateCode, L"项目编码唯一性检测"}, {MistakeKind::ShortCode, L"项目编码位数检测"},
    {MistakeKind::NoFeature, L"项目特征检测"},           {MistakeKind::NoUnit, L"计量单位检测"},
    {MistakeKind::ZeroQuantity, L"工程量检测"},
};

// The mistakes as the comparison with the tender list reports them. A duplicate or shortened code
// has no partner in that list and so counts as an added item. Differences looks kinds up with
// at(), which throws for a kind without an entry.
const std::map<MistakeKind, CString> kComparisonOf = {
    {MistakeKind::DuplicateCode, L"新增清单检测"},      {MistakeKind::ShortCode, L"新增清单检测"},
    {MistakeKind::NoFeature, L"项目特征一致性检测"},    {MistakeKind::NoUnit, L"计量单位一致性检测"},
    {MistakeKind::ZeroQuantity, L"工程量一致性检测"},   {MistakeKind::OtherName, L"项目名称一致性检测"},
    {MistakeKind::OtherFeature, L"项目特征一致性检测"}, {MistakeKind::OtherUnit, L"计量单位一致性检测"},
    {MistakeKind::OtherQuantity, L"工程量一致性检测"},  {MistakeKind::NewItem, L"新增清单检测"},
    {MistakeKind::MissingItem, L"缺项清单检测"},
};

/// The first run of digits that is long enough for an item code, or nothing.
CString CodeIn(const CString& line) {
    // The blank added to the line ends a run that reaches the line's end. In "3 010101001001" the
    // 3 is dropped at the first blank, being one digit long, and the twelve digits are returned at
    // the added one. A run of 11 digits is the shortest that counts, so a shortened code is still
    // found.
    CString digits;
    for (const wchar_t c : line + L" ") {
        if (c >= L'0' && c <= L'9') {
            digits += c;
        } else if (digits.GetLength() > 10) {
            return digits;
        } else {
            digits.Clear();
        }
    }
    return {};
}

class DetectFindings : public DetectTest, public testing::WithParamInterface<bool> {
protected:
    DetectFindings() {
        // The workbooks and the expected findings both come from tender, so the mistakes have to
        // be in it before the first import.
        if (GetParam()) PlantMistakes(tender);
    }

    static Findings NormMistakes(const Bill& bill) {
        Findings findings;
        for (const auto& mistake : bill.mistakes) {
            if (kNormCheckOf.contains(mistake.kind))
                findings.emplace(kNormCheckOf.at(mistake.kind), mistake.code);
        }
        return findings;
    }

    Findings Differences(const Bill& bill) const {
        Findings findings;
        // In the clean run the bill has no mistakes, so the loop does not ask the list for its
        // first one.
        for (const auto& mistake : bill.mistakes) {
            // What the tender list gets wrong, the others are right to copy.
            if (mistake.code == tender.list.mistakes.front().code) continue;
            findings.emplace(kComparisonOf.at(mistake.kind), mistake.code);
            // A shortened code is reported twice: itself as added, and the item it came from as
            // missing. Thus 01010100100 also gives the missing 010101001001, which starts with it.
            if (mistake.kind != MistakeKind::ShortCode) continue;
            for (const auto& item : tender.list.items) {
                if (item.code.StartsWith(mistake.code)) findings.emplace(L"缺项清单检测", item.code);
            }
        }
        return findings;
    }

    void Run(std::vector<CString> words) {
        // Each run writes over the report of the one before.
        words.insert(words.begin(), {L"export-checks", L"--yes"});
        const Outcome outcome = Command(words);
        // A failed assertion leaves this function but not the test that called it.
        ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    }

    /// The summary names these and no others, and theirs are the rows with yellow in them.
    void ExpectFindings(const CString& path, const Findings& expected) const {
        SCOPED_TRACE(path);
        // Guards the comparison below: a spoilt tender must have findings to look for, and a clean
        // one none.
        ASSERT_EQ(expected.empty(), !GetParam());
        const spreadsheet::BookPtr book = Open(path);
        Findings named;
        CString check;
        for (const CString& line : Summary(*book)) {
            // A heading such as "1 工程量检测" sets the check to the text after the blank, and the
            // codes on the following lines belong to it until the next heading.
            if (line.EndsWith(L"检测")) check = line.Mid(line.Find(L" ") + 1);
            if (!CodeIn(line).IsEmpty()) named.emplace(check, CodeIn(line));
        }
        EXPECT_EQ(named, expected);

        std::set<CString> listed, yellow, expectedYellow;
        // Sheet 0 is the summary, read above; the items are on the sheets after it, with their
        // codes in column 1.
        for (int index = 1; index < book->sheetCount(); ++index) {
            const spreadsheet::Sheet& sheet = *book->getSheet(index);
            for (const int row : sheet.usedRows()) {
                listed.insert(CellText(sheet, row, 1));
                for (const int col : sheet.usedCols(row)) {
                    if (IsYellow(sheet, row, col)) yellow.insert(CellText(sheet, row, 1));
                }
            }
        }
        // The colour does not tell which check failed, so an item that fails two of them counts
        // once here.
        for (const auto& finding : expected) expectedYellow.insert(finding.second);
        EXPECT_EQ(yellow, expectedYellow);
        // The sheets have to list the sound items too. Headings also end up in the set, hence a
        // lower bound instead of an exact size.
        EXPECT_THAT(listed, Contains(tender.list.items.front().code));
        EXPECT_GE(listed.size(), tender.list.items.size());
    }
};

TEST_P(DetectFindings, InTheTenderListAndTheLimitPrice) {
    ImportList();
    // With the list alone there is one report, so -o may name a file; the limit price adds a
    // second, and -o then names a folder.
    Run({L"-o", Path(L"list.xlsx")});
    ExpectFindings(Path(L"list.xlsx"), NormMistakes(tender.list));

    Import(tender.limitPrice, Phase::LimitPrice);
    Run({L"-o", Path(L"both/")});
    const auto reports = CFileToolkit::ReadDirectory(Path(L"both"), CFileToolkit::Depth::Recursive);
    ASSERT_EQ(reports.size(), 2U);
    for (const CString& report : reports) {
        ExpectFindings(report,
                       report.Contains(L"限价") ? Differences(tender.limitPrice) : NormMistakes(tender.list));
    }
}

TEST_P(DetectFindings, InOneBid) {
    ImportFirstBid();
    for (const TextView extension : {L".xlsx", L".xls"}) {
        const CString report = Path(L"report") + extension;
        // A single bid is checked by itself unless --compare sets it against the tender list, so
        // the same file holds first one report and then the other.
        Run({L"-o", report});
        ExpectFindings(report, NormMistakes(tender.bids.front()));
        Run({L"--compare", L"-o", report});
        ExpectFindings(report, Differences(tender.bids.front()));
    }
}

TEST_P(DetectFindings, InAllBids) {
    ImportTender(tender);
    Findings expected;
    // A finding that several bids share is kept once, just as in the set that is read from the
    // summary.
    for (const Bill& bid : tender.bids) expected.merge(Differences(bid));
    for (const TextView extension : {L".xlsx", L".xls"}) {
        Run({L"-o", Path(L"report") + extension});
        ExpectFindings(Path(L"report") + extension, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Sample, DetectFindings, testing::Bool(),
                         [](const auto& info) { return info.param ? "Spoilt" : "Clean"; });

using DetectCommand = DetectTest;

TEST_F(DetectCommand, WritesNoReportThatWouldPassForWantOfData) {
    // Gives an empty text if the command succeeds, so the searches below fail for a report that
    // was written against expectation.
    const auto refusal = [&](std::vector<CString> words) {
        words.insert(words.end(), {L"-o", Path(L"out/")});
        const Outcome outcome = Command(words);
        return outcome.status == 0 ? CString() : outcome.err;
    };
    EXPECT_TRUE(refusal({L"export-checks"}).Contains(L"no tender list"));

    ImportFirstBid();
    SetPhase(Phase::Evaluation);
    EXPECT_TRUE(refusal({L"export-checks", L"--compare"}).Contains(L"--compare"));
    // The comparison is now to start from the limit price, which was not imported.
    info().Set(PrjInfo::CompareBase, L"最高投标限价");
    project().Save();
    EXPECT_TRUE(refusal({L"export-checks"}).Contains(L"no limit price"));
    // The three runs share this folder, so one look at the end covers them all.
    EXPECT_THAT(CFileToolkit::ReadDirectory(Path(L"out")), IsEmpty());
}

}  // namespace
}  // namespace ledgerbridge::test
