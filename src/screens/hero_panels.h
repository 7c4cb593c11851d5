#pragma once

#include <functional>

#include "screens/game_panel.h"

namespace qm {

struct Hero;

namespace ui {
class Button;
class Chart;
class Image;
class Label;
class ProgressBar;
}  // namespace ui

// One entry of the tavern's roster: the hero's portrait, name, level and rank, and renaming.
class HeroItem final : public GamePanel {
public:
    HeroItem(GameContext& context, std::function<void(HeroItem&)> onClick)
        : GamePanel(context), onClick_(std::move(onClick)) {}
    void Build(ui::Node& root) override;

    // Fills the entry with a hero; with none it is hidden.
    void RefreshShow(const Hero* hero);
    void RefreshShow() override {}
    // Asks for the hero's new name; the entry keeps the old one until the list is rebuilt.
    void OnClickRename();
    // The chosen entry is framed in gold.
    void SetChosen(bool chosen);

    int slot = -1;
    ui::Image* avatar = nullptr;
    ui::Label* title = nullptr;
    ui::Label* level = nullptr;
    ui::Label* quality = nullptr;

private:
    std::function<void(HeroItem&)> onClick_;
    ui::Button* frame_ = nullptr;
};

// The selected hero: level, experience, the attribute chart and values, the item slots and
// the growth summary.
class HeroInfoPanel final : public GamePanel {
public:
    explicit HeroInfoPanel(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;

    // Shows a hero; with none the panel is hidden.
    void RefreshShow(const Hero* hero);
    // The hero shown, read again from the roster.
    void RefreshShow() override;
    // The "属性 & 成长" alert of the hero shown.
    void OnShowIncrease();
    // Roster key of the hero shown; -1 for none.
    int heroSlot() const { return heroSlot_; }

    ui::Chart* chart = nullptr;
    ui::Label* level = nullptr;
    ui::Label* expText = nullptr;
    ui::ProgressBar* expProcess = nullptr;
    ui::Label* attack = nullptr;
    ui::Label* defence = nullptr;
    ui::Label* hp = nullptr;
    ui::Label* precise = nullptr;
    ui::Label* evasion = nullptr;
    ui::NodeRef propsA;
    ui::NodeRef propsB;

private:
    // Kept by key: the roster's storage moves as heroes come and go.
    int heroSlot_ = -1;
};

// The card that presents a newly drawn hero, over the tavern until closed.
class HeroDetailPanel final : public GamePanel {
public:
    explicit HeroDetailPanel(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;

    void RefreshInfo(const Hero& hero);
    void OnClickClose();
    bool Back() override;

    ui::Label* title = nullptr;
    ui::Label* description = nullptr;
    ui::Label* quality = nullptr;
    ui::Label* hp = nullptr;
    ui::Label* attack = nullptr;
    ui::Label* defence = nullptr;
    ui::Label* precise = nullptr;
    ui::Label* evasion = nullptr;
    ui::Image* avatar = nullptr;
};

// The portrait of a hero's template; empty for a template the tables do not have.
std::string HeroAvatar(const GameContext& game, int templateId);

}  // namespace qm
