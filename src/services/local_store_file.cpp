/*
 * Turns the local store's record into JSON on disk and back, checking encoding, syntax, shape and
 * values in that order on the way in, and separately hashes a nickname into a player id.
 */
#include "services/local_store_file.h"

#include <fmt/format.h>

#include "core/io/files.h"
#include "core/io/json_value.h"
#include "core/io/record_json.h"
#include "core/util/utf8.h"

namespace qm {

Result<LocalStoreRecord> ReadLocalStoreFile(const std::filesystem::path& path) {
    if (!FileExists(path)) return LocalStoreRecord{};
    Result<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return bytes.error();
    auto refuse = [&](const std::string& why) { return Error{path.string() + ": " + why}; };
    if (!IsValidUtf8(*bytes)) return refuse("not valid UTF-8");
    Result<JsonValue> json = ParseJson(*bytes);
    if (!json) return refuse(json.message());
    if (!json->IsObject()) return refuse("the text is not a JSON object");
    LocalStoreRecord record;
    if (Status filled = FillFromJson(*json, record); !filled) return refuse(filled.message());
    if (!IsValidUtf8(record.name)) return refuse("name is not valid UTF-8");
    if (record.plays < 0) return refuse("plays is below 0");
    // An overlong name is shortened, not refused; openId is kept as read and is not worked out
    // again.
    record.name = Utf16Prefix(record.name, kStoreNameLimit);
    return record;
}

Status WriteLocalStoreFile(const std::filesystem::path& path, const LocalStoreRecord& record) {
    Status made = CreateDirectories(path.parent_path());
    if (!made) return made;
    return WriteFileAtomic(path, ToJsonText(record, true), FileAccess::Shared);
}

std::string LocalOpenId(std::string_view name) {
    // FNV-1a: short, and the same everywhere.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and ids
        // would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Zero padding keeps the id at 22 characters whatever the hash.
    return fmt::format("local-{:016x}", hash);
}

}  // namespace qm
