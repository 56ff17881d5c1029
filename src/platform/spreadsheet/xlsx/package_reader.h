#pragma once

#include <zip.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/spreadsheet/xlsx/package.h"

namespace ledgerbridge::spreadsheet::xlsx {

/// The parts of a file that is being loaded. Whatever fails throws `Damaged`.
class PackageReader {
public:
    /// The bytes and the budget must outlive the reader.
    PackageReader(std::string_view file, Budget& budget);

    bool Has(std::string_view name) const { return entries_.contains(PartKey(name)); }
    std::string ContentType(std::string_view name) const;
    /// Without those whose part is missing.
    Relationships RelationshipsOf(std::string_view name);

    /// Both take the part for the model: it is not carried.
    void Stream(std::string_view name, XmlHandler& handler);
    Tree ReadTree(std::string_view name);

    /// Adds the parts that `links` reach to `package`, and drops the links to parts that the model took.
    void Carry(Relationships& links, Package& package);
    /// Adds the pictures that nothing points at to `package`, and gives their names.
    std::vector<std::string> CarryLoosePictures(Package& package);

private:
    struct Entry {
        zip_uint64_t index = 0;
        std::string name;
    };
    void IndexEntries();
    void ReadContentTypes();
    ByteSource Open(std::string_view name);
    Part ReadPart(const std::string& name);

    std::unique_ptr<zip_t, decltype(&zip_discard)> zip_{nullptr, zip_discard};
    Budget& budget_;
    // By `PartKey`.
    std::map<std::string, Entry> entries_;
    std::map<std::string, std::string> typesByExtension_;
    std::map<std::string, std::string> typesByName_;
    std::set<std::string> taken_;
};

}  // namespace ledgerbridge::spreadsheet::xlsx
