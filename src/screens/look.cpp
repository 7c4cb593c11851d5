/*
 * Adds labels, wood buttons and a header band straight to the node tree, each as a new child of
 * the node passed in. Text on a band or button gets a child node of its own, stretched over the
 * coloured one, and the returned reference lets the caller adjust the result further.
 */
#include "screens/look.h"

namespace qm::look {

ui::Label& Label(ui::Node& parent, const std::string& name, const std::string& text,
                 ui::TextStyle style, ui::Label::VAlign valign) {
    ui::Node& n = parent.Add(name);
    n.Stretch();
    ui::Label& label = n.Attach<ui::Label>(text, style);
    label.valign = valign;
    return label;
}

ui::Node& WoodButton(ui::Node& parent, const std::string& name, const std::string& text, float x,
                     float y, float w, float h, std::function<void()> onClick) {
    ui::Node& b = parent.Add(name);
    b.SetRect(x, y, w, h);
    b.Attach<ui::Button>(ui::palette::kWood, 8);
    b.onClick = std::move(onClick);
    // Taller buttons get larger text: a height of 44 gives size 20, a height of 43 gives 18.
    Label(b, "Label", text,
          Text(h >= 44 ? 20 : 18, ui::palette::kCream, true, ui::TextStyle::Align::Center, false),
          ui::Label::VAlign::Middle);
    return b;
}

ui::Node& Header(ui::Node& root, const std::string& title) {
    ui::Node& header = root.Add("Header");
    header.SetRect(0, 0, ui::kCanvasWidth, 56);
    header.Attach<ui::Image>(ui::palette::kWood);
    ui::Node& titleNode = header.Add("Title");
    titleNode.Stretch(24, 0, 24, 0);
    titleNode
        .Attach<ui::Label>(title,
                           Text(24, ui::palette::kCream, true, ui::TextStyle::Align::Left, false))
        .valign = ui::Label::VAlign::Middle;
    return header;
}

}  // namespace qm::look
