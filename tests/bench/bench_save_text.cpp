// Writing and reading a large city's save text: the debug city with forty heroes.
#include <benchmark/benchmark.h>

#include "core/io/save_text.h"
#include "support/recording.h"

namespace {

// The world is declared before the city because members are built in declaration order and the
// city's constructor takes `world.services`.
struct LargeCity {
    LargeCity() : world(3, /*debug=*/true), city(world.services) {
        for (int slot = 0; slot < 40; ++slot) {
            // Template ids cycle from 1 to 6: slot 0 gets 1, slot 5 gets 6 and slot 6 starts again
            // at 1.
            const int templateId = 1 + slot % 6;
            qm::Hero hero;
            hero.Reset(templateId, slot, world.excel.hero[static_cast<std::size_t>(templateId)],
                       world.services);
            hero.Rename("英雄 " + std::to_string(slot), world.dialogs);
            city.Hero.heroes.insert_or_assign(slot, hero);
        }
        // Slots 0 to 39 are taken above, so the counter has to stand one past the highest of them.
        city.Hero.heroIdMax = 40;
        for (int cell = 0; cell < 10; ++cell) {
            city.armyTeam["adventure"].list[static_cast<std::size_t>(cell)].ResetValue(0, "民兵",
                                                                                       5);
        }
        city.adventure.SetStart(0, world.excel, city.time);
        for (int i = 0; i < 600; ++i)
            city.adventure.logs += "8月，很温和的天气。\n";
        auto& history = city.market["bread"].historyPrice;
        history.assign(47, 1.25f);
    }
    qm::test::TestWorld world;
    qm::SaveData city;
};

LargeCity& Large() {
    // Built on the first call and shared by both benchmarks. Each calls this before its loop, so
    // filling the city is not timed.
    static LargeCity large;
    return large;
}

void WriteCityText(benchmark::State& state) {
    const qm::SaveData& city = Large().city;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = qm::CityText(city, false);
        // The city does not change, so each pass gives the same size and the last one can stand
        // for all when multiplied by the iterations.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WriteCityText);

void ReadCityText(benchmark::State& state) {
    LargeCity& large = Large();
    // Written once ahead of the loop, which leaves only the reading in the timing.
    const std::string text = qm::CityText(large.city, false);
    for (auto _ : state) {
        qm::Result<qm::SaveData> city = qm::ReadCityText(text, large.world.services);
        if (!city) state.SkipWithError(city.message().c_str());
        benchmark::DoNotOptimize(city);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ReadCityText);

}  // namespace
