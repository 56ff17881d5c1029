#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "host/model/attachments.h"
#include "host/model/bids.h"
#include "host/model/clarifications.h"
#include "host/model/contents.h"
#include "host/model/data_folder.h"
#include "host/model/values.h"
#include "platform/basewerk/project.h"

namespace ledgerbridge::host {

class Program;
class Workspace;

/// A project is a programme project when this information item, its own or its programme's, is "是".
inline constexpr TextView kProgramProjectKey = L"项目制工程";

/// One project of a workspace. Nothing reaches the database before `Save`, and then everything at once.
class Project final : public IProject, private IProjectInfo, private IProjectItem {
public:
    /// `state` is what the last `Save` stored beside the tables and files; empty for a new project.
    Project(Workspace& workspace, Program& program, std::int64_t id, std::string state);
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    IProjectInfo& GetProjectInfo() override { return *this; }
    const IProgramInfo& GetProgramInfo() const override;
    CString GetProjectName() const override { return Get(PrjInfo::Name); }
    CString GetProjectFilePath() const override;
    bool IsProgramProject() const override { return GetValue(kProgramProjectKey) == L"是"; }
    bool HasCombinedSubItemTable() const override;
    CString GetBenchmarkCaption(AnalysisType type) const override;

    Table& GetQuantityMgr(TextView partKey, TextView reportKey) override;
    Table& GetFlagList(ListKind kind, TextView reportKey) override;
    std::vector<IProjectItem*> GetProjectItems() override { return {this}; }

    BidList& GetBidList() override { return bids_; }
    BidList& GetBidders() override { return bidders_; }
    /// Removing a bid has already removed all that belonged to it.
    void OnCurrentBidRemoved() override {}
    Clarifications& GetClarificationMgr() override { return clarifications_; }

    Attachments& GetAttachmentMgr() override { return attachments_; }
    bool ExtractAttachment(CString& folder, TextView fileName, AttachKind kind = AttachKind::None) override;
    CString GetDataFolder() override;
    void StoreFolderZip(TextView folder, TextView zipName) override { data_.StoreZip(folder, zipName); }
    void RemoveDataFile(TextView name) override { data_.RemoveZip(name); }

    bool IsLoaded() const override { return loaded_; }
    void Load() override { loaded_ = true; }
    void Unload() override;
    /// Also stores the other projects whose scores a change of this one has cleared.
    void Save() override;

    /// Whether a `Save` has had something to store since the workspace was opened.
    bool WasWritten() const { return written_; }
    /// Whether a key or random list has marked the project's items since the workspace was opened.
    bool WasMarkedBy(ListKind kind) const { return markedLists_.contains(kind); }
    std::int64_t id() const { return id_; }
    Program& program() const { return program_; }
    /// The project's own information, without what it takes from its programme.
    const Values& values() const { return values_; }
    /// Whether the path lies in this project's data folder.
    bool HoldsData(const CString& path) const { return path.StartsWith(data_.path()); }
    /// The reports of a part that have records, sorted.
    std::vector<CString> ReportsOf(TextView partKey) { return contents_.ReportsOf(partKey); }

private:
    /// Falls back on the programme and, for the phase, on the workspace.
    CString GetValue(TextView key) const override;
    void SetValue(TextView key, TextView text) override;
    void OnTenderImported() override;

    void Store();
    /// Clears the stored scores of the project's whole package.
    void ForgetScores();
    void ForgetBid(const CString& name);
    std::string WriteState();
    void ReadState();

    Workspace& workspace_;
    Program& program_;
    std::int64_t id_;
    std::string savedState_;
    bool loaded_ = false;
    bool written_ = false;
    std::set<ListKind> markedLists_;

    Values values_;
    Contents contents_;
    BidList bids_;
    BidList bidders_;
    Attachments attachments_;
    Clarifications clarifications_;
    DataFolder data_;
};

}  // namespace ledgerbridge::host
