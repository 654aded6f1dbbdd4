/*
 * Plays a game of pairs on a field of six cards. Enabling the component deals the pictures, so
 * emojies has to be filled before that. Update then turns up a first and a second card, and the
 * second one sets checking, which shuts out further taps until Check runs 0.7 s later and either
 * removes the pair or turns both cards back. The deal lives in perm, which maps a card's child
 * index in the field to a picture index. Cards are told apart by object name, so names within the
 * field must differ.
 */
#include "levels/tap/MemoLevelManager.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "input/FingerGo.h"
#include "input/Pointing.h"
#include "input/InputController.h"
#include "levels/tap/TapRay.h"
#include "progression/MainManager.h"
#include "presentation/SoundNames.h"
#include "presentation/Flip.h"
#include "presentation/Shake.h"

using namespace engine;

namespace {
// SamePicture looks through this many children of the field; a lower number would leave the last
// cards without a match.
constexpr int kPlaces = 6;
// A wrong pair's shake: from when both faces are seen until just before the check turns them.
constexpr float kWrongShakeAt = 0.25f, kWrongShakeSeconds = 0.4f, kWrongShake = 0.12f;

// The enabled state of the card's own renderer is the only record of which side is up; a card
// without a renderer counts as face down.
bool FaceUp(const GameObject* card) {
    const auto* r = card->GetComponent<SpriteRenderer>();
    return r && r->IsEnabled();
}

void SetFaceUp(GameObject* card, bool up) {
    if (auto* r = card->GetComponent<SpriteRenderer>()) r->SetEnabled(up);
}

// A card the player turns, up or back down, turns over as it does.
void TurnOver(GameObject* card, bool up) {
    Flip::Start(card);
    SetFaceUp(card, up);
}

void HideFinger() {
    GameObject* finger = MainManager::_instance ? MainManager::_instance->finger : nullptr;
    if (finger && finger->ActiveSelf()) finger->SetActive(false);
}
}  // namespace

void MemoLevelManager::OnEnable() {
    GameObject* fields = MainManager::_instance ? MainManager::_instance->fields : nullptr;
    GameObject* field = fields ? fields->Find("Memo3_3") : nullptr;
    currentField = field ? field->Ref() : ObjRef{};
    Clear();
    Init();
    // Pairs still to be found, one for each of the three pictures; Check counts it down and wins
    // at zero.
    lost = 3;
}

// Dropping tutor here means the next enabling shows the tutorial only if the flag is set again or
// Init turns it on itself.
void MemoLevelManager::OnDisable() {
    Clear();
    tutor = false;
}

// InitPlaces appends to perm, so without the clearing a second deal of three pictures would leave
// twelve entries for six cards.
void MemoLevelManager::Clear() {
    if (GameObject* field = currentField.Get(); field && field->ActiveSelf()) field->SetActive(false);
    perm.clear();
}

void MemoLevelManager::Init() {
    if (GameObject* field = currentField.Get()) field->SetActive(true);
    InitPlaces();
    // Bonus level 3 turns the tutorial on even if nobody asked for it; the flag is stored because
    // Update and AfterScreenResize read it later.
    if (tutor || (MainManager::_instance && MainManager::_instance->bonusLevelNumer == 3)) {
        tutor = true;
        DoTutor();
    }
}

void MemoLevelManager::Restart() {
    Clear();
    Init();
}

void MemoLevelManager::InitPlaces() {
    const int n = static_cast<int>(emojies.size());
    // With three pictures this gives 0, 1, 2, 0, 1, 2: each index exactly twice, which the shuffle
    // keeps.
    for (int i = 0; i < 2 * n; ++i) perm.push_back(i % n);
    Shuffle(perm);
    GameObject* field = currentField.Get();
    if (!field) return;
    // The smaller of the two counts keeps both GetChild and the perm lookup in range when the
    // field and the deal differ in size.
    const int places = std::min(field->ChildCount(), static_cast<int>(perm.size()));
    for (int i = 0; i < places; ++i) {
        GameObject* card = field->GetChild(i);
        // Jump leaves found cards inactive, so a new deal has to switch them on again.
        card->SetActive(true);
        if (auto* r = card->GetComponent<SpriteRenderer>()) r->sprite = emojies[static_cast<size_t>(perm[static_cast<size_t>(i)])];
        if (GameObject* back = card->GetChild(0)) back->SetActive(true);
        SetFaceUp(card, false);
    }
}

void MemoLevelManager::Shuffle(std::vector<int32_t>& a) {
    Random& rnd = World::Current()->random;
    // The size becomes an int before 1 is taken off, so an empty list starts at -1 and the loop is
    // skipped instead of wrapping round.
    for (int i = static_cast<int>(a.size()) - 1; i >= 1; --i) {
        const int j = rnd.Range(0, i);
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
    }
}

// Picks the two cards that carry picture 0 and points the finger at the first. With perm 2, 0, 1,
// 1, 0, 2 tutorP1 is child 1 and tutorP2 is child 4; Update moves the finger on once the first is
// turned.
void MemoLevelManager::DoTutor() {
    GameObject* finger = MainManager::_instance ? MainManager::_instance->finger : nullptr;
    GameObject* field = currentField.Get();
    if (!finger || !field) return;
    finger->SetActive(true);
    bool first = true;
    for (size_t i = 0; i < perm.size(); ++i) {
        if (perm[i] != 0) continue;
        DebugLog("ASDFQW");
        GameObject* card = field->GetChild(static_cast<int>(i));
        ObjRef ref = card ? card->Ref() : ObjRef{};
        if (first) tutorP1 = ref;
        else tutorP2 = ref;
        first = false;
    }
    finger->SetActive(true);
    if (FingerGo::_instance && tutorP1) FingerGo::_instance->SetPointTap(pointing::RestPoint(tutorP1.Get()));
}

void MemoLevelManager::Update() {
    if (checking || !InputController::IsTouchOnScreen(TouchPhase::Began)) return;
    BoxCollider* hit = tapray::BoxUnderPointer();
    if (!hit || hit->gameObject()->tag != "Smile") return;
    GameObject* card = hit->gameObject();
    // Also ignores found cards, which stay face up until Jump hides them.
    if (FaceUp(card)) return;
    Haptics& haptics = world().services().haptics;

    if (!curSmile1) {
        haptics.LightImpact();
        world().sound.Play(sfx::kFlip);
        TurnOver(card, true);
        curSmile1 = card->Ref();
        // An empty tutorP1 marks the first step as done; the tutorial can end only after that, and
        // AfterScreenResize then aims at the second card.
        if (tutor && tutorP1 && card->name == tutorP1->name) {
            tutorP1.Reset();
            GameObject* finger = MainManager::_instance->finger;
            if (finger && finger->ActiveSelf() && FingerGo::_instance && tutorP2)
                FingerGo::_instance->SetPointTapTo(pointing::RestPoint(tutorP2.Get()));
        }
        return;
    }

    if (card->name == curSmile1->name || curSmile2) return;
    haptics.LightImpact();
    world().sound.Play(sfx::kFlip);
    TurnOver(card, true);
    curSmile2 = card->Ref();
    // Set before the delayed check is queued, so a third card cannot be turned while two are being
    // compared.
    checking = true;
    if (tutor && tutorP2 && card->name == tutorP2->name && !tutorP1) {
        tutor = false;
        HideFinger();
    }
    // Two different faces shake "no" once they are seen, before they turn back.
    if (GameObject* first = curSmile1.Get(); first && !SamePicture(first, card)) {
        // The callback gets its own copies, since Check resets the members. The shake starts at
        // 0.25 s and lasts 0.4 s, ending at 0.65 s, just before the check at 0.7 s.
        const ObjRef a = curSmile1, b = curSmile2;
        Invoke("ShakeWrong", kWrongShakeAt, [a, b] {
            Shake::Start(a.Get(), kWrongShake, kWrongShakeSeconds);
            Shake::Start(b.Get(), kWrongShake, kWrongShakeSeconds);
        });
    }
    Invoke("Check", 0.7f, [this] { Check(); });
}

void MemoLevelManager::Check() {
    GameObject* c1 = curSmile1.Get();
    GameObject* c2 = curSmile2.Get();
    if (!c1 || !c2) return;
    DebugLog("XXXXXXXXXXX");
    DebugLog(c1->name + " " + c2->name);

    if (SamePicture(c1, c2)) {
        world().sound.Play(sfx::kPair);
        Jump(c1);
        Jump(c2);
        // Emptying both references lets the next tap count as the first card of a new pair, while
        // the found cards are still jumping.
        curSmile1.Reset();
        curSmile2.Reset();
        if (--lost == 0) {
            HideFinger();
            if (MainManager::_instance) MainManager::_instance->Win(0.1f);
        }
    } else {
        world().sound.Play(sfx::kFlip);
        TurnOver(c1, false);
        TurnOver(c2, false);
        curSmile1.Reset();
        curSmile2.Reset();
    }
    checking = false;
}

// Finds both cards' places by name, then compares their entries in perm. With perm 2, 0, 1, 1, 0,
// 2 places 1 and 4 match, both being 0, while places 1 and 2 do not.
bool MemoLevelManager::SamePicture(const GameObject* c1, const GameObject* c2) const {
    int place1 = -1, place2 = -1;
    if (GameObject* field = currentField.Get()) {
        for (int i = 0; i < kPlaces; ++i) {
            const GameObject* child = field->GetChild(i);
            if (!child) continue;
            if (child->name == c1->name) place1 = i;
            if (child->name == c2->name) place2 = i;
        }
    }
    const auto pictureAt = [this](int place) {
        return place >= 0 && place < static_cast<int>(perm.size()) ? perm[static_cast<size_t>(place)] : -1;
    };
    const int pic1 = pictureAt(place1);
    // An unknown place yields -1; the first test stops two unknown cards from passing as a pair.
    return pic1 >= 0 && pic1 == pictureAt(place2);
}

// Grows the card for 0.3 s, shrinks it for 0.15 s and then hides it. Each callback looks the card
// up again through its reference, because it may be gone by the time the tween ends.
void MemoLevelManager::Jump(GameObject* smile) {
    world().services().haptics.LightImpact();
    const ObjRef ref = smile->Ref();
    TweenLocalScale(smile, {2, 2, 1}, 0.3f).OnComplete([ref] {
        if (GameObject* s = ref.Get())
            TweenLocalScale(s, {1.7f, 1.7f, 1}, 0.15f).OnComplete([ref] {
                if (GameObject* s2 = ref.Get()) s2->SetActive(false);
            });
    });
}

void MemoLevelManager::AfterScreenResize() {
    GameObject* finger = MainManager::_instance ? MainManager::_instance->finger : nullptr;
    // The first card is the target until it has been turned, then the second; its rest point is
    // worked out afresh for the new layout.
    GameObject* target = tutorP1 ? tutorP1.Get() : tutorP2.Get();
    if (!tutor || !target || !finger || !finger->ActiveSelf() || !FingerGo::_instance) return;
    FingerGo::_instance->Kill();
    FingerGo::_instance->SetPointTap(pointing::RestPoint(target));
}
