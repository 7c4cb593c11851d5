/*
 * Shows the city's statistics on a card that stays hidden until asked for. Build only lays it out;
 * the first showing, through Show or noticed by Update, runs Start, which takes the pointer to the
 * save, fills the card and registers for day and month events. The same pointer marks the panel as
 * started, and the refresh methods write no figures without it. Monthly refreshes choose the
 * settlement's size name, daily ones rewrite the text and the chart, and a tab click redraws the
 * chart alone.
 */
#include "screens/city_info_panel.h"

#include <charconv>
#include <vector>

#include "core/util/format.h"
#include "managers/data_manager.h"
#include "screens/parts.h"
#include "ui/chart.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kWidth = 720;
constexpr float kHeight = 520;
constexpr float kFiguresWidth = 296;

// One step of the settlement scale. The bound is exclusive: land equal to it already belongs to
// the next step.
struct Size {
    float below;  // land under this
    std::string_view name;
};
// Must stay in ascending order, since AreaScale takes the first bound above the land. 359 is still
// 聚居点, while 360 is 小村庄.
constexpr std::array<Size, 7> kSizes{{{360, "聚居点"},
                                      {756, "小村庄"},
                                      {1587, "村庄"},
                                      {3332, "小镇"},
                                      {6997, "集镇"},
                                      {14693, "小城"},
                                      {30855, "城市"}}};
// For land of 30855 and more, past the last bound.
constexpr std::string_view kLargest = "省府";

// What one tab of the chart shows. The series is a pointer to a member of SaveData, so the table
// can be constant and is applied to the save when the chart is drawn.
struct ChartKind {
    std::string_view tab;
    std::string_view unit;
    OrderedMap<std::string, int> SaveData::*series;
    std::size_t color;  // of the theme's chart colours
};
// Indexed by chartNow_, so the order must match the ChartType enum.
constexpr std::array<ChartKind, CityInfoPanel::kChartTypes> kChartKinds{{
    {"金币", "金币", &SaveData::chartDataMoney, 0},
    {"居民", "人", &SaveData::chartDataPeople, 1},
    {"出生", "人", &SaveData::chartDataBaby, 2},
}};

// The births of a month are kept under the label of the month after it ("8月" holds July's):
// shown under their own month.
std::string BirthMonth(const std::string& label) {
    int month = 0;
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), month);
    // The text after the number must be exactly 月; reading it from the end pointer relies on the
    // string's terminating null. "8月" becomes "7月" and "1月" becomes "12月", while an empty label or
    // "13月" comes back unchanged.
    if (error != std::errc() || std::string_view(end) != "月" || month < 1 || month > 12) {
        return label;
    }
    return Format("{0}月", month == 1 ? 12 : month - 1);
}

// A daily figure: tenths, halves to even.
float Daily(float value) {
    return RoundTenthsHalfEven(value);
}

Element Figure(std::string name, ui::Label*& bind) {
    return Text(std::move(name), Theme::Text::Body).Flash().Bind(bind);
}

}  // namespace

std::string_view CityInfoPanel::AreaScale(float land) {
    for (const Size& size : kSizes) {
        // Land below the first bound, zero included, gets the first name.
        if (land < size.below) return size.name;
    }
    return kLargest;
}

void CityInfoPanel::Build(ui::Node& root) {
    const Theme& t = theme();
    root.Place(0.5f, 0.5f, 0.5f, 0.5f, 0, 0, kWidth, kHeight);
    // Hidden, and its figures left empty, until the first showing.
    root.visible = false;
    root.raycastTarget = true;  // a click on the card stays on it
    root.layer = true;          // over the pages, the bar and the tutorial card
    std::vector<Element> tabs;
    for (std::size_t i = 0; i < kChartKinds.size(); ++i) {
        // Each handler captures its own copy of the type, which is also the index of its tab and
        // of its row in kChartKinds.
        const int type = static_cast<int>(i);
        tabs.push_back(Button(
                           "ChartType" + std::to_string(i), std::string(kChartKinds[i].tab),
                           [this, type] { OnClickChartType(type); }, Theme::ButtonLook::Tab)
                           .Fill()
                           .Bind(chartTabs_[i]));
    }
    Make(root,
         Surface("Card", Theme::PanelLook::Card,
                 {parts::CardBand(t, "领地概况",
                                  {Button(
                                       "Close", "关 闭", [this] { OnClosePanel(); },
                                       Theme::ButtonLook::Secondary)
                                       .Height(t.Space(4.5f))}),
                  Row("Content",
                      {Column("Figures",
                              {Text("LandHeading", Theme::Text::Heading, "领地"),
                               Figure("Area", area), Figure("LastMonthNewBaby", lastMonthNewBaby),
                               Figure("LastMonthDead", lastMonthDead),
                               Text("DailyHeading", Theme::Text::Heading, "每日收支"),
                               Figure("FoodConsume", foodConsume), Figure("MoneyGot", moneyGot),
                               Figure("MoneyBuildConsume", moneyBuildConsume),
                               Figure("BreadArmyConsume", breadArmyConsume),
                               Figure("MoneyArmyConsume", moneyArmyConsume)})
                           .Width(kFiguresWidth)
                           .Gap(t.Space(1)),
                       Column("Charts", {Row("ChartTypes", std::move(tabs)).Gap(t.Space(1)),
                                         Chart("Chart").Fill().Bind(chart)})
                           .Fill()
                           .Gap(t.Space(1.5f))})
                      .Fill()
                      .Padding(t.Space(3))
                      .Gap(t.Space(3))})
             .Stretch());
}

void CityInfoPanel::Update(float) {
    // Catches a showing that did not go through Show, such as another piece of code making the
    // node visible.
    if (!started() && node().ShownInTree()) Start();
}

void CityInfoPanel::Show() {
    node().visible = true;
    // Starts in the same call, so the card has its figures without waiting for an Update.
    if (!started()) Start();
}

void CityInfoPanel::Start() {
    // Must be set first, because both refreshes return early without it. It points to the game's
    // save itself, so later refreshes read current values. Once it is set, neither Show nor Update
    // starts the panel again, and the events are registered once.
    save_ = &game.data.Save;
    // Comes before RefreshShow, which prints the size name chosen here.
    RefreshShowAtMonth();
    RefreshShow();
    RedrawOnDay("CityInfoPanel");
    // The month only renames the settlement; the day's redraw that follows shows it.
    game.data.RegisterMonthEvent(
        "CityInfoPanel", [this] { RefreshShowAtMonth(); }, node().token());
}

void CityInfoPanel::RefreshShowAtMonth() {
    if (!save_) return;
    areaScale_ = std::string(AreaScale(save_->area));
}

void CityInfoPanel::RefreshShow() {
    if (!save_) return;  // until its first showing
    const SaveData& s = *save_;
    // The name dates from the last monthly refresh while the number is current, so after land is
    // gained within a month the two can belong to different steps.
    area->text = Format("领土面积：{0} ({1:0})", areaScale_, s.area);
    // Net births, then total births and the newborn deaths in brackets. The three are printed as
    // stored; nothing is subtracted here.
    lastMonthNewBaby->text = Format("上月出生：{0:F1} ({1:F1}-{2:F1})", s.lastMonthNewBaby,
                                    s.lastMonthNewBabyAll, s.lastMonthNewBabyDead);
    lastMonthDead->text = Format("上月去世：{0:F1}", s.lastMonthDead);
    foodConsume->text = Format("居民食物日耗：{0}", Daily(s.foodConsume));
    moneyGot->text = Format("每日纳税：{0}", Daily(s.moneyGot));
    moneyBuildConsume->text = Format("建筑维护费：{0}", Daily(s.moneyBuildConsume));
    breadArmyConsume->text = Format("食物补给：{0}", Daily(s.breadArmyConsume));
    moneyArmyConsume->text = Format("军费：{0}", Daily(s.moneyArmyConsume));
    RefreshChart();
}

void CityInfoPanel::OnClickChartType(int type) {
    // Rejects a number that names no chart, as chartNow_ is used as an index without further
    // checks. Choosing the open chart again does nothing.
    if (type < 0 || type >= kChartTypes || type == chartNow_) return;
    chartNow_ = type;
    RefreshChart();
}

void CityInfoPanel::RefreshChart() {
    const Theme& t = theme();
    for (std::size_t i = 0; i < chartTabs_.size(); ++i) {
        const bool chosen = static_cast<int>(i) == chartNow_;
        chartTabs_[i]->style =
            t.button(chosen ? Theme::ButtonLook::TabActive : Theme::ButtonLook::Tab);
    }
    // The tabs above are styled even before the start; the data needs the save.
    if (!save_) return;
    const ChartKind& kind = kChartKinds[static_cast<std::size_t>(chartNow_)];
    const OrderedMap<std::string, int>& series = (*save_).*kind.series;
    std::vector<float> values;
    std::vector<std::string> labels;
    values.reserve(series.size());
    labels.reserve(series.size());
    // Values and labels are filled in the same pass, so each point keeps its own label. An empty
    // series gives an empty chart.
    for (const auto& [label, value] : series) {
        values.push_back(static_cast<float>(value));
        // Only births are kept under the following month's label; the other series use theirs as
        // it is.
        labels.push_back(chartNow_ == kBabies ? BirthMonth(label) : label);
    }
    chart->series = {
        ui::Chart::Series(std::string(kind.tab), t.chart.series[kind.color], std::move(values))};
    chart->xAxis = ui::Chart::XAxis::Named;
    chart->xLabels = std::move(labels);
    chart->unit = std::string(kind.unit);
}

void CityInfoPanel::OnClosePanel() {
    // Only hides the card. It stays started, and reopening it does not run Start again.
    node().visible = false;
}

bool CityInfoPanel::Back() {
    // Reports false while the card is not on screen, so that a hidden card does not claim the key.
    if (!node().ShownInTree()) return false;
    OnClosePanel();
    return true;
}

}  // namespace qm
