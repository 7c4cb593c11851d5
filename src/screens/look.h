#pragma once

#include <functional>
#include <string>

#include "ui/node.h"
#include "ui/text.h"
#include "ui/widgets.h"

// The game's look, as building blocks every screen shares.
namespace qm::look {

inline ui::TextStyle Text(int size, ui::Color color = ui::palette::kInk, bool bold = false,
                          ui::TextStyle::Align align = ui::TextStyle::Align::Left,
                          bool wrap = true) {
    return ui::TextStyle{size, color, bold, align, 1.35f, wrap};
}

// A label filling a new child node.
ui::Label& Label(ui::Node& parent, const std::string& name, const std::string& text,
                 ui::TextStyle style, ui::Label::VAlign valign = ui::Label::VAlign::Top);

// A wood button with cream text at (x, y) in its parent.
ui::Node& WoodButton(ui::Node& parent, const std::string& name, const std::string& text, float x,
                     float y, float w, float h, std::function<void()> onClick);

// The wood band across the top with the screen's title on it.
ui::Node& Header(ui::Node& root, const std::string& title);

}  // namespace qm::look
