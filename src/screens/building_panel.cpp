/*
 * Shows the building types of one category as pages of entries, with a details side where the
 * chosen type is built or demolished. ChangeCategory picks a table and hands it to the slots,
 * which fill a fixed set of entries; ShowPage clears the spare ones and chooses the first. The
 * choice is an entry, not a type, so turning the page changes what it stands for. The rules in
 * `actions` do the work on the save, and the page redraws on the day event or after a choice.
 */
#include "screens/building_panel.h"

#include "core/actions/building.h"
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
// Columns plus the gaps between them, with no gap after the last. Three columns, for instance,
// would give 3 * 184 + 2 * 8 = 568.
constexpr float kListWidth =
    Building::kColumns * kEntryWidth + (Building::kColumns - 1) * kEntryGap;
// The same sum for the rows. MakeEntries places entries by the same sizes, so the grid exactly
// fills this box.
constexpr float kListHeight = Building::kRows * kEntryHeight + (Building::kRows - 1) * kEntryGap;
constexpr float kBarHeight = 40;  // the tabs and the pager

// A dimmed picture marks a type that cannot be built now.
constexpr float kDimmed = 0.5f;

// What stops a build now, in a line under the description.
std::string Lacking(const actions::BuildResult& check) {
    switch (check.kind) {
        case actions::BuildResult::Kind::Built:
            return "材料齐备，可以修建";
        case actions::BuildResult::Kind::AtLimit:
            return Format("已达修建上限（{0} 座）", check.limit);
        case actions::BuildResult::Kind::Short:
            return "缺少：" + check.MissingNames("、");
        // Other results have no wording here, which leaves the reason line and the tooltip blank.
        default:
            return {};
    }
}

}  // namespace

// The position is the category number: it must match the cases of SwitchBuildingList, or a tab
// would open another category's table.
const std::array<const char*, Building::kCategories> Building::kCategoryNames = {
    "民生", "农业与仓储", "林矿与冶炼", "军政与商贸"};

// ---- One entry

void BuildingSlot::Build(ui::Node& root) {
    const Theme& t = theme();
    // Kept so that SetChosen can swap the look of the whole entry later.
    frame_ = &root.Attach<ui::Button>(t.button(Theme::ButtonLook::Entry));
    // The click goes to the page, because choosing this entry also means unmarking the one chosen
    // before.
    root.onClick = [this] { page_.ChoiceItem(this); };
    root.flow.axis = ui::Flow::Axis::Row;
    root.flow.padding = ui::Insets::Sides(t.Space(1), 0);
    root.flow.gap = t.Space(1.25f);
    root.flow.cross = ui::Align::Center;
    Make(root, Picture("Picture", "").Size(kPicture, kPicture).Bind(image));
    Make(root, Column("Text", {Text("Title", Theme::Text::Body).NoWrap().Bind(title),
                               Text("Number", Theme::Text::Small).NoWrap().Bind(number)})
                   .Fill()
                   .Gap(2));
}

// Fills the entry with a type, or empties and hides it when either pointer is null. A row whose
// type the city does not know is logged and then treated as empty, so its index never reaches the
// city's building counts.
void BuildingSlot::Refresh(const BuildingItemFormat* item,
                           const std::vector<BuildingItemFormat>* building) {
    const SaveData& city = game.data.Save;
    if (item && building && !actions::IsBuildingType(city, item->index)) {
        log::Error(Format("建造页：建筑类型 {0} 不存在", item->index));
        item = nullptr;
    }
    if (!item || !building) {
        node().visible = false;
        // A hidden entry must not keep its old type: with _item null, RefreshNumber returns at
        // once and the day redraw can run over spare entries too.
        _item = nullptr;
        buildingID = -1;
        description.clear();
        return;
    }
    // Points into the table it was given and copies nothing, so the table must stay in place while
    // the entry shows it.
    _item = item;
    buildingID = item->index;
    title->text = item->title;
    RefreshNumber();  // its cost text is part of the description, which the rules build whole
    description = actions::BuildingDescription(city, buildingID);
    image->picture = item->path;
    node().visible = true;
}

// Updates the parts that change from day to day: the count, the dimming and the tooltip. It
// returns the current cost text, but leaves the stored description as it was.
std::string BuildingSlot::RefreshNumber() {
    if (!_item) return {};
    const SaveData& city = game.data.Save;
    // The index is valid because Refresh sets _item only for a type the city knows.
    number->text = Format("已建 {0}", city.building[static_cast<std::size_t>(buildingID)]);
    const actions::BuildResult check = actions::CheckBuild(city, buildingID);
    const bool buildable = check.ok();
    number->style = theme().text(buildable ? Theme::Text::Small : Theme::Text::Muted);
    // Set on every call, so a picture dimmed for lack of material returns to full strength once
    // the type can be built again.
    if (ui::Node* picture = node().Find("Picture")) picture->opacity = buildable ? 1 : kDimmed;
    // A dimmed entry says why when the pointer rests on it.
    node().tooltip = buildable ? std::string() : Lacking(check);
    return actions::BuildingCostText(city, buildingID);
}

void BuildingSlot::SetChosen(bool chosen) {
    frame_->style =
        theme().button(chosen ? Theme::ButtonLook::EntryChosen : Theme::ButtonLook::Entry);
}

// ---- The page

void Building::Build(ui::Node& root) {
    const Theme& t = theme();
    parts::PlaceCityPage(root, t);
    Make(root, Row("BuildBody",
                   {Column("BuildLeft", {Tabs(), Box("BuildList").Height(kListHeight), Pager()})
                        .Width(kListWidth)
                        .Gap(t.Space(1.5f)),
                    Details()})
                   .Stretch()
                   .Padding(t.Space(2))
                   .Gap(t.Space(3)));
    // The entries must exist before ChangeCategory below, which ends by choosing the first of
    // them.
    MakeEntries(*root.Find("BuildList"));
    area = root.Find("BuildArea/Value")->As<ui::Label>();
    area->flash = true;  // it moves only when the player builds or demolishes

    game.data.pause = false;
    if (ui::Node* parent = root.parent()) game.gui.RefreshNewScene(*parent);
    // Fills the first page and the details, so the page opens with an entry already chosen.
    ChangeCategory(0);
    RedrawOnDay("Building");
}

Element Building::Tabs() {
    std::vector<Element> tabs;
    tabs.reserve(kCategories);
    for (int i = 0; i < kCategories; ++i) {
        // The handler copies i; a reference to the loop variable would be dead by the time of a
        // click.
        tabs.push_back(Button(
                           "BuildTab" + std::to_string(i),
                           kCategoryNames[static_cast<std::size_t>(i)],
                           [this, i] { ChangeCategory(i); }, Theme::ButtonLook::Tab)
                           .Fill()
                           .Height(kBarHeight)
                           .Bind(categoryList[static_cast<std::size_t>(i)]));
    }
    return Row("BuildTabs", std::move(tabs)).Gap(theme().Space(1));
}

Element Building::Pager() {
    const Theme& t = theme();
    // ChangePage takes true for back and false for forward. Both buttons are bound so that
    // ShowPage can switch them off at the ends.
    return Row("BuildPager",
               {Button(
                    "BuildPrevious", "上一页", [this] { ChangePage(true); },
                    Theme::ButtonLook::Secondary)
                    .Height(kBarHeight)
                    .Bind(previous_),
                Text("BuildPage", Theme::Text::Body).NoWrap().Center().Width(72).Bind(pageLabel_),
                Button(
                    "BuildNext", "下一页", [this] { ChangePage(false); },
                    Theme::ButtonLook::Secondary)
                    .Height(kBarHeight)
                    .Bind(next_),
                Box("BuildPagerSpace").Fill(),
                parts::Amount("BuildArea", "area", "", Theme::Text::Body)
                    .Tooltip("未被建筑占用的领土：修建时占用，拆除后归还")})
        .Height(kBarHeight)
        .Gap(t.Space(1.5f))
        .Align(ui::Align::Center);
}

Element Building::Details() {
    const Theme& t = theme();
    // The description takes the spare height and scrolls, so a long text does not push the reason
    // line and the buttons away.
    return Column("BuildDetails",
                  {Row("BuildChosen",
                       {Text("BuildChosenTitle", Theme::Text::Heading).NoWrap().Bind(chosenTitle_),
                        Text("BuildChosenCount", Theme::Text::Muted)
                            .NoWrap()
                            .Right()
                            .Fill()
                            .Bind(chosenCount_)})
                       .Gap(t.Space(1))
                       .Align(ui::Align::Center),
                   Scroll("BuildDescriptionContent",
                          Column("BuildDescriptionText",
                                 {Text("BuildDescription", Theme::Text::Body).Bind(description)})
                              .Padding(ui::Insets::Sides(t.Space(1.5f), t.Space(1))))
                       .Look(Theme::PanelLook::Inset)
                       .Fill()
                       .Bind(descriptionContent),
                   Text("BuildReason", Theme::Text::Small).Bind(reason_),
                   Row("BuildActions", {Button(
                                            "DestroyButton", "拆除", [this] { Destroy(); },
                                            Theme::ButtonLook::Secondary)
                                            .Width(120)
                                            .Bind(destroyButton_),
                                        Button("BuildButton", "修建", [this] { Build(); })
                                            .Width(160)
                                            .Bind(buildButton_)})
                       .Gap(t.Space(1.5f))
                       .Justify(ui::Align::End)})
        .Fill()
        .Gap(t.Space(1));
}

void Building::MakeEntries(ui::Node& list) {
    slots_.Build(
        list,
        [this](int slot) {
            // Slots run left to right, then down. With three columns, slot 5 falls in column 2 of
            // row 1, at x = 2 * 192 = 384 and y = 84.
            const int column = slot % kColumns;
            const int row = slot / kColumns;  // whole rows
            return Child("BuildEntry" + std::to_string(slot),
                         [this] { return std::make_unique<BuildingSlot>(game, *this); })
                .At(static_cast<float>(column) * (kEntryWidth + kEntryGap),
                    static_cast<float>(row) * (kEntryHeight + kEntryGap), kEntryWidth,
                    kEntryHeight);
        },
        theme(), kPerPage);
    // Keeps the entries in slot order, so one number serves both slots_ and buildingItemList;
    // ShowPage depends on that. The list is appended to, so this should run once per page.
    for (int slot = 0; slot < slots_.views(); ++slot)
        buildingItemList.push_back(slots_.view(slot)->PanelAs<BuildingSlot>());
}

void Building::RefreshShow() {
    // The descriptions keep the prices they were filled with; a refill (tab, page) renews them.
    for (BuildingSlot* entry : buildingItemList)
        entry->RefreshNumber();
    area->text = Format("空闲领土：{0:F1}", game.data.Save.areaIdle);
    // Goes straight to ShowChosen and not through ChoiceItem, which would scroll the description
    // back to the top each day.
    ShowChosen();
}

const std::vector<BuildingItemFormat>* Building::SwitchBuildingList(int categoryID) const {
    const GlobalExcel& excel = game.data.excel;
    switch (categoryID) {
        case 0:
            return &excel.building0;
        case 1:
            return &excel.building1;
        case 2:
            return &excel.building2;
        case 3:
            return &excel.building3;
        default:
            // The null result makes ChangeCategory show an empty page.
            log::Error("Building 未定义！");
            return nullptr;
    }
}

// Switches the table and starts again at page 1. The order matters: the slots get the new list,
// then their page, and only then does ShowPage clear spare entries and choose one.
void Building::ChangeCategory(int id) {
    for (int i = 0; i < kCategories; ++i) {
        categoryList[static_cast<std::size_t>(i)]->style =
            theme().button(i == id ? Theme::ButtonLook::TabActive : Theme::ButtonLook::Tab);
    }
    nowCategory = id;
    list_ = SwitchBuildingList(id);
    const int length = list_ ? static_cast<int>(list_->size()) : 0;
    nowPage = 1;
    // Rounds up to whole pages. At 12 per page, 12 types give 11 / 12 + 1 = 1 page and 13 give 2.
    // An empty list gives -11... 1 as well, since -1 / 12 is 0 in C++.
    maxPage = (length - 1) / kPerPage + 1;
    // The filler keeps its own copy of the table pointer, so it does not depend on list_ changing
    // later. A null table has length 0 and so offers no item to look up.
    slots_.Show(length, [this, list = list_](ui::Node& view, int item) {
        view.PanelAs<BuildingSlot>()->Refresh(&(*list)[static_cast<std::size_t>(item)],
                                              &game.data.excel.building);
    });
    slots_.SetPage(0);
    ShowPage();
}

bool Building::KeyPressed(SDL_Keycode key, Uint16 /*mods*/) {
    switch (key) {
        case SDLK_LEFT:
        case SDLK_PAGEUP:
            ChangePage(true);
            return true;
        case SDLK_RIGHT:
        case SDLK_PAGEDOWN:
            ChangePage(false);
            return true;
        default:
            return false;
    }
}

void Building::ChangePage(bool isLeft) {
    // Stops at both ends without wrapping round. The arrow keys need this test, as they do not
    // pass through the greyed buttons.
    if (isLeft ? nowPage <= 1 : nowPage >= maxPage) return;
    nowPage += isLeft ? -1 : 1;
    // nowPage counts from 1 for the label while the slots count from 0, so page 2 is SetPage(1).
    slots_.SetPage(nowPage - 1);
    ShowPage();
}

void Building::ShowPage() {
    for (int slot = 0; slot < slots_.views(); ++slot) {
        // A last page may be partly full: 13 types at 12 per page leave 11 entries without an item
        // on page 2. They are cleared here, or they would still hold types from the page before.
        if (slots_.ItemOf(slot) < 0)
            buildingItemList[static_cast<std::size_t>(slot)]->Refresh(nullptr, nullptr);
    }
    pageLabel_->text = Format("{0} / {1}", nowPage, maxPage);
    previous_->interactable = nowPage > 1;
    next_->interactable = nowPage < maxPage;
    // The old choice now stands for another type or none, so the first entry is chosen afresh. On
    // an empty list that entry holds no type, and the details go blank.
    ChoiceItem(buildingItemList.front());
}

void Building::ChoiceItem(BuildingSlot* item) {
    if (item) {
        // Unmarking comes before marking, so choosing the same entry twice leaves it marked. A
        // null item keeps the current choice and only resets the scroll.
        if (nowItem) nowItem->SetChosen(false);
        item->SetChosen(true);
        nowItem = item;
    }
    descriptionContent->offset = 0;
    ShowChosen();
}

void Building::ShowChosen() {
    const bool holds = nowItem && nowItem->HoldsType();
    // Both buttons need a type and nothing more. A build that is short of material can still be
    // pressed, and the answer then explains the refusal in an alert.
    buildButton_->interactable = holds;
    destroyButton_->interactable = holds;
    if (!holds) {
        description->text.clear();
        chosenTitle_->text.clear();
        chosenCount_->text.clear();
        reason_->text.clear();
        return;
    }
    const SaveData& city = game.data.Save;
    const BuildingItemFormat& row = *nowItem->_item;
    description->text = nowItem->description;
    chosenTitle_->text = row.title;
    chosenCount_->text = Format("已建 {0} 座 · 上限 {1} 座",
                                city.building[static_cast<std::size_t>(row.index)], row.limit);
    const actions::BuildResult check = actions::CheckBuild(city, row.index);
    const Theme& t = theme();
    reason_->text = Lacking(check);
    reason_->style = t.text(Theme::Text::Small);
    // Takes just the colour from the good or bad style, so the line keeps its small lettering
    // either way.
    reason_->style.color = t.text(check.ok() ? Theme::Text::Good : Theme::Text::Bad).color;
}

// Builds one of the chosen type in the city; the overload that takes a node lays out the page. An
// invalid type is passed over silently, and other refusals are explained in an alert.
void Building::Build() {
    if (!nowItem || !nowItem->HoldsType()) return;
    const actions::BuildResult result = actions::Build(game.data.Save, nowItem->buildingID);
    // A build has raised the day event, which redrew the page.
    if (result.ok() || result.kind == actions::BuildResult::Kind::Invalid) return;
    game.gui.SetAlert(result.Title(), result.Text(game.data.Config.username));
}

void Building::Destroy() {
    if (!nowItem || !nowItem->HoldsType()) return;
    // Copied out of the entry, because by the time the question below is answered the entry may
    // show another type.
    const int type = nowItem->buildingID;
    const actions::DestroyResult result = actions::Destroy(game.data.Save, type);
    const std::string& username = game.data.Config.username;
    if (result.kind == actions::DestroyResult::Kind::NoneBuilt) {
        game.gui.SetAlert(result.Title(), result.Text(username));
    } else if (result.kind == actions::DestroyResult::Kind::StoresFull) {
        // The city is read when the player answers: a day may have passed meanwhile.
        DataManager& data = game.data;
        // With full stores nothing is demolished until the player confirms. The callback holds the
        // data manager and the type but not the page, so it does not depend on the page still
        // being open.
        game.gui.SetConfirm(
            result.Title(), result.Text(username),
            [&data, type] { actions::Demolish(data.Save, type); }, {}, actions::kStoresFullCancel,
            actions::kStoresFullConfirm);
    }
}

}  // namespace qm
