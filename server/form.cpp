/*
 * Splits URL-encoded text into name and value pairs and decodes each part on its own. Splitting
 * comes before decoding, so an encoded "%26" or "%3D" stays inside its value instead of acting as
 * a separator. The first error ends the parse, and no partial form is returned.
 */
#include "server/form.h"

#include "core/util/utf8.h"

namespace qm::server {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const std::string* Form::Find(std::string_view name) const {
    for (const auto& [key, value] : pairs) {
        if (key == name) return &value;
    }
    return nullptr;
}

Result<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // "%2B" gives 2 and 11, so 2 * 16 + 11 = 43, a '+'. An escape cut off by the end of
            // the text yields -1 and is refused.
            const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                return Error{"bad percent-encoding at byte " + std::to_string(i)};
            }
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    // Checked on the whole result, because one character may be spread over several escapes.
    if (!IsValidUtf8(out)) return Error{"not valid UTF-8"};
    return out;
}

Result<Form> ParseForm(std::string_view text) {
    Form form;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view piece = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (piece.empty()) continue;
        // Only the first '=' separates: "a=b=c" is the name a with the value "b=c".
        const std::size_t eq = piece.find('=');
        auto name = PercentDecode(piece.substr(0, eq));
        if (!name) return name.error();
        auto value =
            PercentDecode(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
        if (!value) return Error{"field " + *name + ": " + value.message()};
        form.pairs.emplace_back(std::move(*name), std::move(*value));
    }
    return form;
}

}  // namespace qm::server
