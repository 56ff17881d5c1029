#pragma once

#include <utility>
#include <vector>

#include "platform/basewerk/info.h"
#include "platform/basewerk/quantities.h"

// The host's model as the plug-in sees it. Everything here belongs to the host and is only borrowed.

namespace ledgerbridge {

/// The bidders who take part in a project, whether or not their bid has been imported.
class IBidderList {
public:
    virtual int GetCount() const = 0;
    virtual IBidInfo& GetAt(int index) = 0;
    /// By `PrjInfo::BidderName`.
    virtual bool HasBidder(TextView bidder) const = 0;

    std::vector<IBidInfo*> Entries() {
        std::vector<IBidInfo*> entries;
        for (int i = 0, count = GetCount(); i < count; ++i) entries.push_back(&GetAt(i));
        return entries;
    }

protected:
    ~IBidderList() = default;
};

/// The imported bids of a project.
class IBidList : public IBidderList {
public:
    virtual IBidInfo* GetCurrentBid() = 0;
    /// By `PrjInfo::BidName`.
    virtual IBidInfo* FindBid(TextView name) = 0;
    /// By `PrjInfo::BidderName`.
    virtual IBidInfo* GetBidByName(TextView bidder) = 0;
    /// The host may give the bid another name than the one asked for.
    virtual IBidInfo* AddBid(TextView name) = 0;
    /// Removes the bid with its records and reports.
    virtual void RemoveBid(TextView name) = 0;

    virtual std::vector<IBidInfo*> GetBids() = 0;
    /// The bids chosen for the horizontal comparison.
    virtual std::vector<IBidInfo*> GetComparedBids() = 0;
    virtual std::vector<IBidInfo*> GetAnalysisBids(AnalysisType type) = 0;
    std::vector<IBidInfo*> GetDeviationBids() { return GetAnalysisBids(AnalysisType::UnitPriceDeviation); }
    std::vector<IBidInfo*> GetShareBids() { return GetAnalysisBids(AnalysisType::TotalPriceShare); }

protected:
    ~IBidList() = default;
};

/// Something stored with a project.
class IItem {
public:
    virtual ~IItem() = default;
    virtual CString GetName() const = 0;
    /// The name with the file's extension.
    virtual CString GetFileName() const = 0;
    virtual CString GetKindText() const = 0;
};

/// An item that is a stored file.
class IFileItem : public IItem {};

class IAttachmentMgr {
public:
    virtual int GetCount() const = 0;
    virtual const IItem& GetAt(int index) const = 0;
    /// Stores the file's present content, in place of a file of that name and kind. Throws when it cannot.
    virtual void AddFile(TextView name, TextView path, AttachKind kind) = 0;
    /// Removes the file of that name and kind alone; another kind may hold a file of the same name.
    virtual void RemoveFile(TextView name, AttachKind kind) = 0;
    /// Removes the bill sources of that kind.
    virtual void RemoveFilesOfKind(AttachKind kind) = 0;

protected:
    ~IAttachmentMgr() = default;
};

class IClarification {
public:
    virtual CString GetName() const = 0;
    virtual IQuantityMgr& GetReportQuantity(TextView reportName) = 0;

protected:
    ~IClarification() = default;
};

class IClarificationMgr {
public:
    /// Oldest first.
    virtual std::vector<IClarification*> GetClarifications() = 0;
    virtual IClarification* CreateClarification(TextView name, TextView text) = 0;
    /// Stores the file's present content. Throws when it cannot.
    virtual void AttachClarificationFile(TextView path, IClarification& clarification) = 0;
    virtual void RemoveClarification(IClarification& clarification) = 0;

protected:
    ~IClarificationMgr() = default;
};

class IProjectItem {
public:
    /// A new tender list is about to be loaded: forget what came from the old one.
    virtual void OnTenderImported() = 0;

protected:
    ~IProjectItem() = default;
};

/// One single project (单项工程). Its changes become durable at `Save`.
class IProject {
public:
    virtual IProjectInfo& GetProjectInfo() = 0;
    virtual const IProgramInfo& GetProgramInfo() const = 0;
    virtual CString GetProjectName() const = 0;
    virtual CString GetProjectFilePath() const = 0;
    virtual bool IsProgramProject() const = 0;
    /// Whether the bill is one table, not a building and an installation table.
    virtual bool HasCombinedSubItemTable() const = 0;
    virtual CString GetBenchmarkCaption(AnalysisType type) const = 0;

    /// The part key is empty for the tender, a bid's name, or `kLimitPriceId`. A table that nothing has been
    /// loaded into is empty.
    virtual IQuantityMgr& GetQuantityMgr(TextView partKey, TextView reportKey) = 0;
    virtual IQuantityMgr& GetFlagList(ListKind kind, TextView reportKey) = 0;
    virtual std::vector<IProjectItem*> GetProjectItems() = 0;

    virtual IBidList& GetBidList() = 0;
    virtual IBidderList& GetBidders() = 0;
    virtual void OnCurrentBidRemoved() = 0;
    virtual IClarificationMgr& GetClarificationMgr() = 0;

    virtual IAttachmentMgr& GetAttachmentMgr() = 0;
    /// Writes the stored file to `folder` + `SafeFileName(fileName)`. The host may choose another folder.
    /// The tender and a bid may have files of one name: `kind`, when given, tells them apart.
    virtual bool ExtractAttachment(CString& folder, TextView fileName,
                                   AttachKind kind = AttachKind::None) = 0;
    /// Ends with a separator. The report zip "X_报表附件.zip" lies unpacked in its sub-folder X; that of the
    /// current bid in the sub-folders named after the bid and evaluation phases.
    virtual CString GetDataFolder() = 0;
    /// Stores the zip `folder` + `zipName`, unless it is missing or broken.
    virtual void StoreFolderZip(TextView folder, TextView zipName) = 0;
    virtual void RemoveDataFile(TextView name) = 0;

    virtual bool IsLoaded() const = 0;
    virtual void Load() = 0;
    /// Frees the memory of what has been saved; nothing is lost.
    virtual void Unload() = 0;
    /// All or nothing. Throws when the store cannot be written.
    virtual void Save() = 0;

protected:
    ~IProject() = default;
};

/// Keeps a project loaded for a scope, and unloads it again if it was not.
class LoadedProject {
public:
    explicit LoadedProject(IProject& project) : project_(project), wasLoaded_(project.IsLoaded()) {
        if (!wasLoaded_) project_.Load();
    }
    ~LoadedProject() {
        if (!wasLoaded_) project_.Unload();
    }
    LoadedProject(const LoadedProject&) = delete;
    LoadedProject& operator=(const LoadedProject&) = delete;

private:
    IProject& project_;
    bool wasLoaded_;
};

/// A programme (标包): the projects that are tendered together.
class IProgram {
public:
    virtual const IProgramInfo& GetInfo() const = 0;
    virtual std::vector<IProject*> GetProjects() = 0;

protected:
    ~IProgram() = default;
};

/// The kinds of work for which the model keeps a library.
enum class LibraryKind { Other, OverheadLine, Substation, OverheadTransmissionLine, Distribution };

/// The sheet on which a library workbook lists each kind.
inline constexpr std::pair<LibraryKind, TextView> kLibrarySheets[] = {
    {LibraryKind::Substation, L"变电类型工程"},
    {LibraryKind::OverheadLine, L"架空线路"},
    {LibraryKind::OverheadTransmissionLine, L"架空输电线路工程"},
    {LibraryKind::Distribution, L"配网工程"},
};

class IModelRoot {
public:
    virtual std::vector<IProgram*> GetPrograms() = 0;
    /// Null for a kind that has no table.
    virtual IQuantityMgr* GetKeyBillLibrary(LibraryKind kind) = 0;
    virtual IQuantityMgr* GetOwnerMaterialList(LibraryKind kind) = 0;

protected:
    ~IModelRoot() = default;
};

}  // namespace ledgerbridge
