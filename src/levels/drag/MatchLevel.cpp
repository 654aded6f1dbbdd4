/*
 * Runs a three-picture matching round on pieces and slots borrowed from MainManager. On enabling,
 * InitItems shuffles perm, gives each piece its picture and has the derived level dress each slot
 * for the picture perm assigns it. Slots then call Check for a drop and Found for a match, until
 * cnt reaches zero and the win is reported. The same perm tells DoTutor where the finger should
 * point.
 */
#include "levels/drag/MatchLevel.h"

#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "input/CanvasFingerGo.h"
#include "input/Pointing.h"
#include "levels/drag/CyclicShuffle.h"
#include "progression/MainManager.h"

using namespace engine;

namespace {
void Show(GameObject* o, bool v) {
    if (o) o->SetActive(v);
}
}  // namespace

void MatchLevel::OnEnable() {
    // Emptied first, so that when InitItems returns early Check finds no slot in range and turns
    // down every drop.
    perm.clear();
    InitItems();
    MainManager* mm = MainManager::_instance;
    if (tutor || (mm && mm->bonusLevelNumer == TutorBonusLevel())) {
        // Kept until OnDisable, so that AfterScreenResize can point the finger again once the
        // layout has changed.
        tutor = true;
        DoTutor();
    }
}

void MatchLevel::OnDisable() {
    for (GameObject* s : {shadow1, shadow2, shadow3})
        if (s && s->ActiveSelf()) s->SetActive(false);
    tutor = false;
}

void MatchLevel::Init() { DebugLog("INIT"); }

void MatchLevel::InitItems() {
    IsWin = false;
    cnt = 3;
    MainManager* mm = MainManager::_instance;
    // The level needs three pictures; the content loader makes sure every level has them.
    if (!mm || !HasPictures()) return;
    dragDrop1 = mm->dragDrop1;
    dragDrop2 = mm->dragDrop2;
    dragDrop3 = mm->dragDrop3;
    shadow1 = mm->shadow1;
    shadow2 = mm->shadow2;
    shadow3 = mm->shadow3;

    GameObject* containers[3] = {dragDrop1, dragDrop2, dragDrop3};
    GameObject** items[3] = {&item1, &item2, &item3};
    for (int k = 0; k < 3; ++k) {
        *items[k] = containers[k] ? containers[k]->GetChild(1) : nullptr;
        // A piece matched in an earlier level was left invisible.
        if (*items[k])
            if (auto* g = (*items[k])->GetComponent<CanvasGroup>()) g->alpha = 1;
    }

    perm = {0, 1, 2};
    Shuffle(perm);

    // Pieces keep their order and only the slots are shuffled, so piece number k + 1 carries
    // picture k, which Check relies on.
    for (int k = 0; k < 3; ++k)
        if (*items[k])
            if (auto* img = (*items[k])->GetComponent<Image>()) img->sprite = PieceSprite(k);

    GameObject* slots[3] = {shadow1, shadow2, shadow3};
    for (int j = 0; j < 3; ++j)
        if (slots[j]) DressSlot(*slots[j], perm[static_cast<size_t>(j)]);
    for (GameObject* o : {shadow1, shadow2, shadow3, dragDrop1, dragDrop2, dragDrop3}) Show(o, true);
}

bool MatchLevel::Check(int x, int y) {
    if (x < 1 || x > static_cast<int>(perm.size())) return false;
    // With perm {1, 2, 0}, slot 1 accepts piece 2, slot 2 piece 3 and slot 3 piece 1.
    return y == perm[static_cast<size_t>(x - 1)] + 1;
}

void MatchLevel::Found(int x) {
    if (x == 3) Show(dragDrop3, false);
    if (x == 2) Show(dragDrop2, false);
    if (x == 1) Show(dragDrop1, false);
    --cnt;
    if (cnt == 0) {
        IsWin = true;
        if (MainManager::_instance) MainManager::_instance->Win(1);
    }
}

void MatchLevel::Shuffle(std::vector<int>& a) { CyclicShuffle(a, world().random); }

void MatchLevel::DoTutor() {
    MainManager* mm = MainManager::_instance;
    if (!mm || !mm->canvasFinger) return;
    mm->canvasFinger->SetActive(true);
    CanvasFingerGo* finger = CanvasFingerGo::_instance;
    if (!finger || !item1) return;
    finger->Kill();
    finger->f = 1;
    GameObject* slots[3] = {shadow1, shadow2, shadow3};
    GameObject* to = nullptr;
    // item1 shows picture 0, so the finger must end at the slot whose perm entry is 0: slot 3 for
    // {1, 2, 0}.
    for (int j = 0; j < 3; ++j)
        if (perm[static_cast<size_t>(j)] == 0) to = slots[j];
    if (!to) return;
    finger->SetPoint(pointing::RestPoint(item1), pointing::RestPoint(to));
}

void MatchLevel::AfterScreenResize() {
    MainManager* mm = MainManager::_instance;
    if (tutor && mm && mm->canvasFinger && mm->canvasFinger->ActiveSelf() && gameObject()->ActiveInHierarchy()) DoTutor();
}
