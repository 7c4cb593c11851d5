/*
 * Validates UTF-8, and measures or cuts it in UTF-16 units without converting it. Only the
 * validator decodes characters; counting and cutting go by the bytes' high bits, so their results
 * are exact only for valid text.
 */
#include "core/util/utf8.h"

#include <cstdint>

namespace qm {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Bytes in the sequence a lead byte starts; 1 for anything that is not a lead
// byte, so a walk over broken text still advances.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // C0/C1 can only start overlong forms; F5 and up would exceed U+10FFFF.
        if (lead < 0xC2 || lead > 0xF4) return false;
        const std::size_t length = SequenceLength(lead);
        if (s.size() - i < length) return false;
        // Keeps the lead's payload bits: for length 3 the mask is 0xFF >> 4 = 0x0F, so 0xE4 gives
        // 4.
        std::uint32_t code = lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if (!IsContinuation(c)) return false;
            code = (code << 6) | (c & 0x3F);
        }
        // These forms have correct bit patterns and show only in the decoded value: E0 80 80
        // decodes to 0. Two-byte forms need no such test, since a lead from C2 gives at least
        // 0x80.
        if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return false;
        if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return false;
        i += length;
    }
    return true;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsContinuation(c)) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string Utf16Prefix(std::string_view utf8, std::size_t units) {
    return std::string(utf8.substr(0, Utf16PrefixBytes(utf8, units)));
}

std::size_t Utf16PrefixBytes(std::string_view utf8, std::size_t units) {
    std::size_t end = 0;
    std::size_t used = 0;
    while (end < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[end]);
        const std::size_t length = SequenceLength(lead);
        const std::size_t cost = length == 4 ? 2 : 1;
        // used never exceeds units, so the subtraction cannot wrap. With units 2, "a" and then a
        // four-byte character stops at byte 1: one unit is left and the character costs two.
        if (units - used < cost || utf8.size() - end < length) break;
        used += cost;
        end += length;
    }
    return end;
}

}  // namespace qm
