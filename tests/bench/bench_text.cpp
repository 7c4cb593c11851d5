/*
 * Times laying out, measuring and rasterising Chinese text, and updating labels that stay the
 * same. The first three benchmarks work on one generated paragraph, and all of them share fonts
 * and a software renderer that are opened on first use. Each checks that what it needs was opened
 * and is skipped otherwise. The last one also checks its own premise, by comparing the
 * rasterisation count before and after its loop.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ui/text.h"

namespace qm::ui {
namespace {

// 200 characters of Chinese prose with punctuation, an indent and a colour span.
std::string Paragraph() {
    // Kept as UTF-32 so that `size` and `resize` count characters; in UTF-8 the cut at 200 could
    // fall inside one.
    const std::u32string sentence =
        U"城中的粮仓已经见底，居民们开始抱怨。市场上的小麦价格一天比一天高，商人们却说："
        U"“北边的路被雪封住了，运不进来。”你决定派出一支队伍，去山那边的村子换回一些粮食；";
    std::u32string text = U"　　";
    while (text.size() < 200)
        text += sentence;
    text.resize(200);
    std::string utf8;
    for (char32_t c : text)
        AppendUtf8(utf8, c);
    // Each character here takes three bytes, so 30 bytes are the first ten: the two wide spaces of
    // the indent and eight more. An offset that is not a multiple of three would split a
    // character.
    return "<color='#B84A3A'>" + utf8.substr(0, 30) + "</color>" + utf8.substr(30);
}

// Fonts and a software renderer on a surface, shared by the benchmarks.
struct TextBench {
    std::unique_ptr<Fonts> fonts;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;

    static TextBench& Get() {
        static TextBench bench;
        return bench;
    }

private:
    TextBench() {
        auto opened = Fonts::Open();
        // If the fonts do not open, all three members stay null, which is what the benchmarks test
        // for.
        if (!opened.ok()) return;
        fonts = std::move(opened).value();
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
    }
    // The renderer draws on the surface, so it has to go first.
    ~TextBench() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
};

void BM_LayoutParagraph(benchmark::State& state) {
    TextBench& b = TextBench::Get();
    if (!b.fonts) return state.SkipWithError("no fonts");
    const std::string text = Paragraph();
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutText(*b.fonts, text, {}, 400));
}
BENCHMARK(BM_LayoutParagraph);

void BM_PreferredHeightParagraph(benchmark::State& state) {
    TextBench& b = TextBench::Get();
    if (!b.fonts) return state.SkipWithError("no fonts");
    const std::string text = Paragraph();
    for (auto _ : state)
        benchmark::DoNotOptimize(PreferredHeight(*b.fonts, text, {}, 400));
}
BENCHMARK(BM_PreferredHeightParagraph);

// Layout, rasterising and the texture, at the window's scale given in tenths.
void BM_RasteriseParagraph(benchmark::State& state) {
    TextBench& b = TextBench::Get();
    if (!b.fonts || !b.renderer) return state.SkipWithError("no fonts or renderer");
    const std::string text = Paragraph();
    // Arguments are whole numbers, hence the tenths: 10 gives scale 1 and 20 gives scale 2.
    const float scale = static_cast<float>(state.range(0)) / 10;
    TextImage image;
    for (auto _ : state) {
        // Without this, every pass after the first would find the same text and have nothing to
        // rasterise.
        image.Invalidate();
        if (!image.Update(b.renderer, *b.fonts, text, {}, 400, scale))
            return state.SkipWithError("did not rasterise");
    }
}
BENCHMARK(BM_RasteriseParagraph)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// A frame's worth of labels whose text did not change: nothing is rasterised.
void BM_Update100UnchangedLabels(benchmark::State& state) {
    TextBench& b = TextBench::Get();
    if (!b.fonts || !b.renderer) return state.SkipWithError("no fonts or renderer");
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i)
        texts.push_back("金币 " + std::to_string(1000 + i * 37) + "，居民 57/60");
    std::vector<TextImage> labels(texts.size());
    // The first update of each label does the real work, so it is done before both the timing and
    // the count that follows.
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i].Update(b.renderer, *b.fonts, texts[i], {}, 300, 1);
    const long before = TextImage::rasterisations();
    for (auto _ : state) {
        for (std::size_t i = 0; i < labels.size(); ++i)
            benchmark::DoNotOptimize(labels[i].Update(b.renderer, *b.fonts, texts[i], {}, 300, 1));
    }
    if (TextImage::rasterisations() != before) state.SkipWithError("unchanged labels rasterised");
}
BENCHMARK(BM_Update100UnchangedLabels);

}  // namespace
}  // namespace qm::ui
