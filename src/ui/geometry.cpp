/*
 * Reads a colour from hexadecimal text, two digits to a channel.
 */
#include "ui/geometry.h"

namespace qm::ui {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Color::Parse(std::string_view hex, Color& out) {
    if (hex.empty() || hex.front() != '#') return false;
    hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts opaque, for the six-digit form that leaves it out.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "D9" gives 13 * 16 + 9 = 217.
        parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Written at the end, so a failed parse leaves out unchanged.
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace qm::ui
