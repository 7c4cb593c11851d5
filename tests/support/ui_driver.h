#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ui/interface.h"
#include "ui/pictures.h"
#include "ui/text.h"
#include "ui/widgets.h"
#include "ui/window.h"

namespace qm::test {

// The game's interface without a display: SDL's dummy video driver and a software renderer
// drawing into memory. Finds nodes by name, clicks and drags them through the real hit test,
// types, advances frames and reads what the nodes show.
class UiDriver {
public:
    // uiScale: output pixels a logical pixel covers, 1 to 2.
    explicit UiDriver(float uiScale = 1) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            ADD_FAILURE() << "SDL: " << SDL_GetError();
        }
        IMG_Init(IMG_INIT_PNG);
        auto window = ui::Window::Open({"test", true, false, uiScale});
        if (!window) ADD_FAILURE() << window.message();
        window_ = std::move(window.value());
        auto fonts = ui::Fonts::Open();
        if (!fonts) ADD_FAILURE() << fonts.message();
        fonts_ = std::move(fonts.value());
        pictures_ = std::make_unique<ui::Pictures>(window_->renderer(),
                                                   std::string(QM_CONTENT_DIR) + "/art");
        ui_ = std::make_unique<ui::Interface>(window_->renderer(), *fonts_, *pictures_);
        ui_->graphics().SetDirectTarget(window_->surface());
    }
    ~UiDriver() {
        ui_.reset();
        pictures_.reset();
        fonts_.reset();
        window_.reset();
        IMG_Quit();
        SDL_Quit();
    }

    ui::Interface& ui() { return *ui_; }
    ui::Window& window() { return *window_; }

    // Frames of 1/60 s, each laid out and drawn.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ui_->Frame(1.0f / 60);
            ui_->Render();
        }
    }

    ui::Node& Get(const std::string& path) {
        ui::Node* n = ui_->Find(path);
        if (!n) {
            ADD_FAILURE() << "no node " << path;
            static ui::Node missing("missing");
            return missing;
        }
        return *n;
    }
    bool Has(const std::string& path) { return ui_->Find(path) != nullptr; }

    // A press and release at the node's centre, as a player's click.
    void Click(ui::Node& node) {
        const ui::Point c = node.rect().Center();
        ui_->PointerMove(c);
        ui_->PointerDown(c);
        ui_->PointerUp(c);
        Frame();
    }
    void Click(const std::string& path) { Click(Get(path)); }

    // Presses on one node, moves in steps and releases over another.
    void Drag(ui::Node& from, ui::Node& to, int steps = 8) {
        const ui::Point a = from.rect().Center();
        const ui::Point b = to.rect().Center();
        ui_->PointerMove(a);
        ui_->PointerDown(a);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            ui_->PointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            Frame();
        }
        ui_->PointerUp(b);
        Frame();
    }

    void Type(const std::string& text) {
        ui_->TextTyped(text);
        Frame();
    }
    void Key(SDL_Keycode key, Uint16 mods = 0) {
        ui_->KeyDown(key, mods);
        Frame();
    }

    // What a node shows: the text of its label, or of the first label below it.
    std::string Text(ui::Node& node) {
        if (auto* l = node.As<ui::Label>()) return l->text;
        for (const auto& c : node.children()) {
            const std::string t = Text(*c);
            if (!t.empty()) return t;
        }
        return {};
    }
    std::string Text(const std::string& path) { return Text(Get(path)); }
    std::string Picture(ui::Node& node) {
        auto* image = node.As<ui::Image>();
        return image ? image->picture : std::string();
    }

    void Screenshot(const std::string& file) {
        if (Status saved = window_->SavePng(file); !saved) ADD_FAILURE() << saved.message();
    }
    // For looking at a screen: a PNG in the folder QM_SHOTS names, when it is set.
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("QM_SHOTS"))
            Screenshot(std::string(dir) + "/" + name + ".png");
    }

private:
    std::unique_ptr<ui::Window> window_;
    std::unique_ptr<ui::Fonts> fonts_;
    std::unique_ptr<ui::Pictures> pictures_;
    std::unique_ptr<ui::Interface> ui_;
};

}  // namespace qm::test
