// What the pictures cost: every picture of the art folder rasterised once at the size the
// screens draw it (a full screen for the landscapes and backdrops, 128 px for portraits and
// details, 64 px for the rest), as if all were loaded at start; and one drawn again from the
// cache.
#include <benchmark/benchmark.h>

#include <string>

#include "core/util/log.h"
#include "support/ui_driver.h"

namespace {

// The size a picture is usually drawn at, in output pixels at 100 %.
std::pair<int, int> UsualSize(const std::string& path) {
    if (path.rfind("city/landscape", 0) == 0 || path.rfind("title/", 0) == 0 ||
        path.rfind("battle/field", 0) == 0)
        return {1280, 720};
    if (path.rfind("city/town", 0) == 0) return {480, 240};
    if (path.rfind("ui/banner", 0) == 0) return {520, 120};
    if (path.rfind("ui/title_logo", 0) == 0) return {640, 280};
    if (path.rfind("adventure/", 0) == 0) return {240, 160};
    if (path.rfind("hero/", 0) == 0 || path.rfind("city/site", 0) == 0) return {128, 128};
    return {64, 64};
}

void EveryPictureOnce(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    qm::test::UiDriver d;
    const std::vector<std::string> paths = d.ui().pictures().Paths();
    for (auto _ : state) {
        qm::ui::Pictures fresh(d.ui().graphics().renderer(), std::string(QM_CONTENT_DIR) + "/art");
        for (const std::string& path : paths) {
            const auto [w, h] = UsualSize(path);
            benchmark::DoNotOptimize(fresh.Texture(path, w, h));
        }
    }
    state.counters["pictures"] = static_cast<double>(paths.size());
}
BENCHMARK(EveryPictureOnce)->Unit(benchmark::kMillisecond);

void CachedPicture(benchmark::State& state) {
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    qm::test::UiDriver d;
    qm::ui::Pictures& pictures = d.ui().pictures();
    benchmark::DoNotOptimize(pictures.Texture("icon/bread", 64, 64));
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures.Texture("icon/bread", 64, 64));
}
BENCHMARK(CachedPicture);

}  // namespace
