/*
 * Checks hiring and dismissing troops against a small test world, where each case sets a city's
 * stocks, residents and housing, makes one call and compares the city afterwards. Employ either
 * takes the whole price or refuses and lists what is short. Dismiss releases soldiers at once when
 * the housing has room, and otherwise answers Crowded and leaves the city alone, so the caller can
 * ask the player and then call Release with the number from that answer. Refusals are checked by
 * comparing a snapshot from before the call with one taken after it.
 */
#include "core/actions/army.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm {
namespace {

using test::PrintTo;

using actions::DismissResult;
using actions::EmployResult;
using Keys = std::vector<std::string>;

constexpr int kArcher = 1;  // costs 8 money and 3 wood in the fixture; the tutorial's militia

// Starts every test with 1000 money, 100 wood, 50 residents and 20 places for troops, enough for
// one team of eight archers, so a case overrides just the value it is about.
class Barracks : public ::testing::Test {
protected:
    Barracks() {
        world.host.dayEvents = 0;  // the new city's own
        world.excel.Const.armyTeamCount = 8;
        city.resource["money"] = 1000;
        city.resource["wood"] = 100;
        city.human = 50;
        city.shelter = 60;
        city.armyShelter = 20;
    }
    // Holds what hiring and releasing can change. The values are compared exactly, floats
    // included, because a refusal must not write to them at all.
    struct Snapshot {
        OrderedMap<std::string, float> resource;
        float human;
        int armyShelter;
        std::array<int, kTroopTypes> idle;
        OrderedMap<std::string, bool> marks;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const {
        // The order must follow the fields of Snapshot, since this is aggregate initialisation.
        return {city.resource, city.human, city.armyShelter, city.armyInactive, city.tutorialKey};
    }

    // Must be declared before city, which is built from its services; members are constructed in
    // declaration order and destroyed in reverse.
    test::TestWorld world;
    SaveData city{world.services};
};

// pressed is the number the button sends and soldiers is how many people it stands for: 1 is one
// soldier, anything larger is one team of armyTeamCount.
struct EmployCase {
    const char* name;
    int pressed;
    int soldiers;
};

class EmployRecruits : public Barracks, public ::testing::WithParamInterface<EmployCase> {};

TEST_P(EmployRecruits, TakesEachCostTimesTheSoldiersAndTheirHousing) {
    const EmployCase& c = GetParam();
    const EmployResult result = actions::Employ(city, kArcher, c.pressed);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.number, c.soldiers);
    EXPECT_FLOAT_EQ(city.resource["money"], 1000.0f - 8.0f * static_cast<float>(c.soldiers));
    EXPECT_FLOAT_EQ(city.resource["wood"], 100.0f - 3.0f * static_cast<float>(c.soldiers));
    EXPECT_FLOAT_EQ(city.human, 50.0f - static_cast<float>(c.soldiers));
    // armyShelter counts the places still free, so it falls as soldiers join.
    EXPECT_EQ(city.armyShelter, 20 - c.soldiers);
    EXPECT_EQ(city.armyInactive[kArcher], c.soldiers);
    EXPECT_EQ(world.host.dayEvents, 1);
}

// The case with 30 shows that the number is not a multiplier: it still hires 8 soldiers, for 64
// money and 24 wood.
INSTANTIATE_TEST_SUITE_P(Employ, EmployRecruits,
                         ::testing::Values(EmployCase{"One", 1, 1}, EmployCase{"Team", 2, 8},
                                           EmployCase{"LargerNumberIsATeam", 30, 8}),
                         test::CaseName());

// The limits are inclusive. A team needs 8 residents, 8 places, 8 * 8 = 64 money and 8 * 3 = 24
// wood, and having exactly that is enough and leaves four zeros.
TEST_F(Barracks, EmployUsesTheLastResidentAndPlace) {
    city.human = 8;
    city.armyShelter = 8;
    city.resource["money"] = 64;
    city.resource["wood"] = 24;
    ASSERT_TRUE(actions::Employ(city, kArcher, 5).ok());
    EXPECT_FLOAT_EQ(city.human, 0);
    EXPECT_EQ(city.armyShelter, 0);
    EXPECT_FLOAT_EQ(city.resource["money"], 0);
    EXPECT_FLOAT_EQ(city.resource["wood"], 0);
}

// missing holds the keys in the order they must be reported, and names is the same list as the
// player reads it.
struct ShortCase {
    const char* name;
    int pressed;
    float money;
    float wood;
    float human;
    int armyShelter;
    Keys missing;
    std::string names;
};

class EmployShort : public Barracks, public ::testing::WithParamInterface<ShortCase> {};

// The shortage is worked out in full before anything is paid, so one short item leaves the others
// untouched too.
TEST_P(EmployShort, ListsWhatIsMissingAndChangesNothing) {
    const ShortCase& c = GetParam();
    city.resource["money"] = c.money;
    city.resource["wood"] = c.wood;
    city.human = c.human;
    city.armyShelter = c.armyShelter;
    const Snapshot before = Take();

    const EmployResult result = actions::Employ(city, kArcher, c.pressed);
    EXPECT_EQ(result.kind, EmployResult::Kind::Short);
    EXPECT_EQ(result.missing, c.missing);
    EXPECT_EQ(result.Title(), "资源不足");
    EXPECT_EQ(result.Text("阿明"), "我们无法招募新的战士，阿明阁下。\n不足的资源：" + c.names);
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(world.host.dayEvents, 0);
}

// One archer needs 3 wood, 1 resident and 1 place, so 2 wood, half a resident and no place are all
// listed, stocks first and housing last. For a team the need is multiplied before comparing: 63
// money fails against 64 while 24 wood just passes, and 7.5 residents are not rounded up to 8.
INSTANTIATE_TEST_SUITE_P(
    Employ, EmployShort,
    ::testing::Values(
        ShortCase{"WoodResidentsHousing", 1, 100, 2, 0.5f, 0, Keys{"wood", "human", "armyShelter"},
                  "木料、居民、驻军上限！"},
        ShortCase{"HousingAlone", 1, 100, 100, 50, 0, Keys{"armyShelter"}, "驻军上限！"},
        ShortCase{"TeamCostsEightTimes", 2, 63, 24, 50, 20, Keys{"money"}, "金币！"},
        ShortCase{"TeamNeedsEightResidents", 2, 1000, 100, 7.5f, 20, Keys{"human"}, "居民！"}),
    test::CaseName());

// The mark depends on the idle count after hiring: 14 + 1 = 15 leaves it unset and the next
// recruit makes 16. An off-by-one here would move the tutorial step.
TEST_F(Barracks, EmployMarksTrainMilitiaFromTheSixteenthIdleMilitia) {
    city.armyInactive[kArcher] = 14;
    ASSERT_TRUE(actions::Employ(city, kArcher, 1).ok());
    EXPECT_FALSE(city.tutorialKey["TrainMilitia"]);  // 15
    ASSERT_TRUE(actions::Employ(city, kArcher, 1).ok());
    EXPECT_TRUE(city.tutorialKey["TrainMilitia"]);  // 16
}

TEST_F(Barracks, EmployAndDismissRefuseUnknownTypesAndEmptyNumbers) {
    test::LogCapture log;
    const Snapshot before = Take();
    // Types are tried below zero, at the end of the loaded table and at the end of the city's own
    // troop array, because both are indexed by type. Zero and negative numbers go with a valid
    // type; a negative one let through would turn a dismissal into hiring.
    const std::pair<int, int> calls[] = {
        {-1, 1}, {static_cast<int>(world.excel.army.size()), 1}, {kTroopTypes, 1}, {0, 0}, {0, -3}};
    for (const auto& [type, number] : calls) {
        EXPECT_EQ(actions::Employ(city, type, number).kind, EmployResult::Kind::Invalid);
        EXPECT_EQ(actions::Dismiss(city, type, number).kind, DismissResult::Kind::Invalid);
        // Release returns nothing, so its refusal shows only in the snapshot below.
        actions::Release(city, type, number);
    }
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(world.host.dayEvents, 0);
    EXPECT_TRUE(log.Contains(log::Level::Error, "兵种 -1 不存在"));
}

// The amounts are written into a troop row, and text is the complete description expected from it,
// punctuation included.
struct DescriptionCase {
    const char* name;
    int money;
    int bread;
    float moneyConsume;
    float breadConsume;
    std::string text;
};

class EmployDescription : public Barracks, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(EmployDescription, ShowsCostAndUpkeep) {
    const DescriptionCase& c = GetParam();
    // A copy, so the world's own table keeps its values.
    ArmyItemFormat row = world.excel.army[0];
    // Clears every cost first, since a leftover one would add another item to the text.
    for (auto& [key, amount] : row.cost)
        amount = 0;
    row.cost["money"] = c.money;
    row.cost["bread"] = c.bread;
    row.moneyConsume = c.moneyConsume;
    row.breadConsume = c.breadConsume;
    row.description = "持矛的平民。";
    EXPECT_EQ(actions::ArmyDescription(row), c.text);
}

// A zero amount drops its item together with the separator. With neither cost nor upkeep the full
// stops remain: the cost heading stands with nothing after it and the upkeep line shrinks to a
// lone stop.
INSTANTIATE_TEST_SUITE_P(
    Employ, EmployDescription,
    ::testing::Values(
        DescriptionCase{"MoneyAndFoodUpkeep", 5, 2, 2, 0.5f,
                        "【训练成本】金币x5，食物x2。\n【维护成本】每回合消耗2枚金币、0.5食物。\n\n"
                        "【简述】\n持矛的平民。"},
        DescriptionCase{
            "OnlyFoodUpkeep", 0, 2, 0, 0.5f,
            "【训练成本】食物x2。\n【维护成本】每回合消耗0.5食物。\n\n【简述】\n持矛的平民。"},
        DescriptionCase{
            "OnlyMoneyUpkeep", 5, 0, 0.1f, 0,
            "【训练成本】金币x5。\n【维护成本】每回合消耗0.1枚金币。\n\n【简述】\n持矛的平民。"},
        DescriptionCase{"NoCostNoUpkeep", 0, 0, 0, 0,
                        "【训练成本】。\n。\n\n【简述】\n持矛的平民。"}),
    test::CaseName());

// shelter - human is the free room for civilians, which is what decides between Dismissed and
// Crowded.
struct DismissCase {
    const char* name;
    int idle;
    int shelter;
    float human;
    int pressed;
    DismissResult::Kind kind;
    int soldiers;
};

class DismissRule : public Barracks, public ::testing::WithParamInterface<DismissCase> {};

// number is filled in for refusals as well, so the caller knows how many soldiers a later Release
// is about.
TEST_P(DismissRule, ReleasesAtOnceOnlyWhenTheHousingHasMoreRoom) {
    const DismissCase& c = GetParam();
    city.armyInactive[kArcher] = c.idle;
    city.shelter = c.shelter;
    city.human = c.human;
    const Snapshot before = Take();

    const DismissResult result = actions::Dismiss(city, kArcher, c.pressed);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.number, c.soldiers);
    if (c.kind == DismissResult::Kind::Dismissed) {
        EXPECT_FLOAT_EQ(city.human, c.human + static_cast<float>(c.soldiers));
        EXPECT_EQ(city.armyInactive[kArcher], c.idle - c.soldiers);
        EXPECT_EQ(city.armyShelter, before.armyShelter + c.soldiers);
    } else {
        EXPECT_TRUE(Take() == before);
    }
    EXPECT_EQ(world.host.dayEvents, 0);  // the other screens catch up on the next day
}

// The room must be strictly larger than the group: 12 - 10 = 2 takes one soldier, 12 - 11 = 1 does
// not. A team is all or nothing, so room for 5 of 8 is Crowded and 7 idle soldiers are TooFew.
// With no soldier and no room the answer is TooFew, as there would be nothing to confirm.
INSTANTIATE_TEST_SUITE_P(
    Dismiss, DismissRule,
    ::testing::Values(
        DismissCase{"MoreRoomThanSoldiers", 3, 12, 10, 1, DismissResult::Kind::Dismissed, 1},
        DismissCase{"RoomEqualsSoldiers", 3, 12, 11, 1, DismissResult::Kind::Crowded, 1},
        DismissCase{"RoomForPartOfATeam", 8, 20, 15, 2, DismissResult::Kind::Crowded, 8},
        DismissCase{"Team", 9, 30, 15, 4, DismissResult::Kind::Dismissed, 8},
        DismissCase{"TooFew", 7, 30, 15, 2, DismissResult::Kind::TooFew, 8},
        DismissCase{"TooFewBeforeCrowded", 0, 5, 5, 1, DismissResult::Kind::TooFew, 1}),
    test::CaseName());

// Follows the whole dialogue: too few soldiers, then a crowded city, then the release the player
// confirms.
TEST_F(Barracks, DismissTextsAndTheConfirmedRelease) {
    city.armyInactive[kArcher] = 0;
    const DismissResult few = actions::Dismiss(city, kArcher, 1);
    EXPECT_EQ(few.Title(), "解散条件未满");
    EXPECT_EQ(few.Text("阿明"),
              "阿明阁下，别按了。\n\n我们这种战士不够了，为了解雇他们，不如先去招点？");

    city.armyInactive[kArcher] = 8;
    city.shelter = 10;
    city.human = 10;
    const DismissResult crowded = actions::Dismiss(city, kArcher, 2);
    ASSERT_EQ(crowded.kind, DismissResult::Kind::Crowded);
    EXPECT_EQ(crowded.Title(), "库存已满的提醒");
    EXPECT_EQ(
        crowded.Text("阿明"),
        "阿明阁下，战士被解散后，会回到本地成为平民，但我想我们已经人满为患了（居住位置过少），"
        "我想他们会离开本地。\n");
    // The action hands back the texts and opens no dialog itself; showing them is left to the
    // caller.
    EXPECT_TRUE(world.dialogs.popups.empty());

    const int housing = city.armyShelter;
    // Release does not look at the room again: residents go from 10 to 18 although the shelter
    // holds 10.
    actions::Release(city, kArcher, crowded.number);  // "确 定"
    EXPECT_FLOAT_EQ(city.human, 18);
    EXPECT_EQ(city.armyInactive[kArcher], 0);
    EXPECT_EQ(city.armyShelter, housing + 8);
    EXPECT_EQ(world.host.dayEvents, 0);

    // A repeated confirmation still carries the number 8, so Release has to check the idle count
    // itself or it would fall to -8 and create residents from nothing.
    actions::Release(city, kArcher, crowded.number);  // none left to release
    EXPECT_EQ(city.armyInactive[kArcher], 0);
    EXPECT_FLOAT_EQ(city.human, 18);
}

}  // namespace
}  // namespace qm
