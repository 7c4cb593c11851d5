#include "core/battle/router.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/recording.h"
#include "support/route_oracle.h"

namespace qm::battle {
namespace {

using test::PrintTo;

using XY = std::pair<int, int>;

int At(XY p) {
    return BattleBoard::IndexOf(p.first, p.second);
}

std::vector<int> Cells(const std::vector<XY>& points) {
    std::vector<int> out;
    for (const XY& p : points)
        out.push_back(At(p));
    return out;
}

struct RouteCase {
    const char* name;
    std::vector<XY> occupied;
    XY start;
    XY end;
    float range;
    int L;
    bool found;
    std::vector<XY> route;  // destination first
    const char* logLine;
};

class RouterEdge : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouterEdge, Route) {
    const RouteCase& c = GetParam();
    BattleBoard board;
    for (const XY& p : c.occupied)
        board.SetOccupied(At(p), true);
    Router router;
    std::vector<int> route = {7, 7, 7};  // a caller's vector is reused, so stale cells must go
    test::LogCapture log;
    EXPECT_EQ(router.AStarRouter(board, At(c.start), At(c.end), c.range, c.L, route), c.found);
    EXPECT_EQ(route, Cells(c.route));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], std::make_pair(log::Level::Info, std::string(c.logLine)));
}

// The target's four sides taken by other fighters.
const std::vector<XY> kWalledTarget = {{5, 5}, {5, 6}, {6, 5}, {5, 4}, {4, 5}, {5, 12}};
constexpr const char* kFound = "寻路：找到可攻击点";
constexpr const char* kNone = "无路径。";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Router, RouterEdge, ::testing::Values(
    RouteCase{"MeleeEndsNextToItsTarget", {{6, 14}, {6, 10}}, {6, 14}, {6, 10}, 1, 0,
              true, {{6, 11}, {6, 12}, {6, 13}}, kFound},
    RouteCase{"MeleeBesideItsTargetStrikesAtOnce", {{6, 11}, {6, 10}}, {6, 11}, {6, 10}, 1, 0,
              true, {}, kFound},
    RouteCase{"SameCellIsContact", {{3, 3}}, {3, 3}, {3, 3}, 1, 0,
              true, {}, "直接接敌！"},
    RouteCase{"RangeThreeOnTheDiagonalStrikesAtOnce", {{5, 5}, {6, 6}}, {5, 5}, {6, 6}, 3, 0,
              true, {}, kFound},
    // Equal lengths: the neighbour looked at first, (x, y + 1), wins at every step.
    RouteCase{"NeighbourOrderBreaksTies", {{2, 2}, {4, 4}}, {2, 2}, {4, 4}, 1, 0,
              true, {{3, 4}, {2, 4}, {2, 3}}, kFound},
    RouteCase{"OwnCellNeedNotBeMarked", {}, {3, 3}, {3, 6}, 1, 0,
              true, {{3, 5}, {3, 4}}, kFound},
    RouteCase{"WalledInTargetIsOutOfReachForMelee", kWalledTarget, {5, 12}, {5, 5}, 1, 0,
              false, {}, kNone},
    RouteCase{"FighterInTheWallStrikesAtOnce", kWalledTarget, {5, 6}, {5, 5}, 1, 0,
              true, {}, kFound},
    // The wall cell (5, 6) is within reach 1 of the target: occupied, it still counts.
    RouteCase{"RangedStopsBesideAnOccupiedCellInReach", kWalledTarget, {5, 12}, {5, 5}, 2, 0,
              true, {{5, 7}, {5, 8}, {5, 9}, {5, 10}, {5, 11}}, kFound},
    RouteCase{"ShutInFighterHasNoRoute", {{1, 1}, {1, 2}, {2, 1}, {10, 18}}, {1, 1}, {10, 18}, 1, 0,
              false, {}, kNone},
    // Range 0 never reaches; only the end's own key stops the search.
    RouteCase{"RangeZeroStopsBesideTheEnd", {{1, 1}, {1, 4}}, {1, 1}, {1, 4}, 0, 0,
              true, {{1, 3}, {1, 2}}, kFound},
    RouteCase{"WeightedSearchOnAnOpenBoard", {{1, 1}, {4, 1}}, {1, 1}, {4, 1}, 1, 10,
              true, {{3, 1}, {2, 1}}, kFound},
    // The start's own score, 1000000, is above the open list's ceiling.
    RouteCase{"HugeCellLengthChoosesNothing", {{6, 11}, {6, 10}}, {6, 11}, {6, 10}, 1, 1000000,
              false, {}, kNone}),
    test::CaseName{});
// clang-format on

TEST(Router, MatchesThePlainSearchOnRandomBoards) {
    constexpr std::uint64_t kSeed = 0x5eed2024;
    constexpr int kBoards = 3000;
    constexpr float kRanges[] = {0, 1, 1.5f, 2, 3, 4, 5, 7.5f};
    std::mt19937_64 rng(kSeed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> anyCell(0, kBoardCells - 1);
    std::uniform_int_distribution<int> anyRange(0, static_cast<int>(std::size(kRanges)) - 1);

    // One router and one board address for everything: boards that follow each other often
    // have the same version number, so nothing cached may outlive its board.
    Router router;
    std::optional<BattleBoard> board;
    test::RouteOracle oracle({});
    std::vector<int> route;
    test::LogCapture log;
    int withSteps = 0, empty = 0, none = 0, weightedDiffers = 0;
    for (int b = 0; b < kBoards; ++b) {
        const double density = 0.9 * unit(rng);
        board.emplace();
        std::vector<int> occupied;
        for (int i = 0; i < kBoardCells; ++i) {
            if (unit(rng) < density) {
                board->SetOccupied(i, true);
                occupied.push_back(i);
            }
        }
        oracle.SetOccupied(occupied);
        for (int pick = 0; pick < 2; ++pick) {
            const int start = anyCell(rng);
            const int end = unit(rng) < 0.02 ? start : anyCell(rng);
            const float range = kRanges[anyRange(rng)];
            std::vector<int> routes[2];
            for (const int L : {0, 10}) {
                const test::RouteOracle::Result want = oracle.AStarRouter(start, end, range, L);
                log.lines.clear();
                const bool found = router.AStarRouter(*board, start, end, range, L, route);
                // Built only when an assertion fails.
                const auto where = [&] {
                    return "board " + std::to_string(b) + " start " + std::to_string(start) +
                           " end " + std::to_string(end) + " range " + std::to_string(range) +
                           " L " + std::to_string(L);
                };
                ASSERT_EQ(found, want.found) << where();
                ASSERT_EQ(route, want.route) << where();
                ASSERT_EQ(log.lines, want.log) << where();
                if (!found) {
                    ++none;
                } else if (route.empty()) {
                    ++empty;
                } else {
                    ++withSteps;
                }
                routes[L == 0 ? 0 : 1] = route;
            }
            if (routes[0] != routes[1]) ++weightedDiffers;
        }
    }
    // The boards must exercise every outcome, and the weighted search where it parts from
    // the breadth-first one.
    EXPECT_GT(withSteps, kBoards / 4);
    EXPECT_GT(empty, kBoards / 20);
    EXPECT_GT(none, kBoards / 4);
    EXPECT_GT(weightedDiffers, kBoards / 50);
}

TEST(Router, HugeCellLengthsCutTheSearchShortLikeThePlainOne) {
    // A wall across the first column's way up: the way round steps away from the end, which
    // costs 2 L more than a step toward it.
    const std::vector<int> occupied = Cells({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {1, 17}});
    BattleBoard board;
    for (const int i : occupied)
        board.SetOccupied(i, true);
    Router router;
    std::vector<int> route;
    struct Length {
        int L;
        bool found;
    };
    // The start scores 16 L and each step toward the end 15 L; a step away scores 17 L, and
    // only scores below 999999 are chosen: at 60000 the search stops at the wall, at 70000
    // before its first step.
    for (const Length c :
         {Length{1000, true}, Length{20000, true}, Length{60000, false}, Length{70000, false}}) {
        const test::RouteOracle::Result want =
            test::RouteOracle::Route(occupied, At({1, 17}), At({1, 1}), 1, c.L);
        EXPECT_EQ(want.found, c.found) << c.L;
        EXPECT_EQ(router.AStarRouter(board, At({1, 17}), At({1, 1}), 1, c.L, route), c.found)
            << c.L;
        EXPECT_EQ(route, want.route) << c.L;
    }
}

TEST(Router, SeesCellsWrittenBehindTheBoardsBack) {
    BattleBoard board;
    board.SetOccupied(At({6, 14}), true);
    board.SetOccupied(At({6, 10}), true);
    Router router;
    std::vector<int> route;
    ASSERT_TRUE(router.AStarRouter(board, At({6, 14}), At({6, 10}), 1, 0, route));
    // Occupancy changed without SetOccupied, so the version stays as it was.
    for (const XY& p : {XY{6, 11}, XY{7, 10}, XY{6, 9}, XY{5, 10}})
        board.cell(At(p)).isOccupy = true;
    EXPECT_FALSE(router.AStarRouter(board, At({6, 14}), At({6, 10}), 1, 0, route));
}

TEST(Router, ReachTestIsTheFloatComparison) {
    FightBoardItem end;
    end.x = 5;
    end.y = 5;
    // The diagonal's own float value reaches; the float just below it falls short.
    const float diagonal = std::sqrt(2.0f) + 1.0f;
    EXPECT_TRUE(Router::InReach(6, 6, end, diagonal));
    EXPECT_FALSE(Router::InReach(6, 6, end, std::nextafter(diagonal, 0.0f)));
    EXPECT_TRUE(Router::InReach(5, 5, end, 1));
    EXPECT_FALSE(Router::InReach(5, 5, end, 0.99f));
    EXPECT_TRUE(Router::InReach(5, 7, end, 3));
    EXPECT_FALSE(Router::InReach(5, 8, end, 3.99f));
}

}  // namespace
}  // namespace qm::battle
