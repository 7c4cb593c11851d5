// The day step allocates nothing on an ordinary day: only chart labels, questions and diary
// lines need new memory. Counted by replacing the global allocation functions in this binary.
#include <gtest/gtest.h>

#include "core/data/save_data.h"
#include "core/util/log.h"
#include "support/allocation_count.h"
#include "support/recording.h"

namespace qm {
namespace {

class DayStepMemory : public ::testing::Test {
protected:
    void SetUp() override { log::SetMinimumLevel(log::Level::Warning); }
    void TearDown() override { log::SetMinimumLevel(log::Level::Info); }

    // Allocations made by each day step of a city, after a year to settle in, on the days that
    // are neither a month start nor the vagrants' day.
    std::vector<long> OrdinaryDays(SaveData& city, int days) {
        for (int i = 0; i < 360; ++i)
            city.NewDay();
        std::vector<long> counts;
        for (int i = 0; i < days; ++i) {
            const int next = city.time.get("day") + 1;
            const long before = test::Allocations();
            city.NewDay();
            const long made = test::Allocations() - before;
            if (next <= 30 && next != 12) counts.push_back(made);
        }
        return counts;
    }
};

TEST_F(DayStepMemory, ANewCitysOrdinaryDayAllocatesNothing) {
    test::TestWorld world;
    SaveData city(world.services);
    for (long made : OrdinaryDays(city, 120))
        ASSERT_EQ(made, 0);
}

TEST_F(DayStepMemory, TheDebugCitysOrdinaryDayAllocatesNothing) {
    test::TestWorld world(3, /*debug=*/true);
    SaveData city(world.services);
    city.armyInactive[0] = 300;
    for (long made : OrdinaryDays(city, 120))
        ASSERT_EQ(made, 0);
}

TEST_F(DayStepMemory, AMarchingColumnOnlyAddsItsDiaryLine) {
    test::TestWorld world;
    SaveData city(world.services);
    city.adventure.SetStart(0, world.excel, city.time);
    city.adventure.nowStatus = AdventureInfo::NowStatus::Sleep;
    for (long made : OrdinaryDays(city, 120))
        ASSERT_LE(made, 2);  // the line and its place in the diary
}

}  // namespace
}  // namespace qm
