#include "screens/credits_screen.h"

#include <gtest/gtest.h>

#include "core/io/files.h"
#include "support/game_world.h"
#include "ui/layout_check.h"

namespace qm {
namespace {

Credits& Scene(test::UiDriver& d) {
    return *static_cast<Credits*>(d.ui().scene());
}

// Frames of 1/60 s: at 1.3 s (78 frames) the back button is still hidden; the next frame,
// past 1.3 s, shows it, and it leads back to the title.
TEST(Credits, TheBackButtonShowsOnlyAfter1Point3Seconds) {
    test::UiDriver d;
    test::GameWorld world(d);
    world.Open("Main");
    d.ClickText("制作人员");
    ASSERT_EQ(d.ui().ActiveScene(), "Credits");
    Credits& credits = Scene(d);
    EXPECT_FLOAT_EQ(credits.time, 0);  // made at the end of the click's frame
    for (int frame = 1; frame <= 78; ++frame) {
        d.Frame();
        ASSERT_FALSE(d.Has("backButton")) << "frame " << frame;
    }
    EXPECT_NEAR(credits.time, 1.3f, 1e-5f);
    d.Frame();
    EXPECT_GT(credits.time, 1.3f);
    ASSERT_TRUE(d.Has("backButton"));
    d.Shot("credits");
    d.Click("backButton");
    EXPECT_EQ(d.ui().ActiveScene(), "Main");
}

// Every line of the credits file is shown, each block led by its heading.
TEST(Credits, ShowsTheWholeFileInAScrollingRoll) {
    test::UiDriver d;
    test::GameWorld world(d);
    world.Open("Credits");
    const std::vector<CreditsBlock> blocks =
        CreditsBlocks(ReadFileBytes(std::string(QM_CONTENT_DIR) + "/credits.txt").value());
    ASSERT_GE(blocks.size(), 4u);
    EXPECT_EQ(d.Text("Heading0"), "翎泽 Quillmere");
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::string id = std::to_string(b);
        EXPECT_EQ(d.Text("Heading" + id), blocks[b].heading);
        for (std::size_t i = 0; i < blocks[b].lines.size(); ++i)
            EXPECT_EQ(d.Text("Line" + id + "_" + std::to_string(i)), blocks[b].lines[i]);
    }
    ui::Node& scroll = d.Get("Scroll");
    auto* area = scroll.As<ui::ScrollArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->MaxOffset(scroll), 0);  // taller than the roll: it scrolls
}

TEST(Credits, TheFileIsReadAsBlocksPartedByBlankLines) {
    const std::vector<CreditsBlock> blocks =
        CreditsBlocks("Title\r\n\r\n\r\nA\r\na1\r\na2\n \nB\nb1");
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].heading, "Title");
    EXPECT_TRUE(blocks[0].lines.empty());
    EXPECT_EQ(blocks[1].heading, "A");
    EXPECT_EQ(blocks[1].lines, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(blocks[2].lines, (std::vector<std::string>{"b1"}));
    EXPECT_TRUE(CreditsBlocks("").empty());
}

class CreditsLayout : public ::testing::TestWithParam<float> {};

// With the back button shown and the roll scrolled to its end.
TEST_P(CreditsLayout, FitsWithTheBackButtonAndScrolledToTheEnd) {
    test::UiDriver d(GetParam());
    test::GameWorld world(d);
    world.Open("Credits", 80);
    ui::Node& scroll = d.Get("Scroll");
    d.ui().PointerMove({scroll.rect().x + 20, scroll.rect().y + 20});
    for (int i = 0; i < 40; ++i)
        d.ui().Wheel(-1);
    d.Frame(2);
    auto* area = scroll.As<ui::ScrollArea>();
    EXPECT_FLOAT_EQ(area->offset, area->MaxOffset(scroll));
    d.Shot(GetParam() > 1 ? "credits-end-200" : "credits-end-100");
    const std::vector<std::string> problems = ui::CheckLayout(*d.ui().root());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

INSTANTIATE_TEST_SUITE_P(Credits, CreditsLayout, ::testing::Values(1.0f, 2.0f),
                         [](const auto& p) { return p.param > 1 ? "At200" : "At100"; });

}  // namespace
}  // namespace qm
