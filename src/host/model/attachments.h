#pragma once

#include <vector>

#include "host/model/bids.h"
#include "host/model/contents.h"
#include "platform/basewerk/project.h"

namespace ledgerbridge::host {

struct Attachment final : IFileItem {
    Attachment(CString name, CString extension, AttachKind kind)
        : name(std::move(name)), extension(std::move(extension)), kind(kind) {}

    CString GetName() const override { return name; }
    CString GetFileName() const override { return name + extension; }
    CString GetKindText() const override { return eAttachFileTypeToText(kind); }

    CString name;
    CString extension;
    AttachKind kind;
};

/// The source files of a project's imports.
class Attachments final : public IAttachmentMgr {
public:
    Attachments(Contents& contents, BidList& bids) : contents_(contents), bids_(bids) {}

    int GetCount() const override { return static_cast<int>(items_.size()); }
    const Attachment& GetAt(int index) const override { return items_.at(index); }
    void AddFile(TextView name, TextView path, AttachKind kind) override;
    void RemoveFile(TextView name, AttachKind kind) override;
    /// The limit price, the price intervals and the bids still in the list keep their sources.
    void RemoveFilesOfKind(AttachKind kind) override;

    bool Extract(TextView fileName, AttachKind kind, TextView target) const;
    /// The stored bytes of one of `items`.
    std::optional<std::string> Read(const Attachment& item) const;

    const std::vector<Attachment>& items() const { return items_; }
    /// Lists a file whose content is already stored.
    void Restore(Attachment item) { items_.push_back(std::move(item)); }

private:
    void RemoveIf(const std::function<bool(const Attachment&)>& condition);

    Contents& contents_;
    BidList& bids_;
    std::vector<Attachment> items_;
};

/// The bytes of a file that is to be stored. Throws when it cannot be read.
std::string ReadFileToStore(TextView path);

}  // namespace ledgerbridge::host
