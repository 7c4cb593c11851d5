/*
 * Drives the city through its calendar and checks what each day, month and year brings. NewDay is
 * the main entry: it moves the date on, repairs broken numbers, settles the day's income and, when
 * a month begins, fills the charts and rolls the monthly counters. CityRefresh is also called
 * alone where only taxes and the money limits matter. Popups, saves and events are read from the
 * recording dialogs and host, and the scripted random source fixes or reseeds the draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "core/data/save_data.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::Keys;

class DayCycle : public ::testing::Test {
protected:
    // Sets month and day directly, then lets the season catch up with them. The year is left as it
    // was.
    void SetDate(int month, int day) {
        city.time["month"] = month;
        city.time["day"] = day;
        city.UpgradeSeason();
    }
    test::TestWorld world;
    SaveData city{world.services};
};

TEST_F(DayCycle, TheFirstMonthStartComesAfterNineDays) {
    // Eight days end on the 30th, so a new city begins on the 22nd of the 7th month and the ninth
    // day crosses into the 8th.
    for (int i = 0; i < 8; ++i)
        city.NewDay();
    EXPECT_EQ(city.time.get("month"), 7);
    EXPECT_EQ(city.time.get("day"), 30);
    EXPECT_TRUE(city.chartDataMoney.empty());
    // Read before the ninth day, because the charts record what the city held before that day's
    // income and upkeep.
    const float money = city.resource.get("money");
    const float people = city.human;
    city.NewDay();
    EXPECT_EQ(city.time.get("month"), 8);
    EXPECT_EQ(city.time.get("day"), 1);
    EXPECT_EQ(city.time.get("season"), 2);
    EXPECT_EQ(Keys(city.chartDataMoney), std::vector<std::string>{"8月"});
    EXPECT_EQ(city.chartDataMoney.get("8月"), static_cast<int>(money));
    EXPECT_EQ(city.chartDataPeople.get("8月"), static_cast<int>(people));
    EXPECT_EQ(Keys(city.chartDataBaby), std::vector<std::string>{"8月"});
    EXPECT_EQ(world.host.monthEvents, 1);
    EXPECT_EQ(world.host.dayEvents, 1 + 9);
}

TEST_F(DayCycle, AugustBringsTheFarmSubsidy) {
    SetDate(7, 30);
    city.time["year"] = 17;
    city.human = 0;  // no tax, so the day's earnings are the subsidy alone
    // Scripts the subsidy draw, which makes the amount in the popup and in the balance exact.
    world.random.ints = {61};
    const float before = city.resource.get("money");
    city.NewDay();
    ASSERT_EQ(world.dialogs.popups.size(), 1u);
    EXPECT_EQ(world.dialogs.popups[0].kind, "remind");
    EXPECT_EQ(world.dialogs.popups[0].text, "17年的王国农业补贴到账啦！共计61金币。");
    EXPECT_FLOAT_EQ(world.dialogs.popups[0].rate, 1.8f);
    EXPECT_FLOAT_EQ(city.moneyGot, 61);
    // The day's building upkeep is also taken from the money, while moneyGot counts income only.
    EXPECT_FLOAT_EQ(city.resource.get("money"), before + 61 - city.moneyBuildConsume);
    // Once a year: no subsidy at the next month start.
    world.dialogs.popups.clear();
    for (int i = 0; i < 30; ++i)
        city.NewDay();
    EXPECT_EQ(city.time.get("month"), 9);
    // Other popups may appear in these days; only the word for the subsidy is ruled out.
    for (const auto& p : world.dialogs.popups)
        EXPECT_EQ(p.text.find("补贴"), std::string::npos);
}

TEST_F(DayCycle, SubsidyIsDrawnFromFiftyToSeventyFour) {
    const std::regex toast(R"(\d+年的王国农业补贴到账啦！共计(\d+)金币。)");
    // Each seed replays the same month change in the same city. The subsidy popup must be the last
    // one of that day, since back() is what gets matched.
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        world.random.Seed(seed);
        SetDate(7, 30);
        world.dialogs.popups.clear();
        city.NewDay();
        std::smatch m;
        ASSERT_FALSE(world.dialogs.popups.empty());
        // The match results refer into this string, so it has to be a named copy that outlives
        // them.
        const std::string text = world.dialogs.popups.back().text;
        ASSERT_TRUE(std::regex_match(text, m, toast)) << text;
        const int n = std::stoi(m[1]);
        EXPECT_GE(n, 50);
        EXPECT_LE(n, 74);
    }
}

TEST_F(DayCycle, ChartsKeepTheLastTwelveMonthStartsOldestFirst) {
    SetDate(7, 30);
    // Each pass begins on the 30th: one day enters the next month and 29 more reach its 30th.
    // Thirteen starts against twelve places push out the first 8月, which is why the labels open
    // with 9月.
    for (int start = 0; start < 13; ++start) {
        // The fraction shows that charts cut and do not round. The last pass sets 1012.75, which
        // must be charted as 1012 and not 1013.
        city.resource["money"] = 1000.75f + static_cast<float>(start);
        city.monthNewBaby = 2.5f + static_cast<float>(start);
        city.NewDay();
        for (int i = 0; i < 29; ++i)
            city.NewDay();
    }
    const std::vector<std::string> labels = {"9月", "10月", "11月", "12月", "1月", "2月",
                                             "3月", "4月",  "5月",  "6月",  "7月", "8月"};
    for (const auto* chart : {&city.chartDataMoney, &city.chartDataPeople, &city.chartDataBaby}) {
        EXPECT_EQ(Keys(*chart), labels);
    }
    // The 13th start (8月 again) read the money held at the end of the day before it.
    EXPECT_EQ(city.chartDataMoney.get("8月"), 1012);
    EXPECT_EQ(city.chartDataMoney.get("9月"), 1001);
    // The birth chart holds the month just ended under the label of the month beginning.
    EXPECT_EQ(city.chartDataBaby.get("8月"), 14);
    EXPECT_EQ(world.host.monthEvents, 13);
}

TEST_F(DayCycle, MonthCountersRollOver) {
    SetDate(3, 30);
    city.monthDead = 3.5f;
    city.monthNewBaby = 1.25f;
    city.monthNewBabyAll = 2;
    city.monthNewBabyDead = 0.75f;
    city.NewDay();
    EXPECT_FLOAT_EQ(city.lastMonthDead, 3.5f);
    EXPECT_FLOAT_EQ(city.lastMonthNewBaby, 1.25f);
    EXPECT_FLOAT_EQ(city.lastMonthNewBabyAll, 2);
    EXPECT_FLOAT_EQ(city.lastMonthNewBabyDead, 0.75f);
    // 1.25 births are cut to 1 and filed under the month that begins.
    EXPECT_EQ(city.chartDataBaby.get("4月"), 1);
    // This month's counters hold only the first day's figures.
    EXPECT_LT(city.monthDead, 1);
    // Births in total are the surviving babies plus those that died, and this must hold again
    // right after the reset.
    EXPECT_FLOAT_EQ(city.monthNewBabyAll, city.monthNewBaby + city.monthNewBabyDead);
}

TEST_F(DayCycle, YearsTurnAfterDecember) {
    // One day from the end of December has to move year, month and season together.
    SetDate(12, 30);
    city.time["year"] = 20;
    city.NewDay();
    EXPECT_EQ(city.time.get("year"), 21);
    EXPECT_EQ(city.time.get("month"), 1);
    EXPECT_EQ(city.time.get("season"), 3);
}

TEST_F(DayCycle, SavesOnEveryThirdDayAndOnTheDayAMonthEnds) {
    // From day 22: the days whose number (before a rollover) leaves 1 after division by 3.
    std::vector<std::string> savedOn;
    for (int i = 0; i < 40; ++i) {
        const int saves = world.host.saves;
        // The number the day would have before a rollover. From the 30th this is 31, which leaves
        // 1 when divided by 3, so the month's last step saves; the next save comes on the 4th.
        const int day = city.time.get("day") + 1;
        city.NewDay();
        // saves is a running total, so a change across the call marks a day that saved.
        if (world.host.saves != saves) savedOn.push_back(std::to_string(day));
    }
    EXPECT_EQ(savedOn, (std::vector<std::string>{"25", "28", "31", "4", "7", "10", "13", "16", "19",
                                                 "22", "25", "28", "31"}));
}

TEST_F(DayCycle, ASavedThirtyFirstRollsOverNextDay) {
    // A loaded date may already lie past the 30th. Starting from 32 shows that the rollover tests
    // for going beyond the month's end and not for one exact number.
    for (int day : {31, 32}) {
        SetDate(5, day);
        city.NewDay();
        EXPECT_EQ(city.time.get("month"), 6) << day;
        EXPECT_EQ(city.time.get("day"), 1) << day;
    }
}

TEST_F(DayCycle, SeasonProgressFollowsTheDate) {
    SetDate(7, 30);
    city.NewDay();  // 8月1日, autumn
    // The 30 days of 7月 plus the first of 8月 make 31 of the season's 90 days.
    EXPECT_FLOAT_EQ(city.seasonHappen, 31.0f / 90);
    SetDate(12, 30);
    city.NewDay();  // 1月1日, winter
    EXPECT_FLOAT_EQ(city.seasonHappen, (30.0f + 1 - 270 - 30) / 90);
}

TEST_F(DayCycle, AMonthOutsideTheCalendarKeepsItsSeason) {
    // No season covers month 13, so the stored season must stay while the day still advances.
    city.time["month"] = 13;
    city.time["day"] = 5;
    city.time["season"] = 1;
    city.NewDay();
    EXPECT_EQ(city.time.get("season"), 1);
    EXPECT_EQ(city.time.get("day"), 6);
}

TEST_F(DayCycle, BrokenNumbersAreRepairedFirst) {
    city.resource["wood"] = NAN;
    city.resource["stoneMax"] = NAN;
    city.human = NAN;
    city.NewDay();
    EXPECT_FALSE(std::isnan(city.resource.get("wood")));
    EXPECT_FLOAT_EQ(city.human, 0);
    // Walks through all stocks and limits, since one NaN used in a sum would spread to other
    // entries.
    for (const auto& [key, amount] : city.resource)
        EXPECT_FALSE(std::isnan(amount)) << key;
    // A negative population is brought to 0 just like a NaN one.
    city.human = -4;
    city.NewDay();
    EXPECT_FLOAT_EQ(city.human, 0);
}

TEST_F(DayCycle, TaxesAreATenthOfTheResidentsAndMoneyStaysInItsLimits) {
    city.resource["money"] = 100;
    city.CityRefresh();
    // city.human is read after the refresh, so the tax is a tenth of the population the refresh
    // ends with.
    EXPECT_FLOAT_EQ(city.moneyGot, city.human * 0.1f);
    EXPECT_FLOAT_EQ(city.resourceProduct.get("money"), city.human * 0.1f);
    EXPECT_FLOAT_EQ(city.resource.get("money"), 100 + city.human * 0.1f);

    // Ample shelter and bread keep enough residents for a tax above 10, the room left under the
    // money limit.
    city.shelter = 1000;
    city.human = 200;
    city.resource["bread"] = 1000;
    city.resource["money"] = city.resource.get("moneyMax") - 10;
    city.CityRefresh();
    // Makes sure that the tax really overshoots the limit; otherwise the check below would not
    // exercise the cap.
    EXPECT_GT(city.human * 0.1f, 10);
    EXPECT_FLOAT_EQ(city.resource.get("money"), city.resource.get("moneyMax"));

    // With no taxpayers nothing lifts the debt, so reaching 0 shows the lower bound at work.
    city.human = 0;
    city.resource["money"] = -5;
    city.CityRefresh();
    EXPECT_FLOAT_EQ(city.resource.get("money"), 0);
}

TEST_F(DayCycle, DayStatisticsStartFromZero) {
    // Values left from a day before; if NewDay did not clear them, they would add to the new day's
    // figures.
    city.moneyGot = 99;
    city.foodConsume = 99;
    city.moneyArmyConsume = 99;
    city.resourceProduct["steel"] = 5;
    // Taken before the day because food is charged for the residents at its start, while the tax
    // below uses the count at its end.
    const float residents = city.human;
    city.NewDay();
    EXPECT_FLOAT_EQ(city.resourceProduct.get("steel"), 0);
    EXPECT_FLOAT_EQ(city.foodConsume, residents * 0.2f);  // fed: each ate 0.2
    EXPECT_FLOAT_EQ(city.moneyArmyConsume, 0);            // no soldiers
    EXPECT_FLOAT_EQ(city.moneyGot, city.human * 0.1f);    // taxes alone
    EXPECT_EQ(city._configDict.oneDay, world.excel.Const.oneDay);
}

}  // namespace
}  // namespace qm
