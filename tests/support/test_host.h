#pragma once

#include <optional>
#include <vector>

#include "host/host.h"
#include "host/sample/tender.h"
#include "platform/lattice/files.h"
#include "support/scripted_windows.h"

namespace ledgerbridge::test {

/// The real host with the loaded plug-in, on a temporary workspace and a private copy of the configuration.
/// The workspace starts in the tender phase with the sample's programme and its one empty project.
class TestHost {
public:
    struct Outcome {
        int status = 0;
        CString out;
        CString err;
    };

    TestHost();
    ~TestHost();

    ScriptedWindows windows;

    host::Host& host() { return *host_; }
    host::Workspace& workspace() { return host_->workspace(); }
    IReportImport& importer() { return host_->importer(); }
    IReportExport& exporter() { return host_->exporter(); }
    host::Project& project(std::size_t index = 0) { return *workspace().Projects().at(index); }
    IProjectInfo& info() { return project().GetProjectInfo(); }
    void SetPhase(Phase phase) { workspace().SetPhase(phase); }

    /// A path in a folder for the test's own files; without a name, that folder.
    CString Path(TextView name = {}) const { return root_.Path() + L"files/" + name; }
    CString ConfigPath(TextView relative = {}) const { return root_.Path() + L"config/" + relative; }
    /// Makes the folders on the way. The host reads relations, grids and the like at the next `Restart`.
    void WriteConfig(TextView relative, TextView text) const;

    /// Closes and opens the workspace like a new process: what was not saved is gone, and so is every
    /// reference into the model.
    void Restart();
    /// Runs the program's command line on the workspace, between two restarts. `typed` is what the user
    /// types at the terminal; without it, there is none.
    Outcome Command(const std::vector<CString>& words, const char* typed = nullptr);

    /// Writes the bill as a workbook and imports and saves it, in the present phase. A bid's bidder joins
    /// the list of bidders. Throws when the import fails.
    void Import(const host::sample::Bill& bill, Phase form, std::size_t projectIndex = 0);
    /// Imports the list, the limit price and every bid, and ends in the evaluation phase.
    void ImportTender(const host::sample::Tender& tender, std::size_t projectIndex = 0);
    /// Adds a programme of the sample's package under another name, with one project of the sample's name.
    host::Program& AddProgrammeOfThePackage(TextView name);

    /// What lies in the workspace's and the system's temporary folder.
    std::vector<CString> LeftOvers() const;

private:
    CString WorkspaceFolder() const { return root_.Path() + L"workspace/"; }
    CString SystemTemp() const { return root_.Path() + L"tmp/"; }

    WorkingFolder root_;
    CString outerTemp_ = TempRoot();
    std::optional<host::Host> host_;
};

/// Puts a data table into the cell of the `sheet`th sheet, from 1, of the .xlsx at `path`, below its other
/// rows: the workbook layer keeps it but cannot follow an edit with it.
void AddDataTable(TextView path, int sheet, int row, int col);

}  // namespace ledgerbridge::test
