#pragma once

#include <string>
#include <vector>

#include "screens/game_panel.h"
#include "ui/node.h"

namespace qm {

// The credits ("Credits"): the credits text over the dusk picture, scrolled by the player; its
// back button appears once the scene has been open a moment, so a double click on the title's
// button does not leave at once.
class Credits final : public GamePanel {
public:
    static constexpr float kBackDelay = 1.3f;

    explicit Credits(GameContext& context) : GamePanel(context) {}
    void Build(ui::Node& root) override;
    void Update(float dt) override;

    void OnClickBack();

    ui::NodeRef backButton;
    float time = 0;  // seconds of frame time since the scene opened
};

// The credits text as it is laid out: blocks parted by blank lines, each led by its heading.
struct CreditsBlock {
    std::string heading;
    std::vector<std::string> lines;
};
std::vector<CreditsBlock> CreditsBlocks(std::string_view text);

}  // namespace qm
