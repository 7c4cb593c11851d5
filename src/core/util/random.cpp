#include "core/util/random.h"

#include <utility>

namespace qm {
namespace {

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zeros in a row, so the state is never all zero.
    for (std::uint64_t& word : state_)
        word = SplitMix64(seed);
}

std::uint64_t Random::Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Int(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // At most 2^32 values: 32-bit Lemire (multiply, reject the biased low part) in 64-bit math.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - static_cast<std::int64_t>(lo)) +
        1;
    std::uint64_t offset = 0;
    if (span > 0xFFFFFFFFULL) {
        offset = Next() >> 32;  // the whole int range: every 32-bit value is one int
    } else {
        std::uint64_t product = (Next() >> 32) * span;
        auto low = static_cast<std::uint32_t>(product);
        if (low < span) {
            const auto threshold = static_cast<std::uint32_t>(0x100000000ULL - span) %
                                   static_cast<std::uint32_t>(span);
            while (low < threshold) {
                product = (Next() >> 32) * span;
                low = static_cast<std::uint32_t>(product);
            }
        }
        offset = product >> 32;
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(offset));
}

float Random::Float(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    constexpr std::uint64_t kSteps = (1ULL << 24) - 1;
    const std::uint64_t k = Next() >> 40;
    if (k == kSteps) return hi;
    const double u = static_cast<double>(k) / static_cast<double>(kSteps);
    const auto low = static_cast<double>(lo);
    const auto high = static_cast<double>(hi);
    double v = low + (high - low) * u;
    // Clamp before narrowing: rounding may step just past an end, and a double beyond the float
    // range must not be cast.
    if (!(v >= low)) v = low;
    if (!(v <= high)) v = high;
    return static_cast<float>(v);
}

}  // namespace qm
