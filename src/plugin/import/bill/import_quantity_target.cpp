// Readying the part of the project that receives the reports.

#include "platform/spreadsheet/workbooks.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

struct HardwareItem {
    TextView label;
    TextView key;
};
constexpr HardwareItem kHardwareItems[] = {
    {L"计算机名称", L"计算机名称"},
    {L"CPU序列号", L"CPU序列号"},
    {L"Mac物理地址", L"Mac物理地址"},
    {L"投标单位", L"硬件信息投标单位"},
};

void MarkTenderImported(IProject& project) {
    project.GetProjectInfo().Set(PrjInfo::TenderFileStatus, eZbFileStatusToText(TenderFileStatus::Imported));
    for (IProjectItem* item : project.GetProjectItems()) item->OnTenderImported();
}

void RemoveCurrentBid(IProject& project) {
    const IBidInfo* current = project.GetBidList().GetCurrentBid();
    if (!current) return;
    project.GetBidList().RemoveBid(current->Get(PrjInfo::BidName));
    project.OnCurrentBidRemoved();
}

}  // namespace

void CImportQuantity::PrepareImportTarget() {
    const Phase phase = Info().GetPhase();
    if (phase == Phase::Tender) MarkTenderImported(*m_pProject);
    // A bidder has one bid, which a new import replaces; an evaluation collects everybody's.
    if (phase == Phase::Bid) RemoveCurrentBid(*m_pProject);
    if (FormPhase(phase) != Phase::Bid) return;

    IBidInfo* bid = m_pProject->GetBidList().AddBid(m_strSrcName);
    if (!bid) return;
    if (phase == Phase::Evaluation && Basewerk::CurrentEdition() == Edition::Henan) ReadHardwareInfo(*bid);
    m_strSrcName = bid->Get(PrjInfo::BidName);
    bid->SetCurrent(true);
    bid->SetValue(info_key::kBidPwDataType, m_strPwDataType);
}

void CImportQuantity::ReadHardwareInfo(IBidInfo& bid) const {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(m_strSrcPath);
    const spreadsheet::Sheet* sheet = book ? spreadsheet::FindSheet(*book, L"硬件信息") : nullptr;
    if (!sheet) return;

    for (const int row : sheet->usedRows()) {
        for (const int col : sheet->usedCols(row)) {
            if (col + 1 >= sheet->lastCol()) continue;
            const CString text = spreadsheet::CellString(*sheet, row, col);
            for (const auto& [label, key] : kHardwareItems) {
                if (text.Contains(label)) bid.SetValue(key, spreadsheet::CellText(*sheet, row, col + 1));
            }
        }
    }
}

}  // namespace ledgerbridge
