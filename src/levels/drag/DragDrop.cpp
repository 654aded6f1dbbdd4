/*
 * Runs a drag on a throwaway copy of the piece: OnBeginDrag makes it and hides the piece through
 * its CanvasGroup, OnDrag moves it by the pointer's delta, and OnEndDrag or OnDisable destroys it.
 * The handlers share the clone reference, and with it empty the later ones have nothing to move or
 * destroy. The grab offset is refreshed at the start and on each move, so that AfterScreenResize
 * can work out the position again at a new scale.
 */
#include "levels/drag/DragDrop.h"

#include "engine/World.h"
#include "engine/platform/Services.h"
#include "progression/MainManager.h"
#include "presentation/SoundNames.h"

using namespace engine;

CanvasGroup* DragDrop::OwnGroup() {
    if (!canvasGroup) canvasGroup = gameObject()->GetComponent<CanvasGroup>();
    return canvasGroup;
}

void DragDrop::OnPointerDown(PointerEventData&) { DebugLog("OnPointerDown"); }

void DragDrop::OnPointerUp(PointerEventData&) { DebugLog("OnPointerUp"); }

void DragDrop::OnClick() { DebugLog(gameObject()->name + " Game Object Clicked!"); }

void DragDrop::OnDrop(PointerEventData&) {}

void DragDrop::OnBeginDrag(PointerEventData& e) {
    if (stoped) return;
    World& w = world();
    w.services().haptics.LightImpact();
    w.sound.Play(sfx::kPick);
    dropHeard = false;
    if (MainManager* mm = MainManager::_instance; mm && mm->canvasFinger) mm->canvasFinger->SetActive(false);

    GameObject* piece = gameObject();
    // The copy goes beside the piece's container rather than into it, so code that finds pieces by
    // child index or walks the container's children doesn't meet it.
    GameObject* grandparent = piece->Parent() ? piece->Parent()->Parent() : nullptr;
    GameObject* copy = w.Instantiate(piece, grandparent);
    if (auto* own = copy->GetComponent<DragDrop>()) w.Destroy(own);  // the copy is never dragged itself
    copy->SetPosition(piece->Position());
    rectTransform = copy->Rect();
    if (rectTransform && piece->Rect()) rectTransform->SetSize(piece->Rect()->Size());
    canvasGroup = piece->GetComponent<CanvasGroup>();

    // The slot under the finger, not the copy, must receive the drop.
    auto* group = copy->GetComponent<CanvasGroup>();
    if (!group) group = copy->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    auto* top = copy->AddComponent<Canvas>();
    top->overrideSorting = true;
    top->sortingOrder = 2;

    // Hidden only after the copy was made; the other way round the copy would start out invisible
    // too.
    if (canvasGroup) canvasGroup->alpha = 0;
    clone = copy->Ref();
    KeepGrab(e.position);
}

float DragDrop::CanvasScale() const {
    // Pixels per unit where the copy lies: the canvas's scale times any layer's it stands in
    // (the boards grow with the field on a wide screen).
    if (const GameObject* copy = clone.Get(); copy && copy->Parent()) {
        const float k = copy->Parent()->LossyScale().x;
        if (k > 0) return k;
    }
    if (MainManager* mm = MainManager::_instance; mm && mm->canvas && mm->canvas->scaleFactor > 0)
        return mm->canvas->scaleFactor;
    return 1;
}

void DragDrop::KeepGrab(Vector2 pointer) {
    // Kept in canvas units so it survives a change of scale: a copy 30 pixels right of the pointer
    // at scale 1.5 gives 20, which AfterScreenResize turns into 40 pixels at scale 2.
    if (GameObject* copy = clone.Get()) grab = (copy->Position().xy() - pointer) / CanvasScale();
}

void DragDrop::OnDrag(PointerEventData& e) {
    if (stoped) return;
    GameObject* copy = clone.Get();
    if (!copy || !copy->Rect()) return;
    rectTransform = copy->Rect();
    rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() + e.delta / CanvasScale());
    KeepGrab(e.position);
}

void DragDrop::AfterScreenResize() {
    GameObject* copy = clone.Get();
    if (!copy || !copy->Rect()) return;
    const Vector2 p = world().input.pointer + grab * CanvasScale();
    copy->SetPosition({p.x, p.y, copy->Position().z});
}

void DragDrop::OnEndDrag(PointerEventData&) {
    // Let go where no slot took it or turned it away: it goes back to its place.
    if (clone.Get() && !dropHeard) world().sound.Play(sfx::kPutBack);
    dropHeard = false;
    if (GameObject* copy = clone.Get()) world().Destroy(copy);
    clone.Reset();
    rectTransform = nullptr;
    // Outside the clone check, so the piece becomes visible again even if OnDisable has already
    // removed the copy.
    if (CanvasGroup* g = OwnGroup()) g->alpha = 1;
}

void DragDrop::OnDisable() {
    if (GameObject* copy = clone.Get()) world().Destroy(copy);
    clone.Reset();
    rectTransform = nullptr;
}
