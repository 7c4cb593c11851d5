#pragma once

#include "ui/interface.h"

namespace qm {

class GUIManager;

// A developer's page of every widget and pop-up kind, to look at the game's look in one place.
class GalleryScreen final : public ui::Scene {
public:
    GalleryScreen(ui::Interface& ui, GUIManager& gui);

private:
    GUIManager& gui_;
};

}  // namespace qm
