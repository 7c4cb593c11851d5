#pragma once

#include <string>

#include "screens/game_context.h"
#include "ui/panel.h"

namespace qm {

// A scene, page or panel of the game: a controller with the game's managers at hand.
class GamePanel : public ui::Panel {
public:
    explicit GamePanel(GameContext& context) : game(context) {}

protected:
    // RefreshShow runs on every day (or month) event while this panel's node lives; the
    // key is the screen's own, as the game manager's event lists know it.
    void RedrawOnDay(const std::string& key);
    void RedrawOnMonth(const std::string& key);

    GameContext& game;
};

}  // namespace qm
