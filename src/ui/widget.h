#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

#include "ui/geometry.h"

namespace qm::ui {

class Fonts;
class Graphics;
class Node;
class Pictures;
class Interface;

// What widgets reach while the tree is laid out and updated.
struct FrameContext {
    Interface& ui;
    Graphics& graphics;
    Fonts& fonts;
    Pictures& pictures;
    float pixelScale = 1;
    float dt = 0;
};

// What widgets reach while they draw.
struct DrawContext {
    Graphics& graphics;
    Fonts& fonts;
    Pictures& pictures;
    float opacity = 1;  // of the node being drawn, its ancestors' included
};

// The appearance and behaviour of one node.
class Widget {
public:
    virtual ~Widget() = default;
    virtual const char* Kind() const { return "Widget"; }  // for dumps of the tree

    // The content's height for a node that fits its height, given its width.
    virtual std::optional<float> PreferredHeight(FrameContext&, Node&, float /*width*/) {
        return {};
    }
    virtual void Update(FrameContext&, Node&) {}
    virtual void Draw(DrawContext&, const Node&) {}
    // Drawn after the children (a scroll bar over the content, an open list).
    virtual void DrawOver(DrawContext&, const Node&) {}

    // Pointer: the widget takes the pointer when it returns true here.
    virtual bool TakesPointer() const { return false; }
    virtual void PointerDown(Node&, Point) {}
    virtual void PointerMove(Node&, Point) {}
    virtual void PointerUp(Node&, Point, bool /*over*/) {}
    virtual bool Wheel(Node&, float /*dy*/) { return false; }

    // Keyboard, for the widget that has the focus.
    virtual bool Focusable() const { return false; }
    virtual void FocusChanged(Node&, bool /*focused*/) {}
    virtual void TextTyped(Node&, std::string_view) {}
    virtual void TextComposing(Node&, std::string_view /*text*/, int /*cursor*/) {}
    virtual void KeyPressed(Node&, SDL_Keycode, Uint16 /*mods*/) {}
};

}  // namespace qm::ui
