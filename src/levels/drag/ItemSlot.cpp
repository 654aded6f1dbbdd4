/*
 * Judges a piece released over a slot and plays the outcome. OnDrop picks a branch by type, which
 * checks the piece against its level script or by its name and then calls Accept or Refuse; both
 * mark the drop as heard on the piece's DragDrop. The shadow and half branches show the answer on
 * the slot's own image, while the bonus branches put a copy or the piece itself under the slot.
 * Refuse goes on to FailedAni for the mark.
 */
#include "levels/drag/ItemSlot.h"

#include <string>

#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "levels/drag/BonusLevelManager1.h"
#include "levels/drag/BonusLevelManager2.h"
#include "levels/drag/DragDrop.h"
#include "levels/drag/HalfLevelManager.h"
#include "levels/drag/ImageDOCrossfade.h"
#include "levels/drag/ShadowLevelManager.h"
#include "presentation/Shake.h"
#include "presentation/SoundNames.h"

using namespace engine;

namespace {
// The number a name ends with: the code of its last character minus '0'.
int LastDigit(const std::string& name) { return name.empty() ? -48 : static_cast<int>(name.back()) - 48; }
}  // namespace

void ItemSlot::OnDrop(PointerEventData& e) {
    GameObject* dragged = e.pointerDrag;
    if (!dragged) return;
    const std::string pieceName = dragged->name;
    const std::string parentName = dragged->Parent() ? dragged->Parent()->name : std::string();
    world().services().haptics.LightImpact();

    switch (type) {
    case u'3':
        DropSecondBonus(dragged, pieceName);
        return;
    case u'5': {
        // The piece's number comes from its parent's name, not its own: a slot name ending in 2
        // and a parent name ending in 3 give x = 2, y = 3. An empty name gives -48, which Check
        // turns down.
        const int x = LastDigit(gameObject()->name), y = LastDigit(parentName);
        if (halfScript && halfScript->Check(x, y)) {
            Accept(dragged);
            if (auto* img = gameObject()->GetComponent<Image>()) img->sprite = halfScript->Replacement(x);
            // Found takes the piece's number y, since it hides the piece's container; the slot
            // stays and shows the whole picture.
            halfScript->Found(y);
        } else {
            Refuse(dragged);
        }
        return;
    }
    case u'4': {
        const int x = LastDigit(gameObject()->name), y = LastDigit(parentName);
        if (shadowScript && shadowScript->Check(x, y)) {
            Accept(dragged);
            if (auto* img = gameObject()->GetComponent<Image>()) img->color = Color::White();
            shadowScript->Found(y);
        } else {
            Refuse(dragged);
        }
        return;
    }
    default:
        DropFirstBonus(dragged, pieceName, parentName);
        return;
    }
}

void ItemSlot::DropSecondBonus(GameObject* dragged, const std::string& pieceName) {
    if (!bonusScript2 || !bonusScript2->CheckName(pieceName)) {
        Refuse(dragged);
        return;
    }
    Accept(dragged);
    // The piece itself is not moved; a copy parented to this slot stands for the answer.
    GameObject* copy = world().Instantiate(dragged, gameObject());
    if (auto* g = copy->GetComponent<CanvasGroup>()) {
        g->alpha = 1;
        // The copy only shows the answer in the row: drops over it must still reach this slot.
        g->blocksRaycasts = false;
    }
    copy->SetLocalScale({1, 1, 1});
    bonusScript2->UpdateItemSlot();
}

void ItemSlot::DropFirstBonus(GameObject* dragged, const std::string& pieceName, const std::string& parentName) {
    GameObject* slot = gameObject();
    // A slot with four children is full: the drop is ignored without a sound, and dropHeard is
    // left as it was.
    if (slot->ChildCount() == 4) return;
    GameObject* parent = dragged->Parent();
    GameObject* grandparent = parent ? parent->Parent() : nullptr;
    // Ignored in the same way: a piece whose grandparent bears this slot's name, or whose parent
    // is not named ItemSlot.
    if ((grandparent && grandparent->name == slot->name) || parentName != "ItemSlot") return;
    // P1 takes names that start with f and P2 those that start with s; a slot of another name
    // takes either.
    if (slot->name == "P1" && (pieceName.empty() || pieceName[0] != 'f')) {
        Refuse(dragged);
        return;
    }
    if (slot->name == "P2" && (pieceName.empty() || pieceName[0] != 's')) {
        Refuse(dragged);
        return;
    }
    Accept(dragged);
    // The place's own layout arranges what it receives.
    dragged->SetParent(slot, true);
    dragged->SetAsLastSibling();
    if (auto* d = dragged->GetComponent<DragDrop>()) d->stoped = true;
    if (bonusScript) bonusScript->UpdateItemSlot();
}

void ItemSlot::Accept(GameObject* dragged) {
    if (auto* d = dragged->GetComponent<DragDrop>()) d->dropHeard = true;
    world().sound.Play(sfx::kDrop);
}

void ItemSlot::Refuse(GameObject* dragged) {
    auto* d = dragged->GetComponent<DragDrop>();
    if (d) d->dropHeard = true;
    world().sound.Play(sfx::kWrong);
    // The slot shakes its head and the piece, back at its place, shakes with it.
    Shake::Start(gameObject());
    Shake::Start(dragged);
    // The mark goes where the drag copy is, or to the piece when there is no copy.
    GameObject* copy = d ? d->clone.Get() : nullptr;
    FailedAni(copy ? copy->Position() : dragged->Position());
}

void ItemSlot::FailedAni(Vector3 p) {
    World& w = world();
    GameObject* mark = w.Create("FailedMark", gameObject()->Parent());
    auto* rect = mark->AddComponent<RectTransform>();
    rect->sizeDelta = {kFailedSize, kFailedSize};
    auto* img = mark->AddComponent<Image>();
    img->sprite = failedSprite;
    img->color = kFailedColor;
    img->raycastTarget = false;  // never in the way of the next drop
    mark->SetPosition(p);
    mark->SetLocalScale({0.7f, 0.7f, 0.7f});
    // The mark may be gone before the 0.4 s tween ends, so the callback holds a reference it looks
    // up again, not a raw pointer.
    const ObjRef ref = mark->Ref();
    TweenLocalScale(mark, {0.9f, 0.9f, 0.9f}, 0.4f).OnComplete([ref] {
        if (GameObject* m = ref.Get())
            if (auto* image = m->GetComponent<Image>()) ImageDOCrossfade::DOFadeEEE(image, 0.1f, m, 0, nullptr);
    });
}
