#pragma once

#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/util/result.h"

namespace qm::ui {

// A CJK face to try: a file, the face to take in a collection, and its bold form.
struct CjkFontFile {
    std::string path;
    std::string family;    // the collection face with this family name ("" = faceIndex)
    int faceIndex = 0;     // used when no face has that family name
    std::string boldPath;  // "" = the regular face drawn with TTF_STYLE_BOLD
};

// Where the fonts are looked for, in order of preference.
struct FontSources {
    std::vector<CjkFontFile> cjk;
    std::vector<std::string> fallback;  // symbols and emoji; none found means such glyphs drop
    // Noto Sans CJK SC, then WenQuanYi Micro Hei; Symbola, then Noto Color Emoji.
    static FontSources System();
};

// The CJK face at every pixel size in use, and a fallback face for the symbols and emoji that
// the CJK face lacks. Fonts are opened on first use of a size and kept; glyph lookups (which
// face draws a character, and its advance) are cached per character and size.
class Fonts {
public:
    enum class Face : std::uint8_t { Main, Fallback, None };
    struct Glyph {
        Face face = Face::None;
        int advance = 0;  // pixels at the size asked, DrawScale applied
    };

    static Result<std::unique_ptr<Fonts>> Open();
    static Result<std::unique_ptr<Fonts>> Open(const FontSources& sources);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Null for Face::None, or for the fallback when there is none.
    TTF_Font* Font(Face face, int pixelSize, bool bold);
    // How much a face's drawings are scaled to fit pixelSize: 1, except for a face of fixed
    // bitmap sizes (colour emoji), which draws larger than asked and is scaled down.
    float DrawScale(Face face, int pixelSize, bool bold);
    // Which face draws the character. U+FE0F and characters neither face has give Face::None.
    Glyph GlyphOf(char32_t code, int pixelSize, bool bold);

    // The family name the chosen CJK face reports ("Noto Sans CJK SC", "WenQuanYi Micro Hei").
    const std::string& mainFamily() const { return mainFamily_; }
    bool hasFallback() const { return !fallbackPath_.empty(); }

private:
    Fonts() = default;
    struct Sized {
        TTF_Font* main = nullptr;
        TTF_Font* fallback = nullptr;
        float fallbackScale = 1;
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    struct FileData {
        void* data = nullptr;
        std::size_t size = 0;
    };
    Sized& At(int pixelSize, bool bold);
    TTF_Font* OpenFace(bool fallback, int pixelSize, bool bold);
    TTF_Font* OpenFile(const std::string& path, int pixelSize, int faceIndex);

    bool ttfStarted_ = false;
    CjkFontFile main_;
    int mainIndex_ = 0;
    int boldIndex_ = 0;
    std::string mainFamily_;
    std::string fallbackPath_;
    // Font files read whole: FreeType reading glyphs through a file seeks and reads for every
    // glyph, which costs more than drawing them.
    std::map<std::string, FileData> files_;
    std::map<std::pair<int, bool>, Sized> sized_;
    // Last lookup, since a layout asks for one size many times in a row.
    std::pair<int, bool> lastKey_{-1, false};
    Sized* last_ = nullptr;
};

}  // namespace qm::ui
