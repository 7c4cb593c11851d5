/*
 * Starts the game manager, then runs its clock, its two local files and its day and month
 * listeners. Create does the work that can fail and returns either a ready manager or an error.
 * From then on Update takes each frame's time, counts down the quit and settings timers and, once
 * a day is full, runs the day step on Save. While that step runs, inDayStep_ makes StoreSave tell
 * the player of a failure and makes RaiseDayEvent wait. City writes go through WriteCity, which
 * uses goodCityFile_ to decide whether the file being replaced becomes the previous city.
 */
#include "managers/data_manager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/io/files.h"
#include "core/io/save_text.h"
#include "core/util/log.h"

namespace qm {
namespace {

// The settings file's contents, or defaults when it is missing or cannot be read. A broken
// file is kept aside for a fault report rather than failing every later start the same way.
ConfigData ReadSettingsAtStart(const std::filesystem::path& path, std::optional<std::string>& error,
                               std::optional<std::filesystem::path>& keptAs) {
    // A missing file is an ordinary first start, so error and keptAs stay empty and the title
    // screen has nothing to tell.
    if (path.empty() || !FileExists(path)) return ConfigData{};
    Result<ConfigData> read = ReadSettingsFile(path);
    if (read) return std::move(read.value());
    std::string message = read.message();
    Result<std::filesystem::path> aside = MoveAside(path, LocalFileStamp());
    if (aside) {
        message += "; kept as " + aside->string();
        keptAs = *aside;
    } else {
        message += "; could not move it aside: " + aside.message();
    }
    log::Error("设置文件无法读取：" + message);
    error = std::move(message);
    return ConfigData{};
}

// A write killed halfway leaves its temporary file beside the one it was replacing.
void RemoveStaleTemporaries(const DataManager::Options& options) {
    std::vector<std::filesystem::path> files{options.settingsFile, options.cityFile};
    // The previous city's name is derived from the city file's, so it is added only when there is
    // one; the empty paths of an in-memory run are skipped below.
    if (!options.cityFile.empty()) files.push_back(PreviousCityFile(options.cityFile));
    for (const std::filesystem::path& file : files) {
        if (file.empty()) continue;
        if (Status removed = RemoveStaleTemporary(file); !removed) log::Warning(removed.message());
    }
}

}  // namespace

DataManager::Options DataManager::Options::InDataDir(const std::filesystem::path& dir) {
    Options options;
    options.cityFile = dir / "save.data";
    options.settingsFile = dir / "config.data";
    return options;
}

Result<std::unique_ptr<DataManager>> DataManager::Create(Options options, Dialogs& dialogs,
                                                         AppControl& app) {
    // Comes before this run's own reads and writes, so a temporary found here was left by an
    // earlier run.
    RemoveStaleTemporaries(options);
    std::optional<std::string> settingsError;
    std::optional<std::filesystem::path> settingsKeptAs;
    ConfigData settings = ReadSettingsAtStart(options.settingsFile, settingsError, settingsKeptAs);
    // The tables' derivation draws from the game's one source before the first city does.
    Random random(options.seed);
    Result<GlobalExcel> tables = LoadTables(options.tablesText, random);
    if (!tables) return tables.error();
    // random is handed over after LoadTables has drawn from it, and the manager copies it in that
    // state, so the first city continues the same sequence instead of repeating the tables' draws.
    auto manager = std::unique_ptr<DataManager>(
        new DataManager(std::move(options), random, std::move(tables.value()), std::move(settings),
                        std::move(settingsError), dialogs, app));
    manager->settingsKeptAs_ = std::move(settingsKeptAs);
    // Has to precede the refresh: requests are built on Config.siteURL, and the address read from
    // the settings file must first give way to the configured server.
    manager->UpgradeURL(manager->Config.urlChoice);
    if (!manager->Config.userToken.empty()) manager->RefreshUserInfo(false);
    if (manager->loadCity_) {
        if (Status loaded = manager->LoadSave(); !loaded) return loaded.error();
    }
    if (app.ActiveScene() != manager->firstScene_) app.LoadScene(manager->firstScene_);
    return manager;
}

// Members are initialised in the order the class declares them, not the order written here. excel_
// and random_ must stand before services_, which is built from them, and services_ before Save.
// Moving a declaration in the header can therefore break this constructor.
DataManager::DataManager(Options options, const Random& random, GlobalExcel tables,
                         ConfigData settings, std::optional<std::string> settingsError,
                         Dialogs& dialogs, AppControl& app)
    : LiveInstance("DataManager"),
      cityFile_(std::move(options.cityFile)),
      settingsFile_(std::move(options.settingsFile)),
      serverAddress_(std::move(options.serverAddress)),
      firstScene_(std::move(options.firstScene)),
      loadCity_(options.loadCity),
      account_(options.account),
      app_(app),
      random_(random),
      excel_(std::move(tables)),
      services_{excel_, random_, dialogs, *this, options.isDebug},
      settingsLoadError_(std::move(settingsError)),
      Config(std::move(settings)),
      Save(services_) {
    log::Info("数据文件：" + cityFile_.string() + "，" + settingsFile_.string());
}

void DataManager::Update(float dt, bool backPressed) {
    // The first back press opens a one-second window and a second press inside it quits. With
    // presses 0.6 seconds apart, 0.4 is left and the game closes; 1.2 seconds apart, the window
    // has run out and the second press only opens a new one.
    if (wantQuitTime_ > 0) wantQuitTime_ -= dt;
    if (backPressed) {
        if (wantQuitTime_ > 0) {
            OnApplicationQuit();
            app_.Quit();
            return;
        }
        wantQuitTime_ = 1;
    }
    // Runs even while the clock is paused, so a setting changed on the title is still written. The
    // timer ends at or below 0, which makes this a single attempt; SaveConfig logs a failure
    // itself.
    if (configSavingTime_ > 0) {
        configSavingTime_ -= dt;
        if (configSavingTime_ <= 0) static_cast<void>(SaveConfig(true));
    }
    // Play time stands still on a pause except in a battle, where the day clock is stopped but the
    // player is still playing.
    if (!pause || app_.ActiveScene() == "Fight") {
        Config.lifetime += dt;
        Save.lifetime += dt;
    }
    if (pause || hold) return;
    // oneDay is the length of a day in seconds at speed 1. If it were 10, a frame of 0.02 seconds
    // at speed 2 would add 0.004, and a day would take about 250 frames.
    turn += dt * speed / excel_.Const.oneDay;
    if (turn < 1) return;
    turn = 0;  // the excess is dropped: at most one day per frame
    ++daysRun_;
    // Covers both NewDay calls, so a day event raised by either one is only noted and listeners
    // don't redraw from a half-finished day.
    inDayStep_ = true;
    Save.NewDay();
    Save.Hero.NewDay();
    inDayStep_ = false;
    // Once, when the whole day has passed: the tavern's cooling days included.
    if (std::exchange(dayEventPending_, false)) Raise(dayEvent_);
}

void DataManager::OnApplicationQuit() {
    // A quit by the back button comes through Update; should the application also report its
    // closing, the second call must not settle the battle or write the files again.
    if (quitting_) return;
    quitting_ = true;
    const std::string_view scene = app_.ActiveScene();
    bool storeCity = scene == "City" || scene == "Fight";
    bool storeSettings = configSavingTime_ > 0;
    // Settling changes the city and perhaps the settings, so it comes before both writes. Its
    // answer replaces the scene's default: false keeps the city file as it was before the battle.
    if (scene == "Fight" && settleOnQuit) {
        storeCity = settleOnQuit();
        storeSettings = storeSettings || storeCity;  // a settled win counts in the settings too
    }
    if (storeSettings) {
        configSavingTime_ = 0;
        static_cast<void>(SaveConfig(true));
    }
    if (storeCity) static_cast<void>(StoreSave());
}

Status DataManager::StoreSave() {
    // Choosing not to write counts as success, here and for an empty path below, so callers treat
    // an error as a real write failure.
    if (!storeCity_) {
        log::Info("试战的城市不写入存档");
        return Status::Ok();
    }
    log::Info("保存存档");
    if (cityFile_.empty()) return Status::Ok();
    Status written = CreateDirectories(cityFile_.parent_path());
    if (written) written = WriteCity(false);
    if (!written) log::Error("存档写入失败：" + written.message());
    // Only the day step's save reports to the player from here; other callers get the status and
    // decide for themselves.
    if (inDayStep_) TellSaveFailure(written);
    return written;
}

Status DataManager::WriteCity(bool indented) {
    // A file that changed since this run had it, or never read, may be broken: it must not
    // push a good previous city out.
    const bool keep = goodCityFile_ && VersionOf(cityFile_) == goodCityFile_;
    Status written =
        keep ? WriteCityFileKeepingPrevious(cityFile_, previousCityFile(), Save, indented)
             : WriteCityFile(cityFile_, Save, indented);
    // The version is taken again after each good write, so the next save recognises the file as
    // its own. If something else changes the file in between, the next save replaces it without
    // touching the previous city, and the save after that keeps a previous city again. A failed
    // write leaves goodCityFile_ as it was.
    if (written) {
        goodCityFile_ = VersionOf(cityFile_);
        saveFailureTold_ = false;
    }
    return written;
}

void DataManager::TellSaveFailure(const Status& written) {
    if (written || saveFailureTold_) return;
    saveFailureTold_ = true;
    services_.dialogs.SetAlert(
        "存档保存失败",
        "城市没能存进存档文件，存档里还是上一次保存时的城市。请检查磁盘空间和存档文件夹，"
        "之后的自动保存会继续尝试。\n\n问题：" +
            written.message());
}

std::filesystem::path DataManager::previousCityFile() const {
    return cityFile_.empty() ? std::filesystem::path() : PreviousCityFile(cityFile_);
}

Result<std::optional<std::filesystem::path>> DataManager::RestorePreviousCity() {
    const std::filesystem::path previous = previousCityFile();
    if (previous.empty()) return Error{"there is no city file"};
    // Read in full before anything is moved or replaced, so an unreadable previous city leaves
    // both the files and Save alone.
    Result<SaveData> city = ReadCityFile(previous, services_);
    if (!city) {
        log::Error("上一份存档读取失败：" + city.message());
        return city.error();
    }
    std::optional<std::filesystem::path> keptAs;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // something to move aside; the error code form doesn't throw.
    if (std::error_code ec;
        std::filesystem::exists(std::filesystem::symlink_status(cityFile_, ec))) {
        Result<std::filesystem::path> aside = MoveAside(cityFile_, LocalFileStamp());
        if (!aside) return aside.error();
        keptAs = *aside;
        log::Warning("坏的存档已另存为：" + aside->string());
    }
    // WriteCity writes whatever Save holds, so the restored city has to be put there first. The
    // old one is held until the write succeeds, ready to be put back.
    SaveData current = std::move(Save);
    Save = std::move(city.value());
    PrepareLoadedCity(Save, nowVer);
    if (Status written = WriteCity(false); !written) {
        log::Error("上一份存档写入失败：" + written.message());
        Save = std::move(current);
        // Put the broken file back: refused, the offer changes nothing.
        if (keptAs && std::rename(keptAs->c_str(), cityFile_.c_str()) != 0) {
            log::Error("坏的存档没能移回原处：" + keptAs->string());
        }
        return written.error();
    }
    return keptAs;
}

Status DataManager::LoadSave() {
    if (cityFile_.empty() || !FileExists(cityFile_)) return InitSave();
    return LoadCityFrom(cityFile_);
}

Status DataManager::LoadCityFrom(const std::filesystem::path& file) {
    const std::optional<FileVersion> before = VersionOf(file);
    Result<SaveData> city = ReadCityFile(file, services_);
    if (!city) {
        log::Error("存档读取失败：" + city.message());
        return city.error();
    }
    Save = std::move(city.value());
    PrepareLoadedCity(Save, nowVer);
    // Changed while read: the text read may not be the file's, so it is not known good.
    if (file == cityFile_) goodCityFile_ = before == VersionOf(file) ? before : std::nullopt;
    return Status::Ok();
}

Status DataManager::InitSave() {
    // Save is replaced before any file is touched. A failure below skips the remaining writes but
    // not the version or the hero jobs, so the new city in memory is set up either way and the
    // first error is returned.
    Save = SaveData(services_);
    Status result = Status::Ok();
    for (const auto* file : {&cityFile_, &settingsFile_}) {
        if (result && !file->empty()) result = CreateDirectories(file->parent_path());
    }
    if (result && !settingsFile_.empty() && !FileExists(settingsFile_)) {
        result = WriteSettingsFile(settingsFile_, Config, true);
    }
    Save.ver = nowVer;
    // Save.ver is set first so that the file carries it. If the old city file is one this run read
    // or wrote, WriteCity keeps it as the previous city before the new one takes its place.
    if (result && !cityFile_.empty()) result = WriteCity(true);
    Save.Hero.RefreshHeroJob(Save);
    if (!result) log::Error("新存档写入失败：" + result.message());
    return result;
}

Status DataManager::SaveConfig(bool isSave) {
    // Each such call restarts the wait, so a dragged slider costs one write: calls at 0, 1 and 1.5
    // seconds lead to a write at about 3.5. Ok here means scheduled, not written; Update does the
    // writing.
    if (!isSave) {
        configSavingTime_ = 2;
        return Status::Ok();
    }
    log::Info("保存配置");
    if (settingsFile_.empty()) return Status::Ok();
    Status written = CreateDirectories(settingsFile_.parent_path());
    if (written) written = WriteSettingsFile(settingsFile_, Config, false);
    if (!written) log::Error("设置写入失败：" + written.message());
    return written;
}

void DataManager::UpgradeURL(int choice) {
    Config.urlChoice = choice;
    Config.siteURL = serverAddress_;
}

void DataManager::RefreshUserInfo(bool loadSave) {
    if (account_) {
        account_->RefreshUserInfo(loadSave);
    } else {
        log::Warning("没有账号服务，无法刷新账号信息");
    }
}

void DataManager::Register(Event& event, const std::string& key, RefreshAction action,
                           std::weak_ptr<const void> owner) {
    if (owner.expired()) {
        log::Error("事件的所有者已不存在：" + key);
        return;
    }
    // A key held by a living owner keeps its first action and the new one is dropped with an
    // error. A key whose owner is gone is reused in place.
    for (Listener& l : event) {
        if (l.key != key) continue;
        if (!l.owner.expired()) {
            log::Error("事件重复注册！");
            return;
        }
        // Its screen is gone: the key is free again.
        l.action = std::move(action);
        l.owner = std::move(owner);
        return;
    }
    event.push_back({key, std::move(action), std::move(owner)});
}

void DataManager::Raise(Event& event) {
    std::erase_if(event, [](const Listener& l) { return l.owner.expired(); });
    // A listener may register others (those wait for the next raise) or end screens (those
    // are not called): the list may grow while it runs, so each action is held by a copy.
    const std::size_t count = event.size();
    // The second test is for an action that calls ClearEventKeys: with three listeners, if the one
    // at index 1 clears the list, index 2 meets a size of 0 and the loop stops instead of reading
    // past the end.
    for (std::size_t i = 0; i < count && i < event.size(); ++i) {
        if (event[i].owner.expired()) continue;
        const RefreshAction action = event[i].action;
        if (action) action();
    }
}

// Counts without removing, so listeners whose owners are gone may stay in the list until the next
// Raise.
std::size_t DataManager::Live(const Event& event) {
    return static_cast<std::size_t>(std::count_if(
        event.begin(), event.end(), [](const Listener& l) { return !l.owner.expired(); }));
}

std::size_t DataManager::dayListeners() const {
    return Live(dayEvent_);
}
std::size_t DataManager::monthListeners() const {
    return Live(monthEvent_);
}

void DataManager::RegisterDayEvent(const std::string& key, RefreshAction action,
                                   std::weak_ptr<const void> owner) {
    Register(dayEvent_, key, std::move(action), std::move(owner));
}

void DataManager::RegisterMonthEvent(const std::string& key, RefreshAction action,
                                     std::weak_ptr<const void> owner) {
    Register(monthEvent_, key, std::move(action), std::move(owner));
}

void DataManager::ClearEventKeys() {
    dayEvent_.clear();
    monthEvent_.clear();
}

void DataManager::RaiseDayEvent() {
    // However often the step raises the event, the flag holds one request, so listeners run once
    // for that day.
    if (inDayStep_) {
        dayEventPending_ = true;
        return;
    }
    Raise(dayEvent_);
}
void DataManager::RaiseMonthEvent() {
    // Not held back as the day event is: raised within the day step, its listeners run in the
    // middle of it.
    Raise(monthEvent_);
}

}  // namespace qm
