/*
 * Narrows a block to the whole, aligned 2 MB pages inside it and advises huge pages there.
 */
#include "platform/lattice/memory.h"

#include <sys/mman.h>

#include <memory>

namespace ledgerbridge {

void PreferLargePages(void* block, std::size_t bytes) {
    constexpr std::size_t kLargePage = 2 << 20;
    // `std::align` moves `block` up and shrinks `bytes` to match; it gives null when no whole page
    // fits.
    if (std::align(kLargePage, kLargePage, block, bytes))
        madvise(block, bytes / kLargePage * kLargePage, MADV_HUGEPAGE);
}

}  // namespace ledgerbridge
