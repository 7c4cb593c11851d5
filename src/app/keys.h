#pragma once

#include <SDL_keycode.h>

namespace qm {

// What a key press does in the game, from the keyboard or a script's key step.
enum class KeyAction {
    Back,        // Escape: the back key the game manager counts (twice within a second quits)
    Fullscreen,  // F11 or Alt+Enter
    Screenshot,  // F12
    Interface,   // to the focused widget (text, Backspace, Return)
    Nothing,
};

// A held key repeats its press; only a text field wants the repeats, so a repeated Escape
// never counts as a second back press.
KeyAction ActionOf(SDL_Keycode key, Uint16 mods, bool repeat);

}  // namespace qm
