#pragma once

#include <string>
#include <vector>

#include "screens/game_panel.h"

namespace qm {

namespace ui {
class Button;
}

// A developer's scene of the game's look in one place ("Gallery"): a page of the interface's
// widgets and pop-ups, and a page of every picture, chosen by tabs.
class GalleryScreen final : public GamePanel {
public:
    explicit GalleryScreen(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;
    void RefreshShow() override;

    void ShowPage(int page);
    int page() const { return page_; }

private:
    struct Page {
        const char* name;
        const char* tab;
    };
    static const std::vector<Page>& Pages();

    std::vector<ui::Button*> tabs_;
    std::vector<ui::NodeRef> pages_;
    int page_ = 0;
};

}  // namespace qm
