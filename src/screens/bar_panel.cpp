/*
 * Lays out and runs the tavern page: one sub-page with two ways to draw a hero, another with the
 * roster, and a detail box for a hero just drawn. Build creates the nodes and binds the members
 * that later methods write through, so it has to run first. A click goes to a rule in `actions`,
 * which changes the save; the page then redraws its labels, roster and portraits from that save.
 * The selection is a roster entry rather than a hero, so a refill of the roster has to check it
 * again. Both draws end in Drawn, which works from a page reference because the answer can come
 * after the page has closed.
 */
#include "screens/bar_panel.h"

#include <iterator>
#include <utility>

#include "core/actions/tavern.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "screens/hero_panels.h"
#include "screens/parts.h"
#include "services/rewarded_video.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kTabHeight = 40;
// Side of a square portrait. Five of them take 520, and GetPanel adds four gaps to get the width
// of the whole column.
constexpr float kStar = 104;
// Must stay below kEntrySpacing: the roster's gap is the difference, 70 - 62 = 8.
constexpr float kEntryHeight = 62;
constexpr float kRosterWidth = 600;
constexpr float kDetailWidth = 640;
constexpr float kDetailHeight = 280;

// A failed save is logged and goes no further, so the caller carries on with the changed settings
// in memory.
void RequestSettingsSave(DataManager& data) {
    if (Status saved = data.SaveConfig(false); !saved)
        log::Error("酒馆：设置保存失败：" + saved.message());
}

}  // namespace

void Bar::Build(ui::Node& root) {
    const Theme& t = theme();
    parts::PlaceCityPage(root, t);
    // Making the body fills the bound members such as expPoolText, the tabs and the sub-page
    // references; the lines below depend on them.
    Make(root, Column("BarBody", {Tabs(), GetPanel(), ListPanel()})
                   .Stretch()
                   .Padding(t.Space(2))
                   .Gap(t.Space(1.5f)));
    Make(root, Child("HeroDetail", [this] {
                   return std::make_unique<HeroDetailPanel>(game);
               }).Centered(kDetailWidth, kDetailHeight));
    // The names must match those given to Child in the layout, because the result of Find is used
    // at once. The pointers are kept for the life of the page.
    heroDetailPanel = root.Find("HeroDetail")->PanelAs<HeroDetailPanel>();
    heroInfoPanel = root.Find("HeroInfo")->PanelAs<HeroInfoPanel>();
    expPoolText->flash = true;  // it moves only on a dismissal or an injection
    // Sets up how a roster entry is made; the heroes themselves arrive with RefreshContentHeight.
    // Each entry reports its click to the page, which owns the selection, instead of marking
    // itself.
    slots_.Build(
        *root.Find("BarHeroContent"),
        [this](int slot) {
            return Child("BarHeroEntry" + std::to_string(slot),
                         [this] {
                             return std::make_unique<HeroItem>(
                                 game, [this](HeroItem& item) { OnClickHeroItem(item); });
                         })
                .Height(kEntryHeight);
        },
        t);

    const SaveData& city = game.data.Save;
    expPoolText->text = std::to_string(city.expPool);
    // Visibility, nowPanel and the tab styles must agree. Tabs() already gave the first tab the
    // active look, so the recruiting sub-page has to be the one shown here.
    getHeroPanel->visible = true;
    heroListPanel->visible = false;
    nowPanel = getHeroPanel;
    RefreshStarHero();
    RefreshContentHeight();
    ShowSelection();
    if (ui::Node* parent = root.parent()) game.gui.RefreshNewScene(*parent);
    // Comes after the layout, since the day action RefreshShow writes to labels and buttons bound
    // there.
    RedrawOnDay("Bar");
    // The flag is cleared in memory before the save is requested, so the saved settings already
    // hold the new value and later visits skip the write.
    if (game.data.Config.firstHeroBar) {
        game.data.Config.firstHeroBar = false;
        RequestSettingsSave(game.data);
    }
}

// The tab numbers passed to OnClickShowPanel are also the indexes into tabs_, which that method
// uses to restyle them. The filling box between the tabs and the pool pushes the pool to the far
// end.
Element Bar::Tabs() {
    const Theme& t = theme();
    return Row("BarTabs",
               {Button(
                    "BarTabGet", "招募英雄", [this] { OnClickShowPanel(0); },
                    Theme::ButtonLook::TabActive)
                    .Width(160)
                    .Bind(tabs_[0]),
                Button(
                    "BarTabList", "英雄名册", [this] { OnClickShowPanel(1); },
                    Theme::ButtonLook::Tab)
                    .Width(160)
                    .Bind(tabs_[1]),
                Box("BarTabSpace").Fill(),
                Row("BarExpPoolBox",
                    {Text("BarExpPoolCaption", Theme::Text::Muted, "经验池").NoWrap(),
                     Text("BarExpPool", Theme::Text::Numbers).NoWrap().Bind(expPoolText)})
                    .Gap(t.Space(1))
                    .Align(ui::Align::Center)
                    .Tooltip("解雇英雄得到的经验，可以注入给其他英雄")})
        .Height(kTabHeight)
        .Gap(t.Space(1))
        .Align(ui::Align::Center);
}

Element Bar::GetPanel() {
    const Theme& t = theme();
    // Portrait i stands for template i + 1, so heroList[0] is template 1. RefreshStarHero uses the
    // same shift, and the two must change together.
    std::vector<Element> stars;
    for (int i = 0; i < kStarHeroes; ++i) {
        const int id = i + 1;  // templates 1 to 5 are the star heroes
        const std::vector<HeroItemFormat>& rows = game.data.excel.hero;
        // A hero table too short to hold the id gives an empty tooltip instead of a read past its
        // end.
        const std::string tip = static_cast<std::size_t>(id) < rows.size()
                                    ? rows[static_cast<std::size_t>(id)].title
                                    : std::string();
        stars.push_back(Picture("BarStar" + std::to_string(id), HeroAvatar(game, id))
                            .Size(kStar, kStar)
                            .Tooltip(tip)
                            .Bind(heroList[static_cast<std::size_t>(i)]));
    }
    // The column is exactly as wide as its portrait row: five pictures and the four gaps between
    // them. A change to the number of stars or to the row's gap has to be repeated in that width.
    return Row("BarGetPanel",
               {Column(
                    "BarStars",
                    {Text("BarStarsTitle", Theme::Text::Heading, "传说中的五位英雄"),
                     Text("BarStarsHint", Theme::Text::Small, "招募到其中一位，他的画像就会亮起。"),
                     Row("BarStarRow", std::move(stars)).Gap(t.Space(1)),
                     Text("BarStarsCount", Theme::Text::Numbers).NoWrap().Bind(starCount_)})
                    .Width(5 * kStar + 4 * t.Space(1))
                    .Gap(t.Space(1.5f)),
                DrawCard("BarNormal", "酒馆攀谈", "请面前的英雄吃顿便餐，聊得投机便能招募一位。",
                         "招 募", normalGetText, normalCoolingTime, &Bar::OnClickGetHeroNormal),
                DrawCard("BarAd", "贵宾邀约", "看完一段短片，免费招募一位英雄。", "看短片招募",
                         adGetText, adCoolingTime, &Bar::OnClickGetHeroHigh)})
        .Fill()
        .Gap(t.Space(3))
        .Bind(getHeroPanel);
}

// Builds one draw card. The handler passed as press also tells the cards apart: it decides whether
// there is a cost line and which member receives the button.
Element Bar::DrawCard(const std::string& name, const char* heading, const char* text,
                      const char* button, ui::NodeRef& get, ui::NodeRef& cooling,
                      void (Bar::*press)()) {
    const Theme& t = theme();
    std::vector<Element> rows{Text(name + "Title", Theme::Text::Heading, heading).NoWrap(),
                              Text(name + "Text", Theme::Text::Body, text)};
    // The advert draw costs no gold, so the paid card alone gets this line. RefreshShow writes to
    // normalCost_ without a test, so the paid card must be part of the layout.
    if (press == &Bar::OnClickGetHeroNormal)
        rows.push_back(Text(name + "Cost", Theme::Text::Numbers).NoWrap().Bind(normalCost_));
    rows.push_back(Box(name + "Space").Fill());
    rows.push_back(Text(name + "Get", Theme::Text::Good, "现在可以招募").NoWrap().Bind(get));
    // Starts hidden while the line above it starts visible. ShowCooling relies on this: it swaps
    // the two back only if the cooling line is showing.
    rows.push_back(Text(name + "Cooling", Theme::Text::Muted).NoWrap().Hidden().Bind(cooling));
    // The two references let ShowCooling grey out one draw without touching the other.
    ui::NodeRef& draw = press == &Bar::OnClickGetHeroNormal ? normalDraw_ : adDraw_;
    rows.push_back(Button(name + "Draw", button, [this, press] { (this->*press)(); }).Bind(draw));
    return Surface(name, Theme::PanelLook::Inset, std::move(rows))
        .Fill()
        .Padding(t.Space(2))
        .Gap(t.Space(1));
}

Element Bar::ListPanel() {
    const Theme& t = theme();
    // The empty-roster text shares a box with the scroll area, and the hint shares one with the
    // info panel, so showing or hiding either text moves nothing else. The gap of 8 between
    // entries of 62 puts their tops 70 apart.
    return Row("BarListPanel",
               {Box("BarRoster",
                    {Scroll("BarHeroScroll", Column("BarHeroContent", {})
                                                 .Gap(kEntrySpacing - kEntryHeight)
                                                 .Padding(ui::Insets{0, 2, t.Space(2), 2}))
                         .Stretch(),
                     Text("BarRosterEmpty", Theme::Text::Muted, "名册里还没有英雄，去招募一位吧。")
                         .Center()
                         .Middle()
                         .Stretch()
                         .Bind(rosterEmpty_)})
                    .Width(kRosterWidth),
                Column("BarInfoSide",
                       {Box("BarInfoArea",
                            {Child("HeroInfo",
                                   [this] { return std::make_unique<HeroInfoPanel>(game); })
                                 .Stretch(),
                             Text("BarInfoHint", Theme::Text::Muted,
                                  "在左边选一位英雄，看看他的本事。")
                                 .Center()
                                 .Middle()
                                 .Stretch()
                                 .Bind(infoHint_)})
                            .Fill(),
                        Row("BarInfoActions",
                            {Button(
                                 "BarFire", "解 雇", [this] { OnClickFire(); },
                                 Theme::ButtonLook::Danger)
                                 .Width(120)
                                 .Tooltip("解雇的英雄会化为经验，注入经验池")
                                 .Bind(fireButton_),
                             Button("BarInject", "注入经验", [this] { OnClickInject(); })
                                 .Width(140)
                                 .Tooltip("从经验池取 100 点经验给这位英雄")
                                 .Bind(injectButton_)})
                            .Gap(t.Space(1.5f))
                            .Justify(ui::Align::End)})
                    .Fill()
                    .Gap(t.Space(1.5f))})
        .Fill()
        .Gap(t.Space(3))
        .Bind(heroListPanel);
}

// Besides the day action, a finished draw and a dismissal call this, because the price is worked
// out from the roster and can change without a day passing.
void Bar::RefreshShow() {
    const HeroData& roster = game.data.Save.Hero;
    ShowCooling(roster.normalColling, normalGetText, normalCoolingTime, normalDraw_);
    ShowCooling(roster.ADColling, adGetText, adCoolingTime, adDraw_);
    normalCost_->text = Format("本次花费：{0} 金币", actions::NormalDrawCost(roster));
}

// A draw that is cooling looks pressed in vain: its button greys out.
void Bar::ShowCooling(int days, ui::NodeRef& get, ui::NodeRef& cooling, ui::NodeRef& draw) {
    // Zero and negative counts both mean the draw is ready.
    draw->interactable = days <= 0;
    if (days > 0) {
        cooling->As<ui::Label>()->text = actions::GetTimeText(days);
        cooling->visible = true;
        get->visible = false;
    } else if (cooling->visible) {
        // Exactly one of the two lines is visible. With 2 days left the cooling line replaces the
        // ready line; at 0 they swap back, and a further call at 0 changes nothing.
        get->visible = true;
        cooling->visible = false;
    }
}

bool Bar::KeyPressed(SDL_Keycode key, Uint16 /*mods*/) {
    if (key != SDLK_TAB) return false;
    // Tab passes the number of the other sub-page: 1 while recruiting is shown, 0 while the roster
    // is.
    OnClickShowPanel(nowPanel.Is(getHeroPanel.get()) ? 1 : 0);
    return true;
}

void Bar::OnClickShowPanel(int i) {
    if (i != 0 && i != 1) {
        log::Error("找不到 Penal!");
        return;
    }
    ui::NodeRef& target = i == 0 ? getHeroPanel : heroListPanel;
    // A press on the tab already open ends here. Past this point the old and new sub-pages differ,
    // so hiding one and showing the other cannot leave both hidden.
    if (nowPanel.Is(target.get())) return;
    nowPanel->visible = false;
    target->visible = true;
    nowPanel = target;
    // Both tabs are restyled, so the one left behind loses the active look.
    for (std::size_t k = 0; k < tabs_.size(); ++k) {
        tabs_[k]->style = theme().button(static_cast<int>(k) == i ? Theme::ButtonLook::TabActive
                                                                  : Theme::ButtonLook::Tab);
    }
}

void Bar::OnClickGetHeroNormal() {
    // This check only picks the dialog; the draw itself happens in the confirmation below. A
    // cooling draw returns without a message, as its button is already grey.
    const actions::NormalDrawCheck check = actions::CheckNormalDraw(game.data.Save);
    if (check.kind == actions::NormalDrawCheck::Kind::Cooling) return;
    if (check.kind == actions::NormalDrawCheck::Kind::Poor) {
        game.gui.SetAlert(check.Title(), check.Text());
        return;
    }
    // Days may pass while the question is open: the money is checked again on the answer.
    GameContext& g = game;
    // The callback holds a reference to the page node instead of `this`, because the page may be
    // gone by the time of the answer. It also keeps the cost that was quoted, so the draw is
    // settled at the price the player agreed to.
    game.gui.SetConfirm(check.Title(), check.Text(),
                        [&g, page = ui::NodeRef(node()), cost = check.cost] {
                            const actions::HeroDraw draw = actions::ConfirmNormalDraw(
                                g.data.Save, g.data.Config, cost, GUIManager::GetTimestamp());
                            // The gold may have been spent since the question was asked. The
                            // refusal is then worded from the same quoted cost.
                            if (draw.poor) {
                                const actions::NormalDrawCheck refusal = draw.Refusal(cost);
                                g.gui.SetAlert(refusal.Title(), refusal.Text());
                                return;
                            }
                            Drawn(g, page, draw);
                        },
                        {});
}

void Bar::OnClickGetHeroHigh() {
    // Repeats the rule behind the grey button, so no video starts while the draw is cooling.
    if (game.data.Save.Hero.ADColling > 0) return;
    // The video may end after the page has closed: the hero is the player's all the same.
    GameContext& g = game;
    game.ads.PlayRewardAd([&g, page = ui::NodeRef(node())] {
        Drawn(g, page,
              actions::WatchedAdDraw(g.data.Save, g.data.Config, GUIManager::GetTimestamp()));
    });
}

void Bar::Drawn(GameContext& game, const ui::NodeRef& page, const actions::HeroDraw& draw) {
    // Done before the page is tested, because changed settings must be saved even when there is no
    // page left to redraw.
    if (draw.settingsChanged) RequestSettingsSave(game.data);
    if (!page || !draw.ok()) return;
    Bar* bar = page->PanelAs<Bar>();
    // The draw carries a slot number, so the hero to display is looked up in the save. A missing
    // hero or panel ends the redraw.
    const Hero* hero = game.data.Save.Hero.getHeroBySlot(draw.slot);
    if (!bar || !hero) return;
    bar->RefreshShow();
    bar->SetHeroAndAlert(*hero);
    bar->RefreshStarHero();
}

// The roster is refilled first so that the new hero is already listed when the detail box appears.
void Bar::SetHeroAndAlert(const Hero& hero) {
    RefreshContentHeight();
    heroDetailPanel->node().visible = true;
    heroDetailPanel->RefreshInfo(hero);
}

// Recounts from the roster on every call instead of adding to an old total. Owning templates 1 and
// 4, for example, leaves two portraits white and three black, and the count reads 2 / 5.
void Bar::RefreshStarHero() {
    const HeroData& roster = game.data.Save.Hero;
    int lit = 0;
    for (int i = 0; i < kStarHeroes; ++i) {
        const bool owned = actions::StarHeroOwned(roster, i + 1);
        heroList[static_cast<std::size_t>(i)]->color =
            owned ? ui::palette::kWhite : ui::palette::kBlack;
        lit += owned ? 1 : 0;
    }
    starCount_->text = Format("已结识 {0} / {1}", lit, kStarHeroes);
}

void Bar::RefreshContentHeight() {
    const OrderedMap<int, Hero>& heroes = game.data.Save.Hero.heroes;
    // The item number is a position in the map's order, not a hero's slot number, so the filler
    // steps that many places from the beginning.
    slots_.Show(static_cast<int>(heroes.size()), [&heroes](ui::Node& view, int item) {
        view.PanelAs<HeroItem>()->RefreshShow(&std::next(heroes.begin(), item)->second);
    });
    rosterEmpty_->visible = heroes.empty();
    // A selected entry refilled with another hero, or hidden, is no longer the selection.
    if (nowHeroItem && (!nowHeroItem->node().visible || !heroInfoPanel ||
                        nowHeroItem->slot != heroInfoPanel->heroSlot())) {
        // For example, the info panel shows slot 2 and the selected entry has been refilled with
        // slot 3: the numbers differ, so the selection is dropped. Otherwise a dismissal would hit
        // a hero the player had not picked.
        nowHeroItem = nullptr;
        if (heroInfoPanel) heroInfoPanel->RefreshShow(nullptr);
    }
    ShowSelection();
}

// A click on the selected entry clears the selection. Heroes are compared by slot number, and the
// info panel changes together with nowHeroItem because RefreshContentHeight compares the two.
void Bar::OnClickHeroItem(HeroItem& item) {
    if (!nowHeroItem || nowHeroItem->slot != item.slot) {
        nowHeroItem = &item;
        heroInfoPanel->RefreshShow(game.data.Save.Hero.getHeroBySlot(item.slot));
    } else {
        nowHeroItem = nullptr;
        heroInfoPanel->RefreshShow(nullptr);
    }
    ShowSelection();
}

// Marks come from comparing each entry with nowHeroItem, so at most one is marked. The dismiss and
// inject buttons follow the same pointer and are off without a selection.
void Bar::ShowSelection() {
    for (int slot = 0; slot < slots_.views(); ++slot) {
        HeroItem* entry = slots_.view(slot)->PanelAs<HeroItem>();
        entry->SetChosen(entry == nowHeroItem);
    }
    const bool chosen = nowHeroItem != nullptr;
    if (!heroInfoPanel) return;  // still being built
    infoHint_->visible = !chosen;
    fireButton_->interactable = chosen;
    injectButton_->interactable = chosen;
}

void Bar::OnClickFire() {
    if (!nowHeroItem) return;
    SaveData& city = game.data.Save;
    // The slot is read from the entry before the refill below can give that entry to another hero.
    const actions::FireResult result = actions::FireHero(city, nowHeroItem->slot);
    if (result.kind == actions::FireResult::Kind::Missing) return;
    // A full pool brings an alert although the dismissal succeeded, so the alert and the early
    // return have separate conditions.
    if (!result.ok() || result.poolFull) game.gui.SetAlert(result.Title(), result.Text());
    if (!result.ok()) return;
    // The selection goes before the refill, since its hero has left the roster and the entry may
    // be reused for the next one.
    nowHeroItem = nullptr;
    heroInfoPanel->RefreshShow(nullptr);
    RefreshContentHeight();
    expPoolText->text = std::to_string(city.expPool);
    RefreshShow();  // the next draw costs less
}

void Bar::OnClickInject() {
    if (!nowHeroItem) return;
    SaveData& city = game.data.Save;
    const actions::InjectResult result = actions::Inject(city, nowHeroItem->slot);
    if (!result.ok()) {
        game.gui.SetAlert(result.Title(), result.Text());
        return;
    }
    expPoolText->text = std::to_string(city.expPool);
    // The hero is looked up again so the panel shows the values after the injection. The selection
    // stays, so the player can inject again at once.
    heroInfoPanel->RefreshShow(city.Hero.getHeroBySlot(nowHeroItem->slot));
}

}  // namespace qm
