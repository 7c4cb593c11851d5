#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/util/result.h"

namespace qm {

// The save and the settings files each hold one JSON text wrapped in a minimal
// .NET binary-formatter stream: a serialization header, one string record
// (object id 1, 7-bit encoded byte length, UTF-8 bytes) and the end record.

// The most text bytes a string record's length can say.
inline constexpr std::size_t kMaxStreamTextBytes = 0x7FFFFFFF;

// The exact bytes of such a stream. A text past kMaxStreamTextBytes is refused with
// "text too long" and the details: no reader could take its stream back.
Result<std::string> EncodeStringStream(std::string_view text);

// The text inside a stream. Only the canonical form EncodeStringStream writes is
// accepted; an error message starts with one of "bad header", "root is not a
// string", "bad length", "length past the end", "missing end record",
// "trailing bytes" or "invalid UTF-8", followed by the details.
Result<std::string> DecodeStringStream(std::string_view bytes);

}  // namespace qm
