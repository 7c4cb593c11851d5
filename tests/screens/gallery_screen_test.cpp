#include <gtest/gtest.h>

#include "managers/gui_manager.h"
#include "screens/gallery_screen.h"
#include "support/ui_driver.h"

namespace qm {
namespace {

// Every label inside its node and every node inside the canvas: nothing cut off.
void ExpectInside(ui::Node& node, const std::string& where) {
    if (!node.ShownInTree()) return;
    const ui::Rect r = node.rect();
    EXPECT_GE(r.x, -0.5f) << where << "/" << node.name;
    EXPECT_GE(r.y, -0.5f) << where << "/" << node.name;
    EXPECT_LE(r.Right(), ui::kCanvasWidth + 0.5f) << where << "/" << node.name;
    EXPECT_LE(r.Bottom(), ui::kCanvasHeight + 0.5f) << where << "/" << node.name;
    if (auto* label = node.As<ui::Label>(); label && !label->text.empty()) {
        EXPECT_LE(label->TextWidth(), r.w + 0.5f) << where << "/" << node.name;
        if (!node.fitHeight) {
            EXPECT_LE(label->TextHeight(), r.h + 0.5f) << where << "/" << node.name;
        }
    }
    // Content scrolled inside a clipping node may lie beyond it.
    if (node.clipChildren) return;
    for (const auto& c : node.children())
        ExpectInside(*c, where + "/" + node.name);
}

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        d.ui().RegisterScene("Gallery", [this](ui::Interface& ui) {
            return std::make_unique<GalleryScreen>(ui, gui);
        });
        d.ui().LoadScene("Gallery");
        d.Frame(2);
    }
    test::UiDriver d;
    GUIManager gui{d.ui()};
};

TEST_F(Gallery, EveryPopupKindFitsItsTextOnTheCanvas) {
    d.Shot("gallery");
    ExpectInside(*d.ui().root(), "");
    for (const char* button : {"ShowAlert", "ShowConfirm", "ShowPrompt", "ShowToast", "ShowLong"}) {
        SCOPED_TRACE(button);
        d.Click(button);
        d.Frame(2);
        d.Shot(std::string("gallery-") + button);
        ExpectInside(*d.ui().root(), button);
        // Close what opened so the next one stands alone.
        for (const char* close : {"Alert/Close", "Confirm/Cancel", "InputConfirm/Cancel"}) {
            if (d.Has(close)) d.Click(close);
        }
        if (std::string(button) == "ShowToast") d.Frame(630);  // it fades away
    }
}

}  // namespace
}  // namespace qm
