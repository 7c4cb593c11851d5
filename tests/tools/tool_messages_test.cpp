/*
 * Runs the command-line tool with argument strings and checks the exit code and both output
 * streams, to hold the line between messages for the user and the developer log. Each test gets
 * its files from a scratch folder, and cities with altered stocks are made by the tool's own
 * new-city, decode and encode commands. Failures must give one prefixed line, while log errors may
 * appear only under -v.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "support/tool_runner.h"

namespace qm {
namespace {

using Json = nlohmann::ordered_json;

class ToolMessages : public ::testing::Test {
protected:
    static std::string Tables() { return std::string(QM_FIXTURES_DIR) + "/tables_min.json"; }

    // A new city of the shipped tables with its stocks changed as given, as a save file.
    std::string CityWith(const std::string& name, const Json& resources) {
        // The three files share one folder and differ only in their endings, so each call in a
        // test needs its own name. The checks here do not stop the function, as it returns a
        // value.
        const std::string fresh = dir / (name + ".new");
        EXPECT_EQ(test::RunTool("new-city --out " + fresh).code, 0);
        Json city = Json::parse(test::RunTool("save decode " + fresh).out);
        // A key already there is replaced in place and the rest of the city stays as the tool
        // wrote it.
        for (const auto& [key, value] : resources.items())
            city["resource"][key] = value;
        dir.Write(name + ".json", city.dump());
        const std::string file = dir / (name + ".data");
        EXPECT_EQ(test::RunTool("save encode " + dir / (name + ".json") + " " + file).code, 0);
        return file;
    }

    test::ScratchDir dir{"tool-messages"};
};

// Developer log lines look like "[10:41:00.216] [error] ...".
bool HasLogError(const std::string& err) {
    // Matching the brackets around the level keeps a plain message that merely contains the word
    // "error" from counting.
    return err.find("] [error] ") != std::string::npos;
}

TEST_F(ToolMessages, ARefusalIsOneMessage) {
    dir.Write("garbage.data", "garbage");
    dir.Write("broken.json", "{\"building\": [");
    const std::string home = CityWith("home", Json::object());
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"simulate --days 3 --save " + dir / "garbage.data", "bad header"},
        {"simulate --days 3 --save " + dir / "missing.data", "missing.data"},
        {"simulate --days 3 --new --content " + dir / "broken.json", "not valid JSON"},
        {"battle --save " + dir / "garbage.data", "bad header"},
        {"battle --save " + home, "no expedition is under way"},
        {"battle --content " + Tables() + " --target 9 --squads 1:1", "no expedition target 9"},
    };
    for (const Case& c : cases) {
        const test::ToolRun run = test::RunTool(c.args);
        EXPECT_EQ(run.code, 1) << c.args;
        EXPECT_EQ(run.err.rfind("quillmere-tool: ", 0), 0u) << c.args << ": " << run.err;
        // Exactly one line break also proves that no log line was printed beside the message.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    }
}

TEST_F(ToolMessages, TheDeveloperLogIsShownOnlyWhenAskedFor) {
    const std::string args = "simulate --days 3 --save " + dir / "missing.data";
    const test::ToolRun quiet = test::RunTool(args);
    const test::ToolRun verbose = test::RunTool("-v " + args);
    EXPECT_FALSE(HasLogError(quiet.err)) << quiet.err;
    EXPECT_TRUE(HasLogError(verbose.err)) << verbose.err;
    // The log may come before the message here, so it is searched for anywhere and not just at the
    // start.
    EXPECT_NE(verbose.err.find("quillmere-tool: "), std::string::npos) << verbose.err;
}

TEST_F(ToolMessages, ABattleWithoutALeaderIsNoError) {
    const test::ToolRun run =
        test::RunTool("-v battle --content " + Tables() + " --target 0 --squads 1:2 --seed 1");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("leader: none"), std::string::npos) << run.out;
    EXPECT_FALSE(HasLogError(run.err)) << run.err;
}

// Stocks no game reaches by playing, but a damaged or edited city can hold: the player
// neither buys a negative amount nor trips over a count past the int range.
TEST_F(ToolMessages, TheAutoplayerCopesWithStocksPastTheIntRange) {
    struct Case {
        const char* name;
        Json resources;
    };
    // JSON has no infinity or NaN numbers, so these go in as strings. 3e38 still fits a float but
    // is far past an int's limit of about 2.1e9.
    const Case cases[] = {
        {"HugeDebt", {{"wood", -3e38}, {"stone", 3e38}}},
        {"Infinite", {{"wood", "-Infinity"}, {"stone", "Infinity"}}},
        {"NotANumber", {{"wood", "NaN"}, {"ore", "NaN"}}},
    };
    for (const Case& c : cases) {
        const std::string city = CityWith(c.name, c.resources);
        const test::ToolRun run =
            test::RunTool("-v simulate --autoplay --days 3 --report none --save " + city);
        EXPECT_EQ(run.code, 0) << c.name << ": " << run.err;
        EXPECT_FALSE(HasLogError(run.err)) << c.name << ": " << run.err;
        // A clean exit is not enough: the finished task shows that the player still acted.
        EXPECT_NE(run.out.find("++ tutorial task 0 done"), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace qm
