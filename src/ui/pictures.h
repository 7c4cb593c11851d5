#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qm::ui {

// The one registry that turns the tables' resource paths into pictures: content/art/<path>.svg
// (vector art, drawn at the size it is shown) or .png. A path's file is looked up once and
// each size rasterised once, on first use; drawing a known picture asks the file system
// nothing and allocates nothing. A missing picture draws nothing and is reported once.
class Pictures {
public:
    Pictures(SDL_Renderer* renderer, std::filesystem::path artFolder);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The picture at about w×h output pixels; null when there is none.
    SDL_Texture* Texture(std::string_view path, int w, int h);
    // Every resource path of the art folder (its pictures, without their extension), sorted.
    std::vector<std::string> Paths() const;
    // The file a path resolves to, or empty.
    std::filesystem::path File(std::string_view path) const;
    bool Exists(std::string_view path) const { return !File(path).empty(); }
    // Pictures made so far, for tests and benchmarks.
    long loads() const { return loads_; }

private:
    struct Entry {
        std::filesystem::path file;  // empty: none, or it could not be read
        bool vector = false;
        std::map<std::pair<int, int>, SDL_Texture*> sizes;  // by rasterised size (0×0 for PNG)
    };
    Entry& Find(std::string_view path);
    SDL_Texture* Load(const Entry& entry, int w, int h);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> entries_;
    long loads_ = 0;
};

}  // namespace qm::ui
