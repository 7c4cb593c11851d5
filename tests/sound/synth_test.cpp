#include "sound/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "core/io/files.h"
#include "support/case_name.h"

namespace qm::sound {
namespace {

using test::PrintTo;

constexpr double kRate = kSampleRate;

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * static_cast<double>(s[i]);
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// The share of the energy above 4 kHz, where a synthesiser's harshness lives: through a
// fourth-order high-pass (two Butterworth sections) at 4 kHz.
double HighShare(const std::vector<float>& s) {
    const double w = 2 * std::numbers::pi * 4000 / kRate;
    const double alpha = std::sin(w) / (2 * std::sqrt(0.5));
    const double a0 = 1 + alpha;
    const double b0 = (1 + std::cos(w)) / 2 / a0;
    const double b1 = -(1 + std::cos(w)) / a0;
    const double a1 = -2 * std::cos(w) / a0;
    const double a2 = (1 - alpha) / a0;
    std::vector<double> x(s.begin(), s.end());
    for (int pass = 0; pass < 2; ++pass) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    double high = 0;
    double all = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        high += x[i] * x[i];
        all += static_cast<double>(s[i]) * static_cast<double>(s[i]);
    }
    return all > 0 ? high / all : 0;
}

struct ShippedCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    double maxHighShare;
};

class Shipped : public ::testing::TestWithParam<ShippedCase> {
protected:
    void SetUp() override {
        // Made once per recipe: the tests only read it.
        static std::map<std::string, std::pair<Recipe, std::vector<float>>> made;
        auto [entry, added] = made.try_emplace(GetParam().name);
        if (added) {
            const std::string file =
                std::string(QM_CONTENT_DIR) + "/sound/" + GetParam().name + ".txt";
            Result<std::string> text = ReadFileBytes(file);
            ASSERT_TRUE(text) << text.message();
            Result<Recipe> read = ReadRecipe(*text);
            ASSERT_TRUE(read) << file << ": " << read.message();
            entry->second = {*read, Render(*read)};
        }
        recipe = entry->second.first;
        samples = entry->second.second;
        ASSERT_FALSE(samples.empty());
    }
    Recipe recipe;
    std::vector<float> samples;
};

// A loop is a whole number of bars, to the frame, so that the beat runs on across the
// seam; a clip that plays once has its tail.
TEST_P(Shipped, LastTheirBarsAndTheirTail) {
    const double bar = recipe.meter * recipe.BeatSeconds() * kRate;
    if (recipe.loop) {
        EXPECT_EQ(bar, std::round(bar)) << "a bar is not a whole number of frames";
    }
    const double frames = recipe.bars * bar + (recipe.loop ? 0 : recipe.tail * kRate);
    EXPECT_EQ(static_cast<double>(samples.size()), std::round(frames));
    const double seconds = static_cast<double>(samples.size()) / kRate;
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
}

// Loud enough, never clipped, centred, and not harsh.
TEST_P(Shipped, SitUnderFullScaleWithoutAnOffsetOrAHarshTop) {
    float peak = 0;
    double sum = 0;
    for (float v : samples) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::abs(v));
        sum += static_cast<double>(v);
    }
    EXPECT_NEAR(peak, recipe.peak, 1e-5);
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(Rms(samples, 0, samples.size()), recipe.peak / 40);
    EXPECT_LT(std::abs(sum / static_cast<double>(samples.size())), 1e-3);
    EXPECT_LT(HighShare(samples), GetParam().maxHighShare);
}

// A loop's last sample runs on into its first no more sharply than it moves anywhere
// else, and neither end is faded: the seam is a joint, not a gap. A clip that plays once
// starts and ends at rest.
TEST_P(Shipped, JoinTheirEndsWithoutAClick) {
    const std::size_t n = samples.size();
    if (!recipe.loop) {
        EXPECT_LT(std::abs(samples.front()), 1e-3);
        EXPECT_LT(std::abs(samples.back()), 1e-3);
        return;
    }
    std::vector<float> steps;
    for (std::size_t i = 1; i < n; ++i)
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    const auto percentile = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), percentile, steps.end());
    EXPECT_LE(std::abs(samples.front() - samples.back()), *percentile);
    const std::size_t tenth = kSampleRate / 10;
    const double whole = Rms(samples, 0, n);
    EXPECT_GT(Rms(samples, 0, tenth), 0.25 * whole);
    EXPECT_GT(Rms(samples, n - tenth, n), 0.25 * whole);
}

TEST_P(Shipped, AreTheSameSamplesEveryTime) {
    EXPECT_EQ(Render(recipe), samples);
}

// The two themes loop for a minute or more; the effects are short, the click shortest.
INSTANTIATE_TEST_SUITE_P(Sound, Shipped,
                         ::testing::Values(ShippedCase{"city", 60, 90, 0.01},
                                           ShippedCase{"battle", 60, 90, 0.01},
                                           ShippedCase{"fight_start", 1.5, 4, 0.01},
                                           ShippedCase{"fight_end", 2, 6, 0.01},
                                           ShippedCase{"fight_fit", 0.5, 2.5, 0.02},
                                           ShippedCase{"click", 0.02, 0.15, 0.1},
                                           ShippedCase{"strike", 0.1, 0.6, 0.02}),
                         test::CaseName{});

// The frequency of a steady tone, from the lag at which it best matches itself (with the
// peak placed between frames).
double Frequency(const std::vector<float>& s, std::size_t from, double expected) {
    const std::size_t window = 4096;
    auto match = [&](std::size_t lag) {
        double sum = 0;
        for (std::size_t i = from; i < from + window; ++i)
            sum += static_cast<double>(s[i]) * static_cast<double>(s[i + lag]);
        return sum;
    };
    const auto near = static_cast<std::size_t>(kRate / expected);
    std::size_t best = near;
    for (std::size_t lag = near * 9 / 10; lag <= near * 11 / 10 + 1; ++lag) {
        if (match(lag) > match(best)) best = lag;
    }
    const double l = match(best - 1);
    const double c = match(best);
    const double r = match(best + 1);
    const double shift = 0.5 * (l - r) / (l - 2 * c + r);
    return kRate / (static_cast<double>(best) + shift);
}

struct PitchCase {
    const char* name;
    Wave wave;
    int pitch;
};

class Pitches : public ::testing::TestWithParam<PitchCase> {};

// A plucked string is tuned between whole frames: its period is a delay line, and at a high
// note one frame is a large part of it.
TEST_P(Pitches, AreInTuneWithinAFewCents) {
    Instrument instrument;
    Layer layer;
    layer.wave = GetParam().wave;
    layer.decay = 3;
    layer.brightness = 0.6;
    instrument.layers = {layer};
    std::vector<float> note;
    NoteMaker().Make(instrument, GetParam().pitch, kSampleRate, 7, note);
    const double expected = 440 * std::exp2((GetParam().pitch - 69) / 12.0);
    const double cents = 1200 * std::log2(Frequency(note, kSampleRate / 4, expected) / expected);
    EXPECT_LT(std::abs(cents), 1.5) << cents;
}

INSTANTIATE_TEST_SUITE_P(Sound, Pitches,
                         ::testing::Values(PitchCase{"PluckLow", Wave::Pluck, 45},
                                           PitchCase{"PluckMiddle", Wave::Pluck, 69},
                                           PitchCase{"PluckHigh", Wave::Pluck, 88},
                                           PitchCase{"Sine", Wave::Sine, 81},
                                           PitchCase{"Saw", Wave::Saw, 57},
                                           PitchCase{"Square", Wave::Square, 64}),
                         test::CaseName{});

// A note lasts its gate and its release, and ends at rest; one with no sustain ends with
// its decay.
TEST(Notes, LastTheirGateAndReleaseAndEndAtRest) {
    Instrument held;
    Layer layer;
    layer.wave = Wave::Saw;
    layer.release = 0.5;
    held.layers = {layer};
    Instrument struck = held;
    struck.layers[0].sustain = 0;
    struck.layers[0].decay = 0.25;
    NoteMaker maker;
    std::vector<float> note;
    maker.Make(held, 60, kSampleRate, 1, note);
    EXPECT_EQ(note.size(), static_cast<std::size_t>(1.5 * kRate));
    EXPECT_EQ(note.back(), 0);
    EXPECT_GT(Rms(note, kSampleRate / 2, kSampleRate), 0.3);
    maker.Make(struck, 60, kSampleRate, 1, note);
    EXPECT_EQ(note.size(), static_cast<std::size_t>(std::lround(0.255 * kRate)));
    EXPECT_EQ(note.back(), 0);
}

// Two bars of a second; one note, sounding from 1.5 s to the end and ringing on for its
// release (or with a room, on through the room).
Recipe LateNote(bool loop, bool room) {
    Result<Recipe> r = ReadRecipe(
        std::string("clip tempo=60 meter=1 loop=") + (loop ? "yes" : "no") +
        (room ? " reverb=2" : "") + "\ninstrument i reverb=1\n" +
        (room ? "layer sine attack=0.01 decay=0.05 sustain=0\n" : "layer sine release=1\n") +
        "voice v instrument=i\nsection A\nv: - | -:0.5 a4:0.5\n");
    EXPECT_TRUE(r) << r.message();
    return r ? *r : Recipe{};
}

struct WrapCase {
    const char* name;
    bool room;
};

class Wraps : public ::testing::TestWithParam<WrapCase> {};

// What rings past a loop's end sounds at its start, where nothing begins; a clip that plays
// once keeps that start silent.
TEST_P(Wraps, CarryTheRingPastTheEndToTheStart) {
    const std::vector<float> loop = Render(LateNote(true, GetParam().room));
    const std::vector<float> once = Render(LateNote(false, GetParam().room));
    ASSERT_EQ(loop.size(), static_cast<std::size_t>(2 * kRate));
    ASSERT_EQ(once.size(), loop.size());
    const std::size_t tenth = kSampleRate / 10;
    EXPECT_GT(Rms(loop, 0, tenth), 0.01);
    EXPECT_EQ(Rms(once, 0, kSampleRate), 0);
    std::vector<float> steps;
    for (std::size_t i = 1; i < loop.size(); ++i)
        steps.push_back(std::abs(loop[i] - loop[i - 1]));
    EXPECT_LE(std::abs(loop.front() - loop.back()), *std::max_element(steps.begin(), steps.end()));
}

INSTANTIATE_TEST_SUITE_P(Sound, Wraps,
                         ::testing::Values(WrapCase{"Release", false}, WrapCase{"Room", true}),
                         test::CaseName{});

}  // namespace
}  // namespace qm::sound
