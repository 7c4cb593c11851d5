#include "ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "ui/graphics.h"
#include "ui/interface.h"
#include "ui/pictures.h"

namespace qm::ui {
namespace {

Color Lighter(Color c, float amount) {
    auto up = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * amount); };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

Color Darker(Color c, float amount) {
    auto down = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v * (1 - amount)); };
    return {down(c.r), down(c.g), down(c.b), c.a};
}

// Drops the last UTF-8 character.
void PopCharacter(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

Rect Aligned(const Rect& box, float w, float h, TextStyle::Align align, Label::VAlign valign) {
    float x = box.x;
    if (align == TextStyle::Align::Center) x = box.x + (box.w - w) / 2;
    if (align == TextStyle::Align::Right) x = box.Right() - w;
    float y = box.y;
    if (valign == Label::VAlign::Middle) y = box.y + (box.h - h) / 2;
    if (valign == Label::VAlign::Bottom) y = box.Bottom() - h;
    return {std::round(x), std::round(y), w, h};
}

}  // namespace

// ---- Label

std::optional<float> Label::PreferredHeight(FrameContext& ctx, Node&, float width) {
    image_.Update(ctx.graphics.renderer(), ctx.fonts, text, style, width, ctx.pixelScale);
    return image_.height();
}

void Label::Draw(DrawContext& ctx, const Node& node) {
    const Rect r = node.rect();
    image_.Update(ctx.graphics.renderer(), ctx.fonts, text, style, r.w, ctx.graphics.pixelScale());
    if (!image_.texture()) return;
    const Rect at = Aligned(r, image_.width(), image_.height(), style.align, valign);
    ctx.graphics.DrawTexture(image_.texture(), at,
                             Color{255, 255, 255, 255}.WithAlpha(ctx.opacity));
}

// ---- Image

void Image::Draw(DrawContext& ctx, const Node& node) {
    Rect r = node.rect();
    if (shadow > 0) ctx.graphics.Shadow(r, radius, shadow, shadowColor.WithAlpha(ctx.opacity));
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (picture.empty()) {
        ctx.graphics.FillRect({r.x, r.y, r.w * fill, r.h}, color.WithAlpha(ctx.opacity), radius);
    } else {
        const float s = ctx.graphics.pixelScale();
        Rect dst = r;
        SDL_Texture* texture = ctx.pictures.Texture(picture, static_cast<int>(std::ceil(r.w * s)),
                                                    static_cast<int>(std::ceil(r.h * s)));
        if (texture) {
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            const auto textureW = static_cast<float>(tw);
            const auto textureH = static_cast<float>(th);
            if (preserveAspect && tw > 0 && th > 0) {
                const float k = std::min(r.w / textureW, r.h / textureH);
                dst = {r.x + (r.w - textureW * k) / 2, r.y + (r.h - textureH * k) / 2, textureW * k,
                       textureH * k};
            }
            const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(textureW * fill))),
                               th};
            dst.w *= fill;
            ctx.graphics.DrawTexture(texture, dst, color.WithAlpha(ctx.opacity), &src);
        }
    }
    if (borderWidth > 0 && border.a > 0) {
        ctx.graphics.StrokeRect(r, border.WithAlpha(ctx.opacity), borderWidth);
    }
}

// ---- Button

void Button::Update(FrameContext& ctx, Node& node) {
    hovered_ = ctx.ui.hovered() == &node;
}

void Button::Draw(DrawContext& ctx, const Node& node) {
    Color c = normal;
    if (!node.interactable) {
        c = disabled;
    } else if (down_ && over_) {
        c = pressed.a ? pressed : Darker(normal, 0.15f);
    } else if (hovered_) {
        c = hover.a ? hover : Lighter(normal, 0.12f);
    }
    ctx.graphics.FillRect(node.rect(), c.WithAlpha(ctx.opacity), radius);
    if (borderWidth > 0 && border.a > 0) {
        ctx.graphics.StrokeRect(node.rect(), border.WithAlpha(ctx.opacity), borderWidth);
    }
}

// ---- Slider

void Slider::SetValue(float v, bool notify) {
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    const bool changed = clamped != value;
    value = clamped;
    if (notify && changed && onChange) onChange(value);
}

void Slider::Follow(Node& node, Point p) {
    dragging_ = true;
    const Rect r = node.rect();
    const float knobSize = r.h;
    const float usable = std::max(1.0f, r.w - knobSize);
    SetValue((p.x - r.x - knobSize / 2) / usable, true);
}

void Slider::Draw(DrawContext& ctx, const Node& node) {
    const Rect r = node.rect();
    const float knobSize = r.h;
    const float trackH = std::max(4.0f, r.h / 4);
    const Rect trackRect{r.x + knobSize / 2, r.y + (r.h - trackH) / 2, r.w - knobSize, trackH};
    ctx.graphics.FillRect(trackRect, track.WithAlpha(ctx.opacity), trackH / 2);
    ctx.graphics.FillRect({trackRect.x, trackRect.y, trackRect.w * value, trackH},
                          fill.WithAlpha(ctx.opacity), trackH / 2);
    const float kx = r.x + (r.w - knobSize) * value;
    ctx.graphics.FillRect({kx, r.y, knobSize, knobSize}, knob.WithAlpha(ctx.opacity), knobSize / 2);
    ctx.graphics.FillRect(Rect{kx, r.y, knobSize, knobSize}.Inset(knobSize * 0.3f),
                          palette::kCream.WithAlpha(ctx.opacity), knobSize * 0.2f);
}

// ---- TextInput

void TextInput::FocusChanged(Node& node, bool focused) {
    focused_ = focused;
    composition_.clear();
    blink_ = 0;
    if (focused) {
        SDL_StartTextInput();
        const Rect r = node.rect();
        SDL_Rect area{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                      static_cast<int>(r.h)};
        SDL_SetTextInputRect(&area);
    } else {
        SDL_StopTextInput();
    }
}

void TextInput::Insert(std::string_view typed) {
    std::string add;
    for (const char c : typed) {
        if (c != '\n' && c != '\r' && c != '\t') add += c;  // one line
    }
    if (text.size() + add.size() > maxBytes) return;
    text += add;
    if (onChange) onChange(text);
}

void TextInput::TextTyped(Node&, std::string_view typed) {
    composition_.clear();
    Insert(typed);
    blink_ = 0;
}

void TextInput::TextComposing(Node&, std::string_view composing, int) {
    composition_ = std::string(composing);
}

void TextInput::KeyPressed(Node&, SDL_Keycode key, Uint16) {
    if (key == SDLK_BACKSPACE && composition_.empty() && !text.empty()) {
        PopCharacter(text);
        if (onChange) onChange(text);
    } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && onSubmit) {
        onSubmit(text);
    }
    blink_ = 0;
}

void TextInput::Update(FrameContext& ctx, Node&) {
    blink_ += ctx.dt;
}

void TextInput::Draw(DrawContext& ctx, const Node& node) {
    const Rect r = node.rect();
    const float o = ctx.opacity;
    ctx.graphics.FillRect(r, Color{255, 252, 244, 255}.WithAlpha(o), 6);
    ctx.graphics.StrokeRect(r.Inset(0),
                            (focused_ ? palette::kGold : Color{140, 110, 80, 255}).WithAlpha(o),
                            focused_ ? 2.0f : 1.0f);
    const float padding = 10;
    const Rect inner{r.x + padding, r.y, r.w - 2 * padding, r.h};
    TextStyle one = style;
    one.wrap = false;
    SDL_Renderer* renderer = ctx.graphics.renderer();
    const float scale = ctx.graphics.pixelScale();
    float x = inner.x;
    ctx.graphics.PushClip(inner);
    if (text.empty() && composition_.empty()) {
        TextStyle hint = one;
        hint.color = Color{150, 135, 115, 255};
        placeholderImage_.Update(renderer, ctx.fonts, placeholder, hint, 100000, scale);
        if (placeholderImage_.texture()) {
            ctx.graphics.DrawTexture(
                placeholderImage_.texture(),
                Aligned(inner, placeholderImage_.width(), placeholderImage_.height(),
                        TextStyle::Align::Left, Label::VAlign::Middle),
                Color{}.WithAlpha(o));
        }
    } else {
        textImage_.Update(renderer, ctx.fonts, text, one, 100000, scale);
        // Keep the end of a long text in view.
        const float total = textImage_.width();
        if (total > inner.w * 0.9f) x = inner.x + inner.w * 0.9f - total;
        if (textImage_.texture()) {
            Rect at = Aligned({x, inner.y, total, inner.h}, total, textImage_.height(),
                              TextStyle::Align::Left, Label::VAlign::Middle);
            ctx.graphics.DrawTexture(textImage_.texture(), at, Color{}.WithAlpha(o));
        }
        x += total;
        if (!composition_.empty()) {
            compositionImage_.Update(renderer, ctx.fonts, composition_, one, 100000, scale);
            if (compositionImage_.texture()) {
                Rect at = Aligned({x, inner.y, compositionImage_.width(), inner.h},
                                  compositionImage_.width(), compositionImage_.height(),
                                  TextStyle::Align::Left, Label::VAlign::Middle);
                ctx.graphics.DrawTexture(compositionImage_.texture(), at, Color{}.WithAlpha(o));
                ctx.graphics.FillRect({at.x, at.Bottom(), at.w, 1.5f}, style.color.WithAlpha(o));
                x += compositionImage_.width();
            }
        }
    }
    if (focused_ && std::fmod(blink_, 1.0f) < 0.55f) {
        const float h = static_cast<float>(style.size) * 1.2f;
        ctx.graphics.FillRect({x + 1, r.y + (r.h - h) / 2, 1.5f, h}, style.color.WithAlpha(o));
    }
    ctx.graphics.PopClip();
}

// ---- Dropdown

void Dropdown::PointerUp(Node& node, Point, bool over) {
    if (!over || !node.interactable) return;
    if (open()) {
        Close();
    } else {
        Open(node);
    }
}

void Dropdown::Close() {
    if (list_) list_->Destroy();
    list_ = nullptr;
}

void Dropdown::Open(Node& node) {
    Node* canvas = &node;
    while (canvas->parent() && !canvas->isCanvas)
        canvas = canvas->parent();
    // A layer over everything: a click outside the list closes it.
    Node& layer = canvas->Add("DropdownLayer");
    layer.Stretch();
    layer.raycastTarget = true;
    layer.onClick = [this] { Close(); };
    list_ = &layer;
    const Rect r = node.rect();
    const float rowH = std::max(32.0f, r.h);
    Node& panel = layer.Add("List");
    panel.SetRect(r.x, r.Bottom() + 2, r.w, rowH * static_cast<float>(options.size()));
    panel.raycastTarget = true;
    Image& back = panel.Attach<Image>(palette::kCream, 6);
    back.shadow = 8;
    for (std::size_t i = 0; i < options.size(); ++i) {
        Node& row = panel.Add("Option" + std::to_string(i));
        row.SetRect(0, rowH * static_cast<float>(i), r.w, rowH);
        Button& b = row.Attach<Button>(
            static_cast<int>(i) == value ? Color{240, 214, 160, 255} : palette::kCream, 6);
        b.hover = Color{245, 226, 186, 255};
        const int choice = static_cast<int>(i);
        row.onClick = [this, choice] {
            const bool changed = value != choice;
            value = choice;
            Close();
            if (changed && onChange) onChange(choice);
        };
        Node& text = row.Add("Label");
        text.Stretch(12, 0, 12, 0);
        Label& l = text.Attach<Label>(options[i], style);
        l.valign = Label::VAlign::Middle;
        l.style.wrap = false;
    }
}

void Dropdown::Draw(DrawContext& ctx, const Node& node) {
    const Rect r = node.rect();
    const float o = ctx.opacity;
    ctx.graphics.FillRect(r, Color{255, 252, 244, 255}.WithAlpha(o), 6);
    ctx.graphics.StrokeRect(r, Color{140, 110, 80, 255}.WithAlpha(o), 1);
    TextStyle one = style;
    one.wrap = false;
    const std::string& current = value >= 0 && value < static_cast<int>(options.size())
                                     ? options[static_cast<std::size_t>(value)]
                                     : std::string();
    label_.Update(ctx.graphics.renderer(), ctx.fonts, current, one, r.w - 40,
                  ctx.graphics.pixelScale());
    if (label_.texture()) {
        ctx.graphics.DrawTexture(
            label_.texture(),
            Aligned({r.x + 12, r.y, r.w - 40, r.h}, label_.width(), label_.height(),
                    TextStyle::Align::Left, Label::VAlign::Middle),
            Color{}.WithAlpha(o));
    }
    // The arrow: a small down-pointing triangle of lines.
    const float cx = r.Right() - 18, cy = r.y + r.h / 2;
    for (int i = 0; i < 6; ++i) {
        const float w = static_cast<float>(6 - i);
        ctx.graphics.FillRect({cx - w, cy - 3 + static_cast<float>(i), 2 * w, 1},
                              style.color.WithAlpha(o));
    }
}

// ---- ScrollArea

float ScrollArea::MaxOffset(const Node& node) const {
    for (const auto& c : node.children()) {
        if (c->name == "Content") return std::max(0.0f, c->rect().h - node.rect().h);
    }
    return 0;
}

std::optional<float> ScrollArea::PreferredHeight(FrameContext& ctx, Node& node, float width) {
    if (maxHeight <= 0) return {};
    for (const auto& c : node.children()) {
        if (c->name != "Content") continue;
        // Measure the content at this width; the real layout follows.
        c->Layout({0, 0, width, 0}, ctx);
        return std::min(c->rect().h, maxHeight);
    }
    return {};
}

void ScrollArea::PointerDown(Node&, Point p) {
    dragging_ = true;
    lastY_ = p.y;
}

void ScrollArea::PointerMove(Node& node, Point p) {
    if (!dragging_) return;
    offset = std::clamp(offset - (p.y - lastY_), 0.0f, MaxOffset(node));
    lastY_ = p.y;
}

bool ScrollArea::Wheel(Node& node, float dy) {
    const float before = offset;
    offset = std::clamp(offset - dy * wheelStep, 0.0f, MaxOffset(node));
    return offset != before || MaxOffset(node) > 0;
}

void ScrollArea::Update(FrameContext&, Node& node) {
    node.clipChildren = true;
    offset = std::clamp(offset, 0.0f, MaxOffset(node));
    for (const auto& c : node.children()) {
        if (c->name != "Content") continue;
        const float h = c->anchors.offsetMax.y - c->anchors.offsetMin.y;
        c->anchors.min = {0, 0};
        c->anchors.max = {1, 0};
        c->anchors.offsetMin = {c->anchors.offsetMin.x, -offset};
        c->anchors.offsetMax = {c->anchors.offsetMax.x, -offset + h};
    }
}

void ScrollArea::DrawOver(DrawContext& ctx, const Node& node) {
    const float max = MaxOffset(node);
    if (max <= 0) return;
    const Rect r = node.rect();
    const float view = r.h;
    const float content = view + max;
    const float barH = std::max(24.0f, view * view / content);
    const float y = r.y + (view - barH) * (offset / max);
    ctx.graphics.FillRect({r.Right() - 6, y, 4, barH},
                          Color{91, 58, 33, 140}.WithAlpha(ctx.opacity), 2);
}

// ---- ProgressBar

void ProgressBar::SetValue(int val, int max) {
    if (max != -1) maxValue = max;
    value = val;
    fill_ = static_cast<float>(val) / static_cast<float>(maxValue);
}

void ProgressBar::SetValue(float val, int max) {
    if (max != -1) maxValue = max;
    value = static_cast<int>(val);
    fill_ = val / static_cast<float>(maxValue);
}

void ProgressBar::Draw(DrawContext& ctx, const Node& node) {
    const Rect r = node.rect();
    ctx.graphics.FillRect(r, back.WithAlpha(ctx.opacity), radius);
    const float f = std::isfinite(fill_) ? std::clamp(fill_, 0.0f, 1.0f) : 0.0f;
    if (f > 0) ctx.graphics.FillRect({r.x, r.y, r.w * f, r.h}, bar.WithAlpha(ctx.opacity), radius);
}

}  // namespace qm::ui
