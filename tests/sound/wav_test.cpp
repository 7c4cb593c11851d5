/*
 * Checks the WAV encoder byte by byte, then the whole path from recipe text to encoded clip. The
 * small readers below take numbers and tags out of the byte vector at fixed offsets, without a
 * bounds check, so the size is asserted before they are used.
 */
#include "sound/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/recipe.h"

namespace qm::sound {
namespace {

// Goes from the last byte down to the first, so the byte at the lowest address ends up least
// significant: 16, 0, 0, 0 reads as 16.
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

// The header of a 16-bit mono PCM file at the output's rate; samples rounded half away from
// zero and held at full scale, a NaN at the bottom.
TEST(Wav, HoldsMono16BitPcmAtTheOutputsRate) {
    const std::vector<float> samples = {0, 0.5f, -0.5f, 1, -1, 1.5f, -2, 1e-5f, NAN};
    const std::vector<std::uint8_t> wav = EncodeWav(samples);
    ASSERT_EQ(wav.size(), 44 + 2 * samples.size());
    EXPECT_TRUE(Tag(wav, 0, "RIFF"));
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_TRUE(Tag(wav, 8, "WAVE"));
    EXPECT_TRUE(Tag(wav, 12, "fmt "));
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1);  // PCM
    EXPECT_EQ(U16(wav, 22), 1);  // mono
    EXPECT_EQ(U32(wav, 24), static_cast<std::uint32_t>(kSampleRate));
    EXPECT_EQ(U32(wav, 28), static_cast<std::uint32_t>(kSampleRate * 2));
    EXPECT_EQ(U16(wav, 32), 2);
    EXPECT_EQ(U16(wav, 34), 16);
    EXPECT_TRUE(Tag(wav, 36, "data"));
    EXPECT_EQ(U32(wav, 40), 2 * samples.size());
    std::vector<int> read;
    for (std::size_t at = 44; at < wav.size(); at += 2)
        read.push_back(static_cast<std::int16_t>(U16(wav, at)));
    // Full scale is 32767 both ways, so -32768 does not occur. 0.5 * 32767 = 16383.5 rounds away
    // from zero to 16384, and 1e-5 gives about 0.33, which becomes 0.
    EXPECT_EQ(read, (std::vector<int>{0, 16384, -16384, 32767, -32767, 32767, -32767, 0, -32767}));
}

TEST(Wav, MakesARecipesClipOrSaysWhatIsWrong) {
    Result<std::vector<std::uint8_t>> made = MakeClip(
        "clip tempo=60 meter=1\ninstrument i\nlayer sine\nvoice v instrument=i\nsection A\n"
        "v: a4:1\n");
    ASSERT_TRUE(made) << made.message();
    // One beat at tempo 60 is one second: kSampleRate samples of two bytes, after the 44-byte
    // header.
    EXPECT_EQ(made->size(), 44u + 2 * kSampleRate);
    Result<std::vector<std::uint8_t>> broken = MakeClip("clip tempo=60\nsection A\nv: a4\n");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.message(), "line 3: no voice is named v");
}

}  // namespace
}  // namespace qm::sound
