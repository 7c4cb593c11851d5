#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/util/result.h"

namespace qm {

// What the local store keeps in the data folder: the player who logged in, and the plays begun.
struct LocalStoreRecord {
    std::string name;  // empty: nobody has logged in on this install
    std::string openId;
    int plays = 0;              // times play began
    std::int64_t lastPlay = 0;  // when it last began, seconds since 1970

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("openId", openId);
        v("plays", plays);
        v("lastPlay", lastPlay);
    }
};

// The longest nickname, in UTF-16 units as the game's text limits are given.
inline constexpr std::size_t kStoreNameLimit = 16;

// The record in the file; a missing file is an empty record. A file that cannot be read, is
// not a record, or holds a name that is not text is an error naming the file and the problem.
Result<LocalStoreRecord> ReadLocalStoreFile(const std::filesystem::path& path);
// Written atomically: the file holds the old record or the whole new one.
Status WriteLocalStoreFile(const std::filesystem::path& path, const LocalStoreRecord& record);

// The same player id for the same nickname on every install.
std::string LocalOpenId(std::string_view name);

}  // namespace qm
