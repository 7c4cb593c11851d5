#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/config/army_item_format.h"
#include "core/data/save_data.h"
#include "screens/game_panel.h"
#include "ui/slots.h"

namespace qm {

namespace ui {
class Button;
class Image;
class Label;
class ScrollArea;
}  // namespace ui

class Army;

// How a troop type fights, as the battle plays it: range 1 strikes only a side neighbour;
// any longer range also shoots from cells away.
bool IsRanged(const ArmyItemFormat& item);
// "近战" or "远程" with the range, as the entries show it.
std::string RoleText(const ArmyItemFormat& item);

// What the army costs each day: every soldier of a type, idle or on the expedition board,
// pays the type's upkeep. Rounded to cents, as the player reads it.
struct ArmyUpkeep {
    double money = 0;
    double bread = 0;
    int home = 0;  // idle soldiers
    int away = 0;  // soldiers on the expedition board
};
ArmyUpkeep DailyUpkeep(const SaveData& city);

// One entry of the barracks: a troop type's picture, name, role and idle soldiers.
class ArmySlot final : public GamePanel {
public:
    ArmySlot(GameContext& context, Army& page) : GamePanel(context), page_(page) {}
    void Build(ui::Node& root) override;

    // Fills the entry from a row of the troop table; without one it is hidden.
    void Refresh(const ArmyItemFormat* item);
    // The idle soldiers of the type.
    void RefreshNumber();
    // The chosen entry carries the highlight.
    void SetChosen(bool chosen);
    bool HoldsType() const { return _item != nullptr; }
    const ArmyItemFormat* row() const { return _item; }

    ui::Label* title = nullptr;
    ui::Label* number = nullptr;
    ui::Image* image = nullptr;
    ui::Button* bgImage = nullptr;
    int armyID = -1;
    std::string description;
    int hp = 0;
    int speed = 0;
    int attack = 0;
    int defence = 0;
    int range = 0;

private:
    Army& page_;
    ui::Label* role_ = nullptr;
    std::string reach_;  // how far the type strikes, for the tooltip
    const ArmyItemFormat* _item = nullptr;
};

// The barracks page of the city: every troop type with its idle soldiers, the chosen type's
// figures and description, the free army housing and what the army costs a day; recruiting
// and dismissing one soldier or a squad.
class Army final : public GamePanel {
public:
    static constexpr int kColumns = 3;
    // The button's number for a squad; the rules make it armyTeamCount.
    static constexpr int kSquad = 2;

    explicit Army(GameContext& context) : GamePanel(context) {}
    // Lays the page out and starts it: the clock runs, pop-ups go over this scene, an entry
    // per troop type with the first chosen, and the page redraws on every day.
    void Build(ui::Node& root) override;
    // The idle counts, the housing and the daily cost.
    void RefreshShow() override;
    // The arrow keys move the choice through the entries.
    bool KeyPressed(SDL_Keycode key, Uint16 mods) override;

    void ChoiceItem(ArmySlot* item);
    // Recruits one soldier, or a squad for a number above 1, or tells what is short.
    void Employ(int number);
    // Dismisses one soldier or a squad, asking first when the residents' housing is full.
    void Dismiss(int number);

    ui::Label* bunk = nullptr;
    ui::Label* description = nullptr;
    ui::ScrollArea* descriptionContent = nullptr;
    ui::Label* hp = nullptr;
    ui::Label* attack = nullptr;
    ui::Label* range = nullptr;
    ui::Label* defence = nullptr;
    ui::Label* speed = nullptr;
    ui::Node* armyListContent = nullptr;
    std::vector<ArmySlot*> armyItemList;
    ArmySlot* nowItem = nullptr;

private:
    ui::layout::Element Details();
    ui::layout::Element Figures();
    ui::layout::Element Supplies();
    ui::layout::Element Actions();
    void MakeEntries();
    // The chosen type's name, role and idle soldiers, and the squad buttons' labels.
    void ShowChosen();
    void ShowSupplies();

    ui::Slots slots_;
    ui::Label* chosenTitle_ = nullptr;
    ui::Label* chosenRole_ = nullptr;
    ui::Label* chosenIdle_ = nullptr;
    ui::Label* moneyUpkeep_ = nullptr;
    ui::Label* breadUpkeep_ = nullptr;
    ui::NodeRef upkeep_;
    ui::Label* employSquadLabel_ = nullptr;
    ui::Label* dismissSquadLabel_ = nullptr;
    std::array<ui::NodeRef, 4> buttons_;  // dismiss a squad, dismiss, employ, employ a squad
};

}  // namespace qm
