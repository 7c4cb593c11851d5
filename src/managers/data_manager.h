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
#include "core/util/random.h"
#include "core/util/result.h"

namespace qm {

// The game manager: owns the city (Save), the settings (Config) and the tables (excel)
// for the whole run, and reads and writes the two local files in the data folder.
class DataManager final : public GameHost {
public:
    struct Options {
        std::filesystem::path dataDir;  // the persistent data folder
        std::string tablesText;         // the table file's contents
        std::uint64_t seed = 0;         // of the game's one random source
        bool isDebug = false;           // new cities are debug cities
    };

    // The start: the settings file (or defaults), the tables, a first new city. Fails only
    // when the tables cannot be used; a broken settings file is moved aside instead.
    static Result<std::unique_ptr<DataManager>> Create(Options options, Dialogs& dialogs);

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    static constexpr int nowVer = 70;

    // Writes the city file. A failure is logged and returned; the old file stays whole.
    Status StoreSave();
    // Replaces Save by the city file's, or builds and writes a new city when there is none.
    // A file that cannot be read is left as it is, Save is kept, and the error returned.
    Status LoadSave();
    // A new city, written to the city file (and the settings, if they have no file yet).
    Status InitSave();
    // Writes the settings file now.
    Status SaveConfig(bool isSave);

    // Why the settings file could not be read at start, for the title screen to tell.
    const std::optional<std::string>& settingsLoadError() const { return settingsLoadError_; }

    // The events every open screen redraws on. A listener whose owner is gone is skipped.
    using RefreshAction = std::function<void()>;
    void RegisterDayEvent(const std::string& key, RefreshAction action,
                          std::weak_ptr<const void> owner = {});
    void RegisterMonthEvent(const std::string& key, RefreshAction action,
                            std::weak_ptr<const void> owner = {});
    void RaiseDayEvent() override;
    void RaiseMonthEvent();

    std::filesystem::path SavePath() const { return dataDir_ / "save.data"; }
    std::filesystem::path ConfigPath() const { return dataDir_ / "config.data"; }
    Random& random() { return random_; }
    CoreServices& services() { return services_; }

private:
    DataManager(Options options, Random random, GlobalExcel tables, Dialogs& dialogs);
    // The settings file's contents, or defaults when it is missing or broken.
    ConfigData ReadSettingsAtStart();

    struct Listener {
        RefreshAction action;
        std::weak_ptr<const void> owner;
        bool owned;
    };
    struct Event {
        std::vector<std::string> keys;
        std::vector<Listener> listeners;
    };
    static void Register(Event& event, const std::string& key, RefreshAction action,
                         std::weak_ptr<const void> owner);
    static void Raise(const Event& event);

    std::filesystem::path dataDir_;
    Random random_;
    GlobalExcel excel_;
    CoreServices services_;
    std::optional<std::string> settingsLoadError_;
    Event dayEvent_;
    Event monthEvent_;

public:
    const GlobalExcel& excel = excel_;
    ConfigData Config;
    SaveData Save;
};

}  // namespace qm
