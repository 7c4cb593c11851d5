/*
 * Drives the tavern page with simulated clicks, keys and frames inside a full game world, then
 * checks both the drawn widgets and the saved city behind them. A test usually builds a Page,
 * prepares the save through it, and calls Open, which mounts the page and runs a first frame.
 * Input goes through the driver `d`; results are read back by node name, from the page's fields or
 * straight from the save. Labels can lag behind the save until an action or the day event redraws
 * them, so changes made from outside are followed by one of those. A video draw stays pending
 * until the test tells the world's video to Watch or Skip.
 */
#include "screens/bar_panel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/actions/tavern.h"
#include "core/io/save_text.h"
#include "screens/hero_panels.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/recording.h"
#include "support/tool_runner.h"
#include "ui/chart.h"
#include "ui/layout_check.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using test::PrintTo;

// The tavern page alone on an empty scene, with the whole game around it.
struct Page {
    explicit Page(float scale = 1, const std::filesystem::path& dataDir = {})
        : d(scale), world(d, 1, dataDir) {
        d.OpenEmptyScene();
    }
    // Mounting is kept out of the constructor so that a test can change the save first and see the
    // page start from it. The extra frame lets the freshly mounted page be laid out before
    // anything is read or clicked.
    Bar& Open() {
        page = &ui::Mount<Bar>(*d.ui().root(), "Bar", *world.context);
        d.Frame();
        return *page;
    }
    SaveData& city() { return world.data->Save; }
    HeroData& roster() { return city().Hero; }
    // A hero of template `id` under the next key.
    Hero& Add(int id, int level = 0) {
        // The current counter becomes the key and then moves on, so in a new city the first hero
        // added has key 0 and the second key 1. Tests that call getHeroBySlot(0) or click
        // BarHeroEntry0 count on this.
        const int slot = roster().heroIdMax++;
        Hero hero;
        hero.Reset(id, slot, world.data->excel.hero[static_cast<std::size_t>(id)],
                   world.data->services());
        hero.level = level;
        roster().heroes.insert_or_assign(slot, hero);
        // The roster is asked for its own copy, because the local `hero` was copied into it.
        // Writing through the returned reference therefore changes the saved hero, as long as that
        // hero stays in the roster.
        return *roster().getHeroBySlot(slot);
    }
    // Heroes of templates 6, 7, ... (no star among them).
    void AddMany(int count) {
        // The remainder keeps templates within 6 to 19 and levels within 0 to 3. With a count of
        // 12, the hero with key 2 is template 8 at level 2.
        for (int i = 0; i < count; ++i)
            Add(6 + i % 14, i % 4);
    }
    // A game day: the roster's cooling falls and the day event is raised.
    void NewDay() {
        // The cooling goes down before the event is raised, so that listeners find the new count.
        // In the other order a redraw made by the event would still read yesterday's number.
        roster().NewDay();
        world.data->RaiseDayEvent();
        d.Frame();
    }
    // Has is asked first, so a path that names no node counts as not shown instead of reaching
    // Get.
    bool Shown(const std::string& path) { return d.Has(path) && d.Get(path).ShownInTree(); }
    std::string Alert(const char* part) { return d.Text(std::string("Alert/") + part); }
    std::vector<std::string> Problems() { return ui::CheckLayout(*d.ui().root()); }
    // The names the roster's entries hold, in order (shown or not: the sub-page may be hidden).
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // Entries are numbered from 0 without gaps, and the first missing name ends the walk. A
        // hidden entry does not end it: it is passed over, so entries left over from a longer list
        // are not counted.
        for (int slot = 0;; ++slot) {
            ui::Node* entry = d.ui().root()->Find("BarHeroEntry" + std::to_string(slot));
            if (!entry) break;
            // This is the entry's own flag, not ShownInTree, which would also turn false when the
            // list's sub-page is hidden.
            if (entry->visible)
                names.push_back(entry->Find("HeroItemTitle")->As<ui::Label>()->text);
        }
        return names;
    }

    // Declared before the world because the world's constructor is given this driver. Members are
    // destroyed in reverse order, so the world also goes first at the end.
    test::UiDriver d;
    test::GameWorld world;
    // Null until Open. Destroying the node does not reset it, so it must not be used after a test
    // has destroyed the page.
    Bar* page = nullptr;
};

// Puts each layout problem on a line of its own for the failure message; no problems give an empty
// string.
std::string Lines(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems)
        all += "\n  " + p;
    return all;
}

const std::string kPoorTitle = "囊中羞涩";
// Compared as a whole with the alert's text, so line breaks and punctuation count as well as the
// cost.
std::string PoorText(int cost) {
    return "这位贵族阁下，招募英雄需要一些开支，您或许需要准备一下。\n\n（本次需消耗【" +
           std::to_string(cost) + "金币】，随拥有的英雄增多，消耗逐渐递增）";
}

// ---- Starting

TEST(Tavern, StartsOnRecruitingWithTheSavedCoolingAndRedrawsUnderItsDayKey) {
    Page p;
    // Set before Open to show that the page takes over a cooling that was already running in the
    // save.
    p.roster().ADColling = 12;
    // Counted before mounting, since the world may have listeners of its own; the checks below
    // look at the difference the page makes.
    const std::size_t listeners = p.world.data->dayListeners();
    Bar& page = p.Open();
    EXPECT_EQ(p.world.data->dayListeners(), listeners + 1);
    EXPECT_TRUE(p.Shown("BarGetPanel"));
    EXPECT_FALSE(p.Shown("BarListPanel"));
    EXPECT_TRUE(page.nowPanel.Is(page.getHeroPanel.get()));
    EXPECT_FALSE(p.Shown("HeroDetail"));
    EXPECT_EQ(p.d.Text("BarExpPool"), std::to_string(p.city().expPool));
    EXPECT_TRUE(p.Shown("BarNormalGet"));
    // The two draws cool separately: the advert draw waits 12 days here while the normal one is
    // free.
    EXPECT_FALSE(p.Shown("BarNormalCooling"));
    EXPECT_EQ(p.d.Text("BarNormalCost"), "本次花费：50 金币");
    EXPECT_FALSE(p.Shown("BarAdGet"));
    EXPECT_EQ(p.d.Text("BarAdCooling"), "12 天后可用");
    {
        // A second registration under "Bar" is refused with an error, which shows that the page
        // already holds that key.
        test::LogCapture log;
        p.world.data->RegisterDayEvent(
            "Bar", [] {}, std::make_shared<int>(0));
        EXPECT_TRUE(log.Contains(log::Level::Error, "事件重复注册！"));
    }
    page.node().Destroy();
    // Back at the starting count: the page took its listener away with it, and the refused
    // registration added none.
    EXPECT_EQ(p.world.data->dayListeners(), listeners);
}

TEST(Tavern, TheFirstVisitClearsItsFlagAndSavesTheSettingsSoonAfter) {
    // Gives the settings file a directory of its own. It is declared before the Page, so it
    // outlives the world that writes into it.
    test::ScratchDir dir("tavern-first");
    Page p(1, dir.path());
    p.world.data->Config.firstHeroBar = true;
    p.Open();
    EXPECT_FALSE(p.world.data->Config.firstHeroBar);
    // The cleared flag reaches the file through Update and not at the moment it changes. 25 steps
    // of 0.1 make 2.5 seconds, within which the pending save has to happen.
    for (int i = 0; i < 25; ++i)
        p.world.data->Update(0.1f, false);
    // Read back from disk rather than from Config, which would show the new value even if nothing
    // had been written.
    Result<ConfigData> saved = ReadSettingsFile(p.world.data->settingsFile());
    ASSERT_TRUE(saved) << saved.message();
    EXPECT_FALSE(saved->firstHeroBar);
    // Opening the page must leave this second flag alone; it is also the starting point for the
    // draw below.
    ASSERT_TRUE(saved->firstHero);

    // The first hero drawn clears its own flag, saved the same way.
    p.d.Click("BarAdDraw");
    p.world.video.Watch();
    EXPECT_FALSE(p.world.data->Config.firstHero);
    for (int i = 0; i < 25; ++i)
        p.world.data->Update(0.1f, false);
    saved = ReadSettingsFile(p.world.data->settingsFile());
    ASSERT_TRUE(saved) << saved.message();
    EXPECT_FALSE(saved->firstHero);
    // The advert draw is counted in the settings as well as in the city's save, which another test
    // checks.
    EXPECT_EQ(saved->heroExtractByAD, 1);
}

TEST(Tavern, SwitchesSubPagesByTabButtonAndKeyAndLogsAnUnknownOne) {
    Page p;
    Bar& page = p.Open();
    p.d.Click("BarTabList");
    EXPECT_TRUE(p.Shown("BarListPanel"));
    EXPECT_FALSE(p.Shown("BarGetPanel"));
    p.d.Click("BarTabList");  // already there
    EXPECT_TRUE(p.Shown("BarListPanel"));
    // The Tab key moves on from the list and lands on recruiting again, so it goes round the two
    // sub-pages.
    p.d.Key(SDLK_TAB);
    EXPECT_TRUE(p.Shown("BarGetPanel"));
    EXPECT_FALSE(p.Shown("BarListPanel"));
    test::LogCapture log;
    // The sub-pages are 0 and 1. A number beyond them is logged and leaves the current sub-page
    // showing.
    page.OnClickShowPanel(2);
    EXPECT_TRUE(log.Contains(log::Level::Error, "找不到 Penal!"));
    EXPECT_TRUE(p.Shown("BarGetPanel"));
}

// ---- The normal draw

struct DrawCase {
    const char* name;
    // Heroes owned before the draw. This number sets the price, so it has to be in place before
    // the button is pressed.
    int heroes;
    float money;
    bool asks;
    // In the cases here 0, 1 and 3 heroes give 50, 100 and 400, and a later test has 200 for two:
    // the price doubles with each hero owned.
    int cost;
};

class TavernNormalDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(TavernNormalDraw, AsksWhenTheMoneyCoversTheCostAndOtherwiseSaysWhatItCosts) {
    const DrawCase& c = GetParam();
    Page p;
    p.AddMany(c.heroes);
    p.city().resource["money"] = c.money;
    p.Open();
    p.d.Click("BarNormalDraw");
    // In the refused cases an alert takes the place of the question, and neither the money nor the
    // cooling may have moved.
    if (!c.asks) {
        EXPECT_EQ(p.Alert("Title"), kPoorTitle);
        EXPECT_EQ(p.Alert("Info"), PoorText(c.cost));
        EXPECT_FLOAT_EQ(p.city().resource["money"], c.money);
        EXPECT_EQ(p.roster().normalColling, 0);
        return;
    }
    EXPECT_EQ(p.d.Text("Confirm/Title"), "娓娓道来");
    // Looks just for the part with the cost, so the wording around it can change without breaking
    // the test.
    EXPECT_NE(p.d.Text("Confirm/Info").find("（需消耗" + std::to_string(c.cost) + "金币"),
              std::string::npos);
    EXPECT_EQ(p.d.Text("Confirm/Cancel"), "放 弃");
    EXPECT_EQ(p.d.Text("Confirm/Sure"), "确 定");
    // Cancelling comes first to show that asking costs nothing; the same button must then be able
    // to ask again.
    p.d.Click("Confirm/Cancel");
    EXPECT_EQ(p.roster().heroes.size(), static_cast<std::size_t>(c.heroes));

    p.d.Click("BarNormalDraw");
    p.d.Click("Confirm/Sure");
    // With one hero and 130 gold, the draw takes 100 and leaves 30.
    EXPECT_FLOAT_EQ(p.city().resource["money"], c.money - static_cast<float>(c.cost));
    ASSERT_EQ(p.roster().heroes.size(), static_cast<std::size_t>(c.heroes + 1));
    EXPECT_EQ(p.roster().normalColling, actions::kCoolingUnit);
    EXPECT_EQ(p.city().heroExtract, 1);
    EXPECT_FALSE(p.Shown("BarNormalGet"));
    EXPECT_EQ(p.d.Text("BarNormalCooling"), "365 天后可用");
    EXPECT_TRUE(p.Shown("BarAdGet"));
    // The new hero is presented and is last in the roster.
    const Hero& hero = std::prev(p.roster().heroes.end())->second;
    ASSERT_TRUE(p.Shown("HeroDetail"));
    EXPECT_EQ(p.d.Text("HeroDetailTitle"), hero.name);
    // Stops the test here on an empty list, because calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(p.Names().empty());
    EXPECT_EQ(p.Names().back(), hero.name);
    p.d.Click("HeroDetailClose");
    EXPECT_FALSE(p.Shown("HeroDetail"));
}

// The amounts sit around the limit: 50 and 400 are exactly the price and still count as enough,
// 130 is more than needed, and 99 against 100 falls short by one.
INSTANTIATE_TEST_SUITE_P(Tavern, TavernNormalDraw,
                         ::testing::Values(DrawCase{"FirstCostsFifty", 0, 50, true, 50},
                                           DrawCase{"SecondCostsAHundred", 1, 130, true, 100},
                                           DrawCase{"ThreeHeroesCostFourHundred", 3, 400, true,
                                                    400},
                                           DrawCase{"OneGoldShort", 1, 99, false, 100},
                                           DrawCase{"Penniless", 0, 0, false, 50}),
                         test::CaseName());

TEST(Tavern, TheDrawCoolsForAYearCountedDownDayByDayAndIsIgnoredMeanwhile) {
    Page p;
    // Far more than two draws cost, so a draw that does not happen later on is down to the cooling
    // and not to the money.
    p.city().resource["money"] = 10000;
    p.Open();
    p.d.Click("BarNormalDraw");
    p.d.Click("Confirm/Sure");
    p.d.Click("HeroDetailClose");
    p.NewDay();
    EXPECT_EQ(p.d.Text("BarNormalCooling"), "364 天后可用");
    // Greyed while cooling, and pressed anyway: no question, no change.
    EXPECT_FALSE(p.d.Get("BarNormalDraw").interactable);
    // Called directly because the greyed button would swallow a click. The handler has to check
    // the cooling itself.
    p.page->OnClickGetHeroNormal();
    p.d.Frame();
    EXPECT_FALSE(p.d.Has("Confirm"));
    EXPECT_FALSE(p.d.Has("Alert"));
    EXPECT_EQ(p.roster().heroes.size(), 1u);
    // Skips ahead to the last day of cooling: the next NewDay takes it from 1 to 0 and the draw
    // becomes available.
    p.roster().normalColling = 1;
    p.NewDay();
    EXPECT_TRUE(p.Shown("BarNormalGet"));
    EXPECT_FALSE(p.Shown("BarNormalCooling"));
    EXPECT_TRUE(p.d.Get("BarNormalDraw").interactable);
    // The price has gone from 50 to 100 because the roster now holds the hero drawn above.
    EXPECT_EQ(p.d.Text("BarNormalCost"), "本次花费：100 金币");
}

// Upkeep runs while the question is open: the answer checks the money again.
TEST(Tavern, AConfirmedDrawTheMoneyNoLongerCoversIsRefusedAndChangesNothing) {
    Page p;
    p.AddMany(2);
    p.city().resource["money"] = 200;
    p.Open();
    p.d.Click("BarNormalDraw");
    ASSERT_TRUE(p.d.Has("Confirm"));
    // Two heroes make the price 200, which the city just had when the question opened. One gold
    // less at the time of the answer is enough to refuse it.
    p.city().resource["money"] = 199;
    p.d.Click("Confirm/Sure");
    EXPECT_EQ(p.Alert("Title"), kPoorTitle);
    EXPECT_EQ(p.Alert("Info"), PoorText(200));
    EXPECT_FLOAT_EQ(p.city().resource["money"], 199);
    EXPECT_EQ(p.roster().heroes.size(), 2u);
    EXPECT_EQ(p.roster().normalColling, 0);
    EXPECT_TRUE(p.Shown("BarNormalGet"));
    EXPECT_FALSE(p.Shown("HeroDetail"));
}

// With the hero keys used up no hero comes out: neither draw pays or cools.
TEST(Tavern, DrawsThatBringNoHeroPayNothingAndStartNoCooling) {
    Page p;
    p.city().resource["money"] = 500;
    // The key counter stands at the largest int, where giving out another key would overflow. The
    // draw has to give up before it makes a hero, and before it takes payment.
    p.roster().heroIdMax = std::numeric_limits<int>::max();
    p.Open();
    test::LogCapture log;
    p.d.Click("BarNormalDraw");
    p.d.Click("Confirm/Sure");
    p.d.Click("BarAdDraw");
    // Even a video watched to the end must not start the cooling when no hero came of it.
    p.world.video.Watch();
    p.d.Frame();
    EXPECT_FLOAT_EQ(p.city().resource["money"], 500);
    EXPECT_EQ(p.roster().normalColling, 0);
    EXPECT_EQ(p.roster().ADColling, 0);
    EXPECT_TRUE(p.roster().heroes.empty());
    EXPECT_TRUE(p.Shown("BarNormalGet"));
    EXPECT_TRUE(p.Shown("BarAdGet"));
    EXPECT_FALSE(p.Shown("HeroDetail"));
    EXPECT_TRUE(log.Contains(log::Level::Error, "已用尽"));
}

// ---- The advert draw

TEST(Tavern, TheAdvertDrawHappensOnlyWhenTheVideoIsWatchedAndIsIgnoredWhileCooling) {
    Page p;
    // No money at all, so the draw below shows that the advert way needs none.
    p.city().resource["money"] = 0;
    p.Open();
    p.d.Click("BarAdDraw");
    // The click merely asks for the video; the roster stays empty until the video reports that it
    // was watched.
    EXPECT_EQ(p.world.video.requests, 1);
    EXPECT_TRUE(p.roster().heroes.empty());
    p.world.video.Skip();  // closed early: still available
    p.d.Frame();
    EXPECT_EQ(p.roster().ADColling, 0);
    EXPECT_TRUE(p.Shown("BarAdGet"));

    p.d.Click("BarAdDraw");
    p.world.video.Watch();
    p.d.Frame();
    ASSERT_EQ(p.roster().heroes.size(), 1u);
    EXPECT_FLOAT_EQ(p.city().resource["money"], 0);
    EXPECT_EQ(p.roster().ADColling, actions::kCoolingUnit);
    EXPECT_EQ(p.roster().normalColling, 0);
    EXPECT_EQ(p.city().heroExtractByAD, 1);
    EXPECT_EQ(p.d.Text("BarAdCooling"), "365 天后可用");
    EXPECT_TRUE(p.Shown("HeroDetail"));

    EXPECT_TRUE(p.d.ui().Back());  // Escape closes the card, as its close button does
    p.d.Frame();
    EXPECT_FALSE(p.Shown("HeroDetail"));
    // Back returns true when it closed something and false when there was nothing to close, so
    // that the key can go on to the next listener.
    EXPECT_FALSE(p.page->heroDetailPanel->Back());  // closed, it leaves Escape to the city
    EXPECT_FALSE(p.d.Get("BarAdDraw").interactable);
    p.page->OnClickGetHeroHigh();
    // Still 2, one for the skipped video and one for the watched one: a press while cooling asks
    // for no third.
    EXPECT_EQ(p.world.video.requests, 2);
    EXPECT_FALSE(p.world.video.playing());
}

TEST(Tavern, AVideoWatchedAfterThePageClosedStillBringsTheHero) {
    Page p;
    Bar& page = p.Open();
    p.d.Click("BarAdDraw");
    // The page goes away while its video is still running. The reward must therefore work on the
    // city's data and not depend on the page being there.
    page.node().Destroy();
    p.d.Frame();
    p.world.video.Watch();
    EXPECT_EQ(p.roster().heroes.size(), 1u);
    EXPECT_EQ(p.roster().ADColling, actions::kCoolingUnit);
}

// ---- Star heroes

TEST(Tavern, StarPortraitsLightForOwnedStarTemplatesUntilTheNextRefresh) {
    Page p;
    // Portraits are listed from 0 and star templates from 1, so template 3 has the portrait at
    // index 2. Template 9 is owned too, but it is no star and lights nothing.
    const std::size_t third = 2;
    p.Add(3);
    p.Add(9);
    Bar& page = p.Open();
    for (std::size_t i = 0; i < Bar::kStarHeroes; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page.heroList[i]->color, i == third ? ui::palette::kWhite : ui::palette::kBlack);
    }
    EXPECT_EQ(p.d.Text("BarStarsCount"), "已结识 1 / 5");
    // Dismissed, the star stays lit until the portraits are next refreshed.
    p.d.Click("BarTabList");
    p.d.Click("BarHeroEntry0");
    p.d.Click("BarFire");
    EXPECT_EQ(page.heroList[third]->color, ui::palette::kWhite);
    p.d.Click("BarTabGet");
    p.d.Click("BarAdDraw");
    p.world.video.Watch();
    p.d.Frame();
    // The draw may bring template 3 back, so the expected colour is taken from the roster
    // afterwards instead of being fixed.
    const bool drewTheThird = actions::StarHeroOwned(p.roster(), 3);
    EXPECT_EQ(page.heroList[third]->color,
              drewTheThird ? ui::palette::kWhite : ui::palette::kBlack);
}

// ---- The roster

TEST(Tavern, TheRosterListsEveryHeroAndSelectingShowsItsInfo) {
    Page p;
    p.AddMany(12);
    Hero& chosen = *p.roster().getHeroBySlot(2);
    // The five properties get different values, so that a label or chart column showing the wrong
    // one is noticed.
    chosen.hp = 7.46f;
    chosen.attack = 12;
    chosen.defence = 9;
    chosen.precise = 11;
    chosen.evasion = 8;
    chosen.exp = 30;
    chosen.expAim = 120;
    Bar& page = p.Open();
    p.d.Click("BarTabList");
    std::vector<std::string> names;
    for (const auto& [slot, hero] : p.roster().heroes)
        names.push_back(hero.name);
    // The list follows the roster's key order, which is what lets entry 2 stand for the hero with
    // key 2 below.
    EXPECT_EQ(p.Names(), names);
    EXPECT_FALSE(p.Shown("BarRosterEmpty"));
    EXPECT_FALSE(p.Shown("HeroInfo"));
    EXPECT_TRUE(p.Shown("BarInfoHint"));
    EXPECT_FALSE(p.d.Get("BarFire").interactable);
    EXPECT_EQ(p.d.Get("BarHeroEntry1").rect().y - p.d.Get("BarHeroEntry0").rect().y,
              Bar::kEntrySpacing);
    EXPECT_EQ(p.d.Text("BarHeroEntry2/HeroItemLevel"), std::to_string(chosen.level));
    EXPECT_EQ(p.d.Text("BarHeroEntry2/HeroItemQuality"),
              chosen.qualityText(p.world.data->services()));

    p.d.Click("BarHeroEntry2");
    ASSERT_TRUE(p.Shown("HeroInfo"));
    EXPECT_FALSE(p.Shown("BarInfoHint"));
    EXPECT_TRUE(p.d.Get("BarFire").interactable);
    EXPECT_EQ(page.nowHeroItem->slot, 2);
    EXPECT_EQ(p.d.Text("HeroInfoLevel"), "LV. " + std::to_string(chosen.level));
    EXPECT_EQ(p.d.Text("HeroInfoExp"), "EXP：30 / 120");
    // 30 of the 120 needed fills a quarter of the bar.
    EXPECT_FLOAT_EQ(p.d.Get("HeroInfoExpBar").As<ui::ProgressBar>()->fill(), 0.25f);
    EXPECT_EQ(p.d.Text("HeroInfoHpValue"), "7.46");
    EXPECT_EQ(p.d.Text("HeroInfoAttackValue"), "12");
    const auto& series = p.d.Get("HeroInfoChart").As<ui::Chart>()->series;
    ASSERT_EQ(series.size(), 1u);
    // The chart's order is attack, defence, evasion, precision and life. Evasion comes before
    // precision, unlike in the growth alert.
    EXPECT_EQ(series[0].values, (std::vector<float>{12, 9, 8, 11, 7.46f}));
    // Drawn as five groups, not the empty text.
    const ui::chart::Plot& plot = p.d.Get("HeroInfoChart").As<ui::Chart>()->plot();
    EXPECT_EQ(plot.count, 5);
    EXPECT_GT(plot.area.w, 0);
    EXPECT_FALSE(p.Shown("HeroInfoPropsA"));
    EXPECT_FALSE(p.Shown("HeroInfoPropsB"));

    // Another entry moves the selection; the selected one again clears it.
    p.d.Click("BarHeroEntry3");
    EXPECT_EQ(page.nowHeroItem->slot, 3);
    p.d.Click("BarHeroEntry3");
    // A null nowHeroItem is how the page records that nothing is selected; the fire and inject
    // handlers have to cope with it.
    EXPECT_EQ(page.nowHeroItem, nullptr);
    EXPECT_FALSE(p.Shown("HeroInfo"));
}

struct FireCase {
    const char* name;
    // Experience in the pool before the dismissal. A hero adds level × 100 + 100, so level 0 gives
    // 100 and level 3 gives 400.
    int pool;
    int level;
    int poolAfter;
    // True when the pool could not take the whole amount: 99999 + 400 would be 100399, is cut to
    // 100000, and the alert says so. The hero is gone all the same.
    bool full;
};

class TavernFire : public ::testing::TestWithParam<FireCase> {};

TEST_P(TavernFire, TurnsTheSelectedHeroIntoPoolExperience) {
    const FireCase& c = GetParam();
    Page p;
    p.Add(7, c.level);
    p.city().expPool = c.pool;
    Bar& page = p.Open();
    p.d.Click("BarTabList");
    p.d.Click("BarHeroEntry0");
    p.d.Click("BarFire");
    EXPECT_EQ(p.city().expPool, c.poolAfter);
    EXPECT_EQ(p.d.Text("BarExpPool"), std::to_string(c.poolAfter));
    EXPECT_TRUE(p.roster().heroes.empty());
    EXPECT_TRUE(p.Names().empty());
    EXPECT_TRUE(p.Shown("BarRosterEmpty"));
    EXPECT_FALSE(p.Shown("HeroInfo"));
    EXPECT_EQ(page.nowHeroItem, nullptr);
    EXPECT_EQ(p.d.Has("Alert"), c.full);
    if (c.full) {
        EXPECT_EQ(p.Alert("Title"), "经验池爆满");
        EXPECT_EQ(p.Alert("Info"), "装不下了大人！快用掉一些经验，这太浪费了。");
        p.d.Click("Alert/Close");
    }
    // Nothing selected: both buttons do nothing.
    page.OnClickFire();
    page.OnClickInject();
    p.d.Frame();
    EXPECT_EQ(p.city().expPool, c.poolAfter);
    EXPECT_FALSE(p.d.Has("Alert"));
}

INSTANTIATE_TEST_SUITE_P(Tavern, TavernFire,
                         ::testing::Values(FireCase{"OnlyHeroAtLevelZero", 0, 0, 100, false},
                                           FireCase{"PastTheLimitAtLevelThree", 99999, 3, 100000,
                                                    true}),
                         test::CaseName());

struct LeaderCase {
    const char* name;
    // The adventure under way, or -1 when the team is at home. It decides whether the leader can
    // be dismissed.
    int adventure;
    bool fired;
};

class TavernFireLeader : public ::testing::TestWithParam<LeaderCase> {};

TEST_P(TavernFireLeader, TheMarchingLeaderIsKeptAndAtHomeLeavesTheTeamAtOnce) {
    const LeaderCase& c = GetParam();
    Page p;
    p.Add(7);
    p.Add(8);
    // Key 1 is the second hero added, which is also the entry clicked below; the other hero stays
    // as a control.
    p.city().armyTeam["adventure"].heroSlot = 1;
    p.city().adventure.adventureID = c.adventure;
    p.Open();
    p.d.Click("BarTabList");
    p.d.Click("BarHeroEntry1");
    p.d.Click("BarFire");
    EXPECT_EQ(p.roster().getHeroBySlot(1) == nullptr, c.fired);
    // -1 means that the team has no leader. It has to be set together with the dismissal, or the
    // team would point at a key that is no longer in the roster.
    EXPECT_EQ(p.city().armyTeam["adventure"].heroSlot, c.fired ? -1 : 1);
    if (c.fired) {
        EXPECT_FALSE(p.d.Has("Alert"));
        EXPECT_EQ(p.Names().size(), 1u);
    } else {
        EXPECT_EQ(p.Alert("Title"), "正在出征");
        EXPECT_NE(p.Alert("Info").find("正率领远征队行军"), std::string::npos);
        EXPECT_EQ(p.city().expPool, 0);
        EXPECT_TRUE(p.Shown("HeroInfo"));  // still selected
    }
}

INSTANTIATE_TEST_SUITE_P(Tavern, TavernFireLeader,
                         ::testing::Values(LeaderCase{"OnTheMarch", 3, false},
                                           LeaderCase{"AtHome", -1, true}),
                         test::CaseName());

TEST(Tavern, InjectionPoursAHundredWhileThePoolHoldsIt) {
    Page p;
    Hero& hero = p.Add(7);
    // Enough for one portion of 100 but not for two: the first press leaves 99, and the second is
    // refused without pouring the rest.
    p.city().expPool = 199;
    p.Open();
    p.d.Click("BarTabList");
    p.d.Click("BarHeroEntry0");
    const int exp = hero.exp;
    p.d.Click("BarInject");
    EXPECT_EQ(p.city().expPool, 99);
    EXPECT_EQ(p.d.Text("BarExpPool"), "99");
    EXPECT_EQ(p.roster().getHeroBySlot(0)->exp, exp + 100);
    EXPECT_EQ(p.d.Text("HeroInfoExp"), "EXP：" + std::to_string(exp + 100) + " / " +
                                           std::to_string(p.roster().getHeroBySlot(0)->expAim));
    EXPECT_FALSE(p.d.Has("Alert"));

    p.d.Click("BarInject");  // 99 left
    EXPECT_EQ(p.Alert("Title"), "经验池枯竭");
    EXPECT_EQ(p.Alert("Info"),
              "经验池里的经验不足了，建议您这边解雇三五百个英雄，来适当缓解一下这个问题（奸笑）。"
              "\n\n每个被解雇的英雄会转化为【级别 * 100 + 100 经验】，注入到经验池。");
    EXPECT_EQ(p.city().expPool, 99);
    EXPECT_EQ(p.roster().getHeroBySlot(0)->exp, exp + 100);
    p.d.Click("Alert/Close");

    // The selected hero gone behind the list's back.
    p.city().expPool = 500;
    // The selected entry still holds key 0, but the lookup no longer finds a hero. The pool must
    // stay at 500, because there is nobody to receive the portion.
    p.roster().heroes.clear();
    p.d.Click("BarInject");
    EXPECT_EQ(p.Alert("Title"), "数据残留");
    EXPECT_EQ(p.city().expPool, 500);
}

// ---- The hero panels

TEST(HeroPanels, RenameTakesTheTypedTextAndTheEntryShowsItOnTheNextRebuild) {
    Page p;
    p.Add(7);
    const std::string old = p.roster().getHeroBySlot(0)->name;
    p.Open();
    p.d.Click("BarTabList");
    p.d.Click("BarHeroEntry0/HeroItemRename");
    EXPECT_EQ(p.d.Text("InputConfirm/Title"), "命名英雄");
    EXPECT_EQ(p.d.Text("InputConfirm/Info"), "重命名你的英雄。\n（冷却未过时，点确定会提示）");
    EXPECT_EQ(p.d.Get("InputConfirm/Input").As<ui::TextInput>()->placeholder, "请输入...");
    EXPECT_EQ(p.d.Text("InputConfirm/Cancel"), "放 弃");
    p.d.Click("InputConfirm/Input");
    p.d.Type("林小鹿");
    p.d.Click("InputConfirm/Sure");
    EXPECT_EQ(p.roster().getHeroBySlot(0)->name, "林小鹿");
    EXPECT_TRUE(p.d.Has("Remind"));
    EXPECT_EQ(p.d.Text("Remind"), "修改完成！重启游戏生效");
    // The save has the new name already, while the list keeps the text it was built with.
    EXPECT_EQ(p.Names(), std::vector<std::string>{old});

    // An empty name is kept as it is; cancelling changes nothing.
    p.d.Click("BarHeroEntry0/HeroItemRename");
    p.d.Click("InputConfirm/Sure");
    EXPECT_EQ(p.roster().getHeroBySlot(0)->name, "");
    p.d.Click("BarHeroEntry0/HeroItemRename");
    p.d.Click("InputConfirm/Input");
    p.d.Type("不要");
    p.d.Click("InputConfirm/Cancel");
    EXPECT_EQ(p.roster().getHeroBySlot(0)->name, "");

    // The next rebuild (a draw) shows the new name.
    p.d.Click("BarTabGet");
    p.d.Click("BarAdDraw");
    p.world.video.Watch();
    p.d.Frame();
    EXPECT_EQ(p.Names().front(), "");
}

TEST(HeroPanels, RenamingAHeroNoLongerInTheRosterSaysTheDataIsStale) {
    Page p;
    p.Add(7);
    p.Open();
    p.d.Click("BarTabList");
    // The entry stays on screen because nothing rebuilt the list, so its rename button can still
    // be pressed for a key that no longer exists.
    p.roster().heroes.clear();  // gone behind the list's back
    p.d.Click("BarHeroEntry0/HeroItemRename");
    EXPECT_FALSE(p.d.Has("InputConfirm"));
    EXPECT_EQ(p.Alert("Title"), "数据残留");
    EXPECT_EQ(p.Alert("Info"), "这应该是一个 bug，不过可以通过重新进入游戏来解决。");
}

TEST(HeroPanels, GrowthAlertAndDetailLinesUseTheirNumberFormats) {
    Page p;
    Hero& hero = p.Add(7);
    // The alert prints the value as it is (7.46) and the growth with one decimal, so 0.04 becomes
    // 0.0 and 1.26 becomes 1.3. The detail card rounds both, giving 7.5 for the value.
    hero.hp = 7.46f;
    hero.hpIncrease = 1.5f;
    hero.attack = 10;
    hero.attackIncrease = 2;
    hero.defence = 3.25f;
    hero.defenceIncrease = 0.04f;
    hero.precise = 5;
    hero.preciseIncrease = 0.5f;
    hero.evasion = 6;
    hero.evasionIncrease = 1.26f;
    Bar& page = p.Open();
    p.d.Click("BarTabList");
    p.d.Click("BarHeroEntry0");
    p.d.Click("HeroInfoIncrease");
    EXPECT_EQ(p.Alert("Title"), "属性 & 成长");
    EXPECT_EQ(p.Alert("Info"),
              "生命:7.46 (成长:1.5)\n伤害:10 (成长:2.0)\n护甲:3.25 (成长:0.0)\n"
              "命中:5 (成长:0.5)\n闪避:6 (成长:1.3)");
    p.d.Click("Alert/Close");

    // Filled and shown by hand instead of through a draw, so that the card presents the hero whose
    // numbers are known.
    page.heroDetailPanel->RefreshInfo(*p.roster().getHeroBySlot(0));
    page.heroDetailPanel->node().visible = true;
    p.d.Frame();
    EXPECT_EQ(p.d.Text("HeroDetailHp"), "生命:7.5 (成长:1.5)");
    EXPECT_EQ(p.d.Text("HeroDetailAttack"), "伤害:10.0 (成长:2.0)");
    EXPECT_EQ(p.d.Text("HeroDetailDefence"), "护甲:3.3 (成长:0.0)");
    EXPECT_EQ(p.d.Text("HeroDetailPrecise"), "命中:5.0 (成长:0.5)");
    EXPECT_EQ(p.d.Text("HeroDetailEvasion"), "闪避:6.0 (成长:1.3)");
    EXPECT_EQ(p.d.Text("HeroDetailTitle"), hero.name);
    EXPECT_EQ(p.d.Picture(p.d.Get("HeroDetailAvatar")), p.world.data->excel.hero[7].path);
}

TEST(HeroPanels, TheInfoPanelHidesWithNoHeroAndShowsAgainWithOne) {
    Page p;
    p.Add(7);
    Bar& page = p.Open();
    p.d.Click("BarTabList");
    page.heroInfoPanel->RefreshShow(p.roster().getHeroBySlot(0));
    p.d.Frame();
    EXPECT_TRUE(p.Shown("HeroInfo"));
    // A null hero is a valid argument: it hides the panel and sets its slot to -1. The next call
    // with a hero must bring it back.
    page.heroInfoPanel->RefreshShow(nullptr);
    p.d.Frame();
    EXPECT_FALSE(p.Shown("HeroInfo"));
    EXPECT_EQ(page.heroInfoPanel->heroSlot(), -1);
    page.heroInfoPanel->RefreshShow(p.roster().getHeroBySlot(0));
    p.d.Frame();
    EXPECT_TRUE(p.Shown("HeroInfo"));
}

// ---- Layout

class TavernLayout : public ::testing::TestWithParam<float> {};

TEST_P(TavernLayout, FitsWithNothingCutOrOverlapping) {
    const float scale = GetParam();
    const std::string at = scale > 1 ? "-200" : "-100";
    Page p(scale);
    p.AddMany(12);
    p.Add(1, 3);
    p.roster().getHeroBySlot(0)->name = "慕容长风";  // a long name
    // Enough for the price with thirteen heroes, so the normal draw asks its question instead of
    // showing the alert.
    p.city().resource["money"] = 1e9f;
    p.city().expPool = 100000;
    // Leaves the advert draw cooling while the normal draw is free, so one picture of the
    // recruiting page covers both looks.
    p.roster().ADColling = 200;
    p.Open();
    auto check = [&](const std::string& what) {
        // Gives the result of the preceding click time to be laid out before the picture is taken
        // and the problems are collected.
        p.d.Frame(2);
        p.d.Shot("tavern-" + what + at);
        EXPECT_TRUE(p.Problems().empty()) << what << Lines(p.Problems());
    };
    check("recruit");
    p.d.Click("BarNormalDraw");
    check("confirm");
    p.d.Click("Confirm/Sure");
    check("new-hero");
    p.d.Click("HeroDetailClose");
    p.d.Click("BarTabList");
    check("roster");
    p.d.Click("BarHeroEntry0");
    check("roster-selected");
    p.d.Click("HeroInfoIncrease");
    check("growth");
    p.d.Click("Alert/Close");
    p.d.Click("BarHeroEntry0/HeroItemRename");
    check("rename");
    p.d.Click("InputConfirm/Cancel");
    // Emptied late, because the earlier pictures need the widest pool number; now the inject
    // button leads to its alert.
    p.city().expPool = 0;
    p.d.Click("BarInject");
    check("pool-empty");
    p.d.Click("Alert/Close");
    p.d.Get("BarHeroScroll").As<ui::ScrollArea>()->offset = 1e6f;  // to the end of the list
    check("roster-end");
}

// The names are spelled out because test names may hold just letters, digits and underscores, and
// a value such as 1.0 has a dot.
INSTANTIATE_TEST_SUITE_P(Tavern, TavernLayout, ::testing::Values(1.0f, 2.0f),
                         [](const auto& i) { return i.param > 1 ? "At200" : "At100"; });

}  // namespace
}  // namespace qm
