/*
 * Pins down how numbers and text patterns are formatted, mostly through tables of a value, a
 * format and the expected text. A number case goes through Format and, where its format allows,
 * also through the direct calls ShortestText and FixedText, so the ways in can't drift apart.
 * Further tests cover placeholders, argument types, limits on decimals and rounding to tenths. The
 * last ones read texts back over a wide range of sizes, to catch misplaced digits that a table
 * might miss.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "core/util/format.h"
#include "support/case_name.h"

namespace {

using qm::test::PrintTo;

constexpr float kNanF = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Turns "F1" into "{0:F1}" and an empty format into "{0}".
std::string Pattern(std::string_view format) {
    return format.empty() ? "{0}" : "{0:" + std::string(format) + "}";
}

// For "F<k>" the direct FixedText call must agree with the placeholder; -1 for other formats.
int FixedDecimalsOf(std::string_view format) {
    // Two or three characters means F with one or two more, so "f2" gives 2. Bare "F" and "F100"
    // give -1 and are checked through Format alone: the first means two decimals, the second falls
    // back to the general form.
    if (format.size() < 2 || format.size() > 3 || (format[0] != 'F' && format[0] != 'f')) return -1;
    return std::atoi(std::string(format.substr(1)).c_str());
}

template <class T>
struct NumberCase {
    const char* name;
    T value;
    const char* format;  // "" for the general form
    const char* want;
};

// Checks one case through each way in that can express it. A format such as "N2" or "0" has no
// direct call here, so it is tested with Format alone.
template <class T>
void CheckNumberCase(const NumberCase<T>& c) {
    EXPECT_EQ(qm::Format(Pattern(c.format), c.value), c.want);
    if (std::string_view(c.format).empty()) {
        EXPECT_EQ(qm::ShortestText(c.value), c.want);
    }
    if (const int k = FixedDecimalsOf(c.format); k >= 0) {
        EXPECT_EQ(qm::FixedText(c.value, k), c.want);
    }
}

// GoogleTest builds the test name from this, so names must be unique within a suite and hold just
// letters, digits and underscores.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

using FloatCase = NumberCase<float>;
class FloatText : public ::testing::TestWithParam<FloatCase> {};
TEST_P(FloatText, MatchesLegacyRuntime) {
    CheckNumberCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    FormatGeneral, FloatText,
    ::testing::Values(
        FloatCase{"PointOne", 0.1f, "", "0.1"}, FloatCase{"WholeNumber", 3.0f, "", "3"},
        FloatCase{"SumOfTenths", 0.1f + 0.2f, "", "0.3"},
        FloatCase{"OneThird", 1.0f / 3, "", "0.3333333"}, FloatCase{"Negative", -1.5f, "", "-1.5"},
        FloatCase{"SevenDigitsStayPlain", 1234567.0f, "", "1234567"},
        FloatCase{"HalfRoundsUpNotToEven", 1234566.5f, "", "1234567"},
        FloatCase{"EightDigitsGoScientific", 12345678.0f, "", "1.234568E+07"},
        FloatCase{"ScientificHalfRoundsUp", 16777205.0f, "", "1.677721E+07"},
        FloatCase{"TenMillion", 1e7f, "", "1E+07"},
        FloatCase{"NegativeScientific", -1e8f, "", "-1E+08"},
        FloatCase{"SmallStaysPlain", 0.0001f, "", "0.0001"},
        FloatCase{"SmallerGoesScientific", 0.00001f, "", "1E-05"},
        FloatCase{"TinyWithDecimals", 1.5e-10f, "", "1.5E-10"},
        FloatCase{"Largest", FLT_MAX, "", "3.402823E+38"},
        FloatCase{"SmallestSubnormal", std::numeric_limits<float>::denorm_min(), "",
                  "1.401298E-45"},
        FloatCase{"Zero", 0.0f, "", "0"}, FloatCase{"NegativeZero", -0.0f, "", "0"},
        FloatCase{"NaN", kNanF, "", "NaN"}, FloatCase{"Infinity", kInfF, "", "Infinity"},
        FloatCase{"NegativeInfinity", -kInfF, "", "-Infinity"},
        FloatCase{"UnknownFormatIsGeneral", 1.05f, "N2", "1.05"},
        FloatCase{"OverlongFixedIsGeneral", 1.05f, "F100", "1.05"}),
    CaseName<FloatCase>);

// The results match rounding to seven digits first and to the asked decimals second. 1.05f is
// stored slightly below 1.05; seven digits give 1.050000, and the half then rounds up to 1.1.
// Rounding the stored value directly would give 1.0. A result of zero loses its minus, as -0.04 to
// one decimal shows.
INSTANTIATE_TEST_SUITE_P(
    FormatFixed, FloatText,
    ::testing::Values(
        FloatCase{"BelowHalfInBinaryStillRoundsUp", 1.05f, "F1", "1.1"},
        FloatCase{"QuarterF1", 0.25f, "F1", "0.3"},
        FloatCase{"NegativeQuarterF1", -0.25f, "F1", "-0.3"},
        FloatCase{"EighthF2", 0.125f, "F2", "0.13"},
        FloatCase{"NegativeEighthF2", -0.125f, "F2", "-0.13"},
        FloatCase{"LowercaseLetter", 0.125f, "f2", "0.13"},
        FloatCase{"AboveHalf", 7.46f, "F1", "7.5"},
        FloatCase{"CarryThroughNines", 99.95f, "F1", "100.0"},
        FloatCase{"HalfAtFirstDigit", 0.0005f, "F3", "0.001"},
        FloatCase{"FarBelowLastDecimal", 0.00001f, "F3", "0.000"},
        FloatCase{"NegativeToZeroHasNoMinus", -0.04f, "F1", "0.0"},
        FloatCase{"NegativeHalfAwayFromZero", -0.05f, "F1", "-0.1"},
        FloatCase{"PadsWholeNumber", 3.0f, "F1", "3.0"},
        FloatCase{"PadsShortDigitsNotBinaryNoise", 0.1f, "F9", "0.100000000"},
        FloatCase{"BareFIsTwoDecimals", 1.5f, "F", "1.50"}, FloatCase{"HalfF0", 2.5f, "F0", "3"},
        FloatCase{"HugeKeepsSevenDigits", 1e30f, "F2", "1000000000000000000000000000000.00"},
        FloatCase{"NegativeZeroF2", -0.0f, "F2", "0.00"}, FloatCase{"NaNF2", kNanF, "F2", "NaN"},
        FloatCase{"NegativeInfinityF1", -kInfF, "F1", "-Infinity"}),
    CaseName<FloatCase>);

// Format "0" means no decimals, with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
INSTANTIATE_TEST_SUITE_P(FormatWholeNumber, FloatText,
                         ::testing::Values(FloatCase{"HalfUp", 2.5f, "0", "3"},
                                           FloatCase{"NegativeHalfAwayFromZero", -2.5f, "0", "-3"},
                                           FloatCase{"Quarter", 0.25f, "0", "0"},
                                           FloatCase{"NegativeQuarterHasNoMinus", -0.25f, "0", "0"},
                                           FloatCase{"Half", 0.5f, "0", "1"},
                                           FloatCase{"CarryToNewDigit", 9.5f, "0", "10"},
                                           FloatCase{"Huge", 1e30f, "0",
                                                     "1000000000000000000000000000000"},
                                           FloatCase{"NaN", kNanF, "0", "NaN"}),
                         CaseName<FloatCase>);

using DoubleCase = NumberCase<double>;
class DoubleText : public ::testing::TestWithParam<DoubleCase> {};
TEST_P(DoubleText, MatchesLegacyRuntime) {
    CheckNumberCase(GetParam());
}

// Doubles follow the same rules with fifteen digits. 0.1 + 0.2 is slightly above 0.3, but the
// excess lies past the fifteenth digit and vanishes. 1.005 is stored just below the half, yet
// fifteen digits restore it, so two decimals give 1.01. Plain notation ends at 1E+15.
INSTANTIATE_TEST_SUITE_P(
    Format, DoubleText,
    ::testing::Values(
        DoubleCase{"SumOfTenths", 0.1 + 0.2, "", "0.3"},
        DoubleCase{"OneThird", 1.0 / 3, "", "0.333333333333333"},
        DoubleCase{"FifteenDigitsStayPlain", 123456789012345.0, "", "123456789012345"},
        DoubleCase{"SixteenDigitsGoScientific", 1e15, "", "1E+15"},
        DoubleCase{"ScientificHalfRoundsUp", 1000000000000005.0, "", "1.00000000000001E+15"},
        DoubleCase{"SmallerGoesScientific", 1e-5, "", "1E-05"},
        DoubleCase{"Largest", DBL_MAX, "", "1.79769313486232E+308"},
        DoubleCase{"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), "",
                   "4.94065645841247E-324"},
        DoubleCase{"NegativeZero", -0.0, "", "0"}, DoubleCase{"NaN", kNan, "", "NaN"},
        DoubleCase{"NegativeInfinity", -kInf, "", "-Infinity"},
        DoubleCase{"BelowHalfInBinaryStillRoundsUp", 1.005, "F2", "1.01"},
        DoubleCase{"AnotherBinaryHalf", 2.675, "F2", "2.68"},
        DoubleCase{"NegativeToZeroHasNoMinus", -0.004, "F2", "0.00"},
        DoubleCase{"HugeF0", 1e20, "F0", "100000000000000000000"},
        DoubleCase{"NegativeHalfWhole", -2.5, "0", "-3"},
        DoubleCase{"InfinityWhole", kInf, "0", "Infinity"}),
    CaseName<DoubleCase>);

// Every piece of a pattern against one fixed argument list.
struct PatternCase {
    const char* name;
    const char* pattern;
    const char* want;
};
class PatternText : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternText, Expands) {
    const std::string text = "abc";
    // Index 0 is 7, 1 is -3, 2 is "abc", 3 is 2.5 and 4 is the largest unsigned value. Index 5 is
    // left free for the missing-argument case.
    EXPECT_EQ(qm::Format(GetParam().pattern, 7, -3, text, 2.5f, ULLONG_MAX), GetParam().want);
}

// A placeholder that can't be resolved is copied through unchanged, be it unclosed, not a number
// or past the last argument. Doubled braces give one literal brace, so "{{{0}}}" is an open brace,
// the value 7 and a closing brace. An unknown format such as Q falls back to the general form.
INSTANTIATE_TEST_SUITE_P(
    Format, PatternText,
    ::testing::Values(PatternCase{"NoPlaceholders", "plain text", "plain text"},
                      PatternCase{"Empty", "", ""}, PatternCase{"Reordered", "{1}/{0}", "-3/7"},
                      PatternCase{"Repeated", "{0}{0}", "77"},
                      PatternCase{"Utf8AroundPlaceholders", "{0}月，{2}\n", "7月，abc\n"},
                      PatternCase{"IntegerFixed", "{0:F1}|{1:F2}", "7.0|-3.00"},
                      PatternCase{"IntegerWhole", "{0:0}|{1:F0}", "7|-3"},
                      PatternCase{"UnsignedMax", "{4}", "18446744073709551615"},
                      PatternCase{"StringIgnoresFormat", "{2:F2}", "abc"},
                      PatternCase{"FloatFormats", "{3}|{3:0}|{3:F}|{3:Q}", "2.5|3|2.50|2.5"},
                      PatternCase{"EscapedBraces", "{{0}} {{{0}}}", "{0} {7}"},
                      PatternCase{"LoneClosingBrace", "a}b", "a}b"},
                      PatternCase{"MissingArgument", "[{5}] [{5:F1}]", "[{5}] [{5:F1}]"},
                      PatternCase{"HugeIndex", "{99999999999999999999}", "{99999999999999999999}"},
                      PatternCase{"EmptyPlaceholder", "{}", "{}"},
                      PatternCase{"NotANumber", "{x} {-1} { 0}", "{x} {-1} { 0}"},
                      PatternCase{"Unclosed", "{0", "{0"},
                      PatternCase{"BraceInFormat", "{0:{}", "{0:{}"},
                      PatternCase{"UnclosedAfterValid", "{0}{1", "7{1"}),
    CaseName<PatternCase>);

TEST(FormatArgs, AcceptsEveryArgumentType) {
    const std::string owned = "s";
    // INT_MIN and LLONG_MIN have no positive counterpart in their own type, so they catch a
    // conversion that simply negates. Index 10 needs two digits.
    EXPECT_EQ(qm::Format("{0} {1} {2} {3} {4} {5} {6} {7} {8} {9} {10}", INT_MIN, -2L, LLONG_MIN,
                         3U, 4UL, ULLONG_MAX, 1.5f, 2.5, "c", owned, std::string_view("v")),
              "-2147483648 -2 -9223372036854775808 3 4 18446744073709551615 1.5 2.5 c s v");
    // A null C string counts as empty text.
    EXPECT_EQ(qm::Format("[{0}]", static_cast<const char*>(nullptr)), "[]");
    EXPECT_EQ(qm::Format("{0} {{"), "{0} {");
    EXPECT_EQ(qm::FormatArgs("{1}{0}", {"a", 1}), "1a");
}

// Decimals are held between 0 and 99: -4 acts as 0, so 2.5 gives 3, and 1000 gives 99 zeros.
TEST(FormatFixedText, ClampsDecimals) {
    EXPECT_EQ(qm::FixedText(2.5f, -4), "3");
    const std::string wide = qm::FixedText(1.0, 1000);
    EXPECT_EQ(wide, "1." + std::string(99, '0'));
}

// The city's daily figures: tenths with halves to the even neighbour, shown in the shortest form.
TEST(FormatTenthsHalfEven, RoundsHalvesToTheEvenNeighbour) {
    // Halves are judged on the decimal value, not the stored one. 2.45f is stored slightly above
    // the half but still goes to the even 2.4, and 0.35f, stored slightly below, goes to 0.4. This
    // differs from "F1", which takes 0.25 to 0.3.
    const struct {
        float value;
        const char* want;
    } cases[] = {
        {0.25f, "0.2"},   {0.35f, "0.4"}, {0.45f, "0.4"},   {0.15f, "0.2"},
        {0.05f, "0"},     {2.45f, "2.4"}, {12.75f, "12.8"}, {12.65f, "12.6"},
        {1.26f, "1.3"},   {1.24f, "1.2"}, {3, "3"},         {0, "0"},
        {-0.25f, "-0.2"}, {-0.05f, "0"},  {-1.35f, "-1.4"}, {123456.7f, "123456.7"},
        {3e9f, "3E+09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(qm::Format("{0}", qm::RoundTenthsHalfEven(c.value)), c.want);
    }
    EXPECT_TRUE(std::isnan(qm::RoundTenthsHalfEven(kNanF)));
    EXPECT_EQ(qm::RoundTenthsHalfEven(-kInfF), -kInfF);
}

// Digits in the wrong place show up as a value far from the input, whatever its magnitude.
template <class T>
void CheckReadsBackClose(int precision) {
    // Rounding to a number of significant digits is off by at most half a unit in the last one.
    // Relative to the value that is 5e-7 at most for seven digits.
    const double relative = 5 * std::pow(10.0, -precision);
    for (int exponent = -12; exponent <= 30; ++exponent) {
        for (const double mantissa : {1.0, 1.2345678901234567, 5.5, 9.87654321987654}) {
            for (const double sign : {1.0, -1.0}) {
                const T v = static_cast<T>(sign * mantissa * std::pow(10.0, exponent));
                // The text is compared with the value after the cast to T, so the loss from double
                // to float doesn't count as a formatting error.
                const auto exact = static_cast<double>(v);
                const std::string g = qm::ShortestText(v);
                SCOPED_TRACE(g);
                EXPECT_NEAR(std::strtod(g.c_str(), nullptr), exact, std::fabs(exact) * relative);
                for (int k = 0; k <= 9; ++k) {
                    const std::string f = qm::FixedText(v, k);
                    SCOPED_TRACE(f);
                    // Two roundings add up: half a unit in the last decimal, 0.005 for two
                    // decimals, plus the loss from the significant digits, which dominates for
                    // huge values.
                    const double slack = 0.5 * std::pow(10.0, -k) + std::fabs(exact) * relative;
                    EXPECT_NEAR(std::strtod(f.c_str(), nullptr), exact, slack);
                    const std::size_t point = f.find('.');
                    const std::size_t decimals =
                        point == std::string::npos ? 0 : f.size() - point - 1;
                    // Zeros must be padded to exactly k decimals, and with k at 0 there must be no
                    // point.
                    EXPECT_EQ(decimals, static_cast<std::size_t>(k));
                }
            }
        }
    }
}

TEST(FormatReadBack, FloatTextsStayCloseToValue) {
    CheckReadsBackClose<float>(7);
}
TEST(FormatReadBack, DoubleTextsStayCloseToValue) {
    CheckReadsBackClose<double>(15);
}

}  // namespace
