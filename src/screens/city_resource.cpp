/*
 * Slides a bar of stock figures in and out at the canvas's right edge and keeps those figures
 * current. Build makes the tree, and the bindings made on the way fill the pointer arrays that
 * RefreshShow later writes through, so Build must come first. A click on the tab only sets a
 * target through HeadFor; Update then moves the bar a little each frame, and Place turns the
 * position into a rectangle. The save data supplies the figures, and the slide-out writes one
 * tutorial mark back to it.
 */
#include "screens/city_resource.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/util/format.h"
#include "core/util/numbers.h"
#include "managers/data_manager.h"
#include "screens/parts.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

// The bar on the city's canvas: its tab on the left, the goods to its right. Its position is
// that of the point kPivot from its left edge, relative to the canvas's right edge at y kTop:
// in, only the tab shows (x 1259–1280); out, the bar covers x 1010–1280.
constexpr float kTop = 100;
constexpr float kWidth = 270;
constexpr float kHeight = 440;
// Ties the two resting positions to the widths: out, -139 - 131 = -270, the whole bar; in, 110 -
// 131 = -21, just the tab. Changing a width means changing this or the positions too.
constexpr float kPivot = 131;
constexpr float kTabWidth = 21;
// Centres the tab on the bar's height: (440 - 140) / 2 = 150.
constexpr float kTabTop = 150;
constexpr float kTabHeight = 140;
constexpr float kMargin = 16;
constexpr float kGaugeHeight = 22;
// Squared to spare a square root: 0.01 means within 0.1 units of the target.
constexpr float kStopDistance = 0.01f;  // squared, where the slide ends

constexpr std::string_view kArrowOut = "ui/arrow_left";
constexpr std::string_view kArrowIn = "ui/arrow_right";

}  // namespace

void CityResource::Build(ui::Node& root) {
    // The dock: the room the bar moves in, clipped, so the bar slid in is not drawn beyond
    // the edge; a margin keeps the bar's shadow.
    root.Place(1, 0, 0, 0, -(kWidth + kMargin), kTop - kMargin, kWidth + kMargin,
               kHeight + 2 * kMargin);
    root.clipChildren = true;
    ui::Node& slide = Make(root, Box("Bar", {Tab(), Body()}));
    bar_ = &slide;
    // These lookups go by name, so the names must match those given in Tab() and Body(). Place and
    // HeadFor use the pointers without a check, so they are set before the first Place.
    tab_ = slide.Find("Tab");
    arrow_ = tab_->Find("Arrow");
    body_ = slide.Find("Body");
    // A click on the bar never reaches the city below.
    body_->raycastTarget = true;
    position_ = newPos_ = kInPos;
    moving_ = showing_ = false;
    Place();
    RedrawOnDay("CityResource");
}

Element CityResource::Tab() {
    const Theme& t = theme();
    return Column("Tab", {Picture("Arrow", std::string(kArrowOut)).Size(18, 18),
                          Text("TabText", Theme::Text::OnWood, "资\n源").Center().NoWrap()})
        .With([](ui::Node& node, const Theme& theme) {
            node.Attach<ui::Button>(theme.button(Theme::ButtonLook::Primary));
        })
        .OnClick([this] { OnShow(); })
        .Align(ui::Align::Center)
        .Justify(ui::Align::Center)
        .Gap(t.Space(1))
        .At(0, kTabTop, kTabWidth, kTabHeight);
}

Element CityResource::Body() {
    const Theme& t = theme();
    std::vector<Element> rows;
    rows.push_back(Text("Title", Theme::Text::Heading, "资源").NoWrap());
    for (int i = 0; i < kGoods; ++i)
        rows.push_back(Good(i));
    rows.push_back(Spoils());
    return Surface("Body", Theme::PanelLook::Parchment, std::move(rows))
        .At(kTabWidth, 0, kWidth - kTabWidth, kHeight)
        .Padding(ui::Insets::Sides(t.Space(2), t.Space(1.5f)))
        .Gap(t.Space(1.25f))
        .Justify(ui::Align::Center);
}

// The index i picks the key, both labels, the gauge and the full mark alike, and RefreshShow uses
// the same index, so the arrays must stay in one order.
Element CityResource::Good(int i) {
    const Theme& t = theme();
    const auto at = static_cast<std::size_t>(i);
    const std::string key(resourceKeyList[at]);
    return Row("Resource_" + key,
               {Picture("Icon", "icon/" + key).Size(32, 32),
                Column("Figures",
                       {Row("Line", {Text("Name", Theme::Text::Body)
                                         .NoWrap()
                                         .Fill()
                                         .Flash()
                                         .Bind(nameTextList[at]),
                                     Text("Full", Theme::Text::Bad, "满")
                                         .NoWrap()
                                         .Hidden()
                                         .Bind(fullMarks_[at])})
                            .Align(ui::Align::Center),
                        // The stock written on its fill bar, so every bar has the same length.
                        Box("Gauge",
                            {Progress("Fill").Stretch().Height(kGaugeHeight).Bind(sliderList[at]),
                             Text("Stock", Theme::Text::Small)
                                 .NoWrap()
                                 .Center()
                                 .Middle()
                                 .Stretch()
                                 .Flash()
                                 .Bind(textList[at])})
                            .Height(kGaugeHeight)})
                    .Fill()
                    .Gap(2)})
        .Gap(t.Space(1))
        .Align(ui::Align::Center);
}

Element CityResource::Spoils() {
    const Theme& t = theme();
    std::vector<Element> figures;
    for (std::size_t i = 0; i < spoilsKeyList.size(); ++i) {
        const std::string key(spoilsKeyList[i]);
        Element figure = parts::Amount("Resource_" + key, key, {}, Theme::Text::Small);
        // The last child of the figure has to be its text, because RefreshShow writes the stock
        // through this binding.
        figure.children.back() = std::move(figure.children.back()).Flash().Bind(spoilsTexts_[i]);
        figures.push_back(std::move(figure).Fill().Bind(spoilsFigures_[i]));
    }
    return Row("Spoils", std::move(figures)).Gap(t.Space(1)).Align(ui::Align::Center);
}

// Each frame covers a share of the remaining way, so the bar starts fast and slows down. From 110
// towards -139 with dt 0.05, k is 0.22 and the first step is 54.78, to about 55.2.
void CityResource::Update(float dt) {
    if (!moving_) return;
    const ui::Point to = newPos_ - position_;
    const bool arrived = to.x * to.x + to.y * to.y < kStopDistance;
    // A long frame, above about 0.23 s, would give a share over 1 and throw the bar past its
    // target; the clamp lands it there instead.
    const float k = std::clamp(dt * kEase, 0.0f, 1.0f);
    position_ = position_ + ui::Point{to.x * k, to.y * k};
    // Cleared before Place, which reads it: this is how the goods get hidden on the last frame of
    // a slide in.
    if (arrived) moving_ = false;
    Place();
}

void CityResource::Place() {
    // The dock begins kMargin above kTop, so the margin is added back to put the bar at kTop.
    bar_->Place(1, 0, 0, 0, position_.x - kPivot, kMargin + position_.y, kWidth, kHeight);
    // Slid in, the goods lie beyond the edge: not drawn at all.
    body_->visible = showing_ || moving_;
}

// May be called in mid-slide: the position is left alone, so the bar turns round from where it is.
// The arrow shows the way the next click will send it.
void CityResource::HeadFor(ui::Point target, bool out) {
    newPos_ = target;
    moving_ = true;
    showing_ = out;
    arrow_->As<ui::Image>()->picture = std::string(out ? kArrowIn : kArrowOut);
}

void CityResource::OnShow() {
    // Tests the target, not the position, which stops near its goal without being set to it. The
    // target is only ever one of the two constants, so exact comparison works.
    if (newPos_.x != kOutPos.x) {
        game.data.Save.tutorialKey["ResourceBar"] = true;
        HeadFor(kOutPos, true);
        RefreshShow();
    } else if (showing_) {
        HeadFor(kInPos, false);
    }
}

void CityResource::OnHide() {
    if (newPos_.x != kInPos.x) HeadFor(kInPos, false);
}

void CityResource::RefreshShow() {
    // A call made while the figures are being written returns at once instead of starting over.
    if (refreshing_) return;
    refreshing_ = true;
    const SaveData& save = game.data.Save;
    const ui::ProgressStyle& look = theme().progress;
    // The test comes before the decrement, so i runs from 5 down to 0 and the unsigned index never
    // wraps inside the loop.
    for (std::size_t i = kGoods; i-- > 0;) {
        const std::string key(resourceKeyList[i]);
        const float stock = save.resource.get(key);
        const float limit = save.resource.get(key + "Max");
        nameTextList[i]->text =
            Format("{0}(+{1})", resourceNames[i], TruncateToInt(save.resourceProduct.get(key)));
        textList[i]->text = Format("{0}/{1}", TruncateToInt(stock), limit);
        sliderList[i]->SetValue(stock / limit, 1);
        // Beyond the day's limit nothing more is kept: a full store says so.
        const bool full = limit > 0 && stock >= limit;
        // Look and mark are both set on every refresh, so they also go back once goods are spent:
        // with a limit of 200, a stock of 200 is full and 199 is not.
        sliderList[i]->bar = full ? look.full : look.bar;
        fullMarks_[i]->visible = full;
    }
    for (std::size_t i = 0; i < spoilsKeyList.size(); ++i) {
        const std::string key(spoilsKeyList[i]);
        const std::string name = SaveData::ENGLISH_TO_TEXT.get(key);
        const float stock = save.resource.get(key);
        spoilsTexts_[i]->text = Format("{0} {1}", name, TruncateToInt(stock));
        // The limit appears only in the tooltip here, as the line itself shows just name and
        // stock.
        spoilsFigures_[i]->tooltip =
            Format("{0}：{1}/{2}\n只能从远征缴获，战利品不受上限限制", name, TruncateToInt(stock),
                   save.resource.get(key + "Max"));
    }
    refreshing_ = false;
}

}  // namespace qm
