#pragma once

#include "screens/game_panel.h"

namespace qm {

class SeasonBanner;

namespace ui {
class Image;
class Particles;
}  // namespace ui

// The gallery's animations: the season banner with its four seasons, the production sites
// being built, rain and snow, and the town at each size; each plays on a click.
class GalleryAnimations final : public GamePanel {
public:
    explicit GalleryAnimations(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;
    void RefreshShow() override;

    void Season(int season);
    void BuildSite(int site);
    void Weather(bool snow);
    void Town(int change);

private:
    ui::layout::Element Stage();
    ui::layout::Element Controls();

    SeasonBanner* banner_ = nullptr;
    ui::Particles* weather_ = nullptr;
    ui::Image* town_ = nullptr;
    ui::Image* landscape_ = nullptr;
    ui::NodeRef sites_;
    int townSize_ = 0;
    bool towers_ = false;
};

}  // namespace qm
