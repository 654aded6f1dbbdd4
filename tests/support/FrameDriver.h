#pragma once
#include <functional>

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/headless/HeadlessInput.h"

// Steps a fixture's world at the fixed headless rate and injects pointer input at screen
// positions (pixels, origin bottom left). The fixture supplies DrivenWorld() and DrivenInput().
template <class Fixture>
class FrameDriver {
public:
    static constexpr float kDt = 1.f / 60.f;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            In().Fill(W().input);
            W().Step(kDt);
        }
    }
    // Steps whole frames until at least `seconds` of game time have passed.
    void StepSeconds(float seconds) {
        const double end = W().timeExact() + seconds - 1e-6;
        while (W().timeExact() < end) Step();
    }
    // Steps until pred() holds or `maxSeconds` pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& pred, float maxSeconds = 10) {
        const double end = W().timeExact() + maxSeconds;
        while (!pred()) {
            if (W().timeExact() >= end) return false;
            Step();
        }
        return true;
    }

    void Press(engine::Vector2 p) { In().Down(p); Step(); }
    void MoveTo(engine::Vector2 p) { In().Move(p); Step(); }
    void Release(engine::Vector2 p) { In().Up(p); Step(); }
    void Tap(engine::Vector2 p) { Press(p); Release(p); }
    // Press at a, move in `frames` even steps to b, release at b.
    void Drag(engine::Vector2 a, engine::Vector2 b, int frames = 10) {
        Press(a);
        for (int i = 1; i <= frames; ++i) MoveTo(a + (b - a) * (static_cast<float>(i) / frames));
        Release(b);
    }

private:
    engine::World& W() { return static_cast<Fixture&>(*this).DrivenWorld(); }
    engine::HeadlessInput& In() { return static_cast<Fixture&>(*this).DrivenInput(); }
};
