#include "ui/theme.h"

#include <cmath>

namespace qm::ui {
namespace {

std::uint8_t Towards(std::uint8_t v, float target, float amount) {
    const float f = static_cast<float>(v);
    return static_cast<std::uint8_t>(std::lround(f + (target - f) * amount));
}

TextStyle Style(int size, Color color, bool bold = false) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    return s;
}

}  // namespace

Color Lighter(Color c, float amount) {
    return {Towards(c.r, 255, amount), Towards(c.g, 255, amount), Towards(c.b, 255, amount), c.a};
}

Color Darker(Color c, float amount) {
    return {Towards(c.r, 0, amount), Towards(c.g, 0, amount), Towards(c.b, 0, amount), c.a};
}

const Theme& Theme::Default() {
    static const Theme theme;
    return theme;
}

Theme::Theme() {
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

void Theme::SetButtons() {
    const Palette& p = palette;
    auto label = [](Color c) {
        TextStyle s = Style(18, c, true);
        s.align = TextStyle::Align::Center;
        s.wrap = false;
        return s;
    };
    const Color grey{150, 140, 130, 255};
    const Color secondary{214, 192, 158, 255};
    auto button = [this](ButtonLook look, ButtonStyle s) { buttons_[Index(look)] = s; };
    button(ButtonLook::Primary, {p.wood,
                                 Lighter(p.wood, 0.12f),
                                 Darker(p.wood, 0.15f),
                                 grey,
                                 {0, 0, 0, 0},
                                 0,
                                 8,
                                 label(p.cream),
                                 Lighter(grey, 0.6f)});
    button(ButtonLook::Secondary, {secondary,
                                   Lighter(secondary, 0.2f),
                                   Darker(secondary, 0.1f),
                                   Lighter(grey, 0.3f),
                                   {0, 0, 0, 0},
                                   0,
                                   8,
                                   label(p.ink),
                                   Lighter(grey, 0.7f)});
    button(ButtonLook::Danger, {p.brick,
                                Lighter(p.brick, 0.12f),
                                Darker(p.brick, 0.15f),
                                grey,
                                {0, 0, 0, 0},
                                0,
                                8,
                                label(p.cream),
                                Lighter(grey, 0.6f)});
    button(ButtonLook::Tab, {Lighter(p.wood, 0.25f),
                             Lighter(p.wood, 0.35f),
                             p.wood,
                             grey,
                             {0, 0, 0, 0},
                             0,
                             8,
                             label(Lighter(p.cream, 0.2f)),
                             p.cream});
    button(ButtonLook::TabActive, {p.gold, Lighter(p.gold, 0.12f), Darker(p.gold, 0.1f), grey,
                                   p.wood, 2, 8, label(p.ink), p.cream});
    button(ButtonLook::TabDisabled, {Lighter(grey, 0.2f),
                                     Lighter(grey, 0.2f),
                                     Lighter(grey, 0.2f),
                                     Lighter(grey, 0.2f),
                                     {0, 0, 0, 0},
                                     0,
                                     8,
                                     label(Lighter(grey, 0.75f)),
                                     Lighter(grey, 0.75f)});
}

void Theme::SetPanels() {
    const Palette& p = palette;
    auto panel = [this](PanelLook look, SurfaceStyle s) { panels_[Index(look)] = s; };
    panel(PanelLook::Parchment, {p.parchment, 10, 10, {0, 0, 0, 70}});
    panel(PanelLook::Wood, {p.wood, 0, 0, {0, 0, 0, 0}});
    panel(PanelLook::Card, {p.parchment, 8, 18, {0, 0, 0, 110}});
    panel(PanelLook::Inset,
          {Color{255, 250, 238, 255}, 6, 0, {0, 0, 0, 0}, Color{160, 130, 100, 120}, 1});
    panel(PanelLook::Dim, {Color{0, 0, 0, 128}, 0, 0, {0, 0, 0, 0}});
    panel(PanelLook::Toast, {Color{30, 22, 16, 235}, 10, 0, {0, 0, 0, 0}});
    panel(PanelLook::Backdrop, {Color{226, 210, 178, 255}, 0, 0, {0, 0, 0, 0}});
}

void Theme::SetControls() {
    const Palette& p = palette;
    TextStyle fieldText = Style(18, p.ink);
    fieldText.wrap = false;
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
    progress = {Color{0, 0, 0, 80}, p.leaf, 4};
    TextStyle chartLabel = Style(15, p.ink);
    chartLabel.wrap = false;
    chart = {chartLabel,
             p.ink.WithAlpha(0.6f),
             p.ink.WithAlpha(0.12f),
             {p.wood, p.leaf, p.brick, p.sky, p.gold}};
    scrollBar = Color{91, 58, 33, 140};
    focusRing = p.gold;
}

}  // namespace qm::ui
