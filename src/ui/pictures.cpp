/*
 * Turns a resource path and a wanted size into a texture, keeping what it finds. Texture asks Find
 * for the path's entry, which resolves the file on first use, then looks in the entry for a
 * texture of the rounded size and calls Load only when there is none. An entry with an empty file
 * marks a picture that cannot be drawn, and later requests for it end early. Paths and File read
 * the disk directly and leave the entries alone.
 */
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

// The textures belong to the entries, so pointers returned by Texture are no longer valid after
// this.
Pictures::~Pictures() {
    for (auto& [path, entry] : entries_) {
        for (auto& [size, texture] : entry.sizes)
            SDL_DestroyTexture(texture);
    }
}

// An empty path or one containing ".." resolves to nothing. A path that already names a file with
// its extension is taken as it is; otherwise .svg is tried before .png, so vector art wins when
// both exist.
std::filesystem::path Pictures::File(std::string_view path) const {
    if (path.empty() || path.find("..") != std::string_view::npos) return {};
    std::error_code ec;
    std::filesystem::path base = folder_ / std::string(path);  // not const: returned by move
    if (base.has_extension() && std::filesystem::is_regular_file(base, ec)) return base;
    for (const char* extension : {".svg", ".png"}) {
        std::filesystem::path candidate = base;
        // Appended, not replaced: a name with a dot in it, such as "a.b", becomes "a.b.svg".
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

Pictures::Entry& Pictures::Find(std::string_view path) {
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    // A missing file is stored too, which is what keeps the lookup and the warning to one per
    // path.
    Entry entry;
    entry.file = File(path);
    entry.vector = entry.file.extension() == ".svg";
    if (entry.file.empty()) log::Warning("图片不存在：" + std::string(path));
    return entries_.emplace(std::string(path), std::move(entry)).first->second;
}

SDL_Texture* Pictures::Load(const Entry& entry, int w, int h) {
    SDL_Surface* surface = nullptr;
    if (entry.vector) {
        SDL_RWops* rw = SDL_RWFromFile(entry.file.c_str(), "rb");
        if (rw) surface = IMG_LoadSizedSVG_RW(rw, w, h);
        // The SVG loader leaves the stream open, so it is closed here whether or not loading
        // worked.
        if (rw) SDL_RWclose(rw);
    } else {
        surface = IMG_Load(entry.file.c_str());
    }
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TagTexture(texture);
    ++loads_;
    return texture;
}

SDL_Texture* Pictures::Texture(std::string_view path, int w, int h) {
    if (path.empty()) return nullptr;
    Entry& entry = Find(path);
    if (entry.file.empty()) return nullptr;
    // A bitmap has one texture under the key 0×0, whatever size is asked for; a vector picture has
    // one for each rounded size.
    const auto size = entry.vector ? std::make_pair(Bucket(w), Bucket(h)) : std::make_pair(0, 0);
    if (auto it = entry.sizes.find(size); it != entry.sizes.end()) return it->second;
    SDL_Texture* texture = Load(entry, size.first, size.second);
    if (!texture) {
        log::Warning("图片无法读取：" + entry.file.string() + "：" + IMG_GetError());
        entry.file.clear();  // reported once; drawn as missing from now on
        return nullptr;
    }
    entry.sizes[size] = texture;
    return texture;
}

}  // namespace qm::ui
