// A whole Idle step of a battle in which nobody can act (every pick finds its target walled
// in), and a whole battle of the fixture city played frame by frame.
#include <benchmark/benchmark.h>

#include "core/battle/fight.h"
#include "core/util/log.h"
#include "support/battle_world.h"

namespace {

using qm::battle::BattleBoard;
using qm::battle::Belong;

// Fills a rectangle of the board with fighters and walls its outline in, so that no fighter
// inside can step out and none outside can come near.
void WalledBlock(qm::battle::Fight& fight, const qm::ArmyItemFormat& row, Belong side, int x0,
                 int y0, int x1, int y1) {
    for (int y = y0 - 1; y <= y1 + 1; ++y) {
        for (int x = x0 - 1; x <= x1 + 1; ++x) {
            if (!BattleBoard::OnBoard(x, y)) continue;
            const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
            if (inside) {
                fight.AddFighter(BattleBoard::IndexOf(x, y), side, 0, row);
            } else {
                fight.board.SetOccupied(BattleBoard::IndexOf(x, y), true);
            }
        }
    }
}

void IdleStepNobodyCanAct(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Error);
    qm::test::BattleWorld w;
    qm::battle::Fight fight(w.city, w.config, w.host, w.view);
    const qm::ArmyItemFormat& melee = w.world.excel.army[0];
    WalledBlock(fight, melee, Belong::Enemy, 2, 2, 6, 6);     // 25 enemies
    WalledBlock(fight, melee, Belong::Player, 4, 12, 8, 16);  // 25 players
    for (auto _ : state) {
        benchmark::DoNotOptimize(fight.IdleTick());
    }
    state.counters["fighters"] = static_cast<double>(fight.armyList.size());
    qm::log::SetMinimumLevel(qm::log::Level::Info);
}
BENCHMARK(IdleStepNobodyCanAct);

void WholeBattle(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Error);
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qm::test::BattleWorld w;
        for (int cell : {0, 1, 3})
            w.Squad(cell, 0);
        for (int cell : {2, 7})
            w.Squad(cell, 1);
        qm::battle::Fight fight(w.city, w.config, w.host, w.view);
        fight.Start();
        state.ResumeTiming();
        for (int i = 0; i < 200000 && !fight.isGameOver; ++i) {
            fight.Update(1.0f / 60);
            ++frames;
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    qm::log::SetMinimumLevel(qm::log::Level::Info);
}
BENCHMARK(WholeBattle)->Unit(benchmark::kMillisecond);

}  // namespace
