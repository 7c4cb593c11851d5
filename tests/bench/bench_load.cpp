// Loading cities whose maps hold far more keys than the game makes: each map is merged
// at once, so the time grows with the text, not with its square.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/io/save_text.h"
#include "support/recording.h"

namespace {

std::string ResourceText(std::int64_t keys) {
    std::string text = R"({"resource": {)";
    for (std::int64_t i = 0; i < keys; ++i)
        text += (i > 0 ? ", \"extra" : "\"extra") + std::to_string(i) + "\": 1.5";
    return text + "}}";
}

std::string HeroText(std::int64_t heroes) {
    std::string text = R"({"Hero": {"heroes": {)";
    for (std::int64_t slot = 0; slot < heroes; ++slot) {
        text += (slot > 0 ? ", \"" : "\"") + std::to_string(slot) +
                R"(": {"id": 1, "level": 3, "name": "英雄"})";
    }
    return text + "}}}";
}

// A large map, then many members that each merge a few keys into it again.
std::string RepeatedMemberText(std::int64_t repeats) {
    std::string text = ResourceText(50000);
    text.pop_back();
    for (std::int64_t i = 0; i < repeats; ++i)
        text += R"(, "resource": {"again)" + std::to_string(i % 100) + R"(": 2.5})";
    return text + "}";
}

void Load(benchmark::State& state, const std::string& text) {
    qm::test::TestWorld world;
    for (auto _ : state) {
        qm::Result<qm::SaveData> city = qm::ReadCityText(text, world.services);
        if (!city) state.SkipWithError(city.message().c_str());
        benchmark::DoNotOptimize(city);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
    state.counters["text_bytes"] = static_cast<double>(text.size());
}

void LoadResourceKeys(benchmark::State& state) {
    Load(state, ResourceText(state.range(0)));
}
BENCHMARK(LoadResourceKeys)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void LoadHeroes(benchmark::State& state) {
    Load(state, HeroText(state.range(0)));
}
BENCHMARK(LoadHeroes)
    ->RangeMultiplier(10)
    ->Range(3000, 300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void LoadRepeatedMembers(benchmark::State& state) {
    Load(state, RepeatedMemberText(state.range(0)));
}
BENCHMARK(LoadRepeatedMembers)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
