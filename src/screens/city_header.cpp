/*
 * Builds the city's top bar and keeps it in step with the game data. Build lays the bar out and
 * binds its labels, slider and buttons to the members that the other methods write through, so it
 * must run before them. RefreshShow rewrites the date, figures and tooltips from the save, while
 * Update follows the day's progress, the clock state and the pointer frame by frame. Buttons and
 * keys share TogglePause and SetSpeed, which change the game data first and then redraw the clock
 * from it.
 */
#include "screens/city_header.h"

#include "core/util/format.h"
#include "core/util/log.h"
#include "core/util/numbers.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "screens/parts.h"
#include "screens/season_banner.h"
#include "ui/interface.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

// Indexed by the save's season number, 0 to 3, so the order must stay as it is.
constexpr std::array<const char*, 4> kSeasonPictures{"season/spring", "season/summer",
                                                     "season/autumn", "season/winter"};
// One label per entry of kSpeeds, in the same order. A speed added there needs its label here, or
// its button would be given a null one.
constexpr std::array<const char*, CityHeader::kSpeeds.size()> kSpeedLabels{"1×", "2×", "4×"};
constexpr float kBarHeight = 32;  // the clock's buttons and the day bar

// Shift, Caps Lock and Num Lock don't count, so the keypad digits still work with Num Lock on.
bool HasModifier(Uint16 mods) {
    return (mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
}

// A figure of the header: an icon, a value that glows when it changes, and a tooltip (set
// with the value); lit under the pointer.
Element Figure(std::string name, std::string_view key, ui::Label*& value, ui::NodeRef& node) {
    // Relies on the value label being the last child of the amount, just as Figures relies on the
    // icon being the first.
    Element figure = parts::Amount(std::move(name), key, {}, Theme::Text::OnWood);
    figure.children.back() = std::move(figure.children.back()).Flash().Bind(value);
    // The image starts fully transparent. It is there for ShowHover, which recolours it and needs
    // an Image on the figure's node.
    return std::move(figure)
        .Padding(ui::Insets::Sides(6, 4))
        .With([](ui::Node& n, const Theme&) { n.Attach<ui::Image>(ui::Color{}.WithAlpha(0), 6); })
        .Bind(node);
}

}  // namespace

CityHeader::CityHeader(GameContext& context, Hooks hooks)
    : GamePanel(context), hooks_(std::move(hooks)) {
    for (std::size_t i = 0; i < seasonList.size(); ++i)
        seasonList[i] = kSeasonPictures[i];
}

void CityHeader::Build(ui::Node& root) {
    const Theme& t = theme();
    // The summer picture only fills the space until TimeSFUpdate puts the save's season in its
    // place.
    Make(root, Row("HeaderBar",
                   {Picture("HeaderSeason", seasonList[1])
                        .Size(36, 36)
                        .Bind(seasonSprite)
                        .Tooltip("当前季节"),
                    Text("HeaderDate", Theme::Text::OnWood).NoWrap().Bind(timeText), DayBar(),
                    ClockButtons(), Box("HeaderSpace").Fill(), Figures(), PanelButtons()})
                   .Look(Theme::PanelLook::Wood)
                   .At(0, 0, ui::kCanvasWidth, t.headerHeight)
                   .Padding(ui::Insets::Sides(t.Space(2), 0))
                   .Gap(t.Space(1.5f))
                   .Align(ui::Align::Center));
    // Has to follow Make, which binds the slider; before that the value would be stored but not
    // shown.
    SetCurrentValue(game.data.turn);
    RedrawOnDay("CityHeader");
}

// The day's progress; "已暂停" over it while the player holds the clock.
Element CityHeader::DayBar() {
    // The slider runs from 0 to 1 and is disabled, as it only displays. The label is stretched
    // over it and stays hidden until ShowClock finds the clock held.
    return Box("HeaderDay",
               {Slider("HeaderTurn", 0, 1, {}).Stretch(0, 6, 0, 6).Disabled().Bind(turnSlider),
                Text("HeaderHeld", Theme::Text::OnWood, "已暂停")
                    .Bold()
                    .Center()
                    .Middle()
                    .NoWrap()
                    .Stretch()
                    .Hidden()
                    .Bind(heldText_)})
        .Size(150, kBarHeight)
        .Tooltip("今天过去了多少（空格键暂停或继续）")
        .Bind(dayBar_);
}

Element CityHeader::ClockButtons() {
    std::vector<Element> buttons{
        Button(
            "HeaderPause", "暂停", [this] { TogglePause(); }, Theme::ButtonLook::Tab)
            .Size(64, kBarHeight)
            .Tooltip("暂停或继续时间（空格键）")
            .BindLabel(pauseLabel_)};
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        // Copied so that the handler keeps its own speed after the loop ends. For i = 2 the button
        // is HeaderSpeed3, sets speed 4 and names key 3 in its tooltip.
        const float speed = kSpeeds[i];
        buttons.push_back(Button(
                              "HeaderSpeed" + std::to_string(i + 1), kSpeedLabels[i],
                              [this, speed] { SetSpeed(speed); }, Theme::ButtonLook::Tab)
                              .Size(52, kBarHeight)
                              .Tooltip(Format("时间{0}倍速（按键 {1}）", speed, i + 1))
                              .Bind(speedButtons_[i]));
    }
    return Row("HeaderClock", std::move(buttons)).Gap(4).Align(ui::Align::Center);
}

Element CityHeader::Figures() {
    // The slots of figures_ are fixed: RefreshTooltips writes to 0, 1 and 2 by number. The points
    // in slot 3 keep the tooltip given here.
    Element points = Figure("HeaderPoints", "point", pointNumber, figures_[3]);
    points.children.front() = Picture("Icon", "ui/star").Size(24, 24);  // the account's points
    return Row("HeaderFigures", {Figure("HeaderPeople", "human", peopleNumber, figures_[0]),
                                 Figure("HeaderFood", "bread", foodNumber, figures_[1]),
                                 Figure("HeaderMoney", "money", moneyNumber, figures_[2]),
                                 std::move(points).Tooltip("碎星：账号的积分")})
        .Gap(theme().Space(1))
        .Align(ui::Align::Center);
}

Element CityHeader::PanelButtons() {
    std::vector<Element> buttons;
    // An empty hook leaves its button out, while the settings button is added regardless.
    if (hooks_.onCityInfo)
        buttons.push_back(Button("HeaderInfo", "i", hooks_.onCityInfo, Theme::ButtonLook::Secondary)
                              .Size(40, 40)
                              .Tooltip("城市信息"));
    buttons.push_back(
        Button(
            "HeaderConfig", "⚙", [this] { game.gui.ClickConfig(); }, Theme::ButtonLook::Secondary)
            .Size(40, 40)
            .Tooltip("设置与账号"));
    if (hooks_.onTutorial)
        buttons.push_back(
            Button("HeaderTutorial", "?", hooks_.onTutorial, Theme::ButtonLook::Secondary)
                .Size(40, 40)
                .Tooltip("新手指引"));
    return Row("HeaderPanels", std::move(buttons)).Gap(theme().Space(1)).Align(ui::Align::Center);
}

void CityHeader::SetCurrentValue(float value) {
    currentValue = value;
    // The slider is null until Build has run; the value is kept either way.
    if (turnSlider) turnSlider->SetValue(value);
}

void CityHeader::Update(float /*dt*/) {
    SetCurrentValue(game.data.turn);
    // A turn past the slider's end is shown as an empty bar, so 1.02 against a maximum of 1 gives
    // 0. Only the display is reset; game.data.turn is left alone.
    if (currentValue > turnSlider->maxValue) SetCurrentValue(0);
    // Hold and speed live in the game data and may change without this header's methods, so they
    // are compared with what was last drawn. The buttons are restyled only on a difference.
    if (shownHold_ != game.data.hold || shownSpeed_ != game.data.speed) ShowClock();
    ShowHover();
}

void CityHeader::RefreshShow() {
    // A call made while a refresh is still running returns at once, so the refresh cannot recurse.
    if (refreshing) return;
    refreshing = true;
    const SaveData& save = game.data.Save;
    peopleNumber->text = Format("{0}/{1}", TruncateToInt(save.human), save.shelter);
    moneyNumber->text = std::to_string(TruncateToInt(save.resource.get("money")));
    pointNumber->text = std::to_string(game.data.Config.point);
    // Must come before the date text, which prints the season name set here.
    TimeSFUpdate(save.time);
    timeText->text =
        Format("{0}年{1}月 {2}", save.time.get("year"), save.time.get("month"), season);
    foodNumber->text = std::to_string(TruncateToInt(save.resource.get("bread")));
    RefreshTooltips();
    ShowClock();
    refreshing = false;
}

void CityHeader::TimeSFUpdate(const OrderedMap<std::string, int>& time) {
    const int s = time.get("season");
    // For a season outside 0 to 3 the picture and name stay as they were, so the date goes on
    // showing the previous season.
    if (s < 0 || s >= static_cast<int>(seasonList.size())) {
        log::Error(Format("时间溢出，月份为：{0}", time.get("month")));
        return;
    }
    seasonSprite->picture = seasonList[static_cast<std::size_t>(s)];
    season = std::string(SeasonBanner::SeasonName(s));
}

// What each figure is, and today's gains and costs where the city keeps them.
void CityHeader::RefreshTooltips() {
    const SaveData& save = game.data.Save;
    // Tooltips carry one decimal, where the bar itself shows people, food and money as whole
    // numbers.
    figures_[0]->tooltip =
        Format("居民/住房：{0:F1} 人住在 {1} 处住房\n上月出生 {2:F1} 人，去世 {3:F1} 人",
               save.human, save.shelter, save.lastMonthNewBaby, save.lastMonthDead);
    // The minus signs belong to the text, so the costs are read as positive amounts. The store's
    // limit sits in the same resource map, under its own key.
    figures_[1]->tooltip =
        Format("食物：{0:F1}/{1}\n今日产出 +{2:F1}\n居民吃掉 -{3:F1}，军队补给 -{4:F1}",
               save.resource.get("bread"), save.resource.get("breadMax"),
               save.resourceProduct.get("bread"), save.foodConsume, save.breadArmyConsume);
    figures_[2]->tooltip =
        Format("金币：{0:F1}/{1}\n今日收入 +{2:F1}\n建筑维护 -{3:F1}，军费 -{4:F1}",
               save.resource.get("money"), save.resource.get("moneyMax"), save.moneyGot,
               save.moneyBuildConsume, save.moneyArmyConsume);
}

void CityHeader::TogglePause() {
    game.data.hold = !game.data.hold;
    // Redraws at once instead of waiting for the next Update to notice the change.
    ShowClock();
}

void CityHeader::SetSpeed(float speed) {
    // Leaves the hold untouched: a speed picked while paused takes its place on the buttons, and
    // the clock stays held.
    game.data.speed = speed;
    ShowClock();
}

bool CityHeader::KeyPressed(SDL_Keycode key, Uint16 mods) {
    // Combinations with Ctrl, Alt or the GUI key are left unhandled. True is returned only for a
    // key that was acted on.
    if (HasModifier(mods)) return false;
    switch (key) {
        case SDLK_SPACE:
            TogglePause();
            return true;
        case SDLK_1:
        case SDLK_KP_1:
            SetSpeed(kSpeeds[0]);
            return true;
        case SDLK_2:
        case SDLK_KP_2:
            SetSpeed(kSpeeds[1]);
            return true;
        case SDLK_3:
        case SDLK_KP_3:
            SetSpeed(kSpeeds[2]);
            return true;
        default:
            return false;
    }
}

// The held clock on the day bar and the pause button; the chosen speed's button lit.
void CityHeader::ShowClock() {
    const Theme& t = theme();
    // Recording what is drawn is what stops Update from calling this again on the next frame.
    shownHold_ = game.data.hold;
    shownSpeed_ = game.data.speed;
    heldText_->visible = shownHold_;
    // Looked up by name, so it must match the slider's name in DayBar. The bar is dimmed to keep
    // the text over it readable.
    dayBar_->Find("HeaderTurn")->opacity = shownHold_ ? 0.35f : 1;
    pauseLabel_->text = shownHold_ ? "继续" : "暂停";
    for (std::size_t i = 0; i < kSpeeds.size(); ++i) {
        // Exact comparison works because SetSpeed is given values taken from kSpeeds. Any other
        // speed lights no button.
        const bool chosen = kSpeeds[i] == shownSpeed_;
        speedButtons_[i]->style =
            t.button(chosen ? Theme::ButtonLook::TabActive : Theme::ButtonLook::Tab);
    }
}

// A figure under the pointer is lit, as a button would be.
void CityHeader::ShowHover() {
    const ui::Interface* interface = ui();
    // Without an interface nothing counts as hovered, and the figures are all unlit.
    const ui::Node* hovered = interface ? interface->hovered() : nullptr;
    const ui::Color lit = theme().button(Theme::ButtonLook::Tab).fill;
    for (const ui::NodeRef& figure : figures_) {
        ui::Node* n = figure.get();
        if (!n) continue;
        // The pointer may be on the icon or the number inside a figure, so its descendants count
        // too.
        const bool over = hovered && (n == hovered || n->IsAncestorOf(hovered));
        n->As<ui::Image>()->color = over ? lit : lit.WithAlpha(0);
    }
}

}  // namespace qm
