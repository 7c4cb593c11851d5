/*
 * Checks that the tutorial moves forward one task per submission and pays that task's reward once
 * its mark is set. CheckQuestDone takes the current task from city.tutorial and its mark from
 * city.tutorialKey; on success it pays, raises the index by one and returns true, otherwise it
 * returns false and changes nothing. Indexes 0 to 5 are tasks and 6 is the closing text.
 */
#include "core/actions/tutorial.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

class Tutorial : public ::testing::Test {
protected:
    test::TestWorld world;
    SaveData city{world.services};
};

TEST_F(Tutorial, SubmittingInANewCityDoesNothing) {
    const auto resource = city.resource;
    EXPECT_FALSE(actions::CheckQuestDone(city));
    EXPECT_EQ(city.tutorial, 0);
    EXPECT_EQ(city.resource, resource);
    EXPECT_FLOAT_EQ(city.area, 130);
}

struct TaskCase {
    const char* name;
    int index;
    const char* mark;
    float bread;
    float wood;
    float land;
    float money;
};

class TutorialTask : public Tutorial, public ::testing::WithParamInterface<TaskCase> {};

TEST_P(TutorialTask, PaysItsRewardOnceItsMarkIsSet) {
    const TaskCase& c = GetParam();
    city.tutorial = c.index;
    // Every other mark set too: only the current task's counts.
    for (auto& [key, done] : city.tutorialKey)
        done = key != c.mark;
    EXPECT_FALSE(actions::CheckQuestDone(city));
    EXPECT_EQ(city.tutorial, c.index);

    // Stores at their limits: rewards are not held to them.
    city.resource["bread"] = city.resource["breadMax"];
    city.resource["wood"] = city.resource["woodMax"];
    city.resource["money"] = city.resource["moneyMax"];
    // Copied after the stores are filled, so that the comparisons below show the reward alone.
    const auto before = city.resource;
    city.tutorialKey[c.mark] = true;
    EXPECT_TRUE(actions::CheckQuestDone(city));
    EXPECT_EQ(city.tutorial, c.index + 1);
    EXPECT_FLOAT_EQ(city.resource["bread"], before.get("bread") + c.bread);
    EXPECT_FLOAT_EQ(city.resource["wood"], before.get("wood") + c.wood);
    EXPECT_FLOAT_EQ(city.resource["money"], before.get("money") + c.money);
    // Land won is added to the total and to the idle land alike, so it can be built on.
    EXPECT_FLOAT_EQ(city.area, 130 + c.land);
    EXPECT_FLOAT_EQ(city.areaIdle, 130 + c.land);
    EXPECT_EQ(city.tutorialKey[c.mark], true);  // marks are never reset
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialTask,
    ::testing::Values(TaskCase{"ResourceBar", 0, "ResourceBar", 45, 25, 0, 0},
                      TaskCase{"Food", 1, "BuildingFood", 100, 0, 0, 0},
                      TaskCase{"Granary", 2, "BuildingFoodStorage", 0, 0, 10, 0},
                      TaskCase{"Tavern", 3, "BuildingHeroBar", 0, 0, 30, 0},
                      TaskCase{"Militia", 4, "TrainMilitia", 0, 0, 30, 0},
                      TaskCase{"Expedition", 5, "FightTeamBoard", 0, 0, 0, 800}),
    test::CaseName());

// A mark set ahead of time is not lost, but one call pays one task: six presses take the index
// from 0 to 6. The land rewards of 10, 30 and 30 then bring 130 to 200.
TEST_F(Tutorial, MarksSetEarlyNeedOnePressEach) {
    for (auto& [key, done] : city.tutorialKey)
        done = true;
    for (int press = 1; press <= 6; ++press) {
        ASSERT_TRUE(actions::CheckQuestDone(city));
        EXPECT_EQ(city.tutorial, press);
    }
    EXPECT_FALSE(actions::CheckQuestDone(city));  // the closing text has no task
    EXPECT_EQ(city.tutorial, 6);
    EXPECT_FLOAT_EQ(city.area, 130 + 10 + 30 + 30);
}

// Neither a negative index nor one past the closing text matches a task, even with the marks set.
TEST_F(Tutorial, ADeclinedTutorialNeverAdvances) {
    for (auto& [key, done] : city.tutorialKey)
        done = true;
    const auto resource = city.resource;
    for (const int index : {-1, 7, 1000}) {
        city.tutorial = index;
        EXPECT_FALSE(actions::CheckQuestDone(city)) << index;
        EXPECT_EQ(city.tutorial, index);
    }
    EXPECT_EQ(city.resource, resource);
}

// The set drops duplicates, so a size of seven proves that the texts for 0 to 6 all differ.
TEST_F(Tutorial, TextsAreSevenAndTheClosingOneStandsForAnyOtherIndex) {
    std::set<std::string> texts;
    for (int i = 0; i <= 6; ++i)
        texts.insert(actions::TutorialText(i));
    EXPECT_EQ(texts.size(), 7u);
    EXPECT_NE(actions::TutorialText(0).find("打开资源面板"), std::string::npos);
    EXPECT_NE(actions::TutorialText(6).find("指导结束了"), std::string::npos);
    for (const int index : {-1, 7, -1000})
        EXPECT_EQ(actions::TutorialText(index), actions::TutorialText(6)) << index;
}

}  // namespace
}  // namespace qm
