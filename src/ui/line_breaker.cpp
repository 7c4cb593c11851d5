/*
 * Converts between UTF-8 and code points, decides where a line may break, and cuts measured
 * characters into lines. BreakLines splits its input at newlines and hands each paragraph to
 * ParagraphBreaker, which groups characters into segments that CanBreakBetween will not split and
 * places them greedily. The resulting lines are index ranges into the caller's characters, so they
 * mean nothing without that array. Decoding and measuring are up to the caller, before BreakLines.
 */
#include "ui/line_breaker.h"

namespace qm::ui {
namespace {

// A mark added to either list takes effect only if it also lies in one of the maybeMark ranges of
// ClassifyForBreak.
constexpr std::u32string_view kClosing = U"，。、；：？！）」』》〉】〕〗］｝．”’…—,.;:?!)]}";
constexpr std::u32string_view kOpening = U"（「『《〈【〔〖［｛“‘([{";

// The smallest code point each length may encode; smaller ones are overlong forms.
constexpr char32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1, code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07;
        } else {
            // A continuation byte, or one from 0xF8 up, cannot start a character.
            ++i;
            continue;
        }
        // The length is checked first so that the loop never reads past the end when the text
        // stops in mid-character.
        bool valid = i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits. For E4 BD A0 the code goes from 0x4 to 0x13D
            // to 0x4F60.
            code = (code << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the minimum 0x80 for two bytes, and is refused as overlong.
        // Surrogates and values above 0x10FFFF are not characters either.
        valid = valid && code >= kMinForLength[length] && code <= 0x10FFFF &&
                !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            // Only the lead byte is skipped, so a good character after a broken one survives: E4
            // 41 still yields "A".
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Expects a valid code point and does not check it. U+00E9, for example, becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

BreakClass ClassifyForBreak(char32_t c) {
    if (c == U'\n') return BreakClass::Newline;
    if (c == U' ' || c == U'\t') return BreakClass::Space;
    // Every mark lies in one of these ranges; most text (ideographs) is outside them all.
    const bool maybeMark = c < 0x80 || (c >= 0x2014 && c <= 0x2026) ||
                           (c >= 0x3001 && c <= 0x3017) || (c >= 0xFF01 && c <= 0xFF5D);
    if (!maybeMark) return BreakClass::Ordinary;
    if (kClosing.find(c) != kClosing.npos) return BreakClass::Closing;
    if (kOpening.find(c) != kOpening.npos) return BreakClass::Opening;
    return BreakClass::Ordinary;
}

bool IsWideChar(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||    // hangul jamo
           (c >= 0x2010 && c <= 0x2027) ||    // dashes, quotes, ellipsis used as CJK punctuation
           (c >= 0x2460 && c <= 0x24FF) ||    // circled numbers
           (c >= 0x2600 && c <= 0x27BF) ||    // symbols and dingbats
           (c >= 0x2B00 && c <= 0x2BFF) ||    // stars and arrows (⭐)
           (c >= 0x2E80 && c <= 0xA4CF) ||    // radicals, CJK punctuation, kana, ideographs, yi
           (c >= 0xAC00 && c <= 0xD7A3) ||    // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||    // compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||    // fullwidth forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||    // fullwidth signs
           (c >= 0x1F000 && c <= 0x1FAFF) ||  // emoji and pictographs
           (c >= 0x20000 && c <= 0x3FFFD);    // ideographs beyond the BMP
}

bool CanBreakBetween(char32_t a, char32_t b) {
    const BreakClass ca = ClassifyForBreak(a);
    const BreakClass cb = ClassifyForBreak(b);
    // This rule comes before the space rules, so a closing mark is not parted from the text before
    // it even by a space: "a )" has no break.
    if (cb == BreakClass::Closing || ca == BreakClass::Opening) return false;
    if (ca == BreakClass::Space) return cb != BreakClass::Space;
    if (cb == BreakClass::Space) return false;
    return IsWideChar(a) || IsWideChar(b);
}

namespace {

// Lays out one paragraph (no "\n" inside) into lines.
class ParagraphBreaker {
public:
    ParagraphBreaker(std::span<const MeasuredChar> chars, float maxWidth,
                     std::vector<LineRange>& lines)
        : chars_(chars), maxWidth_(maxWidth), lines_(lines) {}

    void Break(std::size_t begin, std::size_t end) {
        Start(begin);
        std::size_t pos = begin;
        while (pos < end) {
            std::size_t segEnd = pos + 1;
            // A segment has at least one character, so Break always moves forward.
            while (segEnd < end && !CanBreakBetween(chars_[segEnd - 1].code, chars_[segEnd].code))
                ++segEnd;
            std::size_t contentEnd = segEnd;
            while (contentEnd > pos &&
                   ClassifyForBreak(chars_[contentEnd - 1].code) == BreakClass::Space)
                --contentEnd;
            AddSegment(pos, contentEnd, segEnd);
            pos = segEnd;
        }
        // The last line is emitted even when nothing was added, so an empty paragraph still gives
        // one empty line.
        Emit();
    }

private:
    bool HasContent() const { return visibleEnd_ > lineBegin_; }
    bool Fits(float width) const { return width <= maxWidth_ + kSlack; }

    void Start(std::size_t begin) {
        lineBegin_ = visibleEnd_ = begin;
        width_ = visibleWidth_ = 0;
    }
    void Emit() { lines_.push_back({lineBegin_, visibleEnd_, visibleWidth_}); }

    // [pos, contentEnd) is the segment's text, [contentEnd, segEnd) the spaces after it.
    void AddSegment(std::size_t pos, std::size_t contentEnd, std::size_t segEnd) {
        float content = 0;
        for (std::size_t k = pos; k < contentEnd; ++k)
            content += chars_[k].advance;
        // With a limit of 100, a word of 50 and its space of 10 make width_ 60. A next word of 50
        // would reach 110, so the line is emitted with width 50 and the word starts a new one.
        // HasContent prevents an empty line before an overlong first segment.
        if (HasContent() && !Fits(width_ + content)) {
            Emit();
            Start(pos);
        }
        // Tested again because Start may have reset width_ to zero.
        if (Fits(width_ + content)) {
            width_ += content;
            if (contentEnd > pos) visibleEnd_ = contentEnd, visibleWidth_ = width_;
        } else {
            // Wider than a whole line: cut it wherever the line is full.
            for (std::size_t k = pos; k < contentEnd; ++k) {
                // HasContent lets the first character in even if it alone is too wide. Three
                // characters of 40 under a limit of 100 give lines of 80 and 40.
                if (HasContent() && !Fits(width_ + chars_[k].advance)) {
                    Emit();
                    Start(k);
                }
                width_ += chars_[k].advance;
                visibleEnd_ = k + 1, visibleWidth_ = width_;
            }
        }
        // Spaces count in width_ but not in visibleWidth_, so they are left out of an emitted line
        // unless more text follows them on it.
        for (std::size_t k = contentEnd; k < segEnd; ++k)
            width_ += chars_[k].advance;
    }

    // Sums of float advances may differ from the limit in the last bits.
    static constexpr float kSlack = 1e-3f;

    std::span<const MeasuredChar> chars_;
    float maxWidth_;
    std::vector<LineRange>& lines_;
    std::size_t lineBegin_ = 0, visibleEnd_ = 0;
    float width_ = 0;         // spaces hung at the end included
    float visibleWidth_ = 0;  // up to visibleEnd_
};

}  // namespace

std::vector<LineRange> BreakLines(std::span<const MeasuredChar> chars, float maxWidth) {
    std::vector<LineRange> lines;
    // Without this return, empty input would produce one empty line.
    if (chars.empty()) return lines;
    ParagraphBreaker breaker(chars, maxWidth, lines);
    std::size_t begin = 0;
    while (true) {
        std::size_t end = begin;
        while (end < chars.size() && chars[end].code != U'\n')
            ++end;
        breaker.Break(begin, end);
        // The test comes after Break so that a closing newline counts: "a\n" runs Break once more
        // on an empty range and gives two lines.
        if (end == chars.size()) break;
        begin = end + 1;
    }
    return lines;
}

}  // namespace qm::ui
