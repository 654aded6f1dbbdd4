/*
 * Watches for a new active level, collects its emoji pictures from the boards and grows them one
 * after another through drawScale. Collect sets the starting sizes, Update drives them by
 * elapsed_, and Finish restores full size whenever a pop is cut short. An empty targets_ means
 * that nothing is running.
 */
#include "presentation/PopIn.h"

#include <algorithm>
#include <functional>

#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;

namespace {
bool ShowsAPicture(const GameObject* o) {
    const Sprite* s = nullptr;
    if (const auto* sr = o->GetComponent<SpriteRenderer>()) s = sr->sprite;
    else if (const auto* img = o->GetComponent<Image>()) s = img->sprite;
    return s && s->source == Sprite::Source::Emoji;
}

// An ease out that overshoots a little and settles: 0 at 0, about 1.1 near 0.7, 1 at 1.
float Overshoot(float t) {
    const float c = 1.7f, u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}
}  // namespace

void PopIn::Collect() {
    targets_.clear();
    elapsed_ = 0;
    // The outermost objects that show a picture, in scene order.
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (!o->ActiveSelf()) return;
        if (ShowsAPicture(o)) {
            targets_.push_back(o->Ref());
            return;
        }
        for (GameObject* c : o->Children()) walk(c);
    };
    for (GameObject* b : boards)
        if (b) walk(b);
    for (size_t i = 0; i < targets_.size(); ++i)
        if (GameObject* o = targets_[i].Get()) o->drawScale = Vector2{1, 1} * (i < kMost ? 0.f : 1.f);
}

void PopIn::Update() {
    const GameObject* level = currentLevel ? currentLevel() : nullptr;
    // level_ changes only once the new level is active, so one that is still inactive is tried
    // again next frame, and a level that was merely hidden does not pop twice.
    if (level != level_ && level && level->ActiveInHierarchy()) {
        // Must come before Collect, which clears the list and would leave half-grown pictures at
        // that size.
        Finish();
        level_ = level;
        Collect();
        return;  // the first frame of the level is drawn with nothing popped yet
    }
    if (targets_.empty()) return;
    elapsed_ += world().deltaTime();
    bool running = false;
    for (size_t i = 0; i < targets_.size() && i < kMost; ++i) {
        GameObject* o = targets_[i].Get();
        if (!o) continue;
        // The fourth picture (i = 3) starts at 0.15 s and is full at 0.45 s.
        const float t = std::clamp((elapsed_ - kStagger * static_cast<float>(i)) / kEach, 0.f, 1.f);
        o->drawScale = Vector2{1, 1} * (t >= 1 ? 1.f : std::max(0.f, Overshoot(t)));
        running = running || t < 1;
    }
    if (!running) targets_.clear();
}

void PopIn::Finish() {
    for (const ObjRef& r : targets_)
        if (GameObject* o = r.Get()) o->drawScale = {1, 1};
    targets_.clear();
}

// Update no longer runs once disabled, so unfinished pictures would stay small.
void PopIn::OnDisable() { Finish(); }
