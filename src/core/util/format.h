#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// Composite formatting as the game's texts expect it: the legacy .NET rules, which round a
// number's own short decimal text (7 significant digits for a float, 15 for a double) half
// away from zero, not the binary value the way printf does.
namespace qm {

// One argument of a Format call. It views strings rather than copying them, so it lives only
// as long as the call's full expression.
class FormatArg {
public:
    // Implicit on purpose: arguments are written as plain values.
    FormatArg(int v) : value_(static_cast<long long>(v)) {}
    FormatArg(long v) : value_(static_cast<long long>(v)) {}
    FormatArg(long long v) : value_(v) {}
    FormatArg(unsigned v) : value_(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long v) : value_(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long long v) : value_(v) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(v != nullptr ? std::string_view(v) : std::string_view()) {}
    FormatArg(const std::string& v) : value_(std::string_view(v)) {}
    FormatArg(std::string_view v) : value_(v) {}
    // A bool would otherwise print as 1 or 0; no text of the game wants that.
    FormatArg(bool) = delete;

    // Appends this argument formatted with `format` (the text after ':' in a placeholder).
    void AppendTo(std::string& out, std::string_view format) const;

private:
    std::variant<long long, unsigned long long, float, double, std::string_view> value_;
};

// Replaces {n} and {n:format} with the n-th argument; "{{" and "}}" are literal braces.
// Formats: none, "0" (rounded to a whole number) and F0..F99 / f0..f99 (fixed decimals; a bare
// "F" means two). Any other format is treated like none. A placeholder whose argument is missing,
// or one that is malformed, stays in the output as written.
std::string FormatArgs(std::string_view pattern, std::initializer_list<FormatArg> args);

template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatArgs(pattern, {FormatArg(args)...});
}

// The general form of float.ToString(): up to 7 significant digits, scientific ("1E+08",
// "1.234568E+07") when the exponent is too large or small; "NaN", "Infinity", "-Infinity".
std::string ShortestText(float v);
// The same for double.ToString(), with 15 significant digits.
std::string ShortestText(double v);

// The "F<decimals>" form: exactly `decimals` decimals (clamped to 0..99), halves rounded away
// from zero on the short decimal text; a negative value that rounds to zero has no minus.
std::string FixedText(float v, int decimals);
std::string FixedText(double v, int decimals);

// The value to one decimal with halves to the even neighbour, where a text asks for that rather
// than the runtime's rounding: value × 10 (taken in float, as the figures are kept) rounded to
// a whole number, then divided by 10. 0.25 gives 0.2, 0.35 gives 0.4, 3 stays 3; NaN and
// infinities pass through. Shown through "{0}", it is written in its shortest form.
float RoundTenthsHalfEven(float value);

}  // namespace qm
