/*
 * Splits a text file into headed blocks and lays them out as one scrolling column, with a back
 * button that shows itself after a delay. Build reads the file, passes it through CreditsBlocks
 * and turns each block into a column of centred lines; a file that cannot be read becomes a single
 * message in the same place. Update then counts frame time until the button may appear.
 */
#include "screens/credits_screen.h"

#include "core/io/files.h"
#include "core/util/log.h"
#include "managers/gui_manager.h"
#include "ui/interface.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kRollWidth = 720;

// Lets files with Windows line ends parse like the others. A line holding nothing but the return
// becomes empty and so counts as blank.
std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The first block is the game's own: its heading is the title.
Element Block(const CreditsBlock& block, std::size_t index, const Theme& t) {
    // The index keeps node names distinct: the third line of the first block is Line0_2.
    const std::string id = std::to_string(index);
    std::vector<Element> lines;
    lines.push_back(
        Text("Heading" + id, index == 0 ? Theme::Text::Title : Theme::Text::Heading, block.heading)
            .Center());
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        lines.push_back(
            Text("Line" + id + "_" + std::to_string(i), Theme::Text::Body, block.lines[i])
                .Center());
    }
    return Column("Block" + id, std::move(lines)).Gap(t.Space(0.75f));
}

}  // namespace

// The first line after a gap is a heading and the rest are its lines, so A, b, blank, blank, C
// gives A with one line and C with none. Repeated blank lines add no empty block.
std::vector<CreditsBlock> CreditsBlocks(std::string_view text) {
    std::vector<CreditsBlock> blocks;
    bool inBlock = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = WithoutCarriageReturn(text.substr(0, end));
        // Removes at least one character on each pass, so the loop ends even when the last line
        // has no newline.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            inBlock = false;
        } else if (!inBlock) {
            blocks.push_back({std::string(line), {}});
            inBlock = true;
        } else {
            // inBlock is true only after a push, so back() has a block to return.
            blocks.back().lines.emplace_back(line);
        }
    }
    return blocks;
}

void Credits::Build(ui::Node& root) {
    const Theme& t = theme();
    game.gui.RefreshNewScene(root);
    std::vector<Element> blocks;
    Result<std::string> text = ReadFileBytes(game.contentDir / "credits.txt");
    if (text) {
        const std::vector<CreditsBlock> parsed = CreditsBlocks(*text);
        for (std::size_t i = 0; i < parsed.size(); ++i)
            blocks.push_back(Block(parsed[i], i, t));
    } else {
        log::Error("制作人员名单无法读取：" + text.message());
        // The screen is still built, so the player can read the reason and leave by the back
        // button.
        blocks.push_back(
            Text("Missing", Theme::Text::Body, "制作人员名单无法读取：" + text.message()).Center());
    }
    Make(root, Picture("Backdrop", "title/credits").Stretch());
    Make(root, Surface("Roll", Theme::PanelLook::Parchment,
                       {Scroll("Scroll", Column("Lines", std::move(blocks))
                                             .Padding(ui::Insets::Sides(t.Space(4), t.Space(3)))
                                             .Gap(t.Space(3)))
                            .Fill()})
                   .Place(0.5f, 0, 0.5f, 0, 0, t.Space(5), kRollWidth, 560)
                   .Padding(t.Space(1)));
    Make(root, ui::layout::Button("backButton", "返 回", [this] { OnClickBack(); })
                   .Width(160)
                   .Place(0.5f, 1, 0.5f, 1, 0, -t.Space(4), 160, t.buttonHeight)
                   .Hidden()
                   .Bind(backButton));
}

void Credits::Update(float dt) {
    time += dt;
    // The visibility test makes the change happen once, though time keeps growing.
    if (time > kBackDelay && backButton && !backButton->visible) backButton->visible = true;
}

void Credits::OnClickBack() {
    game.ui.LoadScene("Main");
}

}  // namespace qm
