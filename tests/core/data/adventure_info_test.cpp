/*
 * Follows an expedition through its start and its end, then fills and empties a cell of the troop
 * board. Starting takes the target from the tables and the opening log line from the city's date.
 * Ending clears the target and the distances but leaves the orders alone, so both tests plant
 * values beforehand to show what is replaced and what stays.
 */
#include <gtest/gtest.h>

#include "core/data/save_data.h"
#include "support/recording.h"

namespace qm {
namespace {

using March = AdventureInfo::NowStatus;
using Aim = AdventureInfo::SentryAim;

TEST(Expedition, StartsOnTheCitysDateTowardTheTarget) {
    test::TestWorld world;
    SaveData city(world.services);
    city.time["year"] = 21;
    city.time["month"] = 3;
    city.time["day"] = 9;
    AdventureInfo& a = city.adventure;
    // Leftovers of an earlier march; the aim, status and both distances must be overwritten by
    // SetStart.
    a.sentryAim = Aim::Back;
    a.sentryDistance = 4;
    a.nowStatus = March::Sleep;
    a.nowDistance = 6;
    a.lockID = 1;
    a.SetStart(1, world.excel, city.time);
    EXPECT_EQ(a.adventureID, 1);
    EXPECT_EQ(a.allDistance, 8);
    EXPECT_EQ(a.nowDistance, 0);
    EXPECT_EQ(a.nowStatus, March::Attack);
    EXPECT_EQ(a.sentryAim, Aim::Empty);
    EXPECT_EQ(a.sentryDistance, 0);
    EXPECT_EQ(a.lockID, 1);
    EXPECT_EQ(a.logs, "21年3月9日，部队出发了。\n");

    test::LogCapture log;
    a.SetStart(7, world.excel, city.time);  // no such target: nothing changes
    EXPECT_EQ(a.adventureID, 1);
    EXPECT_TRUE(log.Contains(log::Level::Error, "7"));
}

TEST(Expedition, EndingKeepsTheOrdersStatusAndUnlocks) {
    AdventureInfo a;
    a.ResetData(5, "日志\n", 2);
    EXPECT_EQ(a.allDistance, 5);
    EXPECT_EQ(a.logs, "日志\n");
    EXPECT_EQ(a.adventureID, 2);
    a.lockID = 3;
    a.nowStatus = March::Back;
    a.sentryAim = Aim::Sleep;
    a.nowDistance = 4;
    a.sentryDistance = 2;
    // Without arguments the call means no target: the id becomes -1 and the log returns to its
    // placeholder text.
    a.ResetData();
    EXPECT_EQ(a.adventureID, -1);
    EXPECT_EQ(a.allDistance, 0);
    EXPECT_EQ(a.nowDistance, 0);
    EXPECT_EQ(a.sentryDistance, 0);
    EXPECT_EQ(a.logs, "历史等待书写……");
    // The status, the sentry's aim and the lock outlast the reset, while the distances beside them
    // go to 0.
    EXPECT_EQ(a.nowStatus, March::Back);
    EXPECT_EQ(a.sentryAim, Aim::Sleep);
    EXPECT_EQ(a.lockID, 3);
}

TEST(TeamBoard, CellsTakeAndLoseTroops) {
    Troops board;
    board.ResetData("adventure");
    ASSERT_EQ(board.list.size(), 25u);
    EXPECT_EQ(board.list[24].index, 24);
    // Capturing starts after the board is set up, so the two lines counted below come from the two
    // ResetValue calls alone.
    test::LogCapture log;
    board.list[6].ResetValue(1, "弓手", 10);
    EXPECT_EQ(board.list[6].id, 1);
    EXPECT_EQ(board.list[6].name, "弓手");
    EXPECT_EQ(board.list[6].number, 10);
    // Emptying a cell uses the same call with id -1, and it is logged like any other change, new
    // id first.
    board.list[6].ResetValue(-1, "", 0);
    EXPECT_EQ(board.list[6].id, -1);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].second, "军队新 ID：1; 军队旧 ID：-1");
    EXPECT_EQ(log.lines[1].second, "军队新 ID：-1; 军队旧 ID：1");
}

}  // namespace
}  // namespace qm
