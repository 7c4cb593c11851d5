/*
 * Holds the plain value types for positions, sizes, rectangles and colours, with the canvas size
 * and the palette. Rectangles are kept as a corner and a size, and the operations that shrink them
 * stop at zero size.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace qm::ui {

// Logical pixels: the canvas is 1280×720 whatever the window's size.
inline constexpr int kCanvasWidth = 1280;
inline constexpr int kCanvasHeight = 720;

struct Point {
    float x = 0;
    float y = 0;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    // Coordinates are compared exactly, without a tolerance.
    friend bool operator==(Point a, Point b) = default;
};

struct Size {
    float w = 0;
    float h = 0;
    friend bool operator==(Size a, Size b) = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    // The right and bottom edges are outside, so of two rectangles side by side just one contains
    // a point on the shared edge.
    bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Point Center() const { return {x + w / 2, y + h / 2}; }
    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    // Without an overlap at least one side is 0, but the other may not be: {0, 0, 10, 10} with
    // {20, 0, 5, 5} gives {20, 0, 0, 5}. A test for emptiness must look at both sides.
    Rect Intersect(const Rect& o) const {
        const float l = std::max(x, o.x), t = std::max(y, o.y);
        const float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    // A negative d grows the rectangle. Too large a d stops at size 0, though the corner still
    // moves by d.
    Rect Inset(float d) const {
        return {x + d, y + d, std::max(0.0f, w - 2 * d), std::max(0.0f, h - 2 * d)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    // "#RRGGBB" or "#RRGGBBAA"; nullopt-like failure gives ok = false.
    static bool Parse(std::string_view hex, Color& out);
    // Scales the alpha the colour has and does not replace it: 128 with 0.5 gives 64.
    Color WithAlpha(float alpha) const {
        return {r, g, b, static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * a))};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

// The palette of the game's look.
namespace palette {
inline constexpr Color kParchment{0xF3, 0xE3, 0xC3, 0xFF};
inline constexpr Color kWood{0x5B, 0x3A, 0x21, 0xFF};
inline constexpr Color kInk{0x2B, 0x21, 0x18, 0xFF};
inline constexpr Color kCream{0xFF, 0xF6, 0xE0, 0xFF};
inline constexpr Color kGold{0xD9, 0xA4, 0x41, 0xFF};
inline constexpr Color kLeaf{0x6E, 0x9A, 0x4B, 0xFF};
inline constexpr Color kBrick{0xB8, 0x4A, 0x3A, 0xFF};
inline constexpr Color kSky{0x8E, 0xC3, 0xE6, 0xFF};
// Picture tints: a picture as drawn, and its silhouette.
inline constexpr Color kWhite{0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr Color kBlack{0x00, 0x00, 0x00, 0xFF};
}  // namespace palette

}  // namespace qm::ui
