#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/node.h"
#include "ui/text.h"
#include "ui/widget.h"

namespace qm::ui {

// Text, laid out to the node's width; rasterised only when it changes.
class Label final : public Widget {
public:
    enum class VAlign { Top, Middle, Bottom };
    Label() = default;
    const char* Kind() const override { return "Label"; }
    explicit Label(std::string initial, TextStyle textStyle = {})
        : text(std::move(initial)), style(textStyle) {}

    std::string text;
    TextStyle style;
    VAlign valign = VAlign::Top;

    std::optional<float> PreferredHeight(FrameContext& ctx, Node& node, float width) override;
    void Draw(DrawContext& ctx, const Node& node) override;

    // The laid-out text's size, as last drawn or measured.
    float TextWidth() const { return image_.width(); }
    float TextHeight() const { return image_.height(); }

private:
    TextImage image_;
};

// A picture (by its resource path), or a plain colour when it has none; filled from the left
// up to fillAmount.
class Image final : public Widget {
public:
    Image() = default;
    const char* Kind() const override { return "Image"; }
    explicit Image(Color fill, float cornerRadius = 0) : color(fill), radius(cornerRadius) {}

    std::string picture;  // resource path, as the tables give it; empty for a colour
    Color color;          // tint of the picture, or the colour
    float fillAmount = 1;
    float radius = 0;
    bool preserveAspect = false;
    float shadow = 0;  // spread of a soft shadow, 0 for none
    Color shadowColor{0, 0, 0, 70};
    Color border{0, 0, 0, 0};
    float borderWidth = 0;

    void Draw(DrawContext& ctx, const Node& node) override;
};

// A pressable surface; the node's onClick runs when it is released over it.
class Button final : public Widget {
public:
    explicit Button(Color base = palette::kWood, float cornerRadius = 8)
        : normal(base), radius(cornerRadius) {}
    const char* Kind() const override { return "Button"; }

    Color normal;
    Color hover{0, 0, 0, 0};  // transparent: a lighter `normal`
    Color pressed{0, 0, 0, 0};
    Color disabled{150, 140, 130, 255};
    float radius;
    Color border{0, 0, 0, 0};
    float borderWidth = 0;

    bool TakesPointer() const override { return true; }
    void PointerDown(Node&, Point) override { down_ = true; }
    void PointerMove(Node& node, Point p) override { over_ = node.rect().Contains(p); }
    void PointerUp(Node&, Point, bool) override { down_ = false; }
    void Update(FrameContext& ctx, Node& node) override;
    void Draw(DrawContext& ctx, const Node& node) override;

private:
    bool down_ = false;
    bool over_ = false;
    bool hovered_ = false;
};

// A value from 0 to 1 chosen by dragging a knob along a track.
class Slider final : public Widget {
public:
    const char* Kind() const override { return "Slider"; }
    float value = 0;
    std::function<void(float)> onChange;
    Color track{0, 0, 0, 60};
    Color fill = palette::kGold;
    Color knob = palette::kWood;

    void SetValue(float v, bool notify = false);
    bool TakesPointer() const override { return true; }
    void PointerDown(Node& node, Point p) override { Follow(node, p); }
    void PointerMove(Node& node, Point p) override {
        if (dragging_) Follow(node, p);
    }
    void PointerUp(Node&, Point, bool) override { dragging_ = false; }
    void Draw(DrawContext& ctx, const Node& node) override;

private:
    void Follow(Node& node, Point p);
    bool dragging_ = false;
};

// One line of text typed by the player, with the text an input method is composing.
class TextInput final : public Widget {
public:
    const char* Kind() const override { return "TextInput"; }
    std::string text;
    std::string placeholder = "请输入...";
    TextStyle style;
    std::size_t maxBytes = 256;
    std::function<void(const std::string&)> onChange;
    std::function<void(const std::string&)> onSubmit;

    bool focused() const { return focused_; }
    const std::string& composition() const { return composition_; }

    bool TakesPointer() const override { return true; }
    bool Focusable() const override { return true; }
    void FocusChanged(Node& node, bool focused) override;
    void TextTyped(Node& node, std::string_view typed) override;
    void TextComposing(Node& node, std::string_view composing, int cursor) override;
    void KeyPressed(Node& node, SDL_Keycode key, Uint16 mods) override;
    void Update(FrameContext& ctx, Node& node) override;
    void Draw(DrawContext& ctx, const Node& node) override;

private:
    void Insert(std::string_view typed);
    bool focused_ = false;
    std::string composition_;
    float blink_ = 0;
    TextImage textImage_;
    TextImage compositionImage_;
    TextImage placeholderImage_;
};

// A choice from a list that opens below the button.
class Dropdown final : public Widget {
public:
    const char* Kind() const override { return "Dropdown"; }
    std::vector<std::string> options;
    int value = 0;
    std::function<void(int)> onChange;
    TextStyle style;

    bool TakesPointer() const override { return true; }
    void PointerUp(Node& node, Point p, bool over) override;
    void Draw(DrawContext& ctx, const Node& node) override;
    bool open() const { return list_ != nullptr; }
    void Close();

private:
    void Open(Node& node);
    Node* list_ = nullptr;
    TextImage label_;
};

// Content taller than its node, moved by the wheel or by dragging; the node's first child
// named "Content" scrolls (fit its height to what it holds).
class ScrollArea final : public Widget {
public:
    const char* Kind() const override { return "ScrollArea"; }
    float offset = 0;  // pixels scrolled down
    float wheelStep = 48;
    float maxHeight = 0;  // for a node that fits its height: the content's, up to this

    std::optional<float> PreferredHeight(FrameContext& ctx, Node& node, float width) override;
    bool TakesPointer() const override { return true; }
    void PointerDown(Node&, Point p) override;
    void PointerMove(Node&, Point p) override;
    void PointerUp(Node&, Point, bool) override { dragging_ = false; }
    bool Wheel(Node& node, float dy) override;
    void Update(FrameContext& ctx, Node& node) override;
    void DrawOver(DrawContext& ctx, const Node& node) override;
    float MaxOffset(const Node& node) const;

private:
    bool dragging_ = false;
    float lastY_ = 0;
};

// A fill bar: value of maxValue.
class ProgressBar final : public Widget {
public:
    const char* Kind() const override { return "ProgressBar"; }
    int maxValue = 1;
    int value = 0;
    Color back{0, 0, 0, 80};
    Color bar = palette::kLeaf;
    float radius = 4;

    void SetValue(int val, int max = -1);
    void SetValue(float val, int max = -1);
    float fill() const { return fill_; }
    void Draw(DrawContext& ctx, const Node& node) override;

private:
    float fill_ = 0;
};

}  // namespace qm::ui
