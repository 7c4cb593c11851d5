/*
 * Checks that a replaced key keeps its place, while one erased and added again, here "a", moves to
 * the end.
 */
#include <gtest/gtest.h>

#include "core/util/ordered_map.h"

TEST(OrderedMap, KeepsInsertionOrderAndPlaceOnReplace) {
    qm::OrderedMap<std::string, int> m;
    m["b"] = 1;
    m["a"] = 2;
    m.insert_or_assign("b", 3);
    m["c"] = 4;
    m.erase("a");
    m["a"] = 5;
    std::vector<std::pair<std::string, int>> got(m.begin(), m.end());
    std::vector<std::pair<std::string, int>> want{{"b", 3}, {"c", 4}, {"a", 5}};
    EXPECT_EQ(got, want);
}
