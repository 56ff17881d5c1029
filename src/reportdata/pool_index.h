#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/lattice/memory.h"

namespace ledgerbridge {

/// A hash index over the positions of a pool's items. It is one flat table of eight bytes a slot, because
/// a large report pools a million values and a node for each would cost more than the values do.
class PoolIndex {
public:
    /// The position of an indexed item with this hash that `matches`. When there is none, indexes
    /// `newPosition` and gives that.
    template <class Matches>
    std::size_t FindOrAdd(std::uint64_t fullHash, std::size_t newPosition, Matches matches) {
        if (used_ * 4 >= slots_.size() * 3) Grow();
        const auto hash = static_cast<std::uint32_t>(fullHash * kSpread >> 32);
        Slot& slot = Probe(hash, [&](const Slot& it) { return it.hash == hash && matches(it.position); });
        if (slot.position == kFree) {
            slot = {hash, static_cast<std::uint32_t>(newPosition)};
            ++used_;
        }
        return slot.position;
    }

    void Clear() { *this = {}; }

private:
    static constexpr std::uint32_t kFree = UINT32_MAX;
    static constexpr std::size_t kFirstSize = 32;
    /// 2^64 over the golden ratio: spreads addresses and small numbers over all bits.
    static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15;

    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = kFree;
    };

    /// The first slot from the hash's place on that is free or `accepts`.
    template <class Accepts>
    Slot& Probe(std::uint32_t hash, Accepts accepts) {
        std::size_t at = std::uint64_t{hash} * slots_.size() >> 32;
        while (slots_[at].position != kFree && !accepts(slots_[at])) at = (at + 1) & (slots_.size() - 1);
        return slots_[at];
    }

    void Grow() {
        const std::vector<Slot> old = std::exchange(slots_, {});
        const std::size_t size = std::max(kFirstSize, old.size() * 2);
        ReserveMore(slots_, size);  // On large pages: every look-up lands somewhere else.
        slots_.resize(size);
        for (const Slot& slot : old) {
            if (slot.position != kFree) Probe(slot.hash, [](const Slot&) { return false; }) = slot;
        }
    }

    std::vector<Slot> slots_;  ///< A power of two of them.
    std::size_t used_ = 0;
};

}  // namespace ledgerbridge
