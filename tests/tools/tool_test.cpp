#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/io/files.h"
#include "core/io/nrbf_stream.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

class Tool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qm-tool-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool with a shell-quoted argument string.
    Outcome Exec(const std::string& args) {
        const fs::path errFile = dir / "stderr.txt";
        const std::string command =
            std::string(QM_TOOL_PATH) + " " + args + " 2>" + errFile.string();
        Outcome run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return run;
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
            run.out.append(buf, n);
        const int status = ::pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        Result<std::string> err = ReadFileBytes(errFile);
        if (err) run.err = *err;
        return run;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static std::string Tables() { return std::string(QM_FIXTURES_DIR) + "/tables_min.json"; }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    fs::path dir;
};

TEST_F(Tool, HelpIsThereForEveryCommand) {
    for (const char* args :
         {"--help", "save --help", "save decode --help", "save encode --help", "save show --help",
          "new-city --help", "content --help", "content check --help"}) {
        const Outcome run = Exec(args);
        EXPECT_EQ(run.code, 0) << args;
        EXPECT_NE(run.out.find("Usage:"), std::string::npos) << args;
    }
}

TEST_F(Tool, WrongUsageExitsWithTwo) {
    for (const char* args : {"", "frobnicate", "save", "save decode", "new-city",
                             "new-city --out x", "content check a b"}) {
        const Outcome run = Exec(args);
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_NE(run.err.find("quillmere-tool: "), std::string::npos) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
}

TEST_F(Tool, ContentCheckSummarisesOrNamesTheFirstError) {
    Outcome run = Exec("content check " + Tables());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
              "ok: 47 building types (tabs 12/11/12/11), 2 troop types, 3 enemy types, 2 "
              "expedition targets, 7 hero templates\n");
    Write("bad.json", R"({"Const": {"oneDay": 5, "armyTeamCount": 5}, "building": [)");
    run = Exec("content check " + Path("bad.json"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("not valid JSON"), std::string::npos) << run.err;
    run = Exec("content check " + Path("missing.json"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("missing.json"), std::string::npos) << run.err;
}

TEST_F(Tool, NewCityIsTheSameForTheSameSeed) {
    ASSERT_EQ(
        Exec("new-city --out " + Path("a.data") + " --content " + Tables() + " --seed 9").code, 0);
    ASSERT_EQ(
        Exec("new-city --out " + Path("b.data") + " --content " + Tables() + " --seed 9").code, 0);
    ASSERT_EQ(
        Exec("new-city --out " + Path("c.data") + " --content " + Tables() + " --seed 10").code, 0);
    const Outcome a = Exec("save decode " + Path("a.data"));
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.out.rfind("{\n  \"lifetime\": 0.0,", 0), 0u);  // indented, as a new game writes it
    EXPECT_NE(a.out.find("\"ver\": 70,"), std::string::npos);
    EXPECT_EQ(a.out, Exec("save decode " + Path("b.data")).out);
    EXPECT_NE(a.out, Exec("save decode " + Path("c.data")).out);
}

TEST_F(Tool, DebugCityIsRich) {
    ASSERT_EQ(Exec("new-city --debug --out " + Path("d.data") + " --content " + Tables()).code, 0);
    const Outcome run = Exec("save decode " + Path("d.data"));
    EXPECT_NE(run.out.find("\"human\": 500.0"), std::string::npos);
}

TEST_F(Tool, EncodeAndDecodeKeepTheBytes) {
    const std::string text = "{\"名字\": \"老 王\",\n \"x\": 1}";
    Write("t.json", text);
    ASSERT_EQ(Exec("save encode " + Path("t.json") + " " + Path("t.data")).code, 0);
    Result<std::string> bytes = ReadFileBytes(Path("t.data"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, EncodeStringStream(text));
    EXPECT_EQ(Exec("save decode " + Path("t.data")).out, text);

    Write("bad.txt", "\xff\xfe");
    const Outcome run = Exec("save encode " + Path("bad.txt") + " " + Path("bad.data"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("not valid UTF-8"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path("bad.data")));
}

TEST_F(Tool, ShowLoadsACityAsTheGameDoes) {
    ASSERT_EQ(Exec("new-city --out " + Path("a.data") + " --content " + Tables()).code, 0);
    const Outcome run = Exec("save show " + Path("a.data") + " --content " + Tables());
    EXPECT_EQ(run.code, 0) << run.err;
    // The load's recount ends the empty expedition, as in the game.
    EXPECT_NE(run.out.find("\"logs\": \"历史等待书写……\""), std::string::npos);
    EXPECT_NE(run.out.find("\"ver\": 70,"), std::string::npos);
}

TEST_F(Tool, ShowRefusesWhatTheGameWouldRefuse) {
    Write("junk.data", "junk");
    Outcome run = Exec("save show " + Path("junk.data") + " --content " + Tables());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("bad header"), std::string::npos) << run.err;
    Write("wrong.data", EncodeStringStream(R"({"building": 5})"));
    run = Exec("save show " + Path("wrong.data") + " --content " + Tables());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("building should be an array but is a number"), std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty());
}

TEST_F(Tool, ShowSettingsHidesTheToken) {
    Write("config.data", EncodeStringStream(R"({"userToken": "abc123", "username": "甲"})"));
    const Outcome run = Exec("save show --settings " + Path("config.data"));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.find("abc123"), std::string::npos);
    EXPECT_NE(run.out.find("\"username\": \"甲\""), std::string::npos);
    EXPECT_NE(run.out.find("\"music\": 0.6"), std::string::npos);
}

}  // namespace
}  // namespace qm
