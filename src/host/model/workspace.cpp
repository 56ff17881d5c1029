/*
 * Makes and opens workspace folders, loads their programmes and projects into memory and stores
 * changes in the database. Opening takes the lock before it touches the database or the temporary
 * folder, and reads the model last, once the schema version has matched. Programme values and
 * settings go to the database first and to memory after that, so a failed write leaves both as
 * they were. Scores are dropped in two steps: `ForgetScores` clears them and queues the projects,
 * and `StoreForgottenScores` saves the queue.
 */
#include "host/model/workspace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "api/scores.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {
namespace {

using Row = Database::Row;

// `Create` writes this number into the database and the constructor compares it. A change to
// `kSchema` needs another number, or databases with the former tables would still be opened.
constexpr std::int64_t kSchemaVersion = 1;
constexpr std::string_view kSchema[] = {
    "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE programmes (id INTEGER PRIMARY KEY)",
    "CREATE TABLE programme_information (programme INTEGER, key TEXT, value TEXT NOT NULL,"
    " PRIMARY KEY (programme, key))",
    "CREATE TABLE projects (id INTEGER PRIMARY KEY, programme INTEGER NOT NULL, state TEXT NOT NULL)",
    "CREATE TABLE records (project INTEGER, part TEXT, report TEXT, content BLOB NOT NULL,"
    " PRIMARY KEY (project, part, report))",
    "CREATE TABLE files (project INTEGER, name TEXT, content BLOB NOT NULL, PRIMARY KEY (project, name))",
};

CString DatabasePath(TextView folder) {
    return CFileToolkit::FormatDirectory(folder) + L"workspace.db";
}

CString ExistingWorkspace(TextView folder) {
    if (!Workspace::Exists(folder)) {
        throw CCoreException(CString(folder) + L" is not a workspace; \"ledgerbridge init\" makes one");
    }
    // An absolute path keeps pointing to the same folder even if the process changes its working
    // directory.
    return CFileToolkit::FormatDirectory(PathText(std::filesystem::absolute(NativePath(folder))));
}

}  // namespace

std::vector<IProject*> Program::GetProjects() {
    std::vector<IProject*> all;
    for (Project& project : projects_) all.push_back(&project);
    return all;
}

void Program::SetValue(TextView key, TextView text) {
    // Taken before the change, because a programme's values can decide its package key.
    const CString before = PackageKey(*this);
    workspace_.database().Run("REPLACE INTO programme_information VALUES (?, ?, ?)", {id_, key, text});
    values_.Set(key, text);
    if (const CString after = PackageKey(*this); after != before) {
        // The programme's projects leave one package for another, and both are summed up anew.
        workspace_.ForgetScores(before, nullptr);
        workspace_.ForgetScores(after, nullptr);
        // No project is being saved here that would take the queue along, so it is stored at once.
        workspace_.StoreForgottenScores();
    }
}

Project& Program::AddProject(TextView name, BillStyle style) {
    // The row goes in with an empty state to obtain the id that the `Project` needs; `Save` below
    // fills in the state.
    const std::int64_t id = workspace_.database().Insert("INSERT INTO projects VALUES (NULL, ?, '')", {id_});
    Project& project = projects_.emplace_back(workspace_, *this, id, "");
    project.GetProjectInfo().Set(PrjInfo::Name, name);
    project.GetProjectInfo().Set(PrjInfo::BillStyle, kdBillPrjStyleEnumToText(style));
    // Comes before `Save`, which also stores the other projects whose scores are cleared here.
    workspace_.ForgetPackageScores(project);
    project.Save();
    return project;
}

// `O_CLOEXEC` keeps the descriptor out of programs that this process starts; one that inherited it
// would hold the lock after this process has ended. With `LOCK_NB` a workspace in use is reported
// at once instead of waited for.
Workspace::Lock::Lock(const CString& folder)
    : descriptor_(open(NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (descriptor_ < 0)
        throw CCoreException(L"cannot open " + folder + L": " + CLibToolkit::GetWin32LastError());
    if (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        // The destructor does not run for an object whose constructor throws, so the descriptor is
        // closed here.
        close(descriptor_);
        throw CCoreException(L"the workspace " + folder + L" is in use by another process");
    }
}

Workspace::Lock::~Lock() {
    // Closing the descriptor also gives up the lock.
    close(descriptor_);
}

bool Workspace::Exists(TextView folder) {
    return CFileToolkit::FileExist(DatabasePath(folder));
}

void Workspace::Create(TextView folder) {
    if (Exists(folder)) throw CCoreException(CString(folder) + L" is a workspace already");
    const auto writeSchema = [](const std::filesystem::path& path) {
        Database database(PathText(path));
        // One transaction for tables, version and first setting, so that none of them is stored
        // without the others.
        database.Transaction([&] {
            for (const std::string_view statement : kSchema) database.Run(statement);
            database.Run("PRAGMA user_version = " + std::to_string(kSchemaVersion));
            database.Run("INSERT INTO settings VALUES (?, ?)",
                         {kPhaseSetting, ePrjPhaseTypeToText(Phase::Tender)});
        });
        return true;
    };
    if (!CFileToolkit::CreateDirectoryW(folder) || !ReplaceFile(DatabasePath(folder), writeSchema)) {
        throw CCoreException(L"cannot make a workspace in " + CString(folder));
    }
}

// Members are initialised in the order of their declaration. `folder_` comes first because the
// other two use it, and `lock_` stands before `database_`, so the database is opened under the
// lock and closed before the lock is released.
Workspace::Workspace(TextView folder)
    : folder_(ExistingWorkspace(folder)), lock_(folder_), database_(DatabasePath(folder_)) {
    database_.Run("PRAGMA user_version", {}, [&](Row row) {
        if (row.Integer(0) != kSchemaVersion)
            throw CCoreException(folder_ + L" is a workspace of another version");
    });
    // The lock is held by now, so what lies here is left from an earlier run and not in use by
    // another workspace process.
    CFileToolkit::DeleteToRecycle(TempFolder());
    CFileToolkit::CreateDirectoryW(TempFolder());
    ReadModel();
}

// Fills the values directly, since `SetSetting` and `SetValue` would write each one back.
// Programmes and projects sit in lists, whose elements keep their addresses; projects refer to
// their programme, and `forgotten_` points to projects.
void Workspace::ReadModel() {
    database_.Run("SELECT key, value FROM settings", {},
                  [&](Row row) { settings_.Set(row.Text(0), row.Text(1)); });
    database_.Run("SELECT id FROM programmes ORDER BY id", {},
                  [&](Row row) { programs_.emplace_back(*this, row.Integer(0)); });
    for (Program& program : programs_) {
        database_.Run("SELECT key, value FROM programme_information WHERE programme = ?", {program.id()},
                      [&](Row row) { program.values_.Set(row.Text(0), row.Text(1)); });
        database_.Run(
            "SELECT id, state FROM projects WHERE programme = ? ORDER BY id", {program.id()}, [&](Row row) {
                program.projects_.emplace_back(*this, program, row.Integer(0), std::string(row.Bytes(1)));
            });
    }
}

std::vector<IProgram*> Workspace::GetPrograms() {
    std::vector<IProgram*> all;
    for (Program& program : programs_) all.push_back(&program);
    return all;
}

Table* Workspace::GetKeyBillLibrary(LibraryKind kind) {
    return Library(ExcelType::KeyBillLibrary, kind);
}

Table* Workspace::GetOwnerMaterialList(LibraryKind kind) {
    return Library(ExcelType::OwnerMaterials, kind);
}

// Makes the table on the first call and returns the same one afterwards; a map keeps its elements
// in place, so the pointer stays valid. The report name comes from the type alone, so tables of
// different kinds share it. For `Other` there is no table, and callers get null.
Table* Workspace::Library(ExcelType type, LibraryKind kind) {
    if (kind == LibraryKind::Other) return nullptr;
    return &libraries_.try_emplace({type, kind}, eExcelTypeToText(type)).first->second;
}

Program& Workspace::AddProgram() {
    return programs_.emplace_back(*this, database_.Insert("INSERT INTO programmes VALUES (NULL)"));
}

std::vector<Project*> Workspace::Projects() {
    std::vector<Project*> all;
    for (Program& program : programs_) {
        for (Project& project : program.projects_) all.push_back(&project);
    }
    return all;
}

// Compares the keys as they are now. Asked for a key that a programme has just given up, it finds
// the projects that still have it.
std::vector<Project*> Workspace::PackageOf(const CString& key) {
    std::vector<Project*> package = Projects();
    std::erase_if(package, [&](const Project* project) { return PackageKey(*project) != key; });
    return package;
}

void Workspace::ForgetPackageScores(Project& changed) {
    // The changed project is cleared but not queued, because its own `Save` is expected to follow.
    ClearScores(changed);
    ForgetScores(PackageKey(changed), &changed);
}

void Workspace::ForgetScores(const CString& package, const Project* changed) {
    for (Project* project : PackageOf(package)) {
        if (project == changed) continue;
        ClearScores(*project);
        // Several changes before one save queue a project just once.
        if (std::ranges::find(forgotten_, project) == forgotten_.end()) forgotten_.push_back(project);
    }
}

void Workspace::StoreForgottenScores() {
    // The queue is emptied before the first `Save`, so a `Save` that comes back here finds nothing
    // left to do.
    for (Project* project : std::exchange(forgotten_, {})) project->Save();
}

void Workspace::SetSetting(TextView key, TextView text) {
    database_.Run("REPLACE INTO settings VALUES (?, ?)", {key, text});
    settings_.Set(key, text);
}

}  // namespace ledgerbridge::host
