#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/result.h"

// The only place the game touches the file system. POSIX calls, so a port swaps
// this one file.
namespace qm {

enum class FileAccess {
    Shared,     // 0644, less whatever the umask removes
    OwnerOnly,  // 0600: the file is never readable by others, not even while written
};

// True for an existing regular file (symlinks followed); any error counts as no.
bool FileExists(const std::filesystem::path& path);

// No file the game reads comes near this; past it, something is wrong with the file.
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{64} << 20;

// The whole file. The error names the path and the reason: the system's, or that the path
// is not a regular file (a folder, FIFO or device: refused without blocking) or holds more
// than maxBytes.
Result<std::string> ReadFileBytes(const std::filesystem::path& path,
                                  std::size_t maxBytes = kMaxReadFileBytes);

// Writes `path + ".tmp"` in the same folder, syncs it, renames it over `path` and
// syncs the folder, so `path` holds either the old bytes or all the new ones. On
// failure the old file is untouched and the temporary file is gone.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                       FileAccess access);

// Like WriteFileAtomic, but once the new bytes are on disk the file they replace is kept as
// `previous` (linked, or copied where the folder cannot link), so `path` is never missing and
// `previous` is always a whole file. Keeping it may fail on its own: that is only logged, the
// new bytes still replace `path`.
Status WriteFileKeepingPrevious(const std::filesystem::path& path,
                                const std::filesystem::path& previous, std::string_view bytes,
                                FileAccess access);

// Removes the temporary file a write of `path` left when it was interrupted; fine when there
// is none.
Status RemoveStaleTemporary(const std::filesystem::path& path);

// Which file a path names and which version of it: equal values mean the same file, not
// written since (as far as its size and time tell).
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const FileVersion&) const = default;
};
// Nothing for a path that is missing or not a regular file.
std::optional<FileVersion> VersionOf(const std::filesystem::path& path);

// Keeps a file that could not be read by renaming it to `path + ".broken-" +
// stamp`, with "-2", "-3", ... appended if that name is taken. Returns the new path.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view stamp);
// The stamp for MoveAside: the local time now, as "YYYYMMDD-HHMMSS".
std::string LocalFileStamp();

// Like `mkdir -p`: fine if the folder already exists. An empty path is the current folder
// (the parent of a bare file name), so there is nothing to create.
Status CreateDirectories(const std::filesystem::path& dir);

}  // namespace qm
