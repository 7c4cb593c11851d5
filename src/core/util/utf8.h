#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

// Strict UTF-8: no overlong forms, no surrogates (U+D800..U+DFFF), nothing above
// U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view s);

// Length in UTF-16 code units, the unit the game's text limits are given in:
// characters above U+FFFF count 2. Meant for valid UTF-8; other input gives a
// count but never reads out of bounds.
std::size_t Utf16Length(std::string_view utf8);

// The longest prefix of at most `units` UTF-16 units. A character that would be
// split (half a surrogate pair) is left out whole, so the result stays valid.
std::string Utf16Prefix(std::string_view utf8, std::size_t units);
// The byte length of that prefix, to cut a string in place.
std::size_t Utf16PrefixBytes(std::string_view utf8, std::size_t units);

}  // namespace qm
