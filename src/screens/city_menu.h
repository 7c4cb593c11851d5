#pragma once

#include <vector>

#include "screens/city_parts.h"
#include "screens/game_panel.h"

namespace qm {

namespace ui {
class Button;
}

// The band of menu buttons along the bottom of the city, one per page, 90 apart, with the
// highlight behind the chosen one. It makes the pages under the layer it is given and shows
// one at a time; a page's hotkey chooses it too.
class CityMenu final : public GamePanel {
public:
    static constexpr float kButtonSpacing = 90;
    static constexpr float kBandHeight = 100;

    CityMenu(GameContext& context, std::vector<CityPage> pages, ui::NodeRef pageLayer);
    void Build(ui::Node& root) override;
    bool KeyPressed(SDL_Keycode key, Uint16 mods) override;

    void ChoiceMenu(int id);
    int choiced() const { return choicedID; }
    // The page's node (null past the last page).
    ui::Node* page(int id) const;
    ui::Node& highlight() const { return *choicedBg; }

private:
    void MakePages();
    void ShowChoice();

    int choicedID = 0;
    ui::NodeRef choicedBg;
    std::vector<ui::NodeRef> sceneList;

    std::vector<CityPage> pages_;
    ui::NodeRef pageLayer_;
    std::vector<ui::Button*> buttons_;
};

}  // namespace qm
