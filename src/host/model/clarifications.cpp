#include "host/model/clarifications.h"

#include "host/model/attachments.h"
#include "platform/lattice/convert.h"

namespace ledgerbridge::host {

CString Clarification::Part() const {
    return L"clarifications/" + DataConvert::Long2Text(number_);
}

std::vector<IClarification*> Clarifications::GetClarifications() {
    std::vector<IClarification*> all;
    for (Clarification& item : items_) all.push_back(&item);
    return all;
}

Clarification* Clarifications::CreateClarification(TextView name, TextView text) {
    return &items_.emplace_back(contents_, items_.empty() ? 1 : items_.back().number() + 1, name, text);
}

void Clarifications::AttachClarificationFile(TextView path, IClarification& clarification) {
    contents_.PutFile(static_cast<Clarification&>(clarification).Part(), ReadFileToStore(path));
}

void Clarifications::RemoveClarification(IClarification& clarification) {
    const CString part = static_cast<Clarification&>(clarification).Part();
    contents_.DropPart(part);
    contents_.RemoveFile(part);
    items_.remove_if([&](const Clarification& item) { return &item == &clarification; });
}

}  // namespace ledgerbridge::host
