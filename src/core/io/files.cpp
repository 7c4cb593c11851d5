#include "core/io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "core/util/log.h"

namespace qm {
namespace {

// A name past this many "-N" tries means something else is wrong with the folder.
constexpr int kMaxAsideTries = 10000;

std::string Reason(int error) {
    return std::generic_category().message(error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Returns errno of a failed close, 0 on success. Not retried on EINTR: on
    // Linux the descriptor is gone either way.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Returns errno of the failure, 0 once every byte is written.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the
// new file is in place by then, so that is only worth a warning.
void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid() || ::fsync(fd.get()) != 0) {
        log::Warning(fmt::format("cannot sync folder {}: {}", folder.string(), Reason(errno)));
    }
}

void RemoveTemporary(const std::filesystem::path& tmp) {
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        log::Warning(
            fmt::format("cannot remove temporary file {}: {}", tmp.string(), Reason(errno)));
    }
}

std::string NotRegularReason(mode_t mode) {
    if (S_ISDIR(mode)) return Reason(EISDIR);
    const char* kind = "a special file";
    if (S_ISFIFO(mode)) {
        kind = "a FIFO";
    } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
        kind = "a device";
    } else if (S_ISSOCK(mode)) {
        kind = "a socket";
    }
    return fmt::format("it is {}, not a regular file", kind);
}

std::string TooLargeReason(std::size_t maxBytes) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::string most = maxBytes % kMiB == 0 && maxBytes > 0
                                 ? fmt::format("{} MiB", maxBytes / kMiB)
                                 : fmt::format("{} bytes", maxBytes);
    return fmt::format("it holds more than {}, the most a game file may have", most);
}

bool NameTaken(const std::filesystem::path& path, int& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) return true;
    error = errno == ENOENT ? 0 : errno;
    return false;
}

}  // namespace

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

Result<std::string> ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes) {
    const auto refuse = [&](const std::string& why) {
        return Error{fmt::format("cannot read {}: {}", path.string(), why)};
    };
    const auto fail = [&](int error) { return refuse(Reason(error)); };
    // Checked before opening: opening a FIFO waits for a writer, and a device may act on it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fail(errno);
    if (!S_ISREG(info.st_mode)) return refuse(NotRegularReason(info.st_mode));
    // Non-blocking in case the name was swapped for a FIFO since; the descriptor is checked again.
    FileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return fail(errno);
    if (::fstat(fd.get(), &info) != 0) return fail(errno);
    if (!S_ISREG(info.st_mode)) return refuse(NotRegularReason(info.st_mode));
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return refuse(TooLargeReason(maxBytes));
    }

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (got == 0) break;
        // The size can lie (a file still growing, or one the kernel makes up as it is read).
        if (static_cast<std::size_t>(got) > maxBytes - bytes.size()) {
            return refuse(TooLargeReason(maxBytes));
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

namespace {

std::filesystem::path TemporaryOf(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

// Writes and syncs `tmp`; on failure it is gone again. Returns the failed step's errno.
int WriteTemporary(const std::filesystem::path& tmp, std::string_view bytes, FileAccess access,
                   const char*& step) {
    // A temporary file left by a crash keeps its old mode, and O_CREAT would not
    // change it; start from a fresh inode instead. O_EXCL also refuses a symlink.
    step = "removing the stale";
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return errno;
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
    step = "creating";
    FileDescriptor fd(
        OpenRetrying(tmp.c_str(), O_CREAT | O_EXCL | O_TRUNC | O_WRONLY | O_CLOEXEC, mode));
    if (!fd.valid()) return errno;

    int error = WriteAll(fd.get(), bytes);
    step = "writing";
    if (error == 0 && ::fsync(fd.get()) != 0) {
        error = errno;
        step = "syncing";
    }
    if (const int closeError = fd.Close(); error == 0 && closeError != 0) {
        error = closeError;
        step = "closing";
    }
    if (error != 0) RemoveTemporary(tmp);
    return error;
}

// `previous` becomes what `path` holds now: a second name for the same file where the file
// system allows it (nothing is copied, and `path` is never missing), else a copy.
Status KeepAsPrevious(const std::filesystem::path& path, const std::filesystem::path& previous,
                      FileAccess access) {
    const std::filesystem::path tmp = TemporaryOf(previous);
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        return Error{fmt::format("cannot keep {} as {}: removing the stale {}: {}", path.string(),
                                 previous.string(), tmp.string(), Reason(errno))};
    }
    if (::link(path.c_str(), tmp.c_str()) == 0) {
        if (std::rename(tmp.c_str(), previous.c_str()) == 0) return Status::Ok();
        const int error = errno;
        RemoveTemporary(tmp);
        return Error{fmt::format("cannot keep {} as {}: renaming {}: {}", path.string(),
                                 previous.string(), tmp.string(), Reason(error))};
    }
    log::Info(fmt::format("cannot link {} to {} ({}); copying it", path.string(), tmp.string(),
                          Reason(errno)));
    Result<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return bytes.error();
    return WriteFileAtomic(previous, *bytes, access);
}

Status ReplaceFile(const std::filesystem::path& path, const std::filesystem::path* previous,
                   std::string_view bytes, FileAccess access) {
    const std::filesystem::path tmp = TemporaryOf(path);
    const auto fail = [&](std::string_view step, int error) {
        return Error{fmt::format("cannot write {}: {} {}: {}", path.string(), step, tmp.string(),
                                 Reason(error))};
    };
    const char* step = "";
    if (const int error = WriteTemporary(tmp, bytes, access, step); error != 0) {
        return fail(step, error);
    }
    // Only once the new text is safely on disk: a failed write leaves both files as they were.
    if (previous) {
        if (Status kept = KeepAsPrevious(path, *previous, access); !kept) {
            // The new text is whole; failing the save would lose it for an older backup.
            log::Warning(kept.message());
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        RemoveTemporary(tmp);
        return fail("renaming", error);
    }
    SyncFolder(FolderOf(path));
    return Status::Ok();
}

}  // namespace

Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                       FileAccess access) {
    return ReplaceFile(path, nullptr, bytes, access);
}

Status WriteFileKeepingPrevious(const std::filesystem::path& path,
                                const std::filesystem::path& previous, std::string_view bytes,
                                FileAccess access) {
    return ReplaceFile(path, &previous, bytes, access);
}

Status RemoveStaleTemporary(const std::filesystem::path& path) {
    const std::filesystem::path tmp = TemporaryOf(path);
    if (::unlink(tmp.c_str()) == 0) {
        log::Info("removed the temporary file of an interrupted write: " + tmp.string());
        return Status::Ok();
    }
    if (errno == ENOENT) return Status::Ok();
    return Error{fmt::format("cannot remove {}: {}", tmp.string(), Reason(errno))};
}

std::optional<FileVersion> VersionOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileVersion{
        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
        static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

Result<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view stamp) {
    std::filesystem::path base = path;
    base += ".broken-";
    base += std::string(stamp);
    for (int n = 1; n <= kMaxAsideTries; ++n) {
        std::filesystem::path target = base;
        if (n > 1) {
            target += "-";
            target += std::to_string(n);
        }
        int error = 0;
        if (NameTaken(target, error)) continue;
        if (error == 0 && std::rename(path.c_str(), target.c_str()) != 0) error = errno;
        if (error != 0) {
            return Error{fmt::format("cannot move {} aside to {}: {}", path.string(),
                                     target.string(), Reason(error))};
        }
        return target;
    }
    return Error{fmt::format("cannot move {} aside: {} names starting {} are taken", path.string(),
                             kMaxAsideTries, base.string())};
}

std::string LocalFileStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

Status CreateDirectories(const std::filesystem::path& dir) {
    if (dir.empty()) return Status::Ok();  // the parent of a bare file name: the current folder
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        return Error{fmt::format("cannot create folder {}: {}", dir.string(), ec.message())};
    }
    // An existing file of that name is not reported by every library version.
    if (!std::filesystem::is_directory(dir, ec)) {
        return Error{fmt::format("cannot create folder {}: {}", dir.string(),
                                 ec ? ec.message() : Reason(ENOTDIR))};
    }
    return Status::Ok();
}

}  // namespace qm
