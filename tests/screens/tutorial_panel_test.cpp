/*
 * Tests the tutorial as a chain of tasks whose position is an index in the save and whose
 * completion is recorded as marks in the same save. A press on the panel's button either pays the
 * reward and moves to the next text, or raises an alert and leaves the save alone. The resource
 * bar shares the world's context with the panel, so sliding it out meets the first task and
 * rewards appear in it. The later fixtures add a hand that points at a control and follows it, and
 * check the layout of each text at two scales.
 */
#include "screens/tutorial_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "core/actions/building.h"
#include "core/actions/tutorial.h"
#include "core/io/save_text.h"
#include "core/util/format.h"
#include "screens/city_resource.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/layout_problems.h"

namespace qm {
namespace {

using test::PrintTo;

constexpr int kMiniGranary = 12;

class Tutorial : public ::testing::Test {
protected:
    void SetUp() override { d.OpenEmptyScene(); }
    // Kept apart from SetUp because the panel decides from the save whether to open: a test that
    // needs another starting index or mark must set it before calling this.
    void Mount() {
        bar = &ui::Mount<CityResource>(*d.ui().root(), "ResourceBar", *world.context);
        panel = &ui::Mount<TutorialPanel>(*d.ui().root(), "TutorialPanel", *world.context);
        d.Frame();
    }
    SaveData& Save() { return world.data->Save; }
    std::string Text() { return d.Text("TutorialPanel/Text"); }
    void Submit() { d.Click("TutorialPanel/Done"); }
    bool Alerted() { return d.Has("Alert"); }
    void CloseAlert() { d.Click("Alert/Close"); }

    test::UiDriver d;
    // Declared after the driver because it is built on it; members are destroyed in reverse order,
    // so the world also goes first.
    test::GameWorld world{d};
    CityResource* bar = nullptr;
    TutorialPanel* panel = nullptr;
};

TEST_F(Tutorial, SubmittingAtOnceInANewCityAlertsAndChangesNothing) {
    Mount();
    ASSERT_EQ(Save().tutorial, 0);
    EXPECT_TRUE(panel->shown());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(Text().rfind("　　欢迎来到你的领地，现在，打开资源面板试试？", 0), 0u);
    EXPECT_EQ(Text(), actions::TutorialText(0));
    // The whole city as text, so a change to any part it covers shows up in the comparison after
    // the press.
    const std::string before = CityText(Save(), false);
    Submit();
    ASSERT_TRUE(Alerted());
    EXPECT_EQ(d.Text("Alert/Title"), "任务尚未完成！");
    EXPECT_EQ(d.Text("Alert/Info"),
              "仔细检查一下，任务完成了吗？\n\n如果真的完成了，快去游戏论坛告诉作者，让他改 "
              "Bug！\n\n（一个人维护，有 Bug 是难免的，请见谅）");
    EXPECT_EQ(CityText(Save(), false), before);
    EXPECT_EQ(Text(), actions::TutorialText(0));
}

TEST_F(Tutorial, AfterTheSlideOutSubmitPaysBreadAndWoodAndShowsTheNextText) {
    Mount();
    // Read before the press, so the checks below measure the reward alone and don't depend on what
    // a new city starts with.
    const float bread = Save().resource.get("bread");
    const float wood = Save().resource.get("wood");
    // Sliding the bar out sets the "ResourceBar" mark, which is what the first task waits for.
    d.Click("ResourceBar/Tab");
    Submit();
    EXPECT_FALSE(Alerted());
    EXPECT_EQ(Save().tutorial, 1);
    EXPECT_FLOAT_EQ(Save().resource.get("bread"), bread + 45);
    EXPECT_FLOAT_EQ(Save().resource.get("wood"), wood + 25);
    EXPECT_EQ(Text().rfind("　　恭喜，因为任务完成，咱们的仓库收到了王国支援的25木材、45粮食。", 0),
              0u);
    EXPECT_EQ(Text(), actions::TutorialText(1));
    // The bar, out, shows the reward at once.
    EXPECT_EQ(d.Text("ResourceBar/Resource_wood/Stock"),
              Format("{0}/90", static_cast<int>(wood + 25)));
}

// Built before its task comes up, the granary counts at once; each task needs its own press.
TEST_F(Tutorial, AGranaryBuiltEarlyCompletesItsTaskAtTheNextPress) {
    Mount();
    // Plenty of resources and idle land, so that the build can't be refused for want of either.
    for (const char* key : {"money", "wood", "stone", "bread"})
        Save().resource[key] = 5000;
    Save().areaIdle = 500;
    d.Click("ResourceBar/Tab");
    ASSERT_TRUE(actions::Build(Save(), kMiniGranary).ok());
    // The presses below rely on both marks, so the test stops here if one is not set.
    ASSERT_TRUE(Save().tutorialKey.get("BuildingFoodStorage"));
    ASSERT_TRUE(Save().tutorialKey.get("BuildingFood"));  // the city's own fishery and farm
    // Taken after the build, so the difference of 10 at the end comes from the task rewards alone.
    const float area = Save().area;
    Submit();
    EXPECT_EQ(Text(), actions::TutorialText(1));
    Submit();
    EXPECT_EQ(Text(), actions::TutorialText(2));
    Submit();
    EXPECT_FALSE(Alerted());
    EXPECT_EQ(Text(), actions::TutorialText(3));
    EXPECT_FLOAT_EQ(Save().area, area + 10);
    // The fourth press finds its task unmet: an alert, and the index stays at 3.
    Submit();  // no tavern yet
    EXPECT_TRUE(Alerted());
    EXPECT_EQ(Save().tutorial, 3);
}

TEST_F(Tutorial, ARewardAboveTheLimitIsNotCutBack) {
    // 80 in stock plus the reward of 45 gives 125, well over the limit of 90.
    Save().resource["bread"] = 80;
    Save().resource["breadMax"] = 90;
    // Sets the mark directly, so the first task is complete without sliding the bar out.
    Save().tutorialKey["ResourceBar"] = true;
    Mount();
    Submit();
    EXPECT_FLOAT_EQ(Save().resource.get("bread"), 125);
    // Checked again after a frame, in case the per-frame update trims the stock to its limit.
    d.Frame();
    EXPECT_FLOAT_EQ(Save().resource.get("bread"), 125);
    EXPECT_EQ(d.Text(*d.ui().root()->Find("ResourceBar/Resource_bread/Stock")), "125/90");
}

// The index put in the save, the number of the text expected for it, and whether the panel opens
// by itself. The two numbers differ for an index outside the chain: -1 and 9 both give text 6.
struct IndexCase {
    const char* name;
    int tutorial;
    int shownText;
    bool shownAtStart;
};

const IndexCase kIndexCases[] = {
    {"FirstTask", 0, 0, true},  {"LastTask", 5, 5, true},        {"Finished", 6, 6, false},
    {"Declined", -1, 6, false}, {"BeyondTheChain", 9, 6, false},
};

class TutorialIndex : public Tutorial, public ::testing::WithParamInterface<IndexCase> {};

// The closing text stands for every index outside the tasks, and never advances.
TEST_P(TutorialIndex, ShowsItsTextAndOpensOnlyForATask) {
    const IndexCase& c = GetParam();
    Save().tutorial = c.tutorial;
    Mount();
    EXPECT_EQ(panel->shown(), c.shownAtStart);
    // Opens the panel in the cases where it started closed, so that its text can be read.
    panel->OnClickShow();
    d.Frame();
    EXPECT_EQ(Text(), actions::TutorialText(c.shownText));
    // Tasks 0 and 5 stop here, since with the marks set below a press could really complete them.
    if (c.shownText != 6) return;
    EXPECT_EQ(Text().rfind("　　恭喜你，指导结束了。", 0), 0u);
    // With every mark already in the save set, an alert can't be blamed on an unfinished task; it
    // has to come from the index.
    for (auto& [mark, done] : Save().tutorialKey)
        done = true;
    for (int press = 0; press < 3; ++press) {
        Submit();
        ASSERT_TRUE(Alerted());
        // Closed each time, so that the next pass sees a new alert and not the one left from this
        // press.
        CloseAlert();
    }
    EXPECT_EQ(Save().tutorial, c.tutorial);
    EXPECT_EQ(Text(), actions::TutorialText(6));
}

INSTANTIATE_TEST_SUITE_P(Indexes, TutorialIndex, ::testing::ValuesIn(kIndexCases),
                         test::CaseName{});

TEST_F(Tutorial, CloseHidesAndShowReadsTheTaskAgain) {
    Mount();
    d.ClickText("关 闭");
    EXPECT_FALSE(panel->shown());
    EXPECT_FALSE(d.Has("TutorialPanel/Card"));
    // Changed while the panel is closed: showing it must read the save again and not bring back
    // the old text.
    Save().tutorial = 4;
    panel->OnClickShow();
    d.Frame();
    EXPECT_TRUE(panel->shown());
    EXPECT_EQ(Text(), actions::TutorialText(4));
}

// ---- the pointer

class Pointer : public Tutorial {
protected:
    // The step is mounted last, after the bar and panel it points at, and has no target until a
    // test calls PointAt.
    void SetUp() override {
        Tutorial::SetUp();
        Mount();
        step = &ui::Mount<TutorialStep>(*d.ui().root(), "TutorialStep");
        d.Frame();
    }
    ui::Node& Hand() { return *d.ui().root()->Find("TutorialStep/Hand"); }
    ui::Node& Info() { return *d.ui().root()->Find("TutorialStep/Background"); }
    // Compares current positions, so after a control moves it holds only if the hand has moved
    // with it.
    bool TipOn(const ui::Node& target) { return target.rect().Contains(step->tip()); }
    static bool OnCanvas(const ui::Rect& r) {
        return r.x >= 0 && r.y >= 0 && r.Right() <= ui::kCanvasWidth &&
               r.Bottom() <= ui::kCanvasHeight;
    }
    TutorialStep* step = nullptr;
};

TEST_F(Pointer, PointsAtTheTabAndFollowsItOut) {
    EXPECT_FALSE(d.Has("TutorialStep"));
    step->PointAt(bar->tab(), "点这里，划出资源面板");
    d.Frame();
    ASSERT_TRUE(d.Has("TutorialStep/Hand"));
    EXPECT_EQ(d.Text("TutorialStep/Info"), "点这里，划出资源面板");
    EXPECT_TRUE(TipOn(bar->tab()));
    EXPECT_TRUE(Hand().As<ui::Image>()->flipX);  // from the left, pointing right
    EXPECT_TRUE(OnCanvas(Hand().rect()));
    EXPECT_TRUE(OnCanvas(Info().rect()));
    // Above the side tab, out of the pages' way, and below the header.
    EXPECT_LE(Info().rect().Bottom(), bar->tab().rect().y);
    EXPECT_GE(Info().rect().y, 64);
    d.Shot("tutorial-pointer-tab");

    // The hand takes no pointer: a press at the fingertip reaches the tab.
    d.ui().PointerDown(step->tip());
    d.ui().PointerUp(step->tip());
    // Gives the bar time to finish sliding before the tab's new position is checked.
    d.Frame(120);
    EXPECT_TRUE(bar->showing());
    EXPECT_TRUE(Save().tutorialKey.get("ResourceBar"));
    EXPECT_TRUE(TipOn(bar->tab()));
    EXPECT_LT(bar->tab().rect().x, 1100);
}

TEST_F(Pointer, PointsFromTheRightAtALeftControlAndKeepsToTheCanvas) {
    step->PointAt(d.Get("TutorialPanel/Body"), "任务在这里");
    d.Frame();
    EXPECT_TRUE(TipOn(d.Get("TutorialPanel/Body")));
    EXPECT_FALSE(Hand().As<ui::Image>()->flipX);

    // A control on the bottom edge: the hand stays on the canvas, its text over it.
    ui::Node& low = d.ui().root()->Add("Low");
    // The bottom is at 660 + 60 = 720, which leaves no room for a hand or text below the control.
    low.SetRect(40, 660, 90, 60);
    step->PointAt(low, "建造");
    d.Frame(2);
    EXPECT_TRUE(OnCanvas(Hand().rect()));
    EXPECT_TRUE(OnCanvas(Info().rect()));
    EXPECT_LE(Info().rect().Bottom(), Hand().rect().y);
    EXPECT_TRUE(low.rect().Contains(step->tip()));
}

TEST_F(Pointer, HidesWithItsTargetAndOnHide) {
    step->PointAt(bar->tab(), "点这里");
    d.Frame();
    bar->node().visible = false;
    d.Frame();
    EXPECT_FALSE(d.Has("TutorialStep"));
    // Being asked to show is kept apart from being seen: a hidden target hides the pointer but not
    // the request, so it returns with the target.
    EXPECT_TRUE(step->shown());
    bar->node().visible = true;
    d.Frame();
    EXPECT_TRUE(d.Has("TutorialStep/Hand"));
    step->Hide();
    d.Frame();
    EXPECT_FALSE(d.Has("TutorialStep"));
    // No new PointAt is needed, as Hide keeps the target.
    step->Show();
    d.Frame();
    EXPECT_TRUE(d.Has("TutorialStep/Hand"));
    bar->node().Destroy();
    d.Frame(2);
    // The step must let go of a destroyed target, or it would follow a node that no longer exists.
    EXPECT_EQ(step->target(), nullptr);
}

class TutorialLayout : public ::testing::TestWithParam<float> {};

TEST_P(TutorialLayout, EveryTextFitsWithThePointerOverTheBar) {
    // Built in the test and not in a fixture member, because the scale is fixed when the driver is
    // constructed.
    test::UiDriver d(GetParam());
    test::GameWorld world(d);
    d.OpenEmptyScene();
    // Over the city's picture, as the player sees them.
    d.ui().root()->Add("Landscape").Stretch().Attach<ui::Image>().picture = "city/landscape_summer";
    auto& bar = ui::Mount<CityResource>(*d.ui().root(), "ResourceBar", *world.context);
    auto& panel = ui::Mount<TutorialPanel>(*d.ui().root(), "TutorialPanel", *world.context);
    auto& step = ui::Mount<TutorialStep>(*d.ui().root(), "TutorialStep");
    step.PointAt(bar.tab(), "点这里，划出资源面板");
    const std::string scale = GetParam() > 1 ? "200" : "100";
    // Six tasks, 0 to 5, and the closing text, 6.
    for (int task = 0; task <= 6; ++task) {
        world.data->Save.tutorial = task;
        panel.OnClickShow();
        d.Frame(2);
        d.Shot("tutorial-" + std::to_string(task) + "-" + scale);
        EXPECT_EQ(test::LayoutProblems(*d.ui().root()), "") << "text " << task;
        EXPECT_LE(d.Get("TutorialPanel/Card").rect().Bottom(), ui::kCanvasHeight);
        if (task == 0) {  // and once with the bar out, the hand following its tab
            bar.OnShow();
            d.Frame(120);
            d.Shot("tutorial-bar-out-" + scale);
            EXPECT_EQ(test::LayoutProblems(*d.ui().root()), "");
            // The second call slides the bar back in, so the remaining texts are checked with it
            // in its resting place.
            bar.OnShow();
            d.Frame(120);
        }
    }
}

TEST_P(TutorialLayout, TheNotDoneAlertFitsOverTheCard) {
    test::UiDriver d(GetParam());
    test::GameWorld world(d);
    d.OpenEmptyScene();
    ui::Mount<TutorialPanel>(*d.ui().root(), "TutorialPanel", *world.context);
    d.Frame();
    d.Click("TutorialPanel/Done");
    ASSERT_TRUE(d.Has("Alert"));
    d.Shot(std::string("tutorial-not-done-") + (GetParam() > 1 ? "200" : "100"));
    EXPECT_EQ(test::LayoutProblems(*d.ui().root()), "");
}

// The names are spelled out because a test name can't contain the point of a number like 1.0.
INSTANTIATE_TEST_SUITE_P(Scales, TutorialLayout, ::testing::Values(1.0f, 2.0f),
                         [](const auto& p) { return p.param > 1 ? "At200" : "At100"; });

}  // namespace
}  // namespace qm
