#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>

#include "platform/lattice/cstring.h"

namespace ledgerbridge {

/// A hash map with text keys, for look-ups whose order never shows.
template <class T>
using TextMap = std::unordered_map<CString, T, TextHash, std::equal_to<>>;

/// The value of `key` in a map, or a default-constructed one.
template <class Map>
typename Map::mapped_type ValueOrDefault(const Map& map, const CString& key) {
    const auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

/// A hash map with text keys that is walked in insertion order, so that the same input gives the same
/// report. References to its values stay valid when more are added.
template <class T>
class InsertionMap {
public:
    /// The value of `key`, added at the end when it is new.
    T& operator[](TextView key) {
        if (T* found = Find(key)) return *found;
        positions_.emplace(key, entries_.size());
        return entries_.emplace_back(key, T{}).second;
    }

    const T* Find(TextView key) const {
        const auto found = positions_.find(key);
        return found == positions_.end() ? nullptr : &entries_[found->second].second;
    }
    T* Find(TextView key) { return const_cast<T*>(std::as_const(*this).Find(key)); }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::deque<std::pair<CString, T>> entries_;
    TextMap<std::size_t> positions_;
};

}  // namespace ledgerbridge
