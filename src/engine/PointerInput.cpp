/*
 * Queues pointer, key and cancel events as they are reported, and replays them into the tracker in
 * arrival order when Fill is called to produce a frame's InputState. Positions are stored as
 * given, with y measured from the top, until Fill flips them.
 */
#include "engine/PointerInput.h"

namespace engine {

void PointerInput::Pointer(int32_t id, bool touch, Phase phase, float x, float y) {
    pending_.push_back({Event::Kind::Pointer, id, touch, phase, {x, y}, {}});
}

// Id, touch, phase and position are filler here; Fill tests the kind before it would read them.
void PointerInput::Key(const std::string& name) { pending_.push_back({Event::Kind::Key, 0, false, Phase::Down, {}, name}); }

void PointerInput::CancelAll() { pending_.push_back({Event::Kind::CancelAll, 0, false, Phase::Down, {}, {}}); }

void PointerInput::Fill(InputState& s, int screenHeight) {
    const float h = static_cast<float>(screenHeight);
    for (const Event& e : pending_) {
        if (e.kind == Event::Kind::Key) {
            tracker_.Key(e.key);
            continue;
        }
        if (e.kind == Event::Kind::CancelAll) {
            tracker_.CancelAll();
            continue;
        }
        // With a screen height of 600, y 50 from the top becomes 550 from the bottom.
        const Vector2 p{e.p.x, h - e.p.y};
        if (e.touch) {
            switch (e.phase) {
                case Phase::Down: tracker_.FingerDown(e.id, p); break;
                case Phase::Move: tracker_.FingerMove(e.id, p); break;
                case Phase::Up: tracker_.FingerUp(e.id, p); break;
                case Phase::Cancel: tracker_.FingerUp(e.id, p, true); break;
                case Phase::Leave: break;
            }
        } else {
            switch (e.phase) {
                case Phase::Down: tracker_.MouseDown(p); break;
                case Phase::Move: tracker_.MouseMove(p); break;
                // A mouse or pen the browser takes away is let go where it was.
                case Phase::Up:
                case Phase::Cancel: tracker_.MouseUp(p); break;
                case Phase::Leave: tracker_.MouseLeave(); break;
            }
        }
    }
    pending_.clear();
    // Runs even when nothing was queued, and after the replay, so the tracker has taken in the
    // whole queue.
    tracker_.Fill(s);
}

}  // namespace engine
