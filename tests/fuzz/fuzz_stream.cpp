#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/io/nrbf_stream.h"
#include "core/util/utf8.h"

// Whatever the reader accepts must be exactly what the writer makes of its text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto decoded = qm::DecodeStringStream(input);
    if (!decoded.ok()) {
        if (decoded.message().empty()) __builtin_trap();
        return 0;
    }
    const std::string& text = *decoded;
    const std::string encoded = qm::EncodeStringStream(text).value();
    if (encoded != input) __builtin_trap();
    const auto again = qm::DecodeStringStream(encoded);
    if (!again.ok() || *again != text) __builtin_trap();

    // The text is valid UTF-8, so the diary cut must keep it valid and whole.
    if (qm::Utf16Prefix(text, qm::Utf16Length(text)) != text) __builtin_trap();
    const std::size_t half = qm::Utf16Length(text) / 2;
    const std::string prefix = qm::Utf16Prefix(text, half);
    if (!qm::IsValidUtf8(prefix) || qm::Utf16Length(prefix) > half) __builtin_trap();
    return 0;
}
