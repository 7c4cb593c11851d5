/*
 * Tests how text is split into lines and how UTF-8 is read and written. The breaking tests give
 * every character but the newline a width of one, so a limit of 4 means four characters and no
 * font is needed. A table covers spaces, words, numbers, newlines and tight limits, and two loops
 * then try each punctuation mark at the spot where plain filling would break the rule. Lines are
 * compared as text cut from the ranges the breaker returns.
 */
#include "ui/line_breaker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace qm::ui {
namespace {

using test::PrintTo;

// Every character one unit wide, so widths read as character counts.
std::vector<MeasuredChar> Measure(std::u32string_view text) {
    std::vector<MeasuredChar> chars;
    for (char32_t c : text)
        chars.push_back({c, c == U'\n' ? 0.0f : 1.0f});
    return chars;
}

// Turns the ranges back into text and checks each range's width on the way, so every test that
// calls this also tests the widths.
std::vector<std::u32string> Break(std::u32string_view text, float maxWidth) {
    const std::vector<MeasuredChar> chars = Measure(text);
    std::vector<std::u32string> lines;
    for (const LineRange& r : BreakLines(chars, maxWidth)) {
        std::u32string line(text.substr(r.begin, r.end - r.begin));
        // Hung spaces and the newline are outside the range, so the width is the line's length.
        EXPECT_FLOAT_EQ(r.width, static_cast<float>(line.size())) << "line " << lines.size();
        lines.push_back(line);
    }
    return lines;
}

// UTF-8 makes the lines readable in a failure message.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s)
        AppendUtf8(out, c);
    return out;
}

// Joins lines with a bar, so "ab" and "cd" read as ab|cd. No line and one empty line both give an
// empty string, which is why the counts are compared as well.
std::string Joined(const std::vector<std::u32string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i == 0 ? "" : "|") + Utf8(lines[i]);
    return out;
}

struct BreakCase {
    const char* name;
    std::u32string_view text;
    float maxWidth;
    std::vector<std::u32string> want;
};

// GoogleTest picks this up by argument type and shows the case by its name.
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereAllowed) {
    const BreakCase& c = GetParam();
    const std::vector<std::u32string> lines = Break(c.text, c.maxWidth);
    EXPECT_EQ(Joined(lines), Joined(c.want));
    EXPECT_EQ(lines.size(), c.want.size());  // tells no line from one empty line
}

// In the closing punctuation case, filling three characters would leave the comma at the start of
// the second line, so the character before it moves down too: 2, 3 and 1 characters. In the number
// case 2 + 7 characters exceed the limit of 7, so the number moves down whole and fills its own
// line. The eight-letter word fits no line of 3, so it is cut into 3, 3 and 2, and the last piece
// still has room for the character after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(
        BreakCase{"EmptyTextHasNoLine", U"", 5, {}},
        BreakCase{"CjkBreaksBetweenAnyCharacters", U"一二三四五六", 4, {U"一二三四", U"五六"}},
        BreakCase{"ClosingPunctuationTakesItsCharacterAlong",
                  U"一二三，四五",
                  3,
                  {U"一二", U"三，四", U"五"}},
        BreakCase{"ChainOfClosingPunctuation", U"一二三。」", 3, {U"一二", U"三。」"}},
        BreakCase{"DoubledEllipsisStaysTogether", U"一二……", 3, {U"一", U"二……"}},
        BreakCase{"OpeningPunctuationGoesWithTheNext", U"一二「三」", 3, {U"一二", U"「三」"}},
        BreakCase{"WordsBreakAtSpaces", U"ab cd ef", 5, {U"ab cd", U"ef"}},
        BreakCase{"SpacesHangAtTheBreak", U"ab   cd", 3, {U"ab", U"cd"}},
        BreakCase{"LeadingSpacesKept", U"  ab cd", 5, {U"  ab", U"cd"}},
        BreakCase{"LatinWordInChineseKeptWhole", U"一二hello三", 6, {U"一二", U"hello三"}},
        BreakCase{
            "NumberWithSeparatorsKeptWhole", U"金币1,000.5枚", 7, {U"金币", U"1,000.5", U"枚"}},
        BreakCase{
            "WordWiderThanTheLineIsCut", U"一abcdefgh二", 3, {U"一", U"abc", U"def", U"gh二"}},
        BreakCase{"OneCharacterPerLineAtLeast", U"一二", 0.5f, {U"一", U"二"}},
        BreakCase{"NewlineForcesABreak", U"一二\n三", 10, {U"一二", U"三"}},
        BreakCase{"NewlineAloneMakesTwoEmptyLines", U"\n", 10, {U"", U""}},
        BreakCase{"EmptyLineBetweenNewlines", U"一\n\n二", 10, {U"一", U"", U"二"}},
        BreakCase{"TrailingNewlineEndsWithEmptyLine", U"一\n", 10, {U"一", U""}},
        BreakCase{"IdeographicIndentIsKept", U"　　一二三四", 4, {U"　　一二", U"三四"}},
        BreakCase{"EmojiBreakLikeIdeographs", U"⭐欧皇⭐！", 4, {U"⭐欧皇", U"⭐！"}},
        BreakCase{"NoLimitBreaksOnlyAtNewlines",
                  U"一二三 四五，六\n七",
                  kNoWidthLimit,
                  {U"一二三 四五，六", U"七"}}),
    test::CaseName());

// Each closing mark, placed where a greedy break would put it at the start of a line.
TEST(LinePunctuation, ClosingNeverStartsALine) {
    for (char32_t mark : std::u32string_view(U"，。、；：？！）」』》〉】〕”’…—,.;:?!)]}")) {
        const std::u32string text = std::u32string(U"一二") + mark + U"三";
        // At width 2 plain filling gives the first two characters, then the mark with the last
        // one. The second character has to go down with the mark, which leaves the first line one
        // character long.
        const std::vector<std::u32string> want = {U"一", std::u32string(U"二") + mark, U"三"};
        EXPECT_EQ(Break(text, 2), want) << Utf8(text);
    }
}

// Each opening mark, placed where a greedy break would leave it at the end of a line.
TEST(LinePunctuation, OpeningNeverEndsALine) {
    for (char32_t mark : std::u32string_view(U"（「『《〈【〔“‘([{")) {
        const std::u32string text = std::u32string(U"一") + mark + U"二三";
        // Here plain filling would end the first line with the mark, so the mark moves down to the
        // character it opens.
        const std::vector<std::u32string> want = {U"一", mark + std::u32string(U"二"), U"三"};
        EXPECT_EQ(Break(text, 2), want) << Utf8(text);
    }
}

// The literals are split because a hex escape takes in every hex digit after it: "\x80b" would be
// read as one escape.
TEST(Utf8, InvalidBytesAreSkipped) {
    // A stray continuation byte, an overlong "/", an encoded surrogate, a cut-short sequence.
    EXPECT_EQ(DecodeUtf8("a\x80"
                         "b\xC0\xAF"
                         "c\xED\xA0\x80"
                         "d\xE4\xB8"),
              (std::vector<char32_t>{U'a', U'b', U'c', U'd'}));
}

// The four characters take 1, 2, 3 and 4 bytes, ten in all.
TEST(Utf8, RoundTripsEveryLength) {
    const std::u32string text = U"a\u00E9\u4E09\U0001F39F";
    std::string utf8;
    for (char32_t c : text)
        AppendUtf8(utf8, c);
    EXPECT_EQ(utf8, "a\xC3\xA9\xE4\xB8\x89\xF0\x9F\x8E\x9F");
    EXPECT_EQ(DecodeUtf8(utf8), std::vector<char32_t>(text.begin(), text.end()));
}

}  // namespace
}  // namespace qm::ui
