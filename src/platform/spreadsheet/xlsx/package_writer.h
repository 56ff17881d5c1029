#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet/xlsx/package.h"

namespace ledgerbridge::spreadsheet::xlsx {

/// Puts together the file that is being saved: its content types and relationships follow from its parts.
class PackageWriter {
public:
    explicit PackageWriter(const Package& carried) : carried_(carried) {}

    /// Takes the place of a carried part of the same name.
    void Add(const std::string& name, const std::string& contentType, std::string bytes,
             const Relationships& links = {});
    /// Has a carried part written although nothing points at it.
    void Keep(const std::string& name) { wanted_.push_back(name); }

    /// The zip, with every carried part that the added ones and the package's own `links` reach.
    std::optional<std::string> Finish(const Relationships& links);

private:
    struct Entry {
        std::string name;
        std::string_view bytes;
    };
    void AddView(const std::string& name, const std::string& contentType, std::string_view bytes,
                 const Relationships& links);
    void AddLinks(std::string_view source, const Relationships& links);
    std::string_view Own(std::string bytes) { return owned_.emplace_back(std::move(bytes)); }
    std::optional<std::string> Zip() const;

    const Package& carried_;
    std::deque<Entry> entries_;
    std::deque<std::string> owned_;
    std::set<std::string> written_;
    std::vector<std::string> wanted_;
    std::string typeOverrides_;
};

}  // namespace ledgerbridge::spreadsheet::xlsx
