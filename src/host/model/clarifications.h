#pragma once

#include <list>

#include "host/model/contents.h"
#include "platform/basewerk/project.h"

namespace ledgerbridge::host {

class Clarification final : public IClarification {
public:
    Clarification(Contents& contents, int number, CString name, CString text)
        : contents_(contents), number_(number), name_(std::move(name)), text_(std::move(text)) {}

    CString GetName() const override { return name_; }
    Table& GetReportQuantity(TextView reportName) override { return contents_.GetTable(Part(), reportName); }

    int number() const { return number_; }
    const CString& text() const { return text_; }
    /// The part key of its tables, and the name of its stored file.
    CString Part() const;

private:
    Contents& contents_;
    int number_;
    CString name_;
    CString text_;
};

class Clarifications final : public IClarificationMgr {
public:
    explicit Clarifications(Contents& contents) : contents_(contents) {}

    std::vector<IClarification*> GetClarifications() override;
    Clarification* CreateClarification(TextView name, TextView text) override;
    void AttachClarificationFile(TextView path, IClarification& clarification) override;
    void RemoveClarification(IClarification& clarification) override;

    const std::list<Clarification>& items() const { return items_; }
    /// Lists a clarification whose tables are already stored.
    void Restore(int number, TextView name, TextView text) {
        items_.emplace_back(contents_, number, name, text);
    }

private:
    Contents& contents_;
    std::list<Clarification> items_;
};

}  // namespace ledgerbridge::host
