#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lattice/cstring.h"
#include "platform/lattice/exception.h"

namespace ledgerbridge::host {

class Session;

struct Parameter {
    enum Kind {
        /// A positional argument that must be given.
        Required,
        /// A positional argument that may be left out.
        Optional,
        /// Any number of positional arguments.
        Many,
        /// "--name VALUE".
        Value,
        /// "--name".
        Flag,
    };

    Kind kind;
    /// "FILE" or "--bidder".
    std::string_view name;
    std::string_view help;
};

/// What the command line gave for a command's parameters, by their names.
class Arguments {
public:
    void Add(std::string_view name, CString value) { values_[std::string(name)].push_back(std::move(value)); }

    bool Has(std::string_view name) const { return values_.contains(name); }
    std::vector<CString> List(std::string_view name) const {
        return Has(name) ? values_.find(name)->second : std::vector<CString>{};
    }
    CString Get(std::string_view name, TextView fallback = {}) const {
        return Has(name) ? values_.find(name)->second.back() : CString(fallback);
    }
    /// The path of a file that is to be read. Throws when there is no such file.
    CString File(std::string_view name) const;
    /// A whole number from 1 to `most`. Throws for anything else.
    int Count(std::string_view name, int fallback, int most) const;

private:
    std::map<std::string, std::vector<CString>, std::less<>> values_;
};

/// The value of an enumeration, from 0 to `last`, that has this text.
template <class Enum>
Enum Choose(const CString& text, CString (*toText)(Enum), Enum last) {
    std::vector<CString> known;
    for (int number = 0; number <= static_cast<int>(last); ++number) {
        const CString name = toText(static_cast<Enum>(number));
        if (name.IsEmpty()) continue;
        if (name == text) return static_cast<Enum>(number);
        known.push_back(name);
    }
    throw CCoreException(text + L" is none of: " + Join(known, L", "));
}

/// By the extension; any other file that a command takes is a project file.
bool IsWorkbook(TextView path);

/// Throws for a name that holds a control character or an invisible format character (a zero-width space, a
/// bidirectional override): such a name would show as another or not at all. `what` is "a bidder's name".
void RefuseHiddenCharacters(const CString& name, TextView what);

/// A bidder's name as typed, without the blanks around it (full-width ones too). Throws for a name that is
/// empty, "." or "..", or that `RefuseHiddenCharacters` refuses.
CString BidderName(const CString& typed);

/// Refuses a target whose format cannot hold so many columns. The plug-in's save would fail, and it could
/// only put that down to a file in use.
void RequireRoomForColumns(const CString& target, std::size_t columns, TextView report);

struct Command {
    std::string_view name;
    std::string_view summary;
    /// What follows "ledgerbridge " in a typical call.
    std::string_view example;
    std::vector<Parameter> parameters;
    /// Throws `CCoreException` when the work was not done.
    void (*run)(Session&, const Arguments&);
};

std::vector<Command> WorkspaceCommands();
std::vector<Command> ShowCommands();
std::vector<Command> ImportCommands();
std::vector<Command> ListCommands();
std::vector<Command> BillExportCommands();
std::vector<Command> CheckCommands();
std::vector<Command> EvaluationCommands();
std::vector<Command> DemoCommands();

}  // namespace ledgerbridge::host
