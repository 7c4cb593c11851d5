#include <gtest/gtest.h>

#include "screens/path_test_board_screen.h"
#include "support/game_world.h"
#include "ui/layout_check.h"

namespace qm {
namespace {

class TestBoard : public ::testing::Test {
protected:
    void SetUp() override { world.Open("Faker", 1); }
    PathTestBoardScreen& Screen() { return *static_cast<PathTestBoardScreen*>(d.ui().scene()); }
    // The cell at (x, y), counted from 1.
    ui::Node& Cell(int x, int y) {
        return d.Get("Cell" + std::to_string((y - 1) * battle::AStartTest::kColumns + (x - 1)));
    }
    std::string Scores(int x, int y) {
        ui::Node& c = Cell(x, y);
        return d.Text(*c.Find("G")) + "|" + d.Text(*c.Find("H")) + "|" + d.Text(*c.Find("F"));
    }
    test::UiDriver d;
    test::GameWorld world{d};
};

TEST_F(TestBoard, ShowsEveryCellWithItsKey) {
    EXPECT_EQ(d.ui().root()->FindAllByTag("cell").size(), 64u);
    EXPECT_EQ(d.Text(*Cell(3, 1).Find("Point")), "3,1");
    EXPECT_EQ(d.Text(*Cell(8, 8).Find("Point")), "8,8");
}

TEST_F(TestBoard, TheExampleSearchClickedStepByStep) {
    d.Click(Cell(1, 1));  // start
    d.Click(Cell(3, 1));
    d.Click(Cell(3, 1));  // end
    d.Click("Find");
    EXPECT_EQ(Scores(1, 1), "0|20|20");
    d.Click("Step");  // the start: (1,2) g 10 f 30 and (2,1) g 10 f 10
    EXPECT_EQ(Scores(1, 2), "10|30|30");
    EXPECT_EQ(Scores(2, 1), "10|10|10");
    d.Click("Step");  // (2,1): (2,2) g 20 f 30, then the end is found
    EXPECT_EQ(Scores(2, 2), "20|20|30");
    EXPECT_TRUE(Screen().board().findSucceed);
    d.Click(Cell(4, 3));
    d.Click(Cell(4, 3));
    d.Click(Cell(4, 3));  // a wall, for the picture
    d.Shot("faker-search");
    const std::string log = d.Text("Log");
    EXPECT_NE(log.find("找到终点啦！"), std::string::npos) << log;
    EXPECT_NE(log.find("2,1\n1,1"), std::string::npos) << log;
    d.Click("Step");
    EXPECT_NE(d.Text("Log").find("寻路已结束"), std::string::npos);
    EXPECT_EQ(d.Text("Status"), "寻路已结束");
}

TEST_F(TestBoard, ClicksCycleACellsTypeAndColour) {
    ui::Node& cell = Cell(4, 4);
    const auto colour = [&] { return cell.As<ui::Image>()->color; };
    EXPECT_EQ(colour(), (ui::Color{255, 255, 255, 100}));
    d.Click(cell);
    EXPECT_EQ(colour(), (ui::Color{0, 255, 225, 100}));
    d.Click(cell);
    d.Click(cell);
    EXPECT_EQ(colour(), (ui::Color{0, 0, 0, 100}));
    d.Click(cell);
    EXPECT_EQ(colour(), (ui::Color{255, 255, 255, 100}));
    EXPECT_FALSE(Screen().board().boardLists[27].isOccupy);
}

TEST_F(TestBoard, TwoStartsAreRefused) {
    d.Click(Cell(1, 1));
    d.Click(Cell(5, 5));
    d.Click("Find");
    EXPECT_NE(d.Text("Log").find("Start 点仅能有一个"), std::string::npos);
    EXPECT_EQ(d.Text("Status"), "尚未开始寻路");
}

// The pixel drawn at a point of the canvas, as 0xRRGGBB.
Uint32 PixelAt(test::UiDriver& d, ui::Point p) {
    const SDL_Surface* s = d.window().surface();
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                      static_cast<int>(p.y) * s->pitch);
    return row[static_cast<int>(p.x)] & 0xFFFFFFu;
}

// A legend swatch shows its colour as the cells do: translucent over parchment.
TEST_F(TestBoard, TheLegendLooksLikeTheCells) {
    d.Click(Cell(2, 2));  // a start
    const ui::Point start = Cell(2, 2).rect().Center();
    const ui::Point normal = Cell(5, 5).rect().Center();
    EXPECT_EQ(PixelAt(d, d.Get("Legend/Start/Swatch").rect().Center()), PixelAt(d, start));
    EXPECT_EQ(PixelAt(d, d.Get("Legend/Normal/Swatch").rect().Center()), PixelAt(d, normal));
    EXPECT_NE(PixelAt(d, start), PixelAt(d, normal));
}

// Scores of three digits each (a long way round a wall) stay apart in every cell.
TEST_F(TestBoard, ThreeDigitScoresDoNotOverlap) {
    for (auto& cell : Screen().board().boardLists) {
        cell.gCost = "140";
        cell.hCost = "130";
        cell.fCost = "270";
    }
    Screen().RefreshShow();
    d.Frame();
    d.Shot("faker-three-digits");
    const std::vector<std::string> problems = ui::CheckLayout(*d.ui().root());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace qm
