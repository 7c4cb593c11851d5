/*
 * Drives the path-finding test board as a user would, by clicks. Clicks on cells set the start,
 * the end and the walls, OnClickByFindPath checks those marks and opens the start cell, and every
 * OnClickByNextStep expands one open cell until a route comes back or the open list runs dry. The
 * order matters: marks first, then the search, then the steps. Results are read from the cells'
 * score texts, the open and closed lists and the log.
 */
#include "core/battle/path_test_board.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/recording.h"

namespace qm::battle {
namespace {

using test::PrintTo;

// Cell number on the 8-wide test grid.
int At(int x, int y) {
    // Coordinates count from 1 and cell numbers from 0: (8,2) is 1 * 8 + 7 = 15.
    return (y - 1) * AStartTest::kColumns + (x - 1);
}

// Clicks a cell until it has the wanted type.
void Mark(AStartTest& board, int x, int y, const std::string& type) {
    AStarBoard& cell = board.boardLists[static_cast<std::size_t>(At(x, y))];
    // Types go round in the order normal, start, end, occupy, so three clicks at most are needed
    // from a new cell. A type outside that cycle would never be reached and the loop would not
    // end.
    while (cell.pointType != type)
        cell.OnClickBySet();
}

// Costs are compared as strings because the cells hold them as display text.
struct Scores {
    std::string g, h, f;
    bool operator==(const Scores&) const = default;
};
Scores ScoresOf(const AStartTest& board, int x, int y) {
    const AStarBoard& c = board.boardLists[static_cast<std::size_t>(At(x, y))];
    return {c.gCost, c.hCost, c.fCost};
}

TEST(PathTestBoard, CellsAreNumberedEightToARow) {
    const AStartTest board(20);
    ASSERT_EQ(board.boardLists.size(), 20u);
    EXPECT_EQ(board.girdLength, 10);
    // Index 19 is two full rows of 8 and 3 more, so x = 4 and y = 3. The third row stops there,
    // which is why (5,3) is not in the mapping.
    const AStarBoard& last = board.boardLists[19];
    EXPECT_EQ(last.x, 4);
    EXPECT_EQ(last.y, 3);
    EXPECT_EQ(last.point, "4,3");
    EXPECT_EQ(last.pointText, "4,3");
    EXPECT_EQ(board.mapping.at("8,2"), 15);
    EXPECT_EQ(board.mapping.count("5,3"), 0u);
}

TEST(PathTestBoard, FourClicksBringACellBackToNormal) {
    AStartTest board(8);
    AStarBoard& cell = board.boardLists[3];
    struct Step {
        const char* type;
        CellColor color;
        bool occupied;
        const char* logLine;
    };
    // The log line names the type that the click leaves, not the one it sets. Start and end cells
    // count as occupied, not just walls.
    const Step steps[] = {{"start", {0, 255, 225, 100}, true, "normal!"},
                          {"end", {215, 100, 25, 100}, true, "start!"},
                          {"occupy", {0, 0, 0, 100}, true, "end!"},
                          {"normal", {255, 255, 255, 100}, false, "occupy!"}};
    test::LogCapture log;
    for (const Step& s : steps) {
        log.lines.clear();
        cell.OnClickBySet();
        EXPECT_EQ(cell.pointType, s.type);
        EXPECT_EQ(cell.background, s.color) << s.type;
        EXPECT_EQ(cell.isOccupy, s.occupied) << s.type;
        EXPECT_TRUE(log.Contains(log::Level::Info, s.logLine)) << s.type;
    }

    // An unknown type is reported in the log, and the cell keeps its type, colour and occupancy.
    cell.pointType = "river";
    const AStarBoard before = cell;
    log.lines.clear();
    cell.OnClickBySet();
    EXPECT_EQ(cell.pointType, "river");
    EXPECT_EQ(cell.background, before.background);
    EXPECT_EQ(cell.isOccupy, before.isOccupy);
    EXPECT_TRUE(log.Contains(log::Level::Info, "what?"));
}

TEST(PathTestBoard, StepsShowTheScoresAndFindTheEnd) {
    AStartTest board(24);
    Mark(board, 1, 1, "start");
    Mark(board, 3, 1, "end");
    const CellColor startColor = board.boardLists[0].background;
    board.OnClickByFindPath();
    EXPECT_EQ(ScoresOf(board, 1, 1), (Scores{"0", "20", "20"}));

    test::LogCapture log;
    EXPECT_EQ(board.OnClickByNextStep(), std::nullopt);
    // A step costs 10, h is 10 times the distance to the end, and f is the expanded cell's g plus
    // h: 0 + 30 here and 0 + 10 at (2,1). The lower f makes (2,1) next, and from there (2,2) gets
    // 10 + 20 = 30.
    EXPECT_EQ(ScoresOf(board, 1, 2), (Scores{"10", "30", "30"}));
    EXPECT_EQ(ScoresOf(board, 2, 1), (Scores{"10", "10", "10"}));
    EXPECT_EQ(board.current, At(1, 1));
    EXPECT_EQ(board.boardLists[0].background, (CellColor{255, 214, 214, 100}));

    const std::optional<std::vector<int>> route = board.OnClickByNextStep();
    EXPECT_EQ(ScoresOf(board, 2, 2), (Scores{"20", "20", "30"}));
    // The route runs backwards from the cell before the end to the start, and the end itself is
    // left out.
    EXPECT_EQ(route, (std::vector<int>{At(2, 1), At(1, 1)}));
    EXPECT_TRUE(board.findSucceed);
    // The start got its own colour back when the next cell was highlighted.
    EXPECT_EQ(board.boardLists[0].background, startColor);
    EXPECT_EQ(board.current, At(2, 1));
    const std::vector<std::pair<log::Level, std::string>> wanted = {
        {log::Level::Info, "找到终点啦！"}, {log::Level::Info, "2,1"}, {log::Level::Info, "1,1"}};
    EXPECT_EQ(log.lines, wanted);

    log.lines.clear();
    EXPECT_EQ(board.OnClickByNextStep(), std::nullopt);
    EXPECT_TRUE(log.Contains(log::Level::Error, "寻路已结束"));
}

TEST(PathTestBoard, RouteAlongAShortLastRowIncludesTheStart) {
    // Ten cells: a full row and two cells of the next; (8, 2) and (3, 2) do not exist.
    AStartTest board(10);
    Mark(board, 8, 1, "start");
    Mark(board, 2, 2, "end");
    board.OnClickByFindPath();
    std::optional<std::vector<int>> route;
    // The first row leaves one way to go, so cells (8,1) to (2,1) take seven presses. The limit of
    // ten stops the loop if no route ever comes.
    for (int press = 0; press < 10 && !route; ++press)
        route = board.OnClickByNextStep();
    EXPECT_EQ(route, (std::vector<int>{At(2, 1), At(3, 1), At(4, 1), At(5, 1), At(6, 1), At(7, 1),
                                       At(8, 1)}));
}

TEST(PathTestBoard, WalledInEndExhaustsTheOpenList) {
    AStartTest board(24);
    Mark(board, 1, 1, "start");
    Mark(board, 8, 3, "end");
    Mark(board, 7, 3, "occupy");
    Mark(board, 8, 2, "occupy");
    board.OnClickByFindPath();
    test::LogCapture log;
    // The 21 cells other than the end and its two walls are each expanded once; the press
    // after that finds the open list empty.
    int presses = 0;
    // findSucceed also turns true when the open list is found empty, so it means that the search
    // is over, not that the end was reached. The absent success message below tells the two apart.
    while (!board.findSucceed && presses < 100) {
        EXPECT_EQ(board.OnClickByNextStep(), std::nullopt);
        ++presses;
    }
    EXPECT_EQ(presses, 22);
    EXPECT_EQ(board.CloseList.size(), 21u);
    EXPECT_FALSE(log.Contains(log::Level::Info, "找到终点啦！"));
    EXPECT_FALSE(log.Contains(log::Level::Error, "寻路已结束"));
    board.OnClickByNextStep();
    EXPECT_TRUE(log.Contains(log::Level::Error, "寻路已结束"));
}

struct MarksCase {
    const char* name;
    std::vector<std::pair<int, int>> starts, ends;
    const char* error;
};

class PathTestBoardMarks : public ::testing::TestWithParam<MarksCase> {};

// A refused search changes nothing a later one would depend on: no cell is opened, and end stays
// -1 even when exactly one end is marked.
TEST_P(PathTestBoardMarks, RefuseToStart) {
    const MarksCase& c = GetParam();
    AStartTest board(24);
    for (const auto& [x, y] : c.starts)
        Mark(board, x, y, "start");
    for (const auto& [x, y] : c.ends)
        Mark(board, x, y, "end");
    test::LogCapture log;
    board.OnClickByFindPath();
    EXPECT_TRUE(log.Contains(log::Level::Error, c.error));
    EXPECT_TRUE(board.OpenList.empty());
    EXPECT_EQ(board.end, -1);
}

// In the cases with a doubled mark the other mark is present once, so the doubling is the only
// reason to refuse. A missing start and a missing end share one message.
INSTANTIATE_TEST_SUITE_P(
    PathTestBoard, PathTestBoardMarks,
    ::testing::Values(MarksCase{"TwoStarts", {{1, 1}, {4, 2}}, {{8, 3}}, "Start 点仅能有一个"},
                      MarksCase{"TwoEnds", {{1, 1}}, {{2, 2}, {8, 3}}, "End 点仅能有一个"},
                      MarksCase{"NoEnd", {{1, 1}}, {}, "开始或结束点缺失"},
                      MarksCase{"NoStart", {}, {{8, 3}}, "开始或结束点缺失"}),
    test::CaseName{});

TEST(PathTestBoard, ANewSearchClearsTheLastOnesScores) {
    AStartTest board(24);
    Mark(board, 1, 1, "start");
    Mark(board, 3, 1, "end");
    board.OnClickByFindPath();
    board.OnClickByNextStep();
    ASSERT_FALSE(board.boardLists[static_cast<std::size_t>(At(1, 2))].gCost.empty());
    // The marks outlive the reset, so the start is found again and is the only open cell, while
    // scores and parents from the last search are gone.
    board.OnClickByFindPath();
    EXPECT_EQ(ScoresOf(board, 1, 2), (Scores{}));
    EXPECT_EQ(board.boardLists[static_cast<std::size_t>(At(1, 2))].prent, -1);
    EXPECT_FALSE(board.findSucceed);
    EXPECT_EQ(board.OpenList, std::vector<int>{At(1, 1)});
}

}  // namespace
}  // namespace qm::battle
