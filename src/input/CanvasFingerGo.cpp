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
    KillTweens(gameObject());
}

void CanvasFingerGo::OnDisable() {
    stop = true;
    KillTweens(gameObject());
}

void CanvasFingerGo::SetPoint(Vector3 p1, Vector3 p2) {
    // The offset is in canvas units; positions are screen pixels, so it scales with the canvas.
    const GameObject* parent = gameObject()->Parent();
    const Vector3 k = parent ? parent->LossyScale() : Vector3{1, 1, 1};
    point1 = {p1.x + 40 * k.x, p1.y - 40 * k.y, p1.z};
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
