#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UI.h"

// A piece on the canvas whose targets are world-space pictures inside a level object. Pressing
// it shows a world-space copy of a template above the finger; letting go over the target that
// shares its digit places it (the target shows, the piece and its home mark hide), otherwise it
// returns home. It needs no level component: its fields are set when the scene is built or by
// Init.
class ShadowDrag : public engine::ComponentT<ShadowDrag>,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public engine::IDropHandler {
public:
    ShadowDrag() = default;
    // A copy starts without a press of its own.
    ShadowDrag(const ShadowDrag& o)
        : ComponentT<ShadowDrag>(o), place(o.place), pp(o.pp), curLevel(o.curLevel), canvas(o.canvas) {}

    const char* TypeName() const override { return "ShadowDrag"; }
    bool UsesUpdate() const override { return false; }
    void Awake() override;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnDrop(engine::PointerEventData& e) override;
    void OnClick();
    // Sets the template and the level at run time, and puts the piece back at its home.
    void Init(engine::GameObject* clone, engine::GameObject* curL);

    // The piece's home: it rests at its anchored position and hides with the placed piece.
    engine::GameObject* place = nullptr;
    // The world-space copy of the press running now.
    engine::ObjRef wordClone;
    // The world-space template (a sprite object) that is copied.
    engine::GameObject* pp = nullptr;
    // The level object whose direct children are the targets.
    engine::GameObject* curLevel = nullptr;
    // The canvas whose scale factor converts pointer movement (set when the scene is built).
    engine::Canvas* canvas = nullptr;

private:
    // Where the world-space copy floats: one unit above the piece.
    engine::Vector3 ClonePosition() const;
    void EndStep();
    engine::RectTransform* rectTransform = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
};
