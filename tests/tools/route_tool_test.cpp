#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/route_oracle.h"
#include "support/tool_runner.h"

namespace qm {
namespace {

using test::PrintTo;

// Runs the tool's route command with a shell-quoted argument string.
test::ToolRun Route(const std::string& args) {
    return test::RunTool("route " + args);
}

struct RouteToolCase {
    const char* name;
    const char* args;
    const char* out;
};

class RouteTool : public ::testing::TestWithParam<RouteToolCase> {};

TEST_P(RouteTool, PrintsTheRoute) {
    const test::ToolRun run = Route(GetParam().args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    RouteTool, RouteTool,
    ::testing::Values(
        RouteToolCase{"DestinationFirst",
                      "--range 1 --start 6,14 --end 6,10 --occupied '6,14;6,10'",
                      "6,11 6,12 6,13\n"},
        RouteToolCase{"StrikesFromWhereItStands", "--range 1 --start 6,11 --end 6,10", "empty\n"},
        RouteToolCase{"WalledInTarget",
                      "--range 1 --start 5,12 --end 5,5 --occupied '5,6; 6,5; 5,4; 4,5'", "none\n"},
        RouteToolCase{"RangedStopsBesideTheWall",
                      "--range 2 --start 5,12 --end 5,5 --occupied '5,6;6,5;5,4;4,5'",
                      "5,7 5,8 5,9 5,10 5,11\n"},
        RouteToolCase{"WeightedSearch", "--range 1 --start 1,1 --end 4,1 --L 10", "3,1 2,1\n"}),
    test::CaseName{});

TEST(RouteToolBoards, AgreeWithThePlainSearch) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> cell(0, 179);
    std::uniform_int_distribution<int> percent(0, 99);
    const float ranges[] = {1, 2, 3, 4.5f};
    const auto key = [](int i) {
        return std::to_string(i % 10 + 1) + "," + std::to_string(i / 10 + 1);
    };
    for (int b = 0; b < 12; ++b) {
        std::vector<int> occupied;
        std::string list;
        const int density = percent(rng) * 7 / 10;
        for (int i = 0; i < 180; ++i) {
            if (percent(rng) >= density) continue;
            occupied.push_back(i);
            list += (list.empty() ? "" : ";") + key(i);
        }
        const int start = cell(rng);
        const int end = cell(rng);
        const float range = ranges[b % 4];
        const int L = b % 2 == 0 ? 0 : 10;
        const test::RouteOracle::Result want =
            test::RouteOracle::Route(occupied, start, end, range, L);
        std::string expected = !want.found ? "none" : want.route.empty() ? "empty" : "";
        for (const int c : want.route)
            expected += (expected.empty() ? "" : " ") + key(c);
        const std::string args = "--range " + std::to_string(range) + " --start " + key(start) +
                                 " --end " + key(end) + " --L " + std::to_string(L) +
                                 " --occupied '" + list + "'";
        const test::ToolRun run = Route(args);
        EXPECT_EQ(run.code, 0) << args << "\n" << run.err;
        EXPECT_EQ(run.out, expected + "\n") << args;
    }
}

struct RefusalCase {
    const char* name;
    const char* args;
    int code;
    const char* message;
};

class RouteToolRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RouteToolRefuses, WithAClearMessage) {
    const RefusalCase& c = GetParam();
    const test::ToolRun run = Route(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    RouteTool, RouteToolRefuses,
    ::testing::Values(
        RefusalCase{"StartOffTheBoard", "--range 1 --start 11,3 --end 1,1", 1,
                    "--start: 11,3 is off the board"},
        RefusalCase{"EndAtRowZero", "--range 1 --start 1,1 --end 4,0", 1,
                    "--end: 4,0 is off the board"},
        RefusalCase{"CellWithoutComma", "--range 1 --start 13 --end 1,1", 1,
                    "--start: \"13\" is not a cell"},
        RefusalCase{"CellWithWords", "--range 1 --start 1,1 --end a,b", 1,
                    "--end: \"a,b\" is not a cell"},
        RefusalCase{"HugeNumber", "--range 1 --start 99999999999,1 --end 1,1", 1, "is not a cell"},
        RefusalCase{"EmptyOccupiedItem", "--range 1 --start 1,1 --end 3,3 --occupied '2,2;;4,4'", 1,
                    "--occupied item 2: \"\" is not a cell"},
        RefusalCase{"OccupiedOffTheBoard", "--range 1 --start 1,1 --end 3,3 --occupied '2,19'", 1,
                    "--occupied item 1: 2,19 is off the board"},
        RefusalCase{"CellLengthTooLarge", "--range 1 --start 1,1 --end 3,3 --L 1001", 1,
                    "--L must be 0 to 1000"},
        RefusalCase{"NegativeCellLength", "--range 1 --start 1,1 --end 3,3 --L -1", 1,
                    "--L must be 0 to 1000"},
        RefusalCase{"RangeNotANumber", "--range nan --start 1,1 --end 3,3", 1,
                    "--range must be a finite number"},
        RefusalCase{"MissingRange", "--start 1,1 --end 3,3", 2, "--range"},
        RefusalCase{"RangeWord", "--range far --start 1,1 --end 3,3", 2, "--range"}),
    test::CaseName{});

}  // namespace
}  // namespace qm
