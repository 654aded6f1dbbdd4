/*
 * Moves the UI pointer by chaining tweens: when one leg completes, its callback starts the
 * opposite leg unless stop is set. The first instance to awake holds _instance until it is
 * destroyed.
 */
#include "input/CanvasFingerGo.h"

#include "engine/Tween.h"

using namespace engine;

CanvasFingerGo* CanvasFingerGo::_instance = nullptr;

CanvasFingerGo::~CanvasFingerGo() {
    if (_instance == this) _instance = nullptr;
}

void CanvasFingerGo::Awake() {
    if (!_instance) _instance = this;
}

void CanvasFingerGo::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void CanvasFingerGo::OnEnable() {
    stop = false;
    // Enabling ends running tweens and starts none, so SetPoint has to come after activation.
    KillTweens(gameObject());
}

void CanvasFingerGo::OnDisable() {
    stop = true;
    KillTweens(gameObject());
}

void CanvasFingerGo::SetPoint(Vector3 p1, Vector3 p2) {
    // No offsets: the callers' rest points keep the hand hanging below the pictures.
    point1 = p1;
    point2 = p2;
    gameObject()->SetPosition(point1);
    DoMove1();
}

void CanvasFingerGo::Kill() { KillTweens(gameObject()); }

void CanvasFingerGo::DoMove1() {
    TweenPosition(gameObject(), point2, 0.85f).OnComplete([this] {
        if (!stop) DoMove2();
    });
}

void CanvasFingerGo::DoMove2() {
    TweenPosition(gameObject(), point1, 0.85f).OnComplete([this] {
        if (!stop) DoMove1();
    });
}
