#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/node.h"
#include "ui/text.h"
#include "ui/theme.h"
#include "ui/widget.h"

namespace qm::ui {

// Text, laid out to the node's width; rasterised only when it changes.
class Label final : public Widget {
public:
    enum class VAlign { Top, Middle, Bottom };
    Label() = default;
    explicit Label(std::string initial, TextStyle textStyle = {})
        : text(std::move(initial)), style(textStyle) {}

    std::string text;
    TextStyle style;
    VAlign valign = VAlign::Top;
    bool flash = false;  // a changed text glows for a moment (a figure that moved)
    static constexpr float kFlashSeconds = 0.8f;

    const char* Kind() const override { return "Label"; }
    void Update(FrameContext& ctx, Node& node) override;
    // How much of its glow a flashing label has left, 1 to 0.
    float glow() const { return glow_ / kFlashSeconds; }
    // The text's size at the offered width; an empty text keeps one line's height.
    std::optional<Size> Measure(FrameContext& ctx, Node& node, float width) override;
    void Draw(DrawContext& ctx, const Node& node) override;

    // The laid-out text's size, as last drawn.
    float TextWidth() const { return image_.width(); }
    float TextHeight() const { return image_.height(); }
    // Where the text was last drawn inside the node.
    Rect TextRect(const Node& node) const;

private:
    TextImage image_;
    std::string seen_;  // the text the glow compares with
    bool seenAny_ = false;
    float glow_ = 0;
    struct Measured {
        std::string text;
        TextStyle style;
        float width = -1;
        float scale = 0;
        Size size;
    } measured_;
};

// A picture (by its resource path), or a plain colour when it has none; filled from the left
// up to fillAmount.
class Image final : public Widget {
public:
    Image() = default;
    explicit Image(Color fill, float cornerRadius = 0) : color(fill), radius(cornerRadius) {}
    explicit Image(const SurfaceStyle& look) { SetLook(look); }

    std::string picture;  // resource path, as the tables give it; empty for a colour
    Color color;          // tint of the picture, or the colour
    float fillAmount = 1;
    float radius = 0;
    bool preserveAspect = false;
    bool flipX = false;  // the picture mirrored, for a fighter facing left
    float shadow = 0;    // spread of a soft shadow, 0 for none
    Color shadowColor{0, 0, 0, 70};
    Color border{0, 0, 0, 0};
    float borderWidth = 0;
    Bevel bevel;  // a plain colour's lit top and shaded bottom
    Color rim{0, 0, 0, 0};
    float rimInset = 0;
    Color grain{0, 0, 0, 0};
    // Drawn moved by offset and scaled about its centre (animations); the layout never sees
    // them, and the picture is made at the laid-out size.
    Point offset{0, 0};
    float scale = 1;

    void SetLook(const SurfaceStyle& look);
    const char* Kind() const override { return "Image"; }
    void Draw(DrawContext& ctx, const Node& node) override;
};

// A pressable surface; the node's onClick runs when it is released over it. Its label (the
// first child's Label) follows its look, greyed while the node is not interactable.
class Button final : public Widget {
public:
    Button() : Button(Theme::Default().button(Theme::ButtonLook::Primary)) {}
    explicit Button(const ButtonStyle& look) : style(look) {}

    ButtonStyle style;
    // Live follows the pointer; the others hold a state (to show a look in every state).
    enum class Pose { Live, Hover, Pressed } pose = Pose::Live;

    const char* Kind() const override { return "Button"; }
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

// A value from minValue to maxValue chosen by dragging a knob along a track.
class Slider final : public Widget {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    std::function<void(float)> onChange;

    // Clamped (and rounded, for whole numbers); onChange runs when notify is set and the
    // value changed.
    void SetValue(float v, bool notify = false);
    float Fraction() const;
    const char* Kind() const override { return "Slider"; }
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
    std::string text;
    std::string placeholder = "请输入...";
    std::size_t maxBytes = 256;
    bool masked = false;  // shows a dot for each character (passwords)
    // Takes only what an e-mail address is written with: no blanks, no wide characters, one @.
    bool email = false;
    std::function<void(const std::string&)> onChange;
    std::function<void(const std::string&)> onSubmit;

    bool focused() const { return focused_; }
    const std::string& composition() const { return composition_; }

    const char* Kind() const override { return "TextInput"; }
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
    std::string Shown(const std::string& typed) const;
    float DrawTyped(DrawContext& ctx, const Rect& inner, const TextStyle& one);
    bool focused_ = false;
    std::string composition_;
    float blink_ = 0;
    TextImage textImage_;
    TextImage compositionImage_;
    TextImage placeholderImage_;
};

// A choice from a list that opens below it. The open list lives under the interface root and
// closes when the drop-down goes.
class Dropdown final : public Widget {
public:
    Dropdown() = default;
    ~Dropdown() override;
    Dropdown(const Dropdown&) = delete;
    Dropdown& operator=(const Dropdown&) = delete;

    std::vector<std::string> options;
    int value = 0;
    std::function<void(int)> onChange;

    const char* Kind() const override { return "Dropdown"; }
    bool TakesPointer() const override { return true; }
    void PointerUp(Node& node, Point p, bool over) override;
    void Update(FrameContext& ctx, Node& node) override;
    void Draw(DrawContext& ctx, const Node& node) override;
    bool open() const { return static_cast<bool>(list_); }
    void Close();
    void Choose(int choice);
    // The open list's layer, while it is open.
    Node* list() const { return list_.get(); }

private:
    void Open(Node& node);
    NodeRef list_;
    TextImage label_;
};

// Content taller than its node, moved by the wheel or by dragging. The children are laid out
// from the node's top moved up by the offset; fit the content's height to what it holds.
class ScrollArea final : public Widget {
public:
    float offset = 0;  // pixels scrolled down
    float wheelStep = 48;
    bool followEnd = false;  // keeps the end in view as content grows (a log), until scrolled up
    std::optional<SurfaceStyle> surface;  // drawn behind the content

    const char* Kind() const override { return "ScrollArea"; }
    bool TakesPointer() const override { return true; }
    void PointerDown(Node&, Point p) override;
    void PointerMove(Node&, Point p) override;
    void PointerUp(Node&, Point, bool) override { dragging_ = false; }
    bool Wheel(Node& node, float dy) override;
    void Update(FrameContext& ctx, Node& node) override;
    void Draw(DrawContext& ctx, const Node& node) override;
    void DrawOver(DrawContext& ctx, const Node& node) override;
    // How far the content reaches below the node, as last laid out.
    float MaxOffset(const Node& node) const;

private:
    void Moved(const Node& node);
    bool dragging_ = false;
    bool atEnd_ = true;
    float lastY_ = 0;
};

// A fill bar: value of maxValue.
class ProgressBar final : public Widget {
public:
    int maxValue = 1;
    int value = 0;
    Color back = Theme::Default().progress.back;
    Color bar = Theme::Default().progress.bar;
    float radius = Theme::Default().progress.radius;

    void SetValue(int val, int max = -1);
    void SetValue(float val, int max = -1);
    float fill() const { return fill_; }
    const char* Kind() const override { return "ProgressBar"; }
    void Draw(DrawContext& ctx, const Node& node) override;

private:
    float fill_ = 0;
};

}  // namespace qm::ui
