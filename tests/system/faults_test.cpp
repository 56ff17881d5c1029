// The real program is killed, or runs out of disk, in the middle of its work.

#include <gtest/gtest.h>

#include <sstream>

#include "host/cli/command_line.h"
#include "host/sample/tender.h"
#include "platform/lattice/files.h"
#include "platform/lattice/zip.h"
#include "support/process.h"

namespace ledgerbridge::test {
namespace {

namespace sample = host::sample;

constexpr int kKills = 50;
// Not a zip archive, so `PackagedFiles` can tell an untouched package from a new or a broken one.
constexpr std::string_view kEarlierPackage = "an earlier package";

// Each trial starts from a fresh copy of one prepared workspace, so what an interrupted run leaves
// behind cannot reach the next.
class Faults : public ::testing::Test {
protected:
    /// A tender with two bids, of which a corrected second one is yet to be imported.
    void SetUp() override {
        // Child processes inherit the variable, so the temporary files of killed runs stay within
        // `root_`.
        setenv("TMPDIR", NativePath(root_.Path()).c_str(), 1);
        const sample::Tender tender = sample::MakeTender(100, 3);
        sample::WriteBill(tender.list, Phase::Tender, Path(L"招标.xlsx"));
        sample::WriteBill(tender.bids[0], Phase::Bid, Path(L"甲.xlsx"));
        sample::WriteBill(tender.bids[1], Phase::Bid, Path(L"乙.xlsx"));
        sample::WriteBill(tender.bids[2], Phase::Bid, Path(L"更正.xlsx"));
        const std::vector<CString> commands[] = {
            {L"init"},
            {L"add-programme", L"标包类型=变电施工", L"包号=包1"},
            {L"add-project", sample::kProjectName},
            {L"import", Path(L"招标.xlsx")},
            {L"phase", L"评标"},
            {L"import", Path(L"甲.xlsx")},
            {L"import", Path(L"乙.xlsx")},
        };
        for (const auto& words : commands) ASSERT_EQ(RunProgram(In(words)).status, 0) << Join(words, L" ");
        // Keeps the prepared workspace aside; none exists under the working name until `Reset`
        // copies it back.
        std::filesystem::rename(NativePath(Path(L"workspace")), NativePath(Path(L"pristine")));
    }

    void TearDown() override { setenv("TMPDIR", NativePath(outerTemp_).c_str(), 1); }

    CString Path(TextView name) const { return root_.Path() + name; }

    std::vector<CString> In(std::vector<CString> words) const {
        words.insert(words.begin(), {L"-w", Path(L"workspace")});
        return words;
    }

    void Reset() const {
        CFileToolkit::DeleteToRecycle(Path(L"workspace"));
        std::filesystem::copy(NativePath(Path(L"pristine")), NativePath(Path(L"workspace")),
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(WriteFileBytes(Path(L"评分报告.zip"), kEarlierPackage));
    }

    /// Everything that the workspace holds, as the next command finds it.
    std::string State() const {
        // Runs in the test's own process, so neither the kill nor the file size limit of a trial
        // touches it. Output and errors share one stream, and there is no terminal to ask at.
        std::ostringstream out;
        EXPECT_EQ(host::RunCommandLine(In({L"show", L"--json"}), {out, out}), host::kExitDone) << out.str();
        return out.str();
    }

    /// The number of files in a whole scoring package; 0 for the earlier one, -1 for anything else.
    int PackagedFiles() const {
        // A missing file does not equal the text either and goes on to the unpacking.
        if (ReadFileBytes(Path(L"评分报告.zip")) == kEarlierPackage) return 0;
        const WorkingFolder unpacked(root_.Path());
        CLiteUnzipWrapper zip(Path(L"评分报告.zip"), unpacked.Path());
        return zip.UnzipAll() ? zip.GetFileCount() : -1;
    }

    // An undisturbed run first supplies the expected state and package, then the command is
    // repeated under kills and under growing file size limits. The command must give the same
    // state on each full run, since `after` is compared as text.
    void ExpectAllOrNothing(const std::vector<CString>& words) const {
        Reset();
        const std::string before = State();
        const ProcessResult undisturbed = RunProgram(In(words));
        ASSERT_EQ(undisturbed.status, 0);
        const std::string after = State();
        const int packaged = PackagedFiles();
        // If the command changed nothing, a run that did no work could pass for a finished one.
        ASSERT_NE(before, after);

        const auto suffer = [&](const Fate& fate) {
            Reset();
            const std::optional<int> status = RunProgram(In(words), fate).status;
            const std::string state = State();
            const int files = PackagedFiles();
            // The new state is accepted with any status, as a kill may come just after the work
            // was done. The old one needs a status other than 0, and the empty status of a killed
            // process counts as such. State and package are checked separately, so an interrupted
            // run may have renewed just one of them.
            EXPECT_TRUE(state == after || (state == before && status != 0));
            EXPECT_TRUE(files == packaged || (files == 0 && status != 0));
            return status;
        };
        for (int moment = 1; moment <= kKills; ++moment) {
            SCOPED_TRACE("killed at moment " + std::to_string(moment));
            // The kills are spread evenly over the measured time: for a run of 200 ms they come at
            // 4, 8 and so on up to 200 ms. The last ones may find the program already finished.
            suffer({.killAfter = undisturbed.elapsed * moment / kKills});
        }
        int refusals = 0;
        // The limits run 0, 1000, 2500, 4750, 8125 and so on, growing by half and 1000 bytes. The
        // loop ends at the first run that does not report failure; a thirtieth refusal, at about
        // 256 MB, fails the test.
        for (rlim_t limit = 0; suffer({.fileSizeLimit = limit}) == host::kExitFailed;
             limit += limit / 2 + 1000) {
            ASSERT_LT(++refusals, 30);
        }
        // Without a single refusal the limit never took hold, and the loop would have shown
        // nothing.
        EXPECT_GT(refusals, 0);
        // A run ended by a signal leaves the loop too, as its empty status differs from
        // `kExitFailed`. This comparison catches it if the change is not there.
        EXPECT_EQ(State(), after)
            << "the last run under a file size limit neither failed cleanly nor finished";
    }

private:
    // Read when the fixture is constructed, before `SetUp` changes the variable, so `TearDown` can
    // put the outer folder back.
    const CString outerTemp_ = TempRoot();
    WorkingFolder root_;
};

TEST_F(Faults, AnImportLeavesTheProjectAsBeforeOrAfter) {
    ExpectAllOrNothing({L"import", Path(L"更正.xlsx"), L"--bidder", L"乙", L"--yes"});
}

TEST_F(Faults, ScoringLeavesTheProjectAndThePackageAsBeforeOrAfter) {
    // The output folder is `root_` itself, where `Reset` put the earlier package, so the export
    // has to replace an existing file. `--yes` is needed because the child has no input to answer
    // from.
    ExpectAllOrNothing({L"export-scores", L"-o", Path(L""), L"--yes"});
}

}  // namespace
}  // namespace ledgerbridge::test
