/*
 * Lays out and draws line, bar and band series against a value axis, with tick labels, x labels
 * and a legend. The functions in the chart namespace do the arithmetic without a renderer: axis
 * ends, tick texts, positions and the choice of labels that fit. Each frame, Draw gathers the
 * extent of the data and has Arrange fill plot_, the ticks, the text images and the legend places,
 * from which the drawing methods then paint. They rely on Arrange having run first in the same
 * frame, and their order puts lines over bars and bars over bands.
 */
#include "ui/chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "ui/graphics.h"
#include "ui/node.h"

namespace qm::ui {
namespace chart {
namespace {

// Slack for comparing steps and ticks computed in floating point.
constexpr double kSlack = 1e-9;

// The decimals that write `step` exactly (up to 6).
int DecimalsOf(double step) {
    // Multiplies by ten until the value is whole within the tolerance: 0.25 becomes 2.5, then 25,
    // which gives 2 decimals.
    int decimals = 0;
    double scaled = std::fabs(step);
    while (decimals < 6 && std::fabs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, scaled)) {
        scaled *= 10;
        ++decimals;
    }
    return decimals;
}

Axis NiceAxis(double lo, double hi, int intervals, bool fromZero) {
    if (lo > hi) std::swap(lo, hi);
    if (fromZero) lo = std::min(lo, 0.0), hi = std::max(hi, 0.0);
    // A range without height would give equal ends after rounding. A single value of 50 gets room
    // NiceStep(5) = 5 and spans 45 to 55 before rounding; all zeros span 0 to 1 from zero, else -1
    // to 1.
    if (hi - lo <= std::fabs(hi) * kSlack) {
        const double room = lo == 0 ? 1 : NiceStep(std::fabs(lo) / 10);
        hi += room;
        if (!fromZero || lo != 0) lo -= room;
    }
    const double step = NiceStep((hi - lo) / std::max(1, intervals));
    // The ends move outward to whole steps: 0 to 97 in 5 intervals asks for 19.4, gets step 20 and
    // ends at 100. The slack keeps an end that already lies on a multiple from moving one step
    // further: 0.3 / 0.1 comes out just below 3, and a bare floor would give 2.
    return {std::floor(lo / step + kSlack) * step, std::ceil(hi / step - kSlack) * step, step};
}

}  // namespace

std::vector<double> Axis::Ticks() const {
    std::vector<double> ticks;
    if (!(step > 0) || !(max >= min)) return ticks;
    // Ticks start at the first multiple of step not below min, which matters when min is a fixed
    // end: min 3 with step 5 starts at 5. Each value is k * step rather than a running sum, so
    // rounding errors do not build up.
    const double first = std::ceil(min / step - kSlack);
    for (double k = first;; ++k) {
        const double value = k * step;
        // The slack keeps a last tick that rounding has put just above max. The size test ends the
        // list at 101 ticks when step is tiny against the range.
        if (value > max + step * kSlack || ticks.size() > 100) break;
        ticks.push_back(value);
    }
    return ticks;
}

double NiceStep(double rough) {
    if (!(rough > 0) || !std::isfinite(rough)) return 1;
    // base is the power of ten at or below rough. For 19.4 it is 10, and 2 * 10 is the first
    // candidate large enough; for 7 it is 1, none of the four reaches 7, and the result is 10.
    const double base = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 2.5, 5.0}) {
        if (rough <= m * base * (1 + kSlack)) return m * base;
    }
    return 10 * base;
}

void Extent::Add(float value) {
    if (!std::isfinite(value)) return;
    const auto v = static_cast<double>(value);
    // The first value replaces both ends; otherwise the initial zeros would count as data.
    lo = any ? std::min(lo, v) : v;
    hi = any ? std::max(hi, v) : v;
    any = true;
}

Axis ValueAxis(const Extent& extent, std::optional<double> min, std::optional<double> max,
               int intervals, bool fromZero) {
    intervals = std::max(1, intervals);
    double lo = extent.any ? extent.lo : 0, hi = extent.any ? extent.hi : 0;
    if (min) lo = *min;
    if (max) hi = *max;
    // With both ends given, nothing is rounded outward; only the step is chosen.
    if (min && max && *max > *min) return {*min, *max, NiceStep((*max - *min) / intervals)};
    // A fixed min switches fromZero off, since taking in 0 would coarsen the step: 90 to 110 in 5
    // intervals gets step 5, but 0 to 110 would get 25.
    Axis axis = NiceAxis(lo, hi, intervals, fromZero && !min);
    if (min) axis.min = *min;
    if (max) axis.max = *max;
    // A fixed min above all the data leaves no height. With min 100 and data up to 60, both ends
    // come to 100, so max moves up by one step.
    if (axis.max <= axis.min) axis.max = axis.min + axis.step;
    return axis;
}

std::string FormatTick(double value, double step) {
    struct Unit {
        double size;
        const char* name;
    };
    constexpr std::array<Unit, 3> kUnits{{{1e8, "亿"}, {1e4, "万"}, {1, ""}}};
    Unit unit = kUnits.back();
    for (const Unit& u : kUnits) {
        // The unit follows the value and not the step, so one axis can read "5000" and then "1万".
        // Zero matches no entry and keeps the plain unit set above.
        if (std::fabs(value) >= u.size * (1 - kSlack)) {
            unit = u;
            break;
        }
    }
    std::array<char, 64> buffer{};
    // The step is scaled by the same unit to find the decimals: 15000 with step 5000 is 1.5 with
    // step 0.5, so one decimal gives "1.5万".
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value / unit.size,
                      std::chars_format::fixed, DecimalsOf(step / unit.size));
    if (error != std::errc{}) return "?";
    std::string text(buffer.data(), end);
    // Only zeros after a decimal point may go; without this test "100" would shrink to "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative value that rounds to zero is written with its sign.
    if (text == "-0") text = "0";
    return text + unit.name;
}

float Plot::X(int index) const {
    const auto i = static_cast<float>(index);
    // Four slots in a width of 400 are 100 wide, so point 1 lies 150 from the left edge.
    if (slots) return area.x + (i + 0.5f) * Spacing();
    if (count <= 1) return area.x + area.w / 2;
    return area.x + inset + i * Spacing();
}

float Plot::Y(double value) const {
    // An axis without height would divide by zero, so everything lands in the middle.
    if (!(y.max > y.min)) return area.y + area.h / 2;
    const double t = (value - y.min) / (y.max - y.min);
    // Screen y grows downward, hence the subtraction from the bottom. Values beyond the axis land
    // outside the area; callers clamp them or draw under a clip.
    return area.Bottom() - static_cast<float>(t) * area.h;
}

float Plot::Spacing() const {
    if (count <= 0) return area.w;
    if (slots) return area.w / static_cast<float>(count);
    // A single point has no neighbour, and the division below would be by zero.
    if (count == 1) return area.w - 2 * inset;
    return (area.w - 2 * inset) / static_cast<float>(count - 1);
}

Rect BarRect(const Plot& plot, int index, int bar, int bars, double value, float share) {
    if (!std::isfinite(value) || bars <= 0) return {};
    // With spacing 100, share 0.7 and two bars, the group is 70 wide and centred on X(index). Each
    // bar gets 35 less a gap of 2, the first starting 35 left of the centre and the second at the
    // centre.
    const float group = plot.Spacing() * std::clamp(share, 0.05f, 1.0f);
    const float width = group / static_cast<float>(bars);
    // A hairline between the bars of one group.
    const float gap = bars > 1 ? std::min(2.0f, width * 0.15f) : 0;
    const float left = plot.X(index) - group / 2 + static_cast<float>(bar) * width;
    // Bars stand on the axis end nearest 0 when 0 is off the axis: on one from 90 to 110 they
    // start at 90. The clamps need y.min not above y.max.
    const float base = plot.Y(std::clamp(0.0, plot.y.min, plot.y.max));
    const float top = plot.Y(std::clamp(value, plot.y.min, plot.y.max));
    const float x0 = std::round(left), x1 = std::round(left + width - gap);
    // Taking min and max of the two edges gives a negative value, whose bar hangs below the base,
    // a positive height as well.
    const float y0 = std::round(std::min(base, top)), y1 = std::round(std::max(base, top));
    return {x0, y0, std::max(0.0f, x1 - x0), y1 - y0};
}

std::vector<std::vector<Point>> LineRuns(const Plot& plot, std::span<const float> values) {
    std::vector<std::vector<Point>> runs;
    bool open = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) {
            open = false;
            continue;
        }
        // A run opens at the first finite value after a gap: 1, NaN, 3, 4 gives one run of one
        // point and one of two. Points keep their own index, so the gap keeps its width.
        if (!open) runs.emplace_back();
        open = true;
        runs.back().push_back(
            {plot.X(static_cast<int>(i)), plot.Y(static_cast<double>(values[i]))});
    }
    return runs;
}

std::vector<int> ThinLabels(std::span<const float> centres, std::span<const float> widths,
                            float gap) {
    const std::size_t n = std::min(centres.size(), widths.size());
    std::size_t stride = 1;
    // Tries each stride until all neighbouring labels clear the gap. Labels 40 wide centred at 0,
    // 30, 60 and 90 overlap at stride 1; stride 2 leaves 20 between them, so a gap of 8 is met and
    // 0 and 2 are shown. If no stride fits, it ends at n and only the first label remains.
    for (; stride < n; ++stride) {
        bool fits = true;
        for (std::size_t i = 0; fits && i + stride < n; i += stride) {
            const float room =
                (centres[i + stride] - widths[i + stride] / 2) - (centres[i] + widths[i] / 2);
            fits = room >= gap;
        }
        if (fits) break;
    }
    std::vector<int> shown;
    for (std::size_t i = 0; i < n; i += stride)
        shown.push_back(static_cast<int>(i));
    return shown;
}

std::vector<int> StepLabels(int n, float spacing, float room) {
    std::vector<int> steps;
    if (n <= 0) return steps;
    int stride = 1;
    if (spacing > 0) {
        // Strides go 1, 2, 5, 10, 20, 50 and so on until one gives the room. With 30 steps 12
        // apart and room 40, 2 gives 24 and 5 gives 60, so 5 is taken. The bound on base ends the
        // search when even all n steps are too crowded.
        for (int base = 1; static_cast<float>(stride) * spacing < room && base < n; base *= 10) {
            for (const int m : {1, 2, 5}) {
                stride = m * base;
                if (static_cast<float>(stride) * spacing >= room) break;
            }
        }
    } else {
        stride = n;  // one step: nothing to space
    }
    // Step 1 is no multiple of a larger stride, so it needs its own check: at stride 5 and spacing
    // 12 it lies 48 from step 5, which passes for room 40.
    if (stride == 1 || static_cast<float>(stride - 1) * spacing >= room) steps.push_back(1);
    for (int s = std::max(2, stride); s <= n; s += stride)
        steps.push_back(s);
    // A stride above n leaves no multiple to show: 3 steps 1 apart with room 100 end at stride 5.
    // Step 1 is then labelled alone.
    if (steps.empty()) steps.push_back(1);
    return steps;
}

}  // namespace chart

// ---- the widget

namespace {

constexpr Color kUntinted{255, 255, 255, 255};
constexpr float kTickGap = 6;     // between a tick label and the value axis
constexpr float kLabelGap = 4;    // between the x axis and its labels
constexpr float kSwatch = 12;     // a legend item's sample
constexpr float kLegendGap = 16;  // between legend items

std::optional<double> Wide(std::optional<float> v) {
    // An end that is not finite counts as not set, so it never reaches the axis arithmetic.
    if (v && std::isfinite(*v)) return static_cast<double>(*v);
    return std::nullopt;
}

}  // namespace

void Chart::SetPoint(std::size_t seriesIndex, std::size_t pointIndex, float value) {
    if (series.size() <= seriesIndex) series.resize(seriesIndex + 1);
    std::vector<float>& values = series[seriesIndex].values;
    // NaN marks a point without a value: Extent, LineRuns, BarRect and the bands all skip it.
    if (values.size() <= pointIndex)
        values.resize(pointIndex + 1, std::numeric_limits<float>::quiet_NaN());
    values[pointIndex] = value;
}

void Chart::Put(DrawContext& ctx, const TextImage& image, float x, float y) {
    // An image without a texture is neither drawn nor listed in textRects_.
    if (!image.texture()) return;
    const Rect at{std::round(x), std::round(y), image.width(), image.height()};
    ctx.graphics.DrawTexture(image.texture(), at, kUntinted.WithAlpha(ctx.opacity));
    textRects_.push_back(at);
}

Color Chart::ColorOf(std::size_t seriesIndex) const {
    if (seriesIndex < series.size() && series[seriesIndex].color) {
        return *series[seriesIndex].color;
    }
    if (seriesColors.empty()) return palette::kInk;
    // The colour goes by the position in series and wraps around, so unnamed series use up a
    // colour too.
    return seriesColors[seriesIndex % seriesColors.size()];
}

int Chart::PointCount() const {
    // Under Steps, xLabels do not count, so labels left from another mode cannot stretch the axis.
    // Otherwise the longer of labels and data decides.
    std::size_t n = xAxis == XAxis::Steps ? 0 : xLabels.size();
    for (const Series& s : series)
        n = std::max(n, s.values.size());
    return static_cast<int>(n);
}

void Chart::Draw(DrawContext& ctx, const Node& node) {
    const Rect r = node.rect();
    textRects_.clear();
    chart::Extent extent;
    for (const Series& s : series) {
        for (const float v : s.values)
            extent.Add(v);
        if (s.kind != Series::Kind::Band) continue;
        // A lower edge counts only where values has a point at the same index, since DrawBands
        // draws no further than that.
        for (std::size_t i = 0; i < s.lower.size() && i < s.values.size(); ++i)
            extent.Add(s.lower[i]);
    }
    // Without a finite value there is nothing to scale. plot_ is reset so that plot() does not
    // report the area of an earlier frame.
    if (!extent.any) {
        plot_ = {};
        TextStyle style = labelStyle;
        style.align = TextStyle::Align::Center;
        style.wrap = true;
        emptyImage_.Update(ctx.graphics.renderer(), ctx.fonts, emptyText, style, r.w,
                           ctx.graphics.pixelScale());
        Put(ctx, emptyImage_, r.x + (r.w - emptyImage_.width()) / 2,
            r.y + (r.h - emptyImage_.height()) / 2);
        return;
    }
    Arrange(ctx, r, extent);
    if (plot_.area.w < 1 || plot_.area.h < 1) return;
    DrawGrid(ctx);
    // Marks at the ends may stand out of the area; values beyond a fixed end may not.
    const float m = std::max(markSize, lineWidth);
    ctx.graphics.PushClip(
        Rect{plot_.area.x - m, plot_.area.y - m, plot_.area.w + 2 * m, plot_.area.h + 2 * m}
            .Intersect(r));
    DrawBands(ctx);
    DrawBars(ctx);
    DrawLines(ctx);
    // The labels and the legend lie outside the plot's area, so the clip has to end first.
    ctx.graphics.PopClip();
    DrawLabels(ctx);
    if (!unit.empty()) Put(ctx, unitImage_, r.x, r.y);
    DrawLegend(ctx);
}

// Each step here needs the one before. The header's height gives the top, the height between top
// and bottom gives the number of intervals, and the axis gives the ticks; the widest tick label
// then sets the left edge. The x labels come last because they read the finished area, count and
// slots.
void Chart::Arrange(DrawContext& ctx, const Rect& r, const chart::Extent& extent) {
    // Whole pixels: a text's picture is its line height rounded up to output pixels.
    lineHeight_ = std::ceil(static_cast<float>(labelStyle.size) * labelStyle.lineSpacing);
    // The top tick's label is centred on the area's top edge, half of it above.
    const float top = std::round(r.y + ArrangeHeader(ctx, r) + lineHeight_ / 2);
    const float bottom = std::round(r.Bottom() - 1 - kLabelGap - lineHeight_);
    // One interval takes at least 1.8 line heights: with 21-pixel lines, 200 pixels give 200 /
    // 37.8, cut to 5. The lower limit of 1 also covers a chart too low to leave any height.
    const int intervals = std::clamp(static_cast<int>((bottom - top) / (lineHeight_ * 1.8f)), 1, 6);
    plot_.y = chart::ValueAxis(extent, Wide(yMin), Wide(yMax), intervals, yFromZero);
    ticks_ = plot_.y.Ticks();
    tickImages_.resize(ticks_.size());
    float widest = 0;
    for (std::size_t i = 0; i < ticks_.size(); ++i) {
        tickImages_[i].Update(ctx.graphics.renderer(), ctx.fonts,
                              chart::FormatTick(ticks_[i], plot_.y.step), labelStyle, 0,
                              ctx.graphics.pixelScale());
        widest = std::max(widest, tickImages_[i].width());
    }
    const float left = std::round(r.x + widest + kTickGap);
    const float right = std::round(r.Right() - 2);
    plot_.area = {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    plot_.count = PointCount();
    // One bar series is enough to switch the whole chart to slots, so lines and bands drawn with
    // it pass through the middles of the bar groups.
    plot_.slots = xAxis == XAxis::Categories ||
                  std::any_of(series.begin(), series.end(),
                              [](const Series& s) { return s.kind == Series::Kind::Bars; });
    ArrangeXLabels(ctx);
}

// The unit at the top left and the legend at the top right, in rows when it is wide; returns
// the height they take.
float Chart::ArrangeHeader(DrawContext& ctx, const Rect& r) {
    SDL_Renderer* renderer = ctx.graphics.renderer();
    const float scale = ctx.graphics.pixelScale();
    unitImage_.Update(renderer, ctx.fonts, unit, labelStyle, 0, scale);
    legendSeries_.clear();
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (!series[i].name.empty()) legendSeries_.push_back(i);
    }
    // A single named series needs no legend. The arrays below run parallel to legendSeries_, so
    // this has to come before they are sized.
    if (legendSeries_.size() < 2) legendSeries_.clear();
    legendImages_.resize(legendSeries_.size());
    legendAt_.assign(legendSeries_.size(), {});
    std::vector<float> widths;
    for (std::size_t k = 0; k < legendSeries_.size(); ++k) {
        legendImages_[k].Update(renderer, ctx.fonts, series[legendSeries_[k]].name, labelStyle, 0,
                                scale);
        widths.push_back(kSwatch + 4 + legendImages_[k].width());
    }
    // The unit's width is taken from every row, not only the one beside it.
    const float room = r.w - (unit.empty() ? 0 : unitImage_.width() + kLegendGap);
    int rows = 0;
    for (std::size_t k = 0; k < widths.size(); ++rows) {
        std::size_t end = k + 1;  // a row holds one item at least
        float used = widths[k];
        // Fills each row as far as it goes, then aligns it right. Three items 60 wide in a room of
        // 150 put two in the first row, since 60 + 16 + 60 = 136, and the third in the next.
        while (end < widths.size() && used + kLegendGap + widths[end] <= room)
            used += kLegendGap + widths[end++];
        float x = std::round(r.Right() - used);
        for (; k < end; ++k) {
            legendAt_[k] = {x, r.y + static_cast<float>(rows) * lineHeight_};
            x += widths[k] + kLegendGap;
        }
    }
    // The unit shares the first row with the legend, so the taller of the two counts and not their
    // sum.
    const float header =
        std::max(unit.empty() ? 0.0f : lineHeight_, static_cast<float>(rows) * lineHeight_);
    return header > 0 ? header + 2 : 0;
}

void Chart::ArrangeXLabels(DrawContext& ctx) {
    SDL_Renderer* renderer = ctx.graphics.renderer();
    const float scale = ctx.graphics.pixelScale();
    const int n = plot_.count;
    xImages_.resize(static_cast<std::size_t>(n));
    // In from the ends, so that the end marks clear the axis and the end labels the edges.
    const float endRoom = markSize / 2 + 2;
    if (xAxis == XAxis::Steps) {
        stepProbe_.Update(renderer, ctx.fonts, std::to_string(n), labelStyle, 0, scale);
        // The inset has to be set before Spacing() is read below, because it shortens the distance
        // between points. Slots need none, as their centres already lie in from the ends.
        plot_.inset = plot_.slots ? 0 : std::max(endRoom, std::ceil(stepProbe_.width() / 2));
        xShown_.clear();
        const float room = std::max(stepLabelSpacing, stepProbe_.width() + labelGap);
        for (const int step : chart::StepLabels(n, plot_.Spacing(), room)) {
            const auto i = static_cast<std::size_t>(step - 1);
            xImages_[i].Update(renderer, ctx.fonts, std::to_string(step), labelStyle, 0, scale);
            xShown_.push_back(step - 1);
        }
        return;
    }
    std::vector<float> widths, centres;
    float widest = 0;
    for (std::size_t i = 0; i < xImages_.size(); ++i) {
        // Points beyond the given labels get an empty text, so images and points stay matched by
        // index.
        const std::string& text = i < xLabels.size() ? xLabels[i] : std::string();
        xImages_[i].Update(renderer, ctx.fonts, text, labelStyle, 0, scale);
        widths.push_back(xImages_[i].width());
        widest = std::max(widest, xImages_[i].width());
    }
    plot_.inset = plot_.slots ? 0 : std::max(endRoom, std::ceil(widest / 2));
    // The centres come from X(), which uses the inset just set.
    for (int i = 0; i < n; ++i)
        centres.push_back(plot_.X(i));
    xShown_ = chart::ThinLabels(centres, widths, labelGap);
}

void Chart::DrawGrid(DrawContext& ctx) const {
    const Rect& a = plot_.area;
    for (const double t : ticks_) {
        const float y = std::round(plot_.Y(t));
        // A tick on the bottom edge is left out because the axis line is drawn there.
        if (y < a.Bottom() - 0.5f)
            ctx.graphics.FillRect({a.x, y, a.w, 1}, gridColor.WithAlpha(ctx.opacity));
    }
    const Color axis = axisColor.WithAlpha(ctx.opacity);
    // When the axis runs through 0, the zero line is drawn again in the stronger axis colour over
    // its grid line.
    if (plot_.y.min < 0 && plot_.y.max > 0) {
        ctx.graphics.FillRect({a.x, std::round(plot_.Y(0)), a.w, 1}, axis);
    }
    // The axis lines lie just outside the area, and the extra pixel in their lengths closes the
    // corner.
    ctx.graphics.FillRect({a.x - 1, a.y, 1, a.h + 1}, axis);
    ctx.graphics.FillRect({a.x - 1, a.Bottom(), a.w + 1, 1}, axis);
}

void Chart::DrawBands(DrawContext& ctx) const {
    const double base = std::clamp(0.0, plot_.y.min, plot_.y.max);
    const float single = std::max(markSize, lineWidth * 2);
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Series& s = series[i];
        if (s.kind != Series::Kind::Band) continue;
        const std::size_t n = s.values.size();
        const auto upper = [&](std::size_t k) { return static_cast<double>(s.values[k]); };
        const auto lower = [&](std::size_t k) {
            return k < s.lower.size() ? static_cast<double>(s.lower[k]) : base;
        };
        const auto shown = [&](std::size_t k) {
            // The bound comes first, so asking for k + 1 at the last point gives false instead of
            // reading past the end.
            return k < n && std::isfinite(upper(k)) && std::isfinite(lower(k));
        };
        const Color color = ColorOf(i).WithAlpha(bandOpacity * ctx.opacity);
        std::vector<Point> triangles;
        for (std::size_t k = 0; k < n; ++k) {
            const auto at = static_cast<int>(k);
            if (shown(k) && shown(k + 1)) {
                const Point u0{plot_.X(at), plot_.Y(upper(k))};
                const Point u1{plot_.X(at + 1), plot_.Y(upper(k + 1))};
                const Point l0{u0.x, plot_.Y(lower(k))}, l1{u1.x, plot_.Y(lower(k + 1))};
                // Two neighbouring points span a four-sided piece, split into two triangles along
                // the line from u0 to l1. Where either point is missing, the band has a gap.
                triangles.insert(triangles.end(), {u0, u1, l1, u0, l1, l0});
            } else if (shown(k) && (k == 0 || !shown(k - 1))) {
                // A point on its own: a short upright bar.
                const float y0 = plot_.Y(upper(k)), y1 = plot_.Y(lower(k));
                ctx.graphics.FillRect(
                    {plot_.X(at) - single / 2, std::min(y0, y1), single, std::fabs(y1 - y0)},
                    color);
            }
        }
        ctx.graphics.FillTriangles(triangles, color);
    }
}

void Chart::DrawBars(DrawContext& ctx) const {
    // BarRect needs the total to divide a group, so the bar series are counted before the first is
    // drawn.
    const auto bars =
        static_cast<int>(std::count_if(series.begin(), series.end(), [](const Series& s) {
            return s.kind == Series::Kind::Bars;
        }));
    int bar = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Series& s = series[i];
        if (s.kind != Series::Kind::Bars) continue;
        const Color color = ColorOf(i).WithAlpha(ctx.opacity);
        for (std::size_t k = 0; k < s.values.size(); ++k) {
            ctx.graphics.FillRect(chart::BarRect(plot_, static_cast<int>(k), bar, bars,
                                                 static_cast<double>(s.values[k]), barShare),
                                  color);
        }
        // Counts bar series only, so a line or band between them leaves no empty place in the
        // group.
        ++bar;
    }
}

void Chart::DrawLines(DrawContext& ctx) const {
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Series& s = series[i];
        if (s.kind != Series::Kind::Line) continue;
        const Color color = ColorOf(i).WithAlpha(ctx.opacity);
        const std::vector<std::vector<Point>> runs = chart::LineRuns(plot_, s.values);
        for (const std::vector<Point>& run : runs) {
            for (std::size_t k = 0; k + 1 < run.size(); ++k)
                ctx.graphics.DrawLine(run[k], run[k + 1], color, lineWidth);
        }
        // Marks get a second pass so that they lie over all of the series' segments. The radius of
        // m / 2 rounds each square into a dot.
        for (const std::vector<Point>& run : runs) {
            // Without marks, a value on its own still shows as a dot.
            const float m = markSize > 0 ? markSize : (run.size() == 1 ? lineWidth * 2 : 0);
            if (m <= 0) continue;
            for (const Point& p : run)
                ctx.graphics.FillRect({p.x - m / 2, p.y - m / 2, m, m}, color, m / 2);
        }
    }
}

void Chart::DrawLabels(DrawContext& ctx) {
    const Rect& a = plot_.area;
    for (std::size_t i = 0; i < ticks_.size(); ++i) {
        const TextImage& image = tickImages_[i];
        // Centred on the grid line, whose pixel row starts at the rounded position.
        Put(ctx, image, a.x - kTickGap - image.width(),
            std::round(plot_.Y(ticks_[i])) + 0.5f - image.height() / 2);
    }
    // Only the shown indices are read; under Steps the other images may still hold the text of an
    // earlier frame.
    for (const int i : xShown_) {
        const TextImage& image = xImages_[static_cast<std::size_t>(i)];
        Put(ctx, image, plot_.X(i) - image.width() / 2, a.Bottom() + 1 + kLabelGap);
    }
}

void Chart::DrawLegend(DrawContext& ctx) {
    for (std::size_t k = 0; k < legendSeries_.size(); ++k) {
        // legendSeries_ turns a legend place into an index in series, so the sample keeps the
        // plotted colour even when unnamed series are skipped.
        const Series& s = series[legendSeries_[k]];
        const Color color = ColorOf(legendSeries_[k]).WithAlpha(ctx.opacity);
        const Point at = legendAt_[k];
        const float mid = std::round(at.y + lineHeight_ / 2);
        const Rect swatch{at.x, mid - kSwatch / 2, kSwatch, kSwatch};
        switch (s.kind) {
            case Series::Kind::Line:
                ctx.graphics.FillRect({at.x, mid - std::round(lineWidth / 2), kSwatch, lineWidth},
                                      color);
                if (markSize > 0) {
                    ctx.graphics.FillRect(
                        {swatch.Center().x - markSize / 2, mid - markSize / 2, markSize, markSize},
                        color, markSize / 2);
                }
                break;
            case Series::Kind::Bars:
                ctx.graphics.FillRect(swatch, color);
                break;
            case Series::Kind::Band:
                ctx.graphics.FillRect(swatch, color.WithAlpha(bandOpacity));
                ctx.graphics.StrokeRect(swatch, color);
                break;
        }
        Put(ctx, legendImages_[k], at.x + kSwatch + 4, at.y);
    }
}

}  // namespace qm::ui
