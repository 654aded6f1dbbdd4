/*
 * Steps through three picture rows with curIdx, which is 0 before the first row and then the
 * number of the row on show. Init spreads the answers over the places through perm and makes the
 * first UpdateItemSlot call, which fills in row 1; each further call moves one row on, and the one
 * made at row 3 wins. CheckName compares an answer's row with curIdx, so it has to be asked before
 * UpdateItemSlot moves on. The row's pictures stay in the item slot between plays: Clear makes
 * them invisible and does not destroy them.
 */
#include "levels/drag/BonusLevelManager2.h"

#include "engine/UI.h"
#include "engine/World.h"
#include "input/CanvasFingerGo.h"
#include "input/Pointing.h"
#include "levels/drag/CyclicShuffle.h"
#include "levels/drag/ImageDOCrossfade.h"
#include "levels/drag/ItemSlot.h"
#include "progression/MainManager.h"

using namespace engine;

namespace {
void SetGroupAlpha(GameObject* o, float a) {
    if (auto* g = o->GetComponent<CanvasGroup>()) g->alpha = a;
}
}  // namespace

void BonusLevelManager2::OnEnable() {
    MainManager* mm = MainManager::_instance;
    if (!mm) return;
    bonusField = mm->bonusField2;
    places = mm->bonusPlaces;
    itemSlot = mm->ItemSlot2;
    DebugLog("BonusLevelManager2 enabled");
    perm.clear();
    Clear();
    Init();
}

void BonusLevelManager2::Update() {
    if (!itemSlot || itemSlot->ChildCount() < 3) return;
    if (GameObject* ask = itemSlot->GetChild(2)->Find("Ask")) {
        const bool covered = itemSlot->ChildCount() > 3;
        if (ask->ActiveSelf() == covered) ask->SetActive(!covered);
    }
}

void BonusLevelManager2::OnDisable() {
    Clear();
    tutor = false;
}

void BonusLevelManager2::Clear() {
    if (itemSlot && itemSlot->ActiveSelf()) {
        for (GameObject* c : itemSlot->Children()) SetGroupAlpha(c, 0);
        // Children 0 to 2 are the row's own pictures; a fourth is the answer copy.
        if (itemSlot->ChildCount() > 3) world().Destroy(itemSlot->GetChild(3));
        itemSlot->SetActive(false);
    }
    perm.clear();
}

void BonusLevelManager2::Init() {
    end = true;
    if (bonusField) bonusField->SetActive(true);
    if (itemSlot) itemSlot->SetActive(true);
    for (GameObject* p : places) p->SetActive(true);
    curIdx = 0;
    InitPlaces();
    UpdateItemSlot();
    if (itemSlot)
        if (auto* slot = itemSlot->GetComponent<ItemSlot>()) slot->bonusScript2 = this;
    end = false;
    MainManager* mm = MainManager::_instance;
    if (tutor || (mm && mm->bonusLevelNumer == 0)) {
        // Runs after UpdateItemSlot, which switches the pointer off.
        DoTutor();
        tutor = true;
    }
}

void BonusLevelManager2::InitPlaces() {
    perm = {0, 1, 2};
    // The cyclic shuffle has two outcomes here, {1, 2, 0} and {2, 0, 1}, so places[j] never shows
    // the answer of row j + 1.
    Shuffle(perm);
    for (GameObject* p : places) {
        p->SetActive(true);
        // An answer taken in an earlier play was left invisible.
        SetGroupAlpha(p, 1);
    }
    if (itemSlot) itemSlot->SetActive(true);
    const std::vector<const Sprite*>* rows[3] = {&emojies1, &emojies2, &emojies3};
    for (size_t j = 0; j < places.size() && j < perm.size(); ++j) {
        const auto& row = *rows[perm[j]];
        if (auto* img = places[j]->GetComponent<Image>()) img->sprite = row.size() > 3 ? row[3] : nullptr;
        SetGroupAlpha(places[j], 1);
    }
}

bool BonusLevelManager2::CheckName(const std::string& nameS) {
    DebugLog(nameS);
    if (perm.size() < 3) return false;
    // With perm {1, 2, 0}, Smile1 shows the answer of row 2 and is right while curIdx is 2. A name
    // other than Smile1 and Smile2 is judged as the third picture.
    if (nameS == "Smile1") return curIdx == perm[0] + 1;
    if (nameS == "Smile2") return curIdx == perm[1] + 1;
    return curIdx == perm[2] + 1;
}

void BonusLevelManager2::FreeSmile() {
    // Runs before curIdx moves on, so the row just answered counts: with perm {1, 2, 0} and curIdx
    // 1, places[2] is hidden.
    for (size_t i = 0; i < 3 && i < perm.size() && i < places.size(); ++i)
        if (perm[i] < curIdx) places[i]->SetActive(false);
}

void BonusLevelManager2::UpdateItemSlot() {
    MainManager* mm = MainManager::_instance;
    if (mm && mm->canvasFinger) mm->canvasFinger->SetActive(false);
    FreeSmile();
    switch (curIdx) {
    // Row 1 is set outright, with no blend. The loop stops short of the last entry, the answer,
    // and alpha goes back to 1 because Clear left it at 0.
    case 0:
        if (itemSlot)
            for (size_t k = 0; k + 1 < emojies1.size(); ++k)
                if (GameObject* c = itemSlot->GetChild(static_cast<int>(k))) {
                    if (auto* img = c->GetComponent<Image>()) img->sprite = emojies1[k];
                    SetGroupAlpha(c, 1);
                }
        curIdx = 1;
        break;
    case 1:
        curIdx = 2;
        NextRow(emojies2);
        break;
    case 2:
        curIdx = 3;
        NextRow(emojies3);
        break;
    case 3:
        if (mm) mm->Win(1);
        break;
    default:
        break;
    }
}

// The row blends into the next one while the answer just taken fades out of it.
void BonusLevelManager2::NextRow(const std::vector<const Sprite*>& row) {
    if (!itemSlot) return;
    for (size_t k = 0; k + 1 < row.size(); ++k)
        if (GameObject* c = itemSlot->GetChild(static_cast<int>(k)))
            if (auto* img = c->GetComponent<Image>()) ImageDOCrossfade::DOCrossfadeImage(img, row[k], kCrossfade, nullptr);
    if (itemSlot->ChildCount() <= 3) return;  // no answer copy to fade
    GameObject* copy = itemSlot->GetChild(itemSlot->ChildCount() - 1);
    // The copy's fade ends at 0.3 + 0.8 = 1.1, after the row's blend is over at 0.8.
    if (auto* img = copy->GetComponent<Image>()) ImageDOCrossfade::DOFadeEEE(img, kCopyFade, copy, kCopyFadeDelay, nullptr);
}

void BonusLevelManager2::Restart() {
    Clear();
    if (itemSlot) itemSlot->SetActive(true);
    Init();
}

void BonusLevelManager2::Shuffle(std::vector<int>& a) { CyclicShuffle(a, world().random); }

void BonusLevelManager2::DoTutor() {
    MainManager* mm = MainManager::_instance;
    if (!mm || !mm->canvasFinger || !bonusField) return;
    mm->canvasFinger->SetActive(true);
    CanvasFingerGo* finger = CanvasFingerGo::_instance;
    GameObject* end4 = bonusField->GetChild(4);
    if (!finger || !end4) return;
    finger->Kill();
    finger->f = 1;
    // The answer goes where the row shows its "?": rest on that mark while it is there.
    GameObject* row = itemSlot ? itemSlot->GetChild(2) : nullptr;
    GameObject* ask = row ? row->Find("Ask") : nullptr;
    const Vector3 to = ask && ask->ActiveInHierarchy() ? pointing::RestPoint(ask) : end4->Position();
    // The pointer starts at the picture that answers row 1, the row Init has just put up.
    // UpdateItemSlot hides the pointer before it moves on, and AfterScreenResize does not point
    // again while it is hidden.
    for (size_t j = 0; j < perm.size() && j < places.size(); ++j)
        if (perm[j] == 0) finger->SetPoint(pointing::RestPoint(places[j]), to);
}

void BonusLevelManager2::AfterScreenResize() {
    MainManager* mm = MainManager::_instance;
    if (tutor && mm && mm->canvasFinger && mm->canvasFinger->ActiveSelf() && gameObject()->ActiveInHierarchy()) DoTutor();
}
