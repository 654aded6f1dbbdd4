#include "engine/headless/HeadlessInput.h"

namespace engine {

void HeadlessInput::Down(Vector2 p) { queue_.push_back({Kind::Down, p, {}}); }
void HeadlessInput::Move(Vector2 p) { queue_.push_back({Kind::Move, p, {}}); }
void HeadlessInput::Up(Vector2 p) { queue_.push_back({Kind::Up, p, {}}); }
void HeadlessInput::Key(const std::string& name) { queue_.push_back({Kind::Key, {}, name}); }

void HeadlessInput::Fill(InputState& s) {
    s.buttonDown = s.buttonUp = false;
    s.keysDown.clear();
    s.touches.clear();
    bool wentDown = false, wentUp = false;
    // One press and one release at most per frame; later events wait for the next frame.
    while (!queue_.empty()) {
        Event e = queue_.front();
        if ((e.kind == Kind::Down && (wentDown || held_ || wentUp)) || (e.kind == Kind::Up && wentUp)) break;
        queue_.pop_front();
        switch (e.kind) {
            case Kind::Down: wentDown = true; held_ = true; pointer_ = e.p; break;
            case Kind::Move: pointer_ = e.p; break;
            case Kind::Up:
                if (held_) wentUp = true;
                held_ = false;
                pointer_ = e.p;
                break;
            case Kind::Key: s.keysDown.insert(e.key); break;
        }
        if (e.kind == Kind::Move) break;  // one position per frame, so drags take frames
    }
    s.buttonDown = wentDown;
    s.buttonUp = wentUp;
    s.buttonHeld = held_;
    s.pointer = pointer_;
    // A scripted move with the button up is a mouse hovering there; a press is a finger's and
    // leaves no hover behind. In touch mode nothing hovers.
    if (wentDown || wentUp || held_) hovering_ = false;
    else if (!(pointer_ == lastFramePointer_)) hovering_ = true;
    s.mouseOver = !touchMode && hovering_;
    if (touchMode && (wentDown || wentUp || held_)) {
        TouchPhase phase = wentDown ? TouchPhase::Began
                           : wentUp ? TouchPhase::Ended
                           : (pointer_ == lastFramePointer_ ? TouchPhase::Stationary : TouchPhase::Moved);
        s.touches.push_back({0, phase, pointer_});
    }
    lastFramePointer_ = pointer_;
}

}  // namespace engine
