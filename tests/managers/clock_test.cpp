#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/io/files.h"
#include "core/io/save_text.h"
#include "managers/data_manager.h"
#include "support/recording.h"
#include "support/recording_app.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Notes the loadSave argument of each refresh, so a test can check both how often it was asked for
// and in which form.
class RecordingAccount final : public AccountService {
public:
    void RefreshUserInfo(bool loadSave) override { calls.push_back(loadSave); }
    std::vector<bool> calls;
};

class Clock : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qm-clock-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A manager whose days last oneDay seconds, in the city with the clock running.
    std::unique_ptr<DataManager> Start(float oneDay = 2) {
        DataManager::Options options = DataManager::Options::InDataDir(dir);
        std::string tables = test::ReadFixture("tables_min.json");
        const std::string from = "\"oneDay\": 5";
        // The fixture must contain exactly this text: if it were not found, replace() would throw.
        // A day length of 2 is written as 2.000000.
        tables.replace(tables.find(from), from.size(), "\"oneDay\": " + std::to_string(oneDay));
        options.tablesText = tables;
        options.account = &account;
        Result<std::unique_ptr<DataManager>> manager =
            DataManager::Create(std::move(options), dialogs, app);
        if (!manager) {
            ADD_FAILURE() << manager.message();
            return nullptr;
        }
        // Set after creation, so the manager's start still sees the scene the test chose before.
        app.scene = "City";
        (*manager)->pause = false;
        return std::move(manager.value());
    }
    int SettingsWrites(const test::LogCapture& log) const {
        int n = 0;
        // Counts the log line of a settings write, since the file alone cannot show that it was
        // written twice.
        for (const auto& [level, text] : log.lines)
            n += text == "保存配置";
        return n;
    }

    fs::path dir;
    test::RecordingDialogs dialogs;
    test::RecordingApp app;
    RecordingAccount account;
};

TEST_F(Clock, ADayPassesWhenItsShareReachesOne) {
    auto m = Start(2);
    std::vector<int> dayFrames;
    // Half a second is a quarter of the 2 s day, so days fall on frames 4, 8 and 12. One more such
    // frame leaves the share at 0.25.
    for (int frame = 1; frame <= 12; ++frame) {
        const auto days = m->daysRun();
        m->Update(0.5f, false);
        if (m->daysRun() != days) dayFrames.push_back(frame);
    }
    EXPECT_EQ(dayFrames, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(m->Save.time.get("day"), 25);
    m->Update(0.5f, false);
    EXPECT_FLOAT_EQ(m->turn, 0.25f);
}

TEST_F(Clock, ALongFrameGivesOneDayAndDropsTheRest) {
    auto m = Start(2);
    m->Update(0.5f, false);
    // The share would reach 0.25 + 3.5 = 3.75, yet one day passes and the remainder is dropped
    // instead of carried over.
    m->Update(7, false);
    EXPECT_EQ(m->daysRun(), 1);
    EXPECT_EQ(m->turn, 0);
}

TEST_F(Clock, EachDayAlsoCoolsTheTavern) {
    auto m = Start(2);
    m->Save.Hero.normalColling = 3;
    m->Update(2, false);
    EXPECT_EQ(m->Save.Hero.normalColling, 2);
}

TEST_F(Clock, StandsStillWhilePausedButABattleStillCountsPlayTime) {
    auto m = Start(2);
    m->pause = true;
    m->Update(3, false);
    EXPECT_EQ(m->daysRun(), 0);
    EXPECT_EQ(m->turn, 0);
    EXPECT_FLOAT_EQ(m->Save.lifetime, 0);
    // The pause flag is still set. In a battle the play time counts regardless, for the city and
    // for the settings, while the day's share stays at zero.
    app.scene = "Fight";
    m->Update(1.5f, false);
    m->Update(1.5f, false);
    EXPECT_EQ(m->daysRun(), 0);
    EXPECT_EQ(m->turn, 0);
    EXPECT_FLOAT_EQ(m->Save.lifetime, 3);
    EXPECT_FLOAT_EQ(m->Config.lifetime, 3);
    app.scene = "City";
    m->pause = false;
    m->Update(0.5f, false);
    EXPECT_FLOAT_EQ(m->Save.lifetime, 3.5f);
}

// The player's hold and speed change how fast days come, never the play time, and leave the
// game's own pause flag alone.
TEST_F(Clock, ThePlayersHoldAndSpeedMoveOnlyTheDay) {
    auto m = Start(2);
    // The hold stops the day but not the play time, which still grows by the full 3 s.
    m->hold = true;
    m->Update(3, false);
    EXPECT_EQ(m->daysRun(), 0);
    EXPECT_EQ(m->turn, 0);
    EXPECT_FLOAT_EQ(m->Save.lifetime, 3);
    EXPECT_FALSE(m->pause);
    m->hold = false;
    // At speed 4 a frame of 0.25 s moves the day by 1 s, half of its 2 s. The play time takes the
    // unscaled frames: 3 + 6 × 0.25 = 4.5.
    m->speed = 4;
    std::vector<int> dayFrames;
    for (int frame = 1; frame <= 6; ++frame) {
        const auto days = m->daysRun();
        m->Update(0.25f, false);
        if (m->daysRun() != days) dayFrames.push_back(frame);
    }
    EXPECT_EQ(dayFrames, (std::vector<int>{2, 4, 6}));  // a 2 s day in 0.5 s
    EXPECT_FLOAT_EQ(m->Save.lifetime, 4.5f);
    EXPECT_FLOAT_EQ(m->Config.lifetime, 4.5f);
    m->Update(7, false);  // still one day at most a frame
    EXPECT_EQ(m->daysRun(), 4);
    m->pause = true;  // the game's pause holds the clock whatever the player chose
    m->Update(1, false);
    EXPECT_EQ(m->turn, 0);
}

TEST_F(Clock, TwoBackPressesWithinASecondQuit) {
    // A day of 100 s keeps day events out of the test.
    auto m = Start(100);
    m->Update(0.1f, true);
    for (int i = 0; i < 15; ++i)
        m->Update(0.1f, false);
    m->Update(0.1f, true);  // 1.6 s after the first: only a first press again
    EXPECT_EQ(app.quits, 0);
    m->Update(0.5f, false);
    // The second press comes 0.9 s after the latest first press, within the second allowed.
    m->Update(0.4f, true);
    EXPECT_EQ(app.quits, 1);
}

TEST_F(Clock, DeferredSettingsAreWrittenOnceTwoSecondsAfterTheLastChange) {
    auto m = Start(100);
    test::LogCapture log;
    for (int call = 0; call < 3; ++call) {
        // Each call restarts the two-second delay. The calls come at 0, 1 and 2 s, so when the
        // loop ends one second has passed since the last.
        ASSERT_TRUE(m->SaveConfig(false));
        for (int i = 0; i < 10; ++i)
            m->Update(0.1f, false);  // 1 s
    }
    EXPECT_EQ(SettingsWrites(log), 0);
    EXPECT_FALSE(fs::exists(m->settingsFile()));
    // Brings the wait to 1.9 s. The two frames that follow cross the limit at 2.1 s, leaving room
    // for the rounding of summed 0.1 steps.
    for (int i = 0; i < 9; ++i)
        m->Update(0.1f, false);
    EXPECT_EQ(SettingsWrites(log), 0);
    for (int i = 0; i < 2; ++i)
        m->Update(0.1f, false);
    EXPECT_EQ(SettingsWrites(log), 1);
    EXPECT_TRUE(fs::exists(m->settingsFile()));
    // Five more seconds without a change must not cause a second write.
    for (int i = 0; i < 50; ++i)
        m->Update(0.1f, false);
    EXPECT_EQ(SettingsWrites(log), 1);
}

TEST_F(Clock, QuittingLosesNoPlay) {
    auto m = Start(100);
    m->Save.human = 33;
    m->Config.username = "甲";
    ASSERT_TRUE(m->SaveConfig(false));
    // Both presses fall within 0.2 s, long before the deferred save is due, so the settings can
    // only be there because quitting wrote them.
    m->Update(0.1f, true);
    m->Update(0.1f, true);
    ASSERT_EQ(app.quits, 1);
    Result<SaveData> city = ReadCityFile(m->cityFile(), m->services());
    ASSERT_TRUE(city) << city.message();
    EXPECT_FLOAT_EQ(city->human, 33);
    Result<ConfigData> settings = ReadSettingsFile(m->settingsFile());
    ASSERT_TRUE(settings) << settings.message();
    EXPECT_EQ(settings->username, "甲");
}

TEST_F(Clock, ClosingTheWindowWritesTheCityOnlyFromTheCityOrABattle) {
    for (const char* scene : {"City", "Fight", "Main", "Credits"}) {
        SCOPED_TRACE(scene);
        // A city file from the round before would make the check meaningless, so the folder is
        // emptied first.
        fs::remove_all(dir);
        auto m = Start(100);
        // Start() has set the scene to "City", so the one under test is put in afterwards.
        app.scene = scene;
        m->OnApplicationQuit();
        const bool playing = std::string(scene) == "City" || std::string(scene) == "Fight";
        EXPECT_EQ(fs::exists(m->cityFile()), playing);
        EXPECT_FALSE(fs::exists(m->settingsFile()));  // nothing was pending
    }
}

TEST_F(Clock, StartReadsSettingsSetsTheServerAndRefreshesAStoredAccount) {
    ConfigData stored;
    stored.userToken = "token";
    stored.urlChoice = 2;
    ASSERT_TRUE(CreateDirectories(dir));
    // Written by hand before the manager exists, as an earlier run would have left it.
    ASSERT_TRUE(WriteSettingsFile(dir / "config.data", stored, false));
    app.scene = "Boot";
    DataManager::Options options = DataManager::Options::InDataDir(dir);
    options.tablesText = test::ReadFixture("tables_min.json");
    options.serverAddress = "http://example.test:8090/";
    options.account = &account;
    auto m = DataManager::Create(std::move(options), dialogs, app);
    ASSERT_TRUE(m) << m.message();
    EXPECT_EQ((*m)->Config.urlChoice, 2);
    EXPECT_EQ((*m)->Config.siteURL, "http://example.test:8090/");
    // One refresh, and without loading the cloud save: a start must not replace the city.
    EXPECT_EQ(account.calls, std::vector<bool>{false});
    EXPECT_EQ(app.loads, std::vector<std::string>{"Main"});
    EXPECT_TRUE((*m)->pause);  // no day passes on the title
}

TEST_F(Clock, NoAccountRefreshWithoutAToken) {
    // Already on the title, so the start has no scene to load; with "Boot" above it loads "Main".
    app.scene = "Main";
    auto m = Start();
    EXPECT_TRUE(account.calls.empty());
    EXPECT_TRUE(app.loads.empty());
}

TEST_F(Clock, TheVagrantQuestionHoldsTheClockUntilAnswered) {
    auto m = Start(2);
    SaveData& city = m->Save;
    // The date is set directly, so the season is brought in line with it by the call that follows.
    city.time["month"] = 6;
    city.time["day"] = 11;
    city.UpgradeSeason();
    city.resource["bread"] = 80;
    m->Update(2, false);  // day 12: the question
    ASSERT_FALSE(dialogs.popups.empty());
    // A copy, because the list may grow while the question is still needed.
    const test::Popup question = dialogs.popups.back();
    ASSERT_EQ(question.title, "流民到来");
    EXPECT_TRUE(m->pause);
    // Time for five days passes, but the open question keeps the date at 12.
    for (int i = 0; i < 5; ++i)
        m->Update(2, false);
    EXPECT_EQ(city.time.get("day"), 12);
    const float before = city.human;
    // Accepting lifts the pause and puts the newcomers into vagrant. The next day moves them into
    // the people count and empties it.
    question.sure();
    EXPECT_FALSE(m->pause);
    EXPECT_GT(city.vagrant, 1);
    m->Update(2, false);
    EXPECT_EQ(city.time.get("day"), 13);
    EXPECT_GT(city.human, before + 0.9f);  // the settled vagrants joined
    EXPECT_FLOAT_EQ(city.vagrant, 0);
}

// The screens redraw once a day, when the whole day has passed: the tavern's cooling days
// too, which the roster counts down after the city's day.
TEST_F(Clock, TheDayEventComesOnceAfterTheRostersDay) {
    auto m = Start();
    m->Save.Hero.ADColling = 3;
    std::vector<int> seen;
    // The object handed over with the callback ties the event to its screen's lifetime, so it is
    // kept until the test ends.
    auto screen = std::make_shared<int>(0);
    m->RegisterDayEvent(
        "Bar", [&] { seen.push_back(m->Save.Hero.ADColling); }, screen);
    m->Update(2, false);
    // A value of 3 would mean that the event ran before the roster's day; two entries, that it ran
    // twice.
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(Clock, EventKeysCanBeRegisteredAgainAfterClearing) {
    auto m = Start();
    int first = 0;
    int second = 0;
    auto oldScreen = std::make_shared<int>(0);
    m->RegisterDayEvent(
        "City", [&] { ++first; }, oldScreen);
    // With its owner gone the first callback must not run again, and clearing the keys lets the
    // next scene use the same name.
    oldScreen.reset();  // the scene was left
    m->ClearEventKeys();
    auto newScreen = std::make_shared<int>(0);
    m->RegisterDayEvent(
        "City", [&] { ++second; }, newScreen);
    m->Update(2, false);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace qm
