#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "screens/config_panel.h"
#include "support/game_world.h"
#include "support/recording.h"
#include "support/tool_runner.h"

namespace qm::test {

// The game in a data folder of its own, on the title or in the city.
class SettingsWorld : public ::testing::Test {
protected:
    void Start(const std::string& scene, float scale = 1) {
        world.reset();  // before the interface it runs on
        driver.emplace(scale);
        world.emplace(*driver, 7, folder);
        world->Open(scene);
    }
    // Opens it with the scene's own control.
    void Open() { d().Click(world->ActiveScene() == "Main" ? "OpenConfig" : "HeaderConfig"); }
    void LogIn(const std::string& name, int id, int point) {
        Config().userToken = "secret-token";
        Config().username = name;
        Config().userID = id;
        Config().point = point;
    }
    UiDriver& d() { return *driver; }
    ConfigData& Config() { return world->data->Config; }
    ui::Node* Node() { return d().ui().root()->Find("ConfigPanel"); }
    ConfigPanel& Panel() { return *Node()->PanelAs<ConfigPanel>(); }
    bool Shown(const std::string& name) { return d().Has(name); }
    std::string Remind() {
        for (const auto& n : d().ui().root()->children()) {
            if (n->name == "Remind" && !n->destroyed()) return d().Text(*n);
        }
        return {};
    }
    int SettingsWrites() const {
        int n = 0;
        for (const auto& [level, text] : log.lines)
            n += text == "保存配置" ? 1 : 0;
        return n;
    }
    // The front alert's title and text, empty when none is up.
    std::string AlertTitle() { return d().Has("Alert") ? d().Text("Alert/TitleBand/Title") : ""; }
    std::string AlertInfo() { return d().Has("Alert") ? d().Text("Alert/Info") : ""; }
    // Frames until the condition holds, as the game would run them.
    void RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            d().Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << "still waiting after 10 s";
    }
    // Runs the game manager's clock past the deferred settings save.
    void PassDeferredSave() {
        for (int i = 0; i < 25; ++i)
            world->data->Update(0.1f, false);
    }

    ScratchDir dir{"settings"};
    const std::filesystem::path folder{dir.path()};
    LogCapture log;
    std::optional<UiDriver> driver;
    std::optional<GameWorld> world;
};

}  // namespace qm::test
