#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include "ui/geometry.h"

namespace qm::ui {

// Marks a texture as new: drawing into memory compares frames by what they draw, and a new
// texture at an old one's address must not pass for it.
void TagTexture(SDL_Texture* texture);

// Drawing in logical pixels on a renderer whose logical size is the 1280×720 canvas.
// pixelScale is how many output pixels a logical pixel covers, so that text and pictures can
// be made at the resolution they are shown at.
//
// Drawing into memory (tests, screenshots without a display), a frame is recorded and, at its
// end, only the area where it differs from the last frame is drawn again: the software
// renderer then spends its time where something changed.
class Graphics {
public:
    explicit Graphics(SDL_Renderer* renderer);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    float pixelScale() const { return pixelScale_; }
    // Reads the output size again (after a resize or a fullscreen toggle).
    void UpdateScale();

    void Clear(Color color);
    void FillRect(const Rect& r, Color color, float radius = 0);
    void StrokeRect(const Rect& r, Color color, float width = 1);
    // A soft shadow around r, spreading `spread` pixels outwards.
    void Shadow(const Rect& r, float radius, float spread, Color color);
    // flipX mirrors it left to right (a fighter facing the other way).
    void DrawTexture(SDL_Texture* texture, const Rect& dst, Color tint = {},
                     const SDL_Rect* src = nullptr, bool flipX = false);
    // A straight segment `width` wide with square ends, its pixels wholly in or out (no
    // antialiasing).
    void DrawLine(Point a, Point b, Color color, float width = 1);
    // Triangles in one colour, three corners each (a trailing one or two are ignored). Where
    // triangles of one call share an edge its pixels are drawn once, so a translucent strip
    // of them blends evenly.
    void FillTriangles(std::span<const Point> corners, Color color);
    // A convex polygon, its corners in order either way round.
    void FillPolygon(std::span<const Point> corners, Color color);

    // Clipping nests: each rectangle is cut by the ones pushed before it.
    void PushClip(const Rect& r);
    void PopClip();

    // Once a frame, after drawing it.
    void EndFrame();

    // The picture the renderer draws into (the canvas at the output scale), when it draws into
    // memory: frames are then recorded and compared, and large translucent areas are blended
    // here directly, which the software renderer does many times more slowly.
    void SetDirectTarget(SDL_Surface* surface);
    // The area drawn again at the last EndFrame (empty when nothing changed); all of it when
    // frames are not recorded.
    Rect lastDamage() const { return lastDamage_; }
    // The next frame is drawn whole (what a frame costs when everything has changed).
    void RedrawAll() { redrawAll_ = true; }

private:
    struct NineSlice {
        SDL_Texture* texture = nullptr;
        int corner = 0;  // output pixels of each corner piece
    };
    struct Command {
        enum class Kind : std::uint8_t { Clear, Fill, Copy, Geometry } kind = Kind::Fill;
        Color color;
        SDL_FRect dst{};  // of a geometry command: its corners' bounding box
        // A geometry command's corners: `count` of the frame's corners from `first`.
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        SDL_Rect src{};
        bool hasSrc = false;
        bool flipX = false;  // a copy mirrored left to right
        SDL_Texture* texture = nullptr;
        std::uintptr_t serial = 0;
        Rect clip;
        bool clipped = false;
        bool SameAs(const Command& o) const;
        Rect Bounds() const;
    };

    NineSlice RoundedPiece(float radius, float blur);
    // The corners from the piece; the rest as plain rectangles, unless `edges` (a blurred
    // piece, whose edges fade) asks for the edge pieces too. `centre` fills the middle.
    void DrawNineSlice(const NineSlice& piece, const Rect& r, float cornerLogical, Color color,
                       bool edges, bool centre);
    void Emit(Command c);
    void EmitGeometry(std::size_t first, Color color);
    bool Unchanged(std::size_t index) const;
    void Execute(const Command& c, const Rect* damage);
    void FillNow(const SDL_FRect& r, Color color, const Rect& clip);
    bool BlendDirect(const SDL_FRect& r, Color color, const Rect& clip);
    SDL_Texture* FlatTexture(int w, int h, Color color);
    void SetClip(const Rect* r);
    void DropCaches();

    SDL_Renderer* renderer_;
    float pixelScale_ = 1;
    std::map<std::pair<int, int>, NineSlice> pieces_;
    struct Flat {
        SDL_Texture* texture;
        long lastUsed;
    };
    std::map<std::tuple<int, int, Uint32>, Flat> flats_;
    long frame_ = 0;
    std::vector<Rect> clips_;
    SDL_Surface* direct_ = nullptr;
    std::vector<Command> commands_;
    std::vector<Command> previous_;
    std::vector<SDL_FPoint> corners_;  // of this frame's geometry commands
    std::vector<SDL_FPoint> previousCorners_;
    bool redrawAll_ = true;
    Rect lastDamage_;
};

}  // namespace qm::ui
