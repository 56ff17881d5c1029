// The sample's bills as workbooks, in the forms that config/ describes.

#include "host/sample/costs.h"
#include "host/sample/form_book.h"
#include "platform/lattice/convert.h"

namespace ledgerbridge::host::sample {
namespace {

using Column = FormBook::Column;

constexpr Column kSerial = {L"序号", 6};
constexpr Column kName = {L"项目名称", 24};
constexpr Column kAmount = {L"金额", 16};
constexpr Column kRemark = {L"备注", 10};

// Whatever is not `Building` gets the second name.
CString TradeName(ItemType trade) {
    return trade == ItemType::Building ? L"建筑" : L"安装";
}

// Writes one workbook for one bill. `form_` decides which sheets there are and which columns they
// get, and `serial_` numbers the rows of the sheet in progress, so a sheet has to be finished
// before the next is started.
class BillBook {
public:
    BillBook(const Bill& bill, Phase form, TextView path)
        : bill_(bill), costs_(bill), form_(form), book_(path) {}

    void Write() {
        WriteNotes();
        if (Priced()) WriteSummary();
        for (const ItemType trade : kTrades) WriteItems(trade);
        WriteCharges(L"措施项目清单（一）", L"措施项目", kMeasures);
        WriteOtherItems();
        WriteCharges(L"规费、税金项目清单", L"规费项目", kFees);
        // Goes on the fees sheet that `WriteCharges` has just left open and continues its
        // numbering, so no sheet may be started between the two calls.
        AddLine({L"税金"}, {L"税前造价", kTaxPercent, costs_.tax});
        if (!Priced()) WritePurchases();
        book_.Save();
    }

private:
    // Every form but the tender counts as priced, the limit price as well as the bid.
    bool Priced() const { return form_ != Phase::Tender; }

    /// The priced forms have another name and more columns than the tender's.
    void StartSheet(const CString& name, std::vector<Column> columns, const std::vector<Column>& priced) {
        // The priced columns go in before the remark, which thus stays last in both forms. Rows
        // end before it, so its cells remain blank.
        if (Priced()) columns.insert(columns.end(), priced.begin(), priced.end());
        columns.push_back(kRemark);
        book_.StartSheet(Priced() ? name + L"计价表" : name, columns);
        serial_ = 0;
    }

    /// A row with the next serial number.
    void AddLine(std::vector<FormBook::Cell> cells, const std::vector<FormBook::Cell>& priced = {}) {
        // Cells are placed by position, so `priced` must follow the order of the priced columns
        // given to `StartSheet`. Rows added straight to `book_`, such as headings and totals, take
        // no number and use none up.
        cells.insert(cells.begin(), DataConvert::Long2Text(++serial_));
        if (Priced()) cells.insert(cells.end(), priced.begin(), priced.end());
        book_.AddRow(cells);
    }

    void WriteNotes() {
        const TextView name = form_ == Phase::Tender       ? L"总说明"
                              : form_ == Phase::LimitPrice ? L"最高投标限价编制说明"
                                                           : L"投标报价编制说明";
        book_.StartSheet(name, {});
        book_.AddRow({L"1、工程概况：新建110kV户内变电站一座，本期主变压器2×50MVA。"});
        book_.AddRow({L"2、编制依据：施工图纸、招标文件及现行工程量清单计价规范。"});
    }

    void WriteSummary() {
        const bool limitPrice = form_ == Phase::LimitPrice;
        // Starts the sheet without the class's own `StartSheet`, which would add its suffix to a
        // title that is complete already. The serial number therefore has to be reset here by
        // hand.
        book_.StartSheet(limitPrice ? L"工程项目最高投标限价汇总表" : L"工程项目投标报价汇总表",
                         {kSerial, kName, kAmount, kRemark});
        serial_ = 0;
        AddLine({L"分部分项工程费", costs_.items});
        AddLine({L"措施项目费", costs_.measures});
        AddLine({L"其他项目费", costs_.otherItems});
        AddLine({L"规费", costs_.fees});
        AddLine({L"税金", costs_.tax});
        book_.AddRow({L"", limitPrice ? L"最高投标限价" : L"投标报价", costs_.total});
    }

    void WriteItems(ItemType trade) {
        StartSheet(eProjectItemTypeToText(trade),
                   {kSerial,
                    {L"项目编码", 14},
                    {L"项目名称", 18},
                    {L"项目特征", 24},
                    {L"计量单位", 9},
                    {L"工程量", 10}},
                   {{L"综合单价", 11, L"金额（元）"}, {L"合价", 13, L"金额（元）"}});
        CString section;
        for (const Item& item : bill_.items) {
            if (item.type != trade) continue;
            // `exchange` stores the new section and returns the former one, so a heading appears
            // where the section changes. Sections A, A, B give headings before the first and third
            // item, while A, B, A would give A twice. Items with an empty section at the start get
            // no heading, and numbering runs on across sections.
            if (std::exchange(section, item.section) != item.section) book_.AddRow({L"", L"", section});
            AddLine({item.code, item.name, item.feature, item.unit, item.quantity},
                    {item.price, item.Total()});
        }
        // The label stands in the third cell, under the item name, and the sum in the eighth,
        // under the total price.
        if (Priced()) book_.AddRow({L"", L"", L"合计", L"", L"", L"", L"", bill_.ItemTotal(trade)});
    }

    void WriteCharges(const CString& sheet, TextView marker, std::span<const Charge> charges) {
        StartSheet(sheet, {kSerial, kName}, {{L"计算基础", 18}, {L"费率（%）", 10}, kAmount});
        // Every charge is listed once per trade, based on that trade's item total. Numbering does
        // not restart: with three charges, the second trade begins at 4. In the tender form just
        // the names appear.
        for (const ItemType trade : kTrades) {
            const double base = bill_.ItemTotal(trade);
            book_.AddRow({L"", TradeName(trade) + marker});
            for (const Charge& charge : charges) {
                AddLine({CString(charge.name)},
                        {L"分部分项工程费", charge.percent, PercentOf(base, charge.percent)});
            }
        }
    }

    void WriteOtherItems() {
        StartSheet(L"其他项目清单", {kSerial, kName, kAmount}, {});
        // The amount is among the common cells, not the priced ones, so the tender form shows it
        // too.
        for (const LumpSum& other : kOtherItems) AddLine({CString(other.name), other.amount});
    }

    void WritePurchases() {
        // Both sheets have the same columns but for the caption of the name. `Write` calls this
        // for the tender alone, so their titles get no suffix.
        const auto start = [&](TextView sheet, TextView nameCaption) {
            StartSheet(sheet,
                       {kSerial,
                        {nameCaption, 18},
                        {L"规格型号", 24},
                        {L"计量单位", 9},
                        {L"数量", 10},
                        {L"单价", 13}},
                       {});
        };
        start(L"招标人采购材料表", L"材料名称");
        AddLine({L"电力电缆", L"YJV22-8.7/15，3×300", L"m", 1400.0, 685.0});
        AddLine({L"控制电缆", L"ZR-KVVP2-22，14芯以内", L"m", 12000.0, 21.6});
        start(L"招标人采购设备表", L"设备名称");
        AddLine({L"主变压器", L"SZ20-50000/110", L"台", 2.0, 2'860'000.0});
        AddLine({L"组合电器", L"ZF12-126", L"间隔", 7.0, 540'000.0});
    }

    // Held by reference, so the bill has to outlive this object; `WriteBill` uses it up within one
    // statement.
    const Bill& bill_;
    const Costs costs_;
    const Phase form_;
    FormBook book_;
    int serial_ = 0;
};

}  // namespace

void WriteBill(const Bill& bill, Phase form, TextView path) {
    BillBook(bill, form, path).Write();
}

}  // namespace ledgerbridge::host::sample
