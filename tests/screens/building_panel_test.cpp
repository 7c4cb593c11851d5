/*
 * Checks the construction page by clicking, pressing keys and running frames, then comparing its
 * fields, its drawn texts and the saved city. TestTables rewrites part of the shipped tables so
 * that prices, refunds and page counts can be written out as plain expected values, and Page hands
 * those tables to the world it builds. Tests prepare the city, call Open, and act on the mounted
 * page. Counts and land follow an action or the day event, whereas the description keeps the text
 * it was last filled with. The layout tests use the shipped tables instead, because there the real
 * texts have to fit.
 */
#include "screens/building_panel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/actions/building.h"
#include "core/util/format.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/recording.h"
#include "ui/layout_check.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using test::PrintTo;
using Json = nlohmann::ordered_json;

// Types the tests give known numbers; on the second tab of the test tables, as its entries
// 2, 3 and 4.
constexpr int kLand = 15;  // land and labour
// Takes workers but no land, so its description has a shorter first section.
constexpr int kLabour = 16;
// Takes neither land nor workers and costs wood alone, which covers a price without money.
constexpr int kNeither = 17;

// The game's tables with the numbers the tests rely on: the price rate 1.1, three types of
// known costs, and tabs of 13, 12, 35 and no types.
std::string TestTables() {
    // ordered_json keeps keys in the order they are written. The costs set below therefore stay as
    // money, wood, stone, the order in which the expected texts list them.
    Json tables = Json::parse(test::GameWorld::ShippedTables());
    tables["Const"]["buildingMoneyIncreaseRate"] = 1.1;
    for (Json& row : tables["building"]) {
        // Indexes 0 to 12 make 13 types for the first tab, 13 to 24 make 12 for the second, and
        // the rest go to the third. The fourth tab is left with none.
        const int index = row["index"].get<int>();
        row["category"] = index <= 12 ? 0 : index <= 24 ? 1 : 2;
    }
    auto set = [&tables](int index, Json cost, int area, int labour, double upkeep,
                         const char* text) {
        // The row is picked by its position, while the loop above reads its "index" field. The two
        // must agree, or the numbers would land on another type.
        Json& row = tables["building"][static_cast<std::size_t>(index)];
        row["iCost"] = std::move(cost);
        row["areaOccupy"] = area;
        row["humanOccupy"] = labour;
        row["moneyConsume"] = upkeep;
        // A low limit shared by the three types, so that reaching it takes a count of just 3.
        row["limit"] = 3;
        row["description"] = text;
    };
    set(kLand, {{"money", 100}, {"wood", 5}, {"stone", 6}}, 2, 3, 0.5, "伐木的营地。");
    set(kLabour, {{"money", 30}}, 0, 2, 0.3, "只要人手。");
    set(kNeither, {{"wood", 4}}, 0, 0, 0, "什么也不占。");
    // Turned back into text because the world takes its tables as a string and parses them itself.
    return tables.dump();
}

// The construction page alone on an empty scene, with the whole game around it.
struct Page {
    // The test tables are the default; the layout tests pass the shipped ones in their place.
    explicit Page(float scale = 1, std::string tables = TestTables())
        : d(scale), world(d, 1, {}, std::move(tables)) {
        d.OpenEmptyScene();
    }
    // Mounts the page once the city is set up.
    Building& Open() {
        // The UI tree holds the mounted page and `page` merely points at it, so the pointer is of
        // no use once the node has been destroyed.
        page = &ui::Mount<Building>(*d.ui().root(), "Building", *world.context);
        d.Frame();
        return *page;
    }
    SaveData& city() { return world.data->Save; }
    // Plenty of everything the test types cost, and room for it.
    void Rich() {
        // Nine times the base money price of the dearest test type and more, so a refusal in a
        // test comes from what that test took away.
        city().resource["money"] = 1000;
        city().resource["wood"] = 50;  // within the stores of a new city
        city().resource["stone"] = 50;
        city().areaIdle = 100;
    }
    std::vector<std::string> Problems() { return ui::CheckLayout(*d.ui().root()); }

    // Comes before the world, whose constructor needs it; swapping the two would hand the world a
    // driver that is not built yet.
    test::UiDriver d;
    test::GameWorld world;
    Building* page = nullptr;
};

std::string Lines(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems)
        all += "\n  " + p;
    return all;
}

// What a page shows of its list: the titles of the shown entries, in order.
std::vector<std::string> Shown(Page& p) {
    std::vector<std::string> titles;
    // Goes through the fixed number of places on a page. A short last page leaves some of them
    // hidden or missing, and those are skipped.
    for (int slot = 0; slot < Building::kPerPage; ++slot) {
        ui::Node* entry = p.d.ui().root()->Find("BuildEntry" + std::to_string(slot));
        if (entry && entry->ShownInTree()) titles.push_back(p.d.Text(*entry->Find("Title")));
    }
    return titles;
}

std::vector<std::string> Titles(const std::vector<BuildingItemFormat>& rows, std::size_t first,
                                std::size_t count) {
    // The expected counterpart of Shown. It stops at the end of the rows, so asking for twelve
    // titles from row 12 of 13 gives one.
    std::vector<std::string> titles;
    for (std::size_t i = first; i < first + count && i < rows.size(); ++i)
        titles.push_back(rows[i].title);
    return titles;
}

bool Chosen(Page& p, const std::string& name) {
    // The choice is read from the drawn fill colour, compared with the theme's look for a chosen
    // entry, so the test sees what the player sees.
    return p.d.Get(name).As<ui::Button>()->style.fill ==
           p.d.ui().theme().button(ui::Theme::ButtonLook::EntryChosen).fill;
}

// ---- Starting, tabs and pages

TEST(Construction, StartsOnTheFirstTabWithTheClockRunningAndPopupsOverItsScene) {
    Page p;
    // Paused beforehand, so that the check after Open shows the page itself starting the clock
    // again.
    p.world.data->pause = true;
    ui::Node& elsewhere = p.d.ui().root()->Add("Elsewhere");  // pop-ups went to another root
    elsewhere.isCanvas = true;
    // Points the pop-ups at a different root first. Without this the canvas could already be the
    // right one, and the check below would prove nothing.
    p.world.gui.RefreshNewScene(elsewhere);
    const std::size_t listeners = p.world.data->dayListeners();
    p.Open();
    EXPECT_FALSE(p.world.data->pause);
    EXPECT_EQ(p.world.gui.canvas(), p.d.ui().root());
    EXPECT_EQ(p.world.data->dayListeners(), listeners + 1);
    const ui::Theme& t = p.d.ui().theme();
    EXPECT_EQ(p.d.Get("BuildTab0").As<ui::Button>()->style.fill,
              t.button(ui::Theme::ButtonLook::TabActive).fill);
    EXPECT_EQ(p.d.Get("BuildTab1").As<ui::Button>()->style.fill,
              t.button(ui::Theme::ButtonLook::Tab).fill);
    EXPECT_EQ(p.page->nowCategory, 0);
    EXPECT_TRUE(Chosen(p, "BuildEntry0"));
    EXPECT_EQ(p.d.Text("BuildChosenTitle"), p.world.data->excel.building0[0].title);
    EXPECT_EQ(p.d.Text("BuildArea/Value"), Format("空闲领土：{0:F1}", p.city().areaIdle));

    // Choosing another entry moves the frame and shows its description.
    p.d.Click("BuildEntry3");
    EXPECT_TRUE(Chosen(p, "BuildEntry3"));
    EXPECT_FALSE(Chosen(p, "BuildEntry0"));
    const BuildingItemFormat& fourth = p.world.data->excel.building0[3];
    EXPECT_EQ(p.d.Text("BuildChosenTitle"), fourth.title);
    EXPECT_EQ(p.d.Text("BuildDescription"), actions::BuildingDescription(p.city(), fourth.index));
}

struct TabCase {
    const char* name;
    // Number of the tab, counted from 0; it is also the end of the button's name.
    int tab;
    int types;
    // Types divided by twelve and rounded up, but at least 1: 13 types need 2 pages, 35 need 3,
    // and an empty tab still reads 1 / 1.
    int pages;
};

class ConstructionTabs : public ::testing::TestWithParam<TabCase> {};

// The test tables' tabs hold 13, 12, 35 and no types, twelve to a page.
TEST_P(ConstructionTabs, ShowTheirTypesAPageAtATime) {
    const TabCase& c = GetParam();
    Page p;
    Building& page = p.Open();
    p.d.Click("BuildTab" + std::to_string(c.tab));
    const std::vector<BuildingItemFormat>* rows = page.SwitchBuildingList(c.tab);
    // An assertion that ends the test, since the titles below are worked out from this list and
    // would mean nothing with another number of types.
    ASSERT_EQ(static_cast<int>(rows->size()), c.types);
    EXPECT_EQ(page.maxPage, c.pages);
    for (int n = 1; n <= c.pages; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(page.nowPage, n);
        EXPECT_EQ(p.d.Text("BuildPage"), std::to_string(n) + " / " + std::to_string(c.pages));
        // Page n starts at row (n - 1) × 12. On the third tab, page 3 starts at row 24 and shows
        // the remaining 11 of 35.
        const auto first = static_cast<std::size_t>((n - 1) * Building::kPerPage);
        EXPECT_EQ(Shown(p), Titles(*rows, first, Building::kPerPage));
        // Turning the page moves the choice to its first entry. A tab without types has no entry
        // to choose, so it is let through.
        EXPECT_TRUE(c.types == 0 || Chosen(p, "BuildEntry0"));
        EXPECT_EQ(p.d.Get("BuildPrevious").interactable, n > 1);
        EXPECT_EQ(p.d.Get("BuildNext").interactable, n < c.pages);
        if (n < c.pages) p.d.Click("BuildNext");
    }
    // Past the last page and before the first nothing happens.
    const std::vector<std::string> last = Shown(p);
    // False turns forward and true turns back. The method is called directly because the button is
    // greyed at the end, and its own bound has to hold.
    page.ChangePage(false);
    EXPECT_EQ(page.nowPage, c.pages);
    EXPECT_EQ(Shown(p), last);
    for (int n = c.pages; n > 1; --n)
        p.d.Click("BuildPrevious");
    page.ChangePage(true);
    EXPECT_EQ(page.nowPage, 1);
    EXPECT_EQ(Shown(p), Titles(*rows, 0, Building::kPerPage));
}

INSTANTIATE_TEST_SUITE_P(Construction, ConstructionTabs,
                         ::testing::Values(TabCase{"TwoPages", 0, 13, 2},
                                           TabCase{"ExactlyOnePage", 1, 12, 1},
                                           TabCase{"ThreePages", 2, 35, 3},
                                           TabCase{"Empty", 3, 0, 1}),
                         test::CaseName());

TEST(Construction, TheArrowAndPageKeysTurnThePagesWhileThePageIsShownAndFree) {
    Page p;
    Building& page = p.Open();
    p.d.Click("BuildTab2");  // three pages
    // Asking for the tab that is already open; the rows are used below for the titles and for the
    // first type's index.
    const std::vector<BuildingItemFormat>& rows = *page.SwitchBuildingList(2);
    // Right and Page Down both turn forward, Left and Page Up both turn back; the steps below mix
    // them.
    p.d.Key(SDLK_RIGHT);
    EXPECT_EQ(page.nowPage, 2);
    p.d.Key(SDLK_PAGEDOWN);
    p.d.Key(SDLK_RIGHT);  // past the last page: nothing
    EXPECT_EQ(page.nowPage, 3);
    EXPECT_EQ(Shown(p), Titles(rows, 2 * Building::kPerPage, Building::kPerPage));
    p.d.Key(SDLK_LEFT);
    p.d.Key(SDLK_PAGEUP);
    EXPECT_EQ(page.nowPage, 1);

    // Under a pop-up the keys are not the page's.
    p.city().building[static_cast<std::size_t>(rows[0].index)] = 0;
    // With a count of 0 the demolish button is refused, which is a simple way of getting an alert
    // on top of the page.
    p.d.Click("DestroyButton");
    ASSERT_TRUE(p.d.Has("Alert"));
    p.d.Key(SDLK_RIGHT);
    EXPECT_EQ(page.nowPage, 1);
    p.d.Click("Alert/Close");
    // Nor while the menu shows another page.
    page.node().visible = false;
    // A frame passes before the key, so that the page has been processed as hidden when the key
    // arrives.
    p.d.Frame();
    p.d.Key(SDLK_RIGHT);
    EXPECT_EQ(page.nowPage, 1);
}

TEST(Construction, AnEmptyTabLeavesNothingToBuildOrDemolish) {
    Page p;
    p.Open();
    p.d.Click("BuildTab3");
    EXPECT_TRUE(Shown(p).empty());
    EXPECT_EQ(p.d.Text("BuildDescription"), "");
    EXPECT_EQ(p.d.Text("BuildChosenTitle"), "");
    EXPECT_FALSE(p.d.Get("BuildButton").interactable);
    EXPECT_FALSE(p.d.Get("DestroyButton").interactable);
    // A copy of the complete array, so a change to the count of whatever type would be noticed.
    const std::array<int, kBuildingTypes> before = p.city().building;
    // Both handlers are called directly, past their greyed buttons, and have to notice for
    // themselves that no type is chosen.
    p.page->Build();
    p.page->Destroy();
    p.d.Frame();
    EXPECT_EQ(p.city().building, before);
    EXPECT_FALSE(p.d.Has("Alert"));
}

TEST(Construction, ANumberThatNamesNoTabIsLoggedAndShownEmpty) {
    Page p;
    Building& page = p.Open();
    test::LogCapture log;
    // Tabs run from 0 to 3, so 4 is the first number past them. The caller gets null and must
    // check for it before using the list.
    EXPECT_EQ(page.SwitchBuildingList(4), nullptr);
    EXPECT_TRUE(log.Contains(log::Level::Error, "Building 未定义！"));
    // The other side of the range. The page must take the null list as an empty tab with one page
    // instead of following it.
    page.ChangeCategory(-1);
    p.d.Frame();
    EXPECT_EQ(page.maxPage, 1);
    EXPECT_TRUE(Shown(p).empty());
    const ui::Theme& t = p.d.ui().theme();
    for (int tab = 0; tab < Building::kCategories; ++tab) {
        // With no valid tab open, none of the buttons may keep the active look of the tab left
        // behind.
        EXPECT_EQ(p.d.Get("BuildTab" + std::to_string(tab)).As<ui::Button>()->style.fill,
                  t.button(ui::Theme::ButtonLook::Tab).fill);
    }
}

// ---- The description

struct DescriptionCase {
    const char* name;
    const char* entry;
    // The full expected text, line breaks included. A section that is left out still leaves its
    // line with a lone full stop.
    std::string text;
};

class ConstructionDescription : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(ConstructionDescription, HasTheSectionsOfWhatTheTypeTakes) {
    Page p;
    // The money price grows with the number already built, so the counts are cleared to get the
    // base prices: 100 and not 110 for the first type.
    p.city().building[kLand] = p.city().building[kLabour] = p.city().building[kNeither] = 0;
    p.Open();
    p.d.Click("BuildTab1");
    p.d.Click(GetParam().entry);
    EXPECT_EQ(p.d.Text("BuildDescription"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Construction, ConstructionDescription,
    ::testing::Values(
        DescriptionCase{"LandAndLabour", "BuildEntry2",
                        "【占用】领土2块、劳力3人。\n【建筑成本】金币 x 100，木料 x 5，石材 x 6。\n"
                        "【维护】每回合消耗0.5枚金币。\n\n【简述】\n伐木的营地。"},
        DescriptionCase{"LabourOnly", "BuildEntry3",
                        "【占用】劳力2人。\n【建筑成本】金币 x 30。\n。\n\n【简述】\n只要人手。"},
        DescriptionCase{"Neither", "BuildEntry4",
                        "。\n【建筑成本】木料 x 4。\n。\n\n【简述】\n什么也不占。"}),
    test::CaseName());

// ---- Building and demolishing

class ConstructionActions : public ::testing::Test {
protected:
    // The land-and-labour type chosen, with plenty of everything.
    Building& Open() {
        // The refusals and questions address the player by this name, so the expected texts below
        // contain it.
        p.world.data->Config.username = "阿明";
        p.Rich();
        // Starts from zero built, which makes the next price the base price and lets each test set
        // the count it needs.
        p.city().building[kLand] = 0;
        Building& page = p.Open();
        p.d.Click("BuildTab1");
        p.d.Click("BuildEntry2");
        return page;
    }
    std::string Alert(const char* part) { return p.d.Text(std::string("Alert/") + part); }
    Page p;
};

TEST_F(ConstructionActions, EachBuildCostsMoreAndTheDescriptionKeepsItsPriceUntilRefilled) {
    Open();
    const std::string first = "【建筑成本】金币 x 100，木料 x 5，石材 x 6。";
    EXPECT_NE(p.d.Text("BuildDescription").find(first), std::string::npos);
    EXPECT_EQ(p.d.Get("BuildEntry2").tooltip, "");  // nothing stops it
    p.d.Click("BuildButton");
    p.d.Click("BuildButton");
    // The first costs 100 and the second 100 × 1.1 = 110, which leaves 790. The rate applies to
    // money alone: wood and stone are taken at 5 and 6 both times.
    EXPECT_FLOAT_EQ(p.city().resource["money"], 1000 - 100 - 110);
    EXPECT_FLOAT_EQ(p.city().resource["wood"], 50 - 2 * 5);
    EXPECT_FLOAT_EQ(p.city().resource["stone"], 50 - 2 * 6);
    EXPECT_EQ(p.city().building[kLand], 2);
    // The counts and the land follow at once; the description still shows the price it was
    // filled with.
    EXPECT_EQ(p.d.Text("BuildEntry2/Number"), "已建 2");
    // Two buildings take 2 blocks each from the 100 that were free.
    EXPECT_EQ(p.d.Text("BuildArea/Value"), "空闲领土：96.0");
    EXPECT_EQ(p.d.Text("BuildChosenCount"), "已建 2 座 · 上限 3 座");
    EXPECT_NE(p.d.Text("BuildDescription").find(first), std::string::npos);
    EXPECT_FALSE(p.d.Has("Alert"));

    // Filled again by a tab change, it shows the third one's price.
    p.d.Click("BuildTab0");
    p.d.Click("BuildTab1");
    p.d.Click("BuildEntry2");
    // With two built, the third costs 100 × 1.1 × 1.1 = 121.
    EXPECT_NE(p.d.Text("BuildDescription").find("【建筑成本】金币 x 121，"), std::string::npos);
}

TEST_F(ConstructionActions, DemolishingWithRoomReturnsFourTenthsRoundedUpAtOnce) {
    Open();
    p.city().building[kLand] = 2;
    // The amounts are noted beforehand so that the refund is checked as a difference. There is
    // room for it in the stores, so no question is asked.
    const float money = p.city().resource["money"];
    const float wood = p.city().resource["wood"];
    const float stone = p.city().resource["stone"];
    const float land = p.city().areaIdle;
    p.d.Click("DestroyButton");
    EXPECT_FALSE(p.d.Has("Confirm"));
    EXPECT_FALSE(p.d.Has("Alert"));
    EXPECT_EQ(p.city().building[kLand], 1);
    // The base money, not the price of the next one: 100 × 0.4.
    EXPECT_FLOAT_EQ(p.city().resource["money"], money + 40);
    EXPECT_FLOAT_EQ(p.city().resource["wood"], wood + 2);    // ⌈2.0⌉
    EXPECT_FLOAT_EQ(p.city().resource["stone"], stone + 3);  // ⌈2.4⌉
    // Land comes back in full, all 2 blocks, unlike the resources.
    EXPECT_FLOAT_EQ(p.city().areaIdle, land + 2);
    EXPECT_EQ(p.d.Text("BuildEntry2/Number"), "已建 1");
    EXPECT_EQ(p.d.Text("BuildArea/Value"), Format("空闲领土：{0:F1}", land + 2));
}

struct RefusalCase {
    const char* name;
    // Number already built; 3 is the limit of this type.
    int built;
    float wood;
    float stone;
    // Free land; the type needs 2 blocks.
    float land;
    const char* title;
    // The pop-up's whole message, whereas `reason` is the short form that the page and the entry's
    // tooltip show before the press.
    std::string text;
    const char* reason;
};

class ConstructionRefusal : public ConstructionActions,
                            public ::testing::WithParamInterface<RefusalCase> {};

// Contains the name set in ConstructionActions::Open and has to change together with it.
const std::string kShort = "我们恐怕无法修筑该建筑，阿明阁下。以下资源：\n\n";

TEST_P(ConstructionRefusal, TellsWhatStopsTheBuildAndChangesNothing) {
    const RefusalCase& c = GetParam();
    Open();
    p.city().building[kLand] = c.built;
    p.city().resource["wood"] = c.wood;
    p.city().resource["stone"] = c.stone;
    p.city().areaIdle = c.land;
    // The city was changed without the page knowing, so the event is raised to make it work out
    // the reason again before the labels are read.
    p.world.data->RaiseDayEvent();
    p.d.Frame();
    // Told before the press, under the description, and by the entry's dimmed count.
    EXPECT_EQ(p.d.Text("BuildReason"), c.reason);
    EXPECT_EQ(p.d.Get("BuildEntry2/Number").As<ui::Label>()->style.color,
              p.d.ui().theme().text(ui::Theme::Text::Muted).color);
    ui::Node& entry = p.d.Get("BuildEntry2");
    // The tooltip appears only after the pointer has rested on the entry for a while, and 40
    // frames are enough for that.
    p.d.ui().PointerMove(entry.rect().Center());
    p.d.Frame(40);
    EXPECT_EQ(p.d.ui().tooltipShown(), &entry);
    EXPECT_EQ(entry.tooltip, c.reason);
    p.d.Shot(std::string("building-hint-") + c.name);

    // Copies of the counts and of the stores, limits included, so that a refused press can be
    // shown to change none of them.
    const auto building = p.city().building;
    const auto resource = p.city().resource;
    p.d.Click("BuildButton");
    EXPECT_EQ(Alert("Title"), c.title);
    EXPECT_EQ(Alert("Info"), c.text);
    EXPECT_EQ(p.city().building, building);
    EXPECT_TRUE(p.city().resource == resource);
    EXPECT_FLOAT_EQ(p.city().areaIdle, c.land);
    p.d.Click("Alert/Close");
    EXPECT_FALSE(p.d.Has("Alert"));
}

// In the first case everything is short too, yet just the limit is reported: it is checked first.
// In the second, 4 of 5 wood, 5 of 6 stone and 1.5 of 2 land are each slightly short. The third
// has exactly 5 and 6, which is enough, and lacks land alone.
INSTANTIATE_TEST_SUITE_P(
    Construction, ConstructionRefusal,
    ::testing::Values(RefusalCase{"AtTheLimitEvenWhenShort", 3, 0, 0, 0, "达到上限",
                                  "该建筑的修建上限为 3 座", "已达修建上限（3 座）"},
                      RefusalCase{"WoodAndStoneThenLand", 0, 4, 5, 1.5f, "资源不足",
                                  kShort + "木料，石材，领地，库存不够了！",
                                  "缺少：木料、石材、领地"},
                      RefusalCase{"LandAlone", 0, 5, 6, 1, "资源不足",
                                  kShort + "领地，库存不够了！", "缺少：领地"}),
    test::CaseName());

TEST_F(ConstructionActions, DemolishingWhatIsNotThereIsRefused) {
    Open();
    p.d.Click("DestroyButton");
    EXPECT_EQ(Alert("Title"), "拆除条件未满");
    EXPECT_EQ(Alert("Info"),
              "阿明阁下，恕我无法拆除城里的这种建筑。\n\n我们早就把这种建筑拆光了（自豪）！");
    EXPECT_EQ(p.city().building[kLand], 0);

    // With no account signed in the address has no name.
    p.d.Click("Alert/Close");
    // Without a name the message starts with the plain title, leaving no gap where the name stood.
    p.world.data->Config.username.clear();
    p.d.Click("DestroyButton");
    EXPECT_EQ(Alert("Info"),
              "阁下，恕我无法拆除城里的这种建筑。\n\n我们早就把这种建筑拆光了（自豪）！");
}

TEST_F(ConstructionActions, AFullStoreAsksFirstAndTheRefundIsCutToItsLimit) {
    Open();
    p.city().building[kLand] = 1;
    // Amounts and their limits share one map, the limit under the same key with "Max" added. With
    // room for 1 and a refund of 2, wood is the one store that overflows.
    p.city().resource["wood"] = p.city().resource["woodMax"] - 1;  // the refund is 2
    const float stone = p.city().resource["stone"];
    const float land = p.city().areaIdle;
    p.world.data->RaiseDayEvent();

    p.d.Click("DestroyButton");
    EXPECT_EQ(p.d.Text("Confirm/Title"), "库存已满");
    EXPECT_EQ(p.d.Text("Confirm/Info"),
              "阿明阁下，以我精湛的技艺来拆除不需要的建筑，是可以有效回收一些资源的，但现在我们的"
              "仓库堆不下了。\n仓库将满的资源有：木料");
    EXPECT_EQ(p.d.Text("Confirm/Cancel"), "停止");
    EXPECT_EQ(p.d.Text("Confirm/Sure"), "强拆");
    p.d.Click("Confirm/Cancel");
    // Cancelling must leave the building standing as well as the stores untouched, so that the
    // same question can be asked again.
    EXPECT_EQ(p.city().building[kLand], 1);
    EXPECT_FLOAT_EQ(p.city().resource["wood"], p.city().resource["woodMax"] - 1);

    p.d.Click("DestroyButton");
    p.d.Click("Confirm/Sure");
    EXPECT_FALSE(p.d.Has("Confirm"));
    EXPECT_EQ(p.city().building[kLand], 0);
    // One of the two wood is lost: the store ends exactly at its limit and not one above it.
    EXPECT_FLOAT_EQ(p.city().resource["wood"], p.city().resource["woodMax"]);
    EXPECT_FLOAT_EQ(p.city().resource["stone"], stone + 3);  // 6 × 0.4 rounded up
    EXPECT_FLOAT_EQ(p.city().areaIdle, land + 2);
    EXPECT_EQ(p.d.Text("BuildEntry2/Number"), "已建 0");
}

TEST(Construction, BuildingAFisheryAndAWheatFieldMarksTheFoodTask) {
    Page p;
    p.Rich();
    // Both counts start at zero, since the task looks for the two kinds together and a new city
    // might already have one.
    p.city().building[kFishery] = 0;
    p.city().building[kFarms.first] = 0;
    p.city().tutorialKey["BuildingFood"] = false;
    p.Open();
    // Both on the first tab, at their own positions.
    p.d.Click("BuildEntry" + std::to_string(kFarms.first));
    // Makes sure that the entry clicked by position really is the wheat field; otherwise the build
    // below would test another type.
    ASSERT_EQ(p.d.Text("BuildChosenTitle"), p.world.data->excel.building[kFarms.first].title);
    p.d.Click("BuildButton");
    // A field alone does not finish the task; it takes the fishery as well.
    EXPECT_FALSE(p.city().tutorialKey["BuildingFood"]);
    p.d.Click("BuildEntry" + std::to_string(kFishery));
    p.d.Click("BuildButton");
    EXPECT_TRUE(p.city().tutorialKey["BuildingFood"]);
    EXPECT_EQ(p.city().building[kFishery], 1);
    EXPECT_EQ(p.city().building[kFarms.first], 1);
}

TEST(Construction, RedrawsItsCountsAndLandOnTheDayEventWhileItLives) {
    Page p;
    Building& page = p.Open();
    p.city().building[0] = 7;
    // 12.25 is stored exactly in a float, so this is a true tie: the label must read 12.3, where
    // rounding to even would give 12.2.
    p.city().areaIdle = 12.25f;  // halves away from zero
    p.world.data->RaiseDayEvent();
    p.d.Frame();
    EXPECT_EQ(p.d.Text("BuildEntry0/Number"), "已建 7");
    EXPECT_EQ(p.d.Text("BuildArea/Value"), "空闲领土：12.3");
    EXPECT_EQ(p.d.Text("BuildChosenCount"),
              Format("已建 7 座 · 上限 {0} 座", p.world.data->excel.building[0].limit));
    {
        // Its key is "Building": the day event has no room for another under it.
        test::LogCapture log;
        const auto other = std::make_shared<int>(0);
        p.world.data->RegisterDayEvent(
            "Building", [] {}, other);
        EXPECT_TRUE(log.Contains(log::Level::Error, "事件重复注册！"));
    }
    // Counted again just before the page goes, so the difference of one is the page's own
    // listener.
    const std::size_t listeners = p.world.data->dayListeners();
    page.node().Destroy();
    EXPECT_EQ(p.world.data->dayListeners(), listeners - 1);
    // Raised once more after the page is gone: a listener left behind would now be called for a
    // destroyed page.
    p.world.data->RaiseDayEvent();  // no longer called
    p.d.Frame();
}

// ---- Layout

class ConstructionLayout : public ::testing::TestWithParam<float> {};

// The city before each of the page's pop-ups, for the chosen type: the longest texts each
// can have (every store listed, every cost short).
struct PopupCase {
    const char* name;
    const char* button;
    // The button that closes the pop-up. Finding it also shows which kind opened, an alert or a
    // question.
    const char* close;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // city and the chosen row as arguments.
    void (*set)(SaveData& city, const BuildingItemFormat& row);
};

const PopupCase kPopups[] = {
    {"AtLimit", "BuildButton", "Alert/Close",
     [](SaveData& city, const BuildingItemFormat& row) {
         city.building[static_cast<std::size_t>(row.index)] = row.limit;
     }},
    {"Short", "BuildButton", "Alert/Close",
     [](SaveData& city, const BuildingItemFormat& row) {
         // The count has to be cleared too, because the case before left it at the limit, and the
         // limit would be reported in place of the shortage.
         city.building[static_cast<std::size_t>(row.index)] = 0;
         for (const auto& [key, amount] : row.cost)
             city.resource[key] = 0;
         city.areaIdle = 0;
     }},
    {"NoneBuilt", "DestroyButton", "Alert/Close",
     [](SaveData& city, const BuildingItemFormat& row) {
         city.building[static_cast<std::size_t>(row.index)] = 0;
     }},
    {"StoresFull", "DestroyButton", "Confirm/Cancel",
     [](SaveData& city, const BuildingItemFormat& row) {
         city.building[static_cast<std::size_t>(row.index)] = 1;
         // One above the limit for each resource in the price, so that each refund overflows and
         // the question lists every one of them.
         for (const auto& [key, amount] : row.cost)
             city.resource[key] = city.resource[key + "Max"] + 1;
     }},
};

// Each tab and each pop-up of the page, on the game's own tables.
TEST_P(ConstructionLayout, FitsWithNothingCutOrOverlapping) {
    const float scale = GetParam();
    const std::string at = scale > 1 ? "-200" : "-100";
    // The shipped tables replace the test ones here, so the names and descriptions measured are
    // those of the game.
    Page p(scale, test::GameWorld::ShippedTables());
    p.world.data->Config.username = "阿明";
    Building& page = p.Open();
    for (int tab = 0; tab < Building::kCategories; ++tab) {
        p.d.Click("BuildTab" + std::to_string(tab));
        p.d.Click("BuildEntry1");
        p.d.Frame();
        p.d.Shot("building-tab" + std::to_string(tab) + at);
        EXPECT_TRUE(p.Problems().empty()) << "tab " << tab << Lines(p.Problems());
        // The later pages' names too.
        for (int n = 2; n <= page.maxPage; ++n) {
            p.d.Click("BuildNext");
            EXPECT_TRUE(p.Problems().empty())
                << "tab " << tab << " page " << n << Lines(p.Problems());
        }
    }
    p.d.Click("BuildTab3");
    // The last type of the page costs the most.
    p.d.Click("BuildEntry" + std::to_string(Building::kPerPage - 1));
    for (const PopupCase& c : kPopups) {
        // Uses the row of the entry chosen above, so limits and costs are those of the type whose
        // buttons are about to be pressed.
        c.set(p.city(), *page.nowItem->_item);
        // Lets the page redraw its counts and reasons for the changed city, so the picture shows
        // them matching the pop-up.
        p.world.data->RaiseDayEvent();
        p.d.Click(c.button);
        p.d.Frame(2);
        p.d.Shot(std::string("building-") + c.name + at);
        EXPECT_TRUE(p.d.Has(c.close)) << c.name;
        EXPECT_TRUE(p.Problems().empty()) << c.name << Lines(p.Problems());
        // Closed through the alert's or the question's harmless button, so that the next case
        // finds the page free and its button within reach.
        p.d.Click(c.close);
    }
}

INSTANTIATE_TEST_SUITE_P(Construction, ConstructionLayout, ::testing::Values(1.0f, 2.0f),
                         [](const auto& i) { return i.param > 1 ? "At200" : "At100"; });

}  // namespace
}  // namespace qm
