/*
 * Drives the tool's commands end to end through argument strings and judges them by exit code,
 * output text and the files they leave. Exit code 0 means success, 1 that the input could not be
 * used, and 2 that the command line itself was wrong. Tests usually create a city or a damaged
 * file in the scratch folder, pass it to another command and read the result back. Simulate builds
 * on the same fixture and adds the fixed content tables to its runs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/io/files.h"
#include "core/io/nrbf_stream.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

using Outcome = test::ToolRun;

class Tool : public ::testing::Test {
protected:
    Outcome Exec(const std::string& args) { return test::RunTool(args); }
    std::string Path(const std::string& name) const { return dir / name; }
    static std::string Tables() { return std::string(QM_FIXTURES_DIR) + "/tables_min.json"; }
    void Write(const std::string& name, const std::string& bytes) { dir.Write(name, bytes); }

    // Named after the running test, which is already known when the fixture is constructed, so
    // tests with different names do not share files.
    test::ScratchDir dir{::testing::UnitTest::GetInstance()->current_test_info()->name()};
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

// These fail on the arguments alone: a missing subcommand or option, one argument too many, or a
// squad written 1x2 instead of 1:2. Nothing may reach the normal output, so a script reading it
// gets no half result.
TEST_F(Tool, WrongUsageExitsWithTwo) {
    for (const char* args : {"", "frobnicate", "save", "save decode", "new-city",
                             "new-city --seed 1", "content check a b", "battle --squads 1:2",
                             "battle --target 0 --squads 1x2", "battle --target 0 --leader 1"}) {
        const Outcome run = Exec(args);
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_NE(run.err.find("quillmere-tool: "), std::string::npos) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
}

TEST_F(Tool, ContentCheckSummarisesOrNamesTheFirstError) {
    Outcome run = Exec("content check " + Tables());
    EXPECT_EQ(run.code, 0);
    // The whole line is compared, so a change to the fixture tables must be carried over here. The
    // tab counts add up to 46, so they do not cover all 47 types.
    EXPECT_EQ(run.out,
              "ok: 47 building types (tabs 12/11/12/11), 2 troop types, 3 enemy types, 2 "
              "expedition targets, 7 hero templates\n");
    // The building array is never closed, so this fails in parsing, before its contents matter.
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
    // Files a and b share seed 9 and c has seed 10. Comparing the decoded text shows both that the
    // seed decides the city and that nothing else, such as the clock, gets into it.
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
    // The odd spacing, the line break and the Chinese text would all show if encoding parsed and
    // rewrote the JSON instead of wrapping the text as it is.
    const std::string text = "{\"名字\": \"老 王\",\n \"x\": 1}";
    Write("t.json", text);
    ASSERT_EQ(Exec("save encode " + Path("t.json") + " " + Path("t.data")).code, 0);
    Result<std::string> bytes = ReadFileBytes(Path("t.data"));
    ASSERT_TRUE(bytes);
    // The file must match the library's own encoding byte for byte, so the command adds nothing
    // around it.
    EXPECT_EQ(*bytes, EncodeStringStream(text).value());
    EXPECT_EQ(Exec("save decode " + Path("t.data")).out, text);

    // The bytes FF and FE cannot occur in UTF-8. The refusal must come before the output is
    // created, as no file may be left behind.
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
    // Two stages can refuse a file. This one fails at the stream header, and the next has a good
    // header and valid JSON but a number where the buildings belong.
    Write("junk.data", "junk");
    Outcome run = Exec("save show " + Path("junk.data") + " --content " + Tables());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("bad header"), std::string::npos) << run.err;
    Write("wrong.data", EncodeStringStream(R"({"building": 5})").value());
    run = Exec("save show " + Path("wrong.data") + " --content " + Tables());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("building should be an array but is a number"), std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty());
}

TEST_F(Tool, ShowOfABrokenCityNamesThePreviousCityWhichItReads) {
    // The order matters: the first run happens while no previous city exists, so the hint must be
    // missing, and the second differs only in that file being there.
    Write("save.data", "junk");
    Outcome run = Exec("save show " + Path("save.data") + " --content " + Tables());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.find("previous"), std::string::npos) << run.err;  // there is none yet
    ASSERT_EQ(Exec("new-city --out " + Path("save.data.previous") + " --content " + Tables()).code,
              0);
    run = Exec("save show " + Path("save.data") + " --content " + Tables());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("bad header"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the previous city is kept in " + Path("save.data.previous")),
              std::string::npos)
        << run.err;
    // The kept city is loaded by naming it outright; the failed run above only points to it and
    // does not fall back to it.
    run = Exec("save show " + Path("save.data.previous") + " --content " + Tables());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("\"ver\": 70,"), std::string::npos);
}

TEST_F(Tool, ShowSettingsHidesTheToken) {
    Write("config.data",
          EncodeStringStream(R"({"userToken": "abc123", "username": "甲"})").value());
    const Outcome run = Exec("save show --settings " + Path("config.data"));
    EXPECT_EQ(run.code, 0);
    // The value is searched for in the whole output, so it may not turn up under another key
    // either.
    EXPECT_EQ(run.out.find("abc123"), std::string::npos);
    EXPECT_NE(run.out.find("\"username\": \"甲\""), std::string::npos);
    // The input has no music entry, so this value shows that missing settings are filled with
    // defaults.
    EXPECT_NE(run.out.find("\"music\": 0.6"), std::string::npos);
}

TEST_F(Tool, WritesABareFileNameToTheCurrentFolder) {
    const std::string tables = " --content " + Tables();
    for (const std::string& args :
         {"new-city --out new.data" + tables, "simulate --new --days 4 --out sim.data" + tables,
          "battle --target 0 --squads 1:1 --seed 1 --out battle.data" + tables}) {
        // The second argument makes the scratch folder the current one, so a name without a folder
        // part must end up there. Path then finds the same files by their full path.
        const Outcome run = test::RunTool(args, dir.path());
        EXPECT_EQ(run.code, 0) << args << ": " << run.err;
    }
    for (const char* file : {"new.data", "sim.data", "battle.data"}) {
        // Loading each file proves that a whole city was written, not just that a file exists.
        const Outcome saved =
            Exec(std::string("save show ") + Path(file) + " --content " + Tables());
        EXPECT_EQ(saved.code, 0) << file << ": " << saved.err;
    }
}

class Simulate : public Tool {
protected:
    // The tables are already given here, so a test that needs other content must call Exec
    // instead.
    Outcome Sim(const std::string& args) {
        return Exec("simulate --content " + Tables() + " " + args);
    }
};

TEST_F(Simulate, IsTheSameForTheSameSeedAndInput) {
    const Outcome a = Sim("--new --days 400 --seed 4");
    const Outcome b = Sim("--new --days 400 --seed 4");
    const Outcome c = Sim("--new --days 400 --seed 5");
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    // A row at the start, at each of the 14 month starts in 400 days (days 9, 39, …, 399), and
    // for the last day, mid-month.
    int rows = 0;
    std::istringstream lines(a.out);
    for (std::string line; std::getline(lines, line);) {
        // Popup lines carry the >> mark and the heading contains "date"; every other line counts
        // as a report row.
        if (line.find(" >> ") == std::string::npos && line.find("date") == std::string::npos) {
            ++rows;
        }
    }
    // The start is day 22 of month 7 and months have 30 days, so day 9 is the first of month 8.
    // The last month start, day 399, and the final row for day 400 are separate rows.
    EXPECT_EQ(rows, 1 + 14 + 1);
    EXPECT_NE(a.out.find("  >> remind |  | "), std::string::npos);  // the August subsidy
    EXPECT_NE(a.out.find("  >> confirm | 流民到来 | "), std::string::npos);
}

TEST_F(Simulate, ReportsPerDayInCsvOrJson) {
    const Outcome csv = Sim("--new --days 2 --report day --format csv");
    ASSERT_EQ(csv.code, 0) << csv.err;
    std::istringstream lines(csv.out);
    // A row that is missing leaves its string empty, so the checks below fail on it.
    std::string header, first, second, third;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_EQ(header.rfind("type,date,residents,housing,food,foodMax,money,", 0), 0u);
    EXPECT_NE(header.find(",priceBread,priceWood,priceStone,priceOre,priceIron"),
              std::string::npos);
    EXPECT_EQ(first.rfind("report,", 0), 0u);
    // The first row is the starting state on the 22nd, so the two simulated days are the 23rd and
    // 24th. The year is left out of the match.
    EXPECT_NE(second.find("-07-23,"), std::string::npos);
    EXPECT_NE(third.find("-07-24,"), std::string::npos);

    // Forty days pass the start of month 8, which brings the reminder looked for below. Keys are
    // matched as text, so their order counts too.
    const Outcome json = Sim("--new --days 40 --report month --format json");
    ASSERT_EQ(json.code, 0) << json.err;
    EXPECT_EQ(json.out.rfind("{\"type\":\"report\",\"date\":", 0), 0u);
    EXPECT_NE(json.out.find("{\"type\":\"popup\",\"kind\":\"remind\",\"title\":\"\",\"text\":"),
              std::string::npos);
}

TEST_F(Simulate, WithoutAReportPrintsOnlyThePopups) {
    const Outcome run = Sim("--new --days 60 --report none");
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    int popups = 0;
    for (std::string line; std::getline(lines, line);) {
        // Any heading or report row would break this, as it lacks the popup mark.
        EXPECT_EQ(line.rfind("  >> ", 0), 0u) << line;
        ++popups;
    }
    // Sixty days from day 22 of month 7 reach day 22 of month 9.
    EXPECT_EQ(popups, 3);  // the subsidy and two vagrant questions
}

TEST_F(Simulate, AnswersVagrantsAsTold) {
    // The answer serves as the option and as the file name, so the two runs keep separate saves.
    // With the seed fixed, the answer is the only difference between them.
    auto finalResidents = [&](const char* answer) {
        const Outcome run = Sim(std::string("--new --days 25 --seed 2 --format csv --vagrants ") +
                                answer + " --out " + Path(answer));
        EXPECT_EQ(run.code, 0) << run.err;
        const Outcome saved = Exec("save decode " + Path(answer));
        const auto at = saved.out.find("\"human\":");
        // The key with its quotes and colon is 8 characters long, so the number starts there, and
        // stof stops at the comma or brace after it.
        return std::stof(saved.out.substr(at + 8));
    };
    // Resident counts are fractions, so the margin asks for nearly one whole person more and not
    // just a small drift.
    EXPECT_GT(finalResidents("accept"), finalResidents("refuse") + 0.9f);
}

TEST_F(Simulate, StartsFromASaveAndWritesTheFinalCity) {
    ASSERT_EQ(Exec("new-city --out " + Path("start.data") + " --content " + Tables()).code, 0);
    const Outcome run =
        Sim("--save " + Path("start.data") + " --days 10 --out " + Path("end.data"));
    ASSERT_EQ(run.code, 0) << run.err;
    const Outcome saved = Exec("save decode " + Path("end.data"));
    // Day 22 of month 7 plus ten days.
    EXPECT_NE(saved.out.find("\"month\":8,\"day\":2,"), std::string::npos)
        << saved.out.substr(0, 300);
    // A simulated city is saved on one line, unlike the indented text of a new one, which is why
    // the date above is matched without spaces.
    EXPECT_EQ(saved.out.find('\n'), std::string::npos);  // written as the game writes it
}

TEST_F(Simulate, RefusesBadInput) {
    Write("junk.data", "junk");
    Outcome run = Sim("--save " + Path("junk.data") + " --days 3");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("bad header"), std::string::npos);
    // In turn: no starting city, two at once, no length, a negative length, and unknown words for
    // the report, format and answer. All are usage errors, so the code is 2, while the unreadable
    // save above gives 1.
    for (const char* args : {"--days 3", "--new --save x --days 3", "--new", "--new --days -1",
                             "--new --days 3 --report weekly", "--new --days 3 --format xml",
                             "--new --days 3 --vagrants maybe"}) {
        EXPECT_EQ(Sim(args).code, 2) << args;
    }
    // Exec is used because Sim would add the good tables as well.
    run = Exec("simulate --new --days 3 --content " + Path("none.json"));
    EXPECT_EQ(run.code, 1);
}

}  // namespace
}  // namespace qm
