#include "sound/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
