/*
 * Builds the default look of the interface from one palette. The constructor fills the palette
 * first, because the four Set methods derive their colours from it, and texts, buttons and panels
 * are then stored in tables indexed by role or look. Many styles start as a copy of a finished one
 * with a few fields changed, so the order of statements inside a method matters.
 */
#include "ui/theme.h"

#include <cmath>

namespace qm::ui {
namespace {

// Moves v the given share of the way to target: 100 towards 255 by 0.2 gives 131. The amount has
// to lie between 0 and 1, or the result may not fit the byte.
std::uint8_t Towards(std::uint8_t v, float target, float amount) {
    const float f = static_cast<float>(v);
    return static_cast<std::uint8_t>(std::lround(f + (target - f) * amount));
}

// Fields not set here keep the TextStyle defaults: left-aligned, wrapping, line spacing 1.35.
TextStyle Style(int size, Color color, bool bold = false) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    return s;
}

}  // namespace

// Alpha is kept as it is, so a translucent colour stays equally translucent.
Color Lighter(Color c, float amount) {
    return {Towards(c.r, 255, amount), Towards(c.g, 255, amount), Towards(c.b, 255, amount), c.a};
}

// Scales each channel down: 200 darkened by 0.15 becomes 170.
Color Darker(Color c, float amount) {
    return {Towards(c.r, 0, amount), Towards(c.g, 0, amount), Towards(c.b, 0, amount), c.a};
}

const Theme& Theme::Default() {
    // Built on the first call and shared by all later ones, so references to it stay valid while
    // the program runs.
    static const Theme theme;
    return theme;
}

Theme::Theme() {
    // Values are matched to the palette's fields by position, so a reordered field needs the same
    // change here.
    palette = {palette::kParchment,
               palette::kWood,
               palette::kInk,
               palette::kCream,
               palette::kGold,
               palette::kLeaf,
               palette::kBrick,
               palette::kSky,
               Color{0x6B, 0x5A, 0x48, 0xFF},
               Color{0x8C, 0x6E, 0x50, 0xFF},
               Color{0xF0, 0xD6, 0xA0, 0xFF}};
    SetTexts();
    SetButtons();
    SetPanels();
    SetControls();
}

void Theme::SetTexts() {
    const Palette& p = palette;
    auto text = [this](Text role, TextStyle s) { texts_[Index(role)] = s; };
    text(Text::Title, Style(28, p.ink, true));
    text(Text::Heading, Style(22, p.wood, true));
    text(Text::Body, Style(18, p.ink));
    text(Text::Small, Style(15, p.ink));
    text(Text::OnWood, Style(18, p.cream));
    text(Text::OnWoodTitle, Style(24, p.cream, true));
    text(Text::Numbers, Style(18, p.ink));
    text(Text::Muted, Style(15, p.inkMuted));
    text(Text::Good, Style(18, Darker(p.leaf, 0.25f)));
    text(Text::Bad, Style(18, p.brick));
}

namespace {

// A button of a base colour: lighter when hovered, darker when pressed, lit along its top and
// shaded along its bottom.
ButtonStyle Plank(Color base, Color text, Color grey) {
    // The hover, pressed and bevel colours all follow from base. Callers that want other states
    // overwrite them after the call.
    ButtonStyle b;
    b.fill = base;
    b.hover = Lighter(base, 0.12f);
    b.pressed = Darker(base, 0.15f);
    b.disabled = grey;
    b.radius = 8;
    b.label = Style(18, text, true);
    // Centred and unwrapped, so a label breaks only at its own newlines.
    b.label.align = TextStyle::Align::Center;
    b.label.wrap = false;
    // Dark on the grey, at least 3:1: a disabled label stays readable and may say why it
    // waits (a countdown).
    b.disabledLabel = Darker(grey, 0.6f);
    // For the grey used by SetButtons, (150, 140, 130), the disabled label above comes out as (60,
    // 56, 52).
    b.bevel = {Lighter(base, 0.22f), Darker(base, 0.28f), 2};
    return b;
}

}  // namespace

void Theme::SetButtons() {
    const Palette& p = palette;
    const Color grey{150, 140, 130, 255};
    auto button = [this](ButtonLook look, ButtonStyle s) { buttons_[Index(look)] = s; };
    button(ButtonLook::Primary, Plank(p.wood, p.cream, grey));
    ButtonStyle secondary = Plank(Color{214, 192, 158, 255}, p.ink, Lighter(grey, 0.3f));
    button(ButtonLook::Secondary, secondary);
    button(ButtonLook::Danger, Plank(p.brick, p.cream, grey));
    // Tabs: a chosen one in gold, framed; one that can be chosen in light wood; one that
    // cannot in grey, flat.
    ButtonStyle tab = Plank(Lighter(p.wood, 0.25f), Lighter(p.cream, 0.2f), grey);
    // Replaces the derived states: the fill is already lightened wood, so hovering lightens it
    // further and pressing returns to plain wood.
    tab.hover = Lighter(p.wood, 0.35f);
    tab.pressed = p.wood;
    button(ButtonLook::Tab, tab);
    ButtonStyle chosen = Plank(p.gold, p.ink, grey);
    chosen.border = p.wood;
    chosen.borderWidth = 2;
    button(ButtonLook::TabActive, chosen);
    ButtonStyle locked =
        Plank(Lighter(grey, 0.2f), Darker(Lighter(grey, 0.2f), 0.5f), Lighter(grey, 0.2f));
    // Base and disabled colour are the same grey, so with hover and pressed equal to the fill, and
    // one label colour for both cases, the tab looks alike in every state.
    locked.hover = locked.pressed = locked.fill;
    locked.disabledLabel = locked.label.color;
    locked.bevel = {};
    button(ButtonLook::TabDisabled, locked);
    // Entries and tiles on parchment: a lighter card with a thin frame; chosen, framed in gold.
    ButtonStyle entry = Plank(Lighter(p.parchment, 0.45f), p.ink, Lighter(grey, 0.4f));
    entry.hover = Lighter(p.parchment, 0.7f);
    entry.pressed = Darker(p.parchment, 0.04f);
    entry.border = Darker(p.parchment, 0.22f);
    entry.borderWidth = 1;
    entry.bevel = {Lighter(p.parchment, 0.8f), Darker(p.parchment, 0.08f), 1};
    entry.label.align = TextStyle::Align::Left;
    entry.label.bold = false;
    button(ButtonLook::Entry, entry);
    // Copied only after entry is complete, so it takes over the pressed and disabled colours, the
    // bevel and the left-aligned, regular label.
    ButtonStyle entryChosen = entry;
    // One colour for both, so a chosen entry does not react to hovering.
    entryChosen.fill = entryChosen.hover = Lighter(p.gold, 0.7f);
    entryChosen.border = p.gold;
    entryChosen.borderWidth = 3;
    button(ButtonLook::EntryChosen, entryChosen);
    ButtonStyle tile = entry;
    tile.label.align = TextStyle::Align::Center;
    tile.radius = 10;
    button(ButtonLook::Tile, tile);
    // Starts from entryChosen to get the gold frame, which is why the tile's centring and radius
    // are set again.
    ButtonStyle tileChosen = entryChosen;
    tileChosen.label.align = TextStyle::Align::Center;
    tileChosen.radius = 10;
    button(ButtonLook::TileChosen, tileChosen);
}

void Theme::SetPanels() {
    const Palette& p = palette;
    auto panel = [this](PanelLook look, SurfaceStyle s) { panels_[Index(look)] = s; };
    // Each panel starts from Plain and adds only what sets it apart; fields not assigned keep what
    // Plain gave them.
    SurfaceStyle parchment = SurfaceStyle::Plain(p.parchment, 10, 10);
    parchment.bevel = {Lighter(p.parchment, 0.5f), Darker(p.parchment, 0.08f), 2};
    parchment.rim = Darker(p.parchment, 0.12f);
    parchment.rimInset = 5;
    panel(PanelLook::Parchment, parchment);
    SurfaceStyle wood = SurfaceStyle::Plain(p.wood);
    wood.bevel = {Lighter(p.wood, 0.18f), Darker(p.wood, 0.3f), 2};
    // The grain is a slightly darker shade of the same wood, and this is the only panel here that
    // sets one.
    wood.grain = Darker(p.wood, 0.1f);
    panel(PanelLook::Wood, wood);
    SurfaceStyle card = SurfaceStyle::Plain(p.parchment, 8, 18, {0, 0, 0, 110});
    card.rim = Darker(p.parchment, 0.1f);
    card.rimInset = 5;
    panel(PanelLook::Card, card);
    SurfaceStyle inset = SurfaceStyle::Plain(Color{255, 250, 238, 255}, 6);
    inset.border = Color{160, 130, 100, 120};
    inset.borderWidth = 1;
    panel(PanelLook::Inset, inset);
    // These three are plain fills told apart by alpha: 128 lets about half of what is behind show
    // through, 235 hardly any, and 255 none.
    panel(PanelLook::Dim, SurfaceStyle::Plain(Color{0, 0, 0, 128}));
    panel(PanelLook::Toast, SurfaceStyle::Plain(Color{30, 22, 16, 235}, 10));
    panel(PanelLook::Backdrop, SurfaceStyle::Plain(Color{226, 210, 178, 255}));
}

void Theme::SetControls() {
    const Palette& p = palette;
    TextStyle fieldText = Style(18, p.ink);
    // Keeps the field's text on one line instead of breaking it at the field's width.
    fieldText.wrap = false;
    // Filled by position, like the slider, progress and chart styles below, so the values must
    // follow the order of the fields.
    field = {Color{255, 252, 244, 255},
             Color{140, 110, 80, 255},
             p.gold,
             1,
             2,
             6,
             10,
             fieldText,
             Color{150, 135, 115, 255},
             p.cream,
             Color{245, 226, 186, 255},
             Color{240, 214, 160, 255}};
    slider = {Color{0, 0, 0, 60}, p.gold, p.wood, p.cream};
    progress = {Color{0, 0, 0, 80}, p.leaf, 4, p.gold};
    TextStyle chartLabel = Style(15, p.ink);
    chartLabel.wrap = false;
    // The two translucent inks keep the ink's hue and differ only in strength, 0.6 against 0.12.
    chart = {chartLabel,
             p.ink.WithAlpha(0.6f),
             p.ink.WithAlpha(0.12f),
             {p.wood, p.leaf, p.brick, p.sky, p.gold}};
    scrollBar = Color{91, 58, 33, 140};
    focusRing = p.gold;
}

}  // namespace qm::ui
