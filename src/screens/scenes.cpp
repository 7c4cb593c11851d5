/*
 * Keeps the fixed table of scenes and registers a maker for each with the interface, so a panel is
 * built only when its maker is called.
 */
#include "screens/scenes.h"

#include <array>

#include "screens/city_screen.h"
#include "screens/credits_screen.h"
#include "screens/fight_screen.h"
#include "screens/gallery_screen.h"
#include "screens/main_screen.h"
#include "screens/path_test_board_screen.h"
#include "ui/interface.h"

namespace qm {
namespace {

// Gives every panel type a maker with the one signature that SceneEntry::make can point to.
template <class P>
std::unique_ptr<ui::Panel> Make(GameContext& game) {
    return std::make_unique<P>(game);
}

constexpr std::array kScenes{
    SceneEntry{"Main", &Make<Main>, false},
    SceneEntry{"City", &Make<City>, false},
    SceneEntry{"Credits", &Make<Credits>, false},
    SceneEntry{"Fight", &Make<Fight>, false},
    SceneEntry{"Faker", &Make<PathTestBoardScreen>, true},
    SceneEntry{"Gallery", &Make<GalleryScreen>, true},
};

}  // namespace

std::span<const SceneEntry> Scenes() {
    return kScenes;
}

void RegisterScenes(ui::Interface& ui, const std::function<GameContext&()>& context) {
    for (const SceneEntry& scene : kScenes) {
        // make and context are captured by value, so the stored maker does not depend on the
        // caller's function object living on.
        ui.RegisterScene(std::string(scene.name),
                         [make = scene.make, context] { return make(context()); });
    }
}

}  // namespace qm
