// A frame of the battle scene in the software renderer at 1280×720: fifty fighters on the
// board, every action a shot, so a projectile is in flight most of the time.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/battle/fight.h"
#include "core/util/log.h"
#include "managers/data_manager.h"
#include "screens/fight_screen.h"
#include "support/game_world.h"
#include "ui/graphics.h"
#include "ui/interface.h"
#include "ui/text.h"

namespace {

using Json = nlohmann::ordered_json;

// Both sides fill their 25 cells, shoot across the board and cannot fall.
std::string BattleTables() {
    Json tables = Json::parse(qm::test::GameWorld::ShippedTables());
    for (const char* side : {"army", "enemy"}) {
        for (Json& row : tables[side]) {
            row["range"] = 40;
            row["hp"] = 1000000;
        }
    }
    Json& enemies = tables["adventure"][0]["armyList"];
    for (Json& cell : enemies)
        cell["id"] = 0;
    return tables.dump();
}

// range(0): 1 redraws the whole canvas each frame (the worst case), 0 only what changed.
void FightFrame(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Error);
    qm::test::UiDriver d;
    qm::test::GameWorld world(d, 1, {}, BattleTables());
    qm::SaveData& city = world.data->Save;
    const int count = world.data->services().excel.Const.armyTeamCount;
    for (qm::TroopItem& cell : city.armyTeam["adventure"].list)
        cell.ResetValue(cell.index % 3, "兵", count);
    city.adventure.SetStart(0, world.data->services().excel, city.time);
    world.Open("Fight", 3);
    auto* scene = d.ui().root()->PanelAs<qm::Fight>();
    if (!scene || scene->battle().armyList.size() != 50) {
        state.SkipWithError("the battle did not open with fifty fighters");
        return;
    }
    constexpr float kDt = 1.0f / 60;
    const long before = qm::ui::TextImage::rasterisations();
    long shots = 0;
    long moves = 0;  // frames the projectile moved: the battle goes on
    qm::ui::Node& projectile = *d.ui().root()->Find("FightProjectile");
    for (auto _ : state) {
        const qm::ui::Rect was = projectile.rect();
        world.data->Update(kDt, false);
        d.ui().Frame(kDt);
        if (state.range(0) == 1) d.ui().graphics().RedrawAll();
        d.ui().Render();
        shots += projectile.visible ? 1 : 0;
        moves += projectile.rect().x != was.x || projectile.rect().y != was.y ? 1 : 0;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["projectile_shown"] = static_cast<double>(shots) / frames;
    state.counters["projectile_moved"] = static_cast<double>(moves) / frames;
    state.counters["rasterised_per_frame"] =
        static_cast<double>(qm::ui::TextImage::rasterisations() - before) / frames;
}
BENCHMARK(FightFrame)->Arg(0)->Arg(1)->ArgName("whole")->Unit(benchmark::kMillisecond);

}  // namespace
