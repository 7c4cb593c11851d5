/*
 * Turns the command line into a GameOptions and hands it to RunGame, whose result becomes the exit
 * code. The checks run inside app.parse, so a malformed address, token or digit code ends the run
 * before a folder or script is opened. After the parse, Run finds the content folder, copies the
 * text paths over, loads the drive script, then settles the trailing slash, the seed and the
 * headless flag. Most options are bound by reference, so the GameOptions must outlive the parse.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/drive_script.h"
#include "app/game.h"
#include "core/io/content_dir.h"
#include "core/io/files.h"
#include "core/util/log.h"

namespace {

// The backend's base address: http or https, ending with "/".
std::string CheckServer(const std::string& url) {
    // rfind from position 0 can only match at the start, which makes this a prefix test; it is
    // case-sensitive. An empty address fails here too, and Run relies on that when it calls back()
    // on the address.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        return "the server address must start with http:// or https://";
    }
    if (url.find_first_of(" \t\r\n") != std::string::npos) {
        return "the server address must not contain spaces";
    }
    // To CLI11 an empty string from a check means the value is accepted; other text is the error
    // it reports.
    return {};
}

// The store's client token: a secret of 40 letters and digits, or none.
std::string CheckStoreToken(const std::string& token) {
    // The ranges are spelled out so the result does not depend on the locale; a byte of a
    // non-ASCII letter fails.
    const bool alphanumeric = std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (!token.empty() && (token.size() != 40 || !alphanumeric)) {
        return "the store client token must be 40 letters and digits";  // never the token itself
    }
    return {};
}

// An ad service setting: the given number of digits, or none.
CLI::Validator Digits(std::size_t count, const std::string& what) {
    // The lambda copies count and what because it runs during app.parse, after this call has
    // returned and its reference parameter may be gone.
    return CLI::Validator(
        [count, what](const std::string& value) {
            const bool digits = std::all_of(value.begin(), value.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
            // With a count of 7, "1234567" and an empty value pass, while "123456" and "12345a"
            // get the message.
            if (!value.empty() && (value.size() != count || !digits)) {
                return "the " + what + " must be " + std::to_string(count) + " digits";
            }
            return std::string();
        },
        "");
}

// The outside services' settings: the store account's and the ad service's.
void AddServiceOptions(CLI::App& app, qm::GameOptions& options) {
    app.add_option("--store-client-id", options.storeClientId,
                   "the store account's client id (default: none)");
    app.add_option("--store-client-token", options.storeClientToken,
                   "the store account's client token, a secret (default: none)")
        ->check([](const std::string& token) { return CheckStoreToken(token); });
    app.add_option("--store-host", options.storeHost,
                   "the store account service's server host (default: none)");
    app.add_option("--ad-app-id", options.adAppId,
                   "the rewarded-video ad service's app id, 7 digits (default: none)")
        ->check(Digits(7, "ad app id"));
    app.add_option("--ad-slot-code", options.adSlotCode,
                   "the rewarded-video slot code, 9 digits (default: none)")
        ->check(Digits(9, "ad slot code"));
}

// The content folder: the one named, else the installed one, else the build tree's.
bool FindContent(const std::string& named, qm::GameOptions& options) {
    qm::Result<std::filesystem::path> found =
        qm::FindContentDir(qm::ProgramContentLookup(named, QM_CONTENT_DIR));
    // On failure options.contentDir is left as it was, and Run turns the false into exit code 1.
    if (!found) {
        std::cerr << "quillmere: " << found.message() << '\n';
        return false;
    }
    options.contentDir = *found;
    qm::log::Info("内容文件夹：" + options.contentDir.string());
    return true;
}

// Reads the command line and runs the game.
int Run(int argc, char** argv) {
    qm::GameOptions options;
    CLI::App app{"Quillmere: a city to govern."};
    // These stay empty when their option is not given. They become paths after the parse, and an
    // empty data or table path tells the game to use its default.
    std::string dataDir, content, contentDir, screenshot, drive;
    app.add_option("--data-dir", dataDir, "folder of the city's save and the settings");
    app.add_option("--content", content, "the table file (default: tables.json of the content)");
    app.add_option("--content-dir", contentDir,
                   "the content folder: tables, texts, art, sound (default: the installed one)");
    app.add_option("--server", options.serverAddress,
                   "base address of the cloud-save server (default http://127.0.0.1:8090/)")
        ->check([](const std::string& url) { return CheckServer(url); });
    AddServiceOptions(app, options);
    app.add_flag("--debug-city", options.debugCity, "new cities are the rich debug city");
    app.add_flag("--fullscreen", options.fullscreen, "start in full screen (F11 toggles)");
    app.add_option("--scene", options.scene,
                   "the scene to open: Main, City, Credits, Fight, Faker, Gallery");
    app.add_option("--ui-scale", options.uiScale, "window size as a multiple of 1280×720, 1 to 2")
        ->check(CLI::Range(1.0f, 2.0f));
    app.add_option("--screenshot", screenshot, "write a PNG of the screen and quit");
    app.add_option("--frames", options.frames, "frames to run before the screenshot")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--drive", drive,
                   "play a script of player steps, one a line (see the README), then quit");
    app.add_option("--seed", options.seed, "seed of the random source (default: from the clock)");
    try {
        // parse throws for --help as well as for bad input; app.exit prints the matching text and
        // gives the code that is reduced to 0 or 2.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is no error; a wrong command line is 2, as the tool has it.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // The folder is looked up only after the parse, so --help works without any content installed.
    if (!FindContent(contentDir, options)) return 1;
    options.dataDir = dataDir;
    options.tablesFile = content;
    options.screenshot = screenshot;
    // Without --drive, options.drive stays nullopt, which differs from holding a list of steps.
    if (!drive.empty()) {
        qm::Result<std::string> text = qm::ReadFileBytes(drive);
        if (!text) {
            std::cerr << "drive: " << text.message() << '\n';
            return 1;
        }
        // The whole script is parsed up front, so a faulty step ends the run with 1 before the
        // window opens.
        qm::Result<std::vector<qm::drive::Step>> steps = qm::drive::Parse(*text);
        if (!steps) {
            std::cerr << "drive: " << steps.message() << '\n';
            return 1;
        }
        options.drive = std::move(*steps);
    }
    if (options.serverAddress.back() != '/') options.serverAddress += '/';
    // Zero stands for no seed given, so an explicit --seed 0 also takes the clock's value.
    if (options.seed == 0) {
        options.seed =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // getenv gives null for an unset variable, and building a std::string from null is undefined,
    // so the pointer is tested first.
    options.headless = driver && std::string(driver) == "dummy";
    return qm::RunGame(options);
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing of the game throws; what the standard library may (memory, the file system)
    // ends the run with a message rather than an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "quillmere: " << e.what() << '\n';
        return 1;
    }
}
