/*
 * Fills numbered placeholders in a pattern and turns numbers into text. Floating-point values
 * first become a short string of decimal digits with a point position, cut to 7 significant digits
 * for float and 15 for double. From there one path lays the digits out in general form, plain or
 * with an exponent, and the other rounds them again to a fixed number of decimals. NaN and the
 * infinities become words before any digits are made.
 */
#include "core/util/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace qm {
namespace {

constexpr int kFloatPrecision = 7;
constexpr int kDoublePrecision = 15;
// Two digits after F reach 99 at most; FixedFromDigits clamps direct callers to the same limit.
constexpr int kMaxDecimals = 99;

// A finite number as its significant digits: |value| = 0.d1d2d3... * 10^point. No leading or
// trailing zeros; zero has no digits.
struct Digits {
    bool negative = false;
    std::string digits;
    // Counts from the front of the digits: 12.5 is 125 with point 2, and 0.05 is 5 with point -1.
    int point = 0;
};

// Adds one unit in the last place of `d.digits`, carrying into a new leading digit if needed.
void RoundUpLast(Digits& d) {
    std::size_t i = d.digits.size();
    // Each trailing 9 becomes 0 and passes the carry to the left: 1299 gives 1300. If all digits
    // are 9, or there are none, i reaches 0 and a new 1 goes in front: 99 with point 1 (9.9)
    // becomes 100 with point 2 (10).
    while (i > 0 && d.digits[i - 1] == '9') {
        d.digits[i - 1] = '0';
        --i;
    }
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
    } else {
        ++d.digits[i - 1];
    }
}

// A string of only zeros becomes empty, which is how Digits stores zero.
void DropTrailingZeros(std::string& s) {
    const std::size_t last = s.find_last_not_of('0');
    s.resize(last == std::string::npos ? 0 : last + 1);
}

// Keeps the first `keep` digits (a count that may be zero or negative), rounding half away
// from zero on the digit that follows.
void RoundDigits(Digits& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The cut lies more than one place before the first digit, so the value rounds to zero: 0.004
    // to one decimal has point -2 and keep -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // keep may be 0 here. For 0.06 to one decimal, the 6 rounds up, the digits are emptied, and
    // RoundUpLast puts in a 1 and moves the point from -1 to 0, which gives 0.1.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) RoundUpLast(d);
    DropTrailingZeros(d.digits);
}

// The runtime's digits: the 17-digit expansion (correctly rounded), then rounded again to
// `precision` digits. The double rounding is what makes float 1.05 print as 1.1 with F1.
Digits ToDigits(double v, int precision) {
    Digits d;
    // This is also set for -0.0, so both text functions leave out the sign when there are no
    // digits.
    d.negative = std::signbit(v);
    std::array<char, 64> buf{};
    // One digit before the dot and 16 after it make 17. Taking the absolute value keeps a minus
    // sign out of the parsed text.
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                                   std::chars_format::scientific, 16);
    const std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t e = text.find('e');
    if (res.ec != std::errc() || e == std::string_view::npos || e < 1) return d;

    for (const char c : text.substr(0, e)) {
        if (c != '.') d.digits.push_back(c);
    }
    std::string_view expText = text.substr(e + 1);
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);  // from_chars wants none
    int exponent = 0;
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // The text has its point after the first digit and Digits has it before, hence the extra one:
    // 1.25e+01 has exponent 1 and point 2.
    d.point = exponent + 1;

    // In scientific form only zero starts with the digit 0.
    if (d.digits.empty() || d.digits.front() == '0') {
        d.digits.clear();
        return d;
    }
    RoundDigits(d, precision);
    return d;
}

std::optional<std::string> NonFiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

std::string GeneralText(const Digits& d, int precision) {
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    const int size = static_cast<int>(d.digits.size());
    // The exponent form starts below 0.0001 and at 10^precision: 0.0001 has point -3 and stays
    // plain, while 0.00001 has point -4 and gives 1E-05. As a float, 1234567 stays plain and
    // 12345678 gives 1.234568E+07.
    if (d.point > precision || d.point < -3) {
        out += d.digits.front();
        if (size > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        const int exponent = d.point - 1;
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (d.point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.point), '0');
        out += d.digits;
    } else if (d.point >= size) {
        // No digit falls after the point, so zeros fill the gap: 1200 is 12 with point 4 and needs
        // two.
        out += d.digits;
        out.append(static_cast<std::size_t>(d.point - size), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.point));
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(d.point));
    }
    return out;
}

std::string FixedFromDigits(Digits d, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // Rounds digits that ToDigits has already rounded. The double 2.675 is stored slightly below
    // that value, but ToDigits makes it 2675 with point 1, so two decimals keep three digits and
    // the 5 rounds up to 2.68.
    RoundDigits(d, d.point + decimals);

    // Chosen after the rounding, so -0.04 to one decimal gives 0.0 without a sign.
    std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
    const int size = static_cast<int>(d.digits.size());
    // Positions outside the stored digits read as 0, before the first as well as after the last:
    // 0.05 to three decimals reads positions -1, 0 and 1 and gives 0.050.
    const auto digitAt = [&](int i) {
        return i >= 0 && i < size ? d.digits[static_cast<std::size_t>(i)] : '0';
    };
    if (d.digits.empty() || d.point <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.point; ++i)
            out += digitAt(i);
    }
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i)
            out += digitAt(d.point + i);
    }
    return out;
}

std::string ShortestOf(double v, int precision) {
    if (auto text = NonFiniteText(v)) return *text;
    return GeneralText(ToDigits(v, precision), precision);
}

std::string FixedOf(double v, int precision, int decimals) {
    if (auto text = NonFiniteText(v)) return *text;
    return FixedFromDigits(ToDigits(v, precision), decimals);
}

// The number of decimals a format asks for, or nothing when it asks for the general form.
std::optional<int> FixedDecimals(std::string_view format) {
    if (format == "0") return 0;
    // At most two digits may follow the F, so the sum below stays small. F100 is not taken as a
    // fixed format and falls back to the general form.
    if (format.empty() || (format.front() != 'F' && format.front() != 'f') || format.size() > 3) {
        return std::nullopt;
    }
    if (format.size() == 1) return 2;
    int decimals = 0;
    for (const char c : format.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        decimals = decimals * 10 + (c - '0');
    }
    return decimals;
}

template <class Integer>
void AppendInteger(std::string& out, Integer v, std::optional<int> decimals) {
    out += std::to_string(v);
    // An integer has nothing to round, so decimals only add zeros: 12 with F2 gives 12.00.
    if (decimals && *decimals > 0) {
        out += '.';
        out.append(static_cast<std::size_t>(*decimals), '0');
    }
}

struct Placeholder {
    std::size_t index = 0;
    // A view into the pattern, valid only while the pattern's text lives.
    std::string_view format;
};

// Parses "n" or "n:format", the inside of a placeholder. An index too long to be real gets one
// no argument list reaches, so it counts as missing.
std::optional<Placeholder> ParsePlaceholder(std::string_view inner) {
    constexpr std::size_t kMaxIndexDigits = 7;
    const std::size_t colon = inner.find(':');
    const std::string_view number = inner.substr(0, colon);
    if (number.empty()) return std::nullopt;
    Placeholder p;
    for (const char c : number) {
        if (c < '0' || c > '9') return std::nullopt;
        // A longer number is still scanned for characters that are not digits, but not summed, so
        // the index cannot overflow.
        if (number.size() <= kMaxIndexDigits) {
            p.index = p.index * 10 + static_cast<std::size_t>(c - '0');
        }
    }
    if (number.size() > kMaxIndexDigits) p.index = std::numeric_limits<std::size_t>::max();
    if (colon != std::string_view::npos) p.format = inner.substr(colon + 1);
    // The nearest closing brace then belongs to a later placeholder. Refusing here makes {0:{1}
    // keep its first three characters as text and still fill in {1}.
    if (p.format.find('{') != std::string_view::npos) return std::nullopt;
    return p;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
    // Text arguments ignore the format; for numbers, a format that FixedDecimals does not know
    // means the general form.
    const std::optional<int> decimals = FixedDecimals(format);
    if (const auto* s = std::get_if<std::string_view>(&value_)) {
        out += *s;
    } else if (const auto* i = std::get_if<long long>(&value_)) {
        AppendInteger(out, *i, decimals);
    } else if (const auto* u = std::get_if<unsigned long long>(&value_)) {
        AppendInteger(out, *u, decimals);
    } else if (const auto* f = std::get_if<float>(&value_)) {
        out += decimals ? FixedText(*f, *decimals) : ShortestText(*f);
    } else if (const auto* d = std::get_if<double>(&value_)) {
        out += decimals ? FixedText(*d, *decimals) : ShortestText(*d);
    }
}

std::string FormatArgs(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 8 * args.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        // Tested before placeholders, so {{0}} comes out as {0} and takes no argument.
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos) {
                if (const auto p = ParsePlaceholder(pattern.substr(i + 1, close - i - 1))) {
                    if (p->index < args.size()) {
                        args.begin()[p->index].AppendTo(out, p->format);
                    } else {
                        // No argument has this index, so the placeholder stays in the text as
                        // written.
                        out += pattern.substr(i, close - i + 1);
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // A lone or malformed brace is kept as text.
        out += c;
        ++i;
    }
    return out;
}

// Widening to double is exact, and the cut to 7 digits hides the float's own error: 0.1f prints as
// 0.1, not 0.10000000149011612.
std::string ShortestText(float v) {
    return ShortestOf(static_cast<double>(v), kFloatPrecision);
}
std::string ShortestText(double v) {
    return ShortestOf(v, kDoublePrecision);
}
std::string FixedText(float v, int decimals) {
    return FixedOf(static_cast<double>(v), kFloatPrecision, decimals);
}
std::string FixedText(double v, int decimals) {
    return FixedOf(v, kDoublePrecision, decimals);
}

float RoundTenthsHalfEven(float value) {
    if (!std::isfinite(value)) return value;
    const float scaled = value * 10.0f;
    float whole = std::round(scaled);  // halves away from zero, whatever the rounding mode
    // std::round took the half away from zero; rounding at half the scale and doubling picks the
    // even neighbour instead. 0.25 scales to 2.5 and rounds to 3, then 1.25 rounds to 1 and
    // doubles to 2, giving 0.2. A scaled 3.5 goes through 1.75 to 4.
    if (std::fabs(whole - scaled) == 0.5f) whole = 2.0f * std::round(scaled / 2.0f);
    return whole / 10.0f;
}

}  // namespace qm
