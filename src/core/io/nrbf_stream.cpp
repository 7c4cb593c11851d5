/*
 * Wraps one text in a fixed binary envelope and takes it back out. Encoding appends a 17-byte
 * header, a string record with its length, the text and a one-byte end record. Decoding walks the
 * same layout from front to back with a single offset, and the first check that fails decides the
 * error. Everything around the text has one accepted form for a given text, so a stream that
 * decodes re-encodes to the same bytes.
 */
#include "core/io/nrbf_stream.h"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/util/utf8.h"

namespace qm {
namespace {

constexpr unsigned char kHeaderRecord = 0x00;
constexpr unsigned char kStringRecord = 0x06;
constexpr unsigned char kEndRecord = 0x0B;
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
// One type byte and four int32 values: 1 + 4 * 4 = 17.
constexpr std::size_t kHeaderSize = 17;
// An int32 length needs up to 31 bits, which at 7 bits a byte takes five bytes.
constexpr std::size_t kMaxLengthBytes = 5;
static_assert(kMaxStreamTextBytes == std::numeric_limits<std::int32_t>::max());

// Appends the value low byte first, whatever the machine's byte order: 1 becomes 01 00 00 00 and
// -1 becomes FF FF FF FF.
void PutInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

// Reverses PutInt32, starting from the highest byte at at + 3. It does no bounds check, so the
// caller must first make sure that four bytes exist from at on.
std::int32_t GetInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t k = 4; k > 0; --k) {
        // Without the unsigned cast, a byte of 0x80 or more could be sign-extended over the bits
        // already gathered.
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + k - 1]);
    }
    return static_cast<std::int32_t>(bits);
}

// The serialization header: its record type, the root and header ids and the format version.
Status CheckHeader(std::string_view bytes) {
    // Has to come first, since the reads below rely on all 17 bytes being there.
    if (bytes.size() < kHeaderSize) {
        return Error{fmt::format("bad header: the stream has {} bytes, a header needs {}",
                                 bytes.size(), kHeaderSize)};
    }
    if (static_cast<unsigned char>(bytes[0]) != kHeaderRecord) {
        return Error{fmt::format("bad header: first record type is 0x{:02X}, expected 0x00",
                                 static_cast<unsigned char>(bytes[0]))};
    }
    // Any other root id would be legal .NET, but then the text would not
    // re-encode to the same bytes; the game never writes one.
    const std::int32_t rootId = GetInt32(bytes, 1);
    if (rootId != kRootId) {
        return Error{fmt::format("bad header: root id is {}, expected {}", rootId, kRootId)};
    }
    const std::int32_t headerId = GetInt32(bytes, 5);
    if (headerId != kHeaderId) {
        return Error{fmt::format("bad header: header id is {}, expected {}", headerId, kHeaderId)};
    }
    const std::int32_t major = GetInt32(bytes, 9);
    const std::int32_t minor = GetInt32(bytes, 13);
    if (major != kMajorVersion || minor != kMinorVersion) {
        return Error{fmt::format("bad header: version is {}.{}, expected {}.{}", major, minor,
                                 kMajorVersion, kMinorVersion)};
    }
    return Status::Ok();
}

// The root's string record at offset at: its type and object id, up to its length.
Status CheckStringRecord(std::string_view bytes, std::size_t at) {
    if (at == bytes.size()) {
        return Error{
            fmt::format("root is not a string: no record after the header at offset {}", at)};
    }
    const auto recordType = static_cast<unsigned char>(bytes[at]);
    if (recordType != kStringRecord) {
        return Error{
            fmt::format("root is not a string: record type 0x{:02X} at offset {}, "
                        "expected 0x06",
                        recordType, at)};
    }
    // The record type and the int32 object id take five bytes. The subtraction cannot wrap,
    // because at is below the size here.
    if (bytes.size() - at < 5) {
        return Error{
            fmt::format("root is not a string: the string record at offset {} is cut "
                        "short",
                        at)};
    }
    const std::int32_t objectId = GetInt32(bytes, at + 1);
    if (objectId != kRootId) {
        return Error{fmt::format("root is not a string: string object id is {}, root id is {}",
                                 objectId, kRootId)};
    }
    return Status::Ok();
}

// The 7-bit encoded length at offset at, in its shortest form; moves at past it.
Result<std::uint64_t> ReadLength(std::string_view bytes, std::size_t& at) {
    // at moves with each byte read, so the start is kept for the messages.
    const std::size_t lengthAt = at;
    std::uint64_t length = 0;
    std::size_t lengthBytes = 0;
    while (true) {
        // Tested before the read, so a fifth byte that still has its high bit set fails here and
        // the shift below never exceeds 28.
        if (lengthBytes == kMaxLengthBytes) {
            return Error{fmt::format("bad length: the length at offset {} runs past {} bytes",
                                     lengthAt, kMaxLengthBytes)};
        }
        if (at == bytes.size()) {
            return Error{fmt::format("bad length: the stream ends inside the length at offset {}",
                                     lengthAt)};
        }
        const auto b = static_cast<unsigned char>(bytes[at++]);
        // The low group comes first: AC 02 gives 44 + (2 << 7) = 300. Five groups carry up to 35
        // bits, hence the 64-bit type.
        length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * lengthBytes);
        ++lengthBytes;
        if ((b & 0x80) == 0) {
            // A zero top group means padding the writer never produces.
            if (b == 0 && lengthBytes > 1) {
                // For example, 85 00 would mean 5, which a lone 05 already says. A lone 00 is the
                // length of an empty text and passes.
                return Error{fmt::format(
                    "bad length: the length at offset {} is not in its shortest form", lengthAt)};
            }
            break;
        }
    }
    if (length > kMaxStreamTextBytes) {
        return Error{fmt::format("bad length: {} at offset {} is above the int32 maximum", length,
                                 lengthAt)};
    }
    return length;
}

// The end record at offset at, and nothing after it.
Status CheckEndRecord(std::string_view bytes, std::size_t at) {
    if (at == bytes.size()) {
        return Error{fmt::format("missing end record: the stream ends at offset {}", at)};
    }
    const auto end = static_cast<unsigned char>(bytes[at]);
    if (end != kEndRecord) {
        return Error{
            fmt::format("missing end record: found 0x{:02X} at offset {}, expected 0x0B", end, at)};
    }
    // Only the end record itself may remain at this point.
    if (at + 1 != bytes.size()) {
        return Error{fmt::format("trailing bytes: {} bytes after the end record at offset {}",
                                 bytes.size() - at - 1, at)};
    }
    return Status::Ok();
}

}  // namespace

Result<std::string> EncodeStringStream(std::string_view text) {
    // Past this test the size fits the 32-bit length used below.
    if (text.size() > kMaxStreamTextBytes) {
        return Error{fmt::format("text too long: the text has {} bytes, a stream holds at most {}",
                                 text.size(), kMaxStreamTextBytes)};
    }
    std::string out;
    // An upper bound that counts the longest form of the length, so the appends need no second
    // allocation.
    out.reserve(kHeaderSize + 1 + 4 + kMaxLengthBytes + text.size() + 1);
    out.push_back(static_cast<char>(kHeaderRecord));
    PutInt32(out, kRootId);
    PutInt32(out, kHeaderId);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(static_cast<char>(kStringRecord));
    PutInt32(out, kRootId);
    auto length = static_cast<std::uint32_t>(text.size());
    // Writes seven bits at a time, low group first, with the high bit set on each byte but the
    // last: 300 becomes AC 02. A length below 128, zero included, skips the loop and takes one
    // byte, so this is always the shortest form that ReadLength insists on.
    while (length >= 0x80) {
        out.push_back(static_cast<char>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
    out.append(text);
    out.push_back(static_cast<char>(kEndRecord));
    return out;
}

Result<std::string> DecodeStringStream(std::string_view bytes) {
    if (Status header = CheckHeader(bytes); !header) return header.error();
    std::size_t at = kHeaderSize;
    if (Status record = CheckStringRecord(bytes, at); !record) return record.error();
    at += 5;
    const Result<std::uint64_t> length = ReadLength(bytes, at);
    if (!length) return length.error();

    // ReadLength has moved at to the first text byte. Comparing the length with what is left,
    // instead of adding it to at, cannot overflow, and it makes the cast to size_t below lossless.
    const std::size_t left = bytes.size() - at;
    if (*length > left) {
        return Error{
            fmt::format("length past the end: the text claims {} bytes at offset {}, "
                        "{} are left",
                        *length, at, left)};
    }
    const std::size_t textAt = at;
    const std::string_view text = bytes.substr(at, static_cast<std::size_t>(*length));
    at += text.size();

    if (Status endRecord = CheckEndRecord(bytes, at); !endRecord) return endRecord.error();
    // Tested last, so a stream with a broken frame reports the frame and not the text.
    if (!IsValidUtf8(text)) {
        return Error{fmt::format("invalid UTF-8: the {}-byte text at offset {} is not valid UTF-8",
                                 text.size(), textAt)};
    }
    return std::string(text);
}

}  // namespace qm
