#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/io/files.h"
#include "managers/backend.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "managers/sound_manager.h"
#include "managers/support.h"
#include "screens/config_panel.h"
#include "screens/game_context.h"
#include "screens/scenes.h"
#include "services/local_store.h"
#include "support/recording_audio.h"
#include "support/scripted_video.h"
#include "support/ui_driver.h"

namespace qm::test {

// The whole game around a headless interface, as the game builds it: the real managers on the
// game's own tables or a test's own, the local store, the recording audio output, and every scene
// registered. Without a data folder no files are written (the store keeps its profile in
// memory); with one, the city, the settings and the store's profile live there as in the game.
// Scenes are opened through the interface, as the game does.
class GameWorld final : public AppControl {
public:
    explicit GameWorld(UiDriver& driver, std::uint64_t seed = 1,
                       const std::filesystem::path& dataDir = {}, std::string tablesText = {})
        : d(driver),
          gui(driver.ui()),
          backend(driver.ui(), gui),
          store(driver.ui(), dataDir.empty() ? dataDir : LocalStore::FileIn(dataDir)) {
        RegisterScenes(d.ui(), [this]() -> GameContext& { return *context; });
        if (tablesText.empty()) tablesText = ShippedTables();
        DataManager::Options options;
        if (!dataDir.empty()) options = DataManager::Options::InDataDir(dataDir);
        options.tablesText = std::move(tablesText);
        options.seed = seed;
        options.firstScene = {};  // the test opens what it looks at
        options.account = &backend;
        auto created = DataManager::Create(std::move(options), gui, *this);
        if (!created) {
            ADD_FAILURE() << created.message();
            return;
        }
        data = std::move(created.value());
        backend.Attach(*data);
        sound = std::make_unique<SoundManager>(audio, data->Config, data->random(),
                                               std::string(QM_CONTENT_DIR) + "/sound");
        support = std::make_unique<Support>(data->random());
        context.emplace(GameContext{d.ui(), *data, gui, *sound, *support, d.ui().theme(), store,
                                    storeSettings, video, backend, QM_CONTENT_DIR});
        InstallSettingsPanel(*context);
    }
    ~GameWorld() override { d.ui().Shutdown(); }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // The game's own table file.
    static std::string ShippedTables() {
        Result<std::string> tables = ReadFileBytes(std::string(QM_CONTENT_DIR) + "/tables.json");
        if (!tables) ADD_FAILURE() << tables.message();
        return tables ? tables.value() : std::string();
    }

    // Switches to the scene and runs the frames that show it.
    void Open(const std::string& scene, int frames = 2) {
        d.ui().LoadScene(scene);
        d.Frame(frames);
    }

    std::string_view ActiveScene() const override { return d.ui().ActiveScene(); }
    void LoadScene(std::string_view name) override {
        if (!name.empty()) d.ui().LoadScene(name);
    }
    void Quit() override { ++quits; }

    UiDriver& d;
    GUIManager gui;
    BackendClient backend;
    LocalStore store;
    StoreSettings storeSettings;
    ScriptedVideo video;
    std::unique_ptr<DataManager> data;
    RecordingAudio audio;
    std::unique_ptr<SoundManager> sound;
    std::unique_ptr<Support> support;
    std::optional<GameContext> context;
    int quits = 0;
};

}  // namespace qm::test
