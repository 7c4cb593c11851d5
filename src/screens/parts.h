#pragma once

#include <string>

#include "ui/layout.h"

// Pieces of layout that several screens share.
namespace qm::parts {

// The wood band across the top of a screen: its title on the left, a hint on the right.
ui::layout::Element Header(const ui::Theme& theme, std::string title, std::string hint = {});

// The legend of a colour: a small swatch and its name.
ui::layout::Element LegendItem(std::string name, ui::Color color, std::string text);

}  // namespace qm::parts
