#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace engine {

// Turns the page's pointer events into the engine's per-frame input. Touch pointers become
// fingers of the touch list with their phases, the first finger (or the mouse or pen) is the
// primary pointer. Events are queued and handed out frame by frame: a press and a release that
// arrive together both show, a second press waits for the next frame, so a quick double tap is
// never lost. Positions arrive in canvas pixels, origin top left, y down.
class PointerInput {
public:
    enum class Phase { Down, Move, Up, Cancel };
    void Pointer(int32_t id, bool touch, Phase phase, float x, float y);
    void Key(const std::string& name);
    // Every pointer is let go (the page was hidden or lost focus).
    void CancelAll();
    void Fill(InputState& s, int screenHeight);

private:
    struct Event {
        Phase phase;
        int32_t id;
        bool touch;
        Vector2 p;  // engine screen space once filled
        std::string key;
        bool cancelAll = false;
    };
    struct Finger {
        int32_t pageId;
        int32_t id;
        Vector2 position;
        TouchPhase phase;
    };
    Finger* Find(int32_t pageId);
    int32_t FreeId() const;

    std::deque<Event> queue_;
    std::vector<Finger> fingers_;
    bool mouseHeld_ = false;
    bool primaryTouch_ = false;
    int32_t primaryId_ = 0;
    Vector2 pointer_;
};

}  // namespace engine
