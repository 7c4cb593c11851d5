#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/util/result.h"

namespace qm::ui {

struct WindowOptions {
    std::string title = "Quillmere";
    bool headless = false;  // no window: a software renderer drawing into memory
    bool fullscreen = false;
    // 1 to 2: the window's size (headless, its picture's) as a multiple of the 1280×720 canvas
    float uiScale = 1;
    std::filesystem::path icon;  // a picture for the window's icon (SVG or PNG); none if empty
};

// The window and its renderer, letterboxed onto the 1280×720 canvas. Headless, the same
// drawing goes into an in-memory picture of the canvas.
class Window {
public:
    static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The picture a headless window draws into; null with a real window.
    SDL_Surface* surface() const { return surface_; }
    SDL_Window* window() const { return window_; }
    bool headless() const { return window_ == nullptr; }

    void ToggleFullscreen();
    void Present();
    // Writes what the renderer holds as a PNG.
    Status SavePng(const std::filesystem::path& file) const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool startedVideo_ = false;
};

// The local date as year × 10000 + month × 100 + day.
int LocalDateInt();
// Whole seconds since 1970-01-01 00:00 UTC.
std::int64_t UnixTime();
// The folder the game keeps its files in (created when missing), or empty.
std::filesystem::path PreferencesFolder();

}  // namespace qm::ui
