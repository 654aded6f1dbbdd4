/*
 * Drives the pointer with two tween loops on the same game object: a glide between point1 and
 * point2, and a pulse between the scales scB and scS. In both, a finished tween starts its
 * counterpart, and Kill or disabling ends them.
 */
#include "input/FingerGo.h"

#include "engine/Tween.h"
#include "engine/World.h"

using namespace engine;

FingerGo* FingerGo::_instance = nullptr;

FingerGo::~FingerGo() {
    if (_instance == this) _instance = nullptr;
}

void FingerGo::Awake() {
    if (!_instance) _instance = this;
}

void FingerGo::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void FingerGo::OnEnable() {
    stop = false;
    KillTweens(gameObject());
    scB = {0.7f, 0.7f, 0.7f};
    scS = {0.4f, 0.4f, 0.4f};
}

void FingerGo::OnDisable() {
    stop = true;
    KillTweens(gameObject());
}

void FingerGo::SetPoint(Vector3 p1, Vector3 p2) {
    // No offsets: the hand picture hangs below the fingertip, so the callers' rest points already
    // keep it off the pictures.
    point1 = p1;
    point2 = p2;
    gameObject()->SetPosition(point1);
    DoMove1();
}

void FingerGo::SetPointTap(Vector3 p1) {
    gameObject()->SetPosition(p1);
    DoTap1();
}

// Changes the position and leaves the scale alone, so the pulse from SetPointTap can go on during
// the move.
void FingerGo::SetPointTapTo(Vector3 p1) { TweenPosition(gameObject(), p1, 0.5f); }

void FingerGo::Kill() { KillTweens(gameObject()); }

void FingerGo::DoMove1() {
    TweenPosition(gameObject(), point2, 0.85f).OnComplete([this] {
        if (!stop) DoMove2();
    });
}

void FingerGo::DoMove2() {
    TweenPosition(gameObject(), point1, 0.85f).OnComplete([this] {
        if (!stop) DoMove1();
    });
}

// One pulse takes 1 s, 0.5 s per direction.
void FingerGo::DoTap1() {
    TweenLocalScale(gameObject(), scB, 0.5f).OnComplete([this] { DoTap2(); });
}

void FingerGo::DoTap2() {
    TweenLocalScale(gameObject(), scS, 0.5f).OnComplete([this] { DoTap1(); });
}
