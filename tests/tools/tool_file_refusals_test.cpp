// The tool refuses, at once and with one message, files it must not read: a FIFO would
// block it forever, /dev/zero or a huge file would eat its memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/io/files.h"
#include "support/case_name.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

using test::PrintTo;

struct RefusalCase {
    const char* name;
    const char* args;  // FILE stands for the file under test
    const char* file;  // "fifo", "huge" or a path
    const char* phrase;
};

class ToolFileRefusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    std::string File(const std::string& kind) const {
        if (kind == "fifo") {
            std::string path = dir / "pipe";
            EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
            return path;
        }
        if (kind == "huge") {
            std::string path = dir / "huge.json";
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            EXPECT_GE(fd, 0);
            EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxReadFileBytes) + 1), 0);
            ::close(fd);
            return path;
        }
        return kind;
    }

    test::ScratchDir dir{std::string("refusal-") + GetParam().name};
};

TEST_P(ToolFileRefusal, ExitsWithOneMessage) {
    const RefusalCase& c = GetParam();
    const std::string file = File(c.file);
    std::string args = c.args;
    args.replace(args.find("FILE"), 4, file);
    if (const auto out = args.find("OUT"); out != std::string::npos) {
        args.replace(out, 3, dir / "out.data");
    }
    const test::ToolRun run = test::RunTool(args);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find(file + ": " + c.phrase), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "out.data"));
}

INSTANTIATE_TEST_SUITE_P(
    Tool, ToolFileRefusal,
    ::testing::Values(
        RefusalCase{"DecodeFifo", "save decode FILE", "fifo", "it is a FIFO, not a regular file"},
        RefusalCase{"ShowTablesFifo", "save show OUT --content FILE", "fifo",
                    "it is a FIFO, not a regular file"},
        RefusalCase{"ContentCheckZero", "content check FILE", "/dev/zero",
                    "it is a device, not a regular file"},
        RefusalCase{"EncodeHugeText", "save encode FILE OUT", "huge", "it holds more than 64 MiB"}),
    test::CaseName());

}  // namespace
}  // namespace qm
