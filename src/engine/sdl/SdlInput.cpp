/*
 * Sorts SDL events by type, converts their positions with the caller's ScreenSpace and passes them
 * to the pointer tracker, from which Fill reads the frame's input. Beside the tracker, held_ keeps
 * the last window point of each finger and the space it was measured in. WindowChanged needs both
 * to work out where a resting finger is after the window moves, so finger events and CancelAll
 * keep the list current.
 */
#include "engine/sdl/SdlInput.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string SdlInput::KeyName(SDL_Keycode key, Uint16 mod) {
    if (key == SDLK_AC_BACK) return "escape";  // the back key of phones
    if (key == SDLK_TAB && (mod & KMOD_SHIFT)) return "shift_tab";
    std::string n = SDL_GetKeyName(key);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
}

// True means the event belongs to input, even when it is dropped as a copy, another button or a
// key repeat.
bool SdlInput::Handle(const SDL_Event& e, const ScreenSpace& space) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            const Vector2 p = space.FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                tracker_.MouseDown(p);
            else
                tracker_.MouseUp(p);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            tracker_.MouseMove(space.FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // touches made up from the mouse
            const SDL_FingerID id = e.tfinger.fingerId;
            const Vector2 p = space.FromNormalized(e.tfinger.x, e.tfinger.y);
            auto held = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; });
            if (e.type == SDL_FINGERUP) {
                if (held != held_.end()) held_.erase(held);
                tracker_.FingerUp(id, p);
                return true;
            }
            // SDL's touch positions are fractions of the window.
            const Held now{id, e.tfinger.x * static_cast<float>(space.pointWidth),
                           e.tfinger.y * static_cast<float>(space.pointHeight), space};
            // A finger can move without an entry here, for instance after CancelAll emptied the
            // list, so motion adds one too.
            if (held != held_.end())
                *held = now;
            else
                held_.push_back(now);
            if (e.type == SDL_FINGERDOWN)
                tracker_.FingerDown(id, p);
            else
                tracker_.FingerMove(id, p);
            return true;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) return true;
            tracker_.Key(KeyName(e.key.keysym.sym, e.key.keysym.mod));
            return true;
        default:
            return false;
    }
}

void SdlInput::CancelAll() {
    held_.clear();
    tracker_.CancelAll();
}

void SdlInput::PointerAt(float x, float y, const ScreenSpace& space) { tracker_.MouseMove(space.FromWindowPoint(x, y)); }

void SdlInput::WindowChanged(const ScreenSpace& space) {
    for (Held& h : held_) {
        if (h.space == space) continue;
        // The display position, window origin plus point, must stay the same: with the origin
        // going from 100 to 130, a finger at 50 is now at 20, and both add up to 150.
        h.x += static_cast<float>(h.space.windowX - space.windowX);
        h.y += static_cast<float>(h.space.windowY - space.windowY);
        // Stored with the shifted point, so a second call with the same space does not shift it
        // again.
        h.space = space;
        tracker_.FingerMove(h.id, space.FromWindowPoint(h.x, h.y));
    }
}

}  // namespace engine
