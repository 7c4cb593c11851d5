/*
 * Runs SaveData::PeopleChange one day at a time and checks how food, starvation, births, deaths,
 * housing and vagrants move the population. The Population fixture sets up a quiet, well-fed day;
 * a test changes a few fields, calls Step and compares the results. Vagrants take two days: on day
 * twelve a question pops up and pauses the host, its answer sets city.vagrant, and the next step
 * adds that number to the residents. The random draws are scripted, so offers have exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/data/save_data.h"
#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

// Scripted draws; when the script runs out, the low end of the range asked.
struct DrawLog : test::ScriptedRandom {
    DrawLog() { drawWhenEmpty = false; }
};

class Population : public ::testing::Test {
protected:
    void SetUp() override {
        // With 100 fed people and no soldiers, the day's births read as the share fed.
        world.excel.Const.childRate = 0.01f;
        // Day 5 keeps the vagrant question away, since it comes on day 12, and the 10000 places
        // below mean that nobody is homeless. Tests that want either effect override these values.
        city.time["month"] = 3;
        city.time["season"] = 0;
        city.time["day"] = 5;
        city.shelter = 10000;
        city.human = 100;
        city.resource["bread"] = 1000;
        // Drops whatever ranges were recorded while the city was being constructed, so a test
        // comparing floatRanges sees just the draws of its own step.
        draws.floatRanges.clear();
    }
    // Copies the constants into the city before the day runs. Tests change world.excel.Const after
    // the city was built, for instance deathRate = 2, and the copy puts such a change into force
    // for this step.
    void Step() {
        city._configDict = world.excel.Const;
        city.PeopleChange();
    }
    const DictConst& Const() const { return world.excel.Const; }

    // The order of these members matters: services is built from world and draws, and city from
    // services. C++ initialises members in declaration order, so moving city up would hand it
    // unbuilt services.
    test::TestWorld world;
    DrawLog draws;
    CoreServices services{world.excel, draws, world.dialogs, world.host};
    SaveData city{services};
};

// One day for 100 residents who need 0.2 food each, 20 together. wantFed is the share fed, which
// the test reads from the month's births.
struct FoodCase {
    const char* name;
    float bread;
    float starveBefore;
    float wantEaten;
    float wantFed;
    float wantStarve;
};

class PopulationFood : public Population, public ::testing::WithParamInterface<FoodCase> {};

TEST_P(PopulationFood, HundredResidentsEatAndStarve) {
    const FoodCase& c = GetParam();
    city.resource["bread"] = c.bread;
    city.isStarve = c.starveBefore;
    Step();
    EXPECT_FLOAT_EQ(city.foodConsume, c.wantEaten);
    EXPECT_FLOAT_EQ(city.resource.get("bread"), c.bread - c.wantEaten);
    // Births are 100 people * 0.01 * share fed, so the counter equals the share itself: 1 when
    // fed, 0.25 when 10 food meets half the need.
    EXPECT_NEAR(city.monthNewBabyAll, c.wantFed, 1e-6);
    EXPECT_NEAR(city.isStarve, c.wantStarve, 1e-5);
}

// A fed day lowers starvation: from 3 it falls by 3^1.1 - 3, about 0.35, and by 1 more, to about
// 1.65. Levels of 1 or below end at 0. A hungry day raises the level to a power and adds 1. The
// power is 1.08 with half the food and 1.16 with none, so 2 grows to about 3.11 or 3.23.
INSTANTIATE_TEST_SUITE_P(
    Population, PopulationFood,
    ::testing::Values(FoodCase{"Fed", 25, 1, 20, 1, 0},
                      FoodCase{"FedWhileStarving", 25, 3, 20, 1,
                               3 - (std::pow(3.0f, 1.1f) - 3) - 1},
                      FoodCase{"FedBelowOneClears", 25, 0.5f, 20, 1, 0},
                      // 10 food feeds 50 of the 100; fed is half that share.
                      FoodCase{"Short", 10, 0, 10, 10 / 0.2f / 100 * 0.5f, 1},
                      FoodCase{"ShortWhileStarving", 10, 2, 10, 0.25f, std::pow(2.0f, 1.08f) + 1},
                      // Food equal to the need is not more than the need.
                      FoodCase{"ExactlyTheNeed", 20, 0, 20, 0.5f, 1},
                      FoodCase{"NoFood", 0, 0, 0, 0, 1},
                      FoodCase{"NoFoodWhileStarving", 0, 2, 0, 0, std::pow(2.0f, 1.16f) + 1}),
    test::CaseName());

TEST_F(Population, StarvationGrowsOverDaysWithoutFood) {
    city.resource["bread"] = 0;
    // From 0 the level becomes 1, then 1^1.16 + 1 = 2, then 2^1.16 + 1, about 3.23. Each day's
    // result is the next day's input.
    const float want[] = {1, 2, std::pow(2.0f, 1.16f) + 1};
    for (float level : want) {
        Step();
        EXPECT_NEAR(city.isStarve, level, 1e-5);
    }
    EXPECT_FLOAT_EQ(city.monthNewBabyAll, 0);
}

// With nobody in the city the old level is dropped first and the food step runs afterwards. In the
// first half 10 food is in store, nobody eats it and the level stays 0.
TEST_F(Population, NoResidentsClearsStarvationBeforeTheFoodStep) {
    city.human = 0;
    city.isStarve = 5;
    city.resource["bread"] = 10;
    Step();
    EXPECT_FLOAT_EQ(city.isStarve, 0);
    EXPECT_FLOAT_EQ(city.resource.get("bread"), 10);

    city.isStarve = 5;
    // Without food the step counts a hungry day even for an empty city. Had the 5 been kept, the
    // level would be 5^1.16 + 1, about 7.47, instead of 1.
    city.resource["bread"] = 0;
    Step();
    EXPECT_FLOAT_EQ(city.isStarve, 1);  // from 0, not from 5
    EXPECT_FLOAT_EQ(city.monthNewBabyAll, 0);
    EXPECT_FLOAT_EQ(city.human, 0);
}

// Births are 1 percent of the 1200 people, 12, or 4.8 under planned parenthood. Counting residents
// alone would give 10.
struct BirthCase {
    const char* name;
    bool plannedParenthood;
    float aid;
    float wantBirths;  // of 1200 people, 1000 of them residents
    float wantInfantDeaths;
};

class PopulationBirths : public Population, public ::testing::WithParamInterface<BirthCase> {};

TEST_P(PopulationBirths, CountSoldiersAndLoseSomeInfants) {
    const BirthCase& c = GetParam();
    city.human = 1000;
    // One group is inactive and the other active, of different troop types, so leaving out either
    // army shows as 100 people too few.
    city.armyInactive[0] = 100;
    city.armyActive[1] = 100;
    city.policyPlannedParenthood = c.plannedParenthood;
    city.abortionAid = c.aid;
    // Four different starting values show that the step adds to the month's counters instead of
    // overwriting them, and that no two counters are swapped.
    city.monthNewBabyAll = 1;
    city.monthNewBaby = 2;
    city.monthNewBabyDead = 3;
    city.monthDead = 4;

    Step();

    const float survivors = c.wantBirths - c.wantInfantDeaths;
    const float deaths = 1200 * Const().deathRate;
    EXPECT_NEAR(city.monthNewBabyAll, 1 + c.wantBirths, 1e-4);
    EXPECT_NEAR(city.monthNewBabyDead, 3 + c.wantInfantDeaths, 1e-4);
    EXPECT_NEAR(city.monthNewBaby, 2 + survivors, 1e-4);
    EXPECT_NEAR(city.monthDead, 4 + deaths, 1e-4);
    EXPECT_NEAR(city.newPeople, survivors - deaths, 1e-4);
    // Births and deaths are worked out from all 1200 people, but the balance goes to the 1000
    // residents alone.
    EXPECT_NEAR(city.human, 1000 + survivors - deaths, 1e-3);
}

// Three tenths of the newborn die: 3.6 of 12. Aid is subtracted from that number, so 1.5 leaves
// 2.1, and aid of 5 leaves 0, not -1.4. With planned parenthood 1.44 of 4.8 die, and aid of 1
// leaves 0.44.
INSTANTIATE_TEST_SUITE_P(Population, PopulationBirths,
                         ::testing::Values(BirthCase{"NoAid", false, 0, 12, 12 * 0.3f},
                                           BirthCase{"SomeAid", false, 1.5f, 12, 3.6f - 1.5f},
                                           BirthCase{"AidAboveInfantDeaths", false, 5, 12, 0},
                                           BirthCase{"PlannedParenthood", true, 0, 4.8f,
                                                     4.8f * 0.3f},
                                           BirthCase{"PlannedWithAid", true, 1, 4.8f, 0.44f}),
                         test::CaseName());

TEST_F(Population, StarvationRaisesDeathsFromTheNewLevel) {
    city.human = 1000;
    city.armyInactive[0] = 200;
    city.isStarve = 3;
    city.resource["bread"] = 0;
    Step();
    // Deaths use the level reached today, about 4.58, not the 3 the day began with. Working out
    // deaths before the food step would give too few.
    const float level = std::pow(3.0f, 1.16f) + 1;
    const float deaths =
        1200 * (Const().deathRate + std::pow(level, Const().starveEffectRate) / 1600);
    EXPECT_NEAR(city.monthDead, deaths, 1e-3);
    EXPECT_NEAR(city.newPeople, -deaths, 1e-3);  // no births on an empty day
}

TEST_F(Population, TheHomelessLeaveButBirthsAndDeathsCountThem) {
    // 20 of the 120 people have no place among the 100. They still eat today, 24 food for the
    // whole 120, and leave before the day's balance is added.
    city.human = 120;
    city.shelter = 100;
    city.time["day"] = 12;  // free housing would bring the vagrants today
    Step();
    const float births = 120 * Const().childRate;
    const float survivors = births - births * Const().childAbortionRate;
    const float deaths = 120 * Const().deathRate;
    EXPECT_FLOAT_EQ(city.foodConsume, 120 * 0.2f);
    EXPECT_NEAR(city.monthNewBabyAll, births, 1e-6);
    EXPECT_NEAR(city.monthDead, deaths, 1e-6);
    EXPECT_NEAR(city.newPeople, survivors - deaths, 1e-5);  // the leavers are no deaths
    EXPECT_NEAR(city.human, 100 + survivors - deaths, 1e-4);
    // The leavers bring the city down to its 100 places, not below them, so no housing counts as
    // free and the question stays away even on day 12.
    EXPECT_TRUE(world.dialogs.popups.empty());
}

TEST_F(Population, NeverFallsBelowZero) {
    // A rate of 2 gives 20 deaths among 10 people. The population is cut at 0, while monthDead
    // keeps the uncut 20.
    world.excel.Const.deathRate = 2;
    city.human = 10;
    Step();
    EXPECT_FLOAT_EQ(city.human, 0);
    EXPECT_FLOAT_EQ(city.newPeople, -10);  // the whole loss, not the deaths
    EXPECT_FLOAT_EQ(city.monthDead, 20);
}

TEST_F(Population, AdmittedVagrantsJoinAndTheDayIsLogged) {
    city.human = 0;
    city.resource["bread"] = 0;
    city.vagrant = 3;
    // The capture has to exist before the step, or the day's line would be written before it
    // listens.
    test::LogCapture log;
    Step();
    EXPECT_FLOAT_EQ(city.human, 3);
    EXPECT_FLOAT_EQ(city.newPeople, 3);
    EXPECT_FLOAT_EQ(city.vagrant, 0);
    // The line shows people: 0 and vagrant: 3, the figures before the newcomers are added,
    // although human is already 3 and vagrant already 0 once the step returns.
    EXPECT_TRUE(log.Contains(log::Level::Info,
                             "newPeople: 3, isStarve: 1, baby: 0, dead: 0, vagrant: 3, people: 0"));
}

struct AskCase {
    const char* name;
    int month;
    int season;
    int day;
    float human;
    int shelter;
    bool policy;
    bool asks;
};

class VagrantQuestion : public Population, public ::testing::WithParamInterface<AskCase> {};

// Changes one condition at a time: season, day, free housing or policy. The clock must be paused
// exactly when a question is open, because pausing without a popup would leave nothing to resume
// it.
TEST_P(VagrantQuestion, ComesOnDayTwelveOutsideWinterWithFreeHousing) {
    const AskCase& c = GetParam();
    city.time["month"] = c.month;
    city.time["season"] = c.season;
    city.time["day"] = c.day;
    city.human = c.human;
    city.shelter = c.shelter;
    city.policyVagrant = c.policy;
    Step();
    EXPECT_EQ(world.dialogs.popups.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(world.host.pause, c.asks);
}

// Free housing means strictly fewer people than places: 50 of 100 asks, 100 of 100 does not.
// November and January both belong to season 3, so winter is covered on either side of the new
// year.
INSTANTIATE_TEST_SUITE_P(Vagrant, VagrantQuestion,
                         ::testing::Values(AskCase{"Spring", 3, 0, 12, 50, 100, true, true},
                                           AskCase{"Summer", 6, 1, 12, 50, 100, true, true},
                                           AskCase{"Autumn", 9, 2, 12, 50, 100, true, true},
                                           AskCase{"November", 11, 3, 12, 50, 100, true, false},
                                           AskCase{"January", 1, 3, 12, 50, 100, true, false},
                                           AskCase{"Day11", 3, 0, 11, 50, 100, true, false},
                                           AskCase{"Day13", 3, 0, 13, 50, 100, true, false},
                                           AskCase{"HousingFull", 3, 0, 12, 100, 100, true, false},
                                           AskCase{"Overcrowded", 3, 0, 12, 120, 100, true, false},
                                           AskCase{"PolicyOff", 3, 0, 12, 50, 100, false, false}),
                         test::CaseName());

struct OfferCase {
    const char* name;
    float first;   // drawn between 1 and 2.96
    float second;  // drawn between 0.25 and 2 times the attraction
    const char* shown;
};

// Day 12 of a spring month, with free housing and some vagrant attraction.
class VagrantAnswer : public Population {
protected:
    void SetUp() override {
        // Must come first: the base sets day 5, 100 people and 10000 places, which would overwrite
        // the values below.
        Population::SetUp();
        city.time["day"] = 12;
        city.human = 50;
        city.shelter = 100;
        // An attraction of 2 makes the range of the second draw 0.25 * 2 = 0.5 to 2 * 2 = 4.
        city.vagrantBuilding = 2;
    }
};

class VagrantOffer : public VagrantAnswer, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(VagrantOffer, AsksWithTheRoundedNumber) {
    const OfferCase& c = GetParam();
    draws.floats = {c.first, c.second};
    Step();
    // Also fixes the number and order of the draws: exactly two, the base number first and the
    // attraction second. An extra draw would use up the script and change the offer.
    EXPECT_EQ(draws.floatRanges, (std::vector<std::pair<float, float>>{{1, 2.96f}, {0.5f, 4}}));
    ASSERT_EQ(world.dialogs.popups.size(), 1u);
    const test::Popup& p = world.dialogs.popups[0];
    EXPECT_EQ(p.kind, "confirm");
    EXPECT_EQ(p.title, "流民到来");
    EXPECT_EQ(p.text,
              std::string("一群流民来到了领地附近，他们派人过来询问，是否可以入城讨生活。\n\n"
                          "　　传讯官大致看了一眼，有") +
                  c.shown + "位流浪的人聚集在外面。如果您允许他们进来，需要一天来安置。");
    EXPECT_EQ(p.cancelText, "驱赶");
    EXPECT_EQ(p.sureText, "安置");
    EXPECT_TRUE(world.host.pause);
    EXPECT_FLOAT_EQ(city.vagrant, 0);  // nobody joins before the answer
}

INSTANTIATE_TEST_SUITE_P(Vagrant, VagrantOffer,
                         ::testing::Values(OfferCase{"RoundsUp", 1.6f, 2, "4"},
                                           OfferCase{"HalfAwayFromZero", 1.5f, 1, "3"},
                                           OfferCase{"RoundsDown", 1.4f, 2, "3"}),
                         test::CaseName());

TEST_F(VagrantAnswer, SettlingThemAddsTheUnroundedOfferNextDay) {
    // With births and deaths switched off, vagrants are the one thing that can change the
    // population, so the sums below are exact.
    world.excel.Const.childRate = 0;
    world.excel.Const.deathRate = 0;
    draws.floats = {1.6f, 2};
    Step();
    ASSERT_EQ(world.dialogs.popups.size(), 1u);
    const float offered = 1.6f + 2.0f;
    // Runs the accept button's callback, which stores the offer and lets the clock run again. The
    // dialog showed 4, but 3.6 people are stored.
    world.dialogs.popups[0].sure();
    EXPECT_FLOAT_EQ(city.vagrant, offered);
    EXPECT_FALSE(world.host.pause);

    // The test moves the date itself. Another step on day 12 would ask again.
    city.time["day"] = 13;
    const float human = city.human;
    Step();
    EXPECT_FLOAT_EQ(city.human, human + offered);
    EXPECT_FLOAT_EQ(city.vagrant, 0);
}

TEST_F(VagrantAnswer, AQuestionThatCannotBeShownIsRefusedAndTheClockRuns) {
    world.excel.Const.childRate = 0;
    world.excel.Const.deathRate = 0;
    // Makes the dialog side turn the question down. With no popup there is no button to end the
    // pause, so the step must treat it as a refusal and leave the clock running.
    world.dialogs.refuseQuestions = true;
    draws.floats = {1.6f, 2};
    test::LogCapture log;
    Step();
    EXPECT_TRUE(world.dialogs.popups.empty());
    EXPECT_FALSE(world.host.pause);
    EXPECT_TRUE(log.Contains(log::Level::Error, "流民到来的询问无法显示"));

    city.time["day"] = 13;
    const float human = city.human;
    Step();
    EXPECT_FLOAT_EQ(city.human, human);
    EXPECT_FLOAT_EQ(city.vagrant, 0);
}

TEST_F(VagrantAnswer, DrivingThemOffAddsNobody) {
    world.excel.Const.childRate = 0;
    world.excel.Const.deathRate = 0;
    draws.floats = {1.6f, 2};
    city.vagrant = 0;
    Step();
    ASSERT_EQ(world.dialogs.popups.size(), 1u);
    city.vagrant = 1;  // whatever was there, refusing leaves none waiting
    // The refusal callback sets vagrant to 0 and does not merely leave it alone, which is why a 1
    // was put there first.
    world.dialogs.popups[0].cancel();
    EXPECT_FLOAT_EQ(city.vagrant, 0);
    EXPECT_FALSE(world.host.pause);

    city.time["day"] = 13;
    const float human = city.human;
    Step();
    EXPECT_FLOAT_EQ(city.human, human);
}

}  // namespace
}  // namespace qm
