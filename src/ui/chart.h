#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui/geometry.h"
#include "ui/text.h"
#include "ui/widget.h"

namespace qm::ui {

// Where a chart puts things, apart from drawing them.
namespace chart {

// A value axis from min to max, with ticks at the multiples of step between them.
struct Axis {
    double min = 0;
    double max = 1;
    double step = 1;
    std::vector<double> Ticks() const;
};

// The smallest of 1, 2, 2.5 and 5 × 10^n that is not below rough (1 when rough is not a
// positive number).
double NiceStep(double rough);

// The lowest and highest finite value seen; NaN and infinities are left out.
struct Extent {
    double lo = 0;
    double hi = 0;
    bool any = false;
    void Add(float value);
};

// An axis over the extent in about `intervals` nice steps, widened to whole steps; from zero,
// the range takes in 0. A given end is kept exactly, the steps running between the ends. A
// range of one value gets room around it.
Axis ValueAxis(const Extent& extent, std::optional<double> min, std::optional<double> max,
               int intervals, bool fromZero);

// A tick's text: the decimals the step needs with none trailing, and "1.2万" from 10 000 and
// "3亿" from 100 000 000 up.
std::string FormatTick(double value, double step);

// Where values land in a plot's area.
struct Plot {
    Rect area;
    Axis y;
    int count = 0;       // points or groups along x
    bool slots = false;  // point i in the middle of the i-th of `count` equal slots; else the
                         // first at the left end and the last at the right one, `inset` in
    float inset = 0;

    float X(int index) const;
    float Y(double value) const;
    // The room of one point along x: its slot, or the distance to the next point.
    float Spacing() const;
};

// The `bar`-th of `bars` side by side in group `index`, filling `share` of the slot, from 0 (or
// the axis end nearest it) to the value, in whole pixels; empty for a value that is not finite.
Rect BarRect(const Plot& plot, int index, int bar, int bars, double value, float share);

// The pieces of a line: runs of consecutive finite values, as points. A NaN or an infinite
// value leaves a gap.
std::vector<std::vector<Point>> LineRuns(const Plot& plot, std::span<const float> values);

// Which of the labels centred at ascending `centres` to show: every k-th from the first, for the
// smallest k at which neighbours stay `gap` apart.
std::vector<int> ThinLabels(std::span<const float> centres, std::span<const float> widths,
                            float gap);

// Which of the steps 1..n to label when steps are `spacing` apart and labelled ones want `room`
// between them: the multiples of the smallest 1-2-5 stride that gives it, and step 1 when it
// keeps that room from the first multiple.
std::vector<int> StepLabels(int n, float spacing, float room);

}  // namespace chart

// One or more data series over steps, named x labels (months, dates) or categories, with a
// value axis. A screen sets the fields; each frame draws what they hold, laying out and
// rasterising labels only when they change.
class Chart final : public Widget {
public:
    struct Series {
        enum class Kind : std::uint8_t {
            Line,  // a polyline with a mark at each point
            Bars,  // several bar series stand side by side in each group
            Band,  // a translucent area from `lower` up to `values`, under the lines
        };
        Series() = default;
        Series(std::string label, std::optional<Color> tint, std::vector<float> points,
               Kind how = Kind::Line, std::vector<float> lowerEdge = {})
            : name(std::move(label)),
              color(tint),
              values(std::move(points)),
              kind(how),
              lower(std::move(lowerEdge)) {}

        std::string name;            // shown in the legend when more than one series is named
        std::optional<Color> color;  // none: the chart's seriesColors in turn
        std::vector<float> values;
        Kind kind = Kind::Line;
        std::vector<float> lower;  // of a band; where missing, it starts at 0 as bars do
    };
    enum class XAxis : std::uint8_t {
        Steps,       // points are steps 1..n; a few are labelled
        Named,       // xLabels name the points (months, dates); thinned out when crowded
        Categories,  // one group per xLabels entry, labelled under it (thinned only when crowded)
    };

    std::vector<Series> series;
    XAxis xAxis = XAxis::Steps;
    std::vector<std::string> xLabels;
    bool yFromZero = true;      // false: the axis starts near the lowest value (prices)
    std::optional<float> yMin;  // a fixed end; values beyond it are cut off
    std::optional<float> yMax;
    std::string unit;  // above the value axis, e.g. "金币"
    std::string emptyText = "暂无数据";

    // The look.
    TextStyle labelStyle{15, palette::kInk, false, TextStyle::Align::Left, 1.35f, false};
    Color axisColor = palette::kInk.WithAlpha(0.6f);
    Color gridColor = palette::kInk.WithAlpha(0.12f);
    std::vector<Color> seriesColors{palette::kWood, palette::kLeaf, palette::kBrick, palette::kSky,
                                    palette::kGold};
    float lineWidth = 2;
    float markSize = 6;     // of a line's point marks; 0 for none
    float barShare = 0.7f;  // of a group's slot that its bars fill
    float bandOpacity = 0.35f;
    float labelGap = 8;           // at least between neighbouring x labels
    float stepLabelSpacing = 40;  // at least between labelled steps

    // Sets one data point, adding series and points as needed (new points have no value, new
    // series are lines).
    void SetPoint(std::size_t seriesIndex, std::size_t pointIndex, float value);
    const char* Kind() const override { return "Chart"; }

    void Draw(DrawContext& ctx, const Node& node) override;

    // Where the last frame drew; an empty area when it showed emptyText.
    const chart::Plot& plot() const { return plot_; }
    // The rectangles of the texts the last frame drew, to check that none is cut or overlaps.
    const std::vector<Rect>& textRects() const { return textRects_; }
    Color ColorOf(std::size_t seriesIndex) const;

private:
    int PointCount() const;
    void Arrange(DrawContext& ctx, const Rect& r, const chart::Extent& extent);
    float ArrangeHeader(DrawContext& ctx, const Rect& r);
    void ArrangeXLabels(DrawContext& ctx);
    void DrawGrid(DrawContext& ctx) const;
    void DrawBands(DrawContext& ctx) const;
    void DrawBars(DrawContext& ctx) const;
    void DrawLines(DrawContext& ctx) const;
    void DrawLabels(DrawContext& ctx);
    void DrawLegend(DrawContext& ctx);
    void Put(DrawContext& ctx, const TextImage& image, float x, float y);

    chart::Plot plot_;
    std::vector<double> ticks_;
    std::vector<TextImage> tickImages_;
    std::vector<TextImage> xImages_;  // one a point; only the shown ones are kept up to date
    std::vector<int> xShown_;
    TextImage stepProbe_;  // the widest step label, to measure
    std::vector<std::size_t> legendSeries_;
    std::vector<TextImage> legendImages_;
    std::vector<Point> legendAt_;  // each item's top-left
    TextImage unitImage_;
    TextImage emptyImage_;
    std::vector<Rect> textRects_;
    float lineHeight_ = 0;
};

}  // namespace qm::ui
