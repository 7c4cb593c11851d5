/*
 * Turns float samples into the bytes of a WAV file in memory, and a recipe's text into the same.
 * MakeClip reads the recipe, renders it and passes the samples to EncodeWav, which pushes the 44
 * header bytes in file order and then has WriteSamples fill the space after them. Nothing is kept
 * between calls, and a recipe that cannot be read returns its error before any rendering.
 */
#include "sound/wav.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "sound/recipe.h"
#include "sound/synth.h"

namespace qm::sound {

namespace {

// Rounded half away from zero, a block at a time, then laid out low byte first. Samples
// within full scale (a rendered clip's always are) take a loop the compiler vectorizes; the
// others are held at full scale one by one, NaN at the bottom.
void WriteSamples(std::span<const float> samples, std::uint8_t* out) {
    // One flag for the whole clip, not one for each block: a single sample beyond full scale, or a
    // NaN, which fails both comparisons, sends all of them through the slower loop.
    bool within = true;
    for (float v : samples)
        within &= v >= -1.0f && v <= 1.0f;
    std::array<std::int16_t, 1024> pcm{};
    for (std::size_t from = 0; from < samples.size(); from += pcm.size()) {
        const auto count = static_cast<int>(std::min(pcm.size(), samples.size() - from));
        const float* in = samples.data() + from;
        std::int16_t* q = pcm.data();
        if (within) {
            for (int i = 0; i < count; ++i) {
                // The cast cuts toward zero, so adding half with the sample's own sign rounds it:
                // 0.5 gives 16383.5, then 16384, and -0.5 gives -16384.
                const float held = in[i] * 32767;
                q[i] =
                    static_cast<std::int16_t>(static_cast<int>(held + std::copysign(0.5f, held)));
            }
        } else {
            for (int i = 0; i < count; ++i) {
                const float held = (in[i] >= -1.0f ? std::min(in[i], 1.0f) : -1.0f) * 32767;
                q[i] =
                    static_cast<std::int16_t>(static_cast<int>(held + std::copysign(0.5f, held)));
            }
        }
        std::uint8_t* to = out + 2 * from;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, pcm.data(), 2 * static_cast<std::size_t>(count));
        } else {
            for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
                const auto bits = static_cast<std::uint16_t>(pcm[k]);
                to[2 * k] = static_cast<std::uint8_t>(bits);
                to[2 * k + 1] = static_cast<std::uint8_t>(bits >> 8);
            }
        }
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const float> samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto text = [&](const char* four) { out.insert(out.end(), four, four + 4); };
    auto u32 = [&](std::uint32_t v) {
        for (int b = 0; b < 4; ++b)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    // This size leaves out the 8 bytes up to its own end: 100 samples make 200 data bytes, 236
    // here and a file of 244.
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);  // bytes a frame
    u16(16);
    text("data");
    u32(dataBytes);
    // WriteSamples writes through a bare pointer, so the bytes must exist first.
    out.resize(44 + dataBytes);
    WriteSamples(samples, out.data() + 44);
    return out;
}

Result<std::vector<std::uint8_t>> MakeClip(std::string_view text) {
    Result<Recipe> recipe = ReadRecipe(text);
    if (!recipe) return recipe.error();
    return EncodeWav(Render(*recipe));
}

}  // namespace qm::sound
