/*
 * Plays the sample from clearing the folder to listing the reports. Play removes what an earlier
 * run left, notes which remaining files are foreign, runs Steps and then writes the manifest that
 * the next run's clearing reads. Steps goes through the tender, bid and evaluation phases in that
 * order, writing input workbooks and handing them to commands through RunIn, which throws at the
 * first failure and so stops the rest. The main steps share one workspace under the sample's
 * folder, so later commands build on what earlier ones stored there.
 */
#include "host/sample/demo.h"

#include <ostream>
#include <set>
#include <sstream>

#include "host/cli/command_line.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host::sample {
namespace {

/// Lists the files that the sample made, so that the next run can remove those and no others.
constexpr TextView kManifest = L".sample-files";

// Paths come back relative to `folder` with their part in front, such as "reports/a.xlsx", the
// same form that the manifest holds. The workspace is not listed, so it never gets into the
// manifest.
std::set<CString> FilesOf(const CString& folder) {
    std::set<CString> files;
    for (const CString part : {L"inputs/", L"reports/"}) {
        const std::filesystem::path root = NativePath(folder + part);
        for (const CString& file :
             CFileToolkit::ReadDirectory(folder + part, CFileToolkit::Depth::Recursive)) {
            files.insert(part + PathText(NativePath(file).lexically_relative(root)));
        }
    }
    return files;
}

void WriteManifest(const CString& folder, const std::vector<CString>& files) {
    if (!WriteFileBytes(folder + kManifest, Join(files, L"\n").ToUtf8())) {
        throw CCoreException(L"cannot write into " + folder);
    }
}

// Without a manifest, the run goes on only if there are no inputs, reports or workspace that it
// could harm.
void ClearEarlierRun(const CString& folder) {
    const auto manifest = ReadFileBytes(folder + kManifest);
    if (!manifest) {
        if (FilesOf(folder).empty() && !CFileToolkit::DirectoryExist(folder + L"workspace")) return;
        throw CCoreException(folder + L" holds inputs, reports or a workspace that are not the sample's");
    }
    const std::set<CString> present = FilesOf(folder);
    for (const CString& file : CString::FromUtf8(*manifest).Split(L'\n')) {
        // The manifest alone does not decide what is deleted: a line must also name a file found
        // under inputs/ or reports/, so a blank or stale line does nothing.
        if (present.contains(file)) CFileToolkit::DeleteFileW(folder + file);
    }
    CFileToolkit::DeleteToRecycle(folder + L"workspace");
}

/// Notes the files that are there now and were not among `foreign`.
std::vector<CString> NoteOwnFiles(const CString& folder, const std::set<CString>& foreign) {
    std::vector<CString> own;
    for (const CString& file : FilesOf(folder)) {
        if (!foreign.contains(file)) own.push_back(file);
    }
    WriteManifest(folder, own);
    return own;
}

}  // namespace

Demo::Demo(TextView folder, CString config, Tender tender, const Console& console)
    : folder_(CFileToolkit::FormatDirectory(folder)),
      config_(std::move(config)),
      tender_(std::move(tender)),
      console_(console) {
    // An empty folder would turn "inputs/" and "workspace" into paths under the current directory,
    // and ClearEarlierRun would then delete there.
    if (folder_.IsEmpty()) throw CCoreException(L"the sample needs a folder");
}

void Demo::Play() {
    ClearEarlierRun(folder_);
    // Taken after the clearing, or the last run's files would count as foreign, and before the
    // steps, or this run's would. A foreign file that a step overwrites stays foreign: it is
    // neither put in the manifest nor announced.
    const std::set<CString> foreign = FilesOf(folder_);
    CFileToolkit::CreateDirectoryW(Input({}));
    CFileToolkit::CreateDirectoryW(Report());
    WriteManifest(folder_, {});
    try {
        Steps();
    } catch (...) {
        // A failed run also records its files, so that the next one can remove them. If writing
        // the manifest throws here, that exception replaces the first one.
        NoteOwnFiles(folder_, foreign);
        throw;
    }
    Announce("Reports");
    for (const CString& file : NoteOwnFiles(folder_, foreign)) {
        if (file.StartsWith(L"reports/")) console_.out << folder_ << file << '\n';
    }
}

void Demo::Steps() const {
    Announce("Tender");
    SetUp(folder_ + L"workspace");
    const CString list = Input(L"招标工程量清单.xlsx");
    const CString limitPrice = Input(L"最高投标限价.xlsx");
    WriteBill(tender_.list, Phase::Tender, list);
    WriteBill(tender_.limitPrice, Phase::LimitPrice, limitPrice);
    Run({L"import", list});
    Run({L"import", limitPrice, L"--limit-price"});
    ImportLists(*this);
    ExportTenderChecks(*this);
    ExportBills(*this);

    Announce("One bid");
    Run({L"phase", ePrjPhaseTypeToText(Phase::Bid)});
    // The first bid is read without a check, so the tender must have at least one; the loop below
    // starts at 1 to leave it out.
    ImportBid(0);
    ExportBidChecks(*this);

    Announce("Evaluation");
    Run({L"phase", ePrjPhaseTypeToText(Phase::Evaluation)});
    for (std::size_t index = 1; index < tender_.bids.size(); ++index) ImportBid(index);
    ExportHorizontalComparison(*this);
    ExportEvaluation(*this);
}

// The package, programme, project and list ID come from the constants that WriteClarification and
// WriteList also put into their workbooks, so those files match this workspace.
void Demo::SetUp(const CString& workspace) const {
    RunIn(workspace, {L"init"});
    RunIn(workspace,
          {L"add-programme", CString(L"标包类型=") + kPackageType, CString(L"包号=") + kPackageNumber,
           CString(L"工程名称=") + kProgramName, L"工程性质=输变电工程", L"工程电压等级=110kV",
           L"施工标段=第一标段", L"招标年份=2026", L"所属批次=第四批"});
    RunIn(workspace,
          {L"add-project", kProjectName, CString(L"招标清单ID=") + kTenderListId,
           CString(L"文件ID=") + kTenderListId, L"建设管理单位=青禾供电公司",
           L"招标工程量清单编制单位=正衡工程造价咨询有限公司", L"采购申请号=0012604180", L"行号=10"});
}

void Demo::ImportBid(std::size_t index) const {
    // Every third bidder still uses the old format, where the bill fits into it.
    constexpr std::size_t kMostXlsItems = 60'000;
    const Bill& bid = tender_.bids[index];
    // Indexes 2, 5 and 8 get .xls, unless the bid has more than 60,000 items: an .xls sheet ends
    // at 65,536 rows, and the heading and other rows need some of them.
    const CString file =
        Input(bid.bidder + (index % 3 == 2 && bid.items.size() <= kMostXlsItems ? L".xls" : L".xlsx"));
    WriteBill(bid, Phase::Bid, file);
    Run({L"import", file});
}

// `words` starts with the command's name and must not be empty, as the error quotes its first
// word. The echoed line leaves out -w and --config, and is flushed so that it appears before any
// warning from the command.
void Demo::RunIn(const CString& workspace, const std::vector<CString>& words) const {
    console_.out << "$ ledgerbridge " << Join(words, L" ") << std::endl;
    std::vector<CString> line = {L"-w", workspace, L"--config", config_};
    line.insert(line.end(), words.begin(), words.end());

    // What a command prints matters only when it fails; warnings show at once.
    std::ostringstream printed;
    if (RunCommandLine(line, {printed, console_.err}) == kExitDone) return;
    console_.out << printed.str();
    throw CCoreException(L"the sample stopped at \"" + words.front() + L"\"");
}

void Demo::Announce(const char* heading) const {
    console_.out << "\n== " << heading << '\n';
}

}  // namespace ledgerbridge::host::sample
