#pragma once

#include <optional>

#include "host/model/contents.h"

namespace ledgerbridge::host {

/// A project's report zips, and the folder in which they lie unpacked. The stored zips are the truth: the
/// folder is rebuilt from them before its first use and after each change, so no crash can leave it wrong.
class DataFolder {
public:
    DataFolder(Contents& contents, CString path) : contents_(contents), path_(std::move(path)) {}

    const CString& path() const { return path_; }
    /// The folder, holding the reports of that bid and of everything that is no bid.
    const CString& Unpacked(const CString& currentBid);

    /// Passes over a file that is no whole zip.
    void StoreZip(TextView folder, TextView zipName);
    void RemoveZip(TextView zipName);
    void RemoveTenderZip();
    void RemoveBidZip(TextView bidName);

private:
    void Unpack(const CString& storedName, const CString& subFolder) const;

    Contents& contents_;
    CString path_;
    /// The bid for which the folder is up to date.
    std::optional<CString> unpackedFor_;
};

}  // namespace ledgerbridge::host
