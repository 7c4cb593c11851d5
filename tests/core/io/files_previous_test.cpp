/*
 * Exercises saving with a backup: WriteFileKeepingPrevious puts new bytes at one path and keeps
 * what stood there at a second one. It also covers RemoveStaleTemporary, which clears the .tmp
 * file belonging to a path, and VersionOf, whose value tells whether a file was written since it
 * was last asked. Each test works in its own new folder, and comparing that folder's sorted
 * listing shows leftovers that checks of single files would miss.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/io/files.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class FilesPrevious : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "qm-previous-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
        // only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "save.data";
        previous_ = dir_ / "save.data.previous";
    }
    void TearDown() override {
        // This overload reports errors through ec instead of throwing, so a failed cleanup does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static void Put(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Get(const fs::path& path) {
        auto bytes = qm::ReadFileBytes(path);
        // A failed read gives this marker, so a comparison fails with readable text instead of
        // dereferencing a result that has no value.
        return bytes.ok() ? *bytes : std::string("(missing)");
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted before they are compared with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    qm::Status Keep(const std::string& bytes) {
        return qm::WriteFileKeepingPrevious(path_, previous_, bytes, qm::FileAccess::Shared);
    }

    fs::path dir_;
    fs::path path_;
    fs::path previous_;
};

TEST_F(FilesPrevious, EachWriteKeepsTheFileItReplaces) {
    Put(path_, "day 1");
    ASSERT_TRUE(Keep("day 4").ok());
    EXPECT_EQ(Get(path_), "day 4");
    EXPECT_EQ(Get(previous_), "day 1");
    // A second write moves the backup on by one step: day 4 takes its place and day 1 is gone.
    ASSERT_TRUE(Keep("day 7").ok());
    EXPECT_EQ(Get(path_), "day 7");
    EXPECT_EQ(Get(previous_), "day 4");
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.data", "save.data.previous"}));
}

TEST_F(FilesPrevious, AFailedWriteChangesNeitherFile) {
    Put(path_, "day 4");
    Put(previous_, "day 1");
    qm::Status status;
    {
        // Writes past 64 bytes fail with EFBIG instead of killing the process.
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        auto* const handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        // Only the soft limit is lowered, since an unprivileged process could not raise the hard
        // one again.
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        status = Keep(std::string(1000, 'n'));
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The limit and the handler belong to the whole process, so both are put back before the
        // checks below read files or print.
        std::signal(SIGXFSZ, handler);
    }
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr("File too large"));
    EXPECT_EQ(Get(path_), "day 4");
    EXPECT_EQ(Get(previous_), "day 1");
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.data", "save.data.previous"}));
}

TEST_F(FilesPrevious, AMissingFileWritesTheNewOneAndLeavesThePreviousAlone) {
    Put(previous_, "day 1");
    // With nothing to replace, the older backup has to stay as it is.
    ASSERT_TRUE(Keep("day 4").ok());
    EXPECT_EQ(Get(path_), "day 4");
    EXPECT_EQ(Get(previous_), "day 1");
}

TEST_F(FilesPrevious, RemovesOnlyTheTemporaryFileOfThatPath) {
    const fs::path path = dir_ / "save.data";
    Put(dir_ / "save.data.tmp", "half a city");
    Put(dir_ / "other.tmp", "not ours");
    Put(path, "city");
    ASSERT_TRUE(qm::RemoveStaleTemporary(path).ok());
    EXPECT_EQ(Names(), (std::vector<std::string>{"other.tmp", "save.data"}));
    EXPECT_TRUE(qm::RemoveStaleTemporary(path).ok());  // none left: nothing to do

    // A folder under the temporary name, even an empty one, is reported rather than removed, and
    // the message names it.
    fs::create_directory(dir_ / "config.data.tmp");
    const qm::Status status = qm::RemoveStaleTemporary(dir_ / "config.data");
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr((dir_ / "config.data.tmp").string()));
}

TEST_F(FilesPrevious, AVersionChangesWithEveryWriteOnly) {
    const fs::path path = dir_ / "save.data";
    // A missing file and a folder both have no version.
    EXPECT_FALSE(qm::VersionOf(path));
    EXPECT_FALSE(qm::VersionOf(dir_));
    ASSERT_TRUE(qm::WriteFileAtomic(path, "day 1", qm::FileAccess::Shared).ok());
    const auto first = qm::VersionOf(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(qm::VersionOf(path), first);
    ASSERT_TRUE(qm::WriteFileAtomic(path, "day 1", qm::FileAccess::Shared).ok());
    EXPECT_NE(qm::VersionOf(path), first);  // the same bytes, but a new file
    const auto second = qm::VersionOf(path);
    // Five bytes replace five, so the size alone could not reveal this edit.
    Put(path, "day 2");  // edited in place
    EXPECT_NE(qm::VersionOf(path), second);
}

}  // namespace
