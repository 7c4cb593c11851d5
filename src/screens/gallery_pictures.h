#pragma once

#include <string>
#include <vector>

#include "screens/game_panel.h"
#include "ui/slots.h"

namespace qm {

namespace ui {
class Label;
}

// The gallery's pictures: every picture of the art folder with its path under it, page by
// page, and the table paths that have none.
class GalleryPictures final : public GamePanel {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 3;

    explicit GalleryPictures(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;
    void RefreshShow() override;

    ui::Slots& grid() { return grid_; }
    const std::vector<std::string>& paths() const { return paths_; }
    // Paths the tables name that have no picture.
    const std::vector<std::string>& missing() const { return missing_; }

private:
    void FindPictures();

    ui::Slots grid_;
    std::vector<std::string> paths_;
    std::vector<std::string> missing_;
    ui::Label* page_ = nullptr;
    ui::Label* summary_ = nullptr;
};

}  // namespace qm
