/*
 * Gives the tree's nodes their look and their response to input, from plain labels and pictures to
 * text fields, drop-downs and scroll areas. Input handlers and setters change a widget's own
 * state, Update advances what depends on time or on the rest of the interface, and Draw paints
 * that state into the rectangle layout gave the node, applying the context's opacity to its
 * colours. Text goes through image members that are brought up to date just before drawing, so
 * their sizes may be read only after that. An open drop-down reaches beyond its own node: it
 * builds a layer of nodes under the canvas and keeps a handle to it, which has to be released when
 * the drop-down closes or dies.
 */
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "core/util/numbers.h"
#include "ui/graphics.h"
#include "ui/interface.h"
#include "ui/pictures.h"

namespace qm::ui {
namespace {

// Judges one byte by itself, so it says nothing about the shape of an address. Bytes above 127
// match none of the tests and are refused; allowing just one '@' is left to TextInput::Insert.
bool EmailCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view(".@_+-!#$%&'*/=?^`{|}~").find(c) != std::string_view::npos;
}

// Drops the last UTF-8 character.
void PopCharacter(std::string& s) {
    // Continuation bytes have the form 10xxxxxx and are removed until the byte that starts the
    // character has gone too. For "é" (C3 A9), A9 is dropped and the loop goes on, then C3 is
    // dropped and it stops. Removing a single byte would leave broken UTF-8 behind.
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Counts the bytes that start a character, so "é1" is three bytes but gives 2. The mask also
// discards the sign bits a negative char gains when it widens to int.
std::size_t CharacterCount(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Left and Top are the starting values that the other cases replace. Only the position is rounded,
// which keeps text on whole units: a 33-wide text centred in a box at x 10, 100 wide, lands on
// 43.5 and moves to 44. Content larger than its box overhangs both sides when centred.
Rect Aligned(const Rect& box, float w, float h, TextStyle::Align align, Label::VAlign valign) {
    float x = box.x;
    if (align == TextStyle::Align::Center) x = box.x + (box.w - w) / 2;
    if (align == TextStyle::Align::Right) x = box.Right() - w;
    float y = box.y;
    if (valign == Label::VAlign::Middle) y = box.y + (box.h - h) / 2;
    if (valign == Label::VAlign::Bottom) y = box.Bottom() - h;
    return {std::round(x), std::round(y), w, h};
}

TextStyle OneLine(TextStyle s) {
    s.wrap = false;
    return s;
}

// What lies on a plain surface: faint grain lines along wood, the lit top and shaded bottom
// edges (swapped when pressed), and an inner rim, all kept clear of the rounded corners.
struct Finish {
    Bevel bevel;
    Color rim{0, 0, 0, 0};
    float rimInset = 0;
    Color grain{0, 0, 0, 0};
};

void DrawFinish(Graphics& g, const Rect& r, float radius, const Finish& f, float o, bool pressed) {
    // The edge lines are straight, so they start where the corner's curve is nearly over: a radius
    // of 8 gives 5.6, and small radii still get 2.
    const float inset = std::max(radius * 0.7f, 2.0f);
    const float w = r.w - 2 * inset;
    if (w <= 0 || r.h < 8) return;
    // Near the edges, clear of a text in the middle.
    if (f.grain.a > 0 && r.h >= 40) {
        // The two lines differ in length, 55% and 80% of the width, so they do not look like a
        // frame. On a surface 40 high they fall 6 and 34 below its top.
        for (const float at : {0.16f, 0.84f}) {
            const float y = std::round(r.y + r.h * at);
            g.FillRect({r.x + inset + w * 0.05f, y, w * (at < 0.5f ? 0.55f : 0.8f), 1},
                       f.grain.WithAlpha(o * 0.8f));
        }
    }
    const Color top = pressed ? f.bevel.dark : f.bevel.light;
    const Color bottom = pressed ? f.bevel.light : f.bevel.dark;
    const float bw = f.bevel.width;
    if (top.a > 0) g.FillRect({r.x + inset, r.y + 1, w, bw}, top.WithAlpha(o));
    if (bottom.a > 0) g.FillRect({r.x + inset, r.Bottom() - 1 - bw, w, bw}, bottom.WithAlpha(o));
    // With more than four insets in each direction, the inner frame keeps over half of the
    // surface's width and height; on smaller ones it is left out.
    if (f.rim.a > 0 && f.rimInset > 0 && r.w > 4 * f.rimInset && r.h > 4 * f.rimInset) {
        g.StrokeRect(r.Inset(f.rimInset), f.rim.WithAlpha(o), 1);
    }
}

}  // namespace

// ---- Label

std::optional<Size> Label::Measure(FrameContext& ctx, Node&, float width) {
    // Measuring is repeated only when the text, style, width or pixel scale differs from the
    // stored one. Anything new that affects the size must join both this test and the copies
    // below, or a stale size is returned.
    Measured& m = measured_;
    if (m.width != width || m.scale != ctx.pixelScale || !(m.style == style) || m.text != text) {
        m.text = text;
        m.style = style;
        m.width = width;
        m.scale = ctx.pixelScale;
        m.size = MeasureText(ctx.fonts, text, style, width, ctx.pixelScale);
        // An empty text keeps its line, so a label filled later does not move its neighbours.
        m.size.h = std::max(m.size.h, static_cast<float>(style.size) * style.lineSpacing);
    }
    return m.size;
}

void Label::Update(FrameContext& ctx, Node&) {
    // The old glow fades before the text is compared, so a change found in this frame starts with
    // the full kFlashSeconds. While flash is off, seen_ stays as it was.
    glow_ = std::max(0.0f, glow_ - ctx.dt);
    if (!flash || text == seen_) return;
    if (seenAny_) glow_ = kFlashSeconds;  // the first text is no change
    seen_ = text;
    seenAny_ = true;
}

// Takes its size from image_, so Draw must update the image before asking for this rectangle.
Rect Label::TextRect(const Node& node) const {
    return Aligned(node.rect(), image_.width(), image_.height(), style.align, valign);
}

void Label::Draw(DrawContext& ctx, const Node& node) {
    const Rect r = node.rect();
    image_.Update(ctx.graphics.renderer(), ctx.fonts, text, style, r.w, ctx.graphics.pixelScale());
    if (!image_.texture()) return;
    if (glow_ > 0) {
        // The negative inset widens the glow by 3 on each side. It is painted before the text so
        // that it lies behind it.
        const Rect behind = TextRect(node).Inset(-3);
        // At most half covering, so light text on a dark band stays readable through it.
        constexpr float kGlowMost = 0.5f;
        ctx.graphics.FillRect(
            behind, ctx.theme.palette.highlight.WithAlpha(ctx.opacity * glow() * kGlowMost), 4);
    }
    ctx.graphics.DrawTexture(image_.texture(), TextRect(node),
                             Color{255, 255, 255, 255}.WithAlpha(ctx.opacity));
}

// ---- Image

void Image::SetLook(const SurfaceStyle& look) {
    // Copies the whole surface style but leaves the picture, scale, offset and fill amount alone.
    // A field added to SurfaceStyle must be copied here too, or images will ignore it.
    color = look.fill;
    radius = look.radius;
    shadow = look.shadow;
    shadowColor = look.shadowColor;
    border = look.border;
    borderWidth = look.borderWidth;
    bevel = look.bevel;
    rim = look.rim;
    rimInset = look.rimInset;
    grain = look.grain;
}

void Image::Draw(DrawContext& ctx, const Node& node) {
    const Rect laid = node.rect();
    // A scale that is infinite or not a number counts as 1, and a negative one as 0, which draws
    // nothing.
    const float grow = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
    if (grow <= 0) return;
    // Grows or shrinks about the centre without touching the node's layout: a width of 100 at
    // scale 1.2 becomes 120 and starts 10 further left.
    const Rect r{laid.x + laid.w * (1 - grow) / 2 + offset.x,
                 laid.y + laid.h * (1 - grow) / 2 + offset.y, laid.w * grow, laid.h * grow};
    if (shadow > 0) ctx.graphics.Shadow(r, radius, shadow, shadowColor.WithAlpha(ctx.opacity));
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (picture.empty()) {
        ctx.graphics.FillRect({r.x, r.y, r.w * fill, r.h}, color.WithAlpha(ctx.opacity), radius);
        // The finish spans the whole rectangle, so on a partly filled surface its lines would run
        // past the fill.
        if (fill >= 1) {
            DrawFinish(ctx.graphics, r, radius, {bevel, rim, rimInset, grain}, ctx.opacity, false);
        }
    } else {
        const float s = ctx.graphics.pixelScale();
        Rect dst = r;
        // The size requested comes from the laid-out rectangle, not the scaled one, so an animated
        // scale asks for the same texture size in each frame.
        SDL_Texture* texture =
            ctx.pictures.Texture(picture, static_cast<int>(std::ceil(laid.w * s)),
                                 static_cast<int>(std::ceil(laid.h * s)));
        if (texture) {
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            const auto fw = static_cast<float>(tw), fh = static_cast<float>(th);
            if (preserveAspect && tw > 0 && th > 0) {
                // The smaller ratio makes the whole picture fit, and the spare room is split
                // evenly. A 200 by 100 texture in a 100 by 100 box gets k = 0.5 and is drawn 100
                // by 50, 25 below the top.
                const float k = std::min(r.w / fw, r.h / fh);
                dst = {r.x + (r.w - fw * k) / 2, r.y + (r.h - fh * k) / 2, fw * k, fh * k};
            }
            // Source and target are cut by the same fraction, so a partial fill reveals part of
            // the picture instead of squeezing it: at 0.25, a texture 200 wide shows its first 50
            // columns. The source keeps at least one column.
            const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(fw * fill))), th};
            dst.w *= fill;
            ctx.graphics.DrawTexture(texture, dst, color.WithAlpha(ctx.opacity), &src, flipX);
        }
    }
    if (borderWidth > 0 && border.a > 0) {
        ctx.graphics.StrokeRect(r, border.WithAlpha(ctx.opacity), borderWidth);
    }
}

// ---- Button

void Button::Update(FrameContext& ctx, Node& node) {
    // Remembered here because the drawing context has no access to the interface.
    hovered_ = ctx.ui.hovered() == &node;
    // The label follows the look, so a disabled button reads as one.
    for (const auto& c : node.children()) {
        if (auto* label = c->As<Label>()) {
            // Written in each frame to the first label child only, so a colour set directly on
            // that label does not last; set it in the button's style.
            label->style.color = node.interactable ? style.label.color : style.disabledLabel;
            break;
        }
    }
}

void Button::Draw(DrawContext& ctx, const Node& node) {
    Color c = style.fill;
    // A pose other than Live fixes the appearance whatever the pointer does. In Live, dragging off
    // the button while holding it down ends the pressed look. A disabled node overrides both.
    const bool pressed = pose == Pose::Pressed || (pose == Pose::Live && down_ && over_);
    if (!node.interactable) {
        c = style.disabled;
    } else if (pressed) {
        c = style.pressed;
    } else if (pose == Pose::Hover || (pose == Pose::Live && hovered_)) {
        c = style.hover;
    }
    const Rect r = node.rect();
    Rect face = r;
    float faceRadius = style.radius;
    if (style.borderWidth > 0 && style.border.a > 0) {
        // A rounded border: the border's colour, and the face inset on it.
        ctx.graphics.FillRect(r, style.border.WithAlpha(ctx.opacity), style.radius);
        face = r.Inset(style.borderWidth);
        // Reducing the radius by the border's width keeps both curves parallel: radius 8 with a
        // border of 2 gives a face radius of 6.
        faceRadius = std::max(0.0f, style.radius - style.borderWidth);
    }
    ctx.graphics.FillRect(face, c.WithAlpha(ctx.opacity), faceRadius);
    if (node.interactable) {
        DrawFinish(ctx.graphics, face, faceRadius, {style.bevel, {}, 0, style.grain}, ctx.opacity,
                   pressed);
    }
}

// ---- Slider

void Slider::SetValue(float v, bool notify) {
    // The limits are sorted because std::clamp needs the lower one first, and a slider may run
    // from high to low.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, so it becomes the lower limit.
    float clamped = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    if (wholeNumbers) clamped = std::round(clamped);
    const bool changed = clamped != value;
    // Stored before the callback, so a handler that reads value sees the new one. Setting the same
    // value again calls nothing.
    value = clamped;
    if (notify && changed && onChange) onChange(value);
}

float Slider::Fraction() const {
    const float span = maxValue - minValue;
    // Dividing by the signed span also works for a reversed slider: from 10 to 0, a value of 2
    // gives -8 / -10 = 0.8. Equal limits put the knob at the start.
    return span != 0 ? std::clamp((value - minValue) / span, 0.0f, 1.0f) : 0.0f;
}

void Slider::Follow(Node& node, Point p) {
    dragging_ = true;
    const Rect r = node.rect();
    const float knobSize = r.h;
    // The knob is as wide as the slider is high, and its centre travels only the remaining width.
    // At 200 by 20 that is 180, so a pointer 100 from the left gives (100 - 10) / 180 = 0.5. The
    // minimum of 1 prevents a division by zero.
    const float usable = std::max(1.0f, r.w - knobSize);
    const float t = std::clamp((p.x - r.x - knobSize / 2) / usable, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue), true);
}

void Slider::Draw(DrawContext& ctx, const Node& node) {
    const SliderStyle& look = ctx.theme.slider;
    const float o = ctx.opacity;
    const Rect r = node.rect();
    const float knobSize = r.h;
    const float trackH = std::max(4.0f, r.h / 4);
    const float t = Fraction();
    // The track begins and ends where the knob's centre can reach, matching the arithmetic in
    // Follow; change the two together.
    const Rect trackRect{r.x + knobSize / 2, r.y + (r.h - trackH) / 2, r.w - knobSize, trackH};
    ctx.graphics.FillRect(trackRect, look.track.WithAlpha(o), trackH / 2);
    ctx.graphics.FillRect({trackRect.x, trackRect.y, trackRect.w * t, trackH},
                          look.fill.WithAlpha(o), trackH / 2);
    const float kx = r.x + (r.w - knobSize) * t;
    ctx.graphics.FillRect({kx, r.y, knobSize, knobSize}, look.knob.WithAlpha(o), knobSize / 2);
    ctx.graphics.FillRect(Rect{kx, r.y, knobSize, knobSize}.Inset(knobSize * 0.3f),
                          look.knobInner.WithAlpha(o), knobSize * 0.2f);
}

// ---- TextInput

void TextInput::FocusChanged(Node& node, bool focused) {
    focused_ = focused;
    // Unfinished composition is dropped both on gaining and on losing the focus; it never became
    // part of text.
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
    // Starts from the text already there, so a second '@' is refused across separate insertions as
    // well as within one: "a@b@c" becomes "a@bc".
    bool at = text.find('@') != std::string::npos;
    for (const char c : typed) {
        if (c == '\n' || c == '\r' || c == '\t') continue;  // one line
        if (email) {
            // Bytes of a wide character are not ASCII and go with it.
            if (!EmailCharacter(c) || (c == '@' && at)) continue;
            at = at || c == '@';
        }
        add += c;
    }
    // The addition goes in whole or not at all. The limit is in bytes, and cutting at it could
    // split a UTF-8 character.
    if (text.size() + add.size() > maxBytes) return;
    text += add;
    if (onChange) onChange(text);
}

void TextInput::TextTyped(Node&, std::string_view typed) {
    // The committed text takes the place of what was being composed; keeping both would show it
    // twice.
    composition_.clear();
    Insert(typed);
    blink_ = 0;
}

void TextInput::TextComposing(Node&, std::string_view composing, int) {
    // Kept apart from text, so onChange and onSubmit do not see it until it is committed.
    composition_ = std::string(composing);
}

void TextInput::KeyPressed(Node&, SDL_Keycode key, Uint16) {
    // During composition, Backspace leaves the committed text alone.
    if (key == SDLK_BACKSPACE && composition_.empty() && !text.empty()) {
        PopCharacter(text);
        if (onChange) onChange(text);
    } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && onSubmit) {
        onSubmit(text);
    }
    // Restarting the blink keeps the caret visible just after a key.
    blink_ = 0;
}

void TextInput::Update(FrameContext& ctx, Node&) {
    blink_ += ctx.dt;
}

// A masked field shows a dot for each character, also of what is being composed.
std::string TextInput::Shown(const std::string& typed) const {
    if (!masked) return typed;
    std::string dots;
    for (std::size_t i = CharacterCount(typed); i > 0; --i)
        dots += "•";
    return dots;
}

// The typed text and what is being composed after it; returns where the caret goes.
float TextInput::DrawTyped(DrawContext& ctx, const Rect& inner, const TextStyle& one) {
    const float o = ctx.opacity;
    SDL_Renderer* renderer = ctx.graphics.renderer();
    const float scale = ctx.graphics.pixelScale();
    float x = inner.x;
    textImage_.Update(renderer, ctx.fonts, Shown(text), one, 0, scale);
    // Keep the end of a long text in view.
    const float total = textImage_.width();
    // Once the text is wider than 90% of the field, its end is pinned there. In a field 200 wide,
    // a text of 250 starts 70 to the left and ends at 180, leaving room for the caret; the clip
    // set in Draw hides the overhang.
    if (total > inner.w * 0.9f) x = inner.x + inner.w * 0.9f - total;
    if (textImage_.texture()) {
        const Rect at = Aligned({x, inner.y, total, inner.h}, total, textImage_.height(),
                                TextStyle::Align::Left, Label::VAlign::Middle);
        ctx.graphics.DrawTexture(textImage_.texture(), at, Color{}.WithAlpha(o));
    }
    x += total;
    if (composition_.empty()) return x;
    compositionImage_.Update(renderer, ctx.fonts, Shown(composition_), one, 0, scale);
    if (!compositionImage_.texture()) return x;
    const Rect at =
        Aligned({x, inner.y, compositionImage_.width(), inner.h}, compositionImage_.width(),
                compositionImage_.height(), TextStyle::Align::Left, Label::VAlign::Middle);
    ctx.graphics.DrawTexture(compositionImage_.texture(), at, Color{}.WithAlpha(o));
    // The underline sets composed text apart from committed text.
    ctx.graphics.FillRect({at.x, at.Bottom(), at.w, 1.5f}, one.color.WithAlpha(o));
    return x + compositionImage_.width();
}

void TextInput::Draw(DrawContext& ctx, const Node& node) {
    const FieldStyle& look = ctx.theme.field;
    const Rect r = node.rect();
    const float o = ctx.opacity;
    ctx.graphics.FillRect(r, look.fill.WithAlpha(o), look.radius);
    ctx.graphics.StrokeRect(r, (focused_ ? look.focusBorder : look.border).WithAlpha(o),
                            focused_ ? look.focusWidth : look.borderWidth);
    const Rect inner{r.x + look.padding, r.y, r.w - 2 * look.padding, r.h};
    const TextStyle one = OneLine(look.text);
    float x = inner.x;
    // Long text may start left of the field, so everything up to the matching PopClip is cut to
    // the inner area. An early return between the two would leave the clip in force.
    ctx.graphics.PushClip(inner);
    if (text.empty() && composition_.empty()) {
        TextStyle hint = one;
        hint.color = look.placeholder;
        placeholderImage_.Update(ctx.graphics.renderer(), ctx.fonts, placeholder, hint, 0,
                                 ctx.graphics.pixelScale());
        if (placeholderImage_.texture()) {
            ctx.graphics.DrawTexture(
                placeholderImage_.texture(),
                Aligned(inner, placeholderImage_.width(), placeholderImage_.height(),
                        TextStyle::Align::Left, Label::VAlign::Middle),
                Color{}.WithAlpha(o));
        }
    } else {
        x = DrawTyped(ctx, inner, one);
    }
    // The caret is shown for the first 0.55 of each second counted by blink_.
    if (focused_ && std::fmod(blink_, 1.0f) < 0.55f) {
        const float h = static_cast<float>(one.size) * 1.2f;
        ctx.graphics.FillRect({x + 1, r.y + (r.h - h) / 2, 1.5f, h}, one.color.WithAlpha(o));
    }
    ctx.graphics.PopClip();
}

// ---- Dropdown

namespace {

// The open list's layer: a click outside the list closes it, and it goes when its drop-down
// does.
class DropdownLayer final : public Widget {
public:
    explicit DropdownLayer(NodeRef owner) : owner_(std::move(owner)) {}
    const char* Kind() const override { return "DropdownLayer"; }
    void Update(FrameContext&, Node& node) override {
        // The layer hangs under the canvas rather than under its drop-down, so it has to notice
        // for itself that its owner was removed or hidden.
        if (!owner_ || !owner_->ShownInTree()) node.Destroy();
    }
    Dropdown* owner() const { return owner_ ? owner_->As<Dropdown>() : nullptr; }

private:
    NodeRef owner_;
};

}  // namespace

Dropdown::~Dropdown() {
    // The list is not a child of this node and would not go with it.
    Close();
}

void Dropdown::PointerUp(Node& node, Point, bool over) {
    if (!over || !node.interactable) return;
    if (open()) {
        Close();
    } else {
        Open(node);
    }
}

void Dropdown::Update(FrameContext&, Node& node) {
    // A drop-down disabled while open must not still accept a choice.
    if (open() && !node.interactable) Close();
}

void Dropdown::Close() {
    if (Node* layer = list_.get()) layer->Destroy();
    list_.reset();
}

void Dropdown::Choose(int choice) {
    // The comparison comes before the assignment, and the list is closed before onChange runs, so
    // the handler finds the final value and no open list. Picking the current option only closes
    // it.
    const bool changed = value != choice;
    value = choice;
    Close();
    if (changed && onChange) onChange(choice);
}

void Dropdown::Open(Node& node) {
    Node* canvas = &node;
    // Climbs to the nearest canvas, or to the root if there is none, so that the list is not
    // confined to the panel holding the drop-down.
    while (canvas->parent() && !canvas->isCanvas)
        canvas = canvas->parent();
    const Theme& theme = node.ui() ? node.ui()->theme() : Theme::Default();
    const FieldStyle& look = theme.field;
    Node& layer = canvas->Add("DropdownLayer");
    layer.Stretch();
    layer.raycastTarget = true;
    layer.modal = true;
    // The click handlers below keep a reference to guard. It belongs to the layer, which is an
    // ancestor of each row using it; moving it elsewhere could leave them with a dangling
    // reference.
    auto& guard = layer.Attach<DropdownLayer>(NodeRef(node));
    layer.onClick = [&guard] {
        if (Dropdown* d = guard.owner()) d->Close();
    };
    list_ = NodeRef(layer);
    const Rect r = node.rect();
    // Rows follow the field's height but are never lower than 32. A field 44 high with 5 options
    // opens a list 220 high, 2 below the field.
    const float rowH = std::max(32.0f, r.h);
    Node& panel = layer.Add("List");
    panel.SetRect(r.x, r.Bottom() + 2, r.w, rowH * static_cast<float>(options.size()));
    panel.raycastTarget = true;
    panel.Attach<Image>(SurfaceStyle::Plain(look.listFill, look.radius, 8));
    for (std::size_t i = 0; i < options.size(); ++i) {
        const int choice = static_cast<int>(i);
        Node& row = panel.Add("Option" + std::to_string(i));
        // Row positions count from the top of the panel, unlike the panel's own, which is taken
        // from the field's rectangle.
        row.SetRect(0, rowH * static_cast<float>(i), r.w, rowH);
        ButtonStyle rowLook;
        rowLook.fill = choice == value ? look.listChosen : look.listFill;
        rowLook.hover = look.listHover;
        rowLook.pressed = look.listChosen;
        rowLook.disabled = look.listFill;
        rowLook.radius = look.radius;
        rowLook.label = look.text;
        rowLook.disabledLabel = look.placeholder;
        row.Attach<Button>(rowLook);
        // Through the handle: the list may outlive its drop-down by a frame.
        row.onClick = [&guard, choice] {
            if (Dropdown* d = guard.owner()) d->Choose(choice);
        };
        Node& text = row.Add("Label");
        text.Stretch(look.padding + 2, 0, look.padding + 2, 0);
        Label& l = text.Attach<Label>(options[i], OneLine(look.text));
        l.valign = Label::VAlign::Middle;
    }
}

void Dropdown::Draw(DrawContext& ctx, const Node& node) {
    const FieldStyle& look = ctx.theme.field;
    const Rect r = node.rect();
    const float o = ctx.opacity;
    ctx.graphics.FillRect(r, look.fill.WithAlpha(o), look.radius);
    ctx.graphics.StrokeRect(r, look.border.WithAlpha(o), look.borderWidth);
    const TextStyle one = OneLine(look.text);
    // A value outside the options, such as -1, shows no text. The conditional yields a temporary
    // string, which this const reference keeps alive to the end of the function.
    const std::string& current = value >= 0 && value < static_cast<int>(options.size())
                                     ? options[static_cast<std::size_t>(value)]
                                     : std::string();
    // Leaves the arrow free: at width 200 and padding 10 the text gets 154 and ends at 166, while
    // the arrow begins at 176.
    const float textW = r.w - 3 * look.padding - 16;
    label_.Update(ctx.graphics.renderer(), ctx.fonts, current, one, textW,
                  ctx.graphics.pixelScale());
    if (label_.texture()) {
        ctx.graphics.DrawTexture(
            label_.texture(),
            Aligned({r.x + look.padding + 2, r.y, textW, r.h}, label_.width(), label_.height(),
                    TextStyle::Align::Left, Label::VAlign::Middle),
            Color{}.WithAlpha(o));
    }
    // The arrow: a small down-pointing triangle of lines.
    const float cx = r.Right() - 18, cy = r.y + r.h / 2;
    // Six one-unit rows shrink from 12 wide to 2, centred on cx.
    for (int i = 0; i < 6; ++i) {
        const auto w = static_cast<float>(6 - i);
        ctx.graphics.FillRect({cx - w, cy - 3 + static_cast<float>(i), 2 * w, 1},
                              one.color.WithAlpha(o));
    }
}

// ---- ScrollArea

float ScrollArea::MaxOffset(const Node& node) const {
    // Starting at the node's own top makes an area without visible children count as having none,
    // rather than giving a stray bottom edge.
    float bottom = node.rect().y;
    for (const auto& c : node.children()) {
        if (c->visible && !c->destroyed()) bottom = std::max(bottom, c->rect().Bottom());
    }
    // The children were placed moved up by the offset in use when they were laid out.
    const float content = bottom + node.scroll.y + node.flow.padding.bottom - node.rect().y;
    return std::max(0.0f, content - node.rect().h);
}

void ScrollArea::PointerDown(Node&, Point p) {
    dragging_ = true;
    lastY_ = p.y;
}

void ScrollArea::Moved(const Node& node) {
    // Recorded only when the user scrolls, so growing content does not clear it and followEnd can
    // stay at the end. The half unit absorbs rounding.
    atEnd_ = offset >= MaxOffset(node) - 0.5f;
}

void ScrollArea::PointerMove(Node& node, Point p) {
    if (!dragging_) return;
    // Content follows the pointer: moving up by 10 raises the offset by 10. Because each step
    // starts from the last position, turning back after hitting a limit takes effect at once.
    offset = std::clamp(offset - (p.y - lastY_), 0.0f, MaxOffset(node));
    lastY_ = p.y;
    Moved(node);
}

bool ScrollArea::Wheel(Node& node, float dy) {
    const float before = offset;
    offset = std::clamp(offset - dy * wheelStep, 0.0f, MaxOffset(node));
    Moved(node);
    // Also true at either limit as long as there is something to scroll, so the wheel counts as
    // used there; false when the content fits.
    return offset != before || MaxOffset(node) > 0;
}

void ScrollArea::Update(FrameContext&, Node& node) {
    node.clipChildren = true;
    const float max = MaxOffset(node);
    // Someone who scrolled to the end stays there as lines are added. Otherwise the offset is
    // kept, and pulled back if the content has shrunk.
    offset = followEnd && atEnd_ ? max : std::clamp(offset, 0.0f, max);
    node.scroll.y = offset;
}

void ScrollArea::Draw(DrawContext& ctx, const Node& node) {
    if (!surface) return;
    const Rect r = node.rect();
    const float o = ctx.opacity;
    if (surface->shadow > 0)
        ctx.graphics.Shadow(r, surface->radius, surface->shadow, surface->shadowColor.WithAlpha(o));
    ctx.graphics.FillRect(r, surface->fill.WithAlpha(o), surface->radius);
    if (surface->borderWidth > 0 && surface->border.a > 0)
        ctx.graphics.StrokeRect(r, surface->border.WithAlpha(o), surface->borderWidth);
}

void ScrollArea::DrawOver(DrawContext& ctx, const Node& node) {
    const float max = MaxOffset(node);
    if (max <= 0) return;
    const Rect r = node.rect();
    const float view = r.h;
    const float content = view + max;
    // The bar's share of the view equals the view's share of the content. With a view of 300 and
    // content of 600 it is 150 high, and an offset of 150 out of 300 puts it 75 down. The minimum
    // of 24 keeps it visible in very long content.
    const float barH = std::max(24.0f, view * view / content);
    const float y = r.y + (view - barH) * (offset / max);
    const Color bar = ctx.theme.scrollBar;
    ctx.graphics.FillRect({r.Right() - 7, r.y + 2, 6, view - 4}, bar.WithAlpha(ctx.opacity * 0.25f),
                          3);
    ctx.graphics.FillRect({r.Right() - 7, y + 2, 6, barH - 4}, bar.WithAlpha(ctx.opacity), 3);
}

// ---- ProgressBar

void ProgressBar::SetValue(int val, int max) {
    // A max of -1 keeps the current maximum.
    if (max != -1) maxValue = max;
    value = val;
    fill_ = static_cast<float>(val) / static_cast<float>(maxValue);
}

void ProgressBar::SetValue(float val, int max) {
    if (max != -1) maxValue = max;
    // The whole number drops the fraction but the bar keeps it: 2.5 of 10 stores 2 and fills 0.25.
    value = TruncateToInt(val);
    fill_ = val / static_cast<float>(maxValue);
}

void ProgressBar::Draw(DrawContext& ctx, const Node& node) {
    const Rect r = node.rect();
    ctx.graphics.FillRect(r, back.WithAlpha(ctx.opacity), radius);
    // A maximum of zero makes fill_ infinite or NaN, which is drawn as an empty bar. A value above
    // the maximum, such as 12 of 10, is drawn as full.
    const float f = std::isfinite(fill_) ? std::clamp(fill_, 0.0f, 1.0f) : 0.0f;
    if (f > 0) ctx.graphics.FillRect({r.x, r.y, r.w * f, r.h}, bar.WithAlpha(ctx.opacity), radius);
}

}  // namespace qm::ui
