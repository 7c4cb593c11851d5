#pragma once

#include <string>
#include <vector>

#include "ui/layout_check.h"
#include "ui/node.h"

namespace qm::test {

// What CheckLayout finds in the tree last drawn, a line each; empty when nothing looks broken.
inline std::string LayoutProblems(const ui::Node& root) {
    std::string all;
    for (const std::string& p : ui::CheckLayout(root))
        all += "\n  " + p;
    return all;
}

}  // namespace qm::test
