/*
 * Runs a level on which the player taps two pieces that make up a main picture. Enabling it finds
 * the shared field and dresses it; Update then collects the picks, and the second one goes to
 * Check, which reports a win or a failure to MainManager. The field outlives the level's turn, so
 * Init has to undo whatever an earlier round left on it. From the second pick until the next Init,
 * checking keeps further taps out. The tutorial runs alongside and moves the shared finger from
 * one answer piece to the other.
 */
#include "levels/tap/ConstructorLevelManager.h"

#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "input/FingerGo.h"
#include "input/Pointing.h"
#include "input/InputController.h"
#include "levels/tap/TapRay.h"
#include "progression/MainManager.h"
#include "presentation/Shake.h"
#include "presentation/SoundNames.h"

using namespace engine;

bool ConstructorLevelManager::isFirst = true;

namespace {
// Child 0 of a piece is the ring of a pick, child 1 the mark of a wrong one. A piece without that
// child is left as it is.
void SetChildActive(GameObject* o, int index, bool value) {
    if (GameObject* c = o->GetChild(index)) c->SetActive(value);
}
void SetMarkColor(GameObject* piece, Color c) {
    if (GameObject* mark = piece->GetChild(0))
        if (auto* r = mark->GetComponent<SpriteRenderer>()) r->color = c;
}
GameObject* Finger() { return MainManager::_instance ? MainManager::_instance->finger : nullptr; }
}  // namespace

// Without a manager or a field, currentField stays empty, and the methods that use it test for
// that.
void ConstructorLevelManager::OnEnable() {
    GameObject* fields = MainManager::_instance ? MainManager::_instance->fields : nullptr;
    GameObject* field = fields ? fields->Find("Constuctor") : nullptr;
    currentField = field ? field->Ref() : ObjRef{};
    Init();
}

// Restart goes through Clear and Init but not through here, so a tutorial level restarted in place
// still has tutor set and shows its tutorial again.
void ConstructorLevelManager::OnDisable() {
    Clear();
    tutor = false;
}

void ConstructorLevelManager::Clear() {
    if (GameObject* field = currentField.Get(); field && field->ActiveSelf()) field->SetActive(false);
}

void ConstructorLevelManager::Init() {
    GameObject* field = currentField.Get();
    if (field) {
        field->SetActive(true);
        if (GameObject* main = field->Find("Main")) {
            if (auto* r = main->GetComponent<SpriteRenderer>()) r->sprite = mainEmoji;
            main->SetActive(true);
        }
        size_t i = 0;
        for (GameObject* piece : field->Children()) {
            // Main is skipped without counting it, so i numbers the pieces alone and emojies[i]
            // fits wherever Main stands among the children.
            if (piece->name == "Main") continue;
            SetChildActive(piece, 0, false);
            SetChildActive(piece, 1, false);
            // Check may have turned this ring green in an earlier round.
            SetMarkColor(piece, kPickedColor);
            piece->SetActive(true);
            if (auto* r = piece->GetComponent<SpriteRenderer>(); r && i < emojies.size()) r->sprite = emojies[i];
            ++i;
        }
    }
    curSmile1.Reset();
    curSmile2.Reset();
    checking = false;
    // The tutorial is due when it was already on before a restart, on bonus level 6, or the first
    // time a constructor level starts in this run.
    if (tutor || (MainManager::_instance && MainManager::_instance->bonusLevelNumer == 6) || isFirst) {
        tutor = true;
        InitTutor();
        isFirst = false;
    }
}

void ConstructorLevelManager::Restart() {
    Clear();
    Init();
}

void ConstructorLevelManager::InitTutor() {
    GameObject* field = currentField.Get();
    GameObject* p1 = field ? field->Find(answer1) : nullptr;
    tutorP1 = p1 ? p1->Ref() : ObjRef{};
    GameObject* finger = Finger();
    if (!finger) return;
    finger->SetActive(true);
    if (!FingerGo::_instance) return;
    FingerGo::_instance->scB = {0.5f, 0.5f, 0.5f};
    FingerGo::_instance->scS = {0.4f, 0.4f, 0.4f};
    if (p1) FingerGo::_instance->SetPointTap(pointing::RestPoint(p1));
}

// The pointer moves on only when the piece it shows is the one picked. If it shows answer1 and the
// player picks that, it goes to answer2; after a pick of some other piece it stays. Should answer1
// be put back and answer2 picked, it returns to answer1.
void ConstructorLevelManager::UpdateTutor() {
    if (!tutor) return;
    GameObject* picked = curSmile1.Get();
    GameObject* shown = tutorP1.Get();
    GameObject* field = currentField.Get();
    if (!picked || !shown || !field || picked->name != shown->name) return;
    GameObject* next = field->Find(picked->name == answer1 ? answer2 : answer1);
    tutorP1 = next ? next->Ref() : ObjRef{};
    if (next && FingerGo::_instance) FingerGo::_instance->SetPointTapTo(pointing::RestPoint(next));
}

void ConstructorLevelManager::Update() {
    if (checking || !InputController::IsTouchOnScreen(TouchPhase::Began)) return;
    BoxCollider* hit = tapray::BoxUnderPointer();
    if (!hit || hit->gameObject()->tag != "Smile") return;
    GameObject* piece = hit->gameObject();

    if (!curSmile1) {
        world().sound.Play(sfx::kPick);
        SetChildActive(piece, 0, true);
        Jump(piece);
        curSmile1 = piece->Ref();
        UpdateTutor();
        return;
    }
    // The same piece again cancels the first pick, and the next tap counts as a first one.
    if (piece->name == curSmile1->name) {
        world().sound.Play(sfx::kPutBack);
        SetChildActive(piece, 0, false);
        curSmile1.Reset();
        return;
    }
    world().sound.Play(sfx::kPick);
    SetChildActive(piece, 0, true);
    curSmile2 = piece->Ref();
    // This stays set after Check returns, so no third piece can be picked while the verdict is
    // shown; Init clears it.
    checking = true;
    Jump(piece);
    Check();
}

void ConstructorLevelManager::Jump(GameObject* smile) {
    world().services().haptics.LightImpact();
    // The second half of the animation starts later, when the piece may be gone, so the callback
    // holds a reference it can test instead of a pointer.
    const ObjRef ref = smile->Ref();
    TweenLocalScale(smile, {1.85f, 1.85f, 1}, 0.25f).OnComplete([ref] {
        if (GameObject* s = ref.Get()) TweenLocalScale(s, {1.7f, 1.7f, 1.7f}, 0.15f);
    });
}

void ConstructorLevelManager::Check() {
    GameObject* finger = Finger();
    if (tutor && finger && finger->ActiveSelf()) {
        if (FingerGo::_instance) FingerGo::_instance->Kill();
        finger->SetActive(false);
    }
    GameObject* s1 = curSmile1.Get();
    GameObject* s2 = curSmile2.Get();
    if (!s1 || !s2) return;
    const bool straight = s1->name == answer1 && s2->name == answer2;
    const bool crossed = s1->name == answer2 && s2->name == answer1;
    // A right piece turns green even when the other is wrong. With answers a and b and picks a and
    // c, a turns green while c loses its ring, gets the wrong mark and shakes, and the level
    // fails.
    for (GameObject* s : {s1, s2})
        if (s->name == answer1 || s->name == answer2) SetMarkColor(s, kRightColor);
    if (straight || crossed) {
        if (MainManager::_instance) MainManager::_instance->Win(1.f);
        return;
    }
    for (GameObject* s : {s1, s2}) {
        if (s->name == answer1 || s->name == answer2) continue;
        SetChildActive(s, 0, false);
        SetChildActive(s, 1, true);
        Shake::Start(s, 0.07f);
    }
    if (MainManager::_instance) MainManager::_instance->Fail();
}

// The finger's animation was set up for the old position of the piece, so it is stopped and
// started again at the new one.
void ConstructorLevelManager::AfterScreenResize() {
    GameObject* finger = MainManager::_instance ? MainManager::_instance->finger : nullptr;
    GameObject* target = tutorP1.Get();
    if (!tutor || !target || !finger || !finger->ActiveSelf() || !FingerGo::_instance) return;
    FingerGo::_instance->Kill();
    FingerGo::_instance->SetPointTap(pointing::RestPoint(target));
}
