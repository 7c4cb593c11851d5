/*
 * Tests the basic file operations on a real disk: atomic writing, reading, moving a broken file
 * aside and creating folders. One fixture gives each test a new folder, and the aliases of it only
 * sort the tests into named suites. The write tests make a step fail in turn (opening, writing,
 * renaming, clearing an old temporary file) and then check that the old content survives and,
 * where the write got that far, that no temporary file stays behind. Two guards change settings of
 * the whole process and must go out of scope to restore them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/io/files.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A fresh folder per test, so runs of the suite in parallel builds never meet.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "qm-files-XXXXXX").string();
        // A failed ASSERT here also skips the test body, so no test runs with an empty dir_.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void Put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Get(const fs::path& path) {
        auto bytes = qm::ReadFileBytes(path);
        // The failure is recorded here because the empty string returned after it would otherwise
        // match a file that is expected to be empty.
        EXPECT_TRUE(bytes.ok()) << bytes.message();
        return bytes.ok() ? *bytes : std::string();
    }
    static mode_t Mode(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
        // becomes 0644.
        return info.st_mode & 07777;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration promises no order, so sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// Sets the umask for one scope. Tests of permission bits need it, because the mask inherited from
// the shell would otherwise decide the result.
class UmaskGuard {
public:
    // umask returns the mask it replaces, which is the only portable way to learn the old one, so
    // setting and saving are one step.
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }

private:
    mode_t old_;
};

// Writes past `bytes` fail with EFBIG instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // The hard limit stays as it was, which is what allows the destructor to raise the soft
        // one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first: with the old handler restored while the limit was still low, an
    // oversized write could kill the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

using FilesWrite = FilesTest;

TEST_F(FilesWrite, RoundTripsAndReplacesWithoutLeavingTemporary) {
    const fs::path path = dir_ / "save.dat";
    // The length is given because the text starts with a zero byte, at which the constructor
    // without a length would stop. It counts three single bytes, three for the Chinese character
    // and one more, so 7.
    const std::string binary("\x00\x01\xFF城\x0B", 7);
    ASSERT_TRUE(qm::WriteFileAtomic(path, binary, qm::FileAccess::Shared).ok());
    EXPECT_EQ(Get(path), binary);

    // Going from 7 bytes to 300000 and then to none shows that a replacement leaves no tail of the
    // longer content, and that an empty text still leaves a file.
    const std::string longer(300000, 'q');
    ASSERT_TRUE(qm::WriteFileAtomic(path, longer, qm::FileAccess::Shared).ok());
    EXPECT_EQ(Get(path), longer);
    ASSERT_TRUE(qm::WriteFileAtomic(path, "", qm::FileAccess::Shared).ok());
    EXPECT_EQ(Get(path), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"save.dat"});
}

TEST_F(FilesWrite, SetsPermissionBits) {
    // With this mask, a file created with 0666 ends up as 0644, the value checked below.
    const UmaskGuard umask(022);
    const fs::path shared = dir_ / "settings.dat";
    ASSERT_TRUE(qm::WriteFileAtomic(shared, "s", qm::FileAccess::Shared).ok());
    EXPECT_EQ(Mode(shared), 0644u);

    // Replacing a shared file must not inherit its mode.
    ASSERT_TRUE(qm::WriteFileAtomic(shared, "o", qm::FileAccess::OwnerOnly).ok());
    EXPECT_EQ(Mode(shared), 0600u);
}

TEST_F(FilesWrite, OwnerOnlyIgnoresPermissiveUmaskAndStaleTemporary) {
    // A zero mask removes no bits, so the 0600 below has to come from the write itself.
    const UmaskGuard umask(0);
    const fs::path path = dir_ / "account.dat";
    fs::path tmp = path;
    tmp += ".tmp";
    Put(tmp, "left by a crash");
    // If the write reused this leftover file with its open mode, the rename would carry 0666 over
    // to the account file.
    fs::permissions(tmp, fs::perms(0666));

    ASSERT_TRUE(qm::WriteFileAtomic(path, "secret", qm::FileAccess::OwnerOnly).ok());
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Get(path), "secret");
    EXPECT_FALSE(fs::exists(tmp));
}

TEST_F(FilesWrite, MissingFolderFailsAndCreatesNothing) {
    const fs::path path = dir_ / "absent" / "save.dat";
    // The parent folder is missing, and the write has to report that instead of creating it.
    const qm::Status status = qm::WriteFileAtomic(path, "x", qm::FileAccess::Shared);
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr(path.string()));
    EXPECT_THAT(status.message(), HasSubstr("No such file or directory"));
    EXPECT_TRUE(Names().empty());
}

TEST_F(FilesWrite, FailedRenameKeepsTargetAndRemovesTemporary) {
    const fs::path path = dir_ / "save.dat";
    // A folder in the target's place lets the temporary file be written but makes the final rename
    // fail, because a file cannot replace a folder.
    ASSERT_TRUE(fs::create_directory(path));
    Put(path / "inside", "kept");

    const qm::Status status = qm::WriteFileAtomic(path, "new", qm::FileAccess::Shared);
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr(path.string()));
    EXPECT_THAT(status.message(), HasSubstr("Is a directory"));
    EXPECT_EQ(Get(path / "inside"), "kept");
    // One name in the listing means that the temporary file was cleaned up after the failed
    // rename.
    EXPECT_EQ(Names(), std::vector<std::string>{"save.dat"});
}

TEST_F(FilesWrite, FailedWriteKeepsOldContentAndRemovesTemporary) {
    const fs::path path = dir_ / "save.dat";
    ASSERT_TRUE(qm::WriteFileAtomic(path, "old city", qm::FileAccess::Shared).ok());
    qm::Status status;
    {
        // The limit ends with this block, before the checks. The 10000 bytes cross it at 4096, so
        // the failure comes after part of the data could already be on disk.
        const FileSizeLimit limit(4096);
        status = qm::WriteFileAtomic(path, std::string(10000, 'n'), qm::FileAccess::Shared);
    }
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr(path.string()));
    EXPECT_THAT(status.message(), HasSubstr("File too large"));
    EXPECT_EQ(Get(path), "old city");
    EXPECT_EQ(Names(), std::vector<std::string>{"save.dat"});
}

TEST_F(FilesWrite, TemporaryThatCannotBeRemovedFailsAndKeepsOldContent) {
    const fs::path path = dir_ / "save.dat";
    ASSERT_TRUE(qm::WriteFileAtomic(path, "old city", qm::FileAccess::Shared).ok());
    fs::path tmp = path;
    tmp += ".tmp";
    // A folder in the temporary file's place cannot be cleared like a stale file, so the write has
    // to stop before touching the target.
    ASSERT_TRUE(fs::create_directory(tmp));

    const qm::Status status = qm::WriteFileAtomic(path, "new", qm::FileAccess::Shared);
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr(tmp.string()));
    EXPECT_EQ(Get(path), "old city");
}

using FilesRead = FilesTest;

TEST_F(FilesRead, ErrorNamesPathAndReason) {
    const fs::path missing = dir_ / "missing.dat";
    const auto absent = qm::ReadFileBytes(missing);
    ASSERT_FALSE(absent.ok());
    EXPECT_THAT(absent.message(), HasSubstr(missing.string()));
    EXPECT_THAT(absent.message(), HasSubstr("No such file or directory"));

    // On Linux a folder can be opened for reading and fails only when read, so this covers a later
    // step than the missing file does.
    const auto folder = qm::ReadFileBytes(dir_);
    ASSERT_FALSE(folder.ok());
    EXPECT_THAT(folder.message(), HasSubstr("Is a directory"));
}

TEST_F(FilesRead, ExistsOnlyForRegularFiles) {
    Put(dir_ / "file", "x");
    EXPECT_TRUE(qm::FileExists(dir_ / "file"));
    EXPECT_FALSE(qm::FileExists(dir_));
    EXPECT_FALSE(qm::FileExists(dir_ / "missing"));
    // A path that runs through a regular file makes the lookup itself fail, and this too has to
    // come out as a plain false.
    EXPECT_FALSE(qm::FileExists(dir_ / "file" / "below"));
}

using FilesMoveAside = FilesTest;

TEST_F(FilesMoveAside, KeepsContentUnderAFreeName) {
    const fs::path path = dir_ / "save.dat";
    // The plain name is already taken, so the first move gets the suffix -2, and the second,
    // finding that taken as well, gets -3.
    Put(dir_ / "save.dat.broken-20261223-101500", "taken");
    const std::vector<std::string> contents{"first", "second"};
    std::vector<std::string> moved;
    for (const std::string& content : contents) {
        // The move before took the file away, so each round creates it anew.
        Put(path, content);
        const auto aside = qm::MoveAside(path, "20261223-101500");
        ASSERT_TRUE(aside.ok()) << aside.message();
        EXPECT_EQ(aside->parent_path(), dir_);
        EXPECT_EQ(Get(*aside), content);
        moved.push_back(aside->filename().string());
    }
    EXPECT_EQ(moved, (std::vector<std::string>{"save.dat.broken-20261223-101500-2",
                                               "save.dat.broken-20261223-101500-3"}));
    EXPECT_EQ(Get(dir_ / "save.dat.broken-20261223-101500"), "taken");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FilesMoveAside, MissingFileIsAnError) {
    const auto aside = qm::MoveAside(dir_ / "save.dat", "20261223-101500");
    ASSERT_FALSE(aside.ok());
    EXPECT_THAT(aside.message(), HasSubstr((dir_ / "save.dat").string()));
    EXPECT_TRUE(Names().empty());
}

using FilesCreateDirectories = FilesTest;

TEST_F(FilesCreateDirectories, CreatesNestedFoldersAndReportsFilesInTheWay) {
    const fs::path nested = dir_ / "a" / "b" / "c";
    ASSERT_TRUE(qm::CreateDirectories(nested).ok());
    EXPECT_TRUE(fs::is_directory(nested));
    // Folders that already exist count as success, so callers can call this before each write.
    EXPECT_TRUE(qm::CreateDirectories(nested).ok());

    Put(dir_ / "file", "x");
    // The file blocks the path both as its last part and as a parent of it.
    for (const fs::path& blocked : {dir_ / "file", dir_ / "file" / "below"}) {
        const qm::Status status = qm::CreateDirectories(blocked);
        EXPECT_FALSE(status.ok()) << blocked;
        EXPECT_THAT(status.message(), HasSubstr(blocked.string()));
    }
}

TEST_F(FilesCreateDirectories, ABareFileNameIsWrittenToTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    const fs::path bare = "save.data";
    // A bare name has an empty parent path, and creating "no folder" must succeed for the write to
    // go ahead.
    const qm::Status folder = qm::CreateDirectories(bare.parent_path());
    const qm::Status written = qm::WriteFileAtomic(bare, "city", qm::FileAccess::OwnerOnly);
    // The current folder belongs to the whole process, so it is restored before the checks, and
    // both results are stored first so that no failed check can skip this line.
    fs::current_path(previous);
    EXPECT_TRUE(folder.ok()) << folder.message();
    EXPECT_TRUE(written.ok()) << written.message();
    EXPECT_EQ(Names(), std::vector<std::string>{"save.data"});
    EXPECT_EQ(Get(dir_ / "save.data"), "city");
}

}  // namespace
