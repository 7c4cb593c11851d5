#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/config/building_item_format.h"
#include "screens/game_panel.h"
#include "ui/slots.h"

namespace qm {

namespace ui {
class Button;
class Image;
class Label;
class ScrollArea;
}  // namespace ui

class Building;

// One entry of the construction page: a building type's picture, name and count built.
class BuildingSlot final : public GamePanel {
public:
    BuildingSlot(GameContext& context, Building& page) : GamePanel(context), page_(page) {}
    void Build(ui::Node& root) override;

    // Fills the entry with the row `item` of the building table; without either it is hidden
    // and holds no type.
    void Refresh(const BuildingItemFormat* item, const std::vector<BuildingItemFormat>* building);
    // Writes the count built and returns the cost text at today's price.
    std::string RefreshNumber();
    // The chosen entry is framed in gold.
    void SetChosen(bool chosen);
    bool HoldsType() const { return _item != nullptr; }

    int buildingID = -1;
    ui::Label* title = nullptr;
    ui::Label* number = nullptr;
    std::string description;
    ui::Image* image = nullptr;
    const BuildingItemFormat* _item = nullptr;

private:
    Building& page_;
    ui::Button* frame_ = nullptr;
};

// The construction page of the city: the building types of one of four categories a page at
// a time, the chosen type's description, and building or demolishing one of it.
class Building final : public GamePanel {
public:
    static constexpr int kCategories = 4;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 3;
    static constexpr int kPerPage = kColumns * kRows;
    // The tabs' names, by category.
    static const std::array<const char*, kCategories> kCategoryNames;

    explicit Building(GameContext& context) : GamePanel(context) {}
    // Lays the page out and starts it: the clock runs, pop-ups go over this scene, the first
    // category is open and the page redraws on every day.
    void Build(ui::Node& root) override;
    // The counts and the idle land; the descriptions keep the prices they were filled with.
    void RefreshShow() override;
    // The arrow and page keys turn the pages.
    bool KeyPressed(SDL_Keycode key, Uint16 mods) override;

    void ChangeCategory(int id);
    void ChangePage(bool isLeft);
    void ChoiceItem(BuildingSlot* item);
    // Builds one of the chosen type, or tells what stops it.
    void Build();
    // Demolishes one of the chosen type, asking first when a store cannot take its refund.
    void Destroy();
    // The types of a category; null (logged) for a number that names none.
    const std::vector<BuildingItemFormat>* SwitchBuildingList(int categoryID) const;

    std::array<ui::Button*, kCategories> categoryList{};
    ui::Label* area = nullptr;
    ui::Label* description = nullptr;
    ui::ScrollArea* descriptionContent = nullptr;
    std::vector<BuildingSlot*> buildingItemList;
    BuildingSlot* nowItem = nullptr;
    int nowCategory = 0;
    int nowPage = 1;
    int maxPage = 1;

private:
    ui::layout::Element Tabs();
    ui::layout::Element Pager();
    ui::layout::Element Details();
    void MakeEntries(ui::Node& list);
    // Fills the entries of the page shown from the open list; the first one is chosen.
    void ShowPage();
    // The chosen entry's name, description, what it lacks, and which buttons apply.
    void ShowChosen();
    void ShowPager();

    ui::Slots slots_;
    const std::vector<BuildingItemFormat>* list_ = nullptr;
    ui::Label* chosenTitle_ = nullptr;
    ui::Label* chosenCount_ = nullptr;
    ui::Label* reason_ = nullptr;
    ui::Label* pageLabel_ = nullptr;
    ui::NodeRef previous_;
    ui::NodeRef next_;
    ui::NodeRef buildButton_;
    ui::NodeRef destroyButton_;
};

}  // namespace qm
