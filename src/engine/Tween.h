#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Image;
class CanvasGroup;
class TweenManager;

// The one ease of the game: ease-out quad.
float DefaultEase(float t);

// A handle to a tween; stays safe to use after the tween has ended.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(TweenManager* m, uint64_t id) : mgr(m), id(id) {}
    TweenRef& SetDelay(float seconds);
    TweenRef& OnComplete(std::function<void()> fn);
    // Runs when the tween ends for any reason: completed or killed.
    TweenRef& OnKill(std::function<void()> fn);
    // Stops the tween without completing it; its kill step runs.
    void Kill();
    bool IsActive() const;
    uint64_t Id() const { return id; }

private:
    TweenManager* mgr = nullptr;
    uint64_t id = 0;
};

// Runs every tween: waiting out its delay, taking its start value, then easing to its target.
class TweenManager {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    // A tween of up to three floats. target identifies it for KillAll; owner ends it when destroyed.
    TweenRef Create(const void* target, ObjRef owner, Getter get, Setter set, Vector3 to, float duration);
    // Stops every tween of target without completing it.
    int KillAll(const void* target);
    // Advances all tweens to the given time; tweens created during this call wait for the next one.
    void Advance(double now);
    void SetNow(double now) { now_ = now; }
    size_t RunningCount() const;
    // Seconds from now until a tween next changes anything: 0 while one runs, the end of the
    // shortest delay while all wait, infinity without tweens.
    double SecondsToNextChange(double now) const;

private:
    friend class TweenRef;
    struct Tween {
        uint64_t id;
        const void* target;
        ObjRef owner;
        bool ownerCheck;
        Getter get;
        Setter set;
        Vector3 from, to;
        float duration, delay = 0;
        double created;
        bool started = false, done = false;
        std::function<void()> onComplete, onKill;
    };
    Tween* FindTween(uint64_t id);
    void Finish(Tween& t, bool completed);
    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 1;
    double now_ = 0;
};

// Tweens of the properties the game animates. Targets are absolute.
TweenRef TweenPosition(GameObject* o, Vector3 to, float duration);
TweenRef TweenLocalScale(GameObject* o, Vector3 to, float duration);
TweenRef TweenAlpha(Image* image, float to, float duration);
TweenRef TweenAlpha(CanvasGroup* group, float to, float duration);
TweenRef TweenFill(Image* image, float to, float duration);
// A float through a getter and a setter; target identifies it for KillTweens, owner may be null.
TweenRef TweenFloat(const void* target, GameObject* owner, std::function<float()> get,
                    std::function<void(float)> set, float to, float duration);
// Kills every tween of the object's transform (position and scale), without completion.
int KillTweens(GameObject* o);
int KillTweens(Image* image);
int KillTweens(CanvasGroup* group);

}  // namespace engine
