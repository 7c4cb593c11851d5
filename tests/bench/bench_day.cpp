// The day step of a new city and of the debug city (thousands of buildings), and whole
// simulated days through the game manager's clock.
#include <benchmark/benchmark.h>

#include <sstream>

#include "core/data/save_data.h"
#include "core/util/log.h"
#include "simulate.h"
#include "support/recording.h"

namespace {

class NoDialogs final : public qm::Dialogs {
public:
    void SetAlert(std::string_view, std::string_view, std::function<void()>) override {}
    // Shown to nobody, so never answered.
    bool SetConfirm(std::string_view, std::string_view, std::function<void()>,
                    std::function<void()>, std::string_view, std::string_view) override {
        return true;
    }
    void SetRemind(std::string_view, float) override {}
};

void DayStep(benchmark::State& state, bool debug) {
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    qm::test::TestWorld world(5, debug);
    NoDialogs quiet;
    qm::CoreServices services{world.excel, world.random, quiet, world.host, debug};
    qm::SaveData city(services);
    for (auto _ : state) {
        city.NewDay();
        benchmark::DoNotOptimize(city.human);
    }
}

void NewCityDay(benchmark::State& state) {
    DayStep(state, false);
}
void DebugCityDay(benchmark::State& state) {
    DayStep(state, true);
}
BENCHMARK(NewCityDay);
BENCHMARK(DebugCityDay);

// Game days per second of `simulate` with no saving and no report.
void SimulatedDays(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    qm::tool::SimulateOptions options;
    options.tablesPath = std::string(QM_FIXTURES_DIR) + "/tables_min.json";
    options.days = state.range(0);
    options.report = qm::tool::SimulateOptions::Report::None;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (qm::tool::RunSimulation(options, out, err) != 0) state.SkipWithError("failed");
        ++options.seed;
    }
    state.counters["days_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(SimulatedDays)->Arg(36000)->Unit(benchmark::kMillisecond);

}  // namespace
