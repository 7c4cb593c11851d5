#pragma once

#include "screens/game_panel.h"

namespace qm {

namespace ui {
class Label;
class Slider;
}  // namespace ui

// The gallery's sounds: each piece of music and each effect plays on a click, with the two
// volumes the settings panel moves.
class GallerySounds final : public GamePanel {
public:
    explicit GallerySounds(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;
    void RefreshShow() override;

private:
    void Played(const char* what);

    ui::Label* playing_ = nullptr;
    ui::Slider* music_ = nullptr;
    ui::Slider* sound_ = nullptr;
};

}  // namespace qm
