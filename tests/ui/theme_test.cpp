#include "ui/theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qm::ui {
namespace {

// The relative luminance and contrast ratio of the web's accessibility guidelines.
double Luminance(Color c) {
    const auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(Color a, Color b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// 3:1 is the guidelines' floor for large and bold text, which every button label is. A
// disabled button counts too: its label may say why it waits ("5 秒后可跳过").
TEST(Theme, EveryButtonLabelIsReadableOnItsFillEnabledOrNot) {
    const Theme& theme = Theme::Default();
    for (int i = 0; i < static_cast<int>(Theme::ButtonLook::Count); ++i) {
        const ButtonStyle& b = theme.button(static_cast<Theme::ButtonLook>(i));
        SCOPED_TRACE(testing::Message() << "button look " << i);
        EXPECT_GE(Contrast(b.label.color, b.fill), 3.0);
        EXPECT_GE(Contrast(b.label.color, b.hover), 3.0);
        EXPECT_GE(Contrast(b.disabledLabel, b.disabled), 3.0);
    }
}

}  // namespace
}  // namespace qm::ui
