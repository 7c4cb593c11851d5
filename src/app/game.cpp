/*
 * Brings up SDL, the window and the interface, builds the managers and runs the frame loop.
 * RunGame nests the lifetimes: SDL outlives the platform, and the platform outlives the game,
 * which refers to it and to the options. Start must succeed before Run, since it makes the data
 * and the context that frames and scenes rely on. A turn of the loop polls events, lets a script
 * take its step, updates the data, then draws and presents. Finish turns the way the loop ended
 * into the exit code.
 */
#include "app/game.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "app/drive_script.h"
#include "app/keys.h"
#include "core/io/files.h"
#include "core/util/format.h"
#include "core/util/log.h"
#include "managers/backend.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "managers/sound_manager.h"
#include "managers/support.h"
#include "screens/config_panel.h"
#include "screens/game_context.h"
#include "screens/scenes.h"
#include "services/ad_manager.h"
#include "services/local_ads.h"
#include "services/local_store.h"
#include "ui/audio.h"
#include "ui/interface.h"
#include "ui/pictures.h"
#include "ui/text.h"
#include "ui/window.h"

namespace qm {
namespace {

// SDL for as long as the game runs.
class SdlSession {
public:
    SdlSession() {
        // Set before SDL_Init so that it is in place when video starts; it asks for the system's
        // own input method window to be shown.
        SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
        ok_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (ok_) IMG_Init(IMG_INIT_PNG);
    }
    ~SdlSession() {
        // After a failed start there is nothing to shut down.
        if (!ok_) return;
        IMG_Quit();
        SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The window, the fonts, the pictures and the interface drawn with them.
struct Platform {
    // Members are destroyed in reverse order, so the interface goes before the fonts and pictures
    // it was built with, and the window, whose renderer they use, goes last.
    std::unique_ptr<ui::Window> window;
    std::unique_ptr<ui::Fonts> fonts;
    std::unique_ptr<ui::Pictures> pictures;
    std::unique_ptr<ui::Interface> ui;
};

Result<Platform> OpenPlatform(const GameOptions& options) {
    Platform p;
    Result<std::unique_ptr<ui::Window>> window =
        ui::Window::Open({"Quillmere", options.headless, options.fullscreen, options.uiScale,
                          options.contentDir / "art" / "app" / "quillmere.svg"});
    if (!window) return window.error();
    p.window = std::move(window.value());
    Result<std::unique_ptr<ui::Fonts>> fonts = ui::Fonts::Open();
    if (!fonts) return fonts.error();
    p.fonts = std::move(fonts.value());
    SDL_Renderer* renderer = p.window->renderer();
    p.pictures = std::make_unique<ui::Pictures>(renderer, options.contentDir / "art");
    // The interface is given the objects behind the pointers, not the Platform itself, so
    // returning and moving the Platform leaves those references valid.
    p.ui = std::make_unique<ui::Interface>(renderer, *p.fonts, *p.pictures);
    p.ui->graphics().SetDirectTarget(p.window->surface());
    // A headless run leaves the hooks as the interface made them, so it does not reach the
    // desktop's clipboard through them.
    if (!options.headless) {
        p.ui->getClipboard = [] {
            // SDL allocates the text and wants it back through SDL_free, so it is copied first. A
            // null result becomes an empty string.
            char* text = SDL_GetClipboardText();
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        };
        p.ui->setClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
    }
    return p;
}

// Local time to the second, as a bare file name with no folder. It takes 29 characters and a
// terminator, well within the 64.
std::string ScreenshotName() {
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(name, sizeof name, "quillmere-%Y%m%d-%H%M%S.png", &local);
    return name;
}

// The running game: the platform, the managers and the frame loop, and the script it plays
// (--drive), which reaches the game as a player would.
class Game final : public AppControl, public drive::Host {
public:
    // Takes a copy of the script's steps, but keeps references to the options and the platform,
    // which must outlive the game. The managers that need the tables wait for Start.
    Game(const GameOptions& options, Platform& platform)
        : options_(options),
          platform_(platform),
          ui_(*platform.ui),
          gui_(ui_),
          backend_(ui_, gui_) {
        if (options.drive) script_.emplace(*options.drive);
    }
    ~Game() override { ui_.Shutdown(); }  // the screens end while the managers live
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Registers the scenes, then makes the managers, which choose the first scene. The exit
    // code when the game cannot start.
    std::optional<int> Start();
    int Run();

    std::string_view ActiveScene() const override { return ui_.ActiveScene(); }
    void LoadScene(std::string_view name) override { ui_.LoadScene(name); }
    // Merely clears the flag. The frame in progress is finished, and Run sees the change when it
    // next checks.
    void Quit() override { running_ = false; }

    ui::Interface& ui() override { return ui_; }
    // Called from inside a script step, so it runs a frame without polling or advancing the
    // script; going through Advance would re-enter the runner in the middle of a step.
    void RunFrame() override { Frame(1.0f / 60); }
    // Needs the data manager, which exists by then because the script first advances in Run, after
    // Start has succeeded.
    std::optional<std::int64_t> DaysRun() const override { return data_->daysRun(); }
    // Takes the same route as a real key, with no modifiers and not as a repeat.
    void PressKey(SDL_Keycode key) override { PressKey(key, 0, false); }
    Status Screenshot(const std::filesystem::path& file) override {
        return platform_.window->SavePng(file);
    }

private:
    // The script's next step; false when it has ended, and the exit code is then known.
    bool Advance();
    int Finish();
    std::string FirstScene() const;
    void Poll();
    void PressKey(SDL_Keycode key, Uint16 mods, bool repeat);
    void Frame(float dt);
    void SaveScreenshot(const std::filesystem::path& file) const;

    const GameOptions& options_;
    Platform& platform_;
    ui::Interface& ui_;
    GUIManager gui_;
    BackendClient backend_;  // made before the game manager, which asks it for the account
    std::unique_ptr<DataManager> data_;
    ui::Audio audio_;
    std::unique_ptr<SoundManager> sound_;
    std::unique_ptr<Support> support_;
    StoreSettings storeSettings_;
    std::unique_ptr<LocalStore> store_;
    LocalAds adClient_{ui_};
    std::unique_ptr<AdManager> ads_;
    // Empty until the end of Start, because it is built from managers that are made there.
    std::optional<GameContext> context_;
    std::optional<drive::Runner> script_;
    // Keeps Finish from printing a script failure that Advance has already printed.
    bool reported_ = false;
    bool running_ = true;
    bool back_ = false;  // the back key was pressed this frame
    // Counts drawn frames, including those a script step runs for itself.
    int frames_ = 0;
};

std::string Game::FirstScene() const {
    if (!options_.scene.empty()) return options_.scene;
    return "Main";
}

std::optional<int> Game::Start() {
    // The scenes get a function instead of the context, which does not exist yet. It must not be
    // called before the context is filled in further down.
    RegisterScenes(ui_, [this]() -> GameContext& { return *context_; });
    const std::string first = FirstScene();
    // Can only be asked once the scenes are registered. A wrong scene name exits with 2, while
    // failures to read or build something exit with 1.
    if (!ui_.HasScene(first)) {
        std::cerr << "quillmere: no scene named " << first << '\n';
        return 2;
    }
    const std::filesystem::path tables =
        options_.tablesFile.empty() ? options_.contentDir / "tables.json" : options_.tablesFile;
    Result<std::string> text = ReadFileBytes(tables);
    if (!text) {
        std::cerr << "quillmere: cannot read the tables: " << text.message() << '\n';
        return 1;
    }
    const std::filesystem::path dataDir =
        options_.dataDir.empty() ? ui::PreferencesFolder() : options_.dataDir;
    DataManager::Options dm = DataManager::Options::InDataDir(dataDir);
    dm.tablesText = std::move(text.value());
    dm.seed = options_.seed;
    dm.isDebug = options_.debugCity;
    dm.serverAddress = options_.serverAddress;
    dm.firstScene = first;
    // --scene City or Fight: straight into the saved or a new city
    dm.loadCity = first == "City" || first == "Fight";
    // The two need each other: the data manager is created with the backend as its account source,
    // and the backend is attached to the finished data manager afterwards.
    dm.account = &backend_;
    Result<std::unique_ptr<DataManager>> created = DataManager::Create(std::move(dm), gui_, *this);
    if (!created) {
        std::cerr << "quillmere: " << created.message() << '\n';
        return 1;
    }
    data_ = std::move(created.value());
    backend_.Attach(*data_);
    // Uses the configuration and the random source of the data manager, so it cannot be made
    // earlier.
    sound_ = std::make_unique<SoundManager>(audio_, data_->Config, data_->random(),
                                            options_.contentDir / "sound");
    support_ = std::make_unique<Support>(data_->random());
    storeSettings_ = {options_.storeClientId, options_.storeClientToken, options_.storeHost};
    store_ = std::make_unique<LocalStore>(ui_, LocalStore::FileIn(dataDir));
    ads_ = std::make_unique<AdManager>(
        adClient_, AdSettings{options_.adAppId, options_.adSlotCode},
        AdHooks{
            [this](std::string_view title, std::string_view info) { gui_.SetAlert(title, info); },
            [this] {
                // The size is asked for on each call, since the window can switch to full screen
                // while the game runs.
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(platform_.window->renderer(), &w, &h);
                return std::pair{w, h};
            }});
    // Comes after the managers because it is built from them, and before the settings panel, which
    // is installed with it.
    context_.emplace(GameContext{ui_, *data_, gui_, *sound_, *support_, ui_.theme(), *store_,
                                 storeSettings_, *ads_, backend_, options_.contentDir});
    InstallSettingsPanel(*context_);
    return std::nullopt;
}

// Keyboard and script keys both end here, so a scripted key does what the player's would. Keys
// with no action of their own at this level are passed on to the interface.
void Game::PressKey(SDL_Keycode key, Uint16 mods, bool repeat) {
    switch (ActionOf(key, mods, repeat)) {
        case KeyAction::Back:
            // An open pop-up takes it as its cancel or close button first.
            if (!ui_.Back()) back_ = true;
            break;
        case KeyAction::Fullscreen:
            platform_.window->ToggleFullscreen();
            break;
        case KeyAction::Screenshot:
            SaveScreenshot(ScreenshotName());
            break;
        case KeyAction::Interface:
            ui_.KeyDown(key, mods);
            break;
        case KeyAction::Nothing:
            break;
    }
}

// Empties the event queue before the frame, so the frame works with the latest input.
void Game::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop checks the flag at its next turn, so this turn still goes on to the
                // script and the frame unless the script ends it.
                running_ = false;
                break;
            case SDL_MOUSEMOTION:
                ui_.PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The other mouse buttons are ignored, on press and on release alike.
                if (e.button.button == SDL_BUTTON_LEFT)
                    ui_.PointerDown(
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    ui_.PointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEWHEEL:
                ui_.Wheel(e.wheel.preciseY);
                break;
            case SDL_TEXTINPUT:
                // Typed text comes as its own event, with the keyboard layout and input method
                // already applied, so it is not derived from the key presses.
                ui_.TextTyped(e.text.text);
                break;
            case SDL_TEXTEDITING:
                ui_.TextComposing(e.edit.text, e.edit.start);
                break;
            case SDL_KEYDOWN:
                PressKey(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
                break;
            default:
                break;
        }
    }
}

void Game::Frame(float dt) {
    // The exchange reads and clears the flag in one go, so one press of the back key reaches a
    // single update. The data is updated before the interface runs, so what is drawn already shows
    // this frame's changes.
    data_->Update(dt, std::exchange(back_, false));
    ui_.Frame(dt);
    ui_.Render();
    if (++frames_ == 1) {
        const auto since = std::chrono::steady_clock::now() - options_.started;
        log::Info(Format("首帧已画好：启动后 {0} 毫秒",
                         std::chrono::duration_cast<std::chrono::milliseconds>(since).count()));
    }
    // With frames at 3 the picture is of the fourth frame, the first for which the count exceeds
    // 3. It is taken after drawing and before Present, as SDL does not promise the back buffer's
    // content afterwards.
    if (!options_.screenshot.empty() && frames_ > options_.frames) {
        SaveScreenshot(options_.screenshot);
        running_ = false;
    }
    platform_.window->Present();
}

// The failure is printed once, and a failed script stops the loop just as a finished one does. The
// exit code is settled later, in Finish.
bool Game::Advance() {
    const drive::Runner::Outcome outcome = script_->Advance(*this);
    if (outcome == drive::Runner::Outcome::Failed && !reported_) {
        std::cerr << "drive: " << script_->failure() << '\n';
        reported_ = true;
    }
    return outcome == drive::Runner::Outcome::GoOn;
}

// The data manager is told about the quit with or without a script. The runner then decides the
// code: 0 if the script was played to its end, 1 if it failed or the game stopped with steps left.
// A run without a script answers 0.
int Game::Finish() {
    data_->OnApplicationQuit();
    if (!script_) return 0;
    const drive::Runner::Outcome outcome = script_->GameEnded();
    if (outcome == drive::Runner::Outcome::Failed && !reported_) {
        std::cerr << "drive: " << script_->failure() << '\n';
    }
    return outcome == drive::Runner::Outcome::Done ? 0 : 1;
}

int Game::Run() {
    Uint64 last = SDL_GetPerformanceCounter();
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running_) {
        Poll();
        // The script moves before the frame, so what a step did is drawn in the same turn. When
        // the script ends, the loop is left without drawing another frame.
        if (script_ && !Advance()) break;
        // A real-time frame lasts as long as the counter has moved since the last reading: 16000
        // ticks at 1000000 a second give 0.016 s.
        const Uint64 now = SDL_GetPerformanceCounter();
        // Headless or scripted, frames are 1/60 s, so a run replays the same at any speed.
        const float dt = options_.headless || script_
                             ? 1.0f / 60
                             : static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        Frame(dt);
    }
    return Finish();
}

void Game::SaveScreenshot(const std::filesystem::path& file) const {
    // A failed picture is logged and the game goes on; the caller is not told.
    if (Status saved = platform_.window->SavePng(file); !saved) {
        log::Error("截图失败：" + saved.message());
    } else {
        log::Info("截图已保存：" + file.string());
    }
}

}  // namespace

int RunGame(const GameOptions& options) {
    // Declared first, so destroyed last: the window and the pictures are gone before SDL_Quit
    // runs.
    SdlSession sdl;
    if (!sdl.ok()) {
        std::cerr << "quillmere: cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    Result<Platform> platform = OpenPlatform(options);
    if (!platform) {
        std::cerr << "quillmere: " << platform.message() << '\n';
        return 1;
    }
    int code = 0;
    {
        // The block ends the game, and with it the screens and managers, while the platform is
        // still open.
        Game game(options, platform.value());
        // A value here means the game could not start, and Run is then skipped, since the data or
        // the context may be missing.
        if (std::optional<int> failed = game.Start()) {
            code = *failed;
        } else {
            code = game.Run();
        }
    }
    return code;
}

}  // namespace qm
