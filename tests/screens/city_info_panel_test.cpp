/*
 * Exercises the city info card by writing figures straight into the save, raising a day or month
 * event, running a frame and reading back the label texts, chart series or glow. The card is
 * mounted hidden and subscribes to the events only when first shown, so a test fills the save,
 * calls Show and then runs a frame before reading anything. After that the day event redraws the
 * figures, while the month event picks the settlement's size name. The layout tests build their
 * own driver at two scales and look for layout problems, once with the card alone and once with it
 * stacked over the resource bar and tutorial.
 */
#include "screens/city_info_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/format.h"
#include "screens/city_resource.h"
#include "screens/tutorial_panel.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/layout_problems.h"
#include "ui/chart.h"

namespace qm {
namespace {

using test::PrintTo;

class InfoPanel : public ::testing::Test {
protected:
    void SetUp() override {
        d.OpenEmptyScene();
        panel = &ui::Mount<CityInfoPanel>(*d.ui().root(), "CityInfoPanel", *world.context);
        d.Frame();
    }
    SaveData& Save() { return world.data->Save; }
    std::string Label(const std::string& name) { return d.Text("CityInfoPanel/" + name); }
    ui::Chart& Chart() { return *d.Get("CityInfoPanel/Chart").As<ui::Chart>(); }
    // Raises the bare day event, so the calendar stays where it is; the frame afterwards lets the
    // card show the result. A test that needs the date to move calls the save's own NewDay
    // instead.
    void NextDay() {
        world.data->RaiseDayEvent();
        d.Frame();
    }

    // Declaration order matters: the world is built from the driver, so the driver must be
    // constructed first and destroyed last.
    test::UiDriver d;
    test::GameWorld world{d};
    CityInfoPanel* panel = nullptr;
};

struct SizeCase {
    const char* name;
    float land;
    const char* want;
};

// Most thresholds are met exactly, and three cases sit just below one. The name is chosen from the
// raw land and only the printed number is rounded: 755.9 prints as 756 yet is still 小村庄, while a
// true 756 is 村庄.
const SizeCase kSizeCases[] = {
    {"Nothing", 0, "聚居点 (0)"},        {"JustBelowHamlet", 359, "聚居点 (359)"},
    {"Hamlet", 360, "小村庄 (360)"},     {"JustBelowVillage", 755.9f, "小村庄 (756)"},
    {"Village", 756, "村庄 (756)"},      {"SmallTown", 1587, "小镇 (1587)"},
    {"MarketTown", 3332, "集镇 (3332)"}, {"SmallCity", 6997, "小城 (6997)"},
    {"City", 14693, "城市 (14693)"},     {"JustBelowCapital", 30854.9f, "城市 (30855)"},
    {"Capital", 30855, "省府 (30855)"},  {"BeyondEveryTable", 1e9f, "省府 (1000000000)"},
};

// The parameter interface is mixed in so the plain InfoPanel fixture can serve both TEST_F and
// TEST_P.
class SettlementSize : public InfoPanel, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SettlementSize, NamesTheLandOnTheFirstShowing) {
    const SizeCase& c = GetParam();
    Save().area = c.land;
    panel->Show();
    d.Frame();
    EXPECT_EQ(Label("Area"), std::string("领土面积：") + c.want);
    EXPECT_EQ(CityInfoPanel::AreaScale(c.land), panel->areaScale());
}

INSTANTIATE_TEST_SUITE_P(Land, SettlementSize, ::testing::ValuesIn(kSizeCases), test::CaseName{});

TEST_F(InfoPanel, HiddenAndBlankUntilItsFirstShowing) {
    EXPECT_FALSE(d.Has("CityInfoPanel/Card"));
    EXPECT_FALSE(panel->started());
    // Counted before the card starts, so the later checks can tell its one subscription from
    // listeners the world already has.
    const std::size_t days = world.data->dayListeners();
    NextDay();
    EXPECT_EQ(d.Text(*d.ui().root()->Find("CityInfoPanel/Area")), "");
    // Shown by whoever: it starts on that frame, before it is drawn.
    Save().area = 120;
    // Sets the flag directly instead of calling Show, to prove that starting depends on visibility
    // and not on that method.
    panel->node().visible = true;
    d.Frame();
    EXPECT_TRUE(panel->started());
    EXPECT_EQ(Label("Area"), "领土面积：聚居点 (120)");
    EXPECT_EQ(world.data->dayListeners(), days + 1);
    EXPECT_EQ(world.data->monthListeners(), 1u);

    d.Click("CityInfoPanel/Close");
    EXPECT_FALSE(panel->node().visible);
    panel->Show();
    EXPECT_TRUE(d.Has("CityInfoPanel/Card"));
    EXPECT_EQ(world.data->dayListeners(), days + 1);  // started once
}

// The size name follows the month; the figures follow the day.
TEST_F(InfoPanel, RenamesTheSettlementOnlyAtTheStartOfAMonth) {
    // 359 is one short of the 小村庄 threshold of 360. Growing to 400.5 crosses it, but the day event
    // changes only the number. The new name needs a month event to pick it and then a day event to
    // draw it.
    Save().area = 359;
    panel->Show();
    d.Frame();
    Save().area = 400.5f;
    NextDay();
    EXPECT_EQ(Label("Area"), "领土面积：聚居点 (401)");
    world.data->RaiseMonthEvent();
    d.Frame();
    EXPECT_EQ(Label("Area"), "领土面积：聚居点 (401)");  // the day's redraw shows it
    NextDay();
    EXPECT_EQ(Label("Area"), "领土面积：小村庄 (401)");
}

// Daily figures to tenths with halves to even; last month's with the runtime's F1, halves
// away from zero.
TEST_F(InfoPanel, RoundsTheDailyFiguresHalvesToEven) {
    // The same 0.25 is put in a daily and a monthly field to separate the two roundings: it reads
    // 0.2 as food use and 0.3 as deaths. For daily figures the tenths go to the even neighbour, so
    // 2.45 (24.5 tenths) gives 2.4 and 0.35 (3.5 tenths) gives 0.4. A whole daily result drops its
    // decimal, as 3 and 0 show.
    SaveData& s = Save();
    s.foodConsume = 0.25f;
    s.moneyGot = 3;
    s.moneyBuildConsume = 12.75f;
    s.breadArmyConsume = 0.35f;
    s.moneyArmyConsume = 2.45f;
    s.lastMonthNewBaby = 1.05f;
    s.lastMonthNewBabyAll = 2.25f;
    s.lastMonthNewBabyDead = 1.2f;
    s.lastMonthDead = 0.25f;
    panel->Show();
    d.Frame();
    EXPECT_EQ(Label("FoodConsume"), "居民食物日耗：0.2");
    EXPECT_EQ(Label("MoneyGot"), "每日纳税：3");
    EXPECT_EQ(Label("MoneyBuildConsume"), "建筑维护费：12.8");
    EXPECT_EQ(Label("BreadArmyConsume"), "食物补给：0.4");
    EXPECT_EQ(Label("MoneyArmyConsume"), "军费：2.4");
    EXPECT_EQ(Label("LastMonthNewBaby"), "上月出生：1.1 (2.3-1.2)");
    EXPECT_EQ(Label("LastMonthDead"), "上月去世：0.3");

    s.foodConsume = 5.65f;
    s.moneyGot = 0.05f;
    NextDay();
    EXPECT_EQ(Label("FoodConsume"), "居民食物日耗：5.6");
    EXPECT_EQ(Label("MoneyGot"), "每日纳税：0");
}

TEST_F(InfoPanel, AChangedFigureFlashesAndEscapeCloses) {
    Save().moneyGot = 3;
    panel->Show();
    // Sixty frames let any glow from the first showing die out, so a later glow can only come from
    // the changed figure.
    d.Frame(60);
    auto glow = [&](const std::string& name) {
        return d.Get("CityInfoPanel/" + name).As<ui::Label>()->glow();
    };
    EXPECT_EQ(glow("MoneyGot"), 0);
    Save().moneyGot = 4;
    NextDay();
    EXPECT_GT(glow("MoneyGot"), 0);
    EXPECT_EQ(glow("FoodConsume"), 0);

    EXPECT_TRUE(d.ui().Back());  // Escape
    EXPECT_FALSE(panel->node().visible);
    EXPECT_FALSE(panel->Back());  // closed, it leaves Escape to the city
}

// An empty chart yields an empty list, so it can be compared without touching a first series that
// isn't there.
std::vector<float> Values(const ui::Chart& chart) {
    return chart.series.empty() ? std::vector<float>{} : chart.series.front().values;
}

TEST_F(InfoPanel, TheChartTypeButtonsSwitchSeries) {
    SaveData& s = Save();
    s.chartDataMoney = {{"6月", 100}, {"7月", 120}, {"8月", 90}};
    s.chartDataPeople = {{"6月", 20}, {"7月", 24}, {"8月", 31}};
    // Each month's births are kept under the label of the month after.
    s.chartDataBaby = {{"12月", 1}, {"1月", 3}, {"2月", 2}};
    panel->Show();
    d.Frame();
    EXPECT_EQ(panel->chartNow(), CityInfoPanel::kMoney);
    EXPECT_EQ(Values(Chart()), (std::vector<float>{100, 120, 90}));
    EXPECT_EQ(Chart().xLabels, (std::vector<std::string>{"6月", "7月", "8月"}));
    EXPECT_EQ(Chart().unit, "金币");
    const ui::Theme& t = d.ui().theme();
    EXPECT_EQ(d.Get("ChartType0").As<ui::Button>()->style.fill,
              t.button(ui::Theme::ButtonLook::TabActive).fill);

    d.ClickText("居民");
    EXPECT_EQ(panel->chartNow(), CityInfoPanel::kPeople);
    EXPECT_EQ(Values(Chart()), (std::vector<float>{20, 24, 31}));
    EXPECT_EQ(Chart().unit, "人");
    EXPECT_EQ(d.Get("ChartType0").As<ui::Button>()->style.fill,
              t.button(ui::Theme::ButtonLook::Tab).fill);
    EXPECT_EQ(d.Get("ChartType1").As<ui::Button>()->style.fill,
              t.button(ui::Theme::ButtonLook::TabActive).fill);

    d.ClickText("出生");
    EXPECT_EQ(panel->chartNow(), CityInfoPanel::kBabies);
    EXPECT_EQ(Values(Chart()), (std::vector<float>{1, 3, 2}));
    // Labels move back one month while the values keep their places: 12, 1 and 2 become 11, 12 and
    // 1, with January wrapping round to December.
    EXPECT_EQ(Chart().xLabels, (std::vector<std::string>{"11月", "12月", "1月"}));

    // Types outside the range are ignored, above and below: births stay selected and their three
    // points are still plotted.
    panel->OnClickChartType(7);
    panel->OnClickChartType(-1);
    EXPECT_EQ(panel->chartNow(), CityInfoPanel::kBabies);
    d.Frame();
    EXPECT_EQ(Chart().plot().count, 3);
    d.Shot("city-info-births");
}

// A month passing in the city: the series grow and the size is named anew.
TEST_F(InfoPanel, FollowsTheMonthOfTheDayCycle) {
    SaveData& s = Save();
    panel->Show();
    d.Frame();
    EXPECT_TRUE(Values(Chart()).empty());
    d.Frame();
    EXPECT_EQ(Chart().plot().count, 0);  // "暂无数据"
    // Day 30 makes the single NewDay below cross into the next month.
    s.time["day"] = 30;
    s.area = 800;
    s.resource["money"] = 345.6f;
    s.NewDay();
    d.Frame();
    ASSERT_EQ(Chart().xLabels.size(), 1u);
    EXPECT_EQ(Chart().xLabels.front(), Format("{0}月", s.time.get("month")));
    // Compared with the amount the save recorded, not with 345.6, since the passing day may itself
    // alter the money.
    EXPECT_EQ(Values(Chart()).front(), static_cast<float>(s.chartDataMoney.begin()->second));
    EXPECT_EQ(panel->areaScale(), "村庄");
    // The new name is drawn after one NewDay, so the month event must reach the card before the
    // day's redraw; in the other order the label would lag until the next day.
    EXPECT_EQ(Label("Area"), "领土面积：村庄 (800)");
}

// Takes only the scale, because the driver needs it at construction and InfoPanel's driver is made
// with the default.
class InfoPanelLayout : public ::testing::TestWithParam<float> {};

TEST_P(InfoPanelLayout, FitsWithItsWidestFiguresAndAYearOfMonths) {
    test::UiDriver d(GetParam());
    test::GameWorld world(d);
    d.OpenEmptyScene();
    auto& panel = ui::Mount<CityInfoPanel>(*d.ui().root(), "CityInfoPanel", *world.context);
    SaveData& s = world.data->Save;
    s.area = 30855;
    s.lastMonthNewBaby = 123.4f;
    s.lastMonthNewBabyAll = 567.8f;
    s.lastMonthNewBabyDead = 444.4f;
    s.lastMonthDead = 1234.5f;
    s.foodConsume = 12345.6f;
    s.moneyGot = 4321.1f;
    s.moneyBuildConsume = 2345.7f;
    s.breadArmyConsume = 987.6f;
    s.moneyArmyConsume = 3456.7f;
    for (int i = 0; i < 12; ++i) {
        // Twelve distinct labels starting in June: i = 0 gives 6, i = 6 gives 12, i = 7 wraps to 1
        // and i = 11 gives 5.
        const std::string month = Format("{0}月", (i + 5) % 12 + 1);
        // Rises from 20000 to a peak of 25600 at i = 4, then falls to 4600, so the chart is laid
        // out with both a climb and a drop.
        s.chartDataMoney[month] = 20000 + 3000 * i - 400 * i * i;
        s.chartDataPeople[month] = 40 + 9 * i;
        // Runs 0, 2, 4, 1, 3 and repeats, which brings zero months into a series of very small
        // values.
        s.chartDataBaby[month] = (i * 7) % 5;
    }
    panel.Show();
    const std::string scale = GetParam() > 1 ? "200" : "100";
    for (int type = 0; type < CityInfoPanel::kChartTypes; ++type) {
        panel.OnClickChartType(type);
        d.Frame(2);
        d.Shot("city-info-" + std::to_string(type) + "-" + scale);
        EXPECT_EQ(test::LayoutProblems(*d.ui().root()), "") << "chart " << type;
    }
}

// Mounted as the city stacks them: the bar out, the tutorial card with its pointer, and the
// info card over them all.
TEST_P(InfoPanelLayout, OverTheBarAndTheTutorialCard) {
    test::UiDriver d(GetParam());
    test::GameWorld world(d);
    d.OpenEmptyScene();
    ui::Node& root = *d.ui().root();
    root.Add("Landscape").Stretch().Attach<ui::Image>().picture = "city/landscape_autumn";
    // Mounted before the tutorial step, which needs the bar's tab to point at.
    auto& bar = ui::Mount<CityResource>(root, "ResourceBar", *world.context);
    ui::Mount<TutorialPanel>(root, "TutorialPanel", *world.context);
    ui::Mount<TutorialStep>(root, "TutorialStep").PointAt(bar.tab(), "点这里，划出资源面板");
    auto& panel = ui::Mount<CityInfoPanel>(root, "CityInfoPanel", *world.context);
    bar.OnShow();
    d.Frame(120);
    panel.Show();
    d.Frame(2);
    d.Shot(std::string("city-panels-together-") + (GetParam() > 1 ? "200" : "100"));
    EXPECT_EQ(test::LayoutProblems(root), "");
    // The card takes the clicks over the tutorial's submit button (whose task is done).
    const ui::Point under = d.Get("TutorialPanel/Done").rect().Center();
    // Without this overlap the click would miss the card and the check below would prove nothing.
    ASSERT_TRUE(d.Get("CityInfoPanel/Card").rect().Contains(under));
    d.ui().PointerMove(under);
    d.ui().PointerDown(under);
    d.ui().PointerUp(under);
    d.Frame();
    // The tutorial has not advanced, so the press stopped at the card and never reached the submit
    // button beneath.
    EXPECT_EQ(world.data->Save.tutorial, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, InfoPanelLayout, ::testing::Values(1.0f, 2.0f),
                         [](const auto& p) { return p.param > 1 ? "At200" : "At100"; });

}  // namespace
}  // namespace qm
