/*
 * Steps an expedition one day at a time through AdventureRefresh and checks where the column
 * stands, which state it is in and what its diary says. Within a day the messenger moves first, an
 * order he delivers takes effect, the column then moves by its possibly new state, and the day's
 * line goes on top of the diary. A fixed date and scripted draws let the tests compare whole diary
 * strings. The weather, new year and cutting tests skip the march and call AdventureAttackEvent
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/data/save_data.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

using March = AdventureInfo::NowStatus;
using Aim = AdventureInfo::SentryAim;

// Scripted draws; when the script runs out, the low end of the range asked, which makes
// every unscripted diary line the mild-weather one.
struct DrawLog : test::ScriptedRandom {
    DrawLog() { drawWhenEmpty = false; }
};

using Ranges = std::vector<std::pair<int, int>>;

const std::string kMild = "很温和的天气，很平静的路途，今日无事发生。";
const std::string kBored = "百无聊赖的士兵唱起了小调，淡淡的思乡愁绪弥漫在队伍中。";
const std::string kSunny = "阳光明媚，这贼老天晒得人心里发慌。";
const std::string kRain = "天阴沉沉的，雨滴落了下来。";
const std::string kRainScatters =
    "雨越下越大，士兵们被雨水淋得湿透，纷纷寻找避雨之处，队伍弥散而去。";
const std::string kRainLightning = "雨越下越大，一位士兵被雷电劈中，军队四处炸散逃窜，混乱不堪。";
const std::string kRainStops =
    "这场雨刚刚揭开序幕，就消散无影了，太阳重新露出来，温暖的光束照射在土地上。";

// The day's line on the fixture's date (month 4) with the unscripted weather.
const std::string kMildLine = "4月，" + kMild + "\n";

class ExpeditionMarch : public ::testing::Test {
protected:
    // The date avoids the first of January, which would put a second line in the diary. Earlier
    // draws are forgotten because tests compare intRanges exactly and must see just the draws of
    // their own steps.
    void SetUp() override {
        city.time["year"] = 20;
        city.time["month"] = 4;
        city.time["day"] = 9;
        city.time["season"] = 0;
        draws.Forget();
    }
    // A column under way to target 0, standing at distance d.
    void Marching(March status, int distance) {
        AdventureInfo& a = city.adventure;
        // SetStart has to run first: it picks the target and writes its own departure line, and
        // the values set below must replace what it leaves behind.
        a.SetStart(0, world.excel, city.time);
        a.nowStatus = status;
        a.nowDistance = distance;
        a.logs = "旧\n";
    }

    test::TestWorld world;
    DrawLog draws;
    // Members are built in the order they are declared, so world and draws must stand above
    // services, and services above city.
    CoreServices services{world.excel, draws, world.dialogs, world.host};
    SaveData city{services};
};

// The target lies at 5, so the comparison turns true on step 5 and is still true on step 6.
// Reaching the distance neither stops the column nor ends the expedition.
TEST_F(ExpeditionMarch, OffersTheBattleAfterTheFifthStepAndMarchesOn) {
    ASSERT_EQ(world.excel.adventure[0].distance, 5);
    AdventureInfo& a = city.adventure;
    a.SetStart(0, world.excel, city.time);
    const std::string started = a.logs;
    for (int step = 1; step <= 6; ++step) {
        city.AdventureRefresh();
        EXPECT_EQ(a.nowDistance, step);
        EXPECT_EQ(a.nowDistance >= a.allDistance, step >= 5) << step;
    }
    EXPECT_EQ(a.adventureID, 0);
    std::string diary;
    for (int line = 0; line < 6; ++line)
        diary += kMildLine;
    EXPECT_EQ(a.logs, diary + started);
}

// An adventureID of -1 means no expedition is under way; a refresh then leaves even a waiting
// recall order as it is.
TEST_F(ExpeditionMarch, NothingHappensWithoutAnExpedition) {
    AdventureInfo& a = city.adventure;
    a.adventureID = -1;
    a.sentryAim = Aim::Back;
    a.nowDistance = 3;
    a.logs = "旧\n";
    city.AdventureRefresh();
    EXPECT_EQ(a.sentryAim, Aim::Back);
    EXPECT_EQ(a.sentryDistance, 0);
    EXPECT_EQ(a.nowDistance, 3);
    EXPECT_EQ(a.nowStatus, March::Attack);
    EXPECT_EQ(a.logs, "旧\n");
    EXPECT_TRUE(draws.intRanges.empty());
}

// The messenger covers 2 units while the column stands at 0, so the recall arrives at once and the
// column moves back from 0 to -1. Home is therefore a distance of 0 or less, not exactly 0. The
// withdrawal line is written before the day's line and ends up under it.
TEST_F(ExpeditionMarch, ARecallRightAfterTheStartIsHomeInTheNextStep) {
    AdventureInfo& a = city.adventure;
    a.SetStart(0, world.excel, city.time);
    a.sentryAim = Aim::Back;
    city.AdventureRefresh();
    EXPECT_EQ(a.nowStatus, March::Back);
    EXPECT_EQ(a.sentryAim, Aim::Empty);
    EXPECT_EQ(a.sentryDistance, 0);
    EXPECT_EQ(a.nowDistance, -1);
    EXPECT_EQ(a.adventureID, -1);
    EXPECT_EQ(a.logs, kMildLine + "20年4月9日，部队撤退归乡……\n20年4月9日，部队出发了。\n");
}

struct ReturnCase {
    const char* name;
    int distance;
    bool home;
};

class ExpeditionReturn : public ExpeditionMarch,
                         public ::testing::WithParamInterface<ReturnCase> {};

// From 1 the step lands on 0, which clears adventureID and adds the withdrawal line; from 2 it
// lands on 1 and the march home goes on.
TEST_P(ExpeditionReturn, ComesHomeAtDistanceZeroWithTheDaysLineOnTop) {
    const ReturnCase& c = GetParam();
    Marching(March::Back, c.distance);
    city.AdventureRefresh();
    const AdventureInfo& a = city.adventure;
    EXPECT_EQ(a.nowDistance, c.distance - 1);
    EXPECT_EQ(a.adventureID, c.home ? -1 : 0);
    EXPECT_EQ(a.logs, kMildLine + (c.home ? "20年4月9日，部队撤退归乡……\n" : "") + "旧\n");
}

INSTANTIATE_TEST_SUITE_P(Expedition, ExpeditionReturn,
                         ::testing::Values(ReturnCase{"FromOne", 1, true},
                                           ReturnCase{"FromTwo", 2, false}),
                         test::CaseName());

// An unknown state costs the column a day: it is set to Back, but it neither moves nor draws any
// weather until the next refresh.
TEST_F(ExpeditionMarch, AnInvalidStateTurnsTheColumnBackWithoutADiaryLine) {
    Marching(static_cast<March>(7), 3);
    test::LogCapture log;
    city.AdventureRefresh();
    const AdventureInfo& a = city.adventure;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, log::Level::Error);
    EXPECT_EQ(log.lines[0].second, "已无效的部队状态。为保证士兵的生命安全，部队将进入撤退状态");
    EXPECT_EQ(a.nowStatus, March::Back);
    EXPECT_EQ(a.nowDistance, 3);
    EXPECT_EQ(a.logs, "旧\n");
    EXPECT_TRUE(draws.intRanges.empty());

    city.AdventureRefresh();  // and the next day it marches home
    EXPECT_EQ(a.nowDistance, 2);
    EXPECT_EQ(a.logs, kMildLine + "旧\n");
}

struct TimingCase {
    const char* name;
    March status;
    int distance;  // where the column stands when the messenger leaves
    int wantSteps;
};

class MessengerTiming : public ExpeditionMarch, public ::testing::WithParamInterface<TimingCase> {};

// The messenger advances before the column does and is compared with where the column stood that
// morning. Marching4 gives 2 against 4, 4 against 5 and 6 against 6, so 3 steps; Halted7 gives 2,
// 4, 6 and 8 against a fixed 7, so 4 steps.
TEST_P(MessengerTiming, CatchesUpTwoUnitsADay) {
    const TimingCase& c = GetParam();
    Marching(c.status, c.distance);
    AdventureInfo& a = city.adventure;
    a.sentryAim = Aim::Back;
    int steps = 0;
    // The cap of 20 ends the loop if the order is never delivered; the longest case needs 5.
    while (a.sentryAim != Aim::Empty && steps < 20) {
        EXPECT_EQ(a.nowStatus, c.status);
        city.AdventureRefresh();
        ++steps;
        // Delivery sets the distance back to 0, so this holds just while he is still on his way.
        if (a.sentryAim != Aim::Empty) {
            EXPECT_EQ(a.sentryDistance, 2 * steps);
        }
    }
    EXPECT_EQ(steps, c.wantSteps);
    EXPECT_EQ(a.nowStatus, March::Back);
    EXPECT_EQ(a.sentryDistance, 0);
}

// A marching column at d is reached in the (d - 1)-th step, the first for d of 2 or less;
// a halted one in ceil(d / 2) steps.
INSTANTIATE_TEST_SUITE_P(Messenger, MessengerTiming,
                         ::testing::Values(TimingCase{"Marching0", March::Attack, 0, 1},
                                           TimingCase{"Marching1", March::Attack, 1, 1},
                                           TimingCase{"Marching2", March::Attack, 2, 1},
                                           TimingCase{"Marching3", March::Attack, 3, 2},
                                           TimingCase{"Marching4", March::Attack, 4, 3},
                                           TimingCase{"Marching6", March::Attack, 6, 5},
                                           TimingCase{"Halted1", March::Sleep, 1, 1},
                                           TimingCase{"Halted2", March::Sleep, 2, 1},
                                           TimingCase{"Halted3", March::Sleep, 3, 2},
                                           TimingCase{"Halted4", March::Sleep, 4, 2},
                                           TimingCase{"Halted7", March::Sleep, 7, 4}),
                         test::CaseName());

struct OrderCase {
    const char* name;
    March from;
    int distance;
    Aim order;
    March want;
    int wantDistance;
};

class MessengerOrder : public ExpeditionMarch, public ::testing::WithParamInterface<OrderCase> {};

// With a starting distance of 2 or less the messenger arrives on the first day, and that day's
// move already follows the new state: RecallsAMarch goes from 2 to 1 rather than on to 3.
TEST_P(MessengerOrder, TakesEffectBeforeTheDaysMove) {
    const OrderCase& c = GetParam();
    Marching(c.from, c.distance);
    city.adventure.sentryAim = c.order;
    city.AdventureRefresh();
    const AdventureInfo& a = city.adventure;
    EXPECT_EQ(a.nowStatus, c.want);
    EXPECT_EQ(a.nowDistance, c.wantDistance);
    EXPECT_EQ(a.sentryAim, Aim::Empty);
    EXPECT_EQ(a.adventureID, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Messenger, MessengerOrder,
    ::testing::Values(OrderCase{"HaltsAMarch", March::Attack, 1, Aim::Sleep, March::Sleep, 1},
                      OrderCase{"ResumesAHalt", March::Sleep, 2, Aim::Attack, March::Attack, 3},
                      OrderCase{"RecallsAMarch", March::Attack, 2, Aim::Back, March::Back, 1},
                      OrderCase{"RecallsAHalt", March::Sleep, 2, Aim::Back, March::Back, 1}),
    test::CaseName());

// An order is not examined until the messenger reaches the column, so the first two days log
// nothing. On the third it is logged and dropped, while the column keeps its state and marches on
// from 6 to 7.
TEST_F(ExpeditionMarch, AnInvalidOrderIsLoggedAndChangesNothing) {
    Marching(March::Attack, 4);
    AdventureInfo& a = city.adventure;
    a.sentryAim = static_cast<Aim>(9);
    test::LogCapture log;
    city.AdventureRefresh();  // 2 against 4, then 4 against 5: still on the road
    city.AdventureRefresh();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(a.sentryDistance, 4);

    city.AdventureRefresh();  // 6 against 6: it arrives
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, log::Level::Error);
    EXPECT_EQ(log.lines[0].second, "已无效的传令兵命令");
    EXPECT_EQ(a.nowStatus, March::Attack);
    EXPECT_EQ(a.nowDistance, 7);
    EXPECT_EQ(a.sentryAim, Aim::Empty);
    EXPECT_EQ(a.sentryDistance, 0);
    EXPECT_EQ(a.logs, kMildLine + kMildLine + kMildLine + "旧\n");
}

struct WeatherCase {
    const char* name;
    int a;
    int b;  // drawn only for rain (a of 3 or 4)
    std::string text;
};

class DiaryWeather : public ExpeditionMarch, public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(DiaryWeather, PutsTheDrawnLineOnTop) {
    const WeatherCase& c = GetParam();
    // Rain takes a second draw to pick its ending, so both the script and the expected ranges
    // depend on it.
    const bool rain = c.a == 3 || c.a == 4;
    draws.ints = rain ? std::vector<int>{c.a, c.b} : std::vector<int>{c.a};
    city.adventure.logs = "旧\n";
    city.AdventureAttackEvent();
    EXPECT_EQ(city.adventure.logs, "4月，" + c.text + "\n旧\n");
    EXPECT_EQ(draws.intRanges, rain ? (Ranges{{0, 7}, {0, 2}}) : (Ranges{{0, 7}}));
}

// The first draw gives mild weather for 0 and 1, the bored soldiers for 2, rain for 3 and 4, and
// sunshine for 5 to 7.
INSTANTIATE_TEST_SUITE_P(
    Diary, DiaryWeather,
    ::testing::Values(WeatherCase{"Mild0", 0, 0, kMild}, WeatherCase{"Mild1", 1, 0, kMild},
                      WeatherCase{"Bored", 2, 0, kBored},
                      WeatherCase{"RainScatters", 3, 0, kRain + kRainScatters},
                      WeatherCase{"RainLightning", 3, 1, kRain + kRainLightning},
                      WeatherCase{"RainStops", 3, 2, kRain + kRainStops},
                      WeatherCase{"Rain4Scatters", 4, 0, kRain + kRainScatters},
                      WeatherCase{"Rain4Stops", 4, 2, kRain + kRainStops},
                      WeatherCase{"Sunny5", 5, 0, kSunny}, WeatherCase{"Sunny6", 6, 0, kSunny},
                      WeatherCase{"Sunny7", 7, 0, kSunny}),
    test::CaseName());

struct NewYearCase {
    const char* name;
    int month;
    int day;
    bool newYear;
};

class DiaryNewYear : public ExpeditionMarch, public ::testing::WithParamInterface<NewYearCase> {};

// The new year line is put on after the weather line and so stands above it. Year 30 differs from
// the fixture's 20, which shows that the number is read from the city's time.
TEST_P(DiaryNewYear, StandsAboveTheWeatherOnTheFirstOfJanuary) {
    const NewYearCase& c = GetParam();
    city.time["year"] = 30;
    city.time["month"] = c.month;
    city.time["day"] = c.day;
    city.adventure.logs = "旧\n";
    city.AdventureAttackEvent();
    const std::string line = std::to_string(c.month) + "月，" + kMild + "\n";
    const std::string newYear =
        c.newYear ? "30年到来了，士兵们在家乡之外度过了新年，心态上有些疲惫。\n" : "";
    EXPECT_EQ(city.adventure.logs, newYear + line + "旧\n");
}

// The negative cases match just the month or just the day, so a check of one without the other
// would fail here.
INSTANTIATE_TEST_SUITE_P(Diary, DiaryNewYear,
                         ::testing::Values(NewYearCase{"FirstOfJanuary", 1, 1, true},
                                           NewYearCase{"SecondOfJanuary", 1, 2, false},
                                           NewYearCase{"FirstOfFebruary", 2, 1, false}),
                         test::CaseName());

struct CutCase {
    const char* name;
    int tail;  // one-unit characters after the first 400 units
    bool cut;
};

class DiaryCut : public ExpeditionMarch, public ::testing::WithParamInterface<CutCase> {};

// The length is measured with the day's line included: 25 + 375 + 251 = 651 is over the limit and
// is cut to 400, while 650 stays whole. The emoji tells UTF-16 units from code points, since in
// code points the first case would count 650 and escape the cut.
TEST_P(DiaryCut, KeepsTheFirst400UnitsOnceOver650) {
    const CutCase& c = GetParam();
    // The day's line is 25 UTF-16 units; the kept part below fills the rest of 400,
    // with a character outside the BMP counting two.
    std::string kept = "\U0001F600";
    for (int i = 0; i < 373; ++i)
        kept += "字";
    const std::string tail(static_cast<std::size_t>(c.tail), 'a');
    city.adventure.logs = kept + tail;
    city.AdventureAttackEvent();
    EXPECT_EQ(city.adventure.logs, kMildLine + kept + (c.cut ? "" : tail));
}

INSTANTIATE_TEST_SUITE_P(Diary, DiaryCut,
                         ::testing::Values(CutCase{"At651", 251, true},
                                           CutCase{"At650", 250, false}),
                         test::CaseName());

}  // namespace
}  // namespace qm
