/*
 * Runs the barracks screen: it lists the troop types, shows the chosen one in detail and lets the
 * player recruit or dismiss soldiers. Build lays out the widgets and binds the label pointers,
 * fills the entries from the troop table, then chooses the first, so the refresh methods must not
 * run before it. A click or arrow key goes through ChoiceItem, which moves the shared nowItem; the
 * detail labels, the buttons and both soldier actions read that pointer. Figures come from the
 * table and are written on a choice, while soldier counts come from the save and are rewritten by
 * RefreshShow.
 */
#include "screens/army_panel.h"

#include <cmath>

#include "core/actions/army.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "screens/parts.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kEntryWidth = 184;
constexpr float kEntryHeight = 76;
constexpr float kEntryGap = 8;
constexpr float kPicture = 60;
// Three entries and the two gaps between them: 3 * 184 + 2 * 8 = 568. MakeEntries positions
// entries from the same constants, so the column fits the list exactly.
constexpr float kListWidth = Army::kColumns * kEntryWidth + (Army::kColumns - 1) * kEntryGap;
constexpr float kActionHeight = 40;

std::string Name(const char* key) {
    // A key without a translation is shown as it stands, so the tooltip never has a blank name.
    return SaveData::ENGLISH_TO_TEXT.get(key, std::string(key));
}

// Rounds to two decimals, halves away from zero. It also hides binary noise: 0.1 * 3 gives
// 0.30000000000000004, which comes back as 0.3.
double Cents(double value) {
    return std::round(value * 100) / 100;
}

}  // namespace

// A range of 1 or less counts as melee, 2 and up as ranged. RoleText and the entry's tooltip both
// ask here, so the two wordings can't disagree.
bool IsRanged(const ArmyItemFormat& item) {
    return item.range > 1;
}

std::string RoleText(const ArmyItemFormat& item) {
    // Range 1 gives "近战 · 射程1", range 3 gives "远程 · 射程3".
    return Format("{0} · 射程{1}", IsRanged(item) ? "远程" : "近战", item.range);
}

ArmyUpkeep DailyUpkeep(const SaveData& city) {
    ArmyUpkeep upkeep;
    for (const ArmyItemFormat& row : city.armyData()) {
        // Must come before the subscripts below: row.index is used directly as a position in the
        // save's soldier arrays.
        if (!actions::IsTroopType(city, row.index)) continue;
        const auto i = static_cast<std::size_t>(row.index);
        const int soldiers = city.armyInactive[i] + city.armyActive[i];
        upkeep.home += city.armyInactive[i];
        upkeep.away += city.armyActive[i];
        // Idle and active soldiers cost the same. With 30 idle and 10 active at 0.15 money each,
        // the type adds 40 * 0.15 = 6 to money, 30 to home and 10 to away.
        upkeep.money += static_cast<double>(row.moneyConsume) * soldiers;
        upkeep.bread += static_cast<double>(row.breadConsume) * soldiers;
    }
    // Only the finished sums are rounded. Three types costing 0.004 each total 0.012 and show
    // 0.01; rounding row by row would lose them all.
    upkeep.money = Cents(upkeep.money);
    upkeep.bread = Cents(upkeep.bread);
    return upkeep;
}

// ---- One entry

void ArmySlot::Build(ui::Node& root) {
    const Theme& t = theme();
    // Kept in bgImage because SetChosen later swaps this button's style to show or remove the
    // highlight.
    bgImage = &root.Attach<ui::Button>(t.button(Theme::ButtonLook::Entry));
    // The entry only reports the click; the page decides what is chosen and calls back into
    // SetChosen.
    root.onClick = [this] { page_.ChoiceItem(this); };
    root.flow.axis = ui::Flow::Axis::Row;
    root.flow.padding = ui::Insets::Sides(t.Space(1), 0);
    root.flow.gap = t.Space(1.25f);
    root.flow.cross = ui::Align::Center;
    Make(root, Picture("Picture", "").Size(kPicture, kPicture).Bind(image));
    Make(root, Column("Text", {Row("Head", {Text("Title", Theme::Text::Body).NoWrap().Bind(title),
                                            Text("Number", Theme::Text::Numbers)
                                                .NoWrap()
                                                .Right()
                                                .Fill()
                                                .Flash()
                                                .Bind(number)})
                                   .Gap(t.Space(0.5f))
                                   .Align(ui::Align::Center),
                               Text("Role", Theme::Text::Muted).NoWrap().Bind(role_)})
                   .Fill()
                   .Gap(2));
}

void ArmySlot::Refresh(const ArmyItemFormat* item) {
    log::Info("Function call: Refresh");
    const SaveData& city = game.data.Save;
    // A row the save doesn't know as a troop type is logged and then treated like no row at all,
    // so the entry hides instead of reading soldier counts at a bad index.
    if (item && !actions::IsTroopType(city, item->index)) {
        log::Error(Format("兵营：兵种 {0} 不存在", item->index));
        item = nullptr;
    }
    // The row is kept as a pointer, not copied, so the troop table must stay in place while the
    // entry refers to it. A null here is what HoldsType reports as empty.
    _item = item;
    if (!item) {
        node().visible = false;
        armyID = -1;
        description.clear();
        return;
    }
    node().visible = true;
    armyID = item->index;
    hp = item->hp;
    attack = item->attack;
    defence = item->defence;
    speed = item->speed;
    range = item->range;
    description = actions::ArmyDescription(*item);
    title->text = item->title;
    image->picture = item->path;
    role_->text = RoleText(*item);
    // Must be set before RefreshNumber below, which puts this sentence into the tooltip. It
    // depends on the row alone, so later count refreshes reuse it.
    reach_ =
        Format(IsRanged(*item) ? "射程 {0}：可攻击 {0} 格内的敌人" : "射程 {0}：只能攻击相邻的敌人",
               item->range);
    RefreshNumber();
}

void ArmySlot::RefreshNumber() {
    // An empty entry has armyID -1, which the cast below would turn into a huge subscript.
    if (!_item) return;
    const int idle = game.data.Save.armyInactive[static_cast<std::size_t>(armyID)];
    number->text = std::to_string(idle);
    // The bare count says what it counts when the pointer rests on the entry.
    node().tooltip = Format("在营 {0} 人。{1}", idle, reach_);
}

void ArmySlot::SetChosen(bool chosen) {
    // Changes the look only. The choice itself lives in the page's nowItem, and ChoiceItem keeps
    // the two in step.
    bgImage->style =
        theme().button(chosen ? Theme::ButtonLook::EntryChosen : Theme::ButtonLook::Entry);
}

// ---- The page

void Army::Build(ui::Node& root) {
    const Theme& t = theme();
    parts::PlaceCityPage(root, t);
    Make(root, Row("ArmyBody",
                   {Box("ArmyList").Width(kListWidth).With([this](ui::Node& list, const Theme&) {
                        armyListContent = &list;
                    }),
                    Details()})
                   .Stretch()
                   .Padding(t.Space(2))
                   .Gap(t.Space(3)));

    // The shared amount rows name their label "Value".
    bunk = root.Find("ArmyBunk/Value")->As<ui::Label>();
    bunk->flash = true;  // it moves only when the player recruits or dismisses
    moneyUpkeep_ = root.Find("ArmyUpkeepMoney/Value")->As<ui::Label>();
    breadUpkeep_ = root.Find("ArmyUpkeepBread/Value")->As<ui::Label>();

    game.data.pause = false;
    // Needs the parent of the page's root; a root without a parent skips this step.
    if (ui::Node* parent = root.parent()) game.gui.RefreshNewScene(*parent);
    // Has to precede the choice below, which takes the first entry of the list filled here.
    MakeEntries();
    if (!armyItemList.empty()) {
        nowItem = armyItemList.front();
        nowItem->SetChosen(true);
    }
    // Also runs with a null nowItem when the table is empty: the detail texts are then cleared and
    // the buttons disabled.
    ChoiceItem(nowItem);
    ShowSupplies();
    RedrawOnDay("Army");
}

Element Army::Details() {
    const Theme& t = theme();
    return Column("ArmyDetails",
                  {Row("ArmyChosen",
                       {Text("ArmyChosenTitle", Theme::Text::Heading).NoWrap().Bind(chosenTitle_),
                        Text("ArmyChosenRole", Theme::Text::Muted).NoWrap().Bind(chosenRole_),
                        Text("ArmyChosenIdle", Theme::Text::Muted)
                            .NoWrap()
                            .Right()
                            .Fill()
                            .Bind(chosenIdle_)})
                       .Gap(t.Space(1.5f))
                       .Align(ui::Align::Center),
                   Figures(),
                   Scroll("ArmyDescriptionContent",
                          Column("ArmyDescriptionText",
                                 {Text("ArmyDescription", Theme::Text::Body).Bind(description)})
                              .Padding(ui::Insets::Sides(t.Space(1.5f), t.Space(1))))
                       .Look(Theme::PanelLook::Inset)
                       .Fill()
                       .Bind(descriptionContent),
                   Supplies(), Actions()})
        .Fill()
        .Gap(t.Space(1));
}

Element Army::Figures() {
    const Theme& t = theme();
    // The last parameter is a reference to a pointer member, so Bind stores the new label in the
    // page's own field (hp, attack and so on). The values stay blank until ChoiceItem writes them.
    auto figure = [&t](const char* name, const char* caption, const char* hint, ui::Label*& value) {
        return Column(name, {Text("Caption", Theme::Text::Muted, caption).NoWrap().Center(),
                             Text("Value", Theme::Text::Numbers).NoWrap().Center().Bind(value)})
            .Look(Theme::PanelLook::Inset)
            .Padding(ui::Insets::Sides(t.Space(1), t.Space(0.5f)))
            .Fill()
            .Tooltip(hint);
    };
    return Row("ArmyFigures", {figure("ArmyHp", "生命", "能挨多少打", hp),
                               figure("ArmyAttack", "攻击", "每一击的力道", attack),
                               figure("ArmyRange", "射程", "1 只能贴身，越大打得越远", range),
                               figure("ArmyDefence", "防御", "抵消敌人的攻击", defence),
                               figure("ArmySpeed", "速度", "出手与行军的快慢", speed)})
        .Gap(t.Space(1));
}

// The amounts start empty and are filled by ShowSupplies. The upkeep row is bound as a whole
// because its tooltip is rewritten with the numbers.
Element Army::Supplies() {
    const Theme& t = theme();
    return Row("ArmySupplies",
               {parts::Amount("ArmyBunk", "armyShelter", "", Theme::Text::Body)
                    .Tooltip("还能容纳的士兵：招募时占用，解散后空出"),
                Box("ArmySuppliesSpace").Fill(),
                Row("ArmyUpkeep",
                    {Text("ArmyUpkeepCaption", Theme::Text::Muted, "每日军费").NoWrap(),
                     parts::Amount("ArmyUpkeepMoney", "money", "", Theme::Text::Body),
                     parts::Amount("ArmyUpkeepBread", "bread", "", Theme::Text::Body)})
                    .Gap(t.Space(1))
                    .Align(ui::Align::Center)
                    .Bind(upkeep_)})
        .Gap(t.Space(1.5f))
        .Align(ui::Align::Center);
}

// The squad buttons are created without text, since a squad's size is worked out from the save;
// ShowChosen writes their labels. The order in buttons_ doesn't affect enabling, as all four are
// switched together.
Element Army::Actions() {
    const Theme& t = theme();
    return Row("ArmyActions",
               {Button(
                    "ArmyDismissSquad", "", [this] { Dismiss(kSquad); },
                    Theme::ButtonLook::Secondary)
                    .Width(150)
                    .Height(kActionHeight)
                    .BindLabel(dismissSquadLabel_)
                    .Bind(buttons_[0]),
                Button(
                    "ArmyDismiss", "解散", [this] { Dismiss(1); }, Theme::ButtonLook::Secondary)
                    .Width(96)
                    .Height(kActionHeight)
                    .Bind(buttons_[1]),
                Box("ArmyActionsSpace").Fill(),
                Button("ArmyEmploy", "招募", [this] { Employ(1); })
                    .Width(96)
                    .Height(kActionHeight)
                    .Bind(buttons_[2]),
                Button("ArmyEmploySquad", "", [this] { Employ(kSquad); })
                    .Width(150)
                    .Height(kActionHeight)
                    .BindLabel(employSquadLabel_)
                    .Bind(buttons_[3])})
        .Gap(t.Space(1.5f))
        .Align(ui::Align::Center);
}

// Run once per page, because armyItemList is only appended to. Its order is the slot order, which
// KeyPressed relies on when it turns a position into an entry.
void Army::MakeEntries() {
    const std::vector<ArmyItemFormat>& rows = game.data.excel.army;
    slots_.Build(
        *armyListContent,
        [this](int slot) {
            // Slot 4 falls in column 1, row 1, and so sits at x = 1 * (184 + 8) = 192, y = 1 * (76
            // + 8) = 84.
            const int column = slot % kColumns;
            const int row = slot / kColumns;  // whole rows
            return Child("ArmyEntry" + std::to_string(slot),
                         [this] { return std::make_unique<ArmySlot>(game, *this); })
                .At(static_cast<float>(column) * (kEntryWidth + kEntryGap),
                    static_cast<float>(row) * (kEntryHeight + kEntryGap), kEntryWidth,
                    kEntryHeight);
        },
        theme());
    slots_.Show(static_cast<int>(rows.size()), [&rows](ui::Node& view, int item) {
        view.PanelAs<ArmySlot>()->Refresh(&rows[static_cast<std::size_t>(item)]);
    });
    for (int slot = 0; slot < slots_.views(); ++slot)
        armyItemList.push_back(slots_.view(slot)->PanelAs<ArmySlot>());
}

// Rewrites what depends on the save: counts, housing, upkeep, squad labels. The choice, the scroll
// position and the table's figures are left alone, so a daily redraw doesn't disturb a player who
// is reading.
void Army::RefreshShow() {
    for (ArmySlot* entry : armyItemList)
        entry->RefreshNumber();
    ShowSupplies();
    ShowChosen();
}

void Army::ShowSupplies() {
    const SaveData& city = game.data.Save;
    bunk->text = Format("驻军空位：{0}", city.armyShelter);
    // Worked out afresh on each call, so the two labels and the tooltip come from one and the same
    // reading of the save.
    const ArmyUpkeep upkeep = DailyUpkeep(city);
    moneyUpkeep_->text = Format("{0}", upkeep.money);
    breadUpkeep_->text = Format("{0}", upkeep.bread);
    upkeep_->tooltip =
        Format("在营 {0} 人，出征 {1} 人\n每日共耗 {2} {3}、{4} {5}", upkeep.home, upkeep.away,
               upkeep.money, Name("money"), upkeep.bread, Name("bread"));
}

// Returns true for the arrow keys even when the choice can't move, and false for other keys, which
// are left unhandled.
bool Army::KeyPressed(SDL_Keycode key, Uint16 /*mods*/) {
    int step = 0;
    switch (key) {
        case SDLK_LEFT:
            step = -1;
            break;
        case SDLK_RIGHT:
            step = 1;
            break;
        case SDLK_UP:
            step = -kColumns;
            break;
        case SDLK_DOWN:
            step = kColumns;
            break;
        default:
            return false;
    }
    const int count = slots_.itemCount();
    if (count == 0 || !nowItem) return true;
    int at = 0;
    for (int slot = 0; slot < count; ++slot) {
        if (armyItemList[static_cast<std::size_t>(slot)] == nowItem) at = slot;
    }
    const int next = at + step;
    // Moves past either end are dropped, not wrapped. With 8 entries, Down from 5 gives 8 and
    // stays put, while Right from 2 gives 3, the first entry of the next row.
    if (next >= 0 && next < count) ChoiceItem(armyItemList[static_cast<std::size_t>(next)]);
    return true;
}

// With null the current choice stays and its details are written again.
void Army::ChoiceItem(ArmySlot* item) {
    log::Info("Function call: ChoiceItem");
    if (item) {
        // The old highlight goes off before the new one comes on. In the other order, choosing the
        // entry that is already chosen would leave it without a highlight.
        if (nowItem) nowItem->SetChosen(false);
        item->SetChosen(true);
        nowItem = item;
    }
    // Returns the description to its top, so a new text isn't opened at the scroll position of the
    // previous one.
    descriptionContent->offset = 0;
    const bool holds = nowItem && nowItem->HoldsType();
    description->text = holds ? nowItem->description : std::string();
    hp->text = holds ? std::to_string(nowItem->hp) : std::string();
    attack->text = holds ? std::to_string(nowItem->attack) : std::string();
    range->text = holds ? std::to_string(nowItem->range) : std::string();
    defence->text = holds ? std::to_string(nowItem->defence) : std::string();
    speed->text = holds ? std::to_string(nowItem->speed) : std::string();
    ShowChosen();
}

void Army::ShowChosen() {
    // The squad size is asked of the rules each time, as it depends on the save; kSquad is only
    // the request for a squad, not its headcount.
    const int squad = actions::SquadNumber(game.data.Save, kSquad);
    employSquadLabel_->text = Format("招募一队（{0}人）", squad);
    dismissSquadLabel_->text = Format("解散一队（{0}人）", squad);
    const bool holds = nowItem && nowItem->HoldsType();
    for (const ui::NodeRef& button : buttons_)
        button->interactable = holds;
    // The row is read only past this point, since an entry without a type has none to dereference.
    if (!holds) {
        chosenTitle_->text.clear();
        chosenRole_->text.clear();
        chosenIdle_->text.clear();
        return;
    }
    const ArmyItemFormat& row = *nowItem->row();
    chosenTitle_->text = row.title;
    chosenRole_->text = RoleText(row);
    const SaveData& city = game.data.Save;
    const auto i = static_cast<std::size_t>(row.index);
    chosenIdle_->text =
        Format("在营 {0} 人 · 出征 {1} 人", city.armyInactive[i], city.armyActive[i]);
}

void Army::Employ(int number) {
    // The buttons are disabled in this state too; the check keeps armyID -1 from reaching the
    // rules whatever the caller.
    if (!nowItem || !nowItem->HoldsType()) return;
    const actions::EmployResult result = actions::Employ(game.data.Save, nowItem->armyID, number);
    // A recruitment has raised the day event, which redrew the page.
    if (result.kind != actions::EmployResult::Kind::Short) return;
    game.gui.SetAlert(result.Title(), result.Text(game.data.Config.username));
}

void Army::Dismiss(int number) {
    if (!nowItem || !nowItem->HoldsType()) return;
    const int type = nowItem->armyID;
    const actions::DismissResult result = actions::Dismiss(game.data.Save, type, number);
    const std::string& username = game.data.Config.username;
    switch (result.kind) {
        case actions::DismissResult::Kind::Dismissed:
            // Unlike recruiting, a dismissal is redrawn here directly, so the counts, free housing
            // and upkeep follow at once.
            RefreshShow();
            break;
        case actions::DismissResult::Kind::TooFew:
            game.gui.SetAlert(result.Title(), result.Text(username));
            break;
        case actions::DismissResult::Kind::Crowded: {
            // The city is read when the player answers; the page may be gone by then.
            DataManager& data = game.data;
            const ui::NodeRef page(node());
            // The type and number are copied into the callback, so choosing another entry before
            // answering doesn't change who is released. Nothing is released until the player
            // confirms.
            const int n = result.number;
            game.gui.SetConfirm(result.Title(), result.Text(username),
                                [&data, page, type, n] {
                                    actions::Release(data.Save, type, n);
                                    // The release goes through even if the page has closed; only
                                    // the redraw depends on the page's node still existing.
                                    if (page) page->panel()->RefreshShow();
                                },
                                {});
            break;
        }
        default:
            break;
    }
}

}  // namespace qm
