#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <vector>

#include "platform/lattice/convert.h"
#include "platform/spreadsheet/workbooks.h"
#include "support/test_host.h"

namespace ledgerbridge::test {

/// The sheet's rows from `first` on, each as its cells' texts with "|" between them.
inline std::vector<CString> RowTexts(const spreadsheet::Sheet& sheet, int first = 0) {
    std::vector<CString> rows;
    for (int row = first; row < sheet.lastRow(); ++row) {
        std::vector<CString> cells;
        for (int col = 0; col < sheet.lastCol(); ++col) cells.push_back(CellText(sheet, row, col));
        rows.push_back(Join(cells, L"|"));
    }
    return rows;
}

inline std::optional<spreadsheet::Color> FillAt(const spreadsheet::Sheet& sheet, int row, int col) {
    const spreadsheet::Format* format = sheet.cellFormat(row, col);
    return format ? format->fillColor() : std::nullopt;
}

/// A host in the evaluation phase, with short ways to put small tenders straight into its model.
class EvaluationTest : public testing::Test, protected TestHost {
protected:
    struct Item {
        CString code;
        CString quantity;
        /// One per bid of the project; null where the bid lacks the item.
        std::vector<const wchar_t*> prices;
        CString flags;
        ItemType type = ItemType::Building;
    };

    EvaluationTest() {
        SetPhase(Phase::Evaluation);
        windows.savePath = Path();
    }

    host::Program& program() { return project().program(); }

    /// Lists the bidder and adds the bid.
    static host::Bid& AddBid(host::Project& project, TextView bidder, TextView totalPrice = {}) {
        project.GetBidders().AddBidder(bidder);
        host::Bid& bid = *project.GetBidList().AddBid(CString(bidder) + L"的投标文件");
        bid.Set(PrjInfo::BidderName, bidder);
        bid.Set(PrjInfo::TotalBidPrice, totalPrice);
        return bid;
    }

    static void Reject(host::Project& project, TextView bidder, TextView reason) {
        host::Bid& entry = project.GetBidders().AddBidder(bidder);
        entry.Set(PrjInfo::Rejected, L"1");
        entry.Set(PrjInfo::Note, reason);
    }

    static host::Record& AddRecord(host::Project& project, TextView part, const Item& item, TextView price) {
        host::Table& table = project.GetQuantityMgr(part, eProjectItemTypeToText(item.type));
        host::Record& record = table.InsertRecord(table.GetCount());
        record.SetKind(RecordKind::BillItem);
        record.SetValue(field::kCode, item.code);
        record.SetValue(field::kName, CString(L"项") + item.code);
        record.SetValue(field::kQuantity, item.quantity);
        record.SetValue(field::kUnitPrice, price);
        if (const auto number = CStringToolkit::ParseNumber(price)) {
            record.SetValue(field::kTotal,
                            DataConvert::Float2Text(*number * CStringToolkit::StrToDouble(item.quantity), 2));
        }
        return record;
    }

    /// Adds the items to the tender and to the project's bids.
    static void AddItems(host::Project& project, const std::vector<Item>& items) {
        for (const Item& item : items) {
            AddRecord(project, {}, item, {}).SetValue(field::kFlag, item.flags);
            for (int bid = 0; bid < std::ssize(item.prices); ++bid) {
                if (!item.prices[bid]) continue;
                AddRecord(project, project.GetBidList().GetAt(bid).Get(PrjInfo::BidName), item,
                          item.prices[bid]);
            }
        }
    }

    /// Saves the model and runs a command that writes into the test's folder.
    Outcome Export(std::vector<CString> words) {
        for (host::Project* each : workspace().Projects()) each->Save();
        words.insert(words.end(), {L"--yes", L"-o", Path()});
        return Command(words);
    }

    /// A sheet of a workbook in the test's folder, as that is now. Throws when there is none.
    const spreadsheet::Sheet& SheetOf(TextView file, TextView name) {
        const spreadsheet::Book* book = books_.emplace_back(spreadsheet::OpenBook(Path(file))).get();
        const spreadsheet::Sheet* sheet = book ? FindSheet(*book, name) : nullptr;
        if (!sheet) throw CCoreException(CString(file) + L" has no sheet " + name);
        return *sheet;
    }

private:
    std::vector<spreadsheet::BookPtr> books_;
};

}  // namespace ledgerbridge::test
