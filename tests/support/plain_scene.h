#pragma once

#include "ui/panel.h"

namespace qm::test {

// A scene with nothing in it, for tests that build their own tree under its root.
class PlainScene final : public ui::Panel {
public:
    void Build(ui::Node&) override {}
};

}  // namespace qm::test
