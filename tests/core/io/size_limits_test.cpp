// What the readers and the stream writer refuse for its size or kind, before it can
// block, exhaust memory or write a length no reader takes back.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/io/files.h"
#include "core/io/nrbf_stream.h"
#include "core/io/save_text.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class ReadLimits : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "qm-limits-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A file of that size that takes no disk space.
    fs::path Sparse(const char* name, off_t size) const {
        fs::path path = dir_ / name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        return path;
    }
    fs::path dir_;
};

// Each read must return at once: a hang here is the fault.
TEST_F(ReadLimits, RefusesWhatIsNotARegularFile) {
    const fs::path fifo = dir_ / "save.data";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path link = dir_ / "tables.json";
    fs::create_symlink(fifo, link);

    for (const auto& [path, phrase] :
         {std::pair{fifo, "a FIFO, not a regular file"},
          std::pair{link, "a FIFO, not a regular file"},
          std::pair{fs::path("/dev/zero"), "a device"}, std::pair{dir_, "Is a directory"}}) {
        SCOPED_TRACE(path.string());
        const auto bytes = qm::ReadFileBytes(path);
        ASSERT_FALSE(bytes.ok());
        EXPECT_THAT(bytes.message(), HasSubstr(path.string()));
        EXPECT_THAT(bytes.message(), HasSubstr(phrase));
    }
    // The save readers go through the same door.
    const auto city = qm::ReadStreamFile(fifo);
    ASSERT_FALSE(city.ok());
    EXPECT_THAT(city.message(), HasSubstr("not a regular file"));
}

TEST_F(ReadLimits, RefusesAFilePastTheCap) {
    const auto big =
        qm::ReadFileBytes(Sparse("save.data", static_cast<off_t>(qm::kMaxReadFileBytes) + 1));
    ASSERT_FALSE(big.ok());
    EXPECT_THAT(big.message(), HasSubstr("save.data: it holds more than 64 MiB"));

    const fs::path atCap = Sparse("tables.json", 1000);
    EXPECT_EQ(qm::ReadFileBytes(atCap, 1000).value(), std::string(1000, '\0'));
    const auto past = qm::ReadFileBytes(atCap, 999);
    ASSERT_FALSE(past.ok());
    EXPECT_THAT(past.message(), HasSubstr("more than 999 bytes"));
}

// Kernel files say they are empty and then hand out bytes: the cap holds while reading.
TEST_F(ReadLimits, CapHoldsWhenTheSizeLies) {
    const fs::path status = "/proc/self/status";
    struct stat info {};
    if (::stat(status.c_str(), &info) != 0 || info.st_size != 0) {
        GTEST_SKIP() << "no kernel file that reports size 0";
    }
    ASSERT_TRUE(qm::ReadFileBytes(status).ok());
    const auto capped = qm::ReadFileBytes(status, 16);
    ASSERT_FALSE(capped.ok());
    EXPECT_THAT(capped.message(), HasSubstr("more than 16 bytes"));
}

// A view over address space that is never touched, so no memory is spent on the text.
class HugeText {
public:
    explicit HugeText(std::size_t size) : size_(size) {
        data_ =
            ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    }
    HugeText(const HugeText&) = delete;
    HugeText& operator=(const HugeText&) = delete;
    ~HugeText() {
        if (data_ != MAP_FAILED) ::munmap(data_, size_);
    }
    bool ok() const { return data_ != MAP_FAILED; }
    std::string_view view() const { return {static_cast<const char*>(data_), size_}; }

private:
    std::size_t size_;
    void* data_;
};

TEST(StreamEncodeLimit, RefusesATextPastTheLengthField) {
    // Just past int32, and 2^32 + 5, whose length cut to 32 bits would read as 5.
    for (const std::size_t size : {qm::kMaxStreamTextBytes + 1, (std::size_t{1} << 32) + 5}) {
        SCOPED_TRACE(size);
        const HugeText text(size);
        if (!text.ok()) GTEST_SKIP() << "cannot reserve the address space";
        const auto stream = qm::EncodeStringStream(text.view());
        ASSERT_FALSE(stream.ok());
        EXPECT_THAT(stream.message(),
                    HasSubstr("text too long: the text has " + std::to_string(size) +
                              " bytes, a stream holds at most 2147483647"));
    }
}

}  // namespace
