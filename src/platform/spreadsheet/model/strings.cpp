/*
 * Keeps a book's texts end to end in one buffer, with a hash index that lets equal texts share an
 * id, and compares names without regard to case. Texts that come in through `Add` alone stay out
 * of the index, so `Intern` does not find them.
 */
#include "platform/spreadsheet/model/strings.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/lattice/cstring.h"
#include "platform/lattice/memory.h"

namespace ledgerbridge::spreadsheet::model {
namespace {

struct Capitals {
    wchar_t first;
    wchar_t last;
    int toSmall;
};

// Each small letter takes as many UTF-8 bytes as its capital.
constexpr Capitals kCapitals[] = {{L'A', L'Z', 32}, {L'À', L'Ö', 32}, {L'Ø', L'Þ', 32},  {L'Α', L'Ω', 32},
                                  {L'А', L'Я', 32}, {L'Ⅰ', L'Ⅿ', 16}, {L'Ａ', L'Ｚ', 32}};

}  // namespace

TextId StringTable::Add(std::string_view text) {
    ReserveMore(bytes_, text.size());
    ReserveMore(starts_, 1);
    bytes_ += text;
    // One text's end is the next one's start, so `starts_` has one entry more than there are
    // texts.
    starts_.push_back(bytes_.size());
    return static_cast<TextId>(size() - 1);
}

TextId StringTable::Intern(std::string_view text) {
    // Growing at three quarters full leaves free slots, which end the probing below. An empty
    // table grows here too, as 0 >= 0.
    if (interned_ * 4 >= slots_.size() * 3) Grow();
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
    for (std::size_t at = hash;; ++at) {
        Slot& slot = slots_[at & (slots_.size() - 1)];
        if (slot.idPlusOne == 0) {
            slot = {hash, Add(text) + 1};
            ++interned_;
            return slot.idPlusOne - 1;
        }
        if (slot.hash == hash && (*this)[slot.idPlusOne - 1] == text) return slot.idPlusOne - 1;
    }
}

void StringTable::Grow() {
    const std::vector<Slot> old = std::exchange(slots_, {});
    const std::size_t size = old.empty() ? 256 : old.size() * 2;
    ReserveMore(slots_, size);
    slots_.resize(size);
    const std::size_t mask = size - 1;
    for (const Slot& slot : old) {
        if (slot.idPlusOne == 0) continue;
        // The mask has changed, so each slot is placed anew from its stored hash, without reading
        // the text.
        std::size_t at = slot.hash & mask;
        while (slots_[at].idPlusOne != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

std::string_view StringTable::Runs(TextId id) const {
    const auto found = runs_.find(id);
    return found == runs_.end() ? std::string_view() : found->second;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t length = 0;
    // Counts the bytes that start a character, and four-byte characters twice, as they take two
    // UTF-16 units.
    for (const unsigned char byte : utf8) length += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
    return length;
}

bool SameName(std::string_view a, std::string_view b) {
    // Comparing sizes first holds only while `kCapitals` pairs letters of equal byte length.
    return a.size() == b.size() && (a == b || NameKey(a) == NameKey(b));
}

std::string NameKey(std::string_view name) {
    CString key;
    for (wchar_t letter : CString::FromUtf8(name)) {
        const auto* capitals = std::ranges::find_if(
            kCapitals, [&](const Capitals& range) { return letter >= range.first && letter <= range.last; });
        if (capitals != std::end(kCapitals)) letter += capitals->toSmall;
        key += letter;
    }
    return key.ToUtf8();
}

}  // namespace ledgerbridge::spreadsheet::model
