// Making the game's music and effects from their recipes, as the sound manager does at start:
// each recipe read, rendered and written as a WAV file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/io/files.h"
#include "sound/recipe.h"
#include "sound/synth.h"
#include "sound/wav.h"

namespace {

const char* const kClips[] = {"city",      "battle", "fight_start", "fight_end",
                              "fight_fit", "click",  "strike"};

std::string Recipe(const std::string& name) {
    qm::Result<std::string> text =
        qm::ReadFileBytes(std::string(QM_CONTENT_DIR) + "/sound/" + name + ".txt");
    return text ? *text : std::string();
}

std::size_t Make(const std::string& text) {
    qm::Result<qm::sound::Recipe> recipe = qm::sound::ReadRecipe(text);
    if (!recipe) return 0;
    return qm::sound::EncodeWav(qm::sound::Render(*recipe)).size();
}

// Everything the game makes at start, from the files.
void AllClips(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const char* name : kClips)
            bytes += Make(Recipe(name));
    }
    state.counters["wav_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(AllClips)->Unit(benchmark::kMillisecond);

void OneClip(benchmark::State& state, const char* name) {
    const std::string text = Recipe(name);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = Make(text);
    if (bytes == 0) state.SkipWithError("the recipe did not render");
}
BENCHMARK_CAPTURE(OneClip, city, "city")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneClip, battle, "battle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneClip, fight_start, "fight_start")->Unit(benchmark::kMillisecond);

}  // namespace
