#include "managers/data_manager.h"

#include <ctime>

#include "core/io/files.h"
#include "core/io/save_text.h"
#include "core/util/format.h"
#include "core/util/log.h"

namespace qm {
namespace {

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

Result<std::unique_ptr<DataManager>> DataManager::Create(Options options, Dialogs& dialogs) {
    Random random(options.seed);
    Result<GlobalExcel> tables = LoadTables(options.tablesText, random);
    if (!tables) return tables.error();
    // The tables' derivation draws from the game's one source before the first city does.
    return std::unique_ptr<DataManager>(
        new DataManager(std::move(options), random, std::move(tables.value()), dialogs));
}

DataManager::DataManager(Options options, Random random, GlobalExcel tables, Dialogs& dialogs)
    : dataDir_(std::move(options.dataDir)),
      random_(random),
      excel_(std::move(tables)),
      services_{excel_, random_, dialogs, *this, options.isDebug},
      Config(ReadSettingsAtStart()),
      Save(services_) {
    log::Info("数据目录：" + dataDir_.string());
}

ConfigData DataManager::ReadSettingsAtStart() {
    const auto path = ConfigPath();
    if (!FileExists(path)) return ConfigData{};
    Result<ConfigData> read = ReadSettingsFile(path);
    if (read) return std::move(read.value());
    // Keep the broken file for a fault report, and start with defaults rather than
    // failing every later start the same way.
    std::string message = read.message();
    Result<std::filesystem::path> aside = MoveAside(path, LocalStamp());
    if (aside) {
        message += "; kept as " + aside->string();
    } else {
        message += "; could not move it aside: " + aside.message();
    }
    log::Error("设置文件无法读取：" + message);
    settingsLoadError_ = std::move(message);
    return ConfigData{};
}

Status DataManager::StoreSave() {
    log::Info("保存存档");
    Status written = WriteCityFile(SavePath(), Save, false);
    if (!written) log::Error("存档写入失败：" + written.message());
    return written;
}

Status DataManager::LoadSave() {
    const auto path = SavePath();
    if (!FileExists(path)) return InitSave();
    Result<SaveData> city = ReadCityFile(path, services_);
    if (!city) {
        log::Error("存档读取失败：" + city.message());
        return city.error();
    }
    Save = std::move(city.value());
    PrepareLoadedCity(Save, nowVer);
    return Status::Ok();
}

Status DataManager::InitSave() {
    Save = SaveData(services_);
    Status result = CreateDirectories(dataDir_);
    if (result && !FileExists(ConfigPath())) result = WriteSettingsFile(ConfigPath(), Config, true);
    Save.ver = nowVer;
    if (result) result = WriteCityFile(SavePath(), Save, true);
    Save.Hero.RefreshHeroJob(Save);
    if (!result) log::Error("新存档写入失败：" + result.message());
    return result;
}

Status DataManager::SaveConfig(bool isSave) {
    if (!isSave) return Status::Ok();
    log::Info("保存配置");
    Status written = CreateDirectories(dataDir_);
    if (written) written = WriteSettingsFile(ConfigPath(), Config, false);
    if (!written) log::Error("设置写入失败：" + written.message());
    return written;
}

void DataManager::Register(Event& event, const std::string& key, RefreshAction action,
                           std::weak_ptr<const void> owner) {
    for (const auto& k : event.keys) {
        if (k == key) {
            log::Error("事件重复注册！");
            return;
        }
    }
    event.keys.push_back(key);
    const bool owned = !owner.expired();
    event.listeners.push_back({std::move(action), std::move(owner), owned});
}

void DataManager::Raise(const Event& event) {
    // A listener may register others; those wait for the next raise.
    const std::size_t count = event.listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Listener& listener = event.listeners[i];
        if (listener.owned && listener.owner.expired()) continue;
        RefreshAction action = listener.action;
        if (action) action();
    }
}

void DataManager::RegisterDayEvent(const std::string& key, RefreshAction action,
                                   std::weak_ptr<const void> owner) {
    Register(dayEvent_, key, std::move(action), std::move(owner));
}

void DataManager::RegisterMonthEvent(const std::string& key, RefreshAction action,
                                     std::weak_ptr<const void> owner) {
    Register(monthEvent_, key, std::move(action), std::move(owner));
}

void DataManager::RaiseDayEvent() {
    Raise(dayEvent_);
}
void DataManager::RaiseMonthEvent() {
    Raise(monthEvent_);
}

}  // namespace qm
