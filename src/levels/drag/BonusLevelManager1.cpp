/*
 * Deals a two-group sorting board and judges it by names: a picture is called "f" or "s" plus a
 * number, and the letter alone decides which place is right. OnEnable and Restart both run Clear,
 * switch the board on and call Init, which queues the names in perm, shuffles them and presents
 * the first. Each later UpdateItemSlot call presents the next name, counted by curIdx, until the
 * queue runs out. Update compares the child counts of both places and calls Check once they match;
 * end keeps it idle during a deal and after the verdict.
 */
#include "levels/drag/BonusLevelManager1.h"

#include "engine/UI.h"
#include "engine/World.h"
#include "input/CanvasFingerGo.h"
#include "input/Pointing.h"
#include "levels/drag/CyclicShuffle.h"
#include "levels/drag/DragDrop.h"
#include "levels/drag/ItemSlot.h"
#include "progression/MainManager.h"

using namespace engine;

namespace {
// The name is more than a label: Check and DoTutor read its first letter to tell the group.
GameObject* MakePicture(World& w, const std::string& name, GameObject* parent, const Sprite* sprite, float size) {
    GameObject* o = w.Create(name, parent);
    o->AddComponent<RectTransform>()->sizeDelta = {size, size};
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    o->SetLocalScale({1, 1, 1});
    return o;
}

// The piece the item slot presents now: destroyed leftovers of an earlier deal still count as
// children until the end of their frame.
GameObject* Presented(GameObject* itemSlot) {
    if (!itemSlot) return nullptr;
    for (GameObject* c : itemSlot->Children())
        if (!c->IsDestroyPending()) return c;
    return nullptr;
}
}  // namespace

void BonusLevelManager1::OnEnable() {
    DebugLog("BonusLevelManager1 enabled");
    MainManager* mm = MainManager::_instance;
    BonusField = mm ? mm->bonusField1 : nullptr;
    if (!BonusField) return;
    // The children are taken by position, so the board's order must stay first place, second
    // place, item slot.
    place1 = BonusField->GetChild(0);
    place2 = BonusField->GetChild(1);
    itemSlot = BonusField->GetChild(2);
    Clear();
    BonusField->SetActive(true);
    Init();
}

void BonusLevelManager1::OnDisable() {
    Clear();
    // Restart leaves this flag alone, so a level dealt again after a fail shows the pointer again.
    tutor = false;
}

void BonusLevelManager1::Clear() {
    for (GameObject* place : {place1, place2})
        if (place)
            for (GameObject* c : place->Children()) world().Destroy(c);
    // A piece still waiting in the item slot (the level left before it was placed) goes too.
    if (itemSlot)
        for (GameObject* c : itemSlot->Children()) world().Destroy(c);
    perm.clear();
    if (BonusField) BonusField->SetActive(false);
}

void BonusLevelManager1::Init() {
    end = true;
    InitPerms();
    Shuffle(perm);
    curIdx = 0;
    InitPlaces();
    UpdateItemSlot();
    for (GameObject* place : {place1, place2})
        if (place)
            if (auto* slot = place->GetComponent<ItemSlot>()) slot->bonusScript = this;
    end = false;
    DebugLog("END INIT");
    MainManager* mm = MainManager::_instance;
    if (tutor || (mm && mm->bonusLevelNumer == 1)) {
        // Runs after UpdateItemSlot, which switches the pointer off and creates the piece to point
        // at.
        DoTutor();
        tutor = true;
    }
}

void BonusLevelManager1::InitPerms() {
    end = true;
    perm.clear();
    // Lists of 4 and 3 entries queue f1, f2, f3, s1, s2; index 0 is already on the board as the
    // sample.
    for (size_t i = 1; i < emojies1.size(); ++i) perm.push_back("f" + std::to_string(i));
    for (size_t i = 1; i < emojies2.size(); ++i) perm.push_back("s" + std::to_string(i));
}

void BonusLevelManager1::InitPlaces() {
    if (!place1 || !place2 || emojies1.empty() || emojies2.empty()) return;
    MakePicture(world(), "f1", place1, emojies1[0], kPieceSize);
    MakePicture(world(), "s1", place2, emojies2[0], kPieceSize);
}

void BonusLevelManager1::UpdateItemSlot() {
    MainManager* mm = MainManager::_instance;
    if (mm && mm->canvasFinger) mm->canvasFinger->SetActive(false);
    if (curIdx >= static_cast<int32_t>(perm.size()) || !itemSlot) return;
    const std::string item = perm[static_cast<size_t>(curIdx)];
    const char kind = item[0];
    // One digit is read, so an index must stay within 1 to 9: "s3" gives 51 - 48 = 3, the entry
    // emojies2[3].
    const size_t n = static_cast<size_t>(item[1] - 48);
    const std::vector<const Sprite*>& list = kind == 's' ? emojies2 : emojies1;

    GameObject* piece = MakePicture(world(), item, itemSlot, n < list.size() ? list[n] : nullptr, kPieceSize);
    // An invisible label around the picture widens the area that catches the finger.
    GameObject* touch = world().Create("Touch", piece);
    // The area reaches (165 - 145) / 2 = 10 units past the picture on each side.
    touch->AddComponent<RectTransform>()->sizeDelta = {kTouchSize, kTouchSize};
    touch->AddComponent<Text>();
    touch->SetPosition(piece->Position());
    piece->AddComponent<CanvasGroup>();
    piece->AddComponent<DragDrop>();
    piece->SetPosition(itemSlot->Position());
    piece->Rect()->SetSize({kPieceSize, kPieceSize});
    piece->SetLocalScale({1, 1, 1});
    ++curIdx;
}

void BonusLevelManager1::Restart() {
    Clear();
    if (BonusField) BonusField->SetActive(true);
    Init();
}

void BonusLevelManager1::Update() {
    if (end || !place1 || !place2) return;
    // The sample counts as a child, so a list of 4 is matched by the sample plus 3 pieces; both
    // places must match at once.
    if (place1->ChildCount() == static_cast<int>(emojies1.size()) &&
        place2->ChildCount() == static_cast<int>(emojies2.size())) {
        end = true;
        DebugLog(std::to_string(perm.size()));
        Check();
    }
}

void BonusLevelManager1::Check() {
    MainManager* mm = MainManager::_instance;
    if (!mm) return;
    for (GameObject* c : place1->Children())
        if (c->name.empty() || c->name[0] != 'f') {
            mm->Fail();
            return;
        }
    for (GameObject* c : place2->Children())
        if (c->name.empty() || c->name[0] != 's') {
            mm->Fail();
            return;
        }
    mm->Win(1);
}

void BonusLevelManager1::Shuffle(std::vector<std::string>& a) { CyclicShuffle(a, world().random); }

void BonusLevelManager1::DoTutor() {
    MainManager* mm = MainManager::_instance;
    if (!mm || !mm->canvasFinger || !itemSlot || !place1 || !place2) return;
    mm->canvasFinger->SetActive(true);
    CanvasFingerGo* finger = CanvasFingerGo::_instance;
    if (!finger) return;
    finger->Kill();
    finger->f = 1;
    GameObject* piece = Presented(itemSlot);
    GameObject* to = piece && !piece->name.empty() && piece->name[0] == 's' ? place2 : place1;
    finger->SetPoint(pointing::RestPoint(piece ? piece : itemSlot), pointing::RestPoint(to));
}

void BonusLevelManager1::AfterScreenResize() {
    MainManager* mm = MainManager::_instance;
    // UpdateItemSlot hides the pointer when it presents the next piece, so a resize after that
    // does not bring it back.
    if (tutor && mm && mm->canvasFinger && mm->canvasFinger->ActiveSelf() && gameObject()->ActiveInHierarchy()) DoTutor();
}
