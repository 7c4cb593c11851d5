#pragma once

#include <string>
#include <string_view>

#include "core/util/result.h"

namespace qm {

// The save and the settings files each hold one JSON text wrapped in a minimal
// .NET binary-formatter stream: a serialization header, one string record
// (object id 1, 7-bit encoded byte length, UTF-8 bytes) and the end record.

// The exact bytes of such a stream. `text` must be shorter than 2 GiB.
std::string EncodeStringStream(std::string_view text);

// The text inside a stream. Only the canonical form EncodeStringStream writes is
// accepted; an error message starts with one of "bad header", "root is not a
// string", "bad length", "length past the end", "missing end record",
// "trailing bytes" or "invalid UTF-8", followed by the details.
Result<std::string> DecodeStringStream(std::string_view bytes);

}  // namespace qm
