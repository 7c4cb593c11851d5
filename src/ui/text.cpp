/*
 * Turns rich text into positioned runs and then into a texture. Measure gives each character a
 * face, advance and colour, the line breaker splits the characters into ranges, and BuildLine
 * groups each range into runs; LayoutText joins these steps and aligns the lines, and
 * RasteriseText draws them on a surface. TextImage keeps the resulting texture together with the
 * inputs it was made from. Measuring and breaking work in output pixels while the finished layout
 * is in logical pixels, so values are divided by pixelScale when stored and multiplied by it again
 * when drawn.
 */
#include "ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "ui/graphics.h"

namespace qm::ui {
namespace {

// CJK faces put the ideographic em box from 0.88 em above the baseline to 0.12 em below it;
// centring that box in the line centres Chinese text whatever the face's ascent says.
constexpr float kEmAscent = 0.88f;

long rasterisationCount = 0;

// Size 18 at scale 1.5 gives a 27-pixel font. The lower bound of 1 keeps a very small scale from
// asking for size 0.
int PixelSize(const TextStyle& style, float pixelScale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(style.size) * pixelScale)));
}

// Logical pixels, from the style alone: 18 × 1.35 = 24.3. Mixing faces in a line therefore never
// changes the spacing.
float LineHeight(const TextStyle& style) {
    return static_cast<float>(style.size) * style.lineSpacing;
}

// The width limit in output pixels.
float Limit(const TextStyle& style, float maxWidth, float pixelScale) {
    // Written as a negated test so that a NaN width also means no limit.
    if (!style.wrap || !(maxWidth > 0)) return kNoWidthLimit;
    return maxWidth * pixelScale;
}

int CeilPixels(float logical, float pixelScale) {
    // The slack keeps a width of exactly n pixels, divided and multiplied back, at n.
    return std::max(0, static_cast<int>(std::ceil(logical * pixelScale - 1e-3f)));
}

// The drawable characters of a text, each with the face and colour it is drawn in.
struct MeasuredText {
    // The three vectors run in parallel: index i means the same character in each, and the
    // breaker's ranges index all of them.
    std::vector<MeasuredChar> chars;  // advances in output pixels
    std::vector<Fonts::Face> faces;
    std::vector<Color> colors;
};

MeasuredText Measure(Fonts& fonts, std::string_view richText, const TextStyle& style,
                     int pixelSize) {
    MeasuredText m;
    for (const TextSpan& span : ParseRichText(richText, style.color)) {
        for (char32_t code : DecodeUtf8(span.text)) {
            Fonts::Face face = Fonts::Face::None;
            float advance = 0;
            // Has to come before the control-character test below, which would otherwise drop the
            // tab.
            if (code == U'\t') code = U' ';
            // A newline skips the font lookup but is still stored, with no face and no advance, so
            // that BreakLines sees it.
            if (code != U'\n') {
                if (code < 0x20 || code == 0x7F) continue;  // \r and other controls
                const Fonts::Glyph glyph = fonts.GlyphOf(code, pixelSize, style.bold);
                if (glyph.face == Fonts::Face::None) continue;  // dropped, never a box
                face = glyph.face;
                advance = static_cast<float>(glyph.advance);
            }
            m.chars.push_back({code, advance});
            m.faces.push_back(face);
            m.colors.push_back(span.color);
        }
    }
    return m;
}

TextLine BuildLine(Fonts& fonts, const MeasuredText& m, const LineRange& range,
                   const TextStyle& style, int pixelSize, float pixelScale) {
    TextLine line;
    float x = 0;  // output pixels
    for (std::size_t i = range.begin; i < range.end; ++i) {
        // A run ends where the face or the colour changes. The empty check comes first so that the
        // line's first character is never compared with the one before it, which belongs to
        // another line or does not exist.
        if (line.runs.empty() || m.faces[i] != m.faces[i - 1] || m.colors[i] != m.colors[i - 1]) {
            line.runs.push_back({fonts.Font(m.faces[i], pixelSize, style.bold), m.colors[i],
                                 std::string(), x, 0,
                                 fonts.DrawScale(m.faces[i], pixelSize, style.bold)});
        }
        TextRun& run = line.runs.back();
        AppendUtf8(run.text, m.chars[i].code);
        run.width += m.chars[i].advance;
        x += m.chars[i].advance;
    }
    // Positions are summed in output pixels and converted once at the end. They are relative to
    // the line here; LayoutText adds the alignment offset later.
    for (TextRun& run : line.runs)
        run.x /= pixelScale, run.width /= pixelScale;
    line.width = range.width / pixelScale;
    return line;
}

// Blends src over dst at (x, y), both ARGB8888 with straight alpha.
void Composite(const SDL_Surface& src, SDL_Surface& dst, int x, int y) {
    // Clips to the overlap of both surfaces, since a glyph picture may stick out past any edge of
    // the block.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.w, x + src.w), y1 = std::min(dst.h, y + src.h);
    for (int dy = y0; dy < y1; ++dy) {
        // The source row pointer is moved back by x so that the same index dx addresses both rows.
        const auto* s = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const std::uint8_t*>(src.pixels) +
                            static_cast<std::ptrdiff_t>(dy - y) * src.pitch) -
                        x;
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst.pixels) +
                                                   static_cast<std::ptrdiff_t>(dy) * dst.pitch);
        for (int dx = x0; dx < x1; ++dx) {
            const std::uint32_t sp = s[dx], dp = d[dx];
            const std::uint32_t sa = sp >> 24, da = dp >> 24;
            if (sa == 0) continue;
            // With nothing underneath, or an opaque source, the result is the source pixel itself.
            if (da == 0 || sa == 255) {
                d[dx] = sp;
                continue;
            }
            // For example, sa = 128 over da = 255 gives keep = 127 and outA = 255; a channel of
            // 200 over 100 becomes (200 × 128 + 100 × 127 + 127) / 255 = 150. As sa is at least 1
            // here, outA is never zero in the division.
            const std::uint32_t keep = da * (255 - sa) / 255;  // dst's share after src covers it
            const std::uint32_t outA = sa + keep;
            std::uint32_t out = outA << 24;
            for (int shift = 0; shift <= 16; shift += 8) {
                const std::uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                out |= ((sc * sa + dc * keep + outA / 2) / outA) << shift;
            }
            d[dx] = out;
        }
    }
}

// src reduced to w × h by averaging the source pixels each target pixel covers, in
// premultiplied alpha so that transparent pixels lend no colour to the edges.
SDL_Surface* ScaleDown(const SDL_Surface& src, int w, int h) {
    // The caller owns the returned surface and frees it.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const auto pixel = [&](int x, int y) {
        return static_cast<const std::uint32_t*>(src.pixels)[y * (src.pitch / 4) + x];
    };
    for (int ty = 0; ty < h; ++ty) {
        // Integer bounds make neighbouring rows meet without gaps: 10 source rows reduced to 4 are
        // split as 0–2, 2–5, 5–7 and 7–10, ends excluded. The max keeps at least one source row
        // per target row, so the average never divides by zero.
        const int y0 = ty * src.h / h, y1 = std::max(y0 + 1, (ty + 1) * src.h / h);
        for (int tx = 0; tx < w; ++tx) {
            const int x0 = tx * src.w / w, x1 = std::max(x0 + 1, (tx + 1) * src.w / w);
            std::uint64_t a = 0, r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const std::uint64_t p = pixel(x, y), pa = p >> 24;
                    a += pa, r += pa * ((p >> 16) & 0xFF), g += pa * ((p >> 8) & 0xFF),
                        b += pa * (p & 0xFF);
                }
            }
            const auto n =
                static_cast<std::uint64_t>(y1 - y0) * static_cast<std::uint64_t>(x1 - x0);
            std::uint32_t value = 0;
            // Alpha is averaged over all n pixels but colour over the summed alpha. One opaque red
            // and one transparent pixel give alpha (255 + 1) / 2 = 128 with red still 255. When
            // every covered pixel is transparent there is no colour to divide, and the value stays
            // 0.
            if (a > 0) {
                value = static_cast<std::uint32_t>((a + n / 2) / n) << 24 |
                        static_cast<std::uint32_t>((r + a / 2) / a) << 16 |
                        static_cast<std::uint32_t>((g + a / 2) / a) << 8 |
                        static_cast<std::uint32_t>((b + a / 2) / a);
            }
            static_cast<std::uint32_t*>(out->pixels)[ty * (out->pitch / 4) + tx] = value;
        }
    }
    return out;
}

}  // namespace

TextLayout LayoutText(Fonts& fonts, std::string_view richText, const TextStyle& style,
                      float maxWidth, float pixelScale) {
    TextLayout layout;
    // A scale that is not positive falls back to 1; later steps divide by the stored value, not by
    // the argument.
    layout.pixelScale = pixelScale > 0 ? pixelScale : 1;
    layout.pixelSize = PixelSize(style, layout.pixelScale);
    layout.lineHeight = LineHeight(style);
    const MeasuredText m = Measure(fonts, richText, style, layout.pixelSize);
    const std::vector<LineRange> ranges =
        BreakLines(m.chars, Limit(style, maxWidth, layout.pixelScale));
    float widest = 0;  // output pixels
    for (const LineRange& range : ranges) {
        layout.lines.push_back(
            BuildLine(fonts, m, range, style, layout.pixelSize, layout.pixelScale));
        widest = std::max(widest, range.width);
    }
    layout.width = widest / layout.pixelScale;
    layout.height = static_cast<float>(ranges.size()) * layout.lineHeight;
    // Needs a second pass, because the widest line is known only once all are built. With a widest
    // line of 100 pixels, a centred line of 61 starts at 19.5, rounded to 20.
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        // Whole output pixels keep centred and right-aligned lines crisp.
        const float offset = std::round(AlignOffset(style.align, widest, ranges[i].width));
        TextLine& line = layout.lines[i];
        line.x = offset / layout.pixelScale;
        for (TextRun& run : line.runs)
            run.x += line.x;
    }
    return layout;
}

// Uses the same scale fallback, measuring and breaking as LayoutText, so the line count agrees
// with the layout, but skips building the runs.
float PreferredHeight(Fonts& fonts, std::string_view richText, const TextStyle& style,
                      float maxWidth, float pixelScale) {
    if (!(pixelScale > 0)) pixelScale = 1;
    const MeasuredText m = Measure(fonts, richText, style, PixelSize(style, pixelScale));
    const std::size_t lines = BreakLines(m.chars, Limit(style, maxWidth, pixelScale)).size();
    return static_cast<float>(lines) * LineHeight(style);
}

Size MeasureText(Fonts& fonts, std::string_view richText, const TextStyle& style, float maxWidth,
                 float pixelScale) {
    const TextLayout layout = LayoutText(fonts, richText, style, maxWidth, pixelScale);
    const float s = layout.pixelScale;
    // Repeats the rounding and the emptiness test of RasteriseText, so the size matches what
    // Update stores. A width of 50.3 at scale 2 becomes 101 pixels, or 50.5 logical; with nothing
    // to draw, the size stays unrounded, as it does in Update.
    const int w = CeilPixels(layout.width, s), h = CeilPixels(layout.height, s);
    const bool anyRun = std::any_of(layout.lines.begin(), layout.lines.end(),
                                    [](const TextLine& l) { return !l.runs.empty(); });
    if (w == 0 || h == 0 || !anyRun) return {layout.width, layout.height};
    return {static_cast<float>(w) / s, static_cast<float>(h) / s};
}

// Works in any unit as long as both widths share it. The result is negative for centred or
// right-aligned text wider than its box.
float AlignOffset(TextStyle::Align align, float boxWidth, float textWidth) {
    switch (align) {
        case TextStyle::Align::Left:
            return 0;
        case TextStyle::Align::Center:
            return (boxWidth - textWidth) / 2;
        case TextStyle::Align::Right:
            return boxWidth - textWidth;
    }
    return 0;
}

// The caller frees the surface. Null also comes back when the surface cannot be created.
SDL_Surface* RasteriseText(const TextLayout& layout) {
    const float scale = layout.pixelScale;
    const int w = CeilPixels(layout.width, scale), h = CeilPixels(layout.height, scale);
    const bool anyRun = std::any_of(layout.lines.begin(), layout.lines.end(),
                                    [](const TextLine& l) { return !l.runs.empty(); });
    if (w == 0 || h == 0 || !anyRun) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    const float lineHeight = layout.lineHeight * scale;
    const auto em = static_cast<float>(layout.pixelSize);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // Computed from the line index rather than by adding up rounded heights, so rounding
        // errors do not build up down the block.
        const float top = static_cast<float>(i) * lineHeight;
        // Centres the em box in the line: a 20-pixel font in a 27-pixel line has its baseline at
        // 3.5 + 17.6 = 21.1, rounded to 21. Every run of the line shares this baseline, whatever
        // its face.
        const auto baseline =
            static_cast<int>(std::lround(top + (lineHeight - em) / 2 + kEmAscent * em));
        for (const TextRun& run : layout.lines[i].runs) {
            if (!run.font || run.text.empty()) continue;
            const SDL_Color color{run.color.r, run.color.g, run.color.b, run.color.a};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), color);
            if (!glyphs) continue;
            int ascent = TTF_FontAscent(run.font);
            // The face is drawn larger than wanted and reduced here. The width comes from the
            // measured advances, so the picture fills exactly the room the layout gave it, and the
            // ascent shrinks with the height to stay on the baseline.
            if (run.glyphScale != 1) {
                const float s = run.glyphScale;
                SDL_Surface* smaller = ScaleDown(
                    *glyphs, std::max(1, static_cast<int>(std::lround(run.width * scale))),
                    std::max(1, static_cast<int>(std::lround(static_cast<float>(glyphs->h) * s))));
                SDL_FreeSurface(glyphs);
                if (!(glyphs = smaller)) continue;
                ascent = static_cast<int>(std::lround(static_cast<float>(ascent) * s));
            }
            // The rendered picture's top lies one font ascent above the baseline.
            Composite(*glyphs, *surface, static_cast<int>(std::lround(run.x * scale)),
                      baseline - ascent);
            SDL_FreeSurface(glyphs);
        }
    }
    return surface;
}

TextImage::~TextImage() {
    Release();
}

// The member initialisers have already set texture_ to null, so the Release inside the assignment
// destroys nothing.
TextImage::TextImage(TextImage&& other) noexcept {
    *this = std::move(other);
}

TextImage& TextImage::operator=(TextImage&& other) noexcept {
    if (this != &other) {
        Release();
        // Ownership moves with the pointer. The source is left without a texture and not valid, so
        // its destructor frees nothing and its next Update starts afresh.
        texture_ = std::exchange(other.texture_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
        lineCount_ = other.lineCount_;
        valid_ = std::exchange(other.valid_, false);
        renderer_ = other.renderer_;
        fonts_ = other.fonts_;
        text_ = std::move(other.text_);
        style_ = other.style_;
        maxWidth_ = other.maxWidth_;
        pixelScale_ = other.pixelScale_;
    }
    return *this;
}

void TextImage::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

bool TextImage::Update(SDL_Renderer* renderer, Fonts& fonts, std::string_view richText,
                       const TextStyle& style, float maxWidth, float pixelScale) {
    if (valid_ && renderer == renderer_ && &fonts == fonts_ && richText == text_ &&
        style == style_ && maxWidth == maxWidth_ && pixelScale == pixelScale_) {
        return false;
    }
    Release();
    // Set before drawing, so text with nothing to draw is remembered too and not laid out again
    // every frame.
    valid_ = true;
    renderer_ = renderer;
    fonts_ = &fonts;
    text_.assign(richText);
    style_ = style;
    maxWidth_ = maxWidth;
    pixelScale_ = pixelScale;

    const TextLayout layout = LayoutText(fonts, richText, style, maxWidth, pixelScale);
    lineCount_ = static_cast<int>(layout.lines.size());
    // The layout's size stands when there is no picture; otherwise the surface's size replaces it
    // below.
    width_ = layout.width;
    height_ = layout.height;
    SDL_Surface* surface = RasteriseText(layout);
    if (!surface) return false;
    width_ = static_cast<float>(surface->w) / layout.pixelScale;
    height_ = static_cast<float>(surface->h) / layout.pixelScale;
    texture_ = renderer ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    TagTexture(texture_);
    SDL_FreeSurface(surface);
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    ++rasterisationCount;
    return true;
}

long TextImage::rasterisations() {
    return rasterisationCount;
}

}  // namespace qm::ui
