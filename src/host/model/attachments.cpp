/*
 * Keeps a list of attachments in step with their stored contents. Both sides meet in StoredName,
 * built from kind and name, so one name may occur once in each kind.
 */
#include "host/model/attachments.h"

#include <algorithm>

#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {
namespace {

CString StoredName(const Attachment& item) {
    return L"attachments/" + item.GetKindText() + L"/" + item.name;
}

}  // namespace

std::string ReadFileToStore(TextView path) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) throw CCoreException(L"cannot read " + CString(path));
    return std::move(*bytes);
}

void Attachments::AddFile(TextView name, TextView path, AttachKind kind) {
    // Read before the old file is removed: an unreadable path throws and leaves the earlier
    // attachment in place.
    std::string bytes = ReadFileToStore(path);
    Attachment item(name, CFileToolkit::LowerExtension(path), kind);
    RemoveFile(item.name, kind);
    contents_.PutFile(StoredName(item), std::move(bytes));
    items_.push_back(std::move(item));
}

void Attachments::RemoveFile(TextView name, AttachKind kind) {
    // Copies the name, as the view may point into an item that the removal destroys.
    RemoveIf([name = CString(name), kind](const Attachment& item) {
        return item.name == name && item.kind == kind;
    });
}

void Attachments::RemoveFilesOfKind(AttachKind kind) {
    RemoveIf([&](const Attachment& item) {
        // Files of the kind Bid stay while their name is reserved or belongs to an existing bid.
        const bool inUse =
            item.kind == AttachKind::Bid && (IsReservedPart(item.name) || bids_.FindBid(item.name));
        return item.kind == kind && !inUse;
    });
}

bool Attachments::Extract(TextView fileName, AttachKind kind, TextView target) const {
    const auto found = std::ranges::find_if(items_, [&](const Attachment& item) {
        // AttachKind::None matches any kind; the first hit is taken.
        return item.GetFileName() == fileName && (kind == AttachKind::None || item.kind == kind);
    });
    if (found == items_.end()) return false;
    const auto bytes = Read(*found);
    return bytes && WriteFileBytes(target, *bytes);
}

std::optional<std::string> Attachments::Read(const Attachment& item) const {
    return contents_.GetFile(StoredName(item));
}

void Attachments::RemoveIf(const std::function<bool(const Attachment&)>& condition) {
    // Contents go first, while the items can still tell their stored names.
    for (const Attachment& item : items_) {
        if (condition(item)) contents_.RemoveFile(StoredName(item));
    }
    std::erase_if(items_, condition);
}

}  // namespace ledgerbridge::host
