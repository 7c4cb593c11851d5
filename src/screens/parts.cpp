/*
 * Builds small pieces of interface that screens can share, and keeps no state between calls. Most
 * functions return an element for the caller to place in its own layout, with colours and styles
 * taken from the theme; PlaceCityPage instead changes a node that already exists.
 */
#include "screens/parts.h"

#include "ui/widgets.h"

namespace qm::parts {

using namespace ui::layout;
using ui::Theme;

// The hint fills the width the title leaves and is right-aligned, so it ends at the far side of
// the bar.
Element Header(const Theme& theme, std::string title, std::string hint) {
    return Row("Header",
               {Text("Title", Theme::Text::OnWoodTitle, std::move(title)).NoWrap(),
                Text("Hint", Theme::Text::OnWood, std::move(hint)).NoWrap().Right().Fill()})
        .Look(Theme::PanelLook::Wood)
        .At(0, 0, ui::kCanvasWidth, theme.headerHeight)
        .Padding(ui::Insets::Sides(theme.Space(3), 0))
        .Gap(theme.Space(3))
        .Align(ui::Align::Center);
}

Element CardBand(const Theme& theme, std::string title, std::vector<Element> trailing) {
    constexpr float kBandHeight = 52;
    const float radius = theme.panel(Theme::PanelLook::Card).radius;
    std::vector<Element> row;
    // The filling title pushes the trailing elements to the right end, in the order given.
    row.push_back(Text("Title", Theme::Text::OnWoodTitle, std::move(title)).NoWrap().Fill());
    for (Element& e : trailing)
        row.push_back(std::move(e));
    // The wood surface has rounded corners; this plain strip covers its lowest part to square off
    // the bottom ones. With a radius of 12 it would start at 52 - 12 = 40 and run to the foot.
    return Box("Band", {Swatch("Foot", theme.palette.wood).Stretch(0, kBandHeight - radius, 0, 0),
                        Row("BandRow", std::move(row))
                            .Stretch(theme.Space(2.5f), 0, theme.Space(1.5f), 0)
                            .Gap(theme.Space(1.5f))
                            .Align(ui::Align::Center)})
        .With([radius](ui::Node& node, const Theme& t) {
            // Works on a copy of the wood style, so the card's radius applies to this band and not
            // to the theme.
            ui::SurfaceStyle band = t.panel(Theme::PanelLook::Wood);
            band.radius = radius;
            node.Attach<ui::Image>(band);
        })
        .Height(kBandHeight);
}

Element Amount(std::string name, std::string_view key, std::string text, Theme::Text role) {
    // The key is made a string first because a literal can't be joined to a string_view with +.
    return Row(std::move(name), {Picture("Icon", "icon/" + std::string(key)).Size(24, 24),
                                 Text("Value", role, std::move(text)).NoWrap()})
        .Gap(4)
        .Align(ui::Align::Center);
}

void PlaceCityPage(ui::Node& root, const Theme& theme) {
    // The rectangle is fixed, so pages placed through here share the same spot and parchment.
    root.SetRect(24, 232, 1232, 380);
    root.Attach<ui::Image>(theme.panel(Theme::PanelLook::Parchment));
}

Element LegendItem(std::string name, ui::Color color, std::string text) {
    return Row(std::move(name), {Swatch("Swatch", color, 4)
                                     .Size(20, 20)
                                     .With([](ui::Node& node, const Theme& theme) {
                                         // Relies on the swatch having an Image, as the pointer is
                                         // used without a check.
                                         auto* swatch = node.As<ui::Image>();
                                         swatch->border = theme.palette.line;
                                         swatch->borderWidth = 1;
                                     }),
                                 Text("Text", Theme::Text::Small, std::move(text)).NoWrap()})
        .Gap(6)
        .Align(ui::Align::Center);
}

}  // namespace qm::parts
