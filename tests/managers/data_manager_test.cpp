/*
 * Runs a DataManager against real files in a temporary directory, so saving, loading and file
 * modes are checked on disk. Create and Start build managers on the same data directory, so a
 * second Start within one test plays the part of restarting the game: only what was written to
 * disk carries over. Text decodes a stored file to its JSON, while Bytes takes it raw, for files
 * that must stay exactly as they were. The last tests turn to day and month listeners, following
 * them through registration, a raise and the end of their owners.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/io/files.h"
#include "core/io/nrbf_stream.h"
#include "core/io/save_text.h"
#include "managers/data_manager.h"
#include "support/recording.h"
#include "support/recording_app.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class GameFiles : public ::testing::Test {
protected:
    // Clears what an earlier run may have left but does not create dir. That lets
    // AStartTouchesNoFile take the mere existence of dir as proof of a write, and it is why tests
    // that plant a file first must make the directory themselves.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("qm-manager-" + std::to_string(::getpid())) /
              info->name() / "data";
        fs::remove_all(dir.parent_path());
    }
    // Goes up two levels, from data past the test's name to the folder named after the process id.
    // The id keeps test processes running side by side from deleting each other's files.
    void TearDown() override { fs::remove_all(dir.parent_path().parent_path()); }

    // Hands back the Result unopened, so a test can examine a start that is meant to fail. Start
    // below turns the same failure into a test failure.
    Result<std::unique_ptr<DataManager>> Create(bool loadCity) {
        DataManager::Options options = DataManager::Options::InDataDir(dir);
        options.tablesText = test::ReadFixture("tables_min.json");
        options.seed = 5;
        options.loadCity = loadCity;
        if (loadCity) options.firstScene = "City";
        return DataManager::Create(std::move(options), dialogs, app);
    }
    std::unique_ptr<DataManager> Start(bool loadCity = false) {
        Result<std::unique_ptr<DataManager>> manager = Create(loadCity);
        // ADD_FAILURE records the failure and carries on. The ASSERT macros cannot be used here,
        // because they return without a value and this function has one to return.
        if (!manager) ADD_FAILURE() << manager.message();
        return manager ? std::move(manager.value()) : nullptr;
    }
    std::string Text(const fs::path& file) {
        Result<std::string> text = ReadStreamFile(file);
        EXPECT_TRUE(text) << text.message();
        return text ? *text : std::string();
    }
    // Gives an empty string when the file cannot be read, without reporting it, so comparing with
    // non-empty expected bytes then fails.
    std::string Bytes(const fs::path& file) {
        Result<std::string> bytes = ReadFileBytes(file);
        return bytes ? *bytes : std::string();
    }
    // Keeps the permission bits and drops the file type: 0100600 for a regular file becomes 0600.
    // The zeroed struct makes a missing file come out as 0, which matches no expected mode.
    static unsigned Mode(const fs::path& file) {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return st.st_mode & 0777;
    }

    // The managers are locals of the test bodies, so they are destroyed before these members.
    fs::path dir;
    test::RecordingDialogs dialogs;
    test::RecordingApp app;
};

TEST_F(GameFiles, AStartTouchesNoFile) {
    auto manager = Start();
    ASSERT_TRUE(manager);
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_FLOAT_EQ(manager->Config.music, 0.6f);
    EXPECT_FALSE(manager->settingsLoadError());
    EXPECT_FLOAT_EQ(manager->Save.human, 5);
}

TEST_F(GameFiles, ABrokenTableFileStopsTheStart) {
    DataManager::Options options = DataManager::Options::InDataDir(dir);
    // Well-formed JSON whose building table is empty: the start has to fail on the content, and
    // the message has to name the table.
    options.tablesText = R"({"Const": {"oneDay": 5, "armyTeamCount": 5}, "building": []})";
    Result<std::unique_ptr<DataManager>> manager =
        DataManager::Create(std::move(options), dialogs, app);
    ASSERT_FALSE(manager);
    EXPECT_NE(manager.message().find("building: holds 0 rows"), std::string::npos);
}

TEST_F(GameFiles, InitSaveWritesBothFilesIndented) {
    auto manager = Start();
    ASSERT_TRUE(manager->InitSave());
    const std::string save = Text(manager->cityFile());
    const std::string config = Text(manager->settingsFile());
    // With a start position of 0, rfind can match at the beginning only, so a result of 0 means
    // the text starts with this prefix.
    EXPECT_EQ(save.rfind("{\n  \"lifetime\": 0.0,\n", 0), 0u);
    EXPECT_NE(save.find("\n  \"ver\": 70,\n"), std::string::npos);
    EXPECT_EQ(config.rfind("{\n  \"music\": 0.6,\n", 0), 0u);
    EXPECT_EQ(Mode(manager->settingsFile()), 0600u);
    EXPECT_EQ(manager->Save.ver, DataManager::nowVer);
    // The recount after the write ends the (empty) expedition.
    EXPECT_EQ(manager->Save.adventure.logs, "历史等待书写……");
    // The file was written before that recount, so it still has the empty log while the object in
    // memory already holds the closing text.
    EXPECT_NE(save.find("\"logs\": \"\""), std::string::npos);
}

TEST_F(GameFiles, InitSaveKeepsExistingSettings) {
    auto manager = Start();
    manager->Config.username = "甲";
    ASSERT_TRUE(manager->SaveConfig(true));
    const std::string before = Bytes(manager->settingsFile());
    // A different name in memory makes a rewrite visible: had InitSave written the settings again,
    // the bytes would no longer equal the earlier ones.
    manager->Config.username = "乙";
    ASSERT_TRUE(manager->InitSave());
    EXPECT_EQ(Bytes(manager->settingsFile()), before);
}

TEST_F(GameFiles, StoreThenLoadBringsTheCityBack) {
    auto manager = Start();
    ASSERT_TRUE(manager->InitSave());
    manager->Save.human = 42.5f;
    manager->Save.armyTeam["adventure"].list[0].ResetValue(1, "弓手", 5);
    manager->Save.armyActive[1] = 0;  // stale; the load recounts it
    manager->Save.ver = 12;
    ASSERT_TRUE(manager->StoreSave());
    EXPECT_EQ(Text(manager->cityFile()).find('\n'), std::string::npos);  // compact
    EXPECT_FALSE(fs::exists(manager->cityFile().string() + ".tmp"));

    auto again = Start();
    ASSERT_TRUE(again->LoadSave());
    EXPECT_FLOAT_EQ(again->Save.human, 42.5f);
    // Comes back as 5, the count given to the team's first entry, although it was set to 0 before
    // storing. Likewise the 12 put into ver does not survive the round trip.
    EXPECT_EQ(again->Save.armyActive[1], 5);
    EXPECT_EQ(again->Save.ver, DataManager::nowVer);
}

// A missing city file is no error, unlike an unreadable one: the load succeeds and leaves both
// files behind.
TEST_F(GameFiles, LoadWithoutACityFileStartsANewOne) {
    auto manager = Start();
    ASSERT_TRUE(manager->LoadSave());
    EXPECT_TRUE(fs::exists(manager->cityFile()));
    EXPECT_TRUE(fs::exists(manager->settingsFile()));
}

TEST_F(GameFiles, AnUnreadableCityFileIsLeftAloneAndReported) {
    auto manager = Start();
    ASSERT_TRUE(manager->InitSave());
    // Each text fails at a different stage: the first is no encoded stream, the second decodes but
    // has a string where a number belongs, and the third decodes to JSON that breaks off after a
    // readable value.
    for (const std::string& bad :
         {std::string("not a save"), EncodeStringStream(R"({"human": "many"})").value(),
          EncodeStringStream("{\"human\": 3").value()}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(WriteFileAtomic(manager->cityFile(), bad, FileAccess::Shared));
        // 77 is neither the default 5 nor the 3 in the cut-off text, so a reset or a half-applied
        // load would show.
        manager->Save.human = 77;
        Status loaded = manager->LoadSave();
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.message().find("save.data"), std::string::npos) << loaded.message();
        EXPECT_EQ(Bytes(manager->cityFile()), bad);
        EXPECT_FLOAT_EQ(manager->Save.human, 77);
    }
}

// A start straight into the city: the saved city before the scene opens, or a new one written.
TEST_F(GameFiles, AStartInTheCityLoadsTheSavedCityOrWritesANewOne) {
    auto first = Start(/*loadCity=*/true);
    ASSERT_TRUE(first);
    ASSERT_TRUE(fs::exists(first->cityFile()));
    EXPECT_EQ(app.loads, std::vector<std::string>{"City"});
    first->Save.human = 42.5f;
    ASSERT_TRUE(first->StoreSave());
    // Ends the first manager, so the 42.5 seen next can have come from the file alone.
    first.reset();

    auto again = Start(/*loadCity=*/true);
    ASSERT_TRUE(again);
    EXPECT_FLOAT_EQ(again->Save.human, 42.5f);
    auto title = Start();  // the title's start leaves the file for LoadGame
    EXPECT_FLOAT_EQ(title->Save.human, 5);
}

// The start then fails with the reason, and the file stays as it was.
TEST_F(GameFiles, AStartInTheCityStopsOnAnUnreadableCityFile) {
    ASSERT_TRUE(CreateDirectories(dir));
    ASSERT_TRUE(WriteFileAtomic(dir / "save.data", "not a save", FileAccess::Shared));
    // Uses Create because Start would report the expected failure as a failure of the test.
    Result<std::unique_ptr<DataManager>> manager = Create(/*loadCity=*/true);
    ASSERT_FALSE(manager);
    EXPECT_NE(manager.message().find("save.data"), std::string::npos) << manager.message();
    EXPECT_EQ(Bytes(dir / "save.data"), "not a save");
}

TEST_F(GameFiles, SettingsAreWrittenCompactForTheOwnerOnly) {
    auto manager = Start();
    manager->Config.userToken = "secret-token";
    ASSERT_TRUE(manager->SaveConfig(true));
    EXPECT_EQ(Mode(manager->settingsFile()), 0600u);
    const std::string text = Text(manager->settingsFile());
    EXPECT_EQ(text.rfind(R"({"music":0.6,"sound":0.6,"siteURL":"http://127.0.0.1:8090/",)", 0), 0u);

    auto again = Start();
    EXPECT_EQ(again->Config.userToken, "secret-token");
}

TEST_F(GameFiles, ABrokenSettingsFileIsMovedAsideAndDefaultsUsed) {
    ASSERT_TRUE(CreateDirectories(dir));
    // Decodes properly, but music is a list. Unlike a bad city file, bad settings do not stop the
    // start: defaults are used and the reason is kept in settingsLoadError.
    const std::string bad = EncodeStringStream(R"({"music": [1]})").value();
    ASSERT_TRUE(WriteFileAtomic(dir / "config.data", bad, FileAccess::OwnerOnly));
    test::LogCapture log;
    auto manager = Start();
    ASSERT_TRUE(manager);
    EXPECT_FLOAT_EQ(manager->Config.music, 0.6f);
    ASSERT_TRUE(manager->settingsLoadError());
    EXPECT_NE(manager->settingsLoadError()->find("music should be a number"), std::string::npos);
    EXPECT_TRUE(log.Contains(log::Level::Error, "设置文件无法读取"));
    EXPECT_FALSE(fs::exists(dir / "config.data"));
    int kept = 0;
    // The moved file's name continues after a known prefix, so it is searched for by prefix.
    // Exactly one must exist, with its bytes unchanged.
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("config.data.broken-", 0) == 0) {
            ++kept;
            EXPECT_EQ(Bytes(entry.path()), bad);
        }
    }
    EXPECT_EQ(kept, 1);
    // The next start is clean again.
    ASSERT_TRUE(manager->SaveConfig(true));
    EXPECT_FALSE(Start()->settingsLoadError());
}

TEST_F(GameFiles, EventsCallListenersInOrderOnceEachAndSkipGoneScreens) {
    auto manager = Start();
    std::vector<std::string> calls;
    // The ints serve as owners whose lifetime counts; their values are not used. The manager does
    // not keep them alive, so resetting the last shared_ptr ends the listener.
    auto city = std::make_shared<int>(0);
    auto market = std::make_shared<int>(0);
    manager->RegisterDayEvent(
        "City", [&] { calls.push_back("City"); }, city);
    manager->RegisterDayEvent(
        "Market", [&] { calls.push_back("Market"); }, market);
    test::LogCapture log;
    // A key whose owner is still alive cannot be taken again: the error is logged and the first
    // listener stays, so "City again" is missing from the calls.
    manager->RegisterDayEvent(
        "City", [&] { calls.push_back("City again"); }, city);
    EXPECT_TRUE(log.Contains(log::Level::Error, "事件重复注册！"));
    manager->RegisterMonthEvent(
        "City", [&] { calls.push_back("month"); }, city);  // its own list
    manager->RaiseDayEvent();
    EXPECT_EQ(calls, (std::vector<std::string>{"City", "Market"}));
    market.reset();
    calls.clear();
    ASSERT_TRUE(manager->InitSave());  // a new city raises the day event
    EXPECT_EQ(calls, (std::vector<std::string>{"City"}));
    EXPECT_EQ(manager->dayListeners(), 1u);
    manager->RaiseMonthEvent();
    EXPECT_EQ(calls.back(), "month");
}

TEST_F(GameFiles, EveryListenerHasALiveOwnerAndAGoneOwnerFreesItsKey) {
    auto manager = Start();
    test::LogCapture log;
    // Each listener adds a different amount, so the total tells which ones ran: 1 for the
    // ownerless, 10 for the closed page, 100 for the reopened one. A total of 100 means just the
    // last ran, once.
    int calls = 0;
    manager->RegisterDayEvent(
        "Army", [&] { ++calls; }, std::weak_ptr<const void>());
    EXPECT_TRUE(log.Contains(log::Level::Error, "事件的所有者已不存在：Army"));
    EXPECT_EQ(manager->dayListeners(), 0u);
    auto closed = std::make_shared<int>(0);
    manager->RegisterDayEvent(
        "Army", [&] { calls += 10; }, closed);
    closed.reset();  // the page was closed and is made again
    auto reopened = std::make_shared<int>(0);
    manager->RegisterDayEvent(
        "Army", [&] { calls += 100; }, reopened);
    manager->RaiseDayEvent();
    EXPECT_EQ(calls, 100);
    EXPECT_FALSE(log.Contains(log::Level::Error, "事件重复注册！"));
}

// A listener that ends another screen: that screen is not called in the same raise.
TEST_F(GameFiles, AListenerThatEndsAScreenStopsItsListener) {
    auto manager = Start();
    std::vector<std::string> calls;
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    manager->RegisterDayEvent(
        "First",
        [&] {
            // Changes the listeners while they are being called. Second's owner is gone before its
            // turn, so it is skipped, and Third, added during the raise, has to wait for the next
            // one. In that second raise First registers Third again, but the key is taken by a
            // live owner, so Third still runs once.
            calls.push_back("First");
            second.reset();
            manager->RegisterDayEvent(
                "Third", [&] { calls.push_back("Third"); }, first);
        },
        first);
    manager->RegisterDayEvent(
        "Second", [&] { calls.push_back("Second"); }, second);
    manager->RaiseDayEvent();
    EXPECT_EQ(calls, std::vector<std::string>{"First"});
    manager->RaiseDayEvent();
    EXPECT_EQ(calls, (std::vector<std::string>{"First", "First", "Third"}));
}

}  // namespace
}  // namespace qm
