/*
 * Checks how a key press becomes a KeyAction: each row of the table gives ActionOf a key, its
 * modifiers and whether it is a repeat, and the answer must equal the row's action.
 */
#include "app/keys.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace qm {
namespace {

using test::PrintTo;

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    // SDL modifier bits, 0 for none: Return with KMOD_LALT is Fullscreen, Return alone goes to
    // Interface.
    Uint16 mods;
    // Set for a held key. It silences Escape, F11 and F12, but Backspace still reaches Interface.
    bool repeat;
    KeyAction action;
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, DoWhatTheGameSays) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(ActionOf(c.key, c.mods, c.repeat), c.action);
}

// Holding Escape must not quit: its repeats are no second back press.
INSTANTIATE_TEST_SUITE_P(
    Presses, Keys,
    ::testing::Values(KeyCase{"Escape", SDLK_ESCAPE, 0, false, KeyAction::Back},
                      KeyCase{"HeldEscape", SDLK_ESCAPE, 0, true, KeyAction::Nothing},
                      KeyCase{"F11", SDLK_F11, 0, false, KeyAction::Fullscreen},
                      KeyCase{"AltEnter", SDLK_RETURN, KMOD_LALT, false, KeyAction::Fullscreen},
                      KeyCase{"HeldF11", SDLK_F11, 0, true, KeyAction::Nothing},
                      KeyCase{"F12", SDLK_F12, 0, false, KeyAction::Screenshot},
                      KeyCase{"HeldF12", SDLK_F12, 0, true, KeyAction::Nothing},
                      KeyCase{"Enter", SDLK_RETURN, 0, false, KeyAction::Interface},
                      KeyCase{"HeldBackspace", SDLK_BACKSPACE, 0, true, KeyAction::Interface}),
    test::CaseName{});

}  // namespace
}  // namespace qm
