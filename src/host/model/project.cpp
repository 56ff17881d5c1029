#include "host/model/project.h"

#include "api/analyses.h"
#include "host/model/workspace.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {
namespace {

/// No bid can bear this name, since a bid's name holds no separator.
CString ListPart(ListKind kind) {
    return L"lists/" + eImportBillTypeToText(kind);
}

}  // namespace

Project::Project(Workspace& workspace, Program& program, std::int64_t id, std::string state)
    : workspace_(workspace),
      program_(program),
      id_(id),
      savedState_(std::move(state)),
      contents_(workspace.database(), id),
      // Every score of the package rests on all its bids and bidders, so none outlives a change of them.
      bids_([this](const CString& name) { ForgetBid(name); }, [this] { ForgetScores(); }),
      bidders_([this](const CString&) { ForgetScores(); }, [this] { ForgetScores(); }),
      attachments_(contents_, bids_),
      clarifications_(contents_),
      data_(contents_, workspace.folder() + L"data/" + DataConvert::Long2Text(id) + L"/") {
    if (!savedState_.empty()) ReadState();
}

const IProgramInfo& Project::GetProgramInfo() const {
    return program_.GetInfo();
}

CString Project::GetProjectFilePath() const {
    // No such file exists; reports take their default names from it.
    return workspace_.folder() + SafeFileName(GetProjectName()) + L".project";
}

bool Project::HasCombinedSubItemTable() const {
    const BillStyle style = GetStyle();
    return style == BillStyle::OverheadLine || style == BillStyle::CableLine ||
           style == BillStyle::IndustryDistribution;
}

CString Project::GetBenchmarkCaption(AnalysisType type) const {
    return Get(AnalysisSettingsOf(type).benchmark);
}

Table& Project::GetQuantityMgr(TextView partKey, TextView reportKey) {
    return contents_.GetTable(partKey, reportKey);
}

Table& Project::GetFlagList(ListKind kind, TextView reportKey) {
    return contents_.GetTable(ListPart(kind), reportKey);
}

bool Project::ExtractAttachment(CString& folder, TextView fileName, AttachKind kind) {
    folder = CFileToolkit::FormatDirectory(folder);
    return attachments_.Extract(fileName, kind, folder + SafeFileName(fileName));
}

CString Project::GetDataFolder() {
    const Bid* current = bids_.GetCurrentBid();
    return data_.Unpacked(current ? current->Get(PrjInfo::BidName) : CString());
}

void Project::Unload() {
    contents_.Trim();
    loaded_ = false;
}

void Project::Save() {
    Store();
    workspace_.StoreForgottenScores();
}

void Project::Store() {
    std::string state = WriteState();
    if (state == savedState_ && !contents_.Changed()) return;

    Database& database = workspace_.database();
    database.Transaction([&] {
        database.Run("UPDATE projects SET state = ? WHERE id = ?", {CString::FromUtf8(state), id_});
        contents_.Write();
    });
    contents_.MarkSaved();
    savedState_ = std::move(state);
    written_ = true;
}

CString Project::GetValue(TextView key) const {
    if (CString own = values_.Get(key); !own.IsEmpty()) return own;
    if (ePrjInfoEnumToText(PrjInfo::Phase) == key) return ePrjPhaseTypeToText(workspace_.phase());
    if (key == info_key::kReportProjectName) return GetProjectName();
    return program_.GetValue(key);
}

void Project::SetValue(TextView key, TextView text) {
    values_.Set(key, text);
    for (const ListKind kind : {ListKind::Key, ListKind::Random}) {
        if (key != ListCountKey(kind)) continue;
        // The marks of a list choose the items that it scores.
        markedLists_.insert(kind);
        ForgetScores();
    }
}

void Project::ForgetScores() {
    workspace_.ForgetPackageScores(*this);
}

void Project::OnTenderImported() {
    // The bids were scored against the old list's items, and the package's shares rest on its base totals.
    ForgetScores();
    contents_.DropPart(L"");
    data_.RemoveTenderZip();
    // The marks were on the old list's rows, so the lists that made them go too.
    for (const ListKind kind : {ListKind::Key, ListKind::Random}) {
        contents_.DropPart(ListPart(kind));
        values_.Set(ListCountKey(kind), L"");
    }
}

void Project::ForgetBid(const CString& name) {
    ForgetScores();
    contents_.DropPart(name);
    data_.RemoveBidZip(name);
    attachments_.RemoveFile(name, AttachKind::Bid);
}

}  // namespace ledgerbridge::host
