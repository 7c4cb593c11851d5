/*
 * Opens the SDL window and renderer, or with no window a software renderer over an in-memory
 * surface, so later drawing uses canvas coordinates either way. Open builds a Window step by step
 * and hands it over only when a renderer exists; the destructor undoes whatever was made. SavePng
 * lifts the canvas scaling for a moment to read raw pixels. The free functions at the end give the
 * date, the time and the preferences folder.
 */
#include "ui/window.h"

#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/util/log.h"
#include "ui/geometry.h"

namespace qm::ui {
namespace {

// The window's icon, drawn at the size window managers use most; a missing picture only
// leaves the default icon.
void SetIcon(SDL_Window* window, const std::filesystem::path& file) {
    if (file.empty()) return;
    SDL_Surface* icon = nullptr;
    if (file.extension() == ".svg") {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            // The SVG loader leaves the stream open, so it is closed here whether or not loading
            // worked.
            icon = IMG_LoadSizedSVG_RW(rw, 64, 64);
            SDL_RWclose(rw);
        }
    } else {
        icon = IMG_Load(file.c_str());
    }
    if (!icon) {
        log::Warning("窗口图标无法读取：" + file.string());
        return;
    }
    // SDL keeps its own copy of the icon, so the surface can be freed straight after.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
    // Owned from the start: each early error return runs the destructor, which releases what
    // exists so far.
    std::unique_ptr<Window> w(new Window());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            return Error{std::string("cannot start the video system: ") + SDL_GetError()};
        }
        w->startedVideo_ = true;
    }
    // Textures take their filtering from this hint when they are created, so it is set before
    // there is a renderer to make them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A scale of 1.5 gives 1920×1080; 3 is held to 2, giving 2560×1440.
    const float scale = std::clamp(options.uiScale, 1.0f, 2.0f);
    const int width = static_cast<int>(std::lround(kCanvasWidth * scale));
    const int height = static_cast<int>(std::lround(kCanvasHeight * scale));
    if (options.headless) {
        // The canvas at the scale asked for, as a window of that size would show it.
        w->surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!w->surface_) return Error{std::string("cannot make the canvas: ") + SDL_GetError()};
        // The renderer draws into surface_ without owning it, so the surface must outlive it.
        w->renderer_ = SDL_CreateSoftwareRenderer(w->surface_);
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w->window_) return Error{std::string("cannot open a window: ") + SDL_GetError()};
        SDL_SetWindowMinimumSize(w->window_, kCanvasWidth / 2, kCanvasHeight / 2);
        SetIcon(w->window_, options.icon);
        w->renderer_ = SDL_CreateRenderer(w->window_, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Acceleration is optional: only when the software renderer fails too does the check below
        // report an error.
        if (!w->renderer_) {
            log::Warning(std::string("没有图形加速，改用软件渲染：") + SDL_GetError());
            w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!w->renderer_) return Error{std::string("cannot make a renderer: ") + SDL_GetError()};
    SDL_RenderSetLogicalSize(w->renderer_, kCanvasWidth, kCanvasHeight);
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

Window::~Window() {
    // The renderer goes first because it draws into the window or surface; video stops last, and
    // only if this object started it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts and
    // is left.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Present() {
    SDL_RenderPresent(renderer_);
}

Status Window::SavePng(const std::filesystem::path& file) const {
    int w = 0, h = 0;
    // The size is in output pixels, which can exceed the window's size on a high-DPI screen.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return Error{std::string("cannot make the screenshot: ") + SDL_GetError()};
    // Read the whole output, letterbox included: the logical viewport would crop it.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          shot->pixels, shot->pitch);
    // Restored before the result is checked, so a failed read also leaves later drawing on the
    // canvas scale.
    SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
    if (read != 0) {
        SDL_FreeSurface(shot);
        return Error{std::string("cannot read the screen: ") + SDL_GetError()};
    }
    const int saved = IMG_SavePNG(shot, file.c_str());
    SDL_FreeSurface(shot);
    if (saved != 0) return Error{"cannot write " + file.string() + ": " + IMG_GetError()};
    return Status::Ok();
}

int LocalDateInt() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 100, 0 and 9 give 20000109. Later dates always
    // compare greater.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::int64_t UnixTime() {
    using namespace std::chrono;
    // Follows the system clock, so it can step backwards when that clock is set.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::filesystem::path PreferencesFolder() {
    char* path = SDL_GetPrefPath("Quillmere", "Quillmere");
    if (!path) return {};
    std::filesystem::path folder(path);
    // The path object holds its own copy by now, so SDL's string can go.
    SDL_free(path);
    return folder;
}

}  // namespace qm::ui
