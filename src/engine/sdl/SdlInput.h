#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/PointerTracker.h"
#include "engine/sdl/ScreenSpace.h"

namespace engine {

// SDL's mouse, touch and key events into the engine's per-frame input (the rules are
// PointerTracker's): positions into engine screen space, SDL's made-up copies of touches and
// mouse presses dropped.
class SdlInput {
public:
    // Takes an input event; returns false for events it does not handle.
    bool Handle(const SDL_Event& e, const ScreenSpace& space);
    // Every finger and the mouse button are let go (the window lost focus).
    void CancelAll();
    // The mouse left the window.
    void MouseLeave() { tracker_.MouseLeave(); }
    // The mouse is at this window point now, though no motion said so (the window moved or
    // changed size under it).
    void PointerAt(float x, float y, const ScreenSpace& space);
    // The window is as space says now. If it moved or changed size, fingers held on the screen
    // stayed where they are on the display, which is another window point now, and no motion
    // says so.
    void WindowChanged(const ScreenSpace& space);
    // This frame's input.
    void Fill(InputState& s) { tracker_.Fill(s); }
    // The lower-case engine name of a key ("s", "escape", "space", ...); Tab with Shift held is
    // "shift_tab".
    static std::string KeyName(SDL_Keycode key, Uint16 mod = 0);

private:
    struct Held {
        SDL_FingerID id;
        float x, y;         // where it last was, in window points
        ScreenSpace space;  // of the window as it was then
    };
    std::vector<Held> held_;
    PointerTracker tracker_;
};

}  // namespace engine
