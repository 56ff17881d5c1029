/*
 * Gives a test its own configuration, workspace and temporary folder below `root_`, and drives the
 * real host in them. The constructor lays out the folders, opens the host through `Restart` and
 * fills in the sample. From then on a test changes the model directly, imports bills by way of
 * workbook files, or runs command lines. `Restart` and `Command` replace the host, so references
 * into the model have to be fetched again afterwards. `AddDataTable` stands apart and edits an
 * .xlsx as a zip of XML parts.
 */
#include "support/test_host.h"

#include <cstdlib>
#include <sstream>

#include "host/cli/command_line.h"
#include "host/installation.h"
#include "platform/lattice/format.h"
#include "platform/lattice/zip.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::test {
namespace {

namespace sample = host::sample;

// The variable belongs to the whole process, so of two hosts alive at once the later one decides
// the folder for both.
void SetSystemTemp(TextView folder) {
    setenv("TMPDIR", NativePath(folder).c_str(), 1);
}

}  // namespace

TestHost::TestHost() {
    std::filesystem::copy(NativePath(host::DefaultConfigFolder()), NativePath(ConfigPath()),
                          std::filesystem::copy_options::recursive);
    CFileToolkit::CreateDirectoryW(Path());
    CFileToolkit::CreateDirectoryW(SystemTemp());
    // Set before the host opens, so that its temporary files land where `LeftOvers` looks.
    // `outerTemp_` was initialised before this body and still names the outer folder.
    SetSystemTemp(SystemTemp());
    host::Workspace::Create(WorkspaceFolder());
    Restart();

    host::Program& program = workspace().AddProgram();
    program.Set(ProgramInfo::PackageType, sample::kPackageType);
    program.Set(ProgramInfo::PackageNumber, sample::kPackageNumber);
    program.Set(ProgramInfo::Name, sample::kProgramName);
    program.Set(ProgramInfo::Kind, eBaoPrjTypeEnumToText(ProgramKind::Transmission));
    program.AddProject(sample::kProjectName, BillStyle::Substation);
    info().Set(PrjInfo::TenderListId, sample::kTenderListId);
    // A restart forgets what was not saved, so the sample has to be on disk before a test calls
    // `Restart` or `Command`.
    project().Save();
}

// The type and number of the package equal those of the first programme, so only the name tells
// the two apart. Unlike the constructor, this sets no kind and does not call `Save`.
host::Program& TestHost::AddProgrammeOfThePackage(TextView name) {
    host::Program& added = workspace().AddProgram();
    added.Set(ProgramInfo::PackageType, sample::kPackageType);
    added.Set(ProgramInfo::PackageNumber, sample::kPackageNumber);
    added.Set(ProgramInfo::Name, name);
    added.AddProject(sample::kProjectName, BillStyle::Substation);
    return added;
}

TestHost::~TestHost() {
    SetSystemTemp(outerTemp_);
}

void TestHost::WriteConfig(TextView relative, TextView text) const {
    const CString path = ConfigPath(relative);
    CFileToolkit::CreateDirectoryW(CFileToolkit::GetFileDirectory(path));
    if (!WriteFileBytes(path, ToUtf8(text))) throw CCoreException(L"cannot write " + path);
}

void TestHost::Restart() {
    // `emplace` destroys the old host before it builds the new one, so the two never hold the
    // workspace together. `windows` is not replaced: unused answers and recorded messages carry
    // over.
    host_.emplace(WorkspaceFolder(), ConfigPath(), windows);
}

TestHost::Outcome TestHost::Command(const std::vector<CString>& words, const char* typed) {
    std::vector<CString> line = {L"-w", WorkspaceFolder(), L"--config", ConfigPath()};
    line.insert(line.end(), words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(typed ? typed : "");
    // The command line opens the same workspace by itself, so this host closes first; the restart
    // afterwards reads what the command left on disk.
    host_.reset();
    const int status = host::RunCommandLine(line, {out, err, typed ? &in : nullptr});
    Restart();
    return {status, CString::FromUtf8(out.str()), CString::FromUtf8(err.str())};
}

void TestHost::Import(const sample::Bill& bill, Phase form, std::size_t projectIndex) {
    const bool isBid = FormPhase(form) == Phase::Bid;
    // A bid's file bears the bidder's name and any other the name of its phase, so a second bill
    // of the same bidder overwrites the first workbook.
    const CString file = Path((isBid ? bill.bidder : ePrjPhaseTypeToText(form)) + L".xlsx");
    sample::WriteBill(bill, form, file);

    host::Project& target = project(projectIndex);
    if (isBid) target.GetBidders().AddBidder(bill.bidder);
    CString error;
    if (!importer().ImportFile(file, &target, error, true, nullptr, form == Phase::LimitPrice)) {
        throw CCoreException(L"cannot import " + file + L": " + error);
    }
}

void TestHost::ImportTender(const sample::Tender& tender, std::size_t projectIndex) {
    SetPhase(Phase::Tender);
    Import(tender.list, Phase::Tender, projectIndex);
    Import(tender.limitPrice, Phase::LimitPrice, projectIndex);
    SetPhase(Phase::Evaluation);
    for (const sample::Bill& bid : tender.bids) Import(bid, Phase::Bid, projectIndex);
}

std::vector<CString> TestHost::LeftOvers() const {
    std::vector<CString> found;
    // Only the top level is listed: a folder left behind counts once, whatever it holds. Both
    // folders must exist, or the iterator throws.
    for (const CString& folder : {SystemTemp(), WorkspaceFolder() + L"tmp"}) {
        for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder))) {
            found.push_back(PathText(entry.path()));
        }
    }
    return found;
}

void AddDataTable(TextView path, int sheet, int row, int col) {
    const WorkingFolder loose;
    CLiteUnzipWrapper unzip(path, loose.Path());
    if (!unzip.UnzipAll()) throw CCoreException(CString(path) + L" cannot be unpacked");
    const CString part = loose.Path() + Format(L"xl/worksheets/sheet{}.xml", sheet);
    std::string xml = ReadFileBytes(part).value_or("");
    // The new row goes behind all others, and row numbers in a sheet must ascend, so `row` has to
    // lie below the last one in use. A sheet without a closing tag here, such as one with an empty
    // `<sheetData/>`, is refused.
    const std::size_t end = xml.find("</sheetData>");
    if (end == std::string::npos) throw CCoreException(part + L" has no rows");
    const std::string cell = spreadsheet::CellName(row, col).ToUtf8();
    const std::string below = spreadsheet::CellName(row + 1, col).ToUtf8();
    // `row` counts from 0 and the XML from 1: row 9, column 1 gives r="10", the cell B10 and the
    // range B10:B11, with A1 as the input cell.
    xml.insert(end,
               fmt::format(R"(<row r="{}"><c r="{}"><f t="dataTable" ref="{}:{}" dt2D="0" dtr="0" r1="A1"/>)"
                           "<v>1</v></c></row>",
                           row + 1, cell, cell, below));
    if (!WriteFileBytes(part, xml)) throw CCoreException(part + L" cannot be written");
    // The archive is written anew over `path`, which works because all its parts already lie
    // unpacked in `loose`. They go back under their old names in their old order.
    CLiteZipWrapper zip(path);
    if (!zip.Create()) throw CCoreException(CString(path) + L" cannot be written");
    for (int i = 0; i < unzip.GetFileCount(); ++i)
        zip.ZipFile(unzip.GetZipName(i), loose.Path() + unzip.GetZipName(i));
    if (!zip.Close()) throw CCoreException(CString(path) + L" cannot be written");
}

}  // namespace ledgerbridge::test
