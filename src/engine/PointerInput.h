#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/PointerTracker.h"

namespace engine {

// The page's pointer and key events into the engine's per-frame input (the rules are
// PointerTracker's). Touch pointers are fingers; the mouse and the pen are the mouse. Positions
// arrive in canvas pixels, origin top left, y down, and are flipped with the canvas height of the
// frame that takes them.
class PointerInput {
public:
    enum class Phase { Down, Move, Up, Cancel, Leave };
    void Pointer(int32_t id, bool touch, Phase phase, float x, float y);
    void Key(const std::string& name);
    // Every pointer is let go (the page was hidden or lost focus).
    void CancelAll();
    void Fill(InputState& s, int screenHeight);

private:
    struct Event {
        enum class Kind { Pointer, Key, CancelAll } kind;
        int32_t id = 0;
        bool touch = false;
        Phase phase = Phase::Down;
        Vector2 p;
        std::string key;
    };
    std::vector<Event> pending_;  // in order, until the next frame knows the canvas height
    PointerTracker tracker_;
};

}  // namespace engine
