/*
 * Builds and fills the roster entry, the selected hero's panel and the card for a new hero. Each
 * Build makes the nodes and binds the widget pointers, and the refresh methods write through those
 * pointers unchecked, so Build comes first. The views copy what they show out of a Hero and keep
 * at most its slot number. Renaming, the growth summary and the info panel's own refresh look the
 * hero up again by that slot and deal with finding none. Clicks on a roster entry go to its owner
 * through a callback.
 */
#include "screens/hero_panels.h"

#include <array>
#include <string>
#include <utility>

#include "core/data/save_data.h"
#include "core/util/format.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "screens/parts.h"
#include "ui/chart.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kEntryAvatar = 56;
// One width for all captions, so the values in the stacked rows line up.
constexpr float kStatCaption = 48;
constexpr float kSlotSize = 36;
constexpr float kDetailAvatar = 132;

// The chart's points, in the order the panel fills them.
constexpr std::array<const char*, 5> kChartNames = {"伤害", "护甲", "闪避", "命中", "生命"};

// Shown when a roster entry's slot no longer leads to a hero in the save.
constexpr const char* kStaleTitle = "数据残留";
constexpr const char* kStaleText = "这应该是一个 bug，不过可以通过重新进入游戏来解决。";

// A caption and the value beside it.
Element Stat(const std::string& name, const char* caption, ui::Label*& value) {
    // The value is a reference to the panel's own pointer, which the binding fills in. Child names
    // grow from the row's name: HeroInfoHp gives HeroInfoHpCaption and HeroInfoHpValue.
    return Row(name,
               {Text(name + "Caption", Theme::Text::Muted, caption).NoWrap().Width(kStatCaption),
                Text(name + "Value", Theme::Text::Numbers).NoWrap().Fill().Bind(value)})
        .Align(ui::Align::Center);
}

// The rank title keeps its own colour from the tables: on a wood chip, where every rank's
// colour reads.
Element QualityChip(const std::string& name, Theme::Text role, ui::Label*& label) {
    // The label keeps the bare name and the wood box around it takes the Chip suffix, so the two
    // nodes can be told apart.
    return Row(name + "Chip", {Text(name, role).NoWrap().Bind(label)})
        .Look(Theme::PanelLook::Wood)
        .Padding(ui::Insets::Sides(8, 1));
}

// The hero line of the detail card.
Element Line(const std::string& name, ui::Label*& label) {
    // Left without text here; RefreshInfo writes the whole line, caption included.
    return Text(name, Theme::Text::Body).NoWrap().Bind(label);
}

}  // namespace

std::string HeroAvatar(const GameContext& game, int templateId) {
    // The template id is the row's position in this table, so reordering the rows would change
    // which portrait a hero gets.
    const std::vector<HeroItemFormat>& rows = game.data.excel.hero;
    // Negative ids are refused before the cast to an unsigned index. With 10 rows, ids 0 to 9 give
    // a path, while -1 and 10 give an empty one.
    if (templateId < 0 || static_cast<std::size_t>(templateId) >= rows.size()) return {};
    return rows[static_cast<std::size_t>(templateId)].path;
}

// ---- One roster entry

void HeroItem::Build(ui::Node& root) {
    const Theme& t = theme();
    // The button sits on the entry's root, so the whole row is clickable. The pointer is kept
    // because SetChosen swaps the style later.
    frame_ = &root.Attach<ui::Button>(t.button(Theme::ButtonLook::Entry));
    root.onClick = [this] {
        // The owner gets the entry itself and can read its slot from it. An entry made without a
        // callback ignores the click.
        if (onClick_) onClick_(*this);
    };
    root.flow.axis = ui::Flow::Axis::Row;
    root.flow.padding = ui::Insets::Sides(t.Space(1), 0);
    root.flow.gap = t.Space(1.5f);
    root.flow.cross = ui::Align::Center;
    Make(root, Picture("HeroItemAvatar", "").Size(kEntryAvatar, kEntryAvatar).Bind(avatar));
    Make(root,
         Column("HeroItemText", {Text("HeroItemTitle", Theme::Text::Body).NoWrap().Bind(title),
                                 QualityChip("HeroItemQuality", Theme::Text::Small, quality)})
             .Fill()
             .Align(ui::Align::Start)
             .Gap(2)
             .Clip());  // a long name given at renaming stops short of the level
    Make(root,
         Row("HeroItemLevelBox", {Text("HeroItemLevelCaption", Theme::Text::Muted, "等级").NoWrap(),
                                  Text("HeroItemLevel", Theme::Text::Numbers).NoWrap().Bind(level)})
             .Gap(t.Space(0.75f))
             .Align(ui::Align::Center));
    Make(root,
         Button(
             "HeroItemRename", "改名", [this] { OnClickRename(); }, Theme::ButtonLook::Secondary)
             .Size(72, t.Space(4.5f)));
}

// With no hero the node is only hidden: slot and the texts keep their last values, so a slot
// number alone does not show that the entry is in use.
void HeroItem::RefreshShow(const Hero* hero) {
    if (!hero) {
        node().visible = false;
        return;
    }
    node().visible = true;
    avatar->picture = HeroAvatar(game, hero->id);
    // The slot is the key that finds this hero in the save again; the id above only selects the
    // portrait from the tables.
    slot = hero->slot;
    title->text = hero->name;
    level->text = std::to_string(hero->level);
    quality->text = hero->qualityText(game.data.Save.services());
}

void HeroItem::OnClickRename() {
    // The entry may show a hero that has since left the roster, so the slot is checked before a
    // name is asked for.
    Hero* hero = game.data.Save.Hero.getHeroBySlot(slot);
    if (!hero) {
        game.gui.SetAlert(kStaleTitle, kStaleText);
        return;
    }
    // The hero is looked up again on confirm: the roster may have changed meanwhile.
    DataManager& data = game.data;
    GUIManager& gui = game.gui;
    // The answer comes after this method has returned. The handler therefore holds the managers
    // and a copy of the slot, not the entry, which may have been rebuilt by then.
    const int key = slot;
    game.gui.SetInputConfirm(
        "命名英雄", "重命名你的英雄。\n（冷却未过时，点确定会提示）",
        [&data, &gui, key](const std::string& text) {
            // A hero that is gone by now is passed over without a message. The text goes to Rename
            // as typed, with nothing checked here.
            if (Hero* named = data.Save.Hero.getHeroBySlot(key)) named->Rename(text, gui);
        },
        {}, "请输入...", "放 弃", "确 定");
}

void HeroItem::SetChosen(bool chosen) {
    // Replaces the style on the existing button, so choosing another entry needs no rebuilding of
    // the list.
    frame_->style =
        theme().button(chosen ? Theme::ButtonLook::EntryChosen : Theme::ButtonLook::Entry);
}

// ---- The selected hero

void HeroInfoPanel::Build(ui::Node& root) {
    const Theme& t = theme();
    root.flow.axis = ui::Flow::Axis::Column;
    root.flow.gap = t.Space(1);
    Make(root, Row("HeroInfoHead",
                   {Text("HeroInfoLevel", Theme::Text::Heading).NoWrap().Bind(level),
                    Text("HeroInfoExp", Theme::Text::Numbers).NoWrap().Fill().Bind(expText),
                    Box("HeroInfoPropsA")
                        .Look(Theme::PanelLook::Inset)
                        .Size(kSlotSize, kSlotSize)
                        .Tooltip("道具栏")
                        .Bind(propsA),
                    Box("HeroInfoPropsB")
                        .Look(Theme::PanelLook::Inset)
                        .Size(kSlotSize, kSlotSize)
                        .Tooltip("道具栏")
                        .Bind(propsB),
                    Button(
                        "HeroInfoIncrease", "属性 & 成长", [this] { OnShowIncrease(); },
                        Theme::ButtonLook::Secondary)
                        .Height(t.Space(4.5f))})
                   .Gap(t.Space(1.5f))
                   .Align(ui::Align::Center));
    Make(root, Progress("HeroInfoExpBar").Height(t.Space(1.5f)).Bind(expProcess));
    Make(root,
         Row("HeroInfoBody", {Chart("HeroInfoChart").Fill().Bind(chart),
                              Column("HeroInfoStats", {Stat("HeroInfoHp", "生命", hp),
                                                       Stat("HeroInfoAttack", "伤害", attack),
                                                       Stat("HeroInfoDefence", "护甲", defence),
                                                       Stat("HeroInfoPrecise", "命中", precise),
                                                       Stat("HeroInfoEvasion", "闪避", evasion)})
                                  .Width(136)
                                  .Gap(2)
                                  .Justify(ui::Align::Center)})
             .Fill()
             .Gap(t.Space(2)));
    // The points are categories and not a run of numbers: point 0 takes the first name in
    // kChartNames, point 4 the last.
    chart->xAxis = ui::Chart::XAxis::Categories;
    chart->xLabels.assign(kChartNames.begin(), kChartNames.end());
    // RefreshShow sets its points in series 0, so that series is added here, once. It has no
    // values until a hero is shown.
    chart->series.emplace_back("", std::nullopt, std::vector<float>{},
                               ui::Chart::Series::Kind::Bars);
    // Hidden until RefreshShow receives a hero, which matches heroSlot_ starting at -1.
    root.visible = false;
}

void HeroInfoPanel::RefreshShow() {
    // A slot that no longer finds a hero gives null, and the overload below then hides the panel
    // and forgets the slot.
    RefreshShow(game.data.Save.Hero.getHeroBySlot(heroSlot_));
}

void HeroInfoPanel::RefreshShow(const Hero* hero) {
    // Set before the early return, so that a null hero also clears the key and OnShowIncrease
    // cannot go on using the old one.
    heroSlot_ = hero ? hero->slot : -1;
    node().visible = hero != nullptr;
    if (!hero) return;
    level->text = Format("LV. {0}", hero->level);
    expText->text = Format("EXP：{0} / {1}", hero->exp, hero->expAim);
    expProcess->SetValue(hero->exp, hero->expAim);
    // The point numbers follow kChartNames, which is not the order of the value rows beside the
    // chart: hit points are the last point but the first row. A change to either the names or
    // these calls has to be made in both.
    chart->SetPoint(0, 0, hero->attack);
    chart->SetPoint(0, 1, hero->defence);
    chart->SetPoint(0, 2, hero->evasion);
    chart->SetPoint(0, 3, hero->precise);
    chart->SetPoint(0, 4, hero->hp);
    attack->text = Format("{0}", hero->attack);
    defence->text = Format("{0}", hero->defence);
    hp->text = Format("{0}", hero->hp);
    precise->text = Format("{0}", hero->precise);
    evasion->text = Format("{0}", hero->evasion);
    // Filled slots keep what the layout shows.
    if (hero->propsA == -1) propsA->visible = false;
    if (hero->propsB == -1) propsB->visible = false;
}

void HeroInfoPanel::OnShowIncrease() {
    const Hero* hero = game.data.Save.Hero.getHeroBySlot(heroSlot_);
    // With no hero shown, or one that has left the roster, no alert appears.
    if (!hero) return;
    // The placeholders go in pairs: even numbers take the current value and odd ones its growth
    // with one decimal, so 2 reads 2.0. The arguments below have to keep that order.
    game.gui.SetAlert(
        "属性 & 成长",
        Format("生命:{0} (成长:{1:F1})\n伤害:{2} (成长:{3:F1})\n护甲:{4} (成长:{5:F1})\n"
               "命中:{6} (成长:{7:F1})\n闪避:{8} (成长:{9:F1})",
               hero->hp, hero->hpIncrease, hero->attack, hero->attackIncrease, hero->defence,
               hero->defenceIncrease, hero->precise, hero->preciseIncrease, hero->evasion,
               hero->evasionIncrease));
}

// ---- The new hero's card

void HeroDetailPanel::Build(ui::Node& root) {
    const Theme& t = theme();
    // The card starts hidden and RefreshInfo does not reveal it, so whoever presents a hero has to
    // make the node visible as well.
    root.visible = false;
    root.raycastTarget = true;  // a click on the card stays on it
    root.modal = true;
    Make(root,
         Surface(
             "HeroDetailCard", Theme::PanelLook::Card,
             {parts::CardBand(t, "新的英雄",
                              {Button(
                                   "HeroDetailClose", "关 闭", [this] { OnClickClose(); },
                                   Theme::ButtonLook::Secondary)
                                   .Height(t.Space(4.5f))}),
              Row("HeroDetailBody",
                  {Picture("HeroDetailAvatar", "").Size(kDetailAvatar, kDetailAvatar).Bind(avatar),
                   Column("HeroDetailText",
                          {Row("HeroDetailHead",
                               {Text("HeroDetailTitle", Theme::Text::Heading).NoWrap().Bind(title),
                                QualityChip("HeroDetailQuality", Theme::Text::Body, quality)})
                               .Gap(t.Space(1.5f))
                               .Align(ui::Align::Center),
                           Line("HeroDetailHp", hp), Line("HeroDetailAttack", attack),
                           Line("HeroDetailDefence", defence), Line("HeroDetailPrecise", precise),
                           Line("HeroDetailEvasion", evasion),
                           Text("HeroDetailDescription", Theme::Text::Muted,
                                "一番长谈之后，这位英雄决定追随你。去名册里看看吧。")
                               .Bind(description)})
                       .Fill()
                       .Gap(2)})
                  .Fill()
                  .Padding(t.Space(2.5f))
                  .Gap(t.Space(3))})
             .Stretch());
}

// Fills everything on the card but the description, which keeps the sentence given in Build.
// Values are copied out and the hero is not held on to. Unlike in the info panel, the attributes
// also show one decimal: 45 with a growth of 2.5 reads 45.0 and 2.5.
void HeroDetailPanel::RefreshInfo(const Hero& hero) {
    hp->text = Format("生命:{0:F1} (成长:{1:F1})", hero.hp, hero.hpIncrease);
    attack->text = Format("伤害:{0:F1} (成长:{1:F1})", hero.attack, hero.attackIncrease);
    defence->text = Format("护甲:{0:F1} (成长:{1:F1})", hero.defence, hero.defenceIncrease);
    precise->text = Format("命中:{0:F1} (成长:{1:F1})", hero.precise, hero.preciseIncrease);
    evasion->text = Format("闪避:{0:F1} (成长:{1:F1})", hero.evasion, hero.evasionIncrease);
    avatar->picture = HeroAvatar(game, hero.id);
    quality->text = hero.qualityText(game.data.Save.services());
    title->text = hero.name;
}

void HeroDetailPanel::OnClickClose() {
    // Closing only hides the card; its contents stay until the next RefreshInfo.
    node().visible = false;
}

bool HeroDetailPanel::Back() {
    // Asks whether the card is really on show, parents included, and not just for its own flag.
    // False tells the caller that there was nothing here to close.
    if (!node().ShownInTree()) return false;
    OnClickClose();
    return true;
}

}  // namespace qm
