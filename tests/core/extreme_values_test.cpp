/*
 * Feeds numbers at and just past the ends of their types into the JSON reader and the settings,
 * city and table loaders, then into the rules that count with them. The loader tests expect either
 * the value itself or a refusal that names the field. The rule tests set city, hero or battle
 * fields directly in code, past the load's checks, and expect counters to stop at the int limits
 * instead of wrapping.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/actions/adventure.h"
#include "core/actions/tavern.h"
#include "core/battle/fight.h"
#include "core/io/json_value.h"
#include "core/io/record_json.h"
#include "core/io/save_text.h"
#include "support/battle_world.h"
#include "support/case_name.h"
#include "support/recording.h"

// The extreme value of each field the game reads: refused at load with the field's name,
// or carried through the day step and the battle without overflowing.
namespace qm {
namespace {

using test::PrintTo;
using Json = nlohmann::ordered_json;

// A small record with a 64-bit integer, an int and a float for the reader tests. FillFromJson
// reaches the members through Fields, which pairs each with its JSON name. The starting 7 is
// neither 0 nor a limit, so a member left alone can be told from one that was written.
struct Wide {
    std::int64_t big = 7;
    int small = 7;
    float ratio = 7;
    template <class V>
    void Fields(V& v) {
        v("big", big);
        v("small", small);
        v("ratio", ratio);
    }
};

struct ReadCase {
    const char* name;
    const char* text;
    bool ok;
    const char* refusedField;  // the path the message starts with, when refused
    std::int64_t big;
    int small;
};

class WholeNumbers : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WholeNumbers, AreReadExactlyOrRefusedByName) {
    const ReadCase& c = GetParam();
    Result<JsonValue> json = ParseJson(c.text);
    ASSERT_TRUE(json) << json.message();
    Wide wide;
    const Status read = FillFromJson(*json, wide);
    if (!c.ok) {
        ASSERT_FALSE(read);
        // rfind with position 0 matches only at the very start, so the message has to begin with
        // the field path; naming it later on is not enough.
        EXPECT_EQ(read.message().rfind(c.refusedField, 0), 0u) << read.message();
        return;
    }
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(wide.big, c.big);
    EXPECT_EQ(wide.small, c.small);
}

// -9223372036854775809 rounds to exactly -2^63 as a double, so a range check on the converted
// value alone would accept it; the row demands a refusal all the same. Whole values written as
// floats are fine in an int field: 2147483647.0 gives INT_MAX, while 2.147483648e9 is one too
// many.
INSTANTIATE_TEST_SUITE_P(
    ExtremeValues, WholeNumbers,
    ::testing::Values(
        ReadCase{"Int64Max", R"({"big": 9223372036854775807})", true, "", INT64_MAX, 7},
        ReadCase{"Int64Min", R"({"big": -9223372036854775808})", true, "", INT64_MIN, 7},
        ReadCase{"PastInt64Max", R"({"big": 9223372036854775808})", false, "big", 0, 0},
        ReadCase{"PastInt64Min", R"({"big": -9223372036854775809})", false, "big", 0, 0},
        ReadCase{"FarPastUint64", R"({"big": 99999999999999999999999})", false, "big", 0, 0},
        // 2^63 written as a float is one past the maximum; -2^63 is the minimum itself.
        ReadCase{"TwoToThe63AsFloat", R"({"big": 9.223372036854775808e18})", false, "big", 0, 0},
        ReadCase{"MinusTwoToThe63AsFloat", R"({"big": -9.223372036854775808e18})", true, "",
                 INT64_MIN, 7},
        ReadCase{"IntMax", R"({"small": 2147483647})", true, "", 7, INT_MAX},
        ReadCase{"IntMaxAsFloat", R"({"small": 2147483647.0})", true, "", 7, INT_MAX},
        ReadCase{"PastIntMax", R"({"small": 2147483648})", false, "small", 0, 0},
        ReadCase{"PastIntMaxAsFloat", R"({"small": 2.147483648e9})", false, "small", 0, 0},
        ReadCase{"PastIntMin", R"({"small": -2147483649})", false, "small", 0, 0},
        ReadCase{"HugeFloatInIntField", R"({"small": 1e400})", false, "small", 0, 0}),
    test::CaseName());

TEST(ExtremeValues, SettingsRefuseACheckTimePastTheInt64Range) {
    for (const char* text :
         {R"({"checkUpdate": 9223372036854775808})", R"({"checkUpdate": -9223372036854775809})"}) {
        Result<ConfigData> config = ReadSettingsText(text);
        ASSERT_FALSE(config) << text;
        EXPECT_NE(config.message().find("checkUpdate"), std::string::npos) << config.message();
    }
    Result<ConfigData> config = ReadSettingsText(R"({"checkUpdate": -9223372036854775808})");
    ASSERT_TRUE(config) << config.message();
    EXPECT_EQ(config->checkUpdate, INT64_MIN);
}

TEST(ExtremeValues, NumbersPastTheDoubleRangeCountOnlyWhereAFieldReadsThem) {
    // 401 nines, about 1e401: too large for a double although written without an exponent.
    const std::string huge400(401, '9');
    // In each text small comes after the huge number, so reading 3 shows that the parser got past
    // it and carried on at the right place.
    const std::string ignored[] = {
        R"({"unknown": 1e400, "small": 3})",
        R"({"unknown": [-1e400, {"deeper": 1e999}], "small": 3})",
        R"({"unknown": )" + huge400 + R"(, "small": 3})",
        // A string that looks like one is left alone, escapes included.
        R"({"text\"1e400": "1e400 \" 1e400", "unknown": 1e400, "small": 3})",
    };
    for (const std::string& text : ignored) {
        Result<JsonValue> json = ParseJson(text);
        ASSERT_TRUE(json) << text << ": " << json.message();
        Wide wide;
        ASSERT_TRUE(FillFromJson(*json, wide)) << text;
        EXPECT_EQ(wide.small, 3) << text;
    }
    // The token keeps its own text, so the message shows what the file holds.
    Result<JsonValue> json = ParseJson(R"({"small": 1, "ratio": -1e400})");
    ASSERT_TRUE(json) << json.message();
    Wide wide;
    const Status read = FillFromJson(*json, wide);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.message(), "ratio is -1e400, which is out of range");
    // Broken JSON around such a number is still refused.
    EXPECT_FALSE(ParseJson(R"({"unknown": 1e400,})"));
    EXPECT_FALSE(ParseJson(R"({"unknown": 1e400)"));
}

TEST(ExtremeValues, ACityWithAHugeNumberInAnUnknownMemberLoads) {
    test::TestWorld w;
    Result<SaveData> city = ReadCityText(R"({"fromANewerGame": 1e400, "fightWin": 4})", w.services);
    ASSERT_TRUE(city) << city.message();
    EXPECT_EQ(city->fightWin, 4);
}

struct LoadCase {
    const char* name;
    const char* text;
    const char* field;  // named in the refusal; empty when the city loads
};

class CityRanges : public ::testing::TestWithParam<LoadCase> {};

TEST_P(CityRanges, AreCheckedAtLoad) {
    const LoadCase& c = GetParam();
    test::TestWorld w;
    Result<SaveData> city = ReadCityText(c.text, w.services);
    if (std::string(c.field).empty()) {
        EXPECT_TRUE(city) << city.message();
        return;
    }
    ASSERT_FALSE(city);
    EXPECT_EQ(city.message().rfind(c.field, 0), 0u) << city.message();
}

// Refusals carry the full path down to the array index, so [0, 0, 0, -1] is reported as
// building[3]. The accepted rows also show that a time object may leave members out.
INSTANTIATE_TEST_SUITE_P(
    ExtremeValues, CityRanges,
    ::testing::Values(
        LoadCase{"NegativeBuilding", R"({"building": [0, 0, 0, -1]})", "building[3]"},
        LoadCase{"NegativeIdleTroops", R"({"armyInactive": [-2147483648]})", "armyInactive[0]"},
        LoadCase{"NegativeTeamCell",
                 R"({"armyTeam": {"adventure": {"list": [{"index": 0, "id": 0, "number": -5}]}}})",
                 "armyTeam.adventure.list[0].number"},
        LoadCase{"MonthZero", R"({"time": {"month": 0}})", "time.month"},
        LoadCase{"MonthThirteen", R"({"time": {"month": 13}})", "time.month"},
        LoadCase{"SeasonNegative", R"({"time": {"season": -1}})", "time.season"},
        LoadCase{"SeasonFour", R"({"time": {"season": 4}})", "time.season"},
        LoadCase{"DayZero", R"({"time": {"day": 0}})", "time.day"},
        LoadCase{"DayIntMax", R"({"time": {"day": 2147483647}})", "time.day"},
        LoadCase{"BuildingPastIntRange", R"({"building": [2147483648]})", "building[0]"},
        // A day of 31 is saved on the last day of a month; counts past a building's limit
        // are in the developer's city and in older ones.
        LoadCase{"DayThirtyOne", R"({"time": {"day": 31, "month": 12, "season": 3}})", ""},
        LoadCase{"FarPastTheLimit", R"({"building": [2000, 2147483647]})", ""},
        LoadCase{"YearAtTheMaximum", R"({"time": {"year": 2147483647}})", ""}),
    test::CaseName());

TEST(ExtremeValues, TooManyEntriesForACountArrayAreRefusedByName) {
    test::TestWorld w;
    std::string text = R"({"armyInactive": [)";
    // The loop runs through kTroopTypes itself, so the list holds one entry more than there are
    // troop types.
    for (int i = 0; i <= kTroopTypes; ++i)
        text += i == 0 ? "1" : ", 1";
    text += "]}";
    Result<SaveData> city = ReadCityText(text, w.services);
    ASSERT_FALSE(city);
    EXPECT_EQ(city.message().rfind("armyInactive", 0), 0u) << city.message();
}

TEST(ExtremeValues, TheCalendarHoldsAtTheLastYear) {
    test::TestWorld w;
    SaveData city(w.services);
    // Day 30 of month 12 rolls day, month and year in a single step. Day and month start again at
    // 1, but the year has no room left and stays, so the calendar repeats the last year instead of
    // wrapping to a negative one.
    city.time["year"] = INT_MAX;
    city.time["month"] = 12;
    city.time["day"] = 30;
    city.NewDay();
    EXPECT_EQ(city.time.get("year"), INT_MAX);
    EXPECT_EQ(city.time.get("month"), 1);
    EXPECT_EQ(city.time.get("day"), 1);
    EXPECT_EQ(city.time.get("season"), 3);
}

TEST(ExtremeValues, ADayStepOnADateBuiltInCodeDoesNotOverflow) {
    // The load refuses such a date; the step still must not be undefined on it.
    test::TestWorld w;
    SaveData city(w.services);
    city.time["day"] = INT_MAX;
    city.time["month"] = INT_MAX;
    city.time["season"] = INT_MIN;
    city.NewDay();
    EXPECT_EQ(city.time.get("day"), 1);
    EXPECT_EQ(city.time.get("month"), 1);
    EXPECT_GT(city.time.get("year"), 13);
}

// The state before one march step, then the distances expected after it and whether the adventure
// goes on.
struct MarchCase {
    const char* name;
    AdventureInfo::NowStatus status;
    AdventureInfo::SentryAim aim;
    int nowDistance, sentryDistance;
    int wantNow, wantSentry;
    bool stillOut;
};

class MarchAtTheEnds : public ::testing::TestWithParam<MarchCase> {};

TEST_P(MarchAtTheEnds, Saturates) {
    const MarchCase& c = GetParam();
    test::TestWorld w;
    SaveData city(w.services);
    city.adventure.adventureID = 0;
    city.adventure.nowStatus = c.status;
    city.adventure.sentryAim = c.aim;
    city.adventure.nowDistance = c.nowDistance;
    city.adventure.sentryDistance = c.sentryDistance;
    city.AdventureRefresh();
    EXPECT_EQ(city.adventure.nowDistance, c.wantNow);
    EXPECT_EQ(city.adventure.sentryDistance, c.wantSentry);
    EXPECT_EQ(city.adventure.adventureID != -1, c.stillOut);
}

using Status_ = AdventureInfo::NowStatus;
using Aim = AdventureInfo::SentryAim;
// A messenger moves 2 a step: from INT_MAX - 3 it reaches INT_MAX - 1, still short of the column.
// Starting level with a sleeping column it passes it, so its distance goes to 0 and the column
// takes a step back, to INT_MAX - 1. A column heading back from INT_MIN ends its adventure at
// once, with the distance left where it was.
INSTANTIATE_TEST_SUITE_P(
    ExtremeValues, MarchAtTheEnds,
    ::testing::Values(
        MarchCase{"AttackAtTheMaximum", Status_::Attack, Aim::Empty, INT_MAX, 0, INT_MAX, 0, true},
        // Two short of the column: it marches on, the messenger behind it.
        MarchCase{"MessengerJustBehind", Status_::Attack, Aim::Back, INT_MAX, INT_MAX - 3, INT_MAX,
                  INT_MAX - 1, true},
        MarchCase{"MessengerPassesTheMaximum", Status_::Sleep, Aim::Back, INT_MAX, INT_MAX,
                  INT_MAX - 1, 0, true},
        MarchCase{"BackAtTheMinimum", Status_::Back, Aim::Empty, INT_MIN, 0, INT_MIN, 0, false}),
    test::CaseName());

TEST(ExtremeValues, AMarketGapAtTheMinimumDrawsANewPrice) {
    test::TestWorld w;
    MarketPrice price = MarketPrice{}.InitData(true, 1, 0.01f, 0.15f);
    // INT_MIN minus one does not fit an int, so the turn must treat the gap as run out without
    // overflowing. One price is then added to the history and the gap starts again at 2.
    price.gap = INT_MIN;
    const std::size_t history = price.historyPrice.size();
    price.UpgradeTurn(w.random, w.excel.Const);
    EXPECT_EQ(price.gap, 2);
    EXPECT_EQ(price.historyPrice.size(), history + 1);
}

TEST(ExtremeValues, BuildingTotalsTakeTroopCountsAtTheEnds) {
    test::TestWorld w;
    SaveData city(w.services);
    city.armyInactive.fill(0);
    city.armyActive.fill(0);
    city.armyInactive[0] = INT_MIN;  // only a city built in code: the load refuses it
    city.BuildingRefresh();
    // Subtracting INT_MIN troops means adding 2^31, one more than an int holds, so the shelter
    // figure stops at INT_MAX.
    EXPECT_EQ(city.armyShelter, INT_MAX);
    city.armyInactive[0] = INT_MAX;
    city.armyActive[0] = INT_MAX;
    city.BuildingRefresh();
    // Home and away now add up to 4294967294, twice INT_MAX. The shelter figure must come out
    // negative, meaning too few places, and not wrap round to a positive number.
    EXPECT_LT(city.armyShelter, 0);
}

TEST(ExtremeValues, AHeroAtTheTopLevelStaysThere) {
    test::TestWorld w;
    SaveData city(w.services);
    Hero hero;
    hero.Reset(3, 0, w.excel.hero[3], w.services);
    hero.level = INT_MAX;
    // With the goal at 0 the 10 experience are already enough, so a level-up is due at a level
    // that cannot rise. The goal changing from 0 to INT_MAX shows that it was worked out again.
    hero.expAim = 0;
    hero.GotExp(10, false, city);
    EXPECT_EQ(hero.level, INT_MAX);
    EXPECT_EQ(hero.expAim, INT_MAX);  // 1.2^(2^31) saturates
    EXPECT_TRUE(std::isfinite(hero.hp));
}

TEST(ExtremeValues, WinsHoldAtTheMaximum) {
    test::BattleWorld w;
    w.Squad(0, 0);
    w.Enemies({{0, 0}});
    battle::Fight fight{w.city, w.config, w.host, w.view};
    fight.Start();
    w.city.fightWin = INT_MAX;
    w.config.fightWin = INT_MAX;
    // Iterates over a copy, because removing fighters from fight.armyList during a loop over it
    // could invalidate the iterators.
    for (battle::FightArmyItem* f : std::vector<battle::FightArmyItem*>(fight.armyList)) {
        if (f->belong == battle::Belong::Enemy) {
            f->hp = 0;
            fight.RemoveFighter(*f);
        }
    }
    // Untouched counters would also read INT_MAX, so these two asserts matter: they show that the
    // fight was ended and settled before the counters are compared.
    ASSERT_TRUE(fight.GameOver(false));
    ASSERT_TRUE(fight.SettleOnQuit());
    EXPECT_EQ(w.city.fightWin, INT_MAX);
    EXPECT_EQ(w.config.fightWin, INT_MAX);
}

TEST(ExtremeValues, DrawCountersHoldAtTheMaximum) {
    test::TestWorld w;
    SaveData city(w.services);
    ConfigData config;
    for (const actions::DrawKind kind : {actions::DrawKind::Normal, actions::DrawKind::Advert}) {
        city.heroExtract = city.heroExtractByAD = INT_MAX;
        config.heroExtract = config.heroExtractByAD = INT_MAX;
        w.random.ints = {1, 0};  // a quality-1 hero, the first template of that quality
        const actions::HeroDraw draw = actions::GetNewHero(city, config, kind, 1700000000);
        // A real slot shows that the draw went through; without it the unchanged counters would
        // prove nothing.
        EXPECT_NE(draw.slot, -1);
        EXPECT_EQ(city.heroExtract, INT_MAX);
        EXPECT_EQ(city.heroExtractByAD, INT_MAX);
        EXPECT_EQ(config.heroExtract, INT_MAX);
        EXPECT_EQ(config.heroExtractByAD, INT_MAX);
    }
}

// The fixture tables with one edit.
Result<GlobalExcel> EditedTables(const std::function<void(Json&)>& edit) {
    Json tables = Json::parse(test::ReadFixture("tables_min.json"));
    edit(tables);
    Random random(1);
    return LoadTables(tables.dump(), random);
}

TEST(ExtremeValues, AnEnemyBoardOfHugeHitPointsIsEstimatedWithoutOverflow) {
    Result<GlobalExcel> tables = EditedTables([](Json& t) {
        // Just two such enemies come to 4000000000, which wraps to -294967296 in 32 bits. The
        // lower bound on the estimate below rejects a wrapped total.
        t["enemy"][0]["hp"] = 2000000000;
        t["enemy"][2]["hp"] = 2000000000;
    });
    ASSERT_TRUE(tables) << tables.message();
    EXPECT_GE(tables->adventure[0].estimate, 1717986918);  // 0.8 of the int maximum
}

struct SpoilsCase {
    const char* name;
    // Json rather than a float, so that a row can hold a number or one of the strings for the
    // non-finite values, which JSON cannot write as numbers.
    Json value;
};

class SpoilsBounds : public ::testing::TestWithParam<SpoilsCase> {};

TEST_P(SpoilsBounds, OutsideTheRangeAreRefusedByName) {
    const Json value = GetParam().value;
    Result<GlobalExcel> tables =
        EditedTables([&](Json& t) { t["adventure"][0]["gifts"][1]["maxNumber"] = value; });
    ASSERT_FALSE(tables);
    EXPECT_NE(tables.message().find("adventure[0].gifts[1].maxNumber"), std::string::npos)
        << tables.message();
}

// The limit of 1e9 belongs to the range, as the next test shows. 1.0001e9 lies 100000 above it,
// well clear of the 64 that separate neighbouring floats there, so rounding cannot bring it back
// to the limit.
INSTANTIATE_TEST_SUITE_P(ExtremeValues, SpoilsBounds,
                         ::testing::Values(SpoilsCase{"Infinity", "Infinity"},
                                           SpoilsCase{"MinusInfinity", "-Infinity"},
                                           SpoilsCase{"NaN", "NaN"}, SpoilsCase{"Huge", 1e30},
                                           SpoilsCase{"JustPastABillion", 1.0001e9}),
                         test::CaseName());

TEST(ExtremeValues, SpoilsOfABillionAreKept) {
    Result<GlobalExcel> tables =
        EditedTables([](Json& t) { t["adventure"][0]["gifts"][1]["maxNumber"] = 1e9; });
    ASSERT_TRUE(tables) << tables.message();
}

TEST(ExtremeValues, TroopHitPointsNearTheMaximumFillTheBar) {
    // 2147483520 is 2^31 - 128, the largest float below 2^31. INT_MAX itself rounds up to 2^31 as
    // a float, and converting that back to int is undefined, so a bar computed through floats has
    // to be capped.
    for (const int hp : {2147483520, INT_MAX}) {
        test::BattleWorld w;
        w.world.excel.army[0].hp = hp;
        w.Squad(0, 0);
        w.Squad(1, 0);
        w.Enemies({{0, 0}});
        EXPECT_EQ(actions::TeamStrength(w.city), INT_MAX) << hp;
        battle::Fight fight{w.city, w.config, w.host, w.view};
        fight.Start();
        for (const battle::FightArmyItem* f : fight.armyList) {
            if (f->belong == battle::Belong::Player) {
                EXPECT_EQ(f->barMax, hp == INT_MAX ? INT_MAX : hp) << hp;
            }
        }
    }
}

TEST(ExtremeValues, SquadsOfTheMaximumSizeMoveWithoutOverflow) {
    test::TestWorld w;
    w.excel.Const.armyTeamCount = INT_MAX;
    SaveData city(w.services);
    city.armyInactive[0] = INT_MAX;
    city.armyActive[0] = 5;
    // All 2147483647 idle troops join the 5 already away: the sum is capped, so the 5 are
    // absorbed. On the way back INT_MAX is taken from INT_MAX, which leaves 0 active and the full
    // count idle again.
    ASSERT_TRUE(actions::PlaceSquad(city, 0, 0, "民兵"));
    EXPECT_EQ(city.armyInactive[0], 0);
    EXPECT_EQ(city.armyActive[0], INT_MAX);
    EXPECT_EQ(actions::ReturnSquad(city, 0), 0);
    EXPECT_EQ(city.armyInactive[0], INT_MAX);
    EXPECT_EQ(city.armyActive[0], 0);
}

}  // namespace
}  // namespace qm
