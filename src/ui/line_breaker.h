#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm::ui {

// UTF-8 to code points; bytes that do not form a valid character are skipped.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t code);

// How a character takes part in line breaking.
enum class BreakClass { Ordinary, Space, Opening, Closing, Newline };
BreakClass ClassifyForBreak(char32_t code);
// CJK ideographs, kana, hangul, fullwidth forms and punctuation, the ideographic space, and
// emoji and pictographic symbols: text that may break on either side of each character.
bool IsWideChar(char32_t code);

// Whether a line may break between two adjacent characters a and b (no "\n" between them):
//   1. never before a closing character, never after an opening one;
//   2. after a space, unless b is a space too (a run of spaces breaks after its last space);
//      never before a space (spaces hang at the end of the line they close);
//   3. otherwise only when a or b is wide, so Latin words and numbers such as "1,000" or
//      "3.5%" stay whole while each CJK character is a break opportunity.
// Closing: ，。、；：？！）」』》〉】〕〗］｝．”’…— and , . ; : ? ! ) ] }
// Opening: （「『《〈【〔〖［｛“‘ and ( [ {
// The ideographic space U+3000 is an ordinary wide character: it keeps its width and is never
// dropped, so a paragraph's two-character indent survives.
bool CanBreakBetween(char32_t a, char32_t b);

// One character as measured in the font it will be drawn with.
struct MeasuredChar {
    char32_t code = 0;
    float advance = 0;
};

// A line as a range [begin, end) of the measured characters. Spaces hung at a wrapped line's end
// and the "\n" that closes it are outside the range; width is the sum of the range's advances.
struct LineRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0;
};

inline constexpr float kNoWidthLimit = std::numeric_limits<float>::infinity();

// Greedy breaking: each line takes as many whole segments (the text between two break
// opportunities) as fit in maxWidth. A segment wider than a whole line is cut between any two
// characters, keeping at least one character per line. "\n" always ends a line, so n newlines
// make n + 1 lines; empty text makes none.
std::vector<LineRange> BreakLines(std::span<const MeasuredChar> chars, float maxWidth);

}  // namespace qm::ui
