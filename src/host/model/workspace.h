#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "host/model/database.h"
#include "host/model/project.h"
#include "host/model/values.h"

namespace ledgerbridge::host {

/// A programme with its projects. Its changes are stored at once.
class Program final : public IProgram, public IProgramInfo {
public:
    Program(Workspace& workspace, std::int64_t id) : workspace_(workspace), id_(id) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const IProgramInfo& GetInfo() const override { return *this; }
    std::vector<IProject*> GetProjects() override;
    CString GetValue(TextView key) const override { return values_.Get(key); }

    void SetValue(TextView key, TextView text);
    void Set(ProgramInfo item, TextView text) { SetValue(eProgramEnumToText(item), text); }
    /// Stores a new project with this name and style.
    Project& AddProject(TextView name, BillStyle style);

    std::int64_t id() const { return id_; }
    const Values& values() const { return values_; }

private:
    friend class Workspace;

    Workspace& workspace_;
    std::int64_t id_;
    Values values_;
    std::list<Project> projects_;
};

/// A folder with one database and the data folders, held by one process at a time. Whatever fails here
/// throws `CCoreException`.
class Workspace final : public IModelRoot {
public:
    /// Makes an empty workspace in a folder that does not hold one yet.
    static void Create(TextView folder);
    static bool Exists(TextView folder);

    explicit Workspace(TextView folder);
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::vector<IProgram*> GetPrograms() override;
    /// These tables live in memory; the plug-in fills them from the workbooks that it has stored.
    Table* GetKeyBillLibrary(LibraryKind kind) override;
    Table* GetOwnerMaterialList(LibraryKind kind) override;

    Program& AddProgram();
    std::list<Program>& programs() { return programs_; }
    const std::list<Program>& programs() const { return programs_; }
    /// Those of every programme.
    std::vector<Project*> Projects();
    /// The projects of the package with that key, of whatever programme, in model order.
    std::vector<Project*> PackageOf(const CString& key);
    /// Clears the stored scores of every project in the package of `changed`: a bidder's rejection counts
    /// in the whole package, and a project's base totals and bidders set the shares of the others. The model
    /// calls it on every change of a package's members, bidders, bids or lists. The other projects are
    /// stored with the next `Project::Save`, so that a change that is not kept clears no stored score.
    void ForgetPackageScores(Project& changed);
    /// Stores the projects whose scores have been cleared for a change of another.
    void StoreForgottenScores();

    Phase phase() const { return TextToePrjPhaseType(settings_.Get(kPhaseSetting)); }
    Edition edition() const { return TextToeProviceSoft(settings_.Get(kEditionSetting)); }
    void SetPhase(Phase phase) { SetSetting(kPhaseSetting, ePrjPhaseTypeToText(phase)); }
    void SetEdition(Edition edition) { SetSetting(kEditionSetting, eProviceSoftToText(edition)); }

    /// Absolute, with a trailing separator.
    const CString& folder() const { return folder_; }
    /// Emptied whenever the workspace is opened, so that a killed process leaves nothing for long.
    CString TempFolder() const { return folder_ + L"tmp/"; }
    Database& database() { return database_; }

private:
    static constexpr TextView kPhaseSetting = L"phase";
    static constexpr TextView kEditionSetting = L"edition";

    /// Keeps other processes out of a workspace; the system releases it even when this one is killed.
    class Lock {
    public:
        explicit Lock(const CString& folder);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int descriptor_;
    };

    friend class Program;

    void ReadModel();
    /// Clears the scores of the package's projects but `changed`, and keeps them for `StoreForgottenScores`.
    void ForgetScores(const CString& package, const Project* changed);
    void SetSetting(TextView key, TextView text);
    Table* Library(ExcelType type, LibraryKind kind);

    CString folder_;
    Lock lock_;
    Database database_;
    Values settings_;
    std::list<Program> programs_;
    std::map<std::pair<ExcelType, LibraryKind>, Table> libraries_;
    std::vector<Project*> forgotten_;
};

}  // namespace ledgerbridge::host
