/*
 * Lays out a sample page of text roles, buttons, inputs, a chart, a paged list and pop-up
 * triggers, all filled with fixed demonstration data. Build joins the element builders into three
 * columns, and the Bind calls inside them set page_, chart_ and entries_, so Build has to run
 * before RefreshShow. The pager buttons move the list's page and then call RefreshShow, which
 * makes the chart's series anew, fills the visible rows and rewrites the page text. The pop-up
 * buttons talk to the GUI manager alone and leave the page's own state as it is.
 */
#include "screens/gallery_widgets.h"

#include <cmath>

#include "core/util/format.h"
#include "managers/gui_manager.h"
#include "screens/parts.h"
#include "ui/chart.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

// Not a multiple of kPerPage, so a partly filled page is seen too: 23 items at 5 to a page leave 3
// for the fifth page.
constexpr int kListItems = 23;

// Holds a button in a state, as the pointer would put it.
Element::Make Posed(ui::Button::Pose pose) {
    // The pose is captured by value because the returned modifier outlives this call. It reaches
    // for the node's ui::Button without a check, so it belongs on button elements only.
    return [pose](ui::Node& n, const Theme&) { n.As<ui::Button>()->pose = pose; };
}
// The number of row views the list is built with; the 23 items take turns in them.
constexpr int kPerPage = 5;

}  // namespace

// The columns start at the top and keep their own heights, except the left one, which fills the
// height so that its chart has room to grow into.
void GalleryWidgets::Build(ui::Node& root) {
    const Theme& t = theme();
    Make(root, Row("Columns",
                   {Column("Left", {Texts(), Charts()})
                        .Width(400)
                        .Height(ui::Sizing::Fill())
                        .Gap(t.Space(2)),
                    Controls(), Column("Right", {Pooled(), Popups()}).Width(320).Gap(t.Space(2))})
                   .Stretch(t.Space(4), t.Space(2), t.Space(4), t.Space(2))
                   .Gap(t.Space(2))
                   .Align(ui::Align::Start));
    // Comes after Make, which binds entries_: the rows are put into that column, and before the
    // binding there is no node to dereference.
    list_.Build(
        *entries_,
        [](int slot) {
            // The slot number keeps the rows' names apart, while Name and Count repeat in each
            // row. RefreshShow finds the two labels by these names within one row, so a renaming
            // has to be made in both places.
            return Row("Entry" + std::to_string(slot),
                       {Text("Name", Theme::Text::Body).NoWrap().Fill(),
                        Text("Count", Theme::Text::Numbers).NoWrap().Right()})
                .Look(Theme::PanelLook::Inset)
                .Height(40)
                .Padding(ui::Insets::Sides(12, 0))
                .Align(ui::Align::Center);
        },
        t, kPerPage);
}

// One sample for each text role shown here. The body text puts colour markup, a forced line break,
// full-width leading spaces and emoji into a single label, so their effect on wrapping can be seen
// together.
Element GalleryWidgets::Texts() {
    const Theme& t = theme();
    return Surface("Texts", Theme::PanelLook::Parchment,
                   {Text("Title", Theme::Text::Title, "标题 · 领地"),
                    Text("Heading", Theme::Text::Heading, "小标题"),
                    Text("Body", Theme::Text::Body,
                         "<color='#B84A3A'>【简述】</color>这是一段说明文字，用来查看中文的换行、"
                         "标点和颜色。\n　　第二段以两个全角空格开头，逗号、句号等标点不会出现在"
                         "行首。三零🎟️奖券开奖 · ⭐欧皇⭐！"),
                    Text("Small", Theme::Text::Small, "小字：每日产出与库存上限。"),
                    Text("Muted", Theme::Text::Muted, "提示：点击查看详情。"),
                    Row("Figures", {parts::Amount("Food", "bread", "+12", Theme::Text::Good),
                                    parts::Amount("Money", "money", "-3", Theme::Text::Bad),
                                    parts::Amount("Wood", "wood", "90/120"),
                                    parts::Amount("People", "human", "57/60")})
                        .Gap(t.Space(2))})
        .Padding(t.Space(2.5f))
        .Gap(t.Space(1.5f));
}

// Only the frame is made here; the series come from RefreshShow through chart_. The surface fills
// what the texts leave of the left column, and the chart fills what the title leaves of the
// surface.
Element GalleryWidgets::Charts() {
    const Theme& t = theme();
    return Surface("Charts", Theme::PanelLook::Parchment,
                   {Text("ChartTitle", Theme::Text::Heading, "价格走势"),
                    Chart("Chart").Bind(chart_).Fill()})
        .Fill()
        .Padding(t.Space(2.5f))
        .Gap(t.Space(1));
}

// The handlers are empty, so using these controls changes nothing outside the controls themselves.
Element GalleryWidgets::Controls() {
    const Theme& t = theme();
    return Surface(
               "Controls", Theme::PanelLook::Parchment,
               {Text("ControlsTitle", Theme::Text::Heading, "控件"),
                Slider("Slider", 1, 100, {}).With([](ui::Node& n, const Theme&) {
                    auto* s = n.As<ui::Slider>();
                    s->wholeNumbers = true;
                    // Has to lie within the 1 to 100 given to the slider above.
                    s->SetValue(60);
                }),
                Progress("Progress").With([](ui::Node& n, const Theme&) {
                    // 30 out of 120 shows the bar a quarter full.
                    n.As<ui::ProgressBar>()->SetValue(30, 120);
                }),
                Input("Input"), Dropdown("Choice", {"一号服务器", "二号服务器", "三号服务器"}, {}),
                Row("Looks", {Button("Primary", "确 定", {}),
                              Button("Secondary", "放 弃", {}, Theme::ButtonLook::Secondary),
                              Button("Danger", "强拆", {}, Theme::ButtonLook::Danger)})
                    .Gap(t.Space(1.5f)),
                Row("Tabs",
                    {Button("Tab", "建造", {}, Theme::ButtonLook::Tab).Fill(),
                     Button("TabActive", "兵营", {}, Theme::ButtonLook::TabActive).Fill(),
                     Button("TabDisabled", "远征", {}, Theme::ButtonLook::TabDisabled).Fill()})
                    .Gap(t.Space(1)),
                // One look in each of its states, held so they can be seen side by side.
                Row("States",
                    {Button("Normal", "常态", {}).Fill(),
                     Button("Hover", "悬停", {}).Fill().With(Posed(ui::Button::Pose::Hover)),
                     Button("Pressed", "按下", {}).Fill().With(Posed(ui::Button::Pose::Pressed)),
                     Button("Disabled", "不可用", {}).Fill().Disabled()})
                    .Gap(t.Space(1)),
                Row("EntryLooks",
                    {Button("Entry", "木屋", {}, Theme::ButtonLook::Entry).Fill(),
                     Button("EntryChosen", "石屋", {}, Theme::ButtonLook::EntryChosen).Fill(),
                     Button("Tile", "木材", {}, Theme::ButtonLook::Tile).Width(72).Height(56),
                     Button("TileChosen", "石材", {}, Theme::ButtonLook::TileChosen)
                         .Width(72)
                         .Height(56)})
                    .Gap(t.Space(1))
                    .Align(ui::Align::Center)})
        .Width(400)
        .Padding(t.Space(2.5f))
        .Gap(t.Space(1.75f));
}

// The Entries column is left empty on purpose: Build hands its node to the list, which adds the
// rows.
Element GalleryWidgets::Pooled() {
    const Theme& t = theme();
    return Surface(
               "Pooled", Theme::PanelLook::Parchment,
               {Text("PooledTitle", Theme::Text::Heading, "列表（复用条目）"),
                Column("Entries", {}).Gap(t.Space(0.5f)).Bind(entries_),
                Row("Pager", {Button(
                                  "Previous", "上一页",
                                  [this] {
                                      // The page moves first and the refresh follows, since the
                                      // counter in page_ is written only by RefreshShow and would
                                      // otherwise still name the old page.
                                      list_.PreviousPage();
                                      RefreshShow();
                                  },
                                  Theme::ButtonLook::Secondary),
                              Text("Page", Theme::Text::Body).NoWrap().Center().Fill().Bind(page_),
                              Button(
                                  "Next", "下一页",
                                  [this] {
                                      list_.NextPage();
                                      RefreshShow();
                                  },
                                  Theme::ButtonLook::Secondary)})
                    .Align(ui::Align::Center)})
        .Padding(t.Space(2.5f))
        .Gap(t.Space(1.5f));
}

Element GalleryWidgets::Popups() {
    const Theme& t = theme();
    // The click handlers capture this reference and not the panel. The manager outlives every
    // scene, so they depend on nothing the page owns.
    GUIManager& gui = game.gui;
    return Surface(
               "Buttons", Theme::PanelLook::Parchment,
               {Row("Row1", {Button("ShowAlert", "消息框",
                                    [&gui] {
                                        gui.SetAlert("提示",
                                                     "　　阁下，这是一个消息框。它的高度随文字"
                                                     "变化，文字很长时可以滚动。");
                                    })
                                 .Fill(),
                             Button("ShowConfirm", "确认框",
                                    [&gui] {
                                        // Both handlers are empty, so either answer just ends the
                                        // question. The label for refusing comes before the one
                                        // for accepting.
                                        gui.SetConfirm(
                                            "流民到来",
                                            "一群流民来到了领地附近，他们派人过来询问，是否可以"
                                            "入城讨生活。\n\n"
                                            "　　传讯官大致看了一眼，有3位流浪的人聚集在外面。"
                                            "如果您允许他们进来，需要一天来安置。",
                                            {}, {}, "驱赶", "安置");
                                    })
                                 .Fill()})
                    .Gap(t.Space(1.5f)),
                Row("Row2",
                    {Button("ShowPrompt", "输入框",
                            [&gui] { gui.SetInputConfirm("修改名字", "请输入新的名字：", {}, {}); })
                         .Fill(),
                     Button("ShowToast", "提示条", [&gui] { gui.SetRemind("经验已获得！"); })
                         .Fill()})
                    .Gap(t.Space(1.5f)),
                Button("ShowLong", "长消息",
                       [&gui] {
                           std::string message;
                           // Forty copies of the sentence with no line break between them, to give
                           // the message box more text than it can show without scrolling.
                           for (int i = 0; i < 40; ++i)
                               message += "很长的消息会在消息框里滚动，不会被截断。";
                           gui.SetAlert("长消息", message);
                       })})
        .Padding(t.Space(2.5f))
        .Gap(t.Space(1.5f));
}

// Can be called any number of times: the chart data comes from fixed formulas, so it is the same
// on each call, and only the rows and the page text depend on the list's page.
void GalleryWidgets::RefreshShow() {
    // A price over 47 changes, with the band its sell price moves in.
    const Theme& t = theme();
    ui::Chart::Series band("卖价", t.palette.sky, {}, ui::Chart::Series::Kind::Band);
    ui::Chart::Series buy("买价", t.palette.wood, {});
    // At i = 0 both sines are 0, so the buy price is 100 and the band runs from 65 to 85. The two
    // waves together move the price by at most 17 either way, which keeps the band's top below the
    // buy line throughout.
    for (int i = 0; i < 47; ++i) {
        const auto x = static_cast<float>(i);
        buy.values.push_back(100 + 12 * std::sin(x * 0.35f) + 5 * std::sin(x * 1.3f));
        band.values.push_back(buy.values.back() * 0.85f);
        band.lower.push_back(buy.values.back() * 0.65f);
    }
    // The whole list is replaced, not appended to, because each press of a pager button comes
    // through here again.
    chart_->series = {band, buy};
    // The values lie between about 54 and 117, so an axis starting at zero would leave its lower
    // part empty and flatten the curves.
    chart_->yFromZero = false;
    chart_->unit = "金币";

    // The item is its zero-based place in the whole list, not the row's slot. Item 0 reads 1 and
    // 37; the second page begins with item 5, which reads 6 and 222.
    list_.Show(kListItems, [](ui::Node& view, int item) {
        view.Find("Name")->As<ui::Label>()->text = Format("第 {0} 项", item + 1);
        view.Find("Count")->As<ui::Label>()->text = Format("{0}", (item + 1) * 37);
    });
    // Read after Show, which is where the list learns how many items there are to page through.
    // The page is counted from zero, hence the added one: the first page reads 1 / 5.
    page_->text = Format("{0} / {1}", list_.page() + 1, list_.pageCount());
}

}  // namespace qm
