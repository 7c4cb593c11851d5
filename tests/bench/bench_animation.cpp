// A frame of the city's weather and production sites in the software renderer: 300 rain
// particles over the whole canvas and 10 animators playing a looping pop, together and
// each alone.
#include <benchmark/benchmark.h>

#include <string>

#include "core/util/log.h"
#include "support/ui_driver.h"
#include "ui/animator.h"
#include "ui/particles.h"

namespace {

class Weather final : public qm::ui::Panel {
public:
    Weather(bool raining, int sites) : raining_(raining), sites_(sites) {}
    void Build(qm::ui::Node& root) override {
        using namespace qm::ui;
        using namespace qm::ui::anim;
        root.Attach<Image>(palette::kLeaf);
        for (int i = 0; i < sites_; ++i) {
            Node& site = root.Add("Site" + std::to_string(i));
            site.SetRect(40 + static_cast<float>(i) * 120, 480, 96, 96);
            site.Attach<Image>(palette::kWood, 8);
            Animate(site,
                    {Clip("BuildFarmSlot", {Scale(0, 1, 0.4f, Ease::BackOut), Fade(0.4f, 1, 0.6f),
                                            Tint(palette::kWood, palette::kGold, 0.8f)})
                         .Loop()})
                ->Fire("BuildFarmSlot");
        }
        Node& sky = root.Add("Sky");
        sky.Stretch();
        rain = &sky.Attach<Particles>(Particles::Rain(), 1);
        rain->look.rate = 600;  // the pool full all the time
        if (raining_) rain->Start(1e6f);
    }
    qm::ui::Particles* rain = nullptr;

private:
    bool raining_;
    int sites_;
};

// range(0): rain or none; range(1): animators.
void RainAndAnimatorsFrame(benchmark::State& state) {
    const bool raining = state.range(0) == 1;
    const int sites = static_cast<int>(state.range(1));
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    qm::test::UiDriver d;
    d.ui().RegisterScene("Weather", [=] { return std::make_unique<Weather>(raining, sites); });
    d.ui().LoadScene("Weather");
    d.Frame(120);
    const auto* scene = dynamic_cast<Weather*>(d.ui().scene());
    for (auto _ : state) {
        d.ui().Frame(1.0f / 60);
        d.ui().Render();
    }
    state.counters["particles"] = static_cast<double>(scene->rain->particles().size());
}
BENCHMARK(RainAndAnimatorsFrame)
    ->Args({1, 10})
    ->Args({1, 0})
    ->Args({0, 10})
    ->ArgNames({"rain", "animators"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
