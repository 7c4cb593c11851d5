#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/util/ordered_map.h"
#include "support/case_name.h"

namespace {

using qm::test::PrintTo;
using Map = qm::OrderedMap<std::string, int>;
using Entries = std::vector<std::pair<std::string, int>>;

Map Of(const Entries& entries) {
    Map map;
    for (const auto& [key, value] : entries)
        map.insert_or_assign(key, value);
    return map;
}

// What merge must match: insert_or_assign for each entry in turn.
Map OneByOne(Map map, const Entries& incoming) {
    for (const auto& [key, value] : incoming)
        map.insert_or_assign(key, value);
    return map;
}

Entries Contents(const Map& map) {
    return Entries(map.begin(), map.end());
}

struct MergeCase {
    const char* name;
    Entries before;
    Entries incoming;
    Entries want;
};

class OrderedMapMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(OrderedMapMerge, ActsAsInsertOrAssignInTurn) {
    const MergeCase& c = GetParam();
    Map map = Of(c.before);
    map.merge(c.incoming);
    EXPECT_EQ(Contents(map), c.want);
    EXPECT_EQ(map, OneByOne(Of(c.before), c.incoming));
}

INSTANTIATE_TEST_SUITE_P(
    Map, OrderedMapMerge,
    ::testing::Values(MergeCase{"NothingIncoming", {{"b", 1}, {"a", 2}}, {}, {{"b", 1}, {"a", 2}}},
                      MergeCase{"IntoEmptyKeepsTextOrder",
                                {},
                                {{"z", 1}, {"a", 2}, {"m", 3}},
                                {{"z", 1}, {"a", 2}, {"m", 3}}},
                      MergeCase{"KnownKeyKeepsItsPlace",
                                {{"wood", 1}, {"food", 2}, {"gold", 3}},
                                {{"gold", 30}, {"wood", 10}},
                                {{"wood", 10}, {"food", 2}, {"gold", 30}}},
                      MergeCase{"NewKeysGoAfterInTextOrder",
                                {{"m", 1}},
                                {{"z", 2}, {"m", 5}, {"a", 3}},
                                {{"m", 5}, {"z", 2}, {"a", 3}}},
                      MergeCase{"RepeatKeepsFirstPlaceLastValue",
                                {{"k", 0}},
                                {{"b", 1}, {"a", 2}, {"b", 3}, {"k", 4}, {"k", 5}, {"b", 6}},
                                {{"k", 5}, {"b", 6}, {"a", 2}}}),
    qm::test::CaseName());

// Many keys, shuffled, half already present and a third repeated: the order and the
// values must be exactly those of inserting one by one.
TEST(OrderedMapMergeMany, MatchesInsertOrAssign) {
    Entries before;
    for (int i = 0; i < 2000; i += 2)
        before.emplace_back("r" + std::to_string((i * 7919) % 2003), i);
    Entries incoming;
    for (int i = 0; i < 3000; ++i)
        incoming.emplace_back("r" + std::to_string((i * 104729) % 2503), -i);
    Map map = Of(before);
    map.merge(incoming);
    EXPECT_EQ(map, OneByOne(Of(before), incoming));
}

TEST(OrderedMapMergeMany, WorksOnWholeNumberKeys) {
    qm::OrderedMap<int, std::string> map;
    map.insert_or_assign(10, "ten");
    map.insert_or_assign(2, "two");
    map.merge({{9, "nine"}, {2, "TWO"}, {100, "hundred"}, {9, "NINE"}});
    using IntEntries = std::vector<std::pair<int, std::string>>;
    const IntEntries want = {{10, "ten"}, {2, "TWO"}, {9, "NINE"}, {100, "hundred"}};
    EXPECT_EQ(IntEntries(map.begin(), map.end()), want);
}

}  // namespace
