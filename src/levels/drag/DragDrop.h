#pragma once
#include "engine/Object.h"
#include "engine/UI.h"

// A draggable piece on the canvas. While it is dragged a copy follows the finger above
// everything else and the piece itself turns invisible; the copy goes when the drag ends or
// when the piece is hidden (a level that takes the piece hides it during the drop).
class DragDrop : public engine::ComponentT<DragDrop>,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
public:
    DragDrop() = default;
    // A copy has no drag of its own running.
    DragDrop(const DragDrop& o) : ComponentT<DragDrop>(o), canvas(o.canvas), stoped(o.stoped) {}

    const char* TypeName() const override { return "DragDrop"; }
    bool UsesUpdate() const override { return false; }
    void OnDisable() override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    // Something let go over the piece itself: swallowed, no slot sees it.
    void OnDrop(engine::PointerEventData& e) override;
    void OnClick();
    // The screen changed shape mid-drag: the copy is put back under the finger, at the same
    // offset from it in canvas units as before.
    void AfterScreenResize() override;

    // Settable on the object; movement is converted by MainManager's canvas instead.
    engine::Canvas* canvas = nullptr;
    // The drag copy of the drag running now.
    engine::ObjRef clone;
    // Once set, the piece starts and follows no more drags.
    bool stoped = false;
    // A slot took the drop running now or turned it away (else letting go puts the piece back).
    bool dropHeard = false;

private:
    engine::CanvasGroup* OwnGroup();
    engine::RectTransform* rectTransform = nullptr;  // the drag copy's, valid while clone lives
    engine::CanvasGroup* canvasGroup = nullptr;      // the piece's own
    engine::Vector2 grab;  // the copy's centre from the pointer, in canvas units
    float CanvasScale() const;
    void KeepGrab(engine::Vector2 pointer);
};
