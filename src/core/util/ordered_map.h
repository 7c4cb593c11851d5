#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace qm {

// A map that keeps its entries in the order they were added; replacing a value keeps
// the entry's place. The game's maps are small (a few dozen entries at most) and their
// order is visible (save text, charts, lists), so a flat vector serves best. A file can
// hold any number of keys, though: loading goes through merge(), not a lookup per key.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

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
    void clear() { entries_.clear(); }

    template <class Key>
    iterator find(const Key& key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& e) { return e.first == key; });
    }
    template <class Key>
    const_iterator find(const Key& key) const {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const value_type& e) { return e.first == key; });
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
        entries_.emplace_back(K(key), V{});
        return entries_.back().second;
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
        entries_.emplace_back(K(key), std::move(value));
        return entries_.back().second;
    }

    // Does what insert_or_assign would for each entry in turn (a repeated key keeps the
    // place of its first and the value of its last), in n log n for n entries in all.
    // Keys need a strict weak order that agrees with ==.
    void merge(std::vector<value_type> incoming) {
        if (incoming.empty()) return;
        std::vector<std::size_t> known(entries_.size());
        std::iota(known.begin(), known.end(), std::size_t{0});
        std::sort(known.begin(), known.end(), [&](std::size_t a, std::size_t b) {
            return entries_[a].first < entries_[b].first;
        });
        std::vector<std::size_t> byKey(incoming.size());
        std::iota(byKey.begin(), byKey.end(), std::size_t{0});
        std::stable_sort(byKey.begin(), byKey.end(), [&](std::size_t a, std::size_t b) {
            return incoming[a].first < incoming[b].first;
        });

        // For each new key: where it first came, and which repeat holds its value.
        std::vector<std::pair<std::size_t, std::size_t>> added;
        for (std::size_t run = 0; run < byKey.size();) {
            const K& key = incoming[byKey[run]].first;
            std::size_t end = run + 1;
            while (end < byKey.size() && !(key < incoming[byKey[end]].first))
                ++end;
            const std::size_t last = byKey[end - 1];
            const auto hit = std::lower_bound(
                known.begin(), known.end(), key,
                [&](std::size_t at, const K& k) { return entries_[at].first < k; });
            if (hit != known.end() && !(key < entries_[*hit].first)) {
                entries_[*hit].second = std::move(incoming[last].second);
            } else {
                added.emplace_back(byKey[run], last);
            }
            run = end;
        }
        std::sort(added.begin(), added.end());
        entries_.reserve(entries_.size() + added.size());
        for (const auto& [first, last] : added)
            entries_.push_back(std::move(incoming[last]));
    }

    template <class Key>
    bool erase(const Key& key) {
        auto it = find(key);
        if (it == end()) return false;
        entries_.erase(it);
        return true;
    }
    iterator erase(iterator it) { return entries_.erase(it); }
    iterator erase(const_iterator it) { return entries_.erase(it); }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> entries_;
};

}  // namespace qm
