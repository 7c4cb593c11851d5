#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/util/result.h"

namespace qm::sound {

// A WAV file of samples from -1 to 1: 16-bit PCM, mono, at kSampleRate. Samples beyond
// full scale are held at it.
std::vector<std::uint8_t> EncodeWav(std::span<const float> samples);

// The clip a recipe's text describes, as a WAV file, or what is wrong with the recipe.
Result<std::vector<std::uint8_t>> MakeClip(std::string_view recipe);

}  // namespace qm::sound
