/*
 * Checks the generated sound clips as finished WAV bytes: header, length, peak level, clean ends
 * and repeatability. The fixture makes a clip on first use, keeps its bytes for the later tests
 * and unpacks everything after the 44-byte header into signed samples. Header checks read the
 * bytes, while the level and click checks work on the samples.
 */
#include "managers/sound_clips.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace qm {
namespace {

using test::PrintTo;

// Builds the value from the highest byte down, so it is little-endian on every host: bytes 10 00
// 00 00 in hex give 16. k stops at 1 because an unsigned counter never drops below zero.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t k = 4; k > 0; --k)
        value = value << 8 | b[at + k - 1];
    return value;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* four) {
    return std::memcmp(b.data() + at, four, 4) == 0;
}

// Root mean square over from up to, but not including, to; the range must not be empty. The sum is
// a double because three full-scale squares already overflow a 32-bit int.
double Rms(const std::vector<int>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

struct ClipCase {
    const char* name;
    std::vector<std::uint8_t> (*make)();
    double minSeconds;
    double maxSeconds;
    bool loops;
};

class Clips : public ::testing::TestWithParam<ClipCase> {
protected:
    void SetUp() override {
        // Made once per clip: the tests only read it.
        static std::map<std::string, std::vector<std::uint8_t>> made;
        // try_emplace reports added for a new name only, so make runs once per clip even though
        // SetUp runs before each test.
        auto [entry, added] = made.try_emplace(GetParam().name);
        if (added) entry->second = GetParam().make();
        wav = entry->second;
        ASSERT_GE(wav.size(), 44u);
        for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
            // The cast through int16_t restores the sign: 0xFFFF becomes -1, not 65535.
            samples.push_back(static_cast<std::int16_t>(U16(wav, at)));
        }
    }
    std::vector<std::uint8_t> wav;
    std::vector<int> samples;
};

TEST_P(Clips, AreMono16BitPcmWavFilesOfTheirLength) {
    EXPECT_TRUE(Tag(wav, 0, "RIFF"));
    // The RIFF size leaves out the tag and the size field itself, 8 bytes, and the data size
    // further down leaves out the whole 44-byte header.
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_TRUE(Tag(wav, 8, "WAVE"));
    EXPECT_TRUE(Tag(wav, 12, "fmt "));
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1);  // PCM
    EXPECT_EQ(U16(wav, 22), 1);
    EXPECT_EQ(U32(wav, 24), static_cast<std::uint32_t>(clips::kSampleRate));
    // Bytes per second: one channel of two bytes for each sample.
    EXPECT_EQ(U32(wav, 28), static_cast<std::uint32_t>(clips::kSampleRate * 2));
    EXPECT_EQ(U16(wav, 32), 2);
    EXPECT_EQ(U16(wav, 34), 16);
    EXPECT_TRUE(Tag(wav, 36, "data"));
    EXPECT_EQ(U32(wav, 40), wav.size() - 44);

    const double seconds = static_cast<double>(samples.size()) / clips::kSampleRate;
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);

    // SDL reads it as the same thing.
    SDL_AudioSpec decoded{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // The 1 has SDL close the stream itself. The decoded buffer is SDL's and must go back through
    // SDL_FreeWAV.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1,
                             &decoded, &data, &bytes),
              nullptr)
        << SDL_GetError();
    SDL_FreeWAV(data);
    EXPECT_EQ(decoded.freq, clips::kSampleRate);
    EXPECT_EQ(decoded.format, AUDIO_S16LSB);
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(bytes, samples.size() * 2);
}

// Scaled so that the loudest sample sits exactly at the headroom mark: nothing clips and
// nothing is left needlessly quiet.
TEST_P(Clips, PeakAtTheHeadroomMarkAndCarrySound) {
    int peak = 0;
    for (int s : samples)
        peak = std::max(peak, std::abs(s));
    EXPECT_EQ(peak, std::lround(clips::kPeak * 32767));
    EXPECT_GT(Rms(samples, 0, samples.size()), 0.04 * 32767);
}

// Without a click: a clip that plays once fades in and out; a loop runs its end on into its
// start with no step larger than its own usual sample-to-sample changes.
TEST_P(Clips, EndWithoutAClick) {
    const std::size_t n = samples.size();
    if (!GetParam().loops) {
        // 100 is about 0.3 percent of full scale.
        EXPECT_LE(std::abs(samples.front()), 100);
        EXPECT_LE(std::abs(samples.back()), 100);
        return;
    }
    std::vector<int> steps;
    for (std::size_t i = 1; i < n; ++i)
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    // The position of the 99th percentile: 1000 samples give 999 steps and index 989. nth_element
    // puts the right value there without a full sort, but reorders steps.
    const auto percentile = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
    std::nth_element(steps.begin(), percentile, steps.end());
    EXPECT_LE(std::abs(samples.front() - samples.back()), *percentile);
    // Neither end is faded: the seam is a joint, not a gap.
    const std::size_t tenth = clips::kSampleRate / 10;
    const double whole = Rms(samples, 0, n);
    // A faded end would be far quieter than the whole clip, so each outer tenth of a second must
    // reach a quarter of its level.
    EXPECT_GT(Rms(samples, 0, tenth), 0.25 * whole);
    EXPECT_GT(Rms(samples, n - tenth, n), 0.25 * whole);
}

TEST_P(Clips, AreTheSameBytesEveryTime) {
    // wav may come from an earlier test's call, so this compares two separate runs of the
    // generator.
    EXPECT_EQ(GetParam().make(), wav);
}

// The numbers are the shortest and longest length allowed, in seconds; the flag picks the loop or
// the fade check in EndWithoutAClick.
INSTANTIATE_TEST_SUITE_P(Sound, Clips,
                         ::testing::Values(ClipCase{"City", clips::CityTheme, 20, 40, true},
                                           ClipCase{"Battle", clips::BattleTheme, 10, 40, true},
                                           ClipCase{"FightStart", clips::FightStart, 1.2, 1.8,
                                                    false},
                                           ClipCase{"FightEnd", clips::FightEnd, 1.7, 2.3, false},
                                           ClipCase{"FightFit", clips::FightFit, 0.3, 0.5, false}),
                         test::CaseName{});

}  // namespace
}  // namespace qm
