/*
 * Feeds strings with colour tags to the parser and compares the spans of text and colour it
 * returns. Well-formed tags colour what they enclose and disappear from the text, and whatever is
 * malformed, unknown or unmatched stays as literal text in the base colour. Neighbouring spans of
 * one colour are expected as a single span.
 */
#include "ui/rich_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/case_name.h"

namespace qm::ui {

// Lives in the namespace of TextSpan, where GoogleTest can find it by argument type. The casts to
// int make the colour bytes print as numbers rather than characters.
void PrintTo(const TextSpan& s, std::ostream* os) {
    *os << "{\"" << s.text << "\", " << int(s.color.r) << "," << int(s.color.g) << ","
        << int(s.color.b) << "," << int(s.color.a) << "}";
}

namespace {

using test::PrintTo;

// The colour passed in for text outside any tag.
constexpr Color kBase = palette::kInk;
constexpr Color kRed{0xFF, 0, 0, 0xFF};
constexpr Color kGreen{0, 0xFF, 0, 0xFF};
constexpr Color kLeaf = palette::kLeaf;

struct RichCase {
    const char* name;
    const char* text;
    std::vector<TextSpan> want;
};

void PrintTo(const RichCase& c, std::ostream* os) {
    *os << c.name;
}

class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, SplitsIntoColourSpans) {
    EXPECT_EQ(ParseRichText(GetParam().text, kBase), GetParam().want);
}

// A closing tag pairs with the nearest opening one still open. With two opened and one closed, the
// inner green tag is matched and colours b, while the outer red one stays visible as text and
// colours nothing.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichText,
    ::testing::Values(
        RichCase{"Empty", "", {}}, RichCase{"Plain", "金币不足", {{"金币不足", kBase}}},
        RichCase{"SingleQuotes",
                 "获得<color='#6E9A4B'>100</color>金币",
                 {{"获得", kBase}, {"100", kLeaf}, {"金币", kBase}}},
        RichCase{"DoubleQuotes", "<color=\"#FF0000\">红</color>", {{"红", kRed}}},
        RichCase{"NoQuotes", "<color=#ff0000>红</color>", {{"红", kRed}}},
        RichCase{"WithAlpha", "<color=#FF000080>半</color>", {{"半", {0xFF, 0, 0, 0x80}}}},
        RichCase{"NestedRestoresOuter",
                 "<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
                 {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", kBase}}},
        RichCase{"EmptySpanLeavesNoGap", "a<color=#FF0000></color>b", {{"ab", kBase}}},
        RichCase{"BaseColourMerges", "<color=#2B2118>a</color>b", {{"ab", kBase}}},
        RichCase{
            "BadHexShownAsText", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
        RichCase{
            "ShortHexShownAsText", "<color=#F00>x</color>", {{"<color=#F00>x</color>", kBase}}},
        RichCase{"MismatchedQuotesShownAsText",
                 "<color='#FF0000\">x</color>",
                 {{"<color='#FF0000\">x</color>", kBase}}},
        RichCase{"UnclosedShownAsText", "<color=#FF0000>abc", {{"<color=#FF0000>abc", kBase}}},
        RichCase{"StrayCloseShownAsText", "a</color>b", {{"a</color>b", kBase}}},
        RichCase{"OnlyTheUnmatchedTagShown",
                 "<color=#FF0000>a<color=#00FF00>b</color>",
                 {{"<color=#FF0000>a", kBase}, {"b", kGreen}}},
        RichCase{"UnknownTagShownAsText", "<b>粗</b>", {{"<b>粗</b>", kBase}}},
        RichCase{"UnterminatedTagShownAsText", "1 <color=#FF0000", {{"1 <color=#FF0000", kBase}}},
        RichCase{"LessThanSignIsText", "1 < 2 <3", {{"1 < 2 <3", kBase}}}),
    test::CaseName());

}  // namespace
}  // namespace qm::ui
