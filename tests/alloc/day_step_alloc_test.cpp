// The day step allocates nothing on an ordinary day: only chart labels, questions and diary
// lines need new memory. Counted by replacing the global allocation functions in this binary.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/data/save_data.h"
#include "core/util/log.h"
#include "support/recording.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
            const long before = g_allocations.load();
            city.NewDay();
            const long made = g_allocations.load() - before;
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
