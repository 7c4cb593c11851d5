#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "screens/game_context.h"
#include "ui/panel.h"

namespace qm {

// A scene the game can switch to by name.
struct SceneEntry {
    std::string_view name;
    std::unique_ptr<ui::Panel> (*make)(GameContext&);
    bool developer;  // reached only with --scene, never from the game
};

// Every scene, in the order the game's help lists them.
std::span<const SceneEntry> Scenes();

// Registers every scene with the interface. The context is asked for when a scene is made, so
// scenes can be registered before the managers that a context holds exist.
void RegisterScenes(ui::Interface& ui, const std::function<GameContext&()>& context);

}  // namespace qm
