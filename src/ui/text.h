#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/fonts.h"
#include "ui/geometry.h"
#include "ui/line_breaker.h"
#include "ui/rich_text.h"

namespace qm::ui {

struct TextStyle {
    int size = 18;  // logical pixels: 28 titles, 22 headings, 18 body, 15 small
    Color color = palette::kInk;
    bool bold = false;
    enum class Align { Left, Center, Right } align = Align::Left;
    float lineSpacing = 1.35f;  // line height = size × lineSpacing
    bool wrap = true;           // false: one line per "\n", never broken
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A piece of a line in one font and colour. Positions are logical pixels from the block's left.
struct TextRun {
    TTF_Font* font = nullptr;  // owned by Fonts
    Color color;
    std::string text;  // UTF-8, without U+FE0F and characters no font has
    float x = 0;
    float width = 0;
    float glyphScale = 1;  // Fonts::DrawScale of the run's face
};

struct TextLine {
    std::vector<TextRun> runs;
    float x = 0;  // where the line starts in the block, from the alignment
    float width = 0;
};

// Lines are lineHeight apart, the first one's top at 0. Each line is aligned inside the
// block's width (the widest line), so a caller places the whole block in its rectangle by
// the same alignment (AlignOffset).
struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;
    float height = 0;
    float lineHeight = 0;
    int pixelSize = 0;  // of the fonts the runs use
    float pixelScale = 1;
};

// maxWidth is in logical pixels; 0 or less means no limit. Fonts are measured at
// size × pixelScale pixels, so a layout at the scale a text is drawn at breaks exactly where
// its picture does.
TextLayout LayoutText(Fonts& fonts, std::string_view richText, const TextStyle& style,
                      float maxWidth, float pixelScale = 1);
float PreferredHeight(Fonts& fonts, std::string_view richText, const TextStyle& style,
                      float maxWidth, float pixelScale = 1);
// The size TextImage gives the text: the layout's, rounded up to whole output pixels.
Size MeasureText(Fonts& fonts, std::string_view richText, const TextStyle& style, float maxWidth,
                 float pixelScale = 1);
// Where a block of textWidth starts in a box of boxWidth.
float AlignOffset(TextStyle::Align align, float boxWidth, float textWidth);

// One label's text as a texture, made again only when what it shows changes.
class TextImage {
public:
    TextImage() = default;
    ~TextImage();
    TextImage(const TextImage&) = delete;
    TextImage& operator=(const TextImage&) = delete;
    TextImage(TextImage&& other) noexcept;
    TextImage& operator=(TextImage&& other) noexcept;

    // Lays out and rasterises only when the text, style, width, pixel scale, fonts or renderer
    // differ from last time; returns true when it rasterised. Text with nothing to draw makes
    // no texture.
    bool Update(SDL_Renderer* renderer, Fonts& fonts, std::string_view richText,
                const TextStyle& style, float maxWidth, float pixelScale);
    // The next Update rasterises whatever it is given (after the renderer lost its textures).
    void Invalidate() { valid_ = false; }

    SDL_Texture* texture() const { return texture_; }  // null for empty text
    // The texture's size in logical pixels: the laid-out size, rounded up to whole output
    // pixels so that drawing it at this size maps one texel to one pixel.
    float width() const { return width_; }
    float height() const { return height_; }
    int lineCount() const { return lineCount_; }

    static long rasterisations();  // since the program started

private:
    void Release();

    SDL_Texture* texture_ = nullptr;
    float width_ = 0;
    float height_ = 0;
    int lineCount_ = 0;
    bool valid_ = false;
    // What the texture was made from.
    SDL_Renderer* renderer_ = nullptr;
    Fonts* fonts_ = nullptr;
    std::string text_;
    TextStyle style_;
    float maxWidth_ = 0;
    float pixelScale_ = 0;
};

// The layout drawn onto one ARGB8888 surface of ceil(width × scale) × ceil(height × scale)
// pixels; null when there is nothing to draw. Used by TextImage, and by tests and tools that
// look at the pixels.
SDL_Surface* RasteriseText(const TextLayout& layout);

}  // namespace qm::ui
