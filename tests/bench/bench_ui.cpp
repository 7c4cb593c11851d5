// Frames in the software renderer: a busy screen of a hundred labels and a few pop-ups, and a
// market's price chart.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/util/log.h"
#include "managers/gui_manager.h"
#include "support/ui_driver.h"
#include "ui/chart.h"

namespace {

// Fills the scene with a hundred labels that all have different text.
class Busy final : public qm::ui::Panel {
public:
    void Build(qm::ui::Node& root) override {
        using namespace qm::ui;
        root.Attach<Image>(Color{226, 210, 178, 255});
        for (int i = 0; i < 100; ++i) {
            Node& n = root.Add("Label" + std::to_string(i));
            // Four columns and 25 rows, with the integer division giving the row. Label 99 is in
            // column 3 and row 24, at x 950 and y 668.
            n.SetRect(20 + static_cast<float>(i % 4) * 310, 20 + static_cast<float>(i / 4) * 27,
                      300, 26);
            n.Attach<Label>(
                "第" + std::to_string(i) + "行：木料 90/120，石材 35/90",
                TextStyle{16, palette::kInk, false, TextStyle::Align::Left, 1.3f, false});
        }
    }
};

// range(0): pop-ups over the labels; range(1): 0 a still screen, 1 a box moving every frame,
// 2 everything drawn anew every frame.
void BusyFrame(benchmark::State& state) {
    const int popups = static_cast<int>(state.range(0));
    const int change = static_cast<int>(state.range(1));
    qm::log::SetMinimumLevel(qm::log::Level::Warning);
    qm::test::UiDriver d;
    qm::GUIManager gui(d.ui());
    d.ui().RegisterScene("Busy", [] { return std::make_unique<Busy>(); });
    d.ui().LoadScene("Busy");
    d.Frame();
    gui.RefreshNewScene(*d.ui().root());
    // The pop-ups add up: 3 shows the alert, the confirmation and the reminder together.
    if (popups > 0) gui.SetAlert("提示", "一段说明文字，用来查看消息框。");
    if (popups > 1) gui.SetConfirm("确认", "要这样做吗？", {}, {});
    if (popups > 2) gui.SetRemind("经验已获得！");
    // Added in all variants, moving or not, so that they differ only in what changes per frame.
    qm::ui::Node& mover = d.ui().root()->Add("Mover");
    mover.Attach<qm::ui::Image>(qm::ui::palette::kGold, 8);
    d.Frame(3);
    // Read after the warm-up frames, so what those rasterise is left out of the average.
    const long before = qm::ui::TextImage::rasterisations();
    float x = 0;
    for (auto _ : state) {
        if (change == 1) {
            // Steps by 3 up to 1002 and then returns to 0, so the box has a new place in every
            // frame.
            x = x > 1000 ? 0 : x + 3;
            mover.SetRect(x, 650, 120, 40);
        }
        if (change == 2) d.ui().graphics().RedrawAll();
        d.ui().Frame(1.0f / 60);
        d.ui().Render();
    }
    // The iteration count is final only after the loop, so the average is worked out here.
    state.counters["rasterised_per_frame"] =
        static_cast<double>(qm::ui::TextImage::rasterisations() - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BusyFrame)
    ->ArgsProduct({{0, 3}, {0, 1, 2}})
    ->ArgNames({"popups", "change"})
    ->Unit(benchmark::kMillisecond);

// Holds one chart with a band and a line, whose values Shift can replace between frames.
class Market final : public qm::ui::Panel {
public:
    void Build(qm::ui::Node& root) override {
        using namespace qm::ui;
        root.Attach<Image>(palette::kParchment);
        Node& node = root.Add("Chart");
        node.SetRect(40, 40, 720, 360);
        // Kept for Shift, which therefore must not be called before Build has run.
        chart = &node.Attach<Chart>();
        chart->yFromZero = false;
        chart->unit = "金币";
        // The order is fixed: Shift writes the band as series 0 and the line as series 1.
        chart->series = {{"卖价区间", palette::kSky, {}, Chart::Series::Kind::Band},
                         {"买价", palette::kWood, {}}};
        Shift(0);
    }
    // The history after `changes` more price changes.
    void Shift(int changes) {
        std::vector<float>& buy = chart->series[1].values;
        std::vector<float>& sell = chart->series[0].values;
        std::vector<float>& lower = chart->series[0].lower;
        // Clearing a vector keeps its storage, so later shifts refill the same memory.
        buy.clear(), sell.clear(), lower.clear();
        for (int i = 0; i < 47; ++i) {
            // Each change moves the window one step along the curve: point 0 after one change has
            // the value that point 1 had before.
            const auto t = static_cast<float>(i + changes);
            buy.push_back(100 + 12 * std::sin(t * 0.35f) + 5 * std::sin(t * 1.3f));
            // The band lies around 80 % of the line's value, 4 to either side: a value of 100
            // gives 84 above and 76 below.
            sell.push_back(buy.back() * 0.8f + 4);
            lower.push_back(buy.back() * 0.8f - 4);
        }
    }
    qm::ui::Chart* chart = nullptr;
};

// A market's price chart, 2 series of 47 points; range(0): 0 the same each frame, 1 a price
// change every frame.
void ChartFrame(benchmark::State& state) {
    const bool changing = state.range(0) == 1;
    qm::test::UiDriver d;
    d.ui().RegisterScene("Market", [] { return std::make_unique<Market>(); });
    d.ui().LoadScene("Market");
    d.Frame(3);
    // Shift belongs to Market, so the scene has to be cast back to its own type.
    auto* market = dynamic_cast<Market*>(d.ui().scene());
    int changes = 0;
    for (auto _ : state) {
        // Counted up before the call, because Shift(0) is what Build has already drawn.
        if (changing) market->Shift(++changes);
        d.ui().Frame(1.0f / 60);
        d.ui().Render();
    }
}
BENCHMARK(ChartFrame)->Arg(0)->Arg(1)->ArgName("changing")->Unit(benchmark::kMicrosecond);

}  // namespace
