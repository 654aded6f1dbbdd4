#include "levels/drag/ShadowDrag.h"

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/World.h"

using namespace engine;

void ShadowDrag::Awake() {
    rectTransform = gameObject()->Rect();
    canvasGroup = gameObject()->GetComponent<CanvasGroup>();
}

void ShadowDrag::OnClick() { DebugLog(gameObject()->name + " Game Object Clicked!"); }

void ShadowDrag::OnDrop(PointerEventData&) {}

void ShadowDrag::Init(GameObject* clone, GameObject* curL) {
    pp = clone;
    curLevel = curL;
    gameObject()->SetActive(true);
    if (place) place->SetActive(true);
    if (rectTransform && place && place->Rect()) rectTransform->SetAnchoredPosition(place->Rect()->AnchoredPosition());
}

// UI positions are screen pixels; the copy lives in the world, so the piece's point is taken
// through the main camera.
Vector3 ShadowDrag::ClonePosition() const {
    Vector3 p = gameObject()->Position();
    if (Camera* cam = world().MainCamera()) p = cam->ScreenToWorldPoint(p.xy());
    // EndStep measures distance in three dimensions, so depth counts too: the copy takes the
    // template's z, not the one the camera conversion gives.
    return {p.x, p.y + 1, pp ? pp->Position().z : 0.f};
}

void ShadowDrag::OnPointerDown(PointerEventData&) {
    if (!pp) return;
    if (canvasGroup) canvasGroup->alpha = 0;
    GameObject* copy = world().Instantiate(pp, nullptr);
    const Vector3 parentScale = pp->Parent() ? pp->Parent()->LocalScale() : Vector3::One();
    // The copy has no parent, so the parent's scale is multiplied in: 0.5 under a parent of 2
    // becomes 1. Only the direct parent counts.
    copy->SetLocalScale(copy->LocalScale().Scaled(parentScale));
    if (auto* sr = copy->GetComponent<SpriteRenderer>()) sr->sortingOrder = 10;
    copy->SetActive(true);
    copy->SetPosition(ClonePosition());
    wordClone = copy->Ref();
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
}

void ShadowDrag::OnDrag(PointerEventData& e) {
    if (rectTransform) {
        // Pixels per unit where the piece lies (its layer grows with the field on a wide screen).
        const GameObject* parent = rectTransform->gameObject()->Parent();
        float scale = parent ? parent->LossyScale().x : 0.f;
        if (scale <= 0) scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;
        rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() + e.delta / scale);
    }
    if (GameObject* copy = wordClone.Get()) copy->SetPosition(ClonePosition());
}

void ShadowDrag::OnPointerUp(PointerEventData&) { EndStep(); }

void ShadowDrag::OnEndDrag(PointerEventData&) { EndStep(); }

// Runs on pointer up and again at the end of the drag; the second run finds no copy to judge.
void ShadowDrag::EndStep() {
    GameObject* copy = wordClone.Get();
    if (copy && curLevel) {
        const std::string& own = gameObject()->name;
        for (GameObject* child : curLevel->Children()) {
            // Compares the child's second character with the piece's fifth, so a piece "Item2"
            // fits a child "s2". Shorter names are skipped.
            if (child->name.size() < 2 || own.size() < 5 || child->name[1] != own[4]) continue;
            if (Vector3::Distance(copy->Position(), child->Position()) < 1) {
                child->SetActive(true);
                gameObject()->SetActive(false);
                if (place) place->SetActive(false);
            }
        }
    }
    if (copy) world().Destroy(copy);
    wordClone.Reset();
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    if (rectTransform && place && place->Rect()) rectTransform->SetAnchoredPosition(place->Rect()->AnchoredPosition());
}
