#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screens/game_panel.h"
#include "ui/slots.h"

namespace qm {

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

struct Hero;
class HeroDetailPanel;
class HeroInfoPanel;
class HeroItem;

namespace actions {
struct HeroDraw;
}  // namespace actions

// The tavern page of the city: recruiting heroes with the paid and the advert draw, and the
// roster, where heroes are dismissed into the experience pool and the pool is poured into them.
class Bar final : public GamePanel {
public:
    static constexpr int kStarHeroes = 5;
    static constexpr float kEntrySpacing = 70;  // from one roster entry to the next

    explicit Bar(GameContext& context) : GamePanel(context) {}
    // Lays the page out and starts it on the recruiting sub-page, redrawing on every day; the
    // first visit clears its flag in the settings.
    void Build(ui::Node& root) override;
    // The cooling labels of the two draws (the day action).
    void RefreshShow() override;
    // Tab switches between the two sub-pages.
    bool KeyPressed(SDL_Keycode key, Uint16 mods) override;

    // 0 = recruiting, 1 = roster; any other number is logged and ignored.
    void OnClickShowPanel(int i);
    void OnClickHeroItem(HeroItem& item);
    void OnClickGetHeroNormal();
    void OnClickGetHeroHigh();
    void OnClickFire();
    void OnClickInject();

    std::array<ui::Image*, kStarHeroes> heroList{};
    ui::Label* expPoolText = nullptr;
    ui::NodeRef normalGetText;
    ui::NodeRef normalCoolingTime;
    ui::NodeRef adGetText;
    ui::NodeRef adCoolingTime;
    ui::NodeRef getHeroPanel;
    ui::NodeRef heroListPanel;
    ui::NodeRef nowPanel;
    HeroInfoPanel* heroInfoPanel = nullptr;
    HeroDetailPanel* heroDetailPanel = nullptr;
    HeroItem* nowHeroItem = nullptr;

private:
    ui::layout::Element Tabs();
    ui::layout::Element GetPanel();
    ui::layout::Element DrawCard(const std::string& name, const char* heading, const char* text,
                                 const char* button, ui::NodeRef& get, ui::NodeRef& cooling,
                                 void (Bar::*press)());
    ui::layout::Element ListPanel();
    // After a draw, on the page or (the page closed meanwhile) in the settings alone.
    static void Drawn(GameContext& game, const ui::NodeRef& page, const actions::HeroDraw& draw);
    void SetHeroAndAlert(const Hero& hero);
    void RefreshStarHero();
    void RefreshContentHeight();
    void ShowCooling(int days, ui::NodeRef& get, ui::NodeRef& cooling, ui::NodeRef& draw);
    void ShowSelection();

    ui::Slots slots_;
    ui::Label* normalCost_ = nullptr;
    ui::Label* starCount_ = nullptr;
    ui::NodeRef rosterEmpty_;
    ui::NodeRef infoHint_;
    ui::NodeRef fireButton_;
    ui::NodeRef normalDraw_;
    ui::NodeRef adDraw_;
    ui::NodeRef injectButton_;
    std::array<ui::Button*, 2> tabs_{};
};

}  // namespace qm
