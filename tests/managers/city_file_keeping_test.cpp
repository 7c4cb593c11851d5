/*
 * Checks how the data manager looks after the city file on disk: when a save keeps the replaced
 * file as the previous city, how a failed save is reported, and how a broken file is swapped for
 * the previous one. Every Start() stands for a new run of the game over the same folder, and what
 * a run has itself read or written decides what it may keep. Tests mark a city by its people
 * count, damage files directly, then compare the files, the folder listing and the recorded
 * pop-ups.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "core/io/files.h"
#include "core/io/nrbf_stream.h"
#include "core/io/save_text.h"
#include "managers/data_manager.h"
#include "support/recording.h"
#include "support/recording_app.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The alert's title; Told() counts the alerts that carry it.
constexpr std::string_view kFailedSave = "存档保存失败";

// The city file, the previous city beside it, and what the player is told about them.
class CityFileKeeping : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Three levels: process, test, data folder. TearDown climbs two levels and removes the
        // folder of the whole process.
        dir = fs::temp_directory_path() / ("qm-keeping-" + std::to_string(::getpid())) /
              info->name() / "data";
        fs::remove_all(dir.parent_path());
        fs::create_directories(dir);
        cityFile = dir / "save.data";
        previousFile = dir / "save.data.previous";
    }
    void TearDown() override { fs::remove_all(dir.parent_path().parent_path()); }

    std::unique_ptr<DataManager> Start() {
        DataManager::Options options = DataManager::Options::InDataDir(dir);
        options.tablesText = test::ReadFixture("tables_min.json");
        options.seed = 5;
        Result<std::unique_ptr<DataManager>> manager =
            DataManager::Create(std::move(options), dialogs, app);
        if (!manager) ADD_FAILURE() << manager.message();
        // Null after a recorded failure, so the failure message appears before a test goes on to
        // use the pointer.
        return manager ? std::move(manager.value()) : nullptr;
    }
    // The people count marks which city a file holds.
    float People(const fs::path& file) {
        // Reads with services of its own, independent of the manager under test. The -1 for an
        // unreadable file is a count that no test stores.
        test::TestWorld world;
        Result<SaveData> city = ReadCityFile(file, world.services);
        EXPECT_TRUE(city) << city.message();
        return city ? city->human : -1;
    }
    static std::string Bytes(const fs::path& file) {
        Result<std::string> bytes = ReadFileBytes(file);
        return bytes ? *bytes : std::string("(missing)");
    }
    static void Put(const fs::path& file, const std::string& bytes) {
        // Overwrites the file directly, without the manager noticing.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    int Told() const {
        int told = 0;
        // Each comparison adds 0 or 1 to the count.
        for (const test::Popup& p : dialogs.popups)
            told += p.kind == "alert" && p.title == kFailedSave;
        return told;
    }
    // Game days until the day step has saved at least once (every third day).
    static void RunDays(DataManager& manager, int days) {
        // A paused clock passes no days. Each update below lasts one full day, so nine calls give
        // nine days and three saves.
        manager.pause = false;
        for (int n = 0; n < days; ++n)
            manager.Update(manager.excel.Const.oneDay, false);
    }

    fs::path dir;
    fs::path cityFile;
    fs::path previousFile;
    test::RecordingDialogs dialogs;
    test::RecordingApp app;
};

TEST_F(CityFileKeeping, ASaveOverAFileThisRunHadKeepsItAsThePreviousCity) {
    auto manager = Start();
    ASSERT_TRUE(manager->InitSave());
    EXPECT_FALSE(fs::exists(previousFile));  // nothing was replaced
    manager->Save.human = 11;
    ASSERT_TRUE(manager->StoreSave());
    manager->Save.human = 22;
    ASSERT_TRUE(manager->StoreSave());
    // The second save moved the city with 11 people aside before writing 22. The first had done
    // the same with the new city from InitSave().
    EXPECT_FLOAT_EQ(People(cityFile), 22);
    EXPECT_FLOAT_EQ(People(previousFile), 11);

    // The next run read the file: its first save keeps it.
    auto next = Start();
    ASSERT_TRUE(next->LoadSave());
    next->Save.human = 33;
    ASSERT_TRUE(next->StoreSave());
    EXPECT_FLOAT_EQ(People(cityFile), 33);
    EXPECT_FLOAT_EQ(People(previousFile), 22);
}

TEST_F(CityFileKeeping, ABrokenOrChangedFileNeverReplacesThePreviousCity) {
    auto manager = Start();
    ASSERT_TRUE(manager->InitSave());
    manager->Save.human = 11;
    ASSERT_TRUE(manager->StoreSave());  // previous: the new city
    // Compared as bytes, so even an equivalent rewrite of the previous city would count as a
    // change.
    const std::string good = Bytes(previousFile);

    // Broken behind the game's back: this run never had that file.
    Put(cityFile, "broken");
    manager->Save.human = 22;
    ASSERT_TRUE(manager->StoreSave());
    EXPECT_EQ(Bytes(previousFile), good);
    EXPECT_FLOAT_EQ(People(cityFile), 22);

    // A run that could not read the file does not keep it either.
    Put(cityFile, "broken");
    auto next = Start();
    // The failed read means this run never had the file, so InitSave() overwrites it without
    // keeping it.
    ASSERT_FALSE(next->LoadSave());
    ASSERT_TRUE(next->InitSave());
    EXPECT_EQ(Bytes(previousFile), good);
}

TEST_F(CityFileKeeping, AFailedDaySaveIsToldOnceUntilASaveSucceedsAgain) {
    auto manager = Start();
    ASSERT_TRUE(manager->InitSave());
    fs::remove(cityFile);
    // A file cannot be renamed over a directory; that is where the "Is a directory" in the alert
    // comes from.
    fs::create_directory(cityFile);  // nothing can be renamed over it
    // Three saves fail in nine days, but one alert is expected.
    RunDays(*manager, 9);
    ASSERT_EQ(Told(), 1);
    // Copied out of the list, so later pop-ups cannot invalidate it.
    const auto alert = *std::find_if(dialogs.popups.begin(), dialogs.popups.end(),
                                     [](const test::Popup& p) { return p.title == kFailedSave; });
    EXPECT_NE(alert.text.find("问题："), std::string::npos) << alert.text;
    EXPECT_NE(alert.text.find("Is a directory"), std::string::npos) << alert.text;

    // A save outside the day step is the caller's to report.
    EXPECT_FALSE(manager->StoreSave());
    EXPECT_EQ(Told(), 1);

    fs::remove(cityFile);
    // Three days hold one save, which now succeeds: no new alert, and the next failure may be told
    // again. The six days further down contain two failures and add one alert, making two.
    RunDays(*manager, 3);
    EXPECT_TRUE(fs::exists(cityFile));
    EXPECT_EQ(Told(), 1);
    fs::remove(cityFile);
    fs::create_directory(cityFile);
    RunDays(*manager, 6);
    EXPECT_EQ(Told(), 2);
}

TEST_F(CityFileKeeping, AStartRemovesTheTemporaryFilesOfInterruptedWrites) {
    for (const char* name : {"save.data.tmp", "config.data.tmp", "save.data.previous.tmp"})
        Put(dir / name, "half written");
    // It has the same ending but is none of the game's own temporary names, so it must stay.
    Put(dir / "notes.tmp", "the player's");
    auto manager = Start();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"notes.tmp"});
}

TEST_F(CityFileKeeping, RestoringThePreviousCityMovesTheBrokenFileAside) {
    auto manager = Start();
    ASSERT_TRUE(manager->InitSave());
    manager->Save.human = 11;
    ASSERT_TRUE(manager->StoreSave());
    manager->Save.human = 22;
    ASSERT_TRUE(manager->StoreSave());
    // At this point the previous file holds 11 and the city file, which held 22, is unreadable.
    Put(cityFile, "broken");

    auto next = Start();
    ASSERT_FALSE(next->LoadSave());
    const Result<std::optional<fs::path>> restored = next->RestorePreviousCity();
    ASSERT_TRUE(restored) << restored.message();
    // Two layers: the result says whether restoring worked, the optional inside holds the path to
    // which the broken file was moved.
    ASSERT_TRUE(*restored);
    EXPECT_EQ(Bytes(**restored), "broken");
    EXPECT_NE((*restored)->filename().string().find("save.data.broken-"), std::string::npos);
    EXPECT_FLOAT_EQ(next->Save.human, 11);
    EXPECT_FLOAT_EQ(People(cityFile), 11);
    // The restored city is still there as the previous one; the broken bytes did not take its
    // place.
    EXPECT_FLOAT_EQ(People(previousFile), 11);
}

TEST_F(CityFileKeeping, APreviousCityThatCannotBeWrittenChangesNothing) {
    auto manager = Start();
    ASSERT_TRUE(manager->InitSave());
    manager->Save.human = 11;
    ASSERT_TRUE(manager->StoreSave());
    Put(cityFile, "broken");
    // Set in memory and not saved, so it shows whether a failed restore touches the running city.
    manager->Save.human = 77;
    // Starts out as an error, because the real value is assigned inside the block below.
    Result<std::optional<fs::path>> restored = Error{"not run"};
    {
        // Writes past 64 bytes fail with EFBIG instead of killing the process.
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // Exceeding the limit raises SIGXFSZ, which ends the process by default; while it is
        // ignored, the write returns an error instead.
        auto* const handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        // Lowers just the soft limit, so the old value can be put back without privileges. The
        // limit covers the whole process and is therefore held for this one call.
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        restored = manager->RestorePreviousCity();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);
    }
    ASSERT_FALSE(restored);
    EXPECT_NE(restored.message().find("File too large"), std::string::npos) << restored.message();
    EXPECT_EQ(Bytes(cityFile), "broken");
    EXPECT_FLOAT_EQ(manager->Save.human, 77);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted. The exact list also shows that
    // neither a temporary file nor a moved-aside copy remains.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"config.data", "save.data", "save.data.previous"}));
}

TEST_F(CityFileKeeping, ABrokenPreviousCityChangesNothing) {
    Put(cityFile, "broken");
    Put(previousFile, "broken too");
    auto manager = Start();
    manager->Save.human = 77;
    const Result<std::optional<fs::path>> restored = manager->RestorePreviousCity();
    ASSERT_FALSE(restored);
    EXPECT_NE(restored.message().find("save.data.previous"), std::string::npos);
    EXPECT_EQ(Bytes(cityFile), "broken");
    EXPECT_EQ(Bytes(previousFile), "broken too");
    EXPECT_FLOAT_EQ(manager->Save.human, 77);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Just the two files put there: nothing was moved aside or newly written.
    EXPECT_EQ(names.size(), 2u);
}

}  // namespace
}  // namespace qm
