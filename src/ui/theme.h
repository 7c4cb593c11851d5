#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/geometry.h"
#include "ui/text.h"

namespace qm::ui {

// A surface: a panel, a card, a band, the dimming behind a pop-up.
// The light comes from the upper left: a lit line along a surface's top, a shaded one along its
// bottom, and a thin inner frame (a rim) on parchment.
struct Bevel {
    Color light{0, 0, 0, 0};
    Color dark{0, 0, 0, 0};
    float width = 2;
};

struct SurfaceStyle {
    Color fill;
    float radius = 8;
    float shadow = 0;  // spread of a soft shadow, 0 for none
    Color shadowColor{0, 0, 0, 70};
    Color border{0, 0, 0, 0};
    float borderWidth = 0;
    Bevel bevel;
    Color rim{0, 0, 0, 0};
    float rimInset = 0;       // the rim's distance from the edge
    Color grain{0, 0, 0, 0};  // faint lines along wood

    // A plain colour, rounded, with an optional shadow.
    static SurfaceStyle Plain(Color colour, float cornerRadius = 0, float shadowSpread = 0,
                              Color shadowColour = {0, 0, 0, 70}) {
        SurfaceStyle s;
        s.fill = colour;
        s.radius = cornerRadius;
        s.shadow = shadowSpread;
        s.shadowColor = shadowColour;
        return s;
    }
};

struct ButtonStyle {
    Color fill;
    Color hover;
    Color pressed;
    Color disabled;
    Color border{0, 0, 0, 0};
    float borderWidth = 0;
    float radius = 8;
    TextStyle label;
    Color disabledLabel;
    Bevel bevel;  // pressed, the light and the shade swap
    Color grain{0, 0, 0, 0};
};

// Text fields and drop-downs.
struct FieldStyle {
    Color fill;
    Color border;
    Color focusBorder;
    float borderWidth = 1;
    float focusWidth = 2;
    float radius = 6;
    float padding = 10;
    TextStyle text;
    Color placeholder;
    Color listFill;  // an open drop-down's list
    Color listHover;
    Color listChosen;
};

struct SliderStyle {
    Color track;
    Color fill;
    Color knob;
    Color knobInner;
};

struct ChartStyle {
    TextStyle label;
    Color axis;
    Color grid;
    std::vector<Color> series;  // taken in turn by series without a colour of their own
};

struct ProgressStyle {
    Color back;
    Color bar;
    float radius = 4;
    Color full{0, 0, 0, 0};  // the bar of one that has reached its end where that matters (a store)
};

// The game's look in one place: every colour, text style and spacing a screen uses comes from
// here, by role.
class Theme {
public:
    enum class Text : std::uint8_t {
        Title,    // 28, the screen's name
        Heading,  // 22, a section on parchment
        Body,     // 18
        Small,    // 15, never smaller
        OnWood,   // 18, cream on the wood bands
        OnWoodTitle,
        Numbers,  // 18, figures in tables and bars
        Muted,    // 15, hints and captions
        Good,     // 18, leaf: gains, success
        Bad,      // 18, brick: losses, refusals
        Count
    };
    enum class ButtonLook : std::uint8_t {
        Primary,
        Secondary,
        Danger,
        Tab,          // a tab that can be chosen
        TabActive,    // the chosen tab
        TabDisabled,  // a tab that cannot be chosen now
        Entry,        // a list entry (a building, a troop, a hero) that can be chosen
        EntryChosen,  // the chosen entry
        Tile,         // a square button showing a picture (the market's goods)
        TileChosen,
        Count
    };
    enum class PanelLook : std::uint8_t {
        Parchment,  // pages and side panels
        Wood,       // headers and title bands
        Card,       // a pop-up's body
        Inset,      // a well inside a panel: logs, lists
        Dim,        // the screen behind a pop-up
        Toast,      // the fading notice
        Backdrop,   // a developer scene's background
        Count
    };

    // The named colours; screens reach them only through the roles above, or through
    // these names for what is drawn from data (a cell's colour, a chart's series).
    struct Palette {
        Color parchment, wood, ink, cream, gold, leaf, brick, sky;
        Color inkMuted, line, highlight;
    };

    static const Theme& Default();

    const TextStyle& text(Text role) const { return texts_[Index(role)]; }
    const ButtonStyle& button(ButtonLook look) const { return buttons_[Index(look)]; }
    const SurfaceStyle& panel(PanelLook look) const { return panels_[Index(look)]; }

    Palette palette;
    FieldStyle field;
    SliderStyle slider;
    ProgressStyle progress;
    ChartStyle chart;
    Color scrollBar;
    Color focusRing;
    float focusWidth = 2;

    // Spacing on an 8-pixel grid.
    float grid = 8;
    float Space(float steps) const { return grid * steps; }
    float buttonHeight = 44;
    float buttonPadding = 16;  // each side of a button's label
    float headerHeight = 56;
    float popupWidth = 560;
    float popupBodyMax = 420;  // a pop-up's text scrolls past this
    float toastWidth = 640;

private:
    template <class E>
    static std::size_t Index(E e) {
        return static_cast<std::size_t>(e);
    }
    std::array<TextStyle, static_cast<std::size_t>(Text::Count)> texts_{};
    std::array<ButtonStyle, static_cast<std::size_t>(ButtonLook::Count)> buttons_{};
    std::array<SurfaceStyle, static_cast<std::size_t>(PanelLook::Count)> panels_{};

    Theme();
    void SetTexts();
    void SetButtons();
    void SetPanels();
    void SetControls();
};

// A colour moved towards white or black by amount (0 to 1).
Color Lighter(Color c, float amount);
Color Darker(Color c, float amount);

}  // namespace qm::ui
