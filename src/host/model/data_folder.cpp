#include "host/model/data_folder.h"

#include "platform/basewerk/enums.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "platform/lattice/zip.h"

namespace ledgerbridge::host {
namespace {

constexpr TextView kStoredPrefix = L"reports/";
constexpr TextView kZipSuffix = L"_报表附件.zip";

CString BidZipSuffix() {
    return L"_" + ePrjPhaseTypeToText(Phase::Bid) + kZipSuffix;
}

CString StoredName(TextView zipName) {
    return CString(kStoredPrefix) + zipName;
}

}  // namespace

const CString& DataFolder::Unpacked(const CString& currentBid) {
    if (unpackedFor_ == currentBid) return path_;

    CFileToolkit::DeleteToRecycle(path_);
    if (!CFileToolkit::CreateDirectoryW(path_)) throw CCoreException(L"cannot make the folder " + path_);
    for (const CString& name : contents_.FileNames()) {
        if (!name.StartsWith(kStoredPrefix)) continue;
        if (name == StoredName(currentBid + BidZipSuffix())) {
            Unpack(name, ePrjPhaseTypeToText(Phase::Bid));
            Unpack(name, ePrjPhaseTypeToText(Phase::Evaluation));
        } else if (!name.EndsWith(BidZipSuffix())) {
            Unpack(name, name.Mid(kStoredPrefix.size()).Without(kZipSuffix));
        }
    }
    unpackedFor_ = currentBid;
    return path_;
}

void DataFolder::StoreZip(TextView folder, TextView zipName) {
    const CString path = CString(folder) + zipName;
    if (!lattice::access::CLiteUnzipWrapper(path, folder).IsOpen()) return;
    auto bytes = ReadFileBytes(path);
    if (!bytes) return;
    contents_.PutFile(StoredName(zipName), std::move(*bytes));
    unpackedFor_.reset();
}

void DataFolder::RemoveZip(TextView zipName) {
    contents_.RemoveFile(StoredName(zipName));
    unpackedFor_.reset();
}

void DataFolder::RemoveTenderZip() {
    RemoveZip(ePrjPhaseTypeToText(Phase::Tender) + kZipSuffix);
}

void DataFolder::RemoveBidZip(TextView bidName) {
    RemoveZip(CString(bidName) + BidZipSuffix());
}

void DataFolder::Unpack(const CString& storedName, const CString& subFolder) const {
    const WorkingFolder scratch(path_);
    const CString zip = scratch.Path() + L"reports.zip";
    const CString target = CFileToolkit::FormatDirectory(path_ + SafeFileName(subFolder));
    const bool unpacked = WriteFileBytes(zip, contents_.GetFile(storedName).value_or("")) &&
                          CFileToolkit::CreateDirectoryW(target) &&
                          lattice::access::CLiteUnzipWrapper(zip, target).UnzipAll();
    if (!unpacked) throw CCoreException(L"cannot unpack the stored reports into " + target);
}

}  // namespace ledgerbridge::host
