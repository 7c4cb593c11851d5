/*
 * Finds a CJK font and an optional symbol font on disk, then opens them at each size and weight
 * asked for. Open picks the files and face indices once. After that, Font, DrawScale and GlyphOf
 * go through At, which opens both faces for a new size and caches them with their glyph lookups.
 * The font files are held in memory and the open fonts read from those buffers, so the buffers
 * live until the destructor has closed the fonts.
 */
#include "ui/fonts.h"

#include <cmath>

#include "ui/line_breaker.h"

namespace qm::ui {
namespace {

constexpr char32_t kVariationSelector16 = 0xFE0F;
constexpr int kProbeSize = 18;

// The index of the face named `family` in the file, faceIndex when none is, -1 when the file
// does not open.
int FindFace(const std::string& path, const std::string& family, int faceIndex) {
    // Face 0 is opened just to learn how many faces the file has.
    TTF_Font* first = TTF_OpenFontIndex(path.c_str(), kProbeSize, 0);
    if (!first) return -1;
    const long faces = TTF_FontFaces(first);
    TTF_CloseFont(first);
    // An empty family skips the search and leaves the choice to faceIndex.
    for (long i = 0; !family.empty() && i < faces; ++i) {
        TTF_Font* face = TTF_OpenFontIndex(path.c_str(), kProbeSize, i);
        if (!face) continue;
        const char* name = TTF_FontFaceFamilyName(face);
        // Compared before the close, because the name belongs to the face.
        const bool found = name && family == name;
        TTF_CloseFont(face);
        if (found) return static_cast<int>(i);
    }
    // An index past the end counts as failure too: index 5 in a file of 4 faces gives -1.
    return faceIndex < faces ? faceIndex : -1;
}

// SDL_ttf takes the size of a face of fixed bitmap sizes as the index of a size, so such a
// face comes at its one size, far larger than asked.
bool IsFixedSize(TTF_Font* font, int pixelSize) {
    // The height of a scalable face stays near the size asked. At 18 the limit is 36, so a height
    // of 26 is scalable and one of 128 is fixed.
    return TTF_FontHeight(font) > 2 * pixelSize;
}

}  // namespace

FontSources FontSources::System() {
    FontSources s;
    s.cjk.push_back({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK SC",
                     2, "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"});
    s.cjk.push_back(
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei", 0, ""});
    // Colour emoji look as the texts mean them; Symbola still covers them in outline.
    s.fallback.push_back("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    s.fallback.push_back("/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf");
    return s;
}

Result<std::unique_ptr<Fonts>> Fonts::Open() {
    return Open(FontSources::System());
}

Result<std::unique_ptr<Fonts>> Fonts::Open(const FontSources& sources) {
    // Created first, so that an early return runs the destructor. ttfStarted_ tells it whether
    // there is a TTF_Init to undo.
    std::unique_ptr<Fonts> fonts(new Fonts());
    // TTF_Init counts its calls; each Fonts quits once for its own.
    if (TTF_Init() != 0) return Error{std::string("SDL_ttf does not start: ") + TTF_GetError()};
    fonts->ttfStarted_ = true;

    std::string tried;
    for (const CjkFontFile& file : sources.cjk) {
        const int index = FindFace(file.path, file.family, file.faceIndex);
        if (index < 0) {
            tried += (tried.empty() ? "" : ", ") + file.path;
            continue;
        }
        fonts->main_ = file;
        fonts->mainIndex_ = index;
        // The family is read from the face itself, since a face chosen by index may have another
        // name than the one asked for.
        if (TTF_Font* face = TTF_OpenFontIndex(file.path.c_str(), kProbeSize, index)) {
            const char* name = TTF_FontFaceFamilyName(face);
            fonts->mainFamily_ = name ? name : "";
            TTF_CloseFont(face);
        }
        if (!file.boldPath.empty()) {
            fonts->boldIndex_ = FindFace(file.boldPath, file.family, file.faceIndex);
            // Clearing the path makes OpenFace draw bold from the regular face instead.
            if (fonts->boldIndex_ < 0) fonts->main_.boldPath.clear();
        }
        break;
    }
    if (fonts->main_.path.empty()) {
        return Error{"no Chinese font found (tried " + tried +
                     "); install the package fonts-noto-cjk or fonts-wqy-microhei"};
    }
    for (const std::string& path : sources.fallback) {
        // The first file that opens is kept. If none does, the path stays empty and hasFallback is
        // false.
        if (TTF_Font* probe = TTF_OpenFont(path.c_str(), kProbeSize)) {
            TTF_CloseFont(probe);
            fonts->fallbackPath_ = path;
            break;
        }
    }
    return fonts;
}

// The order matters: fonts read from the file buffers and need SDL_ttf running, so they close
// first, then the buffers go, then the library quits.
Fonts::~Fonts() {
    for (auto& [key, sized] : sized_) {
        if (sized.main) TTF_CloseFont(sized.main);
        if (sized.fallback) TTF_CloseFont(sized.fallback);
    }
    for (auto& [path, file] : files_)
        SDL_free(file.data);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* Fonts::OpenFile(const std::string& path, int pixelSize, int faceIndex) {
    // A failed load stays in the map with null data, so a missing file is not read again at every
    // size.
    auto [it, added] = files_.try_emplace(path);
    if (added) it->second.data = SDL_LoadFile(path.c_str(), &it->second.size);
    if (!it->second.data) return nullptr;
    // The stream reads the buffer in place without copying it; the 1 below hands the stream to the
    // font, which closes it.
    SDL_RWops* rw = SDL_RWFromConstMem(it->second.data, static_cast<int>(it->second.size));
    return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, faceIndex) : nullptr;
}

TTF_Font* Fonts::OpenFace(bool fallback, int pixelSize, bool bold) {
    TTF_Font* font = nullptr;
    bool synthesiseBold = bold;
    if (fallback) {
        if (fallbackPath_.empty()) return nullptr;
        font = OpenFile(fallbackPath_, pixelSize, 0);
        // Bitmap glyphs are left without the bold style.
        if (font && IsFixedSize(font, pixelSize)) synthesiseBold = false;
    } else if (bold && !main_.boldPath.empty()) {
        font = OpenFile(main_.boldPath, pixelSize, boldIndex_);
        // This file is bold already; the style on top would thicken it twice.
        synthesiseBold = false;
    } else {
        font = OpenFile(main_.path, pixelSize, mainIndex_);
    }
    if (font && synthesiseBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
}

Fonts::Sized& Fonts::At(int pixelSize, bool bold) {
    const std::pair<int, bool> key{pixelSize, bold};
    // The pointer stays valid as sizes are added, because map entries do not move and none is
    // erased while this object lives.
    if (last_ && lastKey_ == key) return *last_;
    auto [it, added] = sized_.try_emplace(key);
    if (added) {
        // A face that does not open is stored as null and not tried again for this size and
        // weight.
        it->second.main = OpenFace(false, pixelSize, bold);
        it->second.fallback = OpenFace(true, pixelSize, bold);
        if (it->second.fallback && IsFixedSize(it->second.fallback, pixelSize)) {
            // At size 32, a bitmap face 128 high gets a scale of 0.25.
            it->second.fallbackScale = static_cast<float>(pixelSize) /
                                       static_cast<float>(TTF_FontHeight(it->second.fallback));
        }
    }
    lastKey_ = key;
    last_ = &it->second;
    return *last_;
}

TTF_Font* Fonts::Font(Face face, int pixelSize, bool bold) {
    if (face == Face::None) return nullptr;
    Sized& sized = At(pixelSize, bold);
    return face == Face::Main ? sized.main : sized.fallback;
}

float Fonts::DrawScale(Face face, int pixelSize, bool bold) {
    return face == Face::Fallback ? At(pixelSize, bold).fallbackScale : 1.0f;
}

Fonts::Glyph Fonts::GlyphOf(char32_t code, int pixelSize, bool bold) {
    Sized& sized = At(pixelSize, bold);
    // Misses are cached too, as Face::None with advance 0.
    if (auto it = sized.glyphs.find(code); it != sized.glyphs.end()) return it->second;
    Glyph glyph;
    if (code != kVariationSelector16 && code <= 0x10FFFF) {
        // Measured as a one-character run, the way runs are drawn (a synthesised bold's metrics
        // report a wider advance than its runs take).
        std::string utf8;
        AppendUtf8(utf8, code);
        // Main comes first, so the fallback serves just what the main face lacks or fails to
        // measure.
        for (const auto& [face, font] :
             {std::pair{Face::Main, sized.main}, std::pair{Face::Fallback, sized.fallback}}) {
            int width = 0, height = 0;
            if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(code)) &&
                TTF_SizeUTF8(font, utf8.c_str(), &width, &height) == 0) {
                const float scale = face == Face::Fallback ? sized.fallbackScale : 1.0f;
                // With a scale of 0.25, a bitmap glyph 128 wide advances 32 pixels.
                glyph = {face, static_cast<int>(std::lround(static_cast<float>(width) * scale))};
                break;
            }
        }
    }
    sized.glyphs.emplace(code, glyph);
    return glyph;
}

}  // namespace qm::ui
