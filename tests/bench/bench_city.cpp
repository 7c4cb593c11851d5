// A frame of the city in the software renderer at 1280×720: the clock running, the day bar
// moving, rain or snow falling, the day's refresh whenever a day passes.
#include <benchmark/benchmark.h>

#include "core/util/log.h"
#include "managers/data_manager.h"
#include "screens/city_screen.h"
#include "support/game_world.h"
#include "ui/particles.h"
#include "ui/text.h"

namespace {

// range(0): the season (3 snows, the others rain).
void CityFrame(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    qm::test::UiDriver d;
    qm::test::GameWorld world(d);
    world.data->Save.time["season"] = static_cast<int>(state.range(0));
    world.data->Save.seasonHappen = 0.5f;
    world.data->Save.human = 500;
    world.data->Save.farmProduct = 3000;
    world.data->Save.woodProduct = 500;
    world.Open("City", 3);
    auto* city = dynamic_cast<qm::City*>(d.ui().root()->panel());
    if (!city) {
        state.SkipWithError("the city did not open");
        return;
    }
    qm::ui::Particles& weather = state.range(0) == 3 ? city->snow() : city->rain();
    weather.Start(1e6f);
    constexpr float kDt = 1.0f / 60;
    for (int i = 0; i < 120; ++i) {  // the weather at its full density
        world.data->Update(kDt, false);
        d.ui().Frame(kDt);
        d.ui().Render();
    }
    const long before = qm::ui::TextImage::rasterisations();
    const std::int64_t daysBefore = world.data->daysRun();
    for (auto _ : state) {
        world.data->Update(kDt, false);
        d.ui().Frame(kDt);
        d.ui().Render();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["rasterised_per_frame"] =
        static_cast<double>(qm::ui::TextImage::rasterisations() - before) / frames;
    state.counters["days"] = static_cast<double>(world.data->daysRun() - daysBefore);
}
BENCHMARK(CityFrame)->Arg(1)->Arg(3)->ArgName("season")->Unit(benchmark::kMillisecond);

}  // namespace
