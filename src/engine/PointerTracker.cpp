/*
 * Turns a stream of pointer and key events into one frame of input at a time. The public event
 * calls only append to a queue, and nothing changes until Fill applies the events in order. When
 * Apply refuses an event, that event and those behind it stay queued for a later frame, so order
 * is kept. Mouse and fingers share one button and one pointer position, and the two never hold the
 * button at the same time.
 */
#include "engine/PointerTracker.h"

#include <algorithm>

namespace engine {

namespace {

bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

void PointerTracker::MouseDown(Vector2 p) { queue_.push_back({Kind::MouseDown, 0, p, {}}); }
void PointerTracker::MouseMove(Vector2 p) { queue_.push_back({Kind::MouseMove, 0, p, {}}); }
void PointerTracker::MouseUp(Vector2 p) { queue_.push_back({Kind::MouseUp, 0, p, {}}); }
void PointerTracker::MouseLeave() { queue_.push_back({Kind::MouseLeave, 0, {}, {}}); }
void PointerTracker::FingerDown(int64_t id, Vector2 p) { queue_.push_back({Kind::FingerDown, id, p, {}}); }
void PointerTracker::FingerMove(int64_t id, Vector2 p) { queue_.push_back({Kind::FingerMove, id, p, {}}); }
void PointerTracker::FingerUp(int64_t id, Vector2 p, bool canceled) {
    queue_.push_back({canceled ? Kind::FingerCancel : Kind::FingerUp, id, p, {}});
}
void PointerTracker::Key(const std::string& name) { queue_.push_back({Kind::Key, 0, {}, name}); }
void PointerTracker::CancelAll() { queue_.push_back({Kind::CancelAll, 0, {}, {}}); }

// Skips lifted fingers, which stay listed until the next Fill, so a device id used again in the
// same frame counts as a new finger.
PointerTracker::Finger* PointerTracker::Find(int64_t deviceId) {
    for (auto& f : fingers_)
        if (f.deviceId == deviceId && !Lifted(f.phase)) return &f;
    return nullptr;
}

// The smallest id not in the list, where lifted fingers still count. With 0 just lifted and 1
// down, a new finger gets 2 in this frame, but 0 in the next.
int32_t PointerTracker::FreeId() const {
    for (int32_t id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) return id;
}

// A refusal must come before any state changes, because the same event is applied again next
// frame.
bool PointerTracker::Apply(const Event& e, InputState& s) {
    switch (e.kind) {
        case Kind::MouseDown:
            if (primaryTouch_) return true;  // a finger is the primary pointer now
            if (wentDown_ || wentUp_) return false;
            // A second press without a release between them moves the pointer but is no new button
            // press.
            if (!mouseHeld_) wentDown_ = true;
            mouseHeld_ = true;
            mouseOver_ = true;
            pointer_ = e.p;
            return true;
        case Kind::MouseMove:
            if (!primaryTouch_) {
                pointer_ = e.p;
                mouseOver_ = true;
            }
            return true;
        case Kind::MouseUp:
            // A release may share the frame with its press: buttonDown and buttonUp are then both
            // set and buttonHeld is false.
            if (wentUp_) return false;
            if (mouseHeld_) wentUp_ = true;
            mouseHeld_ = false;
            pointer_ = e.p;
            return true;
        case Kind::MouseLeave:
            // mouseHeld_ stays set, so a drag that leaves the window goes on until its release.
            mouseOver_ = false;
            return true;
        case Kind::FingerDown: {
            if (Find(e.finger)) return true;  // already down: a repeated report
            // Fingers lifted in this frame still show as lifted, but no longer hold the pointer.
            const bool primary = !primaryTouch_ && !mouseHeld_ &&
                                 std::all_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return Lifted(f.phase); });
            // Only a primary finger waits here, since others do not touch the button.
            if (primary && (wentDown_ || wentUp_)) return false;
            fingers_.push_back({e.finger, FreeId(), e.p, TouchPhase::Began});
            began_.push_back(e.finger);
            mouseOver_ = false;  // a touch leaves no hover behind
            if (primary) {
                primaryTouch_ = true;
                primaryId_ = e.finger;
                wentDown_ = true;
                pointer_ = e.p;
            }
            return true;
        }
        case Kind::FingerMove:
            if (Finger* f = Find(e.finger)) {
                f->position = e.p;
                // A finger that lands and moves in one frame still shows as Began, at its latest
                // position.
                if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
                if (primaryTouch_ && primaryId_ == e.finger) pointer_ = e.p;
            }
            return true;
        case Kind::FingerUp:
        case Kind::FingerCancel: {
            Finger* f = Find(e.finger);
            if (!f) return true;
            const bool isPrimary = primaryTouch_ && primaryId_ == e.finger;
            // A finger that went down this frame shows as Began first, lifted the next.
            if (std::find(began_.begin(), began_.end(), e.finger) != began_.end()) return false;
            f->position = e.p;
            f->phase = e.kind == Kind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (isPrimary) {
                // Fingers still down do not take over; the next primary finger needs all others
                // lifted.
                primaryTouch_ = false;
                wentUp_ = true;
                pointer_ = e.p;
            }
            return true;
        }
        case Kind::CancelAll:
            // Find no longer matches these fingers, so their later releases are ignored.
            for (auto& f : fingers_) f.phase = TouchPhase::Canceled;
            if (primaryTouch_ || mouseHeld_) wentUp_ = true;
            primaryTouch_ = mouseHeld_ = false;
            return true;
        case Kind::Key:
            s.keysDown.insert(e.key);
            return true;
    }
    return true;
}

void PointerTracker::Fill(InputState& s) {
    s.keysDown.clear();
    s.touches.clear();
    // Lifted fingers have been shown for one frame. They must go before the phases are reset, or
    // they would come back as Stationary.
    std::erase_if(fingers_, [](const Finger& f) { return Lifted(f.phase); });
    for (auto& f : fingers_) f.phase = TouchPhase::Stationary;
    began_.clear();
    // With these flags and began_ cleared, the first queued event is always accepted, so the queue
    // cannot get stuck.
    wentDown_ = wentUp_ = false;
    while (!queue_.empty() && Apply(queue_.front(), s)) queue_.pop_front();
    for (const auto& f : fingers_) s.touches.push_back({f.id, f.phase, f.position});
    s.buttonDown = wentDown_;
    s.buttonUp = wentUp_;
    s.buttonHeld = mouseHeld_ || primaryTouch_;
    s.pointer = pointer_;
    s.mouseOver = mouseOver_ && !primaryTouch_;
}

}  // namespace engine
