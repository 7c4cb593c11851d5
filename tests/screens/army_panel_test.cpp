/*
 * Drives the barracks through simulated clicks and keys, then compares both the save data and the
 * drawn text with worked-out numbers. Most tests build a Page, which mounts the barracks alone
 * over a full game world whose save holds fixed amounts; the last suite opens it inside the city
 * screen instead. Values put in the save before Open are what the page first draws, while values
 * written later need a day event before the page is read again. Parameterised suites cover the
 * limits of recruiting and dismissing and the layout at two scales.
 */
#include "screens/army_panel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/actions/army.h"
#include "core/util/format.h"
#include "screens/city_parts.h"
#include "screens/city_screen.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/layout_problems.h"
#include "support/recording.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using test::PrintTo;
using Json = nlohmann::ordered_json;

// Types the tests give known numbers, as the entries 1 and 2.
constexpr int kMilitia = 1;  // 10 money and 4 wood; upkeep 2 money and 0.5 food
constexpr int kFree = 2;     // costs nothing; upkeep 0.25 food

// The game's tables with squads of 8 and two types of known costs and upkeep.
std::string TestTables() {
    // Starts from the shipped tables and replaces only the fields below, so every other column and
    // type keeps its shipped value. Expectations on those read the loaded rows rather than fixed
    // numbers.
    Json tables = Json::parse(test::GameWorld::ShippedTables());
    // Sets the squad size used by both squad buttons and their labels; the amounts for eight
    // soldiers further down depend on it.
    tables["Const"]["armyTeamCount"] = 8;
    Json& militia = tables["army"][kMilitia];
    // The JSON library turns a braced list of pairs that start with strings into an object, so
    // this is a map from resource to amount and not an array.
    militia["iCost"] = {{"money", 10}, {"wood", 4}};
    militia["moneyConsume"] = 2;
    militia["breadConsume"] = 0.5;
    Json& free = tables["army"][kFree];
    // An explicit empty object is needed for a type without a price: empty braces would store null
    // instead.
    free["iCost"] = Json::object();
    free["moneyConsume"] = 0;
    free["breadConsume"] = 0.25;
    return tables.dump();
}

// The barracks alone on an empty scene, with the whole game around it.
struct Page {
    // The starting save leaves ten free homes (60 less 50 residents) and 20 free army places. That
    // is room for two squads of eight but not three, and every soldier count starts at zero, so
    // each test sets just the figures it is about.
    explicit Page(float scale = 1, std::string tables = TestTables())
        : d(scale), world(d, 1, {}, std::move(tables)) {
        d.OpenEmptyScene();
        world.data->Config.username = "阿明";
        SaveData& c = city();
        c.resource["money"] = 1000;
        c.resource["wood"] = 100;
        c.human = 50;
        c.shelter = 60;
        c.armyShelter = 20;
        c.armyInactive.fill(0);
        c.armyActive.fill(0);
    }
    // Mounts the page and runs one frame so that its nodes can be read straight away. The
    // reference stays usable only until the page's node is destroyed.
    Army& Open() {
        page = &ui::Mount<Army>(*d.ui().root(), "Army", *world.context);
        d.Frame();
        return *page;
    }
    SaveData& city() { return world.data->Save; }
    const std::vector<ArmyItemFormat>& rows() { return world.data->excel.army; }
    // Reads the text of a part inside an entry by its path: slot 3 and "Number" give
    // "ArmyEntry3/Number". The slot is the position in the list, which the first test ties to the
    // order of the table rows.
    std::string Entry(int slot, const char* child) {
        return d.Text("ArmyEntry" + std::to_string(slot) + "/" + child);
    }
    // Judges by the drawn fill colour and not by nowItem, so a highlight that lags behind the
    // choice is noticed.
    bool Chosen(int slot) {
        return d.Get("ArmyEntry" + std::to_string(slot)).As<ui::Button>()->style.fill ==
               d.ui().theme().button(ui::Theme::ButtonLook::EntryChosen).fill;
    }
    // Empty when nothing looks broken.
    std::string Problems() { return test::LayoutProblems(*d.ui().root()); }

    // The driver has to be declared before the world: members are built in this order and the
    // world's constructor takes the driver. They are destroyed in reverse, so the driver also
    // outlives the world.
    test::UiDriver d;
    test::GameWorld world;
    Army* page = nullptr;
};

// Counts the day events raised after it is made.
struct DayProbe {
    // The callback keeps a pointer to this object, so a probe must not be copied or moved once
    // made. The owner is already set when the body runs, because member initialisers come first
    // even for members declared below.
    explicit DayProbe(DataManager& data) {
        data.RegisterDayEvent(
            "ArmyTestProbe", [this] { ++days; }, owner);
    }
    int days = 0;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

// ---- Starting and choosing

TEST(Barracks, StartsWithAnEntryPerTroopTypeInTableOrderAndTheFirstChosen) {
    Page p;
    // Set to true so that the later check proves that opening the page ends the pause, rather than
    // finding it off from the start.
    p.world.data->pause = true;
    ui::Node& elsewhere = p.d.ui().root()->Add("Elsewhere");  // pop-ups went to another root
    elsewhere.isCanvas = true;
    p.world.gui.RefreshNewScene(elsewhere);
    p.city().armyInactive[3] = 4;
    // Taken before the page opens, since the world may already have listeners of its own; only the
    // increase by one belongs to the page.
    const std::size_t listeners = p.world.data->dayListeners();
    test::LogCapture log;
    p.Open();
    EXPECT_FALSE(p.world.data->pause);
    EXPECT_EQ(p.world.gui.canvas(), p.d.ui().root());
    EXPECT_EQ(p.world.data->dayListeners(), listeners + 1);

    // The log is the only trace of how often entries were redrawn. One Refresh per row means that
    // opening draws each entry once, with no second pass.
    int refreshes = 0;
    for (const auto& [level, text] : log.lines)
        refreshes += text == "Function call: Refresh" ? 1 : 0;
    EXPECT_EQ(refreshes, static_cast<int>(p.rows().size()));
    EXPECT_TRUE(log.Contains(log::Level::Info, "Function call: ChoiceItem"));

    // Asserted rather than expected, because the loop below indexes the list by row and would run
    // past its end if it were shorter.
    ASSERT_EQ(p.page->armyItemList.size(), p.rows().size());
    for (std::size_t i = 0; i < p.rows().size(); ++i) {
        SCOPED_TRACE(i);
        const int slot = static_cast<int>(i);
        EXPECT_EQ(p.page->armyItemList[i]->armyID, p.rows()[i].index);
        EXPECT_EQ(p.Entry(slot, "Title"), p.rows()[i].title);
        EXPECT_EQ(p.Entry(slot, "Number"), i == 3 ? "4" : "0");
        EXPECT_EQ(p.Entry(slot, "Role"), RoleText(p.rows()[i]));
        EXPECT_EQ(p.page->armyItemList[i]->image->picture, p.rows()[i].path);
        EXPECT_EQ(p.Chosen(slot), i == 0);
    }
    // Slots count from zero, so the number of rows is the first slot that must not exist.
    EXPECT_FALSE(p.d.Has("ArmyEntry" + std::to_string(p.rows().size())));
    EXPECT_EQ(p.page->nowItem, p.page->armyItemList.front());
    EXPECT_EQ(p.d.Text("ArmyBunk/Value"), "驻军空位：20");
    EXPECT_EQ(p.d.Text("ArmyEmploySquad"), "招募一队（8人）");
    EXPECT_EQ(p.d.Text("ArmyDismissSquad"), "解散一队（8人）");

    // Choosing another entry moves the highlight and shows its figures and description.
    p.d.Click("ArmyEntry3");
    EXPECT_TRUE(p.Chosen(3));
    EXPECT_FALSE(p.Chosen(0));
    const ArmyItemFormat& row = p.rows()[3];
    EXPECT_EQ(p.d.Text("ArmyChosenTitle"), row.title);
    EXPECT_EQ(p.d.Text("ArmyChosenIdle"), "在营 4 人 · 出征 0 人");
    // A result of 0 from rfind with start 0 means the hint begins with this text; the range
    // wording after it is left open.
    EXPECT_EQ(p.d.Get("ArmyEntry3").tooltip.rfind("在营 4 人。射程 ", 0), 0u);
    EXPECT_EQ(p.d.Text("ArmyHp/Value"), std::to_string(row.hp));
    EXPECT_EQ(p.d.Text("ArmyAttack/Value"), std::to_string(row.attack));
    EXPECT_EQ(p.d.Text("ArmyRange/Value"), std::to_string(row.range));
    EXPECT_EQ(p.d.Text("ArmyDefence/Value"), std::to_string(row.defence));
    EXPECT_EQ(p.d.Text("ArmySpeed/Value"), std::to_string(row.speed));
    EXPECT_EQ(p.d.Text("ArmyDescription"), actions::ArmyDescription(row));
}

TEST(Barracks, TheDescriptionHasTheSectionsOfTheTypesCostAndUpkeep) {
    Page p;
    p.Open();
    p.d.Click("ArmyEntry1");
    // Begins with the full stop that ends the upkeep sentence, so the expected text above it must
    // not carry one.
    const std::string summary = "。\n\n【简述】\n" + p.rows()[kMilitia].description;
    EXPECT_EQ(p.d.Text("ArmyDescription"),
              "【训练成本】金币x10，木料x4。\n【维护成本】每回合消耗2枚金币、0.5食物" + summary);
    // With nothing to pay, the cost section keeps its heading and full stop. The zero money upkeep
    // is left out of the sentence instead of being shown as 0.
    p.d.Click("ArmyEntry2");
    EXPECT_EQ(p.d.Text("ArmyDescription"),
              "【训练成本】。\n【维护成本】每回合消耗0.25食物。\n\n"
              "【简述】\n" +
                  p.rows()[kFree].description);
}

struct RoleCase {
    const char* name;
    int range;
    bool ranged;
    const char* text;
};

class BarracksRole : public ::testing::TestWithParam<RoleCase> {};

// Range 1 strikes only a side neighbour; range 2 already shoots from two cells away.
TEST_P(BarracksRole, FollowsTheRangeAsTheBattlePlaysIt) {
    ArmyItemFormat row;
    row.range = GetParam().range;
    EXPECT_EQ(IsRanged(row), GetParam().ranged);
    EXPECT_EQ(RoleText(row), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Barracks, BarracksRole,
                         ::testing::Values(RoleCase{"Melee", 1, false, "近战 · 射程1"},
                                           RoleCase{"Reach", 2, true, "远程 · 射程2"},
                                           RoleCase{"Bow", 5, true, "远程 · 射程5"}),
                         test::CaseName());

TEST(Barracks, TheArrowKeysMoveTheChoiceWithinTheListWhileThePageIsFree) {
    Page p;
    Army& page = p.Open();
    const int last = static_cast<int>(p.rows().size()) - 1;
    // Turns the chosen item back into its list position by comparing pointers; -1 means that the
    // choice is not one of the listed items.
    auto at = [&page] {
        for (std::size_t i = 0; i < page.armyItemList.size(); ++i) {
            if (page.armyItemList[i] == page.nowItem) return static_cast<int>(i);
        }
        return -1;
    };
    p.d.Key(SDLK_LEFT);  // before the first: nothing
    p.d.Key(SDLK_UP);
    EXPECT_EQ(at(), 0);
    // From 0, right gives 1 and down adds one row of kColumns, which lands on 1 + kColumns. Up and
    // left then undo the two steps.
    p.d.Key(SDLK_RIGHT);
    p.d.Key(SDLK_DOWN);
    EXPECT_EQ(at(), 1 + Army::kColumns);
    EXPECT_TRUE(p.Chosen(1 + Army::kColumns));
    EXPECT_EQ(p.d.Text("ArmyChosenTitle"), p.rows()[1 + Army::kColumns].title);
    p.d.Key(SDLK_UP);
    p.d.Key(SDLK_LEFT);
    EXPECT_EQ(at(), 0);
    // From 0 it takes exactly `last` presses to reach the end, so three of these must have no
    // effect.
    for (int i = 0; i < last + 3; ++i)
        p.d.Key(SDLK_RIGHT);  // stops at the last
    EXPECT_EQ(at(), last);
    // A row further down would be past the end of the list, so the choice stays instead of jumping
    // to some nearer entry.
    p.d.Key(SDLK_DOWN);
    EXPECT_EQ(at(), last);

    // Under a pop-up the keys are not the page's.
    p.d.Click("ArmyDismiss");
    ASSERT_TRUE(p.d.Has("Alert"));
    p.d.Key(SDLK_LEFT);
    EXPECT_EQ(at(), last);
}

// ---- Recruiting

TEST(Barracks, RecruitsOneSoldierOrASquadOfTheTeamCount) {
    Page p;
    Army& page = p.Open();
    p.d.Click("ArmyEntry1");
    // Made after the page is open and the type chosen, so it counts only what recruiting raises.
    DayProbe probe(*p.world.data);
    test::LogCapture log;
    p.d.Click("ArmyEmploy");
    EXPECT_TRUE(log.Contains(log::Level::Info, "Function call: Employ"));
    EXPECT_FLOAT_EQ(p.city().resource["money"], 990);
    EXPECT_FLOAT_EQ(p.city().resource["wood"], 96);
    EXPECT_FLOAT_EQ(p.city().human, 49);
    EXPECT_EQ(p.city().armyShelter, 19);
    EXPECT_EQ(p.city().armyInactive[kMilitia], 1);
    EXPECT_EQ(probe.days, 1);  // every screen redraws
    EXPECT_EQ(p.Entry(kMilitia, "Number"), "1");
    EXPECT_EQ(p.d.Text("ArmyBunk/Value"), "驻军空位：19");

    // Eight at 10 money and 4 wood cost 80 and 32. Residents go from 49 to 41, free places from 19
    // to 11, and idle soldiers from 1 to 9.
    p.d.Click("ArmyEmploySquad");
    EXPECT_FLOAT_EQ(p.city().resource["money"], 990 - 80);
    EXPECT_FLOAT_EQ(p.city().resource["wood"], 96 - 32);
    EXPECT_FLOAT_EQ(p.city().human, 41);
    EXPECT_EQ(p.city().armyShelter, 11);
    EXPECT_EQ(p.city().armyInactive[kMilitia], 9);
    EXPECT_EQ(p.Entry(kMilitia, "Number"), "9");
    EXPECT_EQ(p.d.Text("ArmyChosenIdle"), "在营 9 人 · 出征 0 人");

    // Any larger number is a squad too.
    page.Employ(30);
    p.d.Frame();
    EXPECT_EQ(p.city().armyInactive[kMilitia], 17);
    EXPECT_EQ(p.city().armyShelter, 3);
    EXPECT_FALSE(p.d.Has("Alert"));
}

struct ShortCase {
    const char* name;
    const char* button;
    float money;
    float wood;
    float human;
    int housing;
    // The expected list with its separators and closing mark, in the order resources, residents,
    // housing. Only what falls short is named.
    const char* missing;
};

class BarracksShort : public ::testing::TestWithParam<ShortCase> {};

TEST_P(BarracksShort, TellsWhatIsMissingAndChangesNothing) {
    const ShortCase& c = GetParam();
    Page p;
    p.city().resource["money"] = c.money;
    p.city().resource["wood"] = c.wood;
    p.city().human = c.human;
    p.city().armyShelter = c.housing;
    p.Open();
    p.d.Click("ArmyEntry1");
    // A copy of the whole map, so the comparison after the click also catches a partial payment or
    // a change to a resource that was not short.
    const auto resource = p.city().resource;
    p.d.Click(c.button);
    EXPECT_EQ(p.d.Text("Alert/Title"), "资源不足");
    EXPECT_EQ(p.d.Text("Alert/Info"),
              std::string("我们无法招募新的战士，阿明阁下。\n不足的资源：") + c.missing);
    EXPECT_TRUE(p.city().resource == resource);
    EXPECT_FLOAT_EQ(p.city().human, c.human);
    EXPECT_EQ(p.city().armyShelter, c.housing);
    EXPECT_EQ(p.city().armyInactive[kMilitia], 0);
    p.d.Click("Alert/Close");
    EXPECT_FALSE(p.d.Has("Alert"));
}

// The first case has enough money (100 for a price of 10), so money is not listed although the
// other three are. Each squad case is just below one limit and above the others: 79 money of 80,
// 7.5 residents of 8, 7 places of 8.
INSTANTIATE_TEST_SUITE_P(
    Barracks, BarracksShort,
    ::testing::Values(ShortCase{"WoodResidentsAndHousing", "ArmyEmploy", 100, 3, 0.5f, 0,
                                "木料、居民、驻军上限！"},
                      // Enough for one soldier, not for eight.
                      ShortCase{"SquadMoney", "ArmyEmploySquad", 79, 100, 50, 20, "金币！"},
                      ShortCase{"SquadResidents", "ArmyEmploySquad", 1000, 100, 7.5f, 20, "居民！"},
                      ShortCase{"SquadHousing", "ArmyEmploySquad", 1000, 100, 50, 7, "驻军上限！"}),
    test::CaseName());

// ---- Dismissing

TEST(Barracks, DismissingMoreThanTheIdleSoldiersIsRefused) {
    Page p;
    // One fewer than a squad. The request is refused as a whole rather than cut down to the seven
    // who are there.
    p.city().armyInactive[kMilitia] = 7;
    p.Open();
    p.d.Click("ArmyEntry1");
    p.d.Click("ArmyDismissSquad");
    EXPECT_EQ(p.d.Text("Alert/Title"), "解散条件未满");
    EXPECT_EQ(p.d.Text("Alert/Info"),
              "阿明阁下，别按了。\n\n我们这种战士不够了，为了解雇他们，不如先去招点？");
    EXPECT_EQ(p.city().armyInactive[kMilitia], 7);
    p.d.Click("Alert/Close");
    // One of them goes.
    p.d.Click("ArmyDismiss");
    EXPECT_FALSE(p.d.Has("Alert"));
    EXPECT_EQ(p.city().armyInactive[kMilitia], 6);
}

struct DismissCase {
    const char* name;
    const char* button;
    float human;  // of 60 housing
    bool asks;
    int soldiers;
};

class BarracksDismiss : public ::testing::TestWithParam<DismissCase> {};

// Exactly as much free housing as soldiers already asks; one more does not.
TEST_P(BarracksDismiss, ReleasesAtOnceOrAfterTheConfirmationWithoutADayEvent) {
    const DismissCase& c = GetParam();
    Page p;
    // Nine covers either button, so the refusal for too few soldiers cannot get in the way; a
    // squad leaves one behind.
    p.city().armyInactive[kMilitia] = 9;
    p.city().human = c.human;
    p.Open();
    p.d.Click("ArmyEntry1");
    DayProbe probe(*p.world.data);
    p.d.Click(c.button);
    EXPECT_FALSE(p.d.Has("Alert"));
    // Asserted because the branch below clicks inside the dialog, which must exist by then.
    ASSERT_EQ(p.d.Has("Confirm"), c.asks);
    if (c.asks) {
        EXPECT_EQ(p.d.Text("Confirm/Title"), "库存已满的提醒");
        EXPECT_EQ(p.d.Text("Confirm/Info"),
                  "阿明阁下，战士被解散后，会回到本地成为平民，但我想我们已经人满为患了（居住位置"
                  "过少），我想他们会离开本地。\n");
        EXPECT_EQ(p.d.Text("Confirm/Cancel"), "放 弃");
        EXPECT_EQ(p.d.Text("Confirm/Sure"), "确 定");
        // Cancelling comes first, to show that asking alone changes nothing; the same button then
        // has to bring the question back before it is confirmed.
        p.d.Click("Confirm/Cancel");
        EXPECT_FALSE(p.d.Has("Confirm"));
        EXPECT_EQ(p.city().armyInactive[kMilitia], 9);
        EXPECT_FLOAT_EQ(p.city().human, c.human);
        p.d.Click(c.button);
        p.d.Click("Confirm/Sure");
        EXPECT_FALSE(p.d.Has("Confirm"));
    }
    EXPECT_EQ(p.city().armyInactive[kMilitia], 9 - c.soldiers);
    EXPECT_FLOAT_EQ(p.city().human, c.human + static_cast<float>(c.soldiers));
    // armyShelter holds the free places, so it grows as soldiers leave. The nine were written
    // straight into the save without taking places, hence the sum starts from 20.
    EXPECT_EQ(p.city().armyShelter, 20 + c.soldiers);
    // The page redraws itself; the other screens wait for the next day.
    EXPECT_EQ(probe.days, 0);
    EXPECT_EQ(p.Entry(kMilitia, "Number"), std::to_string(9 - c.soldiers));
    EXPECT_EQ(p.d.Text("ArmyBunk/Value"), "驻军空位：" + std::to_string(20 + c.soldiers));
}

// Free homes are 60 less the residents. With 58 there are 2 for one soldier, so no question; with
// 59 there is 1, which asks. For a squad, 51 leaves 9 and does not ask, while 52 leaves 8 and
// does.
INSTANTIATE_TEST_SUITE_P(
    Barracks, BarracksDismiss,
    ::testing::Values(DismissCase{"OneWithRoomForTwo", "ArmyDismiss", 58, false, 1},
                      DismissCase{"OneWithRoomForOne", "ArmyDismiss", 59, true, 1},
                      DismissCase{"SquadWithRoomForNine", "ArmyDismissSquad", 51, false, 8},
                      DismissCase{"SquadWithRoomForEight", "ArmyDismissSquad", 52, true, 8}),
    test::CaseName());

TEST(Barracks, AConfirmationAnsweredAfterThePageIsGoneStillDismisses) {
    Page p;
    p.city().armyInactive[kMilitia] = 2;
    // All 60 homes are taken, so even one soldier brings up the question.
    p.city().human = 60;
    Army& page = p.Open();
    p.d.Click("ArmyEntry1");
    p.d.Click("ArmyDismiss");
    ASSERT_TRUE(p.d.Has("Confirm"));
    // The dialog outlives the page, so its answer must work without anything the page owned. The
    // local reference must not be used after this.
    page.node().Destroy();
    p.d.Frame();
    p.d.Click("Confirm/Sure");
    EXPECT_EQ(p.city().armyInactive[kMilitia], 1);
    // The resident count rises above the 60 homes at once; confirming does not cap it, even though
    // the dialog says they will leave.
    EXPECT_FLOAT_EQ(p.city().human, 61);
}

// ---- The day

TEST(Barracks, RedrawsCountsHousingAndDailyCostOnTheDayEventWhileItLives) {
    Page p;
    Army& page = p.Open();
    EXPECT_EQ(p.d.Text("ArmyUpkeepMoney/Value"), "0");
    p.d.Click("ArmyEntry1");
    p.city().armyInactive[kMilitia] = 3;
    p.city().armyActive[kMilitia] = 2;  // on the expedition board: paid for, not idle
    p.city().armyInactive[kFree] = 1;
    p.city().armyShelter = 14;
    // The save was changed behind the page's back, so this event is what makes it redraw.
    p.world.data->RaiseDayEvent();
    p.d.Frame();
    EXPECT_EQ(p.Entry(kMilitia, "Number"), "3");
    EXPECT_EQ(p.Entry(kFree, "Number"), "1");
    EXPECT_EQ(p.d.Text("ArmyChosenIdle"), "在营 3 人 · 出征 2 人");
    EXPECT_EQ(p.d.Text("ArmyBunk/Value"), "驻军空位：14");
    // 5 militia at 2 money and 0.5 food, one at 0.25 food.
    EXPECT_EQ(p.d.Text("ArmyUpkeepMoney/Value"), "10");
    EXPECT_EQ(p.d.Text("ArmyUpkeepBread/Value"), "2.75");
    // The hint sums over all types: 3 and 1 idle make 4, and the 2 away are militia. The costs
    // cover both groups.
    EXPECT_EQ(p.d.Get("ArmyUpkeep").tooltip, "在营 4 人，出征 2 人\n每日共耗 10 金币、2.75 食物");
    {
        // Its key is "Army": the day event has no room for another under it.
        test::LogCapture log;
        // A live owner of its own, so the refusal can only come from the key being taken.
        const auto other = std::make_shared<int>(0);
        p.world.data->RegisterDayEvent(
            "Army", [] {}, other);
        EXPECT_TRUE(log.Contains(log::Level::Error, "事件重复注册！"));
    }
    // Counted again after the refused registration, so the drop by one is due to the page alone.
    const std::size_t listeners = p.world.data->dayListeners();
    page.node().Destroy();
    EXPECT_EQ(p.world.data->dayListeners(), listeners - 1);
    p.world.data->RaiseDayEvent();  // no longer called
    p.d.Frame();
}

// Upkeep read from the shipped tables is rounded to cents, not shown as float noise.
TEST(Barracks, TheDailyCostIsWhatTheNextDayPaysInCents) {
    Page p(1, test::GameWorld::ShippedTables());
    SaveData& city = p.city();
    double money = 0;
    double bread = 0;
    for (const ArmyItemFormat& row : p.rows()) {
        const auto i = static_cast<std::size_t>(row.index);
        // Gives each type a different mix of idle and away soldiers: index 4 has 11 idle and 1
        // away, so 12 are paid for. Leaving out either group would shift the total.
        city.armyInactive[i] = 7 + row.index;
        city.armyActive[i] = row.index % 3;
        money += static_cast<double>(row.moneyConsume) * (7 + row.index + row.index % 3);
        bread += static_cast<double>(row.breadConsume) * (7 + row.index + row.index % 3);
    }
    const ArmyUpkeep upkeep = DailyUpkeep(city);
    // Half a cent is the most that rounding to cents can move a total. The sum here is kept in
    // double and left unrounded.
    EXPECT_NEAR(upkeep.money, money, 0.005);
    EXPECT_NEAR(upkeep.bread, bread, 0.005);
    EXPECT_DOUBLE_EQ(upkeep.money * 100, std::round(upkeep.money * 100));
    // What the day itself takes.
    city.resource["money"] = 100000;
    city.resource["bread"] = 100000;
    // Cleared so that the values read below come from this one call. The tolerance is a full cent
    // because one side is rounded and the other need not be.
    city.moneyArmyConsume = city.breadArmyConsume = 0;
    city.ArmyConsumeRefresh();
    EXPECT_NEAR(city.moneyArmyConsume, upkeep.money, 0.01);
    EXPECT_NEAR(city.breadArmyConsume, upkeep.bread, 0.01);
}

// ---- Layout

struct PopupCase {
    const char* name;
    const char* button;
    const char* close;
    // Puts the save into the state in which the button raises this pop-up. It is a plain function
    // pointer, so the lambdas in the table cannot capture anything.
    void (*set)(SaveData& city, const ArmyItemFormat& row);
};

// These run in order on one page and share its save, so each sets all that its own pop-up depends
// on; the last one resets the residents that the first took to zero.
const PopupCase kPopups[] = {
    {"Short", "ArmyEmploySquad", "Alert/Close",
     [](SaveData& city, const ArmyItemFormat& row) {
         // Every resource in the price is emptied so that the alert has to name them all, which
         // gives its longest list for this type.
         for (const auto& [key, amount] : row.cost)
             city.resource[key] = 0;
         city.human = 0;
         city.armyShelter = 0;
     }},
    {"TooFew", "ArmyDismissSquad", "Alert/Close",
     [](SaveData& city, const ArmyItemFormat&) { city.armyInactive.fill(0); }},
    {"Crowded", "ArmyDismiss", "Confirm/Cancel",
     [](SaveData& city, const ArmyItemFormat&) {
         // Three idle of each type are enough for one to be dismissed, and a full city makes that
         // ask first.
         city.armyInactive.fill(3);
         city.human = static_cast<float>(city.shelter);
     }},
};

class BarracksLayout : public ::testing::TestWithParam<float> {};

// Every entry chosen in turn, and each pop-up over the type that costs the most.
TEST_P(BarracksLayout, FitsWithNothingCutOrOverlapping) {
    const float scale = GetParam();
    const std::string at = scale > 1 ? "-200" : "-100";
    Page p(scale, test::GameWorld::ShippedTables());
    // Counts of several digits make the number texts wider than a fresh save would, which is
    // harder on the layout.
    p.city().armyInactive.fill(123);
    p.city().armyActive.fill(45);
    p.city().armyShelter = 1234;
    Army& page = p.Open();
    // Holds the type with the most kinds of resource in its price, not the largest amounts, since
    // each kind adds to the text. Zero amounts are skipped, and a tie keeps the earlier type.
    std::size_t costliest = 0;
    for (std::size_t i = 0; i < p.rows().size(); ++i) {
        p.d.Click("ArmyEntry" + std::to_string(i));
        p.d.Frame();
        EXPECT_EQ(p.Problems(), "") << "entry " << i;
        std::size_t keys = 0;
        std::size_t most = 0;
        for (const auto& [key, amount] : p.rows()[i].cost)
            keys += amount != 0 ? 1 : 0;
        for (const auto& [key, amount] : p.rows()[costliest].cost)
            most += amount != 0 ? 1 : 0;
        if (keys > most) costliest = i;
    }
    p.d.Click("ArmyEntry0");
    p.d.Frame();
    p.d.Shot("army" + at);
    // The hints over the last entry and the daily cost, near the page's edges.
    for (const std::string& name :
         {"ArmyEntry" + std::to_string(p.rows().size() - 1), std::string("ArmyUpkeep")}) {
        ui::Node& hinted = p.d.Get(name);
        p.d.ui().PointerMove(hinted.rect().Center());
        // A hint does not appear at once, so enough frames must pass with the pointer at rest
        // before it is looked for.
        p.d.Frame(40);
        EXPECT_EQ(p.d.ui().tooltipShown(), &hinted) << name;
        p.d.Shot("army-hint-" + name + at);
        EXPECT_EQ(p.Problems(), "") << name;
    }
    // Takes the pointer off the last hinted node, so that its hint does not mix with the pop-ups
    // checked next.
    p.d.ui().PointerMove({0, 0});
    p.d.Click("ArmyEntry" + std::to_string(costliest));
    ASSERT_EQ(page.nowItem, page.armyItemList[costliest]);
    for (const PopupCase& c : kPopups) {
        c.set(p.city(), p.rows()[costliest]);
        // Lets the page redraw from the changed save before the button is used, so that the
        // picture behind the pop-up agrees with it.
        p.world.data->RaiseDayEvent();
        p.d.Click(c.button);
        p.d.Frame(2);
        p.d.Shot(std::string("army-") + c.name + at);
        EXPECT_TRUE(p.d.Has(c.close)) << c.name;
        EXPECT_EQ(p.Problems(), "") << c.name;
        // Closed before the next round, since the page's buttons have to be reachable again.
        p.d.Click(c.close);
    }
}

// Test names may hold only letters, digits and underscores, so the scale is spelled out instead of
// printed as a float.
INSTANTIATE_TEST_SUITE_P(Barracks, BarracksLayout, ::testing::Values(1.0f, 2.0f),
                         [](const auto& i) { return i.param > 1 ? "At200" : "At100"; });

class BarracksInTheCity : public ::testing::TestWithParam<float> {};

// The game's city with the barracks as its second page: opened from the menu, between the
// header and the menu, under the resource bar, with names of its own beside the other pages.
TEST_P(BarracksInTheCity, OpensFromTheMenuAndFitsAmongTheCitysParts) {
    const float scale = GetParam();
    test::UiDriver d(scale);
    test::GameWorld world(d);
    world.Open("City");
    EXPECT_FALSE(d.Has("ArmyBody"));  // made when the menu first shows it
    d.ClickText("兵营");
    d.Frame(2);
    ASSERT_TRUE(d.Has("ArmyBody"));
    EXPECT_EQ(d.Text("ArmyEntry0/Title"), world.data->excel.army[0].title);
    // Compared with the save itself, because this world starts with its own values and not those
    // set by Page.
    EXPECT_EQ(d.Text("ArmyBunk/Value"), Format("驻军空位：{0}", world.data->Save.armyShelter));
    d.Shot(std::string("army-city") + (scale > 1 ? "-200" : "-100"));
    EXPECT_EQ(test::LayoutProblems(*d.ui().root()), "");
    // A day redraws it under its own key, beside the construction page's.
    world.data->Save.armyInactive[0] = 6;
    world.data->RaiseDayEvent();
    d.Frame();
    EXPECT_EQ(d.Text("ArmyEntry0/Number"), "6");
}

INSTANTIATE_TEST_SUITE_P(Barracks, BarracksInTheCity, ::testing::Values(1.0f, 2.0f),
                         [](const auto& i) { return i.param > 1 ? "At200" : "At100"; });

}  // namespace
}  // namespace qm
