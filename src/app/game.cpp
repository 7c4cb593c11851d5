#include "app/game.h"

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <iostream>
#include <optional>

#include "app/drive_script.h"
#include "core/io/files.h"
#include "core/util/log.h"
#include "managers/data_manager.h"
#include "managers/gui_manager.h"
#include "managers/sound_manager.h"
#include "managers/support.h"
#include "screens/gallery_screen.h"
#include "screens/path_test_board_screen.h"
#include "ui/audio.h"
#include "ui/interface.h"
#include "ui/pictures.h"
#include "ui/text.h"
#include "ui/window.h"

namespace qm {
namespace {

// The application as the game manager sees it: scenes by name, and quitting.
class GameApp final : public AppControl {
public:
    explicit GameApp(ui::Interface& ui) : ui_(ui) {}
    std::string_view ActiveScene() const override { return ui_.ActiveScene(); }
    void LoadScene(std::string_view name) override { ui_.LoadScene(name); }
    void Quit() override { running = false; }
    bool running = true;

private:
    ui::Interface& ui_;
};

std::string ScreenshotName() {
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(name, sizeof name, "quillmere-%Y%m%d-%H%M%S.png", &local);
    return name;
}

void SaveScreenshot(const ui::Window& window, const std::filesystem::path& file) {
    if (Status saved = window.SavePng(file); !saved) {
        log::Error("截图失败：" + saved.message());
    } else {
        log::Info("截图已保存：" + file.string());
    }
}

// What a key press does, from the keyboard or from a script. Escape is the back key, which
// the game manager counts on its next frame.
void PressKey(ui::Window& window, ui::Interface& interface, SDL_Keycode key, Uint16 mods,
              bool& back) {
    if (key == SDLK_ESCAPE) {
        back = true;
    } else if (key == SDLK_F11 || (key == SDLK_RETURN && (mods & KMOD_ALT))) {
        window.ToggleFullscreen();
    } else if (key == SDLK_F12) {
        SaveScreenshot(window, ScreenshotName());
    } else {
        interface.KeyDown(key, mods);
    }
}

// A script played over the frame loop (--drive): the runner's view of the game, and the
// exit code it ends with.
class ScriptedSession final : public drive::Host {
public:
    ScriptedSession(std::vector<drive::Step> steps, ui::Window& window, ui::Interface& interface,
                    const DataManager* data, bool& back, std::function<void()> frame)
        : runner_(std::move(steps)),
          window_(window),
          interface_(interface),
          data_(data),
          back_(back),
          frame_(std::move(frame)) {}

    // Once a frame, before it runs; false when the session is over.
    bool Advance() { return Report(runner_.Advance(*this)) == drive::Runner::Outcome::GoOn; }
    // After the frame loop, which may also have ended by itself.
    int ExitCode() { return Report(runner_.GameEnded()) == drive::Runner::Outcome::Done ? 0 : 1; }

    ui::Interface& ui() override { return interface_; }
    void RunFrame() override { frame_(); }
    std::optional<std::int64_t> DaysRun() const override {
        return data_ ? std::optional<std::int64_t>(data_->daysRun()) : std::nullopt;
    }
    void PressKey(SDL_Keycode key) override { qm::PressKey(window_, interface_, key, 0, back_); }
    Status Screenshot(const std::filesystem::path& file) override { return window_.SavePng(file); }

private:
    drive::Runner::Outcome Report(drive::Runner::Outcome outcome) {
        if (outcome == drive::Runner::Outcome::Failed && !reported_) {
            std::cerr << "drive: " << runner_.failure() << '\n';
            reported_ = true;
        }
        return outcome;
    }

    drive::Runner runner_;
    ui::Window& window_;
    ui::Interface& interface_;
    const DataManager* data_;
    bool& back_;
    std::function<void()> frame_;
    bool reported_ = false;
};

}  // namespace

int RunGame(const GameOptions& options) {
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "quillmere: cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    int code = 0;
    {
        Result<std::unique_ptr<ui::Window>> window =
            ui::Window::Open({"Quillmere", options.headless, options.fullscreen, options.uiScale});
        if (!window) {
            std::cerr << "quillmere: " << window.message() << '\n';
            SDL_Quit();
            return 1;
        }
        Result<std::unique_ptr<ui::Fonts>> fonts = ui::Fonts::Open();
        if (!fonts) {
            std::cerr << "quillmere: " << fonts.message() << '\n';
            SDL_Quit();
            return 1;
        }
        SDL_Renderer* renderer = (*window)->renderer();
        ui::Pictures pictures(renderer, options.contentDir / "art");
        ui::Interface interface(renderer, **fonts, pictures);
        interface.graphics().SetDirectTarget((*window)->surface());
        if (!options.headless) {
            interface.getClipboard = [] {
                char* text = SDL_GetClipboardText();
                std::string copy = text ? text : "";
                SDL_free(text);
                return copy;
            };
            interface.setClipboard = [](const std::string& text) {
                SDL_SetClipboardText(text.c_str());
            };
        }
        GameApp app(interface);
        GUIManager gui(interface, options.debugCity);

        // The game manager needs the tables; without them only the developer's scenes run.
        std::unique_ptr<DataManager> data;
        const std::filesystem::path tables =
            options.tablesFile.empty() ? options.contentDir / "tables.json" : options.tablesFile;
        if (Result<std::string> text = ReadFileBytes(tables); text) {
            DataManager::Options dm = DataManager::Options::InDataDir(
                options.dataDir.empty() ? ui::PreferencesFolder() : options.dataDir);
            dm.tablesText = std::move(text.value());
            dm.seed = options.seed;
            dm.isDebug = options.debugCity;
            Result<std::unique_ptr<DataManager>> created =
                DataManager::Create(std::move(dm), gui, app);
            if (!created) {
                std::cerr << "quillmere: " << created.message() << '\n';
                SDL_Quit();
                return 1;
            }
            data = std::move(created.value());
        } else {
            log::Warning("没有表格文件，只能打开开发者场景：" + text.message());
        }
        // Without a game manager the developer's scenes still have settings and a random source.
        ConfigData fallbackSettings;
        Random fallbackRandom(options.seed);
        ConfigData& settings = data ? data->Config : fallbackSettings;
        Random& random = data ? data->random() : fallbackRandom;
        ui::Audio audio;
        SoundManager sound(audio, settings, random);
        Support support(random);

        interface.RegisterScene(
            "Faker", [](ui::Interface& ui) { return std::make_unique<PathTestBoardScreen>(ui); });
        interface.RegisterScene("Gallery", [&gui](ui::Interface& ui) {
            return std::make_unique<GalleryScreen>(ui, gui);
        });
        const std::string first = options.scene.empty() ? "Faker" : options.scene;
        if (!interface.HasScene(first)) {
            std::cerr << "quillmere: no scene named " << first << '\n';
            SDL_Quit();
            return 2;
        }
        interface.LoadScene(first);

        bool back = false;
        const auto frame = [&](float dt) {
            if (data) {
                data->Update(dt, back);
            } else if (back) {
                app.running = false;
            }
            back = false;
            interface.Frame(dt);
            interface.Render();
        };
        std::optional<ScriptedSession> script;
        if (options.drive) {
            script.emplace(*options.drive, **window, interface, data.get(), back, [&] {
                frame(1.0f / 60);
                (*window)->Present();
            });
        }

        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        int frames = 0;
        while (app.running) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT:
                        app.running = false;
                        break;
                    case SDL_MOUSEMOTION:
                        interface.PointerMove(
                            {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (e.button.button == SDL_BUTTON_LEFT)
                            interface.PointerDown(
                                {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (e.button.button == SDL_BUTTON_LEFT)
                            interface.PointerUp(
                                {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                        break;
                    case SDL_MOUSEWHEEL:
                        interface.Wheel(e.wheel.preciseY);
                        break;
                    case SDL_TEXTINPUT:
                        interface.TextTyped(e.text.text);
                        break;
                    case SDL_TEXTEDITING:
                        interface.TextComposing(e.edit.text, e.edit.start);
                        break;
                    case SDL_KEYDOWN:
                        PressKey(**window, interface, e.key.keysym.sym, e.key.keysym.mod, back);
                        break;
                    default:
                        break;
                }
            }
            if (script && !script->Advance()) break;
            const Uint64 now = SDL_GetPerformanceCounter();
            // A script replays the same at any speed: its frames are 1/60 s.
            const float dt = options.headless || script
                                 ? 1.0f / 60
                                 : static_cast<float>(static_cast<double>(now - last) / frequency);
            last = now;
            frame(dt);
            ++frames;
            if (!options.screenshot.empty() && frames > options.frames) {
                SaveScreenshot(**window, options.screenshot);
                app.running = false;
            }
            (*window)->Present();
        }
        if (data) data->OnApplicationQuit();
        code = script ? script->ExitCode() : 0;
    }
    IMG_Quit();
    SDL_Quit();
    return code;
}

}  // namespace qm
