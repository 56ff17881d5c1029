/*
 * Exports the host's same-price statistics to a workbook that the user names, with one sheet for
 * each report relation that has a horizontal name. The formats are created once from the book and
 * kept in `formats_`, so they must exist before a sheet is written. On each sheet a block of
 * captions comes first, and the row it returns decides where the statistics below it begin. The
 * statistics are read ready-made from the host; nothing is computed here.
 */
#include "plugin/export/evaluation/same_price.h"

#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "plugin/export/evaluation/cells.h"
#include "plugin/export/export_steps.h"

namespace ledgerbridge {
namespace {

using spreadsheet::Sheet;

constexpr double kLabelWidth = 22;
constexpr double kValueWidth = 31;

/// The information items that head each sheet.
struct Captions {
    std::vector<TextView> program;
    std::vector<TextView> project;
};

// Each caption serves twice: it is printed as the label and it is the key by which the value is
// looked up. Rewording one therefore also changes which value is fetched.
Captions CaptionsOf(Edition edition) {
    if (edition == Edition::Anhui || edition == Edition::Jiangxi || edition == Edition::Gansu) {
        return {{L"标包类型", L"包号", L"工程名称"}, {L"单项工程名称"}};
    }
    return {{L"施工标段", L"包号", L"工程名称"}, {L"采购申请号", L"行号", L"单项工程名称"}};
}

}  // namespace

bool CExportSamePrice::Run() {
    const std::optional<CString> target = ChooseTargetFile(
        project_.GetProjectInfo().Get(PrjInfo::Name) + L"_同价分析统计结果", TargetFormats::XlsxAndXls);
    if (!target) return false;

    const spreadsheet::BookPtr book = spreadsheet::CreateBookFor(*target);
    CreateFormats(*book);
    WriteReportSheets(*book);
    // A failed save is reported to the user here, yet the result stays true, because false stands
    // for a cancelled choice of target.
    ShowSaveResult(SaveBook(*book, *target));
    return true;
}

void CExportSamePrice::CreateFormats(spreadsheet::Book& book) {
    using spreadsheet::AlignH;
    formats_ = {.title = AddFormat(book, Bold(BoxedStyle(12, AlignH::Center))),
                .header = AddFormat(book, Bold(BoxedStyle(11, AlignH::Left))),
                .normal = AddFormat(book, BoxedStyle(11, AlignH::Center))};
}

CString CExportSamePrice::GetBenchmarkName() const {
    return project_.GetProjectInfo().Get(PrjInfo::SamePriceBenchmark);
}

void CExportSamePrice::WriteReportSheets(spreadsheet::Book& book) const {
    for (const ReportRelation& relation :
         Basewerk::GetRptRelMgr().GetReportRelations(RelationKey(project_), Basewerk::SystemPhase())) {
        const CString& name = relation.Name(ReportVariant::Horizontal).reportName;
        if (name.IsEmpty()) continue;
        if (Sheet* sheet = book.addSheet(name)) WriteReportSheet(*sheet, relation.reportKey);
    }
}

void CExportSamePrice::WriteReportSheet(Sheet& sheet, TextView reportKey) const {
    // The added 1 leaves an empty row between the blocks. With the longer caption set, 3 + 3 + 2
    // items fill rows 0 to 7, the block returns 8, the bidder names go into row 9 and the first
    // statistic into row 10.
    WriteStatistics(sheet, WriteHeaderBlock(sheet) + 1, reportKey);
    FitToPages(sheet);
}

void CExportSamePrice::WriteStatistics(Sheet& sheet, int row, TextView reportKey) const {
    WriteStatisticHeader(sheet, row);
    WriteStatisticRows(sheet, row + 1, reportKey);
}

int CExportSamePrice::WriteHeaderBlock(Sheet& sheet) const {
    int row = 0;
    const auto writeItem = [&](TextView label, TextView value) {
        sheet.writeStr(row, 0, label, formats_.header);
        sheet.writeStr(row++, 1, value, formats_.normal);
    };
    const Captions captions = CaptionsOf(Basewerk::CurrentEdition());
    const IProjectInfo& info = project_.GetProjectInfo();
    for (const CString caption : captions.program) {
        writeItem(caption + L"：", project_.GetProgramInfo().GetValue(caption));
    }
    for (const CString caption : captions.project) writeItem(caption + L"：", info.GetValue(caption));
    writeItem(L"标杆单位名称:", GetBenchmarkName());
    writeItem(L"设置同价偏差范围:", info.Get(PrjInfo::SamePriceRange) + L"%");
    sheet.setCol(0, 0, kLabelWidth);
    sheet.setCol(1, 1, kValueWidth);
    return row;
}

void CExportSamePrice::WriteStatisticHeader(Sheet& sheet, int row) const {
    int col = 0;
    sheet.writeStr(row, col, L"统计项", formats_.title);
    for (const IBidInfo* bid : project_.GetBidList().GetBids()) {
        sheet.writeStr(row, ++col, bid->Get(PrjInfo::BidderName), formats_.title);
        sheet.setCol(col, col, kValueWidth);
    }
}

// Values are matched to bidders by position alone: the first value goes into column 1, under the
// first bid that `WriteStatisticHeader` wrote. The host's values must therefore be in the order of
// the bid list.
void CExportSamePrice::WriteStatisticRows(Sheet& sheet, int row, TextView reportKey) const {
    for (const SamePriceItem& item : Basewerk::GetSamePriceConfigMgr().GetItems()) {
        int col = 0;
        sheet.writeStr(row, col, item.name, formats_.normal);
        for (const CString& value : ValueOrDefault(item.values, reportKey)) {
            sheet.writeStr(row, ++col, value, formats_.normal);
        }
        ++row;
    }
}

}  // namespace ledgerbridge
