/*
 * Checks the seeded generator at three levels: its raw 64-bit outputs, and the integer and float
 * ranges drawn from it. Range tests take parameters and require draws to stay inside the bounds
 * and to reach or come close to both ends, with the bounds given in either order. Further tests
 * count draws to catch an uneven spread. Seeds are fixed, so each statistical limit gives the same
 * verdict on every run with the same generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/random.h"
#include "support/case_name.h"

namespace {

using qm::test::PrintTo;

// The case type needs a name member. GoogleTest makes it part of the test's name, so names must be
// unique within a suite and made of letters and digits.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// The first outputs for seed 0 from an independent transcription of the published
// splitmix64 and xoshiro256** reference code: any platform must produce exactly these.
TEST(RandomSequence, MatchesReferenceGenerator) {
    qm::Random random(0);
    const std::array<std::uint64_t, 4> want{0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL,
                                            0x1a5f849d4933e6e0ULL, 0x6aa594f1262d2d2cULL};
    for (const std::uint64_t w : want)
        EXPECT_EQ(random.Next(), w);
}

TEST(RandomSequence, SameSeedRepeatsAndOtherSeedsDiffer) {
    // Takes the generator by reference, so each call moves the caller's generator on. Mixing three
    // kinds of draw also shows whether they consume the sequence identically.
    const auto draw = [](qm::Random& r) {
        std::vector<long long> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(r.Int(0, 1000));
            // Floats are stored as whole millionths, 0.5 as 500000, so that one integer vector
            // holds every draw.
            out.push_back(std::llround(static_cast<double>(r.Float(0.0f, 1.0f)) * 1e6));
            // Dropping the lowest bit clears the top one, so the value fits a signed 64-bit
            // integer.
            out.push_back(static_cast<long long>(r.Next() >> 1));
        }
        return out;
    };
    qm::Random a(42);
    qm::Random b(42);
    qm::Random c(43);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));

    a.Seed(42);  // reseeding restarts the sequence
    EXPECT_EQ(draw(a), first);
}

struct IntRangeCase {
    const char* name;
    int lo, hi;
};
class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInsideAndReachesBothEnds) {
    const auto& c = GetParam();
    // The generator receives the bounds as given, possibly reversed; only the checks use them
    // sorted.
    const int min = std::min(c.lo, c.hi);
    const int max = std::max(c.lo, c.hi);
    qm::Random random(7);
    bool sawMin = false;
    bool sawMax = false;
    // The widest case, -10 to 10, has 21 values, so an even spread hits each end about 95 times in
    // 2000 draws.
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Int(c.lo, c.hi);
        ASSERT_GE(v, min);
        ASSERT_LE(v, max);
        sawMin |= v == min;
        sawMax |= v == max;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

// A single value must count as both ends at once. The cases at the limits of int would expose
// arithmetic that steps outside it, such as computing hi + 1 in int.
INSTANTIATE_TEST_SUITE_P(Random, RandomIntRange,
                         ::testing::Values(IntRangeCase{"TwoValues", 5, 6},
                                           IntRangeCase{"SingleValue", 3, 3},
                                           IntRangeCase{"Swapped", 6, 5},
                                           IntRangeCase{"SwappedWide", 10, -10},
                                           IntRangeCase{"Negative", -3, -1},
                                           IntRangeCase{"TopOfInt", INT_MAX - 1, INT_MAX},
                                           IntRangeCase{"BottomOfInt", INT_MIN, INT_MIN + 1}),
                         CaseName<IntRangeCase>);

TEST(RandomInt, FullRangeCoversBothSigns) {
    // This range holds 2^32 values, one more than a 32-bit count can express. About 500 of 1000
    // draws should be negative, with a standard deviation near 16, so the limits leave ample room.
    qm::Random random(3);
    int negatives = 0;
    for (int i = 0; i < 1000; ++i)
        negatives += random.Int(INT_MIN, INT_MAX) < 0;
    EXPECT_GT(negatives, 400);
    EXPECT_LT(negatives, 600);
}

TEST(RandomInt, RoughlyUniformOverTen) {
    qm::Random random(11);
    constexpr int kDraws = 100000;
    std::array<int, 10> counts{};
    for (int i = 0; i < kDraws; ++i)
        ++counts[static_cast<std::size_t>(random.Int(0, 9))];
    double chiSquare = 0;
    for (const int n : counts) {
        const double expected = kDraws / 10.0;
        // A value drawn 10100 times instead of 10000 adds 100 * 100 / 10000 = 1 to the sum.
        chiSquare += (n - expected) * (n - expected) / expected;
    }
    // 9 degrees of freedom: 40 is far out in the tail, while dropping or doubling one value
    // gives thousands.
    EXPECT_LT(chiSquare, 40.0);
}

TEST(RandomInt, WideRangeHasNoModuloBias) {
    // With 3 * 2^30 values, reducing 32 random bits by modulo would put half of all draws in the
    // first third of the range.
    const int lo = INT_MIN;
    // Summed in 64 bits because 3 * 2^30 does not fit an int; the result, 1073741823, does. The
    // first third then ends just before -1073741824.
    const int hi = static_cast<int>(static_cast<long long>(INT_MIN) + 3LL * (1LL << 30) - 1);
    const long long thirdEnd = static_cast<long long>(lo) + (1LL << 30);
    qm::Random random(5);
    constexpr int kDraws = 30000;
    int firstThird = 0;
    for (int i = 0; i < kDraws; ++i)
        firstThird += random.Int(lo, hi) < thirdEnd;
    // Chance alone moves the share by about 0.003, while the modulo bias would give 0.5, far
    // outside the tolerance.
    EXPECT_NEAR(static_cast<double>(firstThird) / kDraws, 1.0 / 3, 0.02);
}

struct FloatRangeCase {
    const char* name;
    float lo, hi;
};
class RandomFloatRange : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRange, StaysInsideAndApproachesBothEnds) {
    const auto& c = GetParam();
    const float min = std::min(c.lo, c.hi);
    const float max = std::max(c.lo, c.hi);
    qm::Random random(9);
    // Each extreme starts at the opposite end, so the first draw replaces both.
    float low = max;
    float high = min;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Float(c.lo, c.hi);
        ASSERT_GE(v, min);
        ASSERT_LE(v, max);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Computed in double because the width of the whole float range would overflow a float to
    // infinity. For the Point case the width is 0, so both differences must be exactly 0.
    const double width = static_cast<double>(max) - static_cast<double>(min);
    EXPECT_LE(static_cast<double>(low) - static_cast<double>(min), width * 1e-3);
    EXPECT_LE(static_cast<double>(max) - static_cast<double>(high), width * 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Random, RandomFloatRange,
                         ::testing::Values(FloatRangeCase{"Unit", 0.0f, 1.0f},
                                           FloatRangeCase{"Swapped", 1.0f, -1.0f},
                                           FloatRangeCase{"Point", 1.0f, 1.0f},
                                           FloatRangeCase{"EndsNotExactInBinary", 0.1f, 0.3f},
                                           FloatRangeCase{"WholeFloatRange", -FLT_MAX, FLT_MAX}),
                         CaseName<FloatRangeCase>);

TEST(RandomFloat, AdjacentFloatsGiveBothValues) {
    // No float lies between these two, so a draw has to round to one of them; always rounding the
    // same way would fail one of the checks.
    const float next = std::nextafter(1.0f, 2.0f);
    qm::Random random(13);
    int ones = 0;
    for (int i = 0; i < 1000; ++i)
        ones += random.Float(1.0f, next) == 1.0f;
    EXPECT_GT(ones, 0);
    EXPECT_LT(ones, 1000);
}

TEST(RandomFloat, ExtremeDrawsGiveTheEndsExactly) {
    // Seeds found by search: the first draw of one is the top 24-bit step, of the other zero.
    constexpr std::uint64_t kTopSeed = 8280086;
    constexpr std::uint64_t kZeroSeed = 15115159;
    struct Case {
        std::uint64_t seed;
        float lo, hi, want;
    };
    // With the bounds reversed, the top draw must still give the larger one, 1.0, so a draw is
    // scaled from the smaller bound up rather than from lo towards hi.
    for (const Case& c : {Case{kTopSeed, 0.0f, 1.0f, 1.0f}, Case{kTopSeed, 1.0f, 0.0f, 1.0f},
                          Case{kZeroSeed, 0.25f, 0.75f, 0.25f}}) {
        SCOPED_TRACE(c.seed);
        qm::Random random(c.seed);
        EXPECT_EQ(random.Float(c.lo, c.hi), c.want);
    }
}

TEST(RandomFloat, RoughlyUniformOverTenBands) {
    qm::Random random(17);
    constexpr int kDraws = 100000;
    std::array<int, 10> counts{};
    for (int i = 0; i < kDraws; ++i) {
        // The upper end can itself be drawn, and 10.0 would index past the ten counters, so it is
        // counted in the last band.
        const int band = std::min(9, static_cast<int>(random.Float(0.0f, 10.0f)));
        ++counts[static_cast<std::size_t>(band)];
    }
    double chiSquare = 0;
    for (const int n : counts) {
        const double expected = kDraws / 10.0;
        chiSquare += (n - expected) * (n - expected) / expected;
    }
    EXPECT_LT(chiSquare, 40.0);
}

}  // namespace
