/*
 * Runs the expedition page: choosing a target, following the march, naming a leader and arranging
 * squads on a board by dragging. Build lays out the node tree, during which Bind and Keep fill the
 * controller's pointers, then adds the rows made from data and finally shows the state of the
 * save. Player actions go through the functions in actions, which change the save, and the page
 * redraws itself from there. An adventureID of -1 means no expedition is out; this decides which
 * tabs are locked and which page opens. A drag is tracked by inMove_ and dragSource_, which the
 * redraws also consult.
 */
#include "screens/adventure_panel.h"

#include <charconv>

#include "core/actions/adventure.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "screens/hero_panels.h"
#include "screens/parts.h"
#include "ui/interface.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kTabHeight = 40;
constexpr float kSideWidth = 288;
constexpr float kRowHeight = 92;
constexpr float kArmyWidth = 94;
constexpr float kArmyHeight = 86;
constexpr float kArmyPicture = 36;
constexpr float kArmyGap = 4;
constexpr float kCell = 52;
constexpr float kCellGap = 4;
// One gap fewer than there are columns, as none follows the last cell: three columns would give 3
// * 52 + 2 * 4 = 164.
constexpr float kBoard = Adventure::kColumns * kCell + (Adventure::kColumns - 1) * kCellGap;
constexpr float kAvatar = 72;
constexpr float kHeroEntry = 64;
constexpr float kHeroGap = 6;  // entries 70 apart
constexpr float kGhost = 48;
constexpr std::size_t kDropHits = 5;              // hits looked at for a cell
constexpr std::string_view kCellPrefix = "AdvC";  // four characters, then the index

const std::array<const char*, Adventure::kPages> kTabNames = {"出征目标", "行军日志", "排兵布阵"};

// Keeps the made node in a controller's field.
Element::Make Keep(ui::Node*& out) {
    // Holds a reference to the field itself, so the field must still exist, at the same address,
    // when the node is made. Until then the field keeps its old value.
    return [&out](ui::Node& n, const Theme&) { out = &n; };
}

// Unchecked takes the default branch, as would a look added later without a case of its own.
Theme::ButtonLook LookOf(Adventure::TabLook look) {
    switch (look) {
        case Adventure::TabLook::Locked:
            return Theme::ButtonLook::TabDisabled;
        case Adventure::TabLook::Checked:
            return Theme::ButtonLook::TabActive;
        default:
            return Theme::ButtonLook::Tab;
    }
}

// The index a cell's name carries after its first four characters; -1 for none.
int CellIndex(std::string_view name) {
    // Checks the length alone, not the prefix's letters; DropCell makes up for this by comparing
    // the node itself.
    if (name.size() <= kCellPrefix.size()) return -1;
    int index = -1;
    const char* first = name.data() + kCellPrefix.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, index);
    // Parsing stops at the first character that is no digit, so the end must be reached too:
    // "AdvC12" gives 12, "AdvC1x" gives -1. A minus sign is accepted, so callers still have to
    // test the range.
    return error == std::errc() && end == last ? index : -1;
}

// The list of idle heroes is a pop-up over the page, so Escape is asked of it, not of the page.
class HeroListKeys final : public ui::Panel {
public:
    explicit HeroListKeys(Adventure& page) : page_(page) {}
    // Nothing to build: Adventure::HeroList has already made the list's nodes, and this panel is
    // mounted on them just to answer Back.
    void Build(ui::Node& /*root*/) override {}
    bool Back() override { return page_.Back(); }

private:
    Adventure& page_;
};

}  // namespace

// ---- One target row

void AdventureSlot::Build(ui::Node& root) {
    const Theme& t = theme();
    root.Attach<ui::Image>(t.panel(Theme::PanelLook::Inset));
    root.flow.axis = ui::Flow::Axis::Row;
    root.flow.padding = ui::Insets::Sides(t.Space(1.5f), t.Space(1));
    root.flow.gap = t.Space(1.5f);
    root.flow.cross = ui::Align::Center;
    // Child names start with the row's own name, which keeps them distinct between rows:
    // AdvTarget0 holds AdvTarget0Go.
    const std::string n = root.name;
    Make(root,
         Column(n + "Text", {Text(n + "Title", Theme::Text::Heading).NoWrap().Bind(title),
                             Text(n + "Info", Theme::Text::Body).NoWrap().Bind(info),
                             Text(n + "Strength", Theme::Text::Muted).NoWrap().Bind(strength_)})
             .Fill()
             .Gap(2));
    Make(root, Button(
                   n + "Story", "小故事", [this] { OnShowOrHide(); }, Theme::ButtonLook::Secondary)
                   .Width(96));
    // The index is read at the click, not now: Refresh sets it after Build and may change it
    // later.
    Make(root, Button(n + "Go", "出征", [this] { page_.ChoiceAdventure(index); }).Width(96));
}

// Null blanks and hides the row, and the index of -1 makes RefreshShow pass over it. The estimate
// is kept in a field so that RefreshShow can rewrite the strength line without the table row.
void AdventureSlot::Refresh(const AdventureItemFormat* row) {
    if (!row) {
        node().visible = false;
        index = -1;
        description.clear();
        return;
    }
    node().visible = true;
    index = row->index;
    description = row->description;
    estimate_ = row->estimate;
    title->text = row->title;
    info->text = actions::TargetLine(description);
    RefreshShow();
}

// Kept apart from Refresh because our side's strength changes with the squads on the board while
// the target's title and text do not.
void AdventureSlot::RefreshShow() {
    if (index < 0) return;
    strength_->text = Format("哨兵估计敌军总血量约 {0} · 我军总血量 {1}", estimate_,
                             actions::TeamStrength(game.data.Save));
}

void AdventureSlot::OnShowOrHide() {
    game.gui.SetAlert("小故事", description);
}

// ---- The page

void Adventure::Build(ui::Node& root) {
    const Theme& t = theme();
    parts::PlaceCityPage(root, t);
    Make(root,
         Row("AdvBody",
             {Column("AdvLeft",
                     {Tabs(), Box("AdvPages", {TargetPage(), MarchPage(), BoardPage()}).Fill()})
                  .Fill()
                  .Gap(t.Space(1.5f)),
              Side()})
             .Stretch()
             .Padding(t.Space(2))
             .Gap(t.Space(3)));
    Make(root, HeroList());
    // Must follow the line above, which sets heroList through Keep.
    ui::MountOn(*heroList, std::make_unique<HeroListKeys>(*this));
    // Drawn after everything else on the page, and never in the way of the drop's hit test.
    Make(root, Picture("AdvDragGhost", "").At(0, 0, kGhost, kGhost).Hidden().With(Keep(ghost_)));
    // These three look up containers by the names given in the layout above, so they come after
    // it, and they fill the lists and pointers that RefreshShow writes through, so they come
    // before it.
    MakeTargets();
    MakeTroops();
    MakeBoard();

    game.data.pause = false;
    if (ui::Node* parent = root.parent()) game.gui.RefreshNewScene(*parent);
    ShowLeader();
    // Must start hidden: while an expedition runs, RefreshShow turns this button on but not off.
    fightButton->visible = false;
    moreButton->visible = false;
    // Goes before RefreshShow, which compares the save with nowShow, set here.
    SetAdventureType();
    RefreshShow();
    RedrawOnDay("Adventure");
}

// One index joins a tab's name, its button in categoryBg, its look in tabLook and its page in
// showPage, so a new order has to be applied to all of them. The looks given here are provisional
// until SetAdventureType sets them.
Element Adventure::Tabs() {
    std::vector<Element> tabs;
    tabs.reserve(kPages);
    for (int i = 0; i < kPages; ++i) {
        tabs.push_back(Button(
                           "AdvTab" + std::to_string(i), kTabNames[static_cast<std::size_t>(i)],
                           [this, i] { OnClickPanelType(i); }, Theme::ButtonLook::Tab)
                           .Width(160)
                           .Height(kTabHeight)
                           .Bind(categoryBg[static_cast<std::size_t>(i)]));
    }
    return Row("AdvTabs", std::move(tabs)).Gap(theme().Space(1));
}

// showPage[0] is the scrolling node, so hiding it hides the whole list; MakeTargets finds the
// inner column by name and puts the rows there.
Element Adventure::TargetPage() {
    return Scroll("AdvTargetList", Column("AdvTargetContent", {}).Gap(theme().Space(1)))
        .Stretch()
        .With(Keep(showPage[0]));
}

// The recall button sits in a panel that starts hidden and that the button beside it toggles. The
// empty filling box between them and the fight button takes up the spare width, which pushes the
// fight button to the far end. The messenger's node is kept besides its text so that RefreshMarch
// can hide the line when it has nothing to say.
Element Adventure::MarchPage() {
    const Theme& t = theme();
    return Column("AdvMarch",
                  {Row("AdvProgressRow",
                       {Text("AdvProgressText", Theme::Text::Body).NoWrap().Bind(progressText_),
                        Progress("AdvProgress").Fill().Height(t.Space(2)).Bind(progress_)})
                       .Gap(t.Space(1.5f))
                       .Align(ui::Align::Center),
                   Text("AdvMessenger", Theme::Text::Muted)
                       .Bind(messenger_)
                       .With(Keep(messengerNode_)),
                   Scroll("AdvLogBox",
                          Column("AdvLogContent", {Text("AdvLog", Theme::Text::Body).Bind(logText)})
                              .Padding(ui::Insets::Sides(t.Space(1.5f), t.Space(1))))
                       .Look(Theme::PanelLook::Inset)
                       .Fill(),
                   Row("AdvMarchActions",
                       {Button(
                            "AdvMore", "更多行动",
                            [this] { moreActionPanel->visible = !moreActionPanel->visible; },
                            Theme::ButtonLook::Secondary)
                            .Width(120)
                            .With(Keep(moreButton)),
                        Row("AdvMoreActions",
                            {Button(
                                 "AdvRecall", "召回部队", [this] { StopAdventure(); },
                                 Theme::ButtonLook::Danger)
                                 .Width(120)})
                            .Hidden()
                            .With(Keep(moreActionPanel)),
                        Box("AdvMarchSpace").Fill(),
                        Button("AdvFight", "开战！", [this] { StartFight(); })
                            .Width(160)
                            .With(Keep(fightButton))})
                       .Height(t.buttonHeight)
                       .Gap(t.Space(1.5f))})
        .Stretch()
        .Gap(t.Space(1))
        .With(Keep(showPage[1]));
}

// The troop column is as wide as kColumns cards with their gaps, because MakeTroops wraps its
// cards at that same count. Cards and cells are placed by coordinates in MakeTroops and MakeBoard,
// so their boxes start out empty.
Element Adventure::BoardPage() {
    const Theme& t = theme();
    constexpr float kTroopWidth = kColumns * kArmyWidth + (kColumns - 1) * kArmyGap;
    return Row("AdvTeam", {Column("AdvTroopSide", {Text("AdvTroopHint", Theme::Text::Muted,
                                                        "把兵种拖到右边的阵位上，每格一小队"),
                                                   Box("AdvTroops").Fill()})
                               .Width(kTroopWidth)
                               .Gap(t.Space(1)),
                           Box("AdvBoard").Size(kBoard, kBoard)})
        .Stretch()
        .Gap(t.Space(3))
        .With(Keep(showPage[2]));
}

// Stands beside the pages, not inside one, so leader and team strength stay in view on each tab.
// ShowLeader and RefreshBoard fill in the values.
Element Adventure::Side() {
    const Theme& t = theme();
    return Column("AdvSide",
                  {Text("AdvLeaderCaption", Theme::Text::Heading, "领队英雄").NoWrap(),
                   Row("AdvLeader",
                       {Picture("AdvHeroAvatar", "")
                            .Size(kAvatar, kAvatar)
                            .Bind(heroAvatar)
                            .With(Keep(avatarNode_)),
                        Text("AdvHeroName", Theme::Text::Body).NoWrap().Fill().Bind(heroName)})
                       .Gap(t.Space(1.5f))
                       .Align(ui::Align::Center),
                   Button("AdvLeaderButton", "任命英雄", [this] { OnShowHeroList(); })
                       .Width(160)
                       .With(Keep(leaderButton_)),
                   Text("AdvTeamText", Theme::Text::Body).Bind(teamText_)})
        .Width(kSideWidth)
        .Look(Theme::PanelLook::Inset)
        .Padding(t.Space(1.5f))
        .Gap(t.Space(1.5f));
}

// The left edge is 1232 - 16 - 396 = 820. The close button uses the same handler as the one that
// opens the list, since OnShowHeroList hides a list that is already visible.
Element Adventure::HeroList() {
    const Theme& t = theme();
    return Surface("AdvHeroList", Theme::PanelLook::Card,
                   {Row("AdvHeroListBar",
                        {Text("AdvHeroListTitle", Theme::Text::Heading, "空闲英雄").NoWrap().Fill(),
                         Button(
                             "AdvHeroListClose", "关 闭", [this] { OnShowHeroList(); },
                             Theme::ButtonLook::Secondary)
                             .Width(80)})
                        .Align(ui::Align::Center),
                    Scroll("AdvHeroScroll",
                           Column("AdvHeroContent", {}).Gap(kHeroGap).With(Keep(heroListContent_)))
                        .Fill()})
        .At(1232 - 16 - 396, 16, 396, 348)
        .Padding(t.Space(1.5f))
        .Gap(t.Space(1))
        .Modal()
        .Hidden()
        .With(Keep(heroList));
}

void Adventure::MakeTargets() {
    // Dereferenced without a check, so this name must match the one in TargetPage.
    ui::Node& content = *showPage[0]->Find("AdvTargetContent");
    const std::vector<AdventureItemFormat>& rows = game.data.excel.adventure;
    // Slot i shows table row i, so the count of unlocked targets must not exceed the table's
    // length. Slots are made once, for the targets unlocked as the page is built.
    const int shown = actions::UnlockedTargets(game.data.Save);
    for (int i = 0; i < shown; ++i) {
        auto& row = ui::Mount<AdventureSlot>(content, "AdvTarget" + std::to_string(i), game, *this);
        row.node().height = ui::Sizing::Px(kRowHeight);
        row.Refresh(&rows[static_cast<std::size_t>(i)]);
        adventureList.push_back(&row);
    }
}

void Adventure::MakeTroops() {
    ui::Node& list = *showPage[2]->Find("AdvTroops");
    const std::vector<ArmyItemFormat>& rows = game.data.excel.army;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const ArmyItemFormat& row = rows[j];
        // Make fills the three node pointers of this local entry through Keep and Bind, so the
        // copy into armyItemList_ has to wait until the nodes exist.
        ArmyItem entry{row.index};
        const std::string n = "AdvArmy" + std::to_string(j);
        const std::size_t line = j / kColumns;  // whole rows
        // The step is card plus gap, 94 + 4 = 98 across and 86 + 4 = 90 down, starting a new line
        // after kColumns cards.
        const float x = static_cast<float>(j % kColumns) * (kArmyWidth + kArmyGap);
        const float y = static_cast<float>(line) * (kArmyHeight + kArmyGap);
        Make(list,
             Column(n,
                    {Picture(n + "Image", row.path)
                         .Size(kArmyPicture, kArmyPicture)
                         .Tooltip(row.title)
                         .With(Keep(entry.image)),
                     Text(n + "Title", Theme::Text::Small, row.title)
                         .NoWrap()
                         .Center()
                         .Bind(entry.title),
                     Text(n + "Number", Theme::Text::Numbers).NoWrap().Center().Bind(entry.number)})
                 .Look(Theme::PanelLook::Inset)
                 .Align(ui::Align::Center)
                 .Padding(ui::Insets::Sides(0, 2))
                 .At(x, y, kArmyWidth, kArmyHeight));
        // The handlers capture the position j, not a pointer to the entry: entry is a local, and
        // the list's elements may move as it grows.
        entry.image->onDragBegin = [this, j](const ui::DragEvent&) { ArmyDragBegin(j); };
        entry.image->onDrag = [this](const ui::DragEvent& e) { DragMove(e); };
        entry.image->onDragEnd = [this, j](const ui::DragEvent& e) { ArmyDragEnd(j, e); };
        armyItemList_.push_back(entry);
    }
}

void Adventure::MakeBoard() {
    ui::Node& board = *showPage[2]->Find("AdvBoard");
    for (int k = 0; k < kCells; ++k) {
        const int row = k / kColumns;  // whole rows
        const float x = static_cast<float>(k % kColumns) * (kCell + kCellGap);
        const float y = static_cast<float>(row) * (kCell + kCellGap);
        // CellIndex reads the number back from this name when something is dropped, so prefix and
        // numbering must stay in step with it.
        const std::string n = std::string(kCellPrefix) + std::to_string(k);
        // The cell receives drops and the piece inside it starts drags. The Slot tag is how
        // DropCell recognises a cell among the nodes under the pointer.
        Make(board, Box(n, {Picture("AdvPiece" + std::to_string(k), "")
                                .Stretch(4, 4, 4, 4)
                                .Hidden()
                                .With(Keep(pieces_[static_cast<std::size_t>(k)]))})
                        .Look(Theme::PanelLook::Inset)
                        .Tag("Slot")
                        .At(x, y, kCell, kCell)
                        .With(Keep(boardLists[static_cast<std::size_t>(k)])));
        // Makes the cell itself count in hit tests, so that a drop also finds a cell whose piece
        // is hidden.
        boardLists[static_cast<std::size_t>(k)]->raycastTarget = true;
        ui::Node& piece = *pieces_[static_cast<std::size_t>(k)];
        piece.onDragBegin = [this, k](const ui::DragEvent&) { PieceDragBegin(k); };
        piece.onDrag = [this](const ui::DragEvent& e) { DragMove(e); };
        piece.onDragEnd = [this, k](const ui::DragEvent& e) { PieceDragEnd(k, e); };
    }
}

// ---- Showing

void Adventure::RefreshShow() {
    RefreshNumber();
    RefreshBoard();
    logText->text = game.data.Save.adventure.logs;
    RefreshMarch();
    // The leader may have been dismissed in the tavern, and a recall may have brought the
    // column home on a day while the page was open: it shows what it finds.
    ShowLeader();
    const AdventureInfo& a = game.data.Save.adventure;
    const bool running = a.adventureID != -1;
    // The march page, number 1, is shown just while an expedition runs, so a mismatch means one
    // has begun or ended since the last redraw. Without this test each redraw would send a player
    // who is arranging the board back to the target page.
    if (running != (nowShow == 1)) SetAdventureType();
    if (running) {
        moreButton->visible = true;
        if (a.nowDistance >= a.allDistance) fightButton->visible = true;
    } else {
        moreButton->visible = false;
        // Closed along with its toggle button; an open recall panel would otherwise outlast the
        // march.
        moreActionPanel->visible = false;
        fightButton->visible = false;
    }
}

void Adventure::RefreshNumber() {
    const SaveData& city = game.data.Save;
    // An armyID the save has no count for is skipped and keeps its old text. Half opacity marks a
    // type for which CanDrawSquad says no, the same test that makes ArmyDragBegin refuse the drag.
    for (const ArmyItem& entry : armyItemList_) {
        if (entry.armyID < 0 || static_cast<std::size_t>(entry.armyID) >= city.armyInactive.size())
            continue;
        entry.number->text =
            std::to_string(city.armyInactive[static_cast<std::size_t>(entry.armyID)]);
        // The picture being dragged stays empty until the drop.
        if (entry.image != dragSource_)
            entry.image->opacity = actions::CanDrawSquad(city, entry.armyID) ? 1.0f : 0.5f;
    }
}

// Redraws the cells from the save, counting the squads on the way. An id outside the army table
// leaves its cell empty, so the table is not read out of range.
void Adventure::RefreshBoard() {
    const SaveData& city = game.data.Save;
    const Troops* team = actions::ExpeditionTeam(city);
    int squads = 0;
    for (std::size_t k = 0; k < pieces_.size(); ++k) {
        // Null stands for both a missing team and a list shorter than the board; either way the
        // cell shows as empty.
        const TroopItem* cell = team && k < team->list.size() ? &team->list[k] : nullptr;
        const bool held =
            cell && cell->id >= 0 && static_cast<std::size_t>(cell->id) < city.armyData().size();
        // The squad being dragged is still in the save until the drop, so a redraw in mid-drag
        // would show it in its cell and under the pointer at once.
        pieces_[k]->visible = held && !(inMove_ && dragSource_ == pieces_[k]);
        pieces_[k]->tooltip = held ? Format("{0} × {1}", cell->name, cell->number) : "";
        if (held) {
            pieces_[k]->As<ui::Image>()->picture =
                city.armyData()[static_cast<std::size_t>(cell->id)].path;
            ++squads;
        }
    }
    teamText_->text =
        Format("已布阵 {0} 小队\n我军总血量 {1}", squads, actions::TeamStrength(city));
    // The target rows quote our total strength as well, so they are rewritten whenever the board
    // is.
    for (AdventureSlot* row : adventureList)
        row->RefreshShow();
}

void Adventure::RefreshMarch() {
    const AdventureInfo& a = game.data.Save.adventure;
    // With nobody out, the bar and the messenger's line are cleared here, or they would go on
    // showing the last march.
    if (a.adventureID == -1) {
        progressText_->text = "没有在外的部队";
        progress_->SetValue(0, 1);
        messenger_->text.clear();
        messengerNode_->visible = false;
        return;
    }
    const std::vector<AdventureItemFormat>& rows = game.data.excel.adventure;
    // An id beyond the table gives an empty title instead of a read out of range.
    const std::string target = static_cast<std::size_t>(a.adventureID) < rows.size()
                                   ? rows[static_cast<std::size_t>(a.adventureID)].title
                                   : std::string();
    // Days keep counting while the team waits at the target; the player sees it has arrived.
    const bool arrived =
        a.nowDistance >= a.allDistance && a.nowStatus != AdventureInfo::NowStatus::Back;
    progressText_->text = arrived ? Format("{0}：已抵达，行军 {1} 天", target, a.allDistance)
                                  : Format("{0}：已行军 {1} / {2} 天", target,
                                           std::min(a.nowDistance, a.allDistance), a.allDistance);
    // The day count is capped and the length raised to at least 1: day 7 of a 5-day march fills
    // the bar as 5 of 5, and a length of 0 still leaves the bar a valid range.
    progress_->SetValue(std::min(a.nowDistance, a.allDistance), std::max(1, a.allDistance));
    // A recall messenger on the way is tested first, so its text wins if the team's status is Back
    // as well.
    if (a.sentryAim == AdventureInfo::SentryAim::Back)
        messenger_->text = Format("召回的传令兵已在路上，走了 {0} 天", a.sentryDistance);
    else if (a.nowStatus == AdventureInfo::NowStatus::Back)
        messenger_->text = "部队正在返回城里";
    else
        messenger_->text.clear();
    messengerNode_->visible = !messenger_->text.empty();
}

// Not purely a display method: when the leader's slot no longer yields a hero, it writes -1 into
// the save's team, so that later code sees no leader instead of a stale slot.
void Adventure::ShowLeader() {
    Troops& team = actions::ExpeditionTeam(game.data.Save);
    const Hero* hero = game.data.Save.Hero.getHeroBySlot(team.heroSlot);
    if (hero && team.heroSlot != -1) {
        heroAvatar->picture = HeroAvatar(game, hero->id);
        heroName->text = hero->name;
    } else {
        team.heroSlot = -1;
        heroAvatar->picture.clear();
        heroName->text = "尚未任命";
    }
    // Tests the slot after the branches above may have cleared it, so a stale leader hides the
    // avatar in this same call.
    avatarNode_->visible = team.heroSlot != -1;
    heroName->style = theme().text(team.heroSlot == -1 ? Theme::Text::Muted : Theme::Text::Body);
}

// ---- Pages

void Adventure::SetTab(int index, TabLook look) {
    // The stored look decides whether a click is accepted and the style is what the player sees.
    // Changing both here keeps a locked tab from looking open.
    const auto i = static_cast<std::size_t>(index);
    tabLook[i] = look;
    categoryBg[i]->style = theme().button(LookOf(look));
}

// Resets the tabs to match the save: the march page alone while an expedition runs, otherwise the
// target page with the board open to a click. Whichever tab was showing before is left.
void Adventure::SetAdventureType() {
    const bool running = game.data.Save.adventure.adventureID != -1;
    nowShow = running ? 1 : 0;
    for (int i = 0; i < kPages; ++i)
        showPage[static_cast<std::size_t>(i)]->visible = i == nowShow;
    SetTab(0, running ? TabLook::Locked : TabLook::Checked);
    SetTab(1, running ? TabLook::Checked : TabLook::Locked);
    SetTab(2, running ? TabLook::Locked : TabLook::Unchecked);
    leaderButton_->interactable = !running;
    // Disabling the leader button does not close a list that is already open, from which a leader
    // could still be picked during the march.
    if (running) heroList->visible = false;
}

void Adventure::OnClickPanelType(int index) {
    // Ignores an index out of range and a click on the tab already shown, which the steps below
    // would otherwise hide and show again.
    if (index < 0 || index >= kPages || index == nowShow) return;
    if (tabLook[static_cast<std::size_t>(index)] == TabLook::Locked) return;
    // The old page and tab are found through nowShow, so it is overwritten last.
    showPage[static_cast<std::size_t>(nowShow)]->visible = false;
    SetTab(nowShow, TabLook::Unchecked);
    showPage[static_cast<std::size_t>(index)]->visible = true;
    SetTab(index, TabLook::Checked);
    nowShow = index;
}

// ---- The leader

bool Adventure::Back() {
    // Answers true just when there was a list to close, so the caller can tell whether Back was
    // used up here.
    if (!heroList->visible) return false;
    heroList->visible = false;
    return true;
}

void Adventure::OnShowHeroList() {
    if (heroList->visible) {
        heroList->visible = false;
        return;
    }
    // Empties the entries of the last showing. The pool counts an invisible entry as free, so this
    // relies on a null hero hiding its entry.
    for (HeroItem* entry : heroPrefabPool) {
        if (entry->node().visible) entry->RefreshShow(nullptr);
    }
    const SaveData& city = game.data.Save;
    const std::vector<int> idle = actions::IdleHeroes(city);
    // Each entry must turn visible before the next one is requested, or the pool would hand out
    // the same entry again.
    for (int slot : idle)
        GetHeroPrefabPool().RefreshShow(city.Hero.getHeroBySlot(slot));
    // The list stays closed when there is nobody to choose, and the alert says so instead.
    if (idle.empty()) {
        game.gui.SetAlert(actions::NoIdleHeroTitle(), actions::NoIdleHeroText());
        return;
    }
    heroList->visible = true;
}

// Hands out the first hidden entry and makes a new one when none is left. With three entries from
// an earlier showing and five idle heroes, three are reused and AdvHeroItem3 and AdvHeroItem4 are
// added. Entries are not removed from the pool, so its size gives each new one a fresh name.
HeroItem& Adventure::GetHeroPrefabPool() {
    for (HeroItem* entry : heroPrefabPool) {
        if (!entry->node().visible) return *entry;
    }
    auto& entry = ui::Mount<HeroItem>(*heroListContent_,
                                      "AdvHeroItem" + std::to_string(heroPrefabPool.size()), game,
                                      [this](HeroItem& item) { OnClickHeroItem(item); });
    entry.node().height = ui::Sizing::Px(kHeroEntry);
    // Renaming is the tavern's; here an entry only chooses.
    if (ui::Node* rename = entry.node().Find("HeroItemRename")) rename->visible = false;
    heroPrefabPool.push_back(&entry);
    return entry;
}

void Adventure::OnClickHeroItem(HeroItem& heroItem) {
    SaveData& city = game.data.Save;
    // A refused choice leaves the list open and the shown leader unchanged.
    if (!actions::ChooseLeader(city, heroItem.slot)) return;
    heroList->visible = false;
    ShowLeader();
}

// ---- Start, recall, battle

void Adventure::ChoiceAdventure(int index) {
    SaveData& city = game.data.Save;
    // The rules for setting out are applied inside this call; the page just reports the outcome.
    const actions::StartResult result = actions::StartExpedition(city, index);
    if (!result.ok()) {
        // A refusal without a title is passed over silently.
        if (!result.Title().empty())
            game.gui.SetAlert(result.Title(), result.Text(game.data.Config.username));
        return;
    }
    // Cleared after a successful start, so a refused attempt leaves the flag set. If the settings
    // cannot be written, the error is logged and the expedition goes on.
    if (game.data.Config.firstAdventure) {
        game.data.Config.firstAdventure = false;
        if (Status saved = game.data.SaveConfig(false); !saved) log::Error(saved.message());
    }
    // The page switches to its marching state before the day event goes out, so whatever answers
    // the event finds the tabs and nowShow in agreement with the save.
    SetAdventureType();
    game.data.RaiseDayEvent();
}

void Adventure::StopAdventure() {
    // True means the recall was accepted, and the messenger's line now shows it. Otherwise an
    // alert appears if a recall is already under way; other refusals change nothing on the page.
    if (actions::Recall(game.data.Save)) {
        RefreshMarch();
        return;
    }
    if (game.data.Save.adventure.sentryAim == AdventureInfo::SentryAim::Back)
        game.gui.SetAlert(actions::RecallSentTitle(),
                          actions::RecallSentText(game.data.Config.username));
}

void Adventure::StartFight() {
    game.ui.LoadScene("Fight");
}

// ---- Dragging

void Adventure::DragBegin(const std::string& picture, ui::Node& source) {
    // Set just for an accepted drag. The begin handlers return without calling this when there is
    // nothing to carry, and the move and end handlers then ignore the rest of that gesture.
    inMove_ = true;
    dragSource_ = &source;
    ghost_->As<ui::Image>()->picture = picture;
    ghost_->visible = true;
    // RefreshNumber and RefreshBoard check dragSource_, so a redraw during the drag does not bring
    // this picture back.
    source.opacity = 0;
}

void Adventure::DragMove(const ui::DragEvent& e) {
    if (!inMove_) return;
    const ui::Rect page = node().rect();
    // Beyond the page's edge the ghost stays where it last was.
    if (!page.Contains(e.position)) return;
    // Converts the pointer to page coordinates and centres the ghost on it: with the page at x 100
    // and the pointer at 300, the left edge is 300 - 100 - 24 = 176 and the right 224.
    const ui::Point at{e.position.x - page.x - kGhost / 2, e.position.y - page.y - kGhost / 2};
    ghost_->anchors.offsetMin = at;
    ghost_->anchors.offsetMax = {at.x + kGhost, at.y + kGhost};
}

int Adventure::DropCell(const ui::DragEvent& e) const {
    // The first hit tagged Slot settles the result, even if it is not one of this board's cells;
    // hits without the tag, such as a piece lying in the cell, are passed over.
    for (std::size_t i = 0; i < e.hits.size() && i < kDropHits; ++i) {
        const ui::Node* hit = e.hits[i];
        if (hit->tag != "Slot") continue;
        const int k = CellIndex(hit->name);
        // Compares the node with the stored cell, so a Slot elsewhere that happens to have a
        // matching name is turned down.
        const bool ours = k >= 0 && k < kCells && boardLists[static_cast<std::size_t>(k)] == hit;
        return ours ? k : -1;
    }
    return -1;
}

// Has to run before the redraws that follow a drop: they leave dragSource_ alone, so until it is
// cleared the picture would not get its proper opacity or visibility back.
void Adventure::EndDrag() {
    inMove_ = false;
    if (dragSource_) dragSource_->opacity = 1;
    dragSource_ = nullptr;
    ghost_->visible = false;
}

void Adventure::ArmyDragBegin(std::size_t entry) {
    const ArmyItem& item = armyItemList_[entry];
    const SaveData& city = game.data.Save;
    // Refusing here leaves inMove_ false, so the later events of this drag do nothing.
    if (!actions::CanDrawSquad(city, item.armyID)) {
        game.gui.SetAlert(actions::SquadShortTitle(), actions::SquadShortText(city));
        return;
    }
    DragBegin(city.armyData()[static_cast<std::size_t>(item.armyID)].path, *item.image);
}

void Adventure::ArmyDragEnd(std::size_t entry, const ui::DragEvent& e) {
    if (!inMove_) return;
    EndDrag();
    const ArmyItem& item = armyItemList_[entry];
    // A drop outside the board changes nothing in the save, as the squad had not yet been taken
    // from the spare troops.
    if (const int k = DropCell(e); k >= 0)
        actions::PlaceSquad(game.data.Save, k, item.armyID, item.title->text);
    RefreshNumber();
    RefreshBoard();
}

void Adventure::PieceDragBegin(int cell) {
    const SaveData& city = game.data.Save;
    const Troops* team = actions::ExpeditionTeam(city);
    // The list may be shorter than the board, and an empty cell holds no valid type; neither
    // starts a drag.
    if (!team || static_cast<std::size_t>(cell) >= team->list.size()) return;
    const int type = team->list[static_cast<std::size_t>(cell)].id;
    if (type < 0 || static_cast<std::size_t>(type) >= game.data.excel.army.size()) return;
    DragBegin(game.data.excel.army[static_cast<std::size_t>(type)].path,
              *pieces_[static_cast<std::size_t>(cell)]);
}

// Unlike a troop card, a piece dropped off the board does change the save: its squad is handed
// back. A drop on a cell is passed to MoveSquad, including one on the cell it came from.
void Adventure::PieceDragEnd(int cell, const ui::DragEvent& e) {
    if (!inMove_) return;
    EndDrag();
    const int k = DropCell(e);
    SaveData& city = game.data.Save;
    if (k < 0)
        actions::ReturnSquad(city, cell);
    else
        actions::MoveSquad(city, cell, k);
    // Handing back a squad changes the spare troops as well as the board, so both are redrawn;
    // this also restores the piece hidden during the drag.
    RefreshNumber();
    RefreshBoard();
}

}  // namespace qm
