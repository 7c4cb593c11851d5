#include "ui/pictures.h"

#include <SDL_image.h>

#include <algorithm>

#include "core/util/log.h"
#include "ui/graphics.h"

namespace qm::ui {
namespace {

// Sizes are rounded up so a picture is not drawn again for every pixel it grows.
int Bucket(int pixels) {
    const int clamped = std::clamp(pixels, 1, 4096);  // a full screen at 200 %: 2560
    if (clamped <= 64) return ((clamped + 15) / 16) * 16;
    return ((clamped + 63) / 64) * 64;
}

}  // namespace

Pictures::Pictures(SDL_Renderer* renderer, std::filesystem::path artFolder)
    : renderer_(renderer), folder_(std::move(artFolder)) {}

Pictures::~Pictures() {
    for (auto& [key, texture] : textures_)
        SDL_DestroyTexture(texture);
}

std::filesystem::path Pictures::File(std::string_view path) const {
    if (path.empty() || path.find("..") != std::string_view::npos) return {};
    std::error_code ec;
    std::filesystem::path base = folder_ / std::string(path);  // not const: returned by move
    if (base.has_extension() && std::filesystem::is_regular_file(base, ec)) return base;
    for (const char* extension : {".svg", ".png"}) {
        std::filesystem::path candidate = base;
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::vector<std::string> Pictures::Paths() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        if (!it->is_regular_file(ec) || (file.extension() != ".svg" && file.extension() != ".png"))
            continue;
        std::filesystem::path relative = file.lexically_relative(folder_);
        relative.replace_extension();
        out.push_back(relative.generic_string());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());  // a picture in both forms
    return out;
}

SDL_Texture* Pictures::Texture(std::string_view path, int w, int h) {
    if (path.empty()) return nullptr;
    const std::filesystem::path file = File(path);
    if (file.empty()) {
        if (missing_.find(path) == missing_.end()) {
            missing_.emplace(path);
            log::Warning("图片不存在：" + std::string(path));
        }
        return nullptr;
    }
    const bool vector = file.extension() == ".svg";
    const auto key = vector ? std::make_tuple(std::string(path), Bucket(w), Bucket(h))
                            : std::make_tuple(std::string(path), 0, 0);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;

    SDL_Surface* surface = nullptr;
    if (vector) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (rw) surface = IMG_LoadSizedSVG_RW(rw, std::get<1>(key), std::get<2>(key));
        if (rw) SDL_RWclose(rw);
    } else {
        surface = IMG_Load(file.c_str());
    }
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        log::Warning("图片无法读取：" + file.string() + "：" + IMG_GetError());
        missing_.emplace(path);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TagTexture(texture);
    ++loads_;
    textures_[key] = texture;
    return texture;
}

}  // namespace qm::ui
