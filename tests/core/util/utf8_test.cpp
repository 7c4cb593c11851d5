/*
 * Checks UTF-8 validation and the two functions that measure and cut UTF-8 text in UTF-16 units.
 * Validation runs over a table of byte strings, many of them on either side of a boundary in the
 * encoding. The length and prefix tests centre on characters above U+FFFF, which take four bytes
 * and two units, and so can straddle a cut. One test combines all three functions by checking the
 * prefix at every possible limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/util/utf8.h"
#include "support/case_name.h"

namespace {

using qm::test::PrintTo;

struct ValidityCase {
    const char* name;
    // A std::string rather than a pointer, so a case can hold a zero byte; such a case must give
    // its length, or the text would end at that byte.
    std::string bytes;
    bool valid;
};

class Utf8Validity : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(Utf8Validity, AcceptsOnlyStrictUtf8) {
    EXPECT_EQ(qm::IsValidUtf8(GetParam().bytes), GetParam().valid);
}

// Neighbouring cases pin each limit: ED 9F BF is U+D7FF, the last code point before the
// surrogates, and ED A0 80 would be U+D800. Likewise F4 8F BF BF is U+10FFFF, and F4 90 80 80
// would be one above it.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8Validity,
    ::testing::Values(ValidityCase{"Empty", "", true},
                      ValidityCase{"AsciiWithNul", std::string("a\0b", 3), true},
                      ValidityCase{"TwoByteSmallest", "\xC2\x80", true},
                      ValidityCase{"ChineseText", "城市仓库", true},
                      ValidityCase{"LastBeforeSurrogates", "\xED\x9F\xBF", true},
                      ValidityCase{"FirstAfterSurrogates", "\xEE\x80\x80", true},
                      ValidityCase{"Emoji", "\xF0\x9F\x98\x80", true},
                      ValidityCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                      ValidityCase{"OverlongNul", "\xC0\x80", false},
                      ValidityCase{"OverlongTwoByteC1", "\xC1\xBF", false},
                      ValidityCase{"OverlongThreeByte", "\xE0\x9F\xBF", false},
                      ValidityCase{"OverlongFourByte", "\xF0\x8F\xBF\xBF", false},
                      ValidityCase{"HighSurrogate", "\xED\xA0\x80", false},
                      ValidityCase{"LowSurrogate", "\xED\xBF\xBF", false},
                      ValidityCase{"AboveHighest", "\xF4\x90\x80\x80", false},
                      ValidityCase{"LeadF5", "\xF5\x80\x80\x80", false},
                      ValidityCase{"ByteFF", "a\xFF", false},
                      ValidityCase{"LoneContinuation", "a\x80", false},
                      ValidityCase{"TruncatedAtEnd", "a\xE4\xB8", false},
                      ValidityCase{"AsciiInsideSequence", "\xE4\x41\xB8", false},
                      ValidityCase{"TruncatedFourByte", "\xF0\x9F\x98", false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Utf8Utf16, LengthCountsPairsForCharactersAboveBmp) {
    EXPECT_EQ(qm::Utf16Length(""), 0u);
    EXPECT_EQ(qm::Utf16Length("abc"), 3u);
    EXPECT_EQ(qm::Utf16Length("城市"), 2u);
    EXPECT_EQ(qm::Utf16Length("\xEF\xBF\xBF"), 1u);      // U+FFFF
    EXPECT_EQ(qm::Utf16Length("\xF4\x8F\xBF\xBF"), 2u);  // U+10FFFF
    // Units are 1 + 1 + 2 + 1. The literal is split because b is a hex digit and would otherwise
    // join the escape before it.
    EXPECT_EQ(qm::Utf16Length("a城\xF0\x9F\x98\x80"
                              "b"),
              5u);
}

TEST(Utf8Utf16, PrefixLeavesOutASplitSurrogatePair) {
    const std::string text =
        "a\xF0\x9F\x98\x80"
        "城";  // units: 1, 2, 1
    EXPECT_EQ(qm::Utf16Prefix(text, 0), "");
    EXPECT_EQ(qm::Utf16Prefix(text, 1), "a");
    // The emoji needs units 2 and 3, so a limit of 2 leaves one unit unused rather than keep half
    // a pair.
    EXPECT_EQ(qm::Utf16Prefix(text, 2), "a");
    EXPECT_EQ(qm::Utf16Prefix(text, 3), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(qm::Utf16Prefix(text, 4), text);
    EXPECT_EQ(qm::Utf16Prefix(text, 100), text);
}

// Every cut of a mixed text: the longest prefix that fits, always valid.
TEST(Utf8Utf16, PrefixIsTheLongestThatFitsAtEveryCut) {
    const std::string text = "日记：\xF0\x9F\x8F\xB0 ok \xF0\x9F\x98\x80\xF0\x9F\x98\x80城";
    const std::size_t total = qm::Utf16Length(text);
    // Runs one past the total to cover a limit larger than the text.
    for (std::size_t units = 0; units <= total + 1; ++units) {
        SCOPED_TRACE(units);
        const std::string prefix = qm::Utf16Prefix(text, units);
        ASSERT_TRUE(qm::IsValidUtf8(prefix));
        ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0);
        const std::size_t used = qm::Utf16Length(prefix);
        ASSERT_LE(used, units);
        if (prefix.size() < text.size()) {
            // A valid prefix ends between characters, so this is a lead byte, and F0 or above
            // starts a four-byte character. With 4 units allowed, the first three characters use 3
            // and the emoji would make 5, so stopping there is right.
            const bool nextIsPair = static_cast<unsigned char>(text[prefix.size()]) >= 0xF0;
            EXPECT_GT(used + (nextIsPair ? 2 : 1), units);
        }
    }
}

// The diary is cut to its first 400 units once it passes 650.
TEST(Utf8Utf16, DiaryCutKeepsFourHundredUnits) {
    std::string diary(399, 'x');
    diary += "\xF0\x9F\x93\x9C";  // would take units 400 and 401
    for (int i = 0; i < 300; ++i)
        diary += "天";
    // The length is 399 + 2 + 300 = 701 units.
    ASSERT_GT(qm::Utf16Length(diary), 650u);
    const std::string cut = qm::Utf16Prefix(diary, 400);
    EXPECT_EQ(cut, std::string(399, 'x'));
    // Without one x the emoji takes units 399 and 400 and fits exactly.
    EXPECT_EQ(qm::Utf16Length(qm::Utf16Prefix(diary.substr(1), 400)), 400u);
}

}  // namespace
