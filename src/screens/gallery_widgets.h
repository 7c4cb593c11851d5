#pragma once

#include "screens/game_panel.h"
#include "ui/slots.h"

namespace qm {

namespace ui {
class Chart;
class Label;
}  // namespace ui

// The gallery's first page: every text role, button look, widget and pop-up kind, a pooled
// list with pages and a chart.
class GalleryWidgets final : public GamePanel {
public:
    explicit GalleryWidgets(GameContext& context) : GamePanel(context) {}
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
    ui::NodeRef entries_;
    ui::Label* page_ = nullptr;
    ui::Chart* chart_ = nullptr;
};

}  // namespace qm
