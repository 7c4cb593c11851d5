#pragma once

#include <string>
#include <vector>

#include "ui/node.h"

namespace qm::ui {

// What a player would see as broken in a drawn tree, one line each, naming the node by path:
// a shown node outside the canvas; a text cut off by its own node or by a surface it sits on
// (a panel, a button, a scroll area's width); two texts drawn over each other. Texts of a
// pop-up or a notice (a modal node or a layer) are compared only among themselves. Reads what
// was last drawn, so run it after a frame has been rendered.
std::vector<std::string> CheckLayout(const Node& root);

}  // namespace qm::ui
