#pragma once

#include "screens/game_panel.h"
#include "ui/slots.h"

namespace qm {

namespace ui {
class Chart;
class Label;
}  // namespace ui

// A developer's page of every text role, button look, widget and pop-up kind, and a pooled
// list with pages: the game's look in one place.
class GalleryScreen final : public GamePanel {
public:
    explicit GalleryScreen(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;
    void RefreshShow() override;

    ui::Slots& list() { return list_; }

private:
    ui::layout::Element Texts();
    ui::layout::Element Charts();
    ui::layout::Element Controls();
    ui::layout::Element Pooled();
    ui::layout::Element Popups();

    ui::Slots list_;
    ui::Label* page_ = nullptr;
    ui::Chart* chart_ = nullptr;
};

}  // namespace qm
