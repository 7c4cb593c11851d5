#include "core/io/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace qm {
namespace {

template <class F>
std::string FloatText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[400];
    const F magnitude = std::fabs(value);
    // Plain digits read better in a save than "6.4e+07"; tiny and huge values stay scientific.
    const bool plain = magnitude == 0 || (magnitude >= F(1e-5) && magnitude < F(1e16));
    const auto res = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The bytes of the well-formed sequence starting at s[i], or 0 when it is not one; then
// `skip` is how many bytes one replacement character stands for (the lead and the
// continuation bytes that followed it before the fault).
std::size_t SequenceAt(std::string_view s, std::size_t i, std::size_t& skip) {
    const auto lead = static_cast<unsigned char>(s[i]);
    skip = 1;
    if (lead < 0xC2 || lead > 0xF4)
        return 0;  // a stray continuation, an overlong lead, past U+10FFFF
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::uint32_t code = lead & (0xFFu >> (length + 1));
    std::size_t k = 1;
    for (; k < length && i + k < s.size(); ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(c)) break;
        code = (code << 6) | (c & 0x3Fu);
    }
    skip = k;
    if (k < length) return 0;  // cut short
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
    return length;
}

// The reader refuses a text that is not UTF-8, so a string that is not (a name cut in the
// middle of a character) would make the whole city unreadable: each broken sequence is
// written as U+FFFD instead.
void AppendUtf8(std::string& out, std::string_view s, std::size_t& i) {
    std::size_t skip = 1;
    const std::size_t length = SequenceAt(s, i, skip);
    if (length == 0) {
        out += "\xEF\xBF\xBD";
        i += skip;
        return;
    }
    out.append(s.substr(i, length));
    i += length;
}

void AppendEscaped(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            AppendUtf8(out, s, i);
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

std::string JsonFloatText(float value) {
    return FloatText(value);
}
std::string JsonDoubleText(double value) {
    return FloatText(value);
}

void JsonWriter::NewLine() {
    out_ += '\n';
    out_.append(stack_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (stack_.empty()) return;
    Level& top = stack_.back();
    if (top.count++ > 0) out_ += ',';
    if (indented_) NewLine();
}

void JsonWriter::Key(std::string_view name) {
    Level& top = stack_.back();
    if (top.count++ > 0) out_ += ',';
    if (indented_) NewLine();
    AppendEscaped(out_, name);
    out_ += indented_ ? ": " : ":";
    afterKey_ = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    stack_.push_back({true, 0});
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    stack_.push_back({false, 0});
}

void JsonWriter::EndObject() {
    const bool any = stack_.back().count > 0;
    stack_.pop_back();
    if (indented_ && any) NewLine();
    out_ += '}';
}

void JsonWriter::EndArray() {
    const bool any = stack_.back().count > 0;
    stack_.pop_back();
    if (indented_ && any) NewLine();
    out_ += ']';
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::Float(float value) {
    BeforeValue();
    if (std::isfinite(value)) {
        out_ += JsonFloatText(value);
    } else {
        AppendEscaped(out_, JsonFloatText(value));
    }
}

void JsonWriter::Double(double value) {
    BeforeValue();
    if (std::isfinite(value)) {
        out_ += JsonDoubleText(value);
    } else {
        AppendEscaped(out_, JsonDoubleText(value));
    }
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendEscaped(out_, value);
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

}  // namespace qm
