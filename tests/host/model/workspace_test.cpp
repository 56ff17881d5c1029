/*
 * Takes a project through saving, unloading and restarting, and checks which bids, quantity rows,
 * attachments and zipped reports survive. AddBid and ExpectOnlyBid work as a pair: the first
 * derives the values it stores from the bid's name, and the second expects exactly those values,
 * so a name stands for a whole bid. The two Table tests at the end need no host and check key
 * matching and damaged input on bare tables.
 */
#include <gmock/gmock.h>

#include "platform/lattice/zip.h"
#include "support/test_host.h"

namespace ledgerbridge::host {
namespace {

using test::TestHost;
using ::testing::ElementsAre;

constexpr TextView kReport = L"清单";

IQuantityRecord& AddItem(Table& table, TextView code, TextView name = {}) {
    IQuantityRecord& record = table.AppendRecord();
    record.SetValue(field::kCode, code);
    record.SetValue(field::kName, name);
    return record;
}

/// Stores a report zip with one file, "report.trpt", that holds `content`.
void StoreZip(TestHost& host, const CString& zipName, std::string_view content) {
    // A failed ASSERT_TRUE leaves this helper but not the calling test, which runs on with the
    // failure recorded.
    ASSERT_TRUE(WriteFileBytes(host.Path(L"report.trpt"), content));
    CLiteZipWrapper zip(host.Path(zipName));
    zip.Create();
    zip.ZipFile(host.Path(L"report.trpt"));
    // The archive has to be closed before the project reads it from the same path on the next
    // line.
    ASSERT_TRUE(zip.Close());
    host.project().StoreFolderZip(host.Path(), zipName);
}

// The name must not be in use yet: the bid list renames a duplicate, while the steps below go on
// using the name as given.
void AddBid(TestHost& host, const CString& name) {
    Project& project = host.project();
    project.GetBidList().AddBid(name)->SetCurrent(true);
    // U+20000 lies outside the Basic Multilingual Plane and takes four bytes in UTF-8, so the name
    // also tests how such characters are stored.
    AddItem(project.GetQuantityMgr(name, kReport), L"01", name + L"𠀀").SetKind(RecordKind::BillItem);
    // ExpectOnlyBid later asks for this file as bid name plus lower-case .xlsx, so the upper-case
    // extension must not matter.
    ASSERT_TRUE(WriteFileBytes(host.Path(L"source.XLSX"), name.ToUtf8()));
    project.GetAttachmentMgr().AddFile(name, host.Path(L"source.XLSX"), AttachKind::Bid);
    StoreZip(host, name + L"_投标_报表附件.zip", name.ToUtf8());
}

void ExpectOnlyBid(TestHost& host, const CString& name) {
    Project& project = host.project();
    ASSERT_EQ(project.GetBidList().GetCount(), 1);
    EXPECT_EQ(project.GetBidList().GetCurrentBid()->Get(PrjInfo::BidName), name);

    Table& table = project.GetQuantityMgr(name, kReport);
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetAt(0).GetItemName(), name + L"𠀀");
    EXPECT_EQ(table.GetAt(0).GetKind(), RecordKind::BillItem);

    ASSERT_EQ(project.GetAttachmentMgr().GetCount(), 1);
    CString folder = host.Path();
    ASSERT_TRUE(project.ExtractAttachment(folder, name + L".xlsx"));
    EXPECT_EQ(ReadFileBytes(folder + name + L".xlsx"), name.ToUtf8());
    // The folder is the same whichever bid is stored, so the content tells whose report lies
    // there.
    EXPECT_EQ(ReadFileBytes(project.GetDataFolder() + L"投标/report.trpt"), name.ToUtf8());
}

TEST(Workspace, ABidIsReplacedAtSaveAndNotBefore) {
    TestHost host;
    AddBid(host, L"甲");
    host.project().Save();

    // The first pass restarts without saving and must bring 甲 back; the second one needs that
    // restored 甲, because it removes it again before saving 乙.
    for (const bool save : {false, true}) {
        host.project().GetBidList().RemoveBid(L"甲");
        AddBid(host, L"乙");
        ExpectOnlyBid(host, L"乙");
        if (save) host.project().Save();
        host.Restart();
        ExpectOnlyBid(host, save ? L"乙" : L"甲");
    }
    EXPECT_THAT(host.project().ReportsOf(L"甲"), ElementsAre());
}

TEST(Workspace, UnloadingLosesNothing) {
    TestHost host;
    host.project().Load();
    AddBid(host, L"甲");
    host.project().Unload();
    // The bid has not been saved when the project is first unloaded, so it must outlive both the
    // unloading and a save made in that state.
    host.project().Save();
    host.project().Unload();
    ExpectOnlyBid(host, L"甲");
    host.Restart();
    ExpectOnlyBid(host, L"甲");
}

TEST(Workspace, ASaveWithoutChangesDoesNotTouchTheDatabase) {
    TestHost host;
    AddBid(host, L"甲");
    host.project().Save();
    host.Restart();

    // With query_only set, SQLite rejects writes on this connection, so a Save that passes has
    // written nothing.
    host.workspace().database().Run("PRAGMA query_only = ON");
    // AddBid stored "01" already, so setting it again must not count as a change; "02" below does,
    // and its save fails.
    host.project().GetQuantityMgr(L"甲", kReport).GetAt(0).SetValue(field::kCode, L"01");
    EXPECT_NO_THROW(host.project().Save());
    host.project().GetQuantityMgr(L"甲", kReport).GetAt(0).SetValue(field::kCode, L"02");
    EXPECT_THROW(host.project().Save(), CCoreException);
}

TEST(Workspace, ASecondUserIsRefused) {
    TestHost host;
    try {
        const Workspace second(host.workspace().folder());
        FAIL() << "the workspace was opened twice";
    } catch (const CCoreException& refusal) {
        EXPECT_THAT(refusal.what(), ::testing::HasSubstr("in use by another process"));
    }
}

TEST(Workspace, ABrokenZipIsNotStored) {
    TestHost host;
    StoreZip(host, L"招标_报表附件.zip", "whole");
    // These bytes begin with a zip signature and then break off, so looking at the signature alone
    // would let them replace "whole".
    ASSERT_TRUE(WriteFileBytes(host.Path(L"招标_报表附件.zip"), "PK\3\4 cut short"));
    host.project().StoreFolderZip(host.Path(), L"招标_报表附件.zip");
    EXPECT_EQ(ReadFileBytes(host.project().GetDataFolder() + L"招标/report.trpt"), "whole");
}

TEST(Workspace, BidsNeverShareAPartWithAnythingElse) {
    TestHost host;
    std::vector<CString> names;
    // The second 投标 becomes 投标(2), and 价格区间 gets its number at once because something other than a
    // bid holds that name. A slash and an empty name both turn into an underscore.
    for (const wchar_t* wanted : {L"投标", L"投标", L"价格区间", L"lists/关键清单", L""}) {
        names.push_back(host.project().GetBidList().AddBid(wanted)->Get(PrjInfo::BidName));
    }
    EXPECT_THAT(names, ElementsAre(L"投标", L"投标(2)", L"价格区间(2)", L"lists_关键清单", L"_"));
}

// Rows match by key and not by position. Full-width digits and a leading space make no difference
// to a code, nor do bracket width and spaces to the name of an uncoded row. The second 0101 finds
// the second 0101 of the other table.
TEST(Table, RepeatedCodesAndUncodedRowsHaveKeysOfTheirOwn) {
    Table tender(kReport);
    Table bid(kReport);
    AddItem(tender, L"0101", L"first");
    AddItem(tender, L"0101", L"second");
    AddItem(tender, L"", L"电缆(3×300)");
    AddItem(bid, L"", L"电缆 （3×300）");
    AddItem(bid, L" ０１０１", L"first");
    AddItem(bid, L"0101", L"second");

    EXPECT_EQ(bid.FindRecord(tender.GetAt(0).GetKey()), &bid.GetAt(1));
    EXPECT_EQ(bid.FindRecord(tender.GetAt(1).GetKey()), &bid.GetAt(2));
    EXPECT_EQ(bid.FindRecord(tender.GetAt(2).GetKey()), &bid.GetAt(0));

    // One 0101 is left in bid after this edit, so the tender's second one must find nothing
    // instead of falling back on the first.
    bid.GetAt(2).SetValue(field::kCode, L"0102");
    EXPECT_EQ(bid.FindRecord(tender.GetAt(1).GetKey()), nullptr);
}

TEST(Table, EveryTruncationOfAStoredTableIsNoticed) {
    Table table(kReport);
    AddItem(table, L"0101", std::wstring(200, L'长'));
    const std::string bytes = table.Serialize();
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(Table(kReport).Deserialize(bytes.substr(0, length)), CCoreException) << length;
    }
}

}  // namespace
}  // namespace ledgerbridge::host
