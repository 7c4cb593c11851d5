#pragma once

#include <SDL_keycode.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/game_panel.h"

namespace qm {

using CityPanelFactory = std::function<std::unique_ptr<GamePanel>(GameContext&)>;

// A page of the city's menu (construction, barracks, ...): its node's name, its button's
// label and hotkey, and how to make it. The page places its own root (see the city's
// layout); the menu shows one page at a time.
struct CityPage {
    std::string name;
    std::string label;
    SDL_Keycode hotkey = SDLK_UNKNOWN;
    CityPanelFactory make;
};

// A panel the city holds beside its pages: how to make it, and how the header's button opens
// it (empty: its node is shown). An empty factory leaves the panel, and its button, out.
struct CityPanelSlot {
    CityPanelFactory make;
    std::function<void(GamePanel&)> open;
};

// Everything the city scene holds beside its own view, header and menu.
struct CityParts {
    std::vector<CityPage> pages;  // the menu's, in order; page 0 is open at start
    CityPanelSlot resourceBar;    // made at start, above the pages
    CityPanelSlot infoPanel;      // made the first time the header's "i" is pressed
    CityPanelSlot tutorialPanel;  // made at start; the header's "?" opens it
};

// The pages and panels of the game's city (city_screen.cpp).
CityParts GameCityParts();

}  // namespace qm
