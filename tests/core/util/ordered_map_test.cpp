/*
 * Drives OrderedMap and a plain vector of pairs through the same repeatable sets and erases and
 * requires them to agree. Each parameter set fixes how many keys, steps and erases there are; one
 * map is keyed by a string, a second by the number inside that string. The string map's lookups
 * and size are compared after each step, the order of both maps' entries at the end. A separate
 * test covers copying, equality and clearing with a hundred entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/util/ordered_map.h"
#include "support/case_name.h"

namespace {

using qm::test::PrintTo;

// The behaviour to keep: a plain list searched from the front.
template <class K, class V>
class ReferenceMap {
public:
    // Overwriting leaves an entry in its place and a new key goes to the back. A key erased and
    // set again therefore moves to the end, which is the order the map has to reproduce.
    void Set(const K& key, const V& value) {
        const auto it = Find(key);
        if (it != entries.end()) {
            it->second = value;
        } else {
            entries.emplace_back(key, value);
        }
    }
    void Erase(const K& key) {
        const auto it = Find(key);
        if (it != entries.end()) entries.erase(it);
    }
    typename std::vector<std::pair<K, V>>::iterator Find(const K& key) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const auto& e) { return e.first == key; });
    }
    std::vector<std::pair<K, V>> entries;
};

struct ChurnCase {
    const char* name;
    int keys;  // how many different keys the steps draw from
    int steps;
    int eraseOneIn;  // one step in this many erases
};

class OrderedMapChurn : public ::testing::TestWithParam<ChurnCase> {};

// Sets, reads and erases drawn from a fixed sequence, across the size where the index
// starts and stops: after every step the map must hold what the plain list holds.
TEST_P(OrderedMapChurn, MatchesAPlainList) {
    const ChurnCase& c = GetParam();
    qm::OrderedMap<std::string, int> map;
    qm::OrderedMap<int, int> byNumber;
    ReferenceMap<std::string, int> want;
    std::uint32_t state = 12345;
    // Steps a 32-bit generator whose multiplication wraps, then drops the low 8 bits, which repeat
    // with short periods, before reducing to 0..below-1. The bound must be above zero.
    const auto next = [&](int below) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
    };
    for (int step = 0; step < c.steps; ++step) {
        const int n = next(c.keys);
        const std::string key = "k" + std::to_string(n);
        if (next(c.eraseOneIn) == 0) {
            // The reference is asked before its own erase below; the other way round, the key
            // would always seem absent.
            EXPECT_EQ(map.erase(key), want.Find(key) != want.entries.end());
            byNumber.erase(n);
            want.Erase(key);
        } else if (step % 3 == 0) {
            map[key] = step;
            byNumber[n] = step;
            want.Set(key, step);
        } else {
            map.insert_or_assign(key, step);
            byNumber.insert_or_assign(n, step);
            want.Set(key, step);
        }
        const std::string probe = "k" + std::to_string(next(c.keys));
        const auto found = want.Find(probe);
        ASSERT_EQ(map.contains(probe), found != want.entries.end()) << "step " << step;
        if (found != want.entries.end()) {
            ASSERT_EQ(map.find(probe)->second, found->second);
        }
        ASSERT_EQ(map.size(), want.entries.size()) << "step " << step;
    }
    // Vector equality compares position by position, so this checks iteration order as well as
    // contents.
    const std::vector<std::pair<std::string, int>> got(map.begin(), map.end());
    EXPECT_EQ(got, want.entries);
    // Stops the test on a mismatch, because the loop below advances the map's iterator once per
    // reference entry and could run past the end.
    ASSERT_EQ(byNumber.size(), want.entries.size());
    auto number = byNumber.begin();
    for (const auto& [key, value] : want.entries) {
        EXPECT_EQ("k" + std::to_string(number->first), key);
        EXPECT_EQ(number->second, value);
        ++number;
    }
}

INSTANTIATE_TEST_SUITE_P(Map, OrderedMapChurn,
                         ::testing::Values(ChurnCase{"StaysSmall", 20, 400, 4},
                                           ChurnCase{"AroundTheIndexSize", 40, 2000, 3},
                                           ChurnCase{"GrowsLarge", 3000, 6000, 50},
                                           ChurnCase{"ShrinksAndGrowsAgain", 60, 4000, 2}),
                         qm::test::CaseName());

TEST(OrderedMapIndex, CopiesAndComparesByEntries) {
    qm::OrderedMap<std::string, int> large;
    for (int i = 0; i < 100; ++i)
        large["k" + std::to_string(i)] = i;
    qm::OrderedMap<std::string, int> copy = large;
    copy.erase("k0");
    copy["k0"] = 0;  // same entries, another order
    EXPECT_NE(copy, large);
    EXPECT_EQ(copy.begin()->first, "k1");
    EXPECT_EQ(copy.find("k50")->second, 50);
    // The original still starts with k0, so erasing from the copy did not reach it.
    EXPECT_EQ(large.find("k0"), large.begin());
    copy.clear();
    EXPECT_FALSE(copy.contains("k50"));
    copy["k50"] = 1;
    EXPECT_EQ(copy.size(), 1u);
}

}  // namespace
