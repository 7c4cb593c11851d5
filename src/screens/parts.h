#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/layout.h"

// Pieces of layout that several screens share.
namespace qm::parts {

// The wood band across the top of a screen: its title on the left, a hint on the right.
ui::layout::Element Header(const ui::Theme& theme, std::string title, std::string hint = {});

// The wood band across the top of a card, rounded above like the card and square below where
// the body meets it: its title on the left, then what follows at the right (a close button).
ui::layout::Element CardBand(const ui::Theme& theme, std::string title,
                             std::vector<ui::layout::Element> trailing = {});

// An amount with its resource's icon before it ("icon/<key>"), as labels show goods, money
// and people; role picks the text's colour (Numbers, Good, Bad).
ui::layout::Element Amount(std::string name, std::string_view key, std::string text,
                           ui::Theme::Text role = ui::Theme::Text::Numbers);

// A page of the city's menu on its node: placed just above the menu, on parchment.
void PlaceCityPage(ui::Node& root, const ui::Theme& theme);

// The legend of a colour: a small swatch and its name.
ui::layout::Element LegendItem(std::string name, ui::Color color, std::string text);

}  // namespace qm::parts
