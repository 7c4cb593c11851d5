#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace qm {

// A map that keeps its entries in the order they were added; replacing a value keeps
// the entry's place. The game's maps are small (a few dozen entries at most) and their
// order is visible (save text, charts, lists), so a flat vector serves best. A file can
// hold any number of keys, though, so past kIndexFrom entries a sorted index takes over
// the lookups: loading n keys stays n log n whatever the file repeats.
// Keys need a strict weak order that agrees with ==; an entry's key must not be changed
// through an iterator.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    static constexpr std::size_t kIndexFrom = 32;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& e : entries)
            insert_or_assign(e.first, e.second);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }

    template <class Key>
    iterator find(const Key& key) {
        return entries_.begin() + static_cast<std::ptrdiff_t>(Position(key));
    }
    template <class Key>
    const_iterator find(const Key& key) const {
        return entries_.begin() + static_cast<std::ptrdiff_t>(Position(key));
    }
    template <class Key>
    bool contains(const Key& key) const {
        return find(key) != end();
    }

    // The entry under key, added at the end with a default value when missing.
    template <class Key>
    V& operator[](const Key& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        return Append(K(key), V{});
    }

    // The value under key, or fallback when there is none.
    template <class Key>
    V get(const Key& key, V fallback = V{}) const {
        auto it = find(key);
        return it == end() ? fallback : it->second;
    }

    template <class Key>
    V& insert_or_assign(const Key& key, V value) {
        auto it = find(key);
        if (it != end()) {
            it->second = std::move(value);
            return it->second;
        }
        return Append(K(key), std::move(value));
    }

    template <class Key>
    bool erase(const Key& key) {
        auto it = find(key);
        if (it == end()) return false;
        erase(it);
        return true;
    }
    iterator erase(iterator it) { return erase(const_iterator(it)); }
    iterator erase(const_iterator it) {
        const auto at = static_cast<std::size_t>(it - entries_.cbegin());
        if (!index_.empty()) {
            index_.erase(entries_[at].first);
            for (auto& [key, place] : index_) {
                if (place > at) --place;
            }
        }
        auto next = entries_.erase(it);
        if (entries_.size() < kIndexFrom) index_.clear();
        return next;
    }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    // Where key is, or size() when it is missing.
    template <class Key>
    std::size_t Position(const Key& key) const {
        if (index_.empty()) {
            const auto it = std::find_if(entries_.begin(), entries_.end(),
                                         [&](const value_type& e) { return e.first == key; });
            return static_cast<std::size_t>(it - entries_.begin());
        }
        const auto hit = index_.find(key);
        return hit == index_.end() ? entries_.size() : hit->second;
    }

    V& Append(K key, V value) {
        entries_.emplace_back(std::move(key), std::move(value));
        if (!index_.empty()) {
            index_.emplace(entries_.back().first, entries_.size() - 1);
        } else if (entries_.size() >= kIndexFrom) {
            for (std::size_t at = 0; at < entries_.size(); ++at)
                index_.emplace(entries_[at].first, at);
        }
        return entries_.back().second;
    }

    std::vector<value_type> entries_;
    // Empty below kIndexFrom entries; from there, every key and its place in entries_.
    std::map<K, std::size_t, std::less<>> index_;
};

}  // namespace qm
