/*
 * Maps a key press to one action, testing Escape, F11, Alt+Enter and F12 before leaving all other
 * keys to the interface.
 */
#include "app/keys.h"

namespace qm {

KeyAction ActionOf(SDL_Keycode key, Uint16 mods, bool repeat) {
    if (key == SDLK_ESCAPE) return repeat ? KeyAction::Nothing : KeyAction::Back;
    if (key == SDLK_F11 || (key == SDLK_RETURN && (mods & KMOD_ALT))) {
        return repeat ? KeyAction::Nothing : KeyAction::Fullscreen;
    }
    if (key == SDLK_F12) return repeat ? KeyAction::Nothing : KeyAction::Screenshot;
    return KeyAction::Interface;
}

}  // namespace qm
