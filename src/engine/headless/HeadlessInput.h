#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace engine {

// Input without a device: pointer presses, moves and releases and key presses are queued and
// handed to the frame in order. In touch mode the pointer is also reported as finger 0 of the
// touch list, as a touch screen does. A move with the button up hovers, as a mouse does.
class HeadlessInput {
public:
    void Down(Vector2 p);
    void Move(Vector2 p);
    void Up(Vector2 p);
    void Key(const std::string& name);
    // Fills this frame's input. A press and a release queued for the same frame both show.
    void Fill(InputState& state);
    bool Held() const { return held_; }
    Vector2 Pointer() const { return pointer_; }
    bool touchMode = false;

private:
    enum class Kind { Down, Move, Up, Key };
    struct Event {
        Kind kind;
        Vector2 p;
        std::string key;
    };
    std::deque<Event> queue_;
    bool held_ = false;
    Vector2 pointer_;
    Vector2 lastFramePointer_;
    bool hovering_ = false;
};

}  // namespace engine
