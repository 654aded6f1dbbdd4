#include "levels/tap/DrawScript.h"

#include <string>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "input/FingerGo.h"
#include "input/InputController.h"
#include "levels/tap/TapRay.h"
#include "progression/MainManager.h"
#include "presentation/SoundBank.h"

using namespace engine;

namespace {
GameObject* Finger() { return MainManager::_instance ? MainManager::_instance->finger : nullptr; }
}  // namespace

void DrawScript::OnEnable() {
    cnt = 0;
    const auto children = gameObject()->Children();
    for (GameObject* child : children) {
        if (auto* collider = child->GetComponent<PolygonCollider2D>()) {
            if (auto* r = child->GetComponent<SpriteRenderer>()) r->SetEnabled(false);
            collider->SetEnabled(true);
            ++cnt;
        }
        if (cnt == 3) posT = child->Position();
    }
    if (tutor || (MainManager::_instance && MainManager::_instance->bonusLevelNumer == 4)) {
        DoTutor();
        tutor = true;
    }
}

void DrawScript::OnDisable() { tutor = false; }

void DrawScript::DoTutor() {
    GameObject* finger = Finger();
    if (!finger) return;
    finger->SetActive(true);
    KillTweens(finger);
    if (FingerGo::_instance) FingerGo::_instance->f = 2;
    finger->SetPosition(posT + Vector3{1.4f, 0, 0});
    DoScaleUp();
}

// The pulse lives on the pointer, which outlives any one showing of the level; the steps check
// that this level object is still there before going on.
void DrawScript::DoScaleUp() {
    GameObject* finger = Finger();
    if (!finger) return;
    const ObjRef self = gameObject()->Ref();
    TweenLocalScale(finger, {0.35f, 0.35f, 0.35f}, 0.45f).OnComplete([this, self] {
        if (self) DoScaleDown();
    });
}

void DrawScript::DoScaleDown() {
    GameObject* finger = Finger();
    if (!finger) return;
    const ObjRef self = gameObject()->Ref();
    TweenLocalScale(finger, {0.4f, 0.4f, 0.4f}, 0.85f).OnComplete([this, self] {
        if (self) DoScaleUp();
    });
}

void DrawScript::Update() {
    if (!InputController::IsTouchOnScreen(TouchPhase::Began)) return;
    PolygonCollider2D* hit = tapray::PolygonUnderPointer();
    if (!hit || hit->gameObject()->tag != "Smile") return;
    GameObject* part = hit->gameObject();
    world().services().haptics.LightImpact();
    world().sound.Play(sfx::kReveal);
    if (auto* r = part->GetComponent<SpriteRenderer>()) r->SetEnabled(true);
    hit->SetEnabled(false);
    const ObjRef ref = part->Ref();
    TweenLocalScale(part, {1.01f, 1.01f, 1}, 0.25f).OnComplete([ref] {
        if (GameObject* p = ref.Get()) TweenLocalScale(p, {1, 1, 1}, 0.15f);
    });

    if (tutor) {
        GameObject* finger = Finger();
        if (tutorSteps == 0) {
            if (finger) TweenPosition(finger, {-1, 0, 0}, 0.7f);
            tutorSteps = 1;
        } else if (tutorSteps == 1 && finger) {
            KillTweens(finger);
            finger->SetLocalScale({0.4f, 0.4f, 1});
            finger->SetActive(false);
        }
    }

    --cnt;
    DebugLog("cnt = " + std::to_string(cnt));
    if (cnt == 0 && MainManager::_instance) MainManager::_instance->Win(1.3f);
}
