#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/spreadsheet/load_failure.h"

// Reading XML that nobody vouches for. Every part goes through here, whether it is streamed or kept whole.

namespace ledgerbridge::spreadsheet::xlsx {

/// Ends the reading of a file; it does not leave the codec.
class Damaged : public std::runtime_error {
public:
    explicit Damaged(const std::string& what, LoadFault fault = LoadFault::Damaged)
        : std::runtime_error(what), fault_(fault) {}

    LoadFault fault() const { return fault_; }

private:
    LoadFault fault_;
};

/// What one file may cost, so that a small file cannot take much time or memory. Throws `Damaged` when spent.
class Budget {
public:
    void Inflate(std::size_t bytes) {
        Spend(inflated_, bytes, "its parts unpack to more than 320 MB, the most that is read");
    }
    void Hold(std::size_t bytes) {
        Spend(held_, bytes, "it would take more than the 400 MB of memory that a workbook may");
    }

private:
    static void Spend(std::size_t& left, std::size_t bytes, const char* excess) {
        if (bytes > left) throw Damaged(excess, LoadFault::TooLarge);
        left -= bytes;
    }

    std::size_t inflated_ = std::size_t{320} << 20;
    std::size_t held_ = std::size_t{400} << 20;
};

/// Names and values in turn, ending in null.
using Attributes = const char* const*;

/// Null when there is no such attribute.
const char* FindAttribute(Attributes attributes, std::string_view name);

class XmlHandler {
public:
    /// Elements of the spreadsheet namespace come without a prefix, however the file spells them.
    virtual void Start(const char* name, Attributes attributes) = 0;
    virtual void End(const char* name) = 0;
    /// A text may come in pieces.
    virtual void Text(std::string_view piece) = 0;

protected:
    ~XmlHandler() = default;
};

/// Fills the buffer as far as it can and gives the count; 0 at the end.
using ByteSource = std::function<std::size_t(std::span<char>)>;

/// Throws `Damaged` for malformed XML, absurd nesting and any document type, and so for any entity.
void ParseXml(const ByteSource& source, XmlHandler& handler);

/// Adds a piece to a text; throws `Damaged` when that outgrows anything that a workbook holds.
inline void CollectText(std::string& text, std::string_view piece) {
    constexpr std::size_t kMaxTextBytes = 16 << 20;
    if (text.size() + piece.size() > kMaxTextBytes) throw Damaged("an XML text is too long");
    text += piece;
}

}  // namespace ledgerbridge::spreadsheet::xlsx
