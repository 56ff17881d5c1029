#pragma once

#include <vector>

#include "host/cli/console.h"
#include "host/sample/tender.h"

namespace ledgerbridge::host::sample {

/// Takes the sample through a whole tender by the very commands that a user would type.
class Demo {
public:
    Demo(TextView folder, CString config, Tender tender, const Console& console);

    /// Fills inputs/, workspace/ and reports/ of the folder, in place of what an earlier run left there.
    void Play();

    const Tender& tender() const { return tender_; }
    CString Input(TextView name) const { return folder_ + L"inputs/" + name; }
    /// Without a name, the folder itself.
    CString Report(TextView name = {}) const { return folder_ + L"reports/" + name; }

    /// Prints a command and runs it on the sample's workspace. Throws when it fails.
    void Run(const std::vector<CString>& words) const { RunIn(folder_ + L"workspace", words); }
    void RunIn(const CString& workspace, const std::vector<CString>& words) const;
    /// Makes a workspace with the sample's programme and project.
    void SetUp(const CString& workspace) const;

private:
    void Announce(const char* heading) const;
    void Steps() const;
    void ImportBid(std::size_t index) const;

    CString folder_;
    CString config_;
    Tender tender_;
    Console console_;
};

// In the tender phase, once the tender list and the limit price are in.
void ImportLists(const Demo& demo);
void ExportTenderChecks(const Demo& demo);
void ExportBills(const Demo& demo);
// In the bid phase, with the first bid.
void ExportBidChecks(const Demo& demo);
// In the evaluation phase, with every bid.
void ExportHorizontalComparison(const Demo& demo);
void ExportEvaluation(const Demo& demo);

}  // namespace ledgerbridge::host::sample
