#include "screens/parts.h"

#include "ui/widgets.h"

namespace qm::parts {

using namespace ui::layout;
using ui::Theme;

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

Element Amount(std::string name, std::string_view key, std::string text, Theme::Text role) {
    return Row(std::move(name), {Picture("Icon", "icon/" + std::string(key)).Size(24, 24),
                                 Text("Value", role, std::move(text)).NoWrap()})
        .Gap(4)
        .Align(ui::Align::Center);
}

Element LegendItem(std::string name, ui::Color color, std::string text) {
    return Row(std::move(name), {Swatch("Swatch", color, 4)
                                     .Size(20, 20)
                                     .With([](ui::Node& node, const Theme& theme) {
                                         auto* swatch = node.As<ui::Image>();
                                         swatch->border = theme.palette.line;
                                         swatch->borderWidth = 1;
                                     }),
                                 Text("Text", Theme::Text::Small, std::move(text)).NoWrap()})
        .Gap(6)
        .Align(ui::Align::Center);
}

}  // namespace qm::parts
