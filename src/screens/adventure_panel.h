#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/config/adventure_item_format.h"
#include "screens/game_panel.h"

namespace qm {

namespace ui {
class Button;
class Image;
class Label;
class ProgressBar;
struct DragEvent;
}  // namespace ui

class Adventure;
class HeroItem;

// One row of the target list: the target's title, its line of text and the sentries'
// estimate beside the team's strength; its story and the start.
class AdventureSlot final : public GamePanel {
public:
    AdventureSlot(GameContext& context, Adventure& page) : GamePanel(context), page_(page) {}
    void Build(ui::Node& root) override;
    // Fills the row from a target row; with none it is hidden.
    void Refresh(const AdventureItemFormat* row);
    // The strength line: the sentries' estimate beside the team's.
    void RefreshShow() override;
    // The alert "小故事" with the full text.
    void OnShowOrHide();

    int index = -1;
    ui::Label* title = nullptr;
    ui::Label* info = nullptr;
    std::string description;

private:
    Adventure& page_;
    ui::Label* strength_ = nullptr;
    int estimate_ = 0;
};

// The expedition page of the city: targets, the team board with its troops and leader, and
// the running march with its diary, recall and battle.
class Adventure final : public GamePanel {
public:
    static constexpr int kPages = 3;
    static constexpr int kColumns = 5;  // of the team board, and of the troop list
    static constexpr int kCells = kColumns * kColumns;
    enum class TabLook { Locked, Checked, Unchecked };

    explicit Adventure(GameContext& context) : GamePanel(context) {}
    // Lays the page out and starts it: the clock runs, pop-ups go over this scene, the page
    // of the expedition's state is open and the page redraws on every day.
    void Build(ui::Node& root) override;
    // Troop counts, diary, march progress and the buttons a running expedition has.
    void RefreshShow() override;
    // Escape closes the open list of idle heroes.
    bool Back() override;

    void OnShowHeroList();
    void OnClickHeroItem(HeroItem& heroItem);
    void OnClickPanelType(int index);
    void ChoiceAdventure(int index);
    void StopAdventure();
    void StartFight();
    // The pages and tabs of the expedition's state.
    void SetAdventureType();

    int nowShow = 0;
    std::array<ui::Node*, kPages> showPage{};
    std::array<ui::Button*, kPages> categoryBg{};
    std::array<TabLook, kPages> tabLook{};
    std::vector<AdventureSlot*> adventureList;
    std::array<ui::Node*, kCells> boardLists{};
    ui::Label* logText = nullptr;
    ui::Node* fightButton = nullptr;
    ui::Node* moreButton = nullptr;
    ui::Node* moreActionPanel = nullptr;
    ui::Image* heroAvatar = nullptr;
    ui::Label* heroName = nullptr;
    ui::Node* heroList = nullptr;
    std::vector<HeroItem*> heroPrefabPool;

private:
    // One entry of the troop list, by type.
    struct ArmyItem {
        int armyID = -1;
        ui::Node* image = nullptr;
        ui::Label* title = nullptr;
        ui::Label* number = nullptr;
    };
    ui::layout::Element Tabs();
    ui::layout::Element TargetPage();
    ui::layout::Element MarchPage();
    ui::layout::Element BoardPage();
    ui::layout::Element Side();
    ui::layout::Element HeroList();
    void MakeTargets();
    void MakeTroops();
    void MakeBoard();
    void SetTab(int index, TabLook look);
    void ShowLeader();
    // The pieces from the team's cells, and the strength lines.
    void RefreshBoard();
    void RefreshNumber();
    void RefreshMarch();
    HeroItem& GetHeroPrefabPool();

    // Dragging: a picture follows the pointer over everything; the drop finds the cell.
    void DragBegin(const std::string& picture, ui::Node& source);
    void DragMove(const ui::DragEvent& e);
    // The cell of the team board among the first five hits tagged "Slot", or -1.
    int DropCell(const ui::DragEvent& e) const;
    void EndDrag();
    void ArmyDragBegin(std::size_t entry);
    void ArmyDragEnd(std::size_t entry, const ui::DragEvent& e);
    void PieceDragBegin(int cell);
    void PieceDragEnd(int cell, const ui::DragEvent& e);

    std::vector<ArmyItem> armyItemList_;
    std::array<ui::Node*, kCells> pieces_{};
    ui::Node* heroListContent_ = nullptr;
    ui::Node* ghost_ = nullptr;
    ui::Node* dragSource_ = nullptr;
    bool inMove_ = false;
    ui::Label* progressText_ = nullptr;
    ui::ProgressBar* progress_ = nullptr;
    ui::Label* messenger_ = nullptr;
    ui::Node* messengerNode_ = nullptr;
    ui::Node* avatarNode_ = nullptr;
    ui::Label* teamText_ = nullptr;
    ui::Node* leaderButton_ = nullptr;
};

}  // namespace qm
