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
// (vector art, drawn at the size it is shown) or .png. A missing picture draws nothing and is
// reported once.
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
    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures_;
    std::set<std::string, std::less<>> missing_;
    long loads_ = 0;
};

}  // namespace qm::ui
