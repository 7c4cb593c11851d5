#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/drive_script.h"

namespace qm {

struct GameOptions {
    std::filesystem::path dataDir;     // empty: the platform's preferences folder
    std::filesystem::path contentDir;  // the table file, art and texts
    std::filesystem::path tablesFile;  // empty: contentDir/tables.json
    std::string serverAddress = "http://127.0.0.1:8090/";  // the backend, ends with "/"
    // The store account's client: settings of the install, none built in. The token is a
    // secret, never logged or shown.
    std::string storeClientId;
    std::string storeClientToken;
    std::string storeHost;
    // The rewarded-video ad service's app id and slot code; the house videos need neither.
    std::string adAppId;
    std::string adSlotCode;
    bool debugCity = false;
    bool fullscreen = false;
    bool headless = false;
    float uiScale = 1;
    std::string scene;  // empty: the title
    std::filesystem::path screenshot;
    int frames = 0;  // with a screenshot: taken after this many frames, then quit
    std::uint64_t seed = 0;
    std::optional<std::vector<drive::Step>> drive;  // a script to play, then quit
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Builds the managers, opens the window and runs the frame loop until the player quits.
// Returns the process's exit code: 0, 1 when the game cannot start, 2 for a wrong option.
int RunGame(const GameOptions& options);

}  // namespace qm
