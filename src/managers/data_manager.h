#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/global_excel.h"
#include "core/data/config_data.h"
#include "core/data/save_data.h"
#include "core/data/services.h"
#include "core/io/files.h"
#include "core/util/random.h"
#include "core/util/result.h"
#include "managers/live_instance.h"

namespace qm {

// What the game manager needs of the application around it.
class AppControl {
public:
    virtual ~AppControl() = default;
    virtual std::string_view ActiveScene() const = 0;
    virtual void LoadScene(std::string_view name) = 0;
    virtual void Quit() = 0;
};

// The backend account's refresh, supplied by the online layer.
class AccountService {
public:
    virtual ~AccountService() = default;
    // Starts reading the account's data in the background; with loadSave, the cloud copy of
    // the city then becomes the current city.
    virtual void RefreshUserInfo(bool loadSave) = 0;
};

// The game manager: owns the city (Save), the settings (Config) and the tables (excel) for
// the whole run, turns real time into game days, raises the day and month events, and reads
// and writes the two local files.
class DataManager final : public GameHost, public LiveInstance<DataManager> {
public:
    struct Options {
        std::filesystem::path cityFile;      // save.data; empty: cities are never written
        std::filesystem::path settingsFile;  // config.data; empty: settings stay in memory
        std::string tablesText;              // the table file's contents
        std::string serverAddress = "http://127.0.0.1:8090/";  // the backend, ends with "/"
        std::uint64_t seed = 0;                                // of the game's one random source
        bool isDebug = false;  // new cities are debug cities: the switch's only home
        AccountService* account = nullptr;
        std::string firstScene = "Main";  // the scene the start switches to
        // The first scene plays the city itself (a start past the title): the saved city is
        // loaded before it opens, or a new one made and written when there is none.
        bool loadCity = false;

        // The two files in the persistent data folder.
        static Options InDataDir(const std::filesystem::path& dir);
    };

    // The start: the settings file (or defaults; a broken one is moved aside), the server
    // address, the account refresh when a token is stored, the tables, a first new city,
    // and the first scene (the title, unless the options name another). Fails when the
    // tables cannot be used, or when loadCity is asked for and the city file cannot be read
    // or the new city written (the file is then left as it is).
    static Result<std::unique_ptr<DataManager>> Create(Options options, Dialogs& dialogs,
                                                       AppControl& app);

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    static constexpr int nowVer = 70;
    static constexpr std::string_view nowChannel = "TapTap";

    // One frame of dt seconds. A day passes when the day's share reaches 1, at most one per
    // frame, and only while the clock runs.
    void Update(float dt, bool backPressed);
    // The application is closing: a pending settings save is written, and so is the city when
    // the player is in it or in a battle (as settleOnQuit allows).
    void OnApplicationQuit();
    // The battle scene's say on a quit: settles what it can and answers whether the city may
    // be written (none: it may).
    std::function<bool()> settleOnQuit;

    // Writes the city file. A failure is logged and returned; the old file stays whole. When
    // the file it replaces is the one this run last read or wrote, that one is kept as the
    // previous city first. A failed save of the day step is told to the player once, and
    // again only after a later save succeeded.
    Status StoreSave() override;
    // From now on the city is never written: a made-up state (the test battle) must not
    // replace the player's city file.
    void StopStoringCity() { storeCity_ = false; }
    // Replaces Save by the city file's, or builds and writes a new city when there is none.
    // A file that cannot be read is left as it is, Save is kept, and the error returned.
    Status LoadSave();
    // Replaces Save by the city in file, as LoadSave does; on failure nothing changes.
    Status LoadCityFrom(const std::filesystem::path& file);
    // A new city, written to the city file (and the settings, if they have no file yet).
    Status InitSave();
    // Makes the previous city the current one and writes it as the city file; the city file
    // there (one that cannot be read) is moved aside first, named with the time. Returns where
    // it went, or nothing when there was none. When the previous city cannot be read or
    // written, nothing changes.
    Result<std::optional<std::filesystem::path>> RestorePreviousCity();
    // true: writes the settings now; false: 2 seconds after the last such call.
    Status SaveConfig(bool isSave);
    // Records the server choice; every choice is the one configured server.
    void UpgradeURL(int choice);
    void RefreshUserInfo(bool loadSave);

    // Why the settings file could not be read at start, and where the broken file was kept,
    // for the title screen to tell (once: settingsLoadErrorTold).
    const std::optional<std::string>& settingsLoadError() const { return settingsLoadError_; }
    const std::optional<std::filesystem::path>& settingsKeptAs() const { return settingsKeptAs_; }
    bool settingsLoadErrorTold = false;

    // The events screens redraw on, keyed so a screen registers once. Every listener has an
    // owner (its screen's node token): once the owner is gone the listener is never called
    // again and its key is free. An owner already gone is refused with an error.
    using RefreshAction = std::function<void()>;
    void RegisterDayEvent(const std::string& key, RefreshAction action,
                          std::weak_ptr<const void> owner);
    void RegisterMonthEvent(const std::string& key, RefreshAction action,
                            std::weak_ptr<const void> owner);
    // Listeners whose owner lives, of each event.
    std::size_t dayListeners() const;
    std::size_t monthListeners() const;
    // The city screen starts each visit with empty key lists.
    void ClearEventKeys();
    // Within the day step, the event waits for the step's end.
    void RaiseDayEvent() override;
    void RaiseMonthEvent() override;
    void SetPause(bool value) override { pause = value; }

    const std::filesystem::path& cityFile() const { return cityFile_; }
    const std::filesystem::path& settingsFile() const { return settingsFile_; }
    // The city before the last save of a city this run had read or written.
    std::filesystem::path previousCityFile() const;
    Random& random() { return random_; }
    CoreServices& services() { return services_; }
    // Game days the clock has run.
    std::int64_t daysRun() const { return daysRun_; }

private:
    DataManager(Options options, const Random& random, GlobalExcel tables, ConfigData settings,
                std::optional<std::string> settingsError, Dialogs& dialogs, AppControl& app);

    struct Listener {
        std::string key;
        RefreshAction action;
        std::weak_ptr<const void> owner;
    };
    using Event = std::vector<Listener>;
    static void Register(Event& event, const std::string& key, RefreshAction action,
                         std::weak_ptr<const void> owner);
    static void Raise(Event& event);
    static std::size_t Live(const Event& event);
    Status WriteCity(bool indented);
    void TellSaveFailure(const Status& written);

    std::filesystem::path cityFile_;
    std::filesystem::path settingsFile_;
    std::string serverAddress_;
    std::string firstScene_;
    bool loadCity_;
    AccountService* account_;
    AppControl& app_;
    Random random_;
    GlobalExcel excel_;
    CoreServices services_;
    std::optional<std::string> settingsLoadError_;
    std::optional<std::filesystem::path> settingsKeptAs_;
    Event dayEvent_;
    Event monthEvent_;
    float configSavingTime_ = 0;
    float wantQuitTime_ = 0;
    bool quitting_ = false;
    std::int64_t daysRun_ = 0;
    bool storeCity_ = true;
    // The city file as this run last read or wrote it: only that file is kept as the previous
    // city, never one that changed since (or could not be read).
    std::optional<FileVersion> goodCityFile_;
    bool inDayStep_ = false;        // the day step's save is the one the player is told about
    bool dayEventPending_ = false;  // raised within the day step, sent at its end
    bool saveFailureTold_ = false;  // until a save succeeds again

public:
    const GlobalExcel& excel = excel_;
    ConfigData Config;
    SaveData Save;
    float turn = 0;     // share of the current day gone, 0 to below 1
    bool pause = true;  // the clock stands still (on the title, during a battle, a question)
    // The player's own pause and speed (Space and the keys 1 to 3 in the city), apart from
    // pause: they change only how fast the day's share grows; play time keeps real time.
    bool hold = false;
    float speed = 1;
};

}  // namespace qm
