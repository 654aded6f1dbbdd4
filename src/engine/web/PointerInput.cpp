/*
 * Queues page events and replays them frame by frame into an InputState. Fill first forgets the
 * fingers that ended in the previous call, then takes events from the front of the queue until one
 * would hide something this frame must still show; that one and all behind it wait for the next
 * call, so their order is kept. The fingers, the held flags and the pointer position live on
 * between calls.
 */
#include "engine/web/PointerInput.h"

#include <algorithm>

namespace engine {

// The y is kept as the page gave it; Fill turns it round, because the screen height is known only
// there.
void PointerInput::Pointer(int32_t id, bool touch, Phase phase, float x, float y) {
    queue_.push_back({phase, id, touch, {x, y}, {}, false});
}

void PointerInput::Key(const std::string& name) { queue_.push_back({Phase::Down, 0, false, {}, name, false}); }

void PointerInput::CancelAll() { queue_.push_back({Phase::Cancel, 0, false, {}, {}, true}); }

// Lifted fingers are passed over: they stay in the list until the next Fill, and the page may
// already use their id for a new one.
PointerInput::Finger* PointerInput::Find(int32_t pageId) {
    for (auto& f : fingers_)
        if (f.pageId == pageId && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) return &f;
    return nullptr;
}

int32_t PointerInput::FreeId() const {
    // Phones number fingers from 0 and reuse the numbers of lifted fingers.
    for (int32_t id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) return id;
}

void PointerInput::Fill(InputState& s, int screenHeight) {
    s.buttonDown = s.buttonUp = false;
    s.keysDown.clear();
    s.touches.clear();
    std::erase_if(fingers_, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (auto& f : fingers_) f.phase = TouchPhase::Stationary;
    std::vector<int32_t> began;
    const float h = static_cast<float>(screenHeight);
    bool wentDown = false, wentUp = false;
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        const Vector2 p{e.p.x, h - e.p.y};
        bool consumed = true;
        if (!e.key.empty()) {
            s.keysDown.insert(e.key);
        } else if (e.cancelAll) {
            for (auto& f : fingers_) f.phase = TouchPhase::Canceled;
            // A cancel is never held back, so a press taken earlier in this frame can show as down
            // and up together.
            if (primaryTouch_ || mouseHeld_) wentUp = true;
            primaryTouch_ = mouseHeld_ = false;
        } else if (!e.touch) {
            switch (e.phase) {
                case Phase::Down:
                    if (primaryTouch_) break;  // a finger is the primary pointer now
                    // buttonDown is a single flag, so a second press in this frame would merge
                    // with the first, and one after a release would look like a click.
                    if (wentDown || wentUp) { consumed = false; break; }
                    if (!mouseHeld_) wentDown = true;
                    mouseHeld_ = true;
                    pointer_ = p;
                    break;
                case Phase::Move:
                    if (!primaryTouch_) pointer_ = p;
                    break;
                case Phase::Up:
                case Phase::Cancel:
                    if (wentUp) { consumed = false; break; }
                    if (mouseHeld_) wentUp = true;
                    mouseHeld_ = false;
                    pointer_ = p;
                    break;
            }
        } else {
            switch (e.phase) {
                case Phase::Down: {
                    if (Find(e.id)) break;
                    // Fingers lifted in this frame still show as ended, but no longer hold the pointer.
                    const bool primary = !primaryTouch_ && !mouseHeld_ &&
                                         std::all_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
                                             return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
                                         });
                    // Further fingers start at once; only a new primary one has to wait, as it
                    // sets buttonDown.
                    if (primary && (wentDown || wentUp)) { consumed = false; break; }
                    fingers_.push_back({e.id, FreeId(), p, TouchPhase::Began});
                    began.push_back(e.id);
                    if (primary) {
                        primaryTouch_ = true;
                        primaryId_ = e.id;
                        wentDown = true;
                        pointer_ = p;
                    }
                    break;
                }
                case Phase::Move:
                    if (Finger* f = Find(e.id)) {
                        f->position = p;
                        // A finger that began and moved in one frame stays Began, at its new
                        // position, so its start is not lost.
                        if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
                        if (primaryTouch_ && primaryId_ == e.id) pointer_ = p;
                    }
                    break;
                case Phase::Up:
                case Phase::Cancel: {
                    Finger* f = Find(e.id);
                    if (!f) break;
                    const bool isPrimary = primaryTouch_ && primaryId_ == e.id;
                    // A finger that went down this frame shows as Began first, lifted next frame.
                    if (std::find(began.begin(), began.end(), e.id) != began.end() || (isPrimary && wentUp)) {
                        // A tap whose Down and Up arrive together takes two calls: Began with
                        // buttonDown, then Ended with buttonUp. The mouse shows both in one.
                        consumed = false;
                        break;
                    }
                    f->position = p;
                    f->phase = e.phase == Phase::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                    if (isPrimary) {
                        // None of the remaining fingers takes over; the next primary finger is one
                        // that goes down when all others are lifted.
                        primaryTouch_ = false;
                        wentUp = true;
                        pointer_ = p;
                    }
                    break;
                }
            }
        }
        if (!consumed) break;
        queue_.pop_front();
    }
    for (auto& f : fingers_) s.touches.push_back({f.id, f.phase, f.position});
    s.buttonDown = wentDown;
    s.buttonUp = wentUp;
    s.buttonHeld = mouseHeld_ || primaryTouch_;
    s.pointer = pointer_;
}

}  // namespace engine
