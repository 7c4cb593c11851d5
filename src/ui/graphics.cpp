/*
 * Draws rectangles, shadows, textures and triangles in canvas units through an SDL renderer. Each
 * drawing call ends in Emit, as one or more commands that carry the clip in force. Without a
 * direct target a command is executed at once. With one, commands are recorded, and EndFrame
 * compares them by position with the previous frame's, joins the areas that differ and replays
 * just the commands that touch them. Corners of triangles live in one shared buffer that commands
 * point into, so the buffer and its commands are swapped and cleared together. Rounded pieces and
 * translucent rectangles are cached as textures in output pixels.
 */
#include "ui/graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qm::ui {
namespace {

const Rect kCanvas{0, 0, kCanvasWidth, kCanvasHeight};

// Starts at 1, so that 0 can mean an untagged texture.
std::atomic<std::uintptr_t> g_nextSerial{1};

std::uintptr_t SerialOf(SDL_Texture* texture) {
    return reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
}

// The smallest whole-pixel rectangle holding r.
Rect Outward(const Rect& r) {
    // With x 1.5 and width 2, the right edge is 3.5, so the result runs from 1 to 4, width 3.
    const float x0 = std::floor(r.x), y0 = std::floor(r.y);
    return {x0, y0, std::ceil(r.Right()) - x0, std::ceil(r.Bottom()) - y0};
}

Rect Union(const Rect& a, const Rect& b) {
    // An empty side adds nothing. Otherwise a default rectangle at (0, 0) would stretch every
    // union to the canvas corner.
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.Right(), b.Right()) - x0, std::max(a.Bottom(), b.Bottom()) - y0};
}

}  // namespace

// A new texture may get the address of a destroyed one. The serial tells them apart when two
// frames are compared.
void TagTexture(SDL_Texture* texture) {
    // The serial travels as the pointer's bits and is never dereferenced.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (texture) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(g_nextSerial++));
}

bool Graphics::Command::SameAs(const Command& o) const {
    // An untagged texture cannot be told from another at its address: never the same.
    if (texture && serial == 0) return false;
    // Source and clip count only when in use. `first` is left out because equal triangles may sit
    // elsewhere in the buffer; Unchanged compares the corners themselves.
    return kind == o.kind && color == o.color && count == o.count && dst.x == o.dst.x &&
           dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h && hasSrc == o.hasSrc &&
           flipX == o.flipX &&
           (!hasSrc ||
            (src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h)) &&
           texture == o.texture && serial == o.serial && clipped == o.clipped &&
           (!clipped || clip == o.clip);
}

Rect Graphics::Command::Bounds() const {
    // A clear carries no destination and covers the whole canvas.
    Rect b = kind == Kind::Clear ? kCanvas : Rect{dst.x, dst.y, dst.w, dst.h};
    // A triangle's edge pixels are decided on the output's pixel centres: a pixel more
    // around keeps every one of them inside.
    if (kind == Kind::Geometry) b = {b.x - 1, b.y - 1, b.w + 2, b.h + 2};
    if (clipped) b = b.Intersect(clip);
    // Whole pixels keep partly covered edge pixels inside the damage.
    return Outward(b.Intersect(kCanvas));
}

Graphics::Graphics(SDL_Renderer* renderer) : renderer_(renderer) {
    // Blending is the resting state; code that switches it off switches it on again afterwards.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    UpdateScale();
}

// The cached textures belong to the renderer, which must still exist here.
Graphics::~Graphics() {
    DropCaches();
}

void Graphics::DropCaches() {
    for (auto& [key, piece] : pieces_)
        SDL_DestroyTexture(piece.texture);
    pieces_.clear();
    for (auto& [key, flat] : flats_)
        SDL_DestroyTexture(flat.texture);
    flats_.clear();
}

// A surface switches to recording and null switches to drawing at once. The renderer is expected
// to draw into this surface, since BlendDirect writes to its pixels between the renderer's own
// calls.
void Graphics::SetDirectTarget(SDL_Surface* surface) {
    direct_ = surface;
    // The last frame's commands describe other pixels, so nothing can be compared with them.
    redrawAll_ = true;
    previous_.clear();
    previousCorners_.clear();
}

void Graphics::UpdateScale() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float sx = static_cast<float>(w) / kCanvasWidth;
    const float sy = static_cast<float>(h) / kCanvasHeight;
    // The smaller ratio keeps the whole canvas inside the output: 2560 by 1080 gives 2 and 1.5, so
    // 1.5. The lower limit also covers an output size of 0.
    const float scale = std::max(0.25f, std::min(sx, sy));
    if (scale != pixelScale_) {
        pixelScale_ = scale;
        // Cached textures were made in output pixels at the old scale.
        DropCaches();
        redrawAll_ = true;
    }
}

// ---- recording and replaying

void Graphics::Emit(Command c) {
    // The clip is copied into the command because the stack will have changed by the time it is
    // replayed.
    if (!clips_.empty()) {
        c.clipped = true;
        c.clip = clips_.back();
    }
    if (c.texture) c.serial = SerialOf(c.texture);
    if (direct_) {
        commands_.push_back(c);
    } else {
        Execute(c, nullptr);
        corners_.clear();  // drawn: nothing compares them later
    }
}

// The corners appended to corners_ from `first` on, as one command; none when they draw
// nothing. Appending in place keeps a frame's geometry free of allocations.
void Graphics::EmitGeometry(std::size_t first, Color color) {
    const std::size_t count = corners_.size() - first;
    // Fewer than three corners make no triangle, and a colour without alpha leaves no trace.
    bool drawn = color.a != 0 && count >= 3;
    float x0 = drawn ? corners_[first].x : 0, y0 = drawn ? corners_[first].y : 0;
    float x1 = x0, y1 = y0;
    for (std::size_t i = first; drawn && i < corners_.size(); ++i) {
        const SDL_FPoint& p = corners_[i];
        // One infinite or NaN coordinate rejects the whole command, since its bounds could not be
        // trusted as damage.
        drawn = std::isfinite(p.x) && std::isfinite(p.y);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (!drawn) {
        // Takes the rejected corners back out, so the buffer holds just what commands refer to.
        corners_.resize(first);
        return;
    }
    Command cmd;
    cmd.kind = Command::Kind::Geometry;
    cmd.color = color;
    // The box around the corners serves comparison and damage; the drawing itself reads the
    // corners.
    cmd.dst = {x0, y0, x1 - x0, y1 - y0};
    cmd.first = static_cast<std::uint32_t>(first);
    cmd.count = static_cast<std::uint32_t>(count);
    Emit(cmd);
}

// The index must lie within both frames' lists.
bool Graphics::Unchanged(std::size_t index) const {
    const Command& now = commands_[index];
    const Command& before = previous_[index];
    if (!now.SameAs(before)) return false;
    if (now.kind != Command::Kind::Geometry) return true;
    // Each command's offset goes with its own frame's buffer. SameAs has already made sure the
    // counts are equal.
    const auto a = corners_.begin() + now.first;
    const auto b = previousCorners_.begin() + before.first;
    return std::equal(a, a + now.count, b, [](const SDL_FPoint& p, const SDL_FPoint& q) {
        return p.x == q.x && p.y == q.y;
    });
}

void Graphics::SetClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect clip{static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(r->y)),
                        static_cast<int>(std::ceil(r->w)), static_cast<int>(std::ceil(r->h))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void Graphics::Execute(const Command& c, const Rect* damage) {
    Rect area = c.clipped ? c.clip : kCanvas;
    if (damage) area = area.Intersect(*damage);
    // Leaves before any renderer state is changed.
    if (area.w <= 0 || area.h <= 0) return;
    const bool limited = c.clipped || damage;
    SetClip(limited ? &area : nullptr);
    switch (c.kind) {
        case Command::Kind::Clear: {
            // A fill is used because SDL_RenderClear ignores the clip and would wipe pixels
            // outside the damage.
            const SDL_FRect all{area.x, area.y, area.w, area.h};
            // Without blending, the colour replaces what was there, alpha included.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer_, &all);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            break;
        }
        case Command::Kind::Fill:
            FillNow(c.dst, c.color, area);
            break;
        case Command::Kind::Copy:
            // The tint stays on a texture after a copy, so it is set each time; cached pieces are
            // shared between colours.
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            if (c.flipX) {
                SDL_RenderCopyExF(renderer_, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst, 0,
                                  nullptr, SDL_FLIP_HORIZONTAL);
            } else {
                SDL_RenderCopyF(renderer_, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst);
            }
            break;
        case Command::Kind::Geometry: {
            const SDL_Color color{c.color.r, c.color.g, c.color.b, c.color.a};
            // An opaque colour overwrites, which gives the same picture as blending it.
            SDL_SetRenderDrawBlendMode(renderer_,
                                       c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // One colour for every corner: a stride of 0 reads the same one each time.
            SDL_RenderGeometryRaw(renderer_, nullptr, &corners_[c.first].x, sizeof(SDL_FPoint),
                                  &color, 0, nullptr, 0, static_cast<int>(c.count), nullptr, 0, 0);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            break;
        }
    }
    // Puts back the clip that PushClip set, or lifts it when none is pushed.
    if (limited) SetClip(clips_.empty() ? nullptr : &clips_.back());
}

void Graphics::EndFrame() {
    ++frame_;
    if (direct_) {
        Rect damage;
        if (redrawAll_) {
            damage = kCanvas;
        } else {
            // Commands are paired by position. One inserted early shifts those behind it, so they
            // compare as different and widen the damage, but the picture stays right.
            const std::size_t n = std::min(commands_.size(), previous_.size());
            for (std::size_t i = 0; i < n; ++i) {
                if (!Unchanged(i)) {
                    // Both places count: the old one must be repainted without the shape, the new
                    // one with it.
                    damage = Union(damage, Union(commands_[i].Bounds(), previous_[i].Bounds()));
                }
            }
            // The longer list's tail has no partner: commands that are new here, and in the next
            // loop those that are gone.
            for (std::size_t i = n; i < commands_.size(); ++i)
                damage = Union(damage, commands_[i].Bounds());
            for (std::size_t i = n; i < previous_.size(); ++i)
                damage = Union(damage, previous_[i].Bounds());
        }
        damage = damage.Intersect(kCanvas);
        if (damage.w > 0 && damage.h > 0) {
            // Unchanged commands are replayed too where they touch the damage, in their recorded
            // order, because those pixels are built again from the back.
            for (const Command& c : commands_) {
                if (c.Bounds().Intersect(damage).w > 0 && c.Bounds().Intersect(damage).h > 0) {
                    Execute(c, &damage);
                }
            }
            SetClip(nullptr);
            // The renderer batches its work; the flush puts it into the surface before the frame
            // ends.
            SDL_RenderFlush(renderer_);
        }
        lastDamage_ = damage;
        redrawAll_ = false;
        // Swapping keeps the memory of both lists for the next frame. The corners must move along,
        // since the recorded offsets point into them.
        previous_.swap(commands_);
        commands_.clear();
        previousCorners_.swap(corners_);
        corners_.clear();
    } else {
        // Drawing at once tracks no changes, so the whole canvas is reported.
        lastDamage_ = kCanvas;
    }
    if (frame_ % 60 != 0) return;
    for (auto it = flats_.begin(); it != flats_.end();) {
        // Looked at every 60th frame: a texture last used in frame 100 survives frame 180 and goes
        // at frame 240, after 140 frames. Rounded pieces stay until DropCaches.
        if (frame_ - it->second.lastUsed > 120) {
            SDL_DestroyTexture(it->second.texture);
            it = flats_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- drawing

void Graphics::Clear(Color c) {
    Command cmd;
    cmd.kind = Command::Kind::Clear;
    cmd.color = c;
    // A clear ignores the clip.
    std::vector<Rect> saved;
    // With the stack set aside, Emit finds no clip to attach.
    saved.swap(clips_);
    Emit(cmd);
    clips_.swap(saved);
}

// A rectangle of one translucent colour, made once: copying it costs the software renderer a
// tenth of blending the colour pixel by pixel.
SDL_Texture* Graphics::FlatTexture(int w, int h, Color color) {
    // Packed in the surface's own pixel format, so one value serves as both key and fill. Each
    // alpha gets its own texture.
    const Uint32 packed =
        (Uint32{color.a} << 24) | (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | color.b;
    const auto key = std::make_tuple(w, h, packed);
    if (auto it = flats_.find(key); it != flats_.end()) {
        // Marks it as in use, which keeps EndFrame from dropping it.
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // Writes the colour with its alpha as it stands; blending happens when the texture is copied.
    SDL_FillRect(surface, nullptr, packed);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    TagTexture(texture);
    flats_[key] = {texture, frame_};
    return texture;
}

bool Graphics::BlendDirect(const SDL_FRect& r, Color color, const Rect& clip) {
    // Writes pixels straight into the surface, so canvas units must equal pixels and the format
    // must be the one the masks below expect. False sends the caller to another way of drawing.
    if (!direct_ || pixelScale_ != 1 || direct_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    Rect area{std::round(r.x), std::round(r.y), std::round(r.w), std::round(r.h)};
    // Keeps every write inside the surface's memory.
    area = area.Intersect({0, 0, static_cast<float>(direct_->w), static_cast<float>(direct_->h)});
    area = area.Intersect(Outward(clip));
    const int x0 = static_cast<int>(area.x), y0 = static_cast<int>(area.y);
    const int w = static_cast<int>(area.w), h = static_cast<int>(area.h);
    // Nothing is visible, which counts as done.
    if (w <= 0 || h <= 0) return true;
    SDL_RenderFlush(renderer_);  // what was drawn before must be in the pixels first
    // Two channels at a time, weights out of 256: a few operations a pixel.
    const Uint32 a = color.a + (color.a >> 7);
    // Alpha 0 to 255 is stretched to 0 to 256, so 255 keeps nothing of the old pixel and 128
    // becomes 129 and keeps 127. The weights add up to 256, so a channel reaches at most 255 * 256
    // and does not carry into its neighbour.
    const Uint32 keep = 256 - a;
    const Uint32 addRB = ((Uint32{color.r} << 16) | color.b) * a;
    const Uint32 addG = (Uint32{color.g} << 8) * a;
    auto* base = static_cast<std::uint8_t*>(direct_->pixels);
    for (int y = y0; y < y0 + h; ++y) {
        // Rows are stepped in bytes by the pitch, which may be more than the width times four.
        auto* row =
            reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * direct_->pitch) + x0;
        for (int x = 0; x < w; ++x) {
            const Uint32 p = row[x];
            // Old blue 200 under blue 100 at alpha 128: (200 * 127 + 100 * 129) >> 8 = 38300 >> 8
            // = 149. Red is worked out in the same multiplication, 16 bits higher.
            const Uint32 rb = (((p & 0x00FF00FFu) * keep + addRB) >> 8) & 0x00FF00FFu;
            const Uint32 g = (((p & 0x0000FF00u) * keep + addG) >> 8) & 0x0000FF00u;
            // The result is written as opaque.
            row[x] = 0xFF000000u | rb | g;
        }
    }
    return true;
}

void Graphics::FillNow(const SDL_FRect& r, Color color, const Rect& clip) {
    if (r.w <= 0 || r.h <= 0) return;
    const int pw = static_cast<int>(std::lround(r.w * pixelScale_));
    const int ph = static_cast<int>(std::lround(r.h * pixelScale_));
    // From 4096 output pixels on, such as 64 by 64, a translucent fill takes a faster way. Smaller
    // ones, and those where no texture can be made, are blended by the renderer below.
    if (color.a < 255 && pw * ph >= 4096) {
        if (BlendDirect(r, color, clip)) return;
        if (SDL_Texture* flat = FlatTexture(pw, ph, color)) {
            // The texture already holds the colour and its alpha, so neither may be applied a
            // second time.
            SDL_SetTextureColorMod(flat, 255, 255, 255);
            SDL_SetTextureAlphaMod(flat, 255);
            SDL_RenderCopyF(renderer_, flat, nullptr, &r);
            return;
        }
    }
    // An opaque colour needs no blending, which the software renderer does far faster.
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// A white rounded square in output pixels, antialiased, optionally blurred, cut into nine
// pieces when drawn so that one texture serves every size.
Graphics::NineSlice Graphics::RoundedPiece(float radius, float blur) {
    // The radius is at least one output pixel, even at small scales.
    const int r = std::max(1, static_cast<int>(std::lround(radius * pixelScale_)));
    const int b = static_cast<int>(std::lround(blur * pixelScale_));
    const auto key = std::make_pair(r, b);
    if (auto it = pieces_.find(key); it != pieces_.end()) return it->second;
    // The corner holds the arc and the blur around it, and two more pixels form the middle band:
    // radius 8 and blur 4 give a corner of 12 and a size of 26.
    const int corner = r + b;
    const int size = corner * 2 + 2;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const float c0 = static_cast<float>(corner);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded square whose corners' centres sit at (corner, corner).
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Zero between the corners' centres, so there the distance is measured straight to the
            // nearest side.
            const float dx = std::max({c0 - px, px - (static_cast<float>(size) - c0), 0.0f});
            const float dy = std::max({c0 - py, py - (static_cast<float>(size) - c0), 0.0f});
            // Negative inside the shape, 0 on its edge.
            const float outside = std::sqrt(dx * dx + dy * dy) - static_cast<float>(r);
            float alpha = 0;
            if (b > 0) {
                // The fade is centred on the edge: with blur 4, t is 1 at 2 pixels inside, 0.5 on
                // the edge and 0 at 2 pixels outside.
                const float t = std::clamp(
                    1 - (outside + static_cast<float>(b) / 2) / static_cast<float>(b), 0.0f, 1.0f);
                // Flattens both ends of the fade, so no line shows where it starts or stops.
                alpha = t * t * (3 - 2 * t);
            } else {
                // A pixel centred on the edge is half covered; half a pixel further in it is full.
                alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
            }
            const auto a = static_cast<Uint32>(std::lround(alpha * 255));
            // White even where transparent: tints then apply exactly, and linear filtering mixes
            // in no dark fringe.
            pixels[y * (surface->pitch / 4) + x] = (a << 24) | 0x00FFFFFF;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    TagTexture(texture);
    NineSlice piece{texture, corner};
    pieces_[key] = piece;
    return piece;
}

void Graphics::DrawNineSlice(const NineSlice& piece, const Rect& r, float cornerLogical,
                             Color color, bool edges, bool centre) {
    if (!piece.texture || r.w <= 0 || r.h <= 0) return;
    // Corners shrink to fit: a radius of 20 in a rectangle 30 wide becomes 15, and the middle
    // column then has no width and is skipped.
    const float c = std::min({cornerLogical, r.w / 2, r.h / 2});
    const int pc = piece.corner;
    const int mid = 2;  // the texture's middle band
    // The texture is square, so the same offsets serve columns and rows.
    const int srcX[3] = {0, pc, pc + mid};
    const int srcW[3] = {pc, mid, pc};
    const float dstX[3] = {r.x, r.x + c, r.Right() - c};
    const float dstW[3] = {c, r.w - 2 * c, c};
    const float dstY[3] = {r.y, r.y + c, r.Bottom() - c};
    const float dstH[3] = {c, r.h - 2 * c, c};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (dstW[col] <= 0 || dstH[row] <= 0) continue;
            const bool corner = row != 1 && col != 1;
            const bool middle = row == 1 && col == 1;
            Command cmd;
            cmd.dst = {dstX[col], dstY[row], dstW[col], dstH[row]};
            cmd.color = color;
            // Corners come from the texture. Sides do so for a blurred piece, where they fade too;
            // otherwise they are plain fills, as is the middle when `centre` asks for it.
            if (corner || (edges && !middle)) {
                cmd.kind = Command::Kind::Copy;
                cmd.texture = piece.texture;
                cmd.src = {srcX[col], srcX[row], srcW[col], srcW[row]};
                cmd.hasSrc = true;
                Emit(cmd);
            } else if (!middle || centre) {
                Emit(cmd);
            }
        }
    }
}

void Graphics::FillRect(const Rect& r, Color color, float radius) {
    if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
    if (radius <= 0) {
        Command cmd;
        cmd.dst = {r.x, r.y, r.w, r.h};
        cmd.color = color;
        Emit(cmd);
        return;
    }
    // Sides and middle are plain fills, so just the four corners are copied from the texture.
    DrawNineSlice(RoundedPiece(radius, 0), r, radius, color, false, true);
}

// The border lies inside r. The upright bars leave out the corners, so a translucent colour is not
// blended twice there: 100 by 50 with width 2 gives bars of 100 by 2 and 2 by 46.
void Graphics::StrokeRect(const Rect& r, Color color, float width) {
    FillRect({r.x, r.y, r.w, width}, color);
    FillRect({r.x, r.Bottom() - width, r.w, width}, color);
    FillRect({r.x, r.y + width, width, r.h - 2 * width}, color);
    FillRect({r.Right() - width, r.y + width, width, r.h - 2 * width}, color);
}

void Graphics::Shadow(const Rect& r, float radius, float spread, Color color) {
    if (color.a == 0) return;
    // Grown by the spread on each side, which puts the middle of the fade on r's own edge.
    const Rect outer{r.x - spread, r.y - spread, r.w + 2 * spread, r.h + 2 * spread};
    // The middle is covered by what casts the shadow.
    DrawNineSlice(RoundedPiece(std::max(radius, 1.0f), spread), outer, radius + spread, color, true,
                  false);
}

void Graphics::DrawTexture(SDL_Texture* texture, const Rect& dst, Color tint, const SDL_Rect* src,
                           bool flipX) {
    // A texture that went without TagTexture still draws, but counts as changed in every recorded
    // frame.
    if (!texture || dst.w <= 0 || dst.h <= 0 || tint.a == 0) return;
    Command cmd;
    cmd.kind = Command::Kind::Copy;
    cmd.flipX = flipX;
    cmd.texture = texture;
    cmd.color = tint;
    cmd.dst = {dst.x, dst.y, dst.w, dst.h};
    if (src) {
        // Copied, so the caller's rectangle need not outlive the call.
        cmd.src = *src;
        cmd.hasSrc = true;
    }
    Emit(cmd);
}

void Graphics::DrawLine(Point a, Point b, Color color, float width) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as negations so that NaN is turned away too.
    if (!(width > 0) || !(length > 0)) return;
    // Half the width across the segment and half of it along, for the square ends.
    const float ax = dx / length * width / 2, ay = dy / length * width / 2;
    // From (0, 0) to (10, 0) with width 2, ax is 1 and ay is 0: the corners are (-1, -1), (11,
    // -1), (11, 1) and (-1, 1), so the line reaches one unit past each end.
    const SDL_FPoint p0{a.x - ax + ay, a.y - ay - ax}, p1{b.x + ax + ay, b.y + ay - ax};
    const SDL_FPoint p2{b.x + ax - ay, b.y + ay + ax}, p3{a.x - ax - ay, a.y - ay + ax};
    const std::size_t first = corners_.size();
    // Two triangles that share the diagonal from p0 to p2.
    for (const SDL_FPoint& p : {p0, p1, p2, p0, p2, p3})
        corners_.push_back(p);
    EmitGeometry(first, color);
}

void Graphics::FillTriangles(std::span<const Point> corners, Color color) {
    const std::size_t first = corners_.size();
    // One or two corners left over are ignored: 7 corners make two triangles.
    for (std::size_t i = 0; i + 3 <= corners.size(); i += 3) {
        for (std::size_t k = i; k < i + 3; ++k)
            corners_.push_back({corners[k].x, corners[k].y});
    }
    EmitGeometry(first, color);
}

void Graphics::FillPolygon(std::span<const Point> corners, Color color) {
    if (corners.size() < 3) return;
    const std::size_t first = corners_.size();
    // A fan from the first corner covers a convex polygon.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        // Five corners make three triangles, each starting at corner 0.
        for (const Point& p : {corners[0], corners[i], corners[i + 1]})
            corners_.push_back({p.x, p.y});
    }
    EmitGeometry(first, color);
}

void Graphics::PushClip(const Rect& r) {
    // Intersecting with the clip outside it means a nested clip can narrow the area but not widen
    // it.
    clips_.push_back(clips_.empty() ? r : clips_.back().Intersect(r));
    // While recording, the clip travels in the commands and reaches the renderer at replay.
    if (!direct_) SetClip(&clips_.back());
}

void Graphics::PopClip() {
    // A pop without a matching push leaves the stack empty and does no harm.
    if (!clips_.empty()) clips_.pop_back();
    if (!direct_) SetClip(clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace qm::ui
