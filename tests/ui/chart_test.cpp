/*
 * Checks charts from their arithmetic up to their pixels. Functions in chart:: come first:
 * choosing a step, spanning values with an axis, formatting ticks, placing points and bars and
 * thinning labels, partly as tables of cases fed to parameterised tests. The drawing tests then go
 * through Canvas, which opens a headless interface, and compare single pixels with expected
 * colours. Those for Graphics clear, draw and end a frame themselves. Those for Chart set its
 * fields, run d.Frame() and only then read plot(), textRects() or pixels, since these reflect the
 * last frame and not the fields as they stand.
 */
#include "ui/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/ui_driver.h"

namespace qm::ui {

// Readable rectangles in failures; internal, so no other test's printer clashes with it.
static void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

// Marks a missing value in chart data. The cases below expect an infinity to be left out in the
// same way.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- the value axis

struct StepCase {
    const char* name;
    double rough, want;
    // gtest finds this through the argument's type and prints the case's name in a failure, where
    // it would otherwise print the raw bytes of the struct.
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class NiceSteps : public ::testing::TestWithParam<StepCase> {};

// The rough step is rounded up to the next of 1, 2, 2.5, 5 or 10 at its own power of ten: 0.021 is
// 2.1 hundredths and becomes 0.025, 12 becomes 20, and an exact 1 stays 1. Zero, a negative number
// and NaN fall back to 1, so a caller still gets a positive step.
TEST_P(NiceSteps, AreOneTwoTwoAndAHalfOrFiveTimesAPowerOfTen) {
    EXPECT_DOUBLE_EQ(chart::NiceStep(GetParam().rough), GetParam().want);
}

// The last argument generates the test names. gtest requires them to be unique within the suite
// and made of letters, digits and underscores, which limits what a case may be called.
INSTANTIATE_TEST_SUITE_P(
    Chart, NiceSteps,
    ::testing::Values(StepCase{"One", 1, 1}, StepCase{"BelowOne", 0.7, 1},
                      StepCase{"JustAboveOne", 1.01, 2}, StepCase{"ToTwoAndAHalf", 2.2, 2.5},
                      StepCase{"ToFive", 3, 5}, StepCase{"ToTen", 7, 10}, StepCase{"Tens", 12, 20},
                      StepCase{"Hundredths", 0.021, 0.025}, StepCase{"Millions", 1e6, 1e6},
                      StepCase{"Zero", 0, 1}, StepCase{"Negative", -3, 1},
                      StepCase{"NaN", std::numeric_limits<double>::quiet_NaN(), 1}),
    test::CaseName{});

struct AxisCase {
    const char* name;
    std::vector<float> values;
    // An empty end is chosen by the axis. A given one is kept as it is, even where values lie
    // beyond it: FixedEnds stops at 200 although one value is 250.
    std::optional<double> min, max;
    // A target, not a limit: BelowZero asks for 5 and gets 6, because both ends are widened to
    // whole steps.
    int intervals;
    // Makes an axis with a free bottom include zero. A fixed bottom wins over it, as FixedBottom
    // shows by starting at 40.
    bool fromZero;
    std::vector<double> ticks;  // from the axis' min to its max
    friend void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }
};

class ValueAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ValueAxes, SpanTheValuesInNiceSteps) {
    const AxisCase& c = GetParam();
    chart::Extent extent;
    // Add leaves out NaN and infinities, so the extent can still be empty after the loop. NoValues
    // covers that: the axis must then run from 0 to 1.
    for (const float v : c.values)
        extent.Add(v);
    const chart::Axis axis = chart::ValueAxis(extent, c.min, c.max, c.intervals, c.fromZero);
    const std::vector<double> ticks = axis.Ticks();
    // Has to stop the test on a mismatch, because the loop below uses one index for both vectors.
    ASSERT_EQ(ticks.size(), c.ticks.size()) << "step " << axis.step;
    // Ticks such as 0.3 have no exact binary form, so the comparison leaves room for rounding.
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ(axis.min, c.ticks.front());
    EXPECT_DOUBLE_EQ(axis.max, c.ticks.back());
}

// The span over the wanted intervals gives the rough step, and free ends then move outwards to
// multiples of the nice one. WidenedToAWholeStep: 101 / 5 = 20.2, so the step is 25 and the top
// 125. PricesBetweenSteps: 14.7 / 4 = 3.675, so the step is 5 and 93.2 to 107.9 becomes 90 to 110.
// Equal values have no span of their own and still need an axis with room: two fives from their
// minimum get 4.5 to 5.5.
INSTANTIATE_TEST_SUITE_P(
    Chart, ValueAxes,
    ::testing::Values(
        AxisCase{"FromZero", {12, 100}, {}, {}, 5, true, {0, 20, 40, 60, 80, 100}},
        AxisCase{"WidenedToAWholeStep", {3, 101}, {}, {}, 5, true, {0, 25, 50, 75, 100, 125}},
        AxisCase{
            "PricesFromTheirMinimum", {95, 105}, {}, {}, 4, false, {95, 97.5, 100, 102.5, 105}},
        AxisCase{"PricesBetweenSteps", {93.2f, 107.9f}, {}, {}, 4, false, {90, 95, 100, 105, 110}},
        AxisCase{"Fractions", {0.05f, 0.37f}, {}, {}, 4, true, {0, 0.1, 0.2, 0.3, 0.4}},
        AxisCase{"BelowZero", {-35, 12}, {}, {}, 5, true, {-40, -30, -20, -10, 0, 10, 20}},
        AxisCase{"OnlyZeros", {0, 0}, {}, {}, 4, true, {0, 0.25, 0.5, 0.75, 1}},
        AxisCase{"AllEqualFromZero", {5, 5}, {}, {}, 4, true, {0, 2, 4, 6}},
        AxisCase{"AllEqualFromTheirMinimum", {5, 5}, {}, {}, 2, false, {4.5, 5, 5.5}},
        AxisCase{"OneLargeValue", {1234}, {}, {}, 4, false, {1000, 1100, 1200, 1300, 1400, 1500}},
        AxisCase{"NaNAndInfinityLeftOut", {kNaN, 4, kInf, -kInf, 9}, {}, {}, 2, true, {0, 5, 10}},
        AxisCase{"NoValues", {kNaN}, {}, {}, 1, true, {0, 1}},
        AxisCase{"FixedEnds", {3, 250}, 0.0, 200.0, 4, true, {0, 50, 100, 150, 200}},
        AxisCase{"FixedTopFromZero", {30, 40}, {}, 100.0, 5, true, {0, 20, 40, 60, 80, 100}},
        AxisCase{"FixedBottom", {50, 87}, 40.0, {}, 4, true, {40, 60, 80, 100}}),
    test::CaseName{});

TEST(ChartAxis, KeepsFixedEndsThatAreOffTheSteps) {
    chart::Extent extent;
    extent.Add(10);
    // The span of 14 over 4 intervals is 3.5, which gives a step of 5. Ticks stay on multiples of
    // the step inside the fixed ends, so neither 3 nor 17 has one.
    const chart::Axis axis = chart::ValueAxis(extent, 3.0, 17.0, 4, true);
    EXPECT_EQ(axis.min, 3);
    EXPECT_EQ(axis.max, 17);
    EXPECT_EQ(axis.Ticks(), (std::vector<double>{5, 10, 15}));
}

struct TickCase {
    const char* name;
    double value, step;
    const char* text;
    friend void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }
};

class TickTexts : public ::testing::TestWithParam<TickCase> {};

// The text is rounded to suit the step and loses trailing zeros: 0.1 + 0.2 is slightly more than
// 0.3 but reads 0.3, and -1e-12 at a step of 0.1 reads 0 without a minus sign. From 10000 on the
// value is counted in 万 (ten thousands), so 12500 reads 1.25万, and 1.5e8 is counted in 亿 (hundred
// millions).
TEST_P(TickTexts, AreCompact) {
    EXPECT_EQ(chart::FormatTick(GetParam().value, GetParam().step), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Chart, TickTexts,
                         ::testing::Values(TickCase{"Zero", 0, 20, "0"},
                                           TickCase{"Whole", 120, 20, "120"},
                                           TickCase{"Half", 97.5, 2.5, "97.5"},
                                           TickCase{"NoTrailingZeros", 100, 2.5, "100"},
                                           TickCase{"SumOfTenths", 0.1 + 0.2, 0.1, "0.3"},
                                           TickCase{"Hundredths", 0.25, 0.05, "0.25"},
                                           TickCase{"Negative", -40, 10, "-40"},
                                           TickCase{"NoNegativeZero", -1e-12, 0.1, "0"},
                                           TickCase{"BelowTenThousand", 7500, 2500, "7500"},
                                           TickCase{"TenThousand", 10000, 2500, "1万"},
                                           TickCase{"TenThousands", 12500, 2500, "1.25万"},
                                           TickCase{"TenThousandsNegative", -15000, 5000, "-1.5万"},
                                           TickCase{"HundredMillions", 1.5e8, 5e7, "1.5亿"}),
                         test::CaseName{});

// ---- positions in the plot

chart::Plot APlot(int count, bool slots, float inset = 0) {
    chart::Plot plot;
    // The area spans 100 to 500 across and 50 to 250 down. With an axis from 0 to 100 that makes 2
    // pixels for each unit of value, which the expected numbers below rely on.
    plot.area = {100, 50, 400, 200};
    plot.y = {0, 100, 20};
    plot.count = count;
    plot.slots = slots;
    plot.inset = inset;
    return plot;
}

// With points at the ends, the inset comes off both sides: 110 to 490 in four gaps of 95, so point
// 2 is at 300. With slots, 400 / 4 gives slots 100 wide and a first centre at 150. A lone point
// has no gap to divide by and goes to the middle. Y grows downwards, so 25 lies 50 pixels above
// the bottom, at 200.
TEST(ChartPlot, PutsPointsAtTheEndsOrInTheMiddleOfTheirSlots) {
    const chart::Plot ends = APlot(5, false, 10);
    EXPECT_FLOAT_EQ(ends.X(0), 110);
    EXPECT_FLOAT_EQ(ends.X(2), 300);
    EXPECT_FLOAT_EQ(ends.X(4), 490);
    const chart::Plot slots = APlot(4, true);
    EXPECT_FLOAT_EQ(slots.X(0), 150);
    EXPECT_FLOAT_EQ(slots.X(3), 450);
    EXPECT_FLOAT_EQ(APlot(1, false, 10).X(0), 300);
    EXPECT_FLOAT_EQ(ends.Y(0), 250);
    EXPECT_FLOAT_EQ(ends.Y(100), 50);
    EXPECT_FLOAT_EQ(ends.Y(25), 200);
}

// BarRect takes the group, the bar's index in it, the number of bars, the value and the share of
// the slot that the bars fill. A hairline 2 wide is taken from each of two bars, leaving 28 of 30,
// while a single bar keeps the full 60.
TEST(ChartPlot, StandsBarsOfAGroupSideBySideFromZero) {
    const chart::Plot plot = APlot(4, true);  // slots 100 wide, centres at 150, 250, …
    // 60 of the second slot, two bars of 30 with a hairline between them.
    EXPECT_EQ(chart::BarRect(plot, 1, 0, 2, 50, 0.6f), (Rect{220, 150, 28, 100}));
    EXPECT_EQ(chart::BarRect(plot, 1, 1, 2, 50, 0.6f), (Rect{250, 150, 28, 100}));
    // Beyond the axis' top a bar stops there; no value, no bar.
    EXPECT_EQ(chart::BarRect(plot, 0, 0, 1, 150, 0.6f).y, 50);
    EXPECT_EQ(chart::BarRect(plot, 0, 0, 1, kNaN, 0.6f).w, 0);
    chart::Plot both = plot;
    // Zero is now halfway up, at y 150. The bar for -25 hangs down from there by 25 * 2 = 50
    // pixels, so its rectangle starts at the zero line and keeps a positive height.
    both.y = {-50, 50, 25};
    EXPECT_EQ(chart::BarRect(both, 0, 0, 1, -25, 0.6f), (Rect{120, 150, 60, 50}));
}

// NaN and infinity both end a run, and the values between them stay together: {10}, {30, 40} and
// {60}. A run may hold a single point, which the caller has to expect.
TEST(ChartPlot, BreaksALineWhereAValueIsMissing) {
    const chart::Plot plot = APlot(6, false, 0);
    const std::vector<float> values{10, kNaN, 30, 40, kInf, 60};
    const std::vector<std::vector<Point>> runs = chart::LineRuns(plot, values);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].size(), 1u);
    EXPECT_EQ(runs[1].size(), 2u);
    EXPECT_EQ(runs[2].size(), 1u);
    // Points keep the x of their own index across a gap: 400 / 5 = 80 apart, so index 3 is at 100
    // + 240 = 340, and 40 lies at 250 - 80 = 170.
    EXPECT_EQ(runs[1][1], (Point{340, 170}));
}

// ---- which labels fit

struct ThinCase {
    const char* name;
    int count;
    float spacing, width;
    int stride;
    friend void PrintTo(const ThinCase& c, std::ostream* os) { *os << c.name; }
};

class Thinning : public ::testing::TestWithParam<ThinCase> {};

// Labels of equal width need their width plus the gap of 8 between centres. With a width of 40
// that is 48: at a spacing of 13, three steps give 39 and four give 52, so the stride is 4. A
// spacing of exactly 38 still fits labels of 30, while 37.5 doubles the stride.
TEST_P(Thinning, ShowsEveryKthLabelWithRoomBetween) {
    const ThinCase& c = GetParam();
    std::vector<float> centres, widths;
    for (int i = 0; i < c.count; ++i) {
        centres.push_back(20 + static_cast<float>(i) * c.spacing);
        widths.push_back(c.width);
    }
    std::vector<int> want;
    for (int i = 0; i < c.count; i += c.stride)
        want.push_back(i);
    EXPECT_EQ(chart::ThinLabels(centres, widths, 8), want);
}

INSTANTIATE_TEST_SUITE_P(Chart, Thinning,
                         ::testing::Values(ThinCase{"MonthsThatFit", 12, 50, 30, 1},
                                           ThinCase{"JustFitting", 12, 38, 30, 1},
                                           ThinCase{"JustNot", 12, 37.5f, 30, 2},
                                           ThinCase{"Dates", 47, 13, 40, 4},
                                           ThinCase{"OneLabel", 1, 10, 300, 1},
                                           ThinCase{"NoLabels", 0, 10, 30, 1}),
                         test::CaseName{});

// Labels 1 and 2 would need 15 + 40 + 8 = 63 between centres but have 50. The stride is the same
// along the whole axis, so label 1 goes although it has room beside label 0.
TEST(ChartLabels, OneWideLabelThinsAllOfThem) {
    const std::vector<float> centres{0, 50, 100, 150}, widths{30, 30, 80, 30};
    EXPECT_EQ(chart::ThinLabels(centres, widths, 8), (std::vector<int>{0, 2}));
}

struct StepLabelCase {
    const char* name;
    int n;
    float spacing;
    std::vector<int> want;
    friend void PrintTo(const StepLabelCase& c, std::ostream* os) { *os << c.name; }
};

class StepLabelling : public ::testing::TestWithParam<StepLabelCase> {};

// Labels must be at least 40 apart and their stride is a round number. At a spacing of 13, a
// stride of 4 would do with 52, but 5 is taken. Step 1 is shown as well unless it is too near the
// first multiple: at a spacing of 30, steps 1 and 2 are only 30 apart, so 1 is dropped. Where the
// stride exceeds the number of steps, as 50 does for 47, step 1 is left alone.
TEST_P(StepLabelling, LabelsOneAndMultiplesOfAStride) {
    EXPECT_EQ(chart::StepLabels(GetParam().n, GetParam().spacing, 40), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Chart, StepLabelling,
    ::testing::Values(StepLabelCase{"AllFit", 5, 60, {1, 2, 3, 4, 5}},
                      StepLabelCase{"PriceHistory", 47, 13, {1, 5, 10, 15, 20, 25, 30, 35, 40, 45}},
                      StepLabelCase{"OneTooCloseToTheFirstMultiple", 12, 30, {2, 4, 6, 8, 10, 12}},
                      StepLabelCase{"Hundreds", 100, 1, {1, 50, 100}},
                      StepLabelCase{"NoMultipleInRange", 47, 1, {1}},
                      StepLabelCase{"OneStep", 1, 500, {1}}, StepLabelCase{"NoSteps", 0, 10, {}}),
    test::CaseName{});

// ---- drawing

struct Rgb {
    // A colour without opacity, which is what can be read back from the window and compared.
    int r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
    friend std::ostream& operator<<(std::ostream& os, Rgb c) {
        return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// Drops the opacity, so the result matches a pixel only where an opaque colour covers it fully.
Rgb Of(Color c) {
    return {c.r, c.g, c.b};
}

// c over the background at the given opacity, as the renderer blends it.
Rgb Over(Color c, Color background, float alpha) {
    // Rounds to the nearest level instead of cutting off: 201 over 100 at 0.5 is 150.5 and gives
    // 151.
    auto mix = [&](int a, int b) {
        return static_cast<int>(
            std::lround(static_cast<float>(a) * alpha + static_cast<float>(b) * (1 - alpha)));
    };
    return {mix(c.r, background.r), mix(c.g, background.g), mix(c.b, background.b)};
}

// For blended pixels, where rounding may move a channel by a few levels. Opaque colours are
// compared exactly instead.
bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A headless interface at a UI scale, its scene on parchment, and the pixels it drew.
class Canvas {
public:
    // The scene is opened before its root is used. The parchment on the root is the background
    // that kPaper stands for in the chart tests.
    explicit Canvas(float scale = 1) : d(scale) {
        d.OpenEmptyScene();
        d.ui().root()->Attach<Image>(palette::kParchment);
    }
    Node& Root() { return *d.ui().root(); }
    // Takes logical coordinates at either scale. The node is also remembered, so that a test can
    // go through all charts it added; the returned chart can be filled until the next frame is
    // run.
    Chart& AddChart(const Rect& r) {
        Node& node = Root().Add("Chart");
        node.SetRect(r.x, r.y, r.w, r.h);
        charts.push_back(&node);
        return node.Attach<Chart>();
    }
    // The pixel at a logical point.
    Rgb At(float x, float y) {
        const SDL_Surface* s = d.window().surface();
        // The scale is derived from the surface itself, so tests give the same logical points at
        // scale 1 and 2. At scale 2 the point 99.25 falls on output row 198.
        const float scale = static_cast<float>(s->w) / kCanvasWidth;
        const int px = static_cast<int>(std::floor(x * scale));
        const int py = static_cast<int>(std::floor(y * scale));
        // The pitch counts bytes and may include padding, so it is divided by the 4 bytes of a
        // pixel and used in place of the width. Red is read from bits 16 to 23, which presumes a
        // 32-bit surface in that layout. The point has to lie on the canvas.
        const Uint32 p = static_cast<const Uint32*>(s->pixels)[py * (s->pitch / 4) + px];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
    Graphics& graphics() { return d.ui().graphics(); }

    test::UiDriver d;
    std::vector<Node*> charts;
};

const Rgb kPaper = Of(palette::kParchment);

// A width of 4 around y 100 covers rows 98 to 101. Sampling at row centres tests each of them and
// the first row outside on either side.
TEST(ChartGraphics, ALineCoversItsWidthAndNoMore) {
    Canvas c;
    Graphics& g = c.graphics();
    g.Clear(palette::kParchment);
    g.DrawLine({100, 100}, {200, 100}, palette::kBrick, 4);
    g.DrawLine({300, 300}, {400, 400}, palette::kLeaf, 3);
    g.EndFrame();
    for (const float y : {98.5f, 99.5f, 100.5f, 101.5f})
        EXPECT_EQ(c.At(150, y), Of(palette::kBrick)) << y;
    EXPECT_EQ(c.At(150, 97.5f), kPaper);
    EXPECT_EQ(c.At(150, 102.5f), kPaper);
    // On the diagonal the line's middle is covered, while the two points beside it are 8 / √2,
    // about 5.7, away from it and well outside the half width of 1.5.
    EXPECT_EQ(c.At(350, 350), Of(palette::kLeaf));
    EXPECT_EQ(c.At(354, 346), kPaper);
    EXPECT_EQ(c.At(346, 354), kPaper);
}

TEST(ChartGraphics, ALineAtScaleTwoCoversTwiceThePixels) {
    Canvas c(2);
    Graphics& g = c.graphics();
    g.Clear(palette::kParchment);
    g.DrawLine({100, 100}, {200, 100}, palette::kBrick, 2);
    g.EndFrame();
    // Logical rows 99 and 100: output rows 198 to 201.
    for (const float y : {99.25f, 99.75f, 100.25f, 100.75f})
        EXPECT_EQ(c.At(150, y), Of(palette::kBrick)) << y;
    // These points fall on output rows 197 and 202, the first ones outside the line.
    EXPECT_EQ(c.At(150, 98.75f), kPaper);
    EXPECT_EQ(c.At(150, 101.25f), kPaper);
}

TEST(ChartGraphics, TrianglesSharingAnEdgeBlendOnce) {
    Canvas c;
    Graphics& g = c.graphics();
    g.Clear(palette::kParchment);
    // Two triangles that meet along the diagonal from (100, 100) to (200, 200). If both painted
    // the pixels on it, the half transparent colour would be blended twice there and show as a
    // darker or lighter seam.
    const std::vector<Point> square{{100, 100}, {200, 100}, {200, 200},
                                    {100, 100}, {200, 200}, {100, 200}};
    g.FillTriangles(square, palette::kSky.WithAlpha(0.5f));
    const std::vector<Point> hexagon{{400, 100}, {450, 120}, {450, 180},
                                     {400, 200}, {350, 180}, {350, 120}};
    g.FillPolygon(hexagon, palette::kWood);
    g.EndFrame();
    const Rgb half = Over(palette::kSky, palette::kParchment, 0.5f);
    for (const float t : {110.5f, 150.5f, 189.5f}) {
        EXPECT_TRUE(Near(c.At(t, t), half)) << t << " " << c.At(t, t);  // the shared edge
        // The other diagonal crosses both triangles, so their insides must have the same colour as
        // the shared edge.
        EXPECT_TRUE(Near(c.At(t, 300 - t), half)) << t;
    }
    EXPECT_EQ(c.At(99.5f, 150), kPaper);
    EXPECT_EQ(c.At(400, 150), Of(palette::kWood));
    EXPECT_EQ(c.At(449, 150), Of(palette::kWood));
    EXPECT_EQ(c.At(355, 105), kPaper);  // outside the cut corner
}

TEST(ChartGraphics, ClippingCutsLinesAndTriangles) {
    Canvas c;
    Graphics& g = c.graphics();
    g.Clear(palette::kParchment);
    // The clip leaves x and y from 100 to 200. Both shapes reach beyond it, and each paper pixel
    // checked below would be painted without it.
    g.PushClip({100, 100, 100, 100});
    g.DrawLine({50, 150}, {250, 150}, palette::kBrick, 4);
    const std::vector<Point> triangle{{150, 120}, {250, 320}, {50, 320}};
    g.FillTriangles(triangle, palette::kLeaf);
    g.PopClip();
    g.EndFrame();
    // Sampled at x 120 because the triangle, drawn later, covers the line further in: at y 150 it
    // spans 135 to 165.
    EXPECT_EQ(c.At(120, 150), Of(palette::kBrick));
    EXPECT_EQ(c.At(150, 190), Of(palette::kLeaf));
    EXPECT_EQ(c.At(90, 150), kPaper);
    EXPECT_EQ(c.At(210, 150), kPaper);
    EXPECT_EQ(c.At(150, 210), kPaper);
}

TEST(ChartGraphics, OnlyAChangedLineIsDrawnAgain) {
    Canvas c;
    Graphics& g = c.graphics();
    // Repeats the same drawing with only the first line movable, so the damage of a frame comes
    // from that line alone.
    const auto frame = [&](float y) {
        g.Clear(palette::kParchment);
        g.DrawLine({100, y}, {300, y + 50}, palette::kBrick, 3);
        g.DrawLine({600, 500}, {700, 600}, palette::kLeaf, 3);
        g.EndFrame();
    };
    frame(100);
    frame(100);
    EXPECT_EQ(g.lastDamage().w, 0);
    frame(120);
    const Rect damage = g.lastDamage();
    // Both places of the moved line, and not the line that stayed.
    EXPECT_LE(damage.x, 98);
    EXPECT_LE(damage.y, 98);
    EXPECT_GE(damage.Right(), 302);
    EXPECT_GE(damage.Bottom(), 172);
    // The upper bounds leave some room for the line's edge but exclude the second line, which
    // starts at (600, 500).
    EXPECT_LT(damage.Right(), 320);
    EXPECT_LT(damage.Bottom(), 190);
    EXPECT_EQ(c.At(100, 100), kPaper);  // the old place is painted over
    EXPECT_EQ(c.At(200, 145), Of(palette::kBrick));
    EXPECT_EQ(c.At(650, 550), Of(palette::kLeaf));
}

class ChartDrawing : public ::testing::Test {
protected:
    using Kind = Chart::Series::Kind;
    // Covers 100 to 700 across and 100 to 400 down; the tests below use these numbers for damage
    // and text positions.
    Chart& AChart() { return c.AddChart({100, 100, 600, 300}); }
    Canvas c;
};

TEST_F(ChartDrawing, ABarReachesTheRowOfItsValue) {
    Chart& chart = AChart();
    // Fixed ends keep the axis independent of the data.
    chart.yMin = 0;
    chart.yMax = 100;
    chart.xAxis = Chart::XAxis::Categories;
    chart.xLabels = {"攻击", "防御", "闪避"};
    chart.series = {{"甲", palette::kBrick, {50, 100, kNaN}, Kind::Bars},
                    {"乙", palette::kLeaf, {25, kInf, 75}, Kind::Bars}};
    c.d.Frame();
    const chart::Plot& plot = chart.plot();
    ASSERT_EQ(plot.count, 3);
    ASSERT_TRUE(plot.slots);
    // Each entry names the group, the series index within it, the value and the colour. The NaN of
    // group 2 and the infinity of group 1 are left for the end of the test.
    for (const auto& [group, index, value, color] :
         {std::tuple{0, 0, 50.0, palette::kBrick}, std::tuple{1, 0, 100.0, palette::kBrick},
          std::tuple{0, 1, 25.0, palette::kLeaf}, std::tuple{2, 1, 75.0, palette::kLeaf}}) {
        const Rect bar = chart::BarRect(plot, group, index, 2, value, chart.barShare);
        const float x = bar.x + bar.w / 2;
        // The top edge lies on a whole row, so the rows at and just above it can be compared
        // without blending.
        EXPECT_EQ(bar.y, std::round(plot.Y(value)));
        EXPECT_EQ(c.At(x, bar.y), Of(color)) << group << "/" << index;
        EXPECT_EQ(c.At(x, bar.Bottom() - 1), Of(color));
        EXPECT_NE(c.At(x, bar.y - 1), Of(color));
    }
    // The missing and the infinite value have no bar.
    const Rect nothing = chart::BarRect(plot, 2, 0, 2, 50, chart.barShare);
    // BarRect is given a made-up value of 50 to find where the bar would have stood, and a point
    // just above its foot must not have its colour.
    EXPECT_NE(c.At(nothing.x + nothing.w / 2, plot.area.Bottom() - 3), Of(palette::kBrick));
    const Rect infinite = chart::BarRect(plot, 1, 1, 2, 50, chart.barShare);
    EXPECT_NE(c.At(infinite.x + infinite.w / 2, plot.area.Bottom() - 3), Of(palette::kLeaf));
}

TEST_F(ChartDrawing, ALineRunsThroughItsPointsAndLeavesAGapForAMissingValue) {
    Chart& chart = AChart();
    chart.yMin = 0;
    chart.yMax = 100;
    // Index 3 is missing, so the 40 after it is a run of one point with no neighbour to be joined
    // to.
    chart.series = {{"", palette::kBrick, {20, 80, 60, kNaN, 40}}};
    c.d.Frame();
    const chart::Plot& plot = chart.plot();
    ASSERT_EQ(plot.count, 5);
    const auto at = [&](int i, double v) { return Point{plot.X(i), plot.Y(v)}; };
    const Point a = at(0, 20), b = at(1, 80);
    EXPECT_EQ(c.At((a.x + b.x) / 2, (a.y + b.y) / 2), Of(palette::kBrick));
    EXPECT_NE(c.At((a.x + b.x) / 2, (a.y + b.y) / 2 + 6), Of(palette::kBrick));
    // Between 60 and the lone 40 nothing is drawn; the 40 has its mark.
    const Point p = at(2, 60), q = at(4, 40);
    // These points lie on the straight line that would join 60 and 40 if the gap were bridged.
    // Only brick is ruled out, since grid lines may pass there.
    for (const float t : {0.3f, 0.5f, 0.7f}) {
        EXPECT_NE(c.At(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t), Of(palette::kBrick)) << t;
    }
    EXPECT_EQ(c.At(q.x, q.y), Of(palette::kBrick));
}

TEST_F(ChartDrawing, ABandFillsBetweenItsEdgesUnderTheLine) {
    Chart& chart = AChart();
    chart.yMin = 0;
    chart.yMax = 100;
    // A transparent grid keeps its lines out of the pixels that are compared with paper and with
    // the blended band.
    chart.gridColor = {0, 0, 0, 0};
    chart.series = {{"卖价", palette::kSky, {80, 80, 90}, Kind::Band, {20, 20, 30}},
                    {"买价", palette::kBrick, {50, 50, 50}}};
    c.d.Frame();
    const chart::Plot& plot = chart.plot();
    // Between the first two points both edges are level, at 80 and 20, so the rows to test follow
    // from the values directly.
    const float x = (plot.X(0) + plot.X(1)) / 2;
    const Rgb band = Over(palette::kSky, palette::kParchment, chart.bandOpacity);
    EXPECT_TRUE(Near(c.At(x, plot.Y(70)), band)) << c.At(x, plot.Y(70));
    EXPECT_TRUE(Near(c.At(x, plot.Y(30)), band));
    EXPECT_EQ(c.At(x, plot.Y(80) - 2), kPaper);
    EXPECT_EQ(c.At(x, plot.Y(20) + 2), kPaper);
    EXPECT_EQ(c.At(x, plot.Y(50)), Of(palette::kBrick));
}

TEST_F(ChartDrawing, AnUnchangedChartDrawsNothingAgain) {
    Chart& chart = AChart();
    chart.xAxis = Chart::XAxis::Named;
    chart.xLabels = {"1月", "2月", "3月", "4月"};
    chart.unit = "金币";
    chart.series = {{"收入", {}, {1200, 3400, 2100, 5000}, Kind::Bars},
                    {"人口", {}, {10, 40, 30, 20}}};
    // The first frames draw the chart and its texts. The next one must find nothing to do.
    c.d.Frame(2);
    // The counter is shared by all texts, so only its change between two readings says anything
    // about this chart.
    const long rasterised = TextImage::rasterisations();
    c.d.Frame();
    EXPECT_EQ(c.graphics().lastDamage().w, 0);
    EXPECT_EQ(TextImage::rasterisations(), rasterised);
    // Moves a point of the line without changing the largest value, 5000, so the axis and its
    // labels stay as they were while the drawing changes.
    chart.series[1].values[2] = 35;
    c.d.Frame();
    const Rect damage = c.graphics().lastDamage();
    EXPECT_GT(damage.w, 0);
    EXPECT_EQ(damage.Intersect({100, 100, 600, 300}), damage);
    EXPECT_EQ(TextImage::rasterisations(), rasterised);  // the same labels
}

TEST_F(ChartDrawing, WithoutAValueShowsItsEmptyText) {
    Chart& chart = AChart();
    // A series that has entries but no finite one counts as empty, so there are no axes and one
    // text in the middle of the chart: 100 + 600 / 2 = 400 and 100 + 300 / 2 = 250.
    chart.series = {{"", {}, {kNaN, kInf}}};
    c.d.Frame();
    EXPECT_EQ(chart.plot().area.w, 0);
    ASSERT_EQ(chart.textRects().size(), 1u);
    const Rect text = chart.textRects()[0];
    EXPECT_NEAR(text.Center().x, 400, 1);
    EXPECT_NEAR(text.Center().y, 250, 1);
    EXPECT_EQ(c.At(102, 398), kPaper);  // no axes
    // Index 3 lies past the two entries, so the series grows to four. One finite value is enough
    // to bring the plot back.
    chart.SetPoint(0, 3, 7);
    c.d.Frame();
    EXPECT_EQ(chart.plot().count, 4);
    EXPECT_GT(chart.plot().area.w, 0);
}

TEST(ChartData, SettingAPointAddsWhatIsMissing) {
    Chart chart;
    // Series 0 is created only because series 1 needs it, and stays empty. The entries before
    // index 2 are filled with NaN, so they show as gaps and not as zeros.
    chart.SetPoint(1, 2, 5);
    ASSERT_EQ(chart.series.size(), 2u);
    ASSERT_EQ(chart.series[1].values.size(), 3u);
    EXPECT_TRUE(std::isnan(chart.series[1].values[0]));
    EXPECT_EQ(chart.series[1].values[2], 5);
    EXPECT_TRUE(chart.series[0].values.empty());
}

// Charts as the screens use them, at both UI scales: every text inside its chart and none over
// another. With QM_SHOTS set, a picture to look at.
class ChartLooks : public ::testing::TestWithParam<float> {};

TEST_P(ChartLooks, TextsStayInsideAndApart) {
    Canvas c(GetParam());
    using Kind = Chart::Series::Kind;

    Chart& market = c.AddChart({40, 40, 600, 320});
    // Lets the axis start near the prices, so that their movement fills the plot.
    market.yFromZero = false;
    market.unit = "金币";
    Chart::Series buy{"买价", palette::kWood, {}};
    Chart::Series sell{"卖价区间", palette::kSky, {}, Kind::Band};
    for (int i = 0; i < 47; ++i) {
        const auto t = static_cast<float>(i);
        const float price = 100 + 12 * std::sin(t * 0.35f) + 5 * std::sin(t * 1.3f) + t * 0.3f;
        buy.values.push_back(price);
        sell.values.push_back(price * 0.8f + 4);
        sell.lower.push_back(price * 0.8f - 4);
    }
    market.series = {sell, buy};

    Chart& money = c.AddChart({680, 40, 560, 320});
    money.xAxis = Chart::XAxis::Named;
    money.unit = "金币";
    Chart::Series income{"收入", palette::kLeaf, {}, Kind::Bars};
    Chart::Series spent{"支出", palette::kBrick, {}, Kind::Bars};
    for (int m = 0; m < 12; ++m) {
        // Starts at 8月 and wraps after 12月: m = 4 gives 12月 and m = 5 gives 1月.
        money.xLabels.push_back(std::to_string((m + 7) % 12 + 1) + "月");
        // Runs from 6000 to nearly 15000, so the axis also has ticks written with 万.
        income.values.push_back(6000 + 9000 * std::fabs(std::sin(static_cast<float>(m) * 0.7f)));
        spent.values.push_back(4000 + 3000 * std::fabs(std::cos(static_cast<float>(m) * 0.5f)));
    }
    money.series = {income, spent};

    Chart& hero = c.AddChart({40, 400, 380, 280});
    hero.xAxis = Chart::XAxis::Categories;
    hero.xLabels = {"攻击", "防御", "闪避", "命中", "生命"};
    // One value far above the others, so most bars are short.
    hero.series = {{"属性", palette::kGold, {34, 21, 12, 18, 160}, Kind::Bars}};

    Chart& people = c.AddChart({460, 400, 480, 280});
    people.xAxis = Chart::XAxis::Named;
    people.unit = "人";
    // Thirty long date labels in a chart 480 wide cannot all fit, so they have to be thinned.
    for (int d = 1; d <= 30; ++d)
        people.xLabels.push_back("7月" + std::to_string(d) + "日");
    people.series = {{"居民", {}, {}}, {"出生", {}, {}}};
    for (int d = 0; d < 30; ++d) {
        // Leaves a gap in the line at the thirteenth day.
        people.series[0].values.push_back(d == 12 ? kNaN : 50 + static_cast<float>(d));
        people.series[1].values.push_back(static_cast<float>(d % 4));
    }

    Chart& empty = c.AddChart({980, 400, 260, 110});
    empty.series = {{"居民", {}, {}}};

    Chart& small = c.AddChart({980, 530, 260, 150});  // twelve months in little room
    small.xAxis = Chart::XAxis::Named;
    small.xLabels = money.xLabels;
    small.series = {{"金币", {}, money.series[0].values}};

    c.d.Frame();
    for (const Node* node : c.charts) {
        const std::vector<Rect>& texts = node->As<Chart>()->textRects();
        // Without this a chart that reports no texts would pass the checks below unnoticed.
        EXPECT_FALSE(texts.empty());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Cutting a text to its chart must leave it unchanged, which holds only if it lies
            // wholly inside.
            EXPECT_EQ(texts[i].Intersect(node->rect()), texts[i])
                << "text " << i << " at " << texts[i].x << ", " << texts[i].y << " is cut";
            // Compares each pair once, the later text with those before it.
            for (std::size_t k = 0; k < i; ++k) {
                const Rect both = texts[i].Intersect(texts[k]);
                EXPECT_TRUE(both.w == 0 || both.h == 0)
                    << "texts " << k << " and " << i << " overlap at " << both.x << ", " << both.y;
            }
        }
    }
    c.d.Shot(GetParam() == 1 ? "chart-scale1" : "chart-scale2");
}

// The cast is needed because the plain float would read 2.000000, and a test name may not contain
// a dot. Only whole scales get distinct names this way.
std::string ScaleName(const ::testing::TestParamInfo<float>& scale) {
    return "Scale" + std::to_string(static_cast<int>(scale.param));
}

INSTANTIATE_TEST_SUITE_P(Chart, ChartLooks, ::testing::Values(1.0f, 2.0f), ScaleName);

}  // namespace
}  // namespace qm::ui
