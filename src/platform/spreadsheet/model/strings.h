#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ledgerbridge::spreadsheet::model {

using TextId = std::uint32_t;

/// The texts of a book's cells, in UTF-8, numbered from 0 as they arrive. Texts are never removed, so a
/// codec writes those that cells still use.
class StringTable {
public:
    /// Appends a text without looking for an equal one, as when loading a file's own table.
    TextId Add(std::string_view text);
    /// The id of an equal text that was interned before, or a new one.
    TextId Intern(std::string_view text);

    /// Valid until the next text is added.
    std::string_view operator[](TextId id) const {
        return {bytes_.data() + starts_[id], starts_[id + 1] - starts_[id]};
    }
    std::size_t size() const { return starts_.size() - 1; }

    /// Attaches a text's formatting runs and phonetics, in the codec's own encoding.
    void SetRuns(TextId id, std::string runs) { runs_[id] = std::move(runs); }
    /// Empty for a plain text.
    std::string_view Runs(TextId id) const;

private:
    struct Slot {
        std::uint32_t hash = 0;
        TextId idPlusOne = 0;
    };
    void Grow();

    std::string bytes_;
    std::vector<std::size_t> starts_{0};
    std::vector<Slot> slots_;  // Open addressing; the size is a power of two.
    std::size_t interned_ = 0;
    std::unordered_map<TextId, std::string> runs_;
};

/// The length of a UTF-8 text as Excel counts it, in UTF-16 units.
std::size_t Utf16Length(std::string_view utf8);

/// Equality of sheet names and defined names, which ignores case.
bool SameName(std::string_view a, std::string_view b);
/// A key under which names that are `SameName` meet.
std::string NameKey(std::string_view name);

}  // namespace ledgerbridge::spreadsheet::model
