#pragma once

#include <array>
#include <cstdint>

namespace qm {

// The game's one random source. Its own generator (xoshiro256**, seeded through splitmix64)
// and its own range mapping, so one seed gives the same game with every standard library.
// Every range includes both ends.
class Random {
public:
    explicit Random(std::uint64_t seed = 0);
    virtual ~Random() = default;
    Random(const Random&) = default;
    Random& operator=(const Random&) = default;
    void Seed(std::uint64_t seed);

    // Int and Float are virtual so that tests can script the draws a rule makes.

    // Uniform over lo..hi, both included; if lo > hi the ends are swapped. Any int range works,
    // INT_MIN..INT_MAX included.
    virtual int Int(int lo, int hi);
    // Uniform between lo and hi (either order), both ends reachable, never outside them. One
    // draw of 24 bits; NaN or infinite ends give a value but not a meaningful one.
    virtual float Float(float lo, float hi);
    // Raw 64 bits.
    std::uint64_t Next();

private:
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace qm
