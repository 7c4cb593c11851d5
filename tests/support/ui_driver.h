#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>
#include <source_location>
#include <string>

#include "support/plain_scene.h"
#include "ui/driver.h"
#include "ui/interface.h"
#include "ui/pictures.h"
#include "ui/text.h"
#include "ui/widgets.h"
#include "ui/window.h"

namespace qm::test {

// The game's interface without a display: SDL's dummy video driver and a software renderer
// drawing into memory, played through ui::Driver (what the game's scripted sessions use).
// Every step ends with a frame; a step that cannot be done is a test failure with the
// driver's reason.
class UiDriver {
public:
    // Failures are reported at the test's line.
    using Where = std::source_location;

    // uiScale: the window's size as a multiple of the canvas, 1 to 2.
    explicit UiDriver(float uiScale = 1) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            ADD_FAILURE() << "SDL: " << SDL_GetError();
        }
        IMG_Init(IMG_INIT_PNG);
        auto window = ui::Window::Open({"test", true, false, uiScale, {}});
        if (!window) ADD_FAILURE() << window.message();
        window_ = std::move(window.value());
        auto fonts = ui::Fonts::Open();
        if (!fonts) ADD_FAILURE() << fonts.message();
        fonts_ = std::move(fonts.value());
        pictures_ = std::make_unique<ui::Pictures>(window_->renderer(),
                                                   std::string(QM_CONTENT_DIR) + "/art");
        ui_ = std::make_unique<ui::Interface>(window_->renderer(), *fonts_, *pictures_);
        ui_->graphics().SetDirectTarget(window_->surface());
        driver_ = std::make_unique<ui::Driver>(*ui_, [this] { Frame(); });
    }
    ~UiDriver() {
        driver_.reset();
        ui_.reset();
        pictures_.reset();
        fonts_.reset();
        window_.reset();
        IMG_Quit();
        SDL_Quit();
    }

    // Opens a scene with nothing in it, for a test that builds its own tree under the root.
    void OpenEmptyScene() {
        ui_->RegisterScene("Empty", [] { return std::make_unique<PlainScene>(); });
        ui_->LoadScene("Empty");
        Frame();
    }

    ui::Interface& ui() { return *ui_; }
    ui::Window& window() { return *window_; }
    // For a test that expects a step to be refused.
    ui::Driver& driver() { return *driver_; }

    // Frames of 1/60 s, each laid out and drawn.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ui_->Frame(1.0f / 60);
            ui_->Render();
        }
    }

    // A node shown in the tree, by name or path.
    ui::Node& Get(const std::string& path, Where at = Where::current()) {
        Result<ui::Node*> n = driver_->Find(path);
        if (!n) {
            ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << n.message();
            static ui::Node missing("missing");
            return missing;
        }
        return **n;
    }
    bool Has(const std::string& path) { return driver_->Find(path).ok(); }

    // A press and release at the node's centre, as a player's click.
    void Click(ui::Node& node, Where at = Where::current()) {
        Expect(driver_->Click(node), at);
        Frame();
    }
    void Click(const std::string& path, Where at = Where::current()) {
        Result<ui::Node*> n = driver_->Find(path);
        Expect(n ? driver_->Click(**n) : Status(n.error()), at);
        if (n) Frame();
    }
    // The front-most clickable node that reads text.
    void ClickText(const std::string& text, Where at = Where::current()) {
        Expect(driver_->ClickText(text), at);
        Frame();
    }

    // Presses on one node, moves in steps and releases over another.
    void Drag(ui::Node& from, ui::Node& to, int steps = 8, Where at = Where::current()) {
        Expect(driver_->Drag(from, to, steps), at);
        Frame();
    }

    void Type(const std::string& text, Where at = Where::current()) {
        Expect(driver_->Type(text), at);
        Frame();
    }
    void Key(SDL_Keycode key, Uint16 mods = 0) {
        driver_->Press(key, mods);
        Frame();
    }

    // What a node shows: the text of its label, or of the first label below it.
    std::string Text(const ui::Node& node) { return ui::Driver::Text(node); }
    std::string Text(const std::string& path, Where at = Where::current()) {
        return Text(Get(path, at));
    }
    std::string Picture(ui::Node& node) {
        auto* image = node.As<ui::Image>();
        return image ? image->picture : std::string();
    }
    // The tree as JSON (see ui::Driver::Dump).
    nlohmann::ordered_json Dump() { return driver_->Dump(); }

    void Screenshot(const std::string& file) {
        if (Status saved = window_->SavePng(file); !saved) ADD_FAILURE() << saved.message();
    }
    // For looking at a screen: a PNG in the folder QM_SHOTS names, when it is set.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QM_SHOTS"))
            Screenshot(std::string(dir) + "/" + name + ".png");
    }

private:
    static void Expect(const Status& done, const Where& at) {
        if (!done) ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << done.message();
    }

    std::unique_ptr<ui::Window> window_;
    std::unique_ptr<ui::Fonts> fonts_;
    std::unique_ptr<ui::Pictures> pictures_;
    std::unique_ptr<ui::Interface> ui_;
    std::unique_ptr<ui::Driver> driver_;
};

}  // namespace qm::test
