#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

using test::PrintTo;

// A stored output of the tool: the file in tests/golden and the commands whose outputs,
// joined, it holds.
struct Golden {
    std::string name;  // the file's name as a test name
    std::string file;
    std::vector<std::string> steps;
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string TestName(const std::string& file) {
    std::string name = file.substr(0, file.rfind('.'));
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// tests/golden/golden.list, read as scripts/update-golden.sh reads it.
std::vector<Golden> GoldenList() {
    std::vector<Golden> list;
    std::ifstream in(QM_GOLDEN_DIR "/golden.list");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        Golden golden;
        if (!(words >> golden.file) || golden.file[0] == '#') continue;
        golden.name = TestName(golden.file);
        std::string rest;
        std::getline(words, rest);
        ReplaceAll(rest, "{fixtures}", QM_FIXTURES_DIR);
        ReplaceAll(rest, "{content}", QM_CONTENT_DIR);
        std::istringstream steps(rest);
        for (std::string step; std::getline(steps, step, ';');) {
            if (step.find_first_not_of(' ') != std::string::npos) golden.steps.push_back(step);
        }
        list.push_back(golden);
    }
    return list;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The first line where the stored and the new output part, both versions shown; empty when
// they are the same.
std::string FirstDifference(const std::string& stored, const std::string& now) {
    if (stored == now) return {};
    const std::vector<std::string> a = Lines(stored);
    const std::vector<std::string> b = Lines(now);
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    std::ostringstream out;
    if (at == a.size() && at == b.size()) {
        out << "the same " << a.size() << " lines, but only one ends with a line break\n";
        return out.str();
    }
    const auto show = [at](const std::vector<std::string>& lines) {
        return at < lines.size() ? lines[at] : std::string("(end of output)");
    };
    out << "first difference at line " << at + 1 << " (stored " << a.size() << " lines, now "
        << b.size() << "):\n- stored: " << show(a) << "\n+ now:    " << show(b) << '\n';
    return out.str();
}

class GoldenOutput : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenOutput, IsTheStoredOne) {
    const Golden& golden = GetParam();
    ASSERT_FALSE(golden.steps.empty()) << golden.file << " has no command in golden.list";
    const test::ScratchDir dir("golden-" + golden.name);
    std::string now;
    for (const std::string& step : golden.steps) {
        const test::ToolRun run = test::RunTool(step, dir.path());
        ASSERT_EQ(run.code, 0) << "quillmere-tool " << step << "\n" << run.err;
        now += run.out;
    }
    const std::string regenerate =
        "If the change is meant, rewrite the stored outputs with:\n"
        "    scripts/update-golden.sh " QM_TOOL_PATH "\n";
    std::ifstream in(QM_GOLDEN_DIR "/" + golden.file, std::ios::binary);
    ASSERT_TRUE(in) << "tests/golden/" << golden.file << " is missing. " << regenerate;
    std::stringstream stored;
    stored << in.rdbuf();
    const std::string difference = FirstDifference(stored.str(), now);
    EXPECT_TRUE(difference.empty())
        << "tests/golden/" << golden.file << " is not what the tool prints now, " << difference
        << regenerate;
}

INSTANTIATE_TEST_SUITE_P(Tool, GoldenOutput, ::testing::ValuesIn(GoldenList()), test::CaseName());

}  // namespace
}  // namespace qm
