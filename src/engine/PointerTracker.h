#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace engine {

// The input rules every backend shares; a backend only turns its own events into these calls,
// with positions already in engine screen space (pixels, origin bottom left, y up).
//
// Events are queued and handed out frame by frame: a press and a release that arrive together
// both show, a second press waits for the next frame, so a quick double tap or click is never
// lost. Fingers become the touch list with their phases and small ids (from 0, a lifted finger's
// id given again, as phones number them). The first finger, or the mouse or pen, is the primary
// pointer: the button and the pointer position of InputState.
class PointerTracker {
public:
    void MouseDown(Vector2 p);
    void MouseMove(Vector2 p);
    void MouseUp(Vector2 p);
    // The mouse left the window or page: nothing is pointed at until it comes back.
    void MouseLeave();
    // id: the device's own number for the finger while it is down.
    void FingerDown(int64_t id, Vector2 p);
    void FingerMove(int64_t id, Vector2 p);
    // canceled: the system took the finger away; it shows as Canceled instead of Ended.
    void FingerUp(int64_t id, Vector2 p, bool canceled = false);
    void Key(const std::string& name);
    // Everything held is let go: fingers cancelled, the mouse released (the window lost focus,
    // the page was hidden). A release that comes later for any of them changes nothing.
    void CancelAll();

    // This frame's input.
    void Fill(InputState& s);

private:
    enum class Kind { MouseDown, MouseMove, MouseUp, MouseLeave, FingerDown, FingerMove, FingerUp, FingerCancel, CancelAll, Key };
    struct Event {
        Kind kind;
        int64_t finger = 0;
        Vector2 p;
        std::string key;
    };
    struct Finger {
        int64_t deviceId;
        int32_t id;
        Vector2 position;
        TouchPhase phase;
    };
    Finger* Find(int64_t deviceId);
    int32_t FreeId() const;
    // Applies one event; false when it has to wait for the next frame.
    bool Apply(const Event& e, InputState& s);

    std::deque<Event> queue_;
    std::vector<Finger> fingers_;
    std::vector<int64_t> began_;  // fingers that went down in the frame being filled
    bool wentDown_ = false, wentUp_ = false;
    bool mouseHeld_ = false;
    bool mouseOver_ = false;
    bool primaryTouch_ = false;
    int64_t primaryId_ = 0;
    Vector2 pointer_;
};

}  // namespace engine
