/*
 * Changes values over time by polling: Create stores a getter, a setter, a target value and a
 * duration, and Advance moves each due tween along an easing curve. A TweenRef holds a manager and
 * an id and looks the tween up at each use, so a handle to an ended tween does nothing. Finish
 * only marks a tween done; Advance erases the marked ones after its loop, which keeps pointers and
 * indexes valid while callbacks run.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/UI.h"
#include "engine/World.h"

namespace engine {

// Fast at first, slowing to a stop: half the time gives 0.5 * 1.5 = 0.75 of the way.
float DefaultEase(float t) { return t * (2 - t); }

TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* t = mgr ? mgr->FindTween(id) : nullptr) t->delay = std::max(0.f, seconds);
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
    if (auto* t = mgr ? mgr->FindTween(id) : nullptr) t->onComplete = std::move(fn);
    return *this;
}
// Runs at either ending: after onComplete when the target is reached, or alone on a kill.
TweenRef& TweenRef::OnKill(std::function<void()> fn) {
    if (auto* t = mgr ? mgr->FindTween(id) : nullptr) t->onKill = std::move(fn);
    return *this;
}
void TweenRef::Kill() {
    if (auto* t = mgr ? mgr->FindTween(id) : nullptr) mgr->Finish(*t, false);
}
bool TweenRef::IsActive() const { return mgr && mgr->FindTween(id) != nullptr; }

TweenManager::Tween* TweenManager::FindTween(uint64_t id) {
    for (auto& t : tweens_)
        if (t->id == id && !t->done) return t.get();
    return nullptr;
}

// The start counts from the last Advance, not from the moment of the call. An owner index of
// UINT32_MAX means no owner, so its lifetime is not checked.
TweenRef TweenManager::Create(const void* target, ObjRef owner, Getter get, Setter set, Vector3 to, float duration) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->target = target;
    t->owner = owner;
    t->ownerCheck = owner.index != UINT32_MAX;
    t->get = std::move(get);
    t->set = std::move(set);
    t->to = to;
    t->duration = std::max(0.f, duration);
    t->created = now_;
    tweens_.push_back(std::move(t));
    return TweenRef(this, tweens_.back()->id);
}

void TweenManager::Finish(Tween& t, bool completed) {
    if (t.done) return;
    // Marked before the callbacks run, so a callback that kills its own tween returns at the check
    // above.
    t.done = true;
    // Move the steps out first: they may start new tweens, which can grow the list.
    auto complete = std::move(t.onComplete);
    auto kill = std::move(t.onKill);
    if (completed && complete) complete();
    if (kill) kill();
}

int TweenManager::KillAll(const void* target) {
    int n = 0;
    // The size is read again each round, so same-target tweens added by a kill callback are killed
    // too.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (!t.done && t.target == target) {
            Finish(t, false);
            ++n;
        }
    }
    return n;
}

void TweenManager::Advance(double now) {
    now_ = now;
    // Tweens added by callbacks wait for the next Advance. Callbacks must not call Advance: its
    // erase would shorten the list under this loop.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->done) continue;
        // Must come before get and set, which use the owner without checking it.
        if (t->ownerCheck && !t->owner.Get()) {
            Finish(*t, false);
            continue;
        }
        const double startAt = t->created + t->delay;
        if (now + 1e-5 < startAt) continue;
        if (!t->started) {
            t->started = true;
            // Read when the delay is over, so changes made during the delay are kept.
            t->from = t->get();
        }
        const double elapsed = now - startAt;
        // With duration 2 and 1 second elapsed, u is 0.5 and e 0.75: from 10 to 20 gives 17.5.
        // Zero duration lands at once.
        float u = t->duration <= 0 ? 1.f : static_cast<float>(elapsed / t->duration);
        if (u > 1 - 1e-5f) u = 1;
        const float e = DefaultEase(u);
        if (u >= 1) t->set(t->to);  // land exactly on the target
        else t->set({Lerp(t->from.x, t->to.x, e), Lerp(t->from.y, t->to.y, e), Lerp(t->from.z, t->to.z, e)});
        if (u >= 1) Finish(*t, true);
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->done; });
}

size_t TweenManager::RunningCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->done; }));
}

// Zero while a tween runs, infinity when none is left; created at 4 with delay 3, at time 5 it
// gives 2.
double TweenManager::SecondsToNextChange(double now) const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : tweens_)
        if (!t->done) next = std::min(next, t->started ? 0.0 : std::max(0.0, t->created + t->delay - now));
    return next;
}

namespace {
TweenManager& Mgr() { return World::Current()->tweens; }
}  // namespace

TweenRef TweenPosition(GameObject* o, Vector3 to, float duration) {
    ObjRef r = o->Ref();
    return Mgr().Create(
        o, r, [r] { return r.Get()->Position(); }, [r](Vector3 v) { r.Get()->SetPosition(v); }, to, duration);
}

TweenRef TweenLocalScale(GameObject* o, Vector3 to, float duration) {
    ObjRef r = o->Ref();
    return Mgr().Create(
        o, r, [r] { return r.Get()->LocalScale(); }, [r](Vector3 v) { r.Get()->SetLocalScale(v); }, to, duration);
}

TweenRef TweenAlpha(Image* image, float to, float duration) {
    return Mgr().Create(
        image, image->gameObject()->Ref(), [image] { return Vector3(image->color.a, 0, 0); },
        [image](Vector3 v) { image->color.a = v.x; }, Vector3(to, 0, 0), duration);
}

TweenRef TweenAlpha(CanvasGroup* group, float to, float duration) {
    return Mgr().Create(
        group, group->gameObject()->Ref(), [group] { return Vector3(group->alpha, 0, 0); },
        [group](Vector3 v) { group->alpha = v.x; }, Vector3(to, 0, 0), duration);
}

TweenRef TweenFill(Image* image, float to, float duration) {
    return Mgr().Create(
        image, image->gameObject()->Ref(), [image] { return Vector3(image->fillAmount, 0, 0); },
        [image](Vector3 v) { image->fillAmount = v.x; }, Vector3(to, 0, 0), duration);
}

// Without an owner, whatever get and set use must outlive the tween.
TweenRef TweenFloat(const void* target, GameObject* owner, std::function<float()> get,
                    std::function<void(float)> set, float to, float duration) {
    return Mgr().Create(
        target, owner ? owner->Ref() : ObjRef{}, [get] { return Vector3(get(), 0, 0); },
        [set](Vector3 v) { set(v.x); }, Vector3(to, 0, 0), duration);
}

int KillTweens(GameObject* o) { return Mgr().KillAll(o); }
int KillTweens(Image* image) { return Mgr().KillAll(image); }
int KillTweens(CanvasGroup* group) { return Mgr().KillAll(group); }

}  // namespace engine
