#pragma once

#include <algorithm>
#include <cstddef>

namespace ledgerbridge {

/// Asks the system for large pages under memory that is about to be filled. A hint, ignored for small blocks.
void PreferLargePages(void* block, std::size_t bytes);

/// Makes room for `count` more elements in a string or vector that may grow to megabytes. Filling fresh
/// memory page by page can cost more than all the work on its contents.
template <class Container>
void ReserveMore(Container& container, std::size_t count) {
    if (container.capacity() - container.size() >= count) return;
    Container larger;
    larger.reserve(container.size() + std::max(count, container.size()));
    PreferLargePages(larger.data(), larger.capacity() * sizeof(typename Container::value_type));
    larger.resize(container.size());
    std::move(container.begin(), container.end(), larger.begin());
    container.swap(larger);
}

}  // namespace ledgerbridge
