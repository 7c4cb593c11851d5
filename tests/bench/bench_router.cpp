// The battle's route search against the plain one it must match: the worst Idle step (200
// searches that all fail) and one search across an empty board.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "core/battle/router.h"
#include "core/util/log.h"
#include "support/route_oracle.h"

namespace {

using qm::battle::BattleBoard;
using qm::battle::Router;
using qm::test::RouteOracle;

// One search: start and end are cell indices, x + 10 * y, and range is handed to AStarRouter as it
// is.
struct Pick {
    int start;
    int end;
    float range;
};

// Both teams in their starting blocks, 25 melee fighters each; every fighter is sent at an
// opponent inside the other block, whose four sides are all taken, so every search fails.
struct WalledBattle {
    // Cells of both blocks, enemies first. The board and the oracle are both filled from this
    // list, so the two searches face the same obstacles.
    std::vector<int> occupied;
    std::vector<Pick> turns;  // one pick per fighter, in turn order

    // Enemies take columns 0 to 4 of rows 0 to 4; the offset 135 puts players in columns 5 to 9 of
    // rows 13 to 17. For k = 7 the enemy is 2 + 10 = 12 and the player 147.
    WalledBattle() {
        std::vector<int> enemies, players, walledEnemies, walledPlayers;
        for (int k = 0; k < 25; ++k) {
            const int enemy = k % 5 + k / 5 * 10;
            const int player = k % 5 + k / 5 * 10 + 135;
            enemies.push_back(enemy);
            players.push_back(player);
            // Keeps the 16 enemies with x and y up to 3. Each neighbour of such a cell, diagonals
            // included, is in the block or off the board: 33 has 34, 43 and 44 taken, so the
            // longer range of 1.5 finds no free cell beside it either.
            if (enemy % 10 + 1 <= 4 && enemy / 10 + 1 <= 4) walledEnemies.push_back(enemy);
            if (player % 10 + 1 >= 7 && player / 10 + 1 >= 15) walledPlayers.push_back(player);
        }
        occupied = enemies;
        occupied.insert(occupied.end(), players.begin(), players.end());
        // The nearest walled-in opponent, the earliest of equals, as targets are chosen.
        const auto nearest = [](int from, const std::vector<int>& targets) {
            // Needs a non-empty list; both lists passed here hold 16 cells.
            int best = targets.front();
            int bestDistance = 1 << 30;
            for (const int t : targets) {
                const int d = std::abs(t % 10 - from % 10) + std::abs(t / 10 - from / 10);
                // Distance is steps across plus steps down, and the strict comparison keeps the
                // earlier of equals. From 135, at (5, 13), target 33, at (3, 3), wins with 2 + 10
                // = 12.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = t;
                }
            }
            return best;
        };
        const float melee[] = {1, 1.5f};
        // Players and enemies alternate, and both members of a pair get the same range: 1 for even
        // k, 1.5 for odd k. That makes 50 turns.
        for (std::size_t k = 0; k < 25; ++k) {
            turns.push_back({players[k], nearest(players[k], walledEnemies), melee[k % 2]});
            turns.push_back({enemies[k], nearest(enemies[k], walledPlayers), melee[k % 2]});
        }
    }
};

// Four full rounds of the 50 turns, so the cursor is back at 0 after each step and every step does
// the same work.
constexpr int kIdlePicks = 200;

BattleBoard BoardOf(const std::vector<int>& occupied) {
    BattleBoard board;
    for (const int i : occupied)
        board.SetOccupied(i, true);
    return board;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One Idle step of the plain search, for the ratio: seconds per step.
double OracleIdleStep(const WalledBattle& battle, int repeats) {
    // Built before the clock is read, so its setup is not part of the measured time.
    RouteOracle oracle(battle.occupied);
    const auto begin = std::chrono::steady_clock::now();
    int cursor = 0;
    for (int r = 0; r < repeats; ++r) {
        for (int p = 0; p < kIdlePicks; ++p) {
            const Pick& pick = battle.turns[static_cast<std::size_t>(cursor)];
            cursor = (cursor + 1) % static_cast<int>(battle.turns.size());
            benchmark::DoNotOptimize(oracle.AStarRouter(pick.start, pick.end, pick.range, 0));
        }
    }
    // The mean over the repeats, which must be above zero.
    return Seconds(std::chrono::steady_clock::now() - begin) / repeats;
}

// Times the router on the walled-in picks, then reports how many times longer the plain search
// takes for the same step.
void RouteIdleStepRouter(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    const WalledBattle battle;
    const BattleBoard board = BoardOf(battle.occupied);
    Router router;
    std::vector<int> route;
    RouteOracle oracle(battle.occupied);
    for (const Pick& pick : battle.turns) {
        // Both searches must fail on every pick before timing begins: a single route found would
        // mean the step is no longer the worst case.
        if (router.AStarRouter(board, pick.start, pick.end, pick.range, 0, route) ||
            oracle.AStarRouter(pick.start, pick.end, pick.range, 0).found) {
            state.SkipWithError("a pick found a route");
            return;
        }
    }
    int cursor = 0;
    // A clock of its own, because the ratio needs the step's time as a number inside this
    // function.
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int p = 0; p < kIdlePicks; ++p) {
            const Pick& pick = battle.turns[static_cast<std::size_t>(cursor)];
            cursor = (cursor + 1) % static_cast<int>(battle.turns.size());
            benchmark::DoNotOptimize(
                router.AStarRouter(board, pick.start, pick.end, pick.range, 0, route));
        }
    }
    const double routerStep =
        Seconds(std::chrono::steady_clock::now() - begin) / static_cast<double>(state.iterations());
    // Runs after the timed loop, so these 5 * 200 plain searches do not count towards the
    // benchmark's own time. A ratio above 1 means the router is faster: 6 ms against 2 ms gives 3.
    state.counters["oracle_ratio"] = OracleIdleStep(battle, 5) / routerStep;
}
BENCHMARK(RouteIdleStepRouter)->Unit(benchmark::kMicrosecond);

// The same picks in the same order as the router's benchmark, so the two reported times can be
// compared directly.
void RouteIdleStepOracle(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    const WalledBattle battle;
    RouteOracle oracle(battle.occupied);
    int cursor = 0;
    for (auto _ : state) {
        for (int p = 0; p < kIdlePicks; ++p) {
            const Pick& pick = battle.turns[static_cast<std::size_t>(cursor)];
            cursor = (cursor + 1) % static_cast<int>(battle.turns.size());
            benchmark::DoNotOptimize(oracle.AStarRouter(pick.start, pick.end, pick.range, 0));
        }
    }
}
BENCHMARK(RouteIdleStepOracle)->Unit(benchmark::kMicrosecond);

// Two fighters in opposite corners of an otherwise empty board.
const std::vector<int> kCorners = {0, 179};

// Mean seconds of one plain search from (0, 0) to (9, 17), again without the oracle's setup.
double OracleEmptyBoard(int repeats) {
    RouteOracle oracle(kCorners);
    const auto begin = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r)
        benchmark::DoNotOptimize(oracle.AStarRouter(0, 179, 1, 0));
    return Seconds(std::chrono::steady_clock::now() - begin) / repeats;
}

void RouteEmptyBoardRouter(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    const BattleBoard board = BoardOf(kCorners);
    Router router;
    std::vector<int> route;
    // The left side runs first and fills route, which the right side then compares cell by cell
    // with the plain search's. A different route of equal length would also stop the benchmark.
    if (!router.AStarRouter(board, 0, 179, 1, 0, route) ||
        route != RouteOracle::Route(kCorners, 0, 179, 1, 0).route) {
        state.SkipWithError("the router and the plain search disagree");
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(router.AStarRouter(board, 0, 179, 1, 0, route));
    const double routerSearch =
        Seconds(std::chrono::steady_clock::now() - begin) / static_cast<double>(state.iterations());
    // One search is far less work than an Idle step of 200, so the mean is taken over 50 repeats
    // instead of 5.
    state.counters["oracle_ratio"] = OracleEmptyBoard(50) / routerSearch;
}
BENCHMARK(RouteEmptyBoardRouter)->Unit(benchmark::kMicrosecond);

void RouteEmptyBoardOracle(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    RouteOracle oracle(kCorners);
    for (auto _ : state)
        benchmark::DoNotOptimize(oracle.AStarRouter(0, 179, 1, 0));
}
BENCHMARK(RouteEmptyBoardOracle)->Unit(benchmark::kMicrosecond);

}  // namespace
