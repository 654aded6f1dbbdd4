#pragma once
#include <SDL.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/sdl/ScreenSpace.h"

namespace engine {

// Turns SDL's mouse, touch and key events into the engine's per-frame input. Events are queued
// and handed out frame by frame: a press and a release that arrive together both show, but a
// second press waits for the next frame, so a quick double click is never lost.
class SdlInput {
public:
    // Takes an input event; returns false for events it does not handle.
    bool Handle(const SDL_Event& e, const ScreenSpace& space);
    // Every finger on the screen is cancelled (the window lost focus).
    void CancelTouches();
    // The mouse is at this window point now, though no motion said so (the window moved or
    // changed size under it).
    void PointerAt(float x, float y, const ScreenSpace& space);
    // This frame's input.
    void Fill(InputState& s);
    // The lower-case engine name of a key ("s", "escape", "space", ...).
    static std::string KeyName(SDL_Keycode key);

private:
    enum class Kind { MouseDown, MouseMove, MouseUp, FingerDown, FingerMove, FingerUp, Cancel, Key };
    struct Event {
        Kind kind;
        SDL_FingerID finger = 0;
        Vector2 p;
        std::string key;
    };
    struct Finger {
        SDL_FingerID sdlId;
        int32_t id;
        Vector2 position;
        TouchPhase phase;
    };
    Finger* FindFinger(SDL_FingerID id);
    int32_t FreeId() const;

    std::deque<Event> queue_;
    std::vector<Finger> fingers_;
    bool mouseHeld_ = false;
    bool primaryTouch_ = false;
    SDL_FingerID primaryId_ = 0;
    Vector2 pointer_;
};

}  // namespace engine
