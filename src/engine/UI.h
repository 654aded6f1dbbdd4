#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

struct Sprite;

// A rectangle on the canvas: anchors in the parent rectangle (0..1), a size offset and the
// anchored position (kept on the object), all in canvas units; the pivot is the centre.
class RectTransform : public ComponentT<RectTransform> {
public:
    const char* TypeName() const override { return "RectTransform"; }
    bool UsesUpdate() const override { return false; }
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Size in canvas units (the parent's size stretched by the anchors, plus sizeDelta).
    Vector2 Size() const;
    void SetSize(Vector2 size);  // sets sizeDelta so that Size() == size
    // Offset of the anchor point from the parent's centre, in the parent's units.
    Vector2 AnchorReference() const;
    // The rectangle on the screen in pixels: centre and size.
    Vector2 ScreenCenter() const;
    Vector2 ScreenSize() const;
    bool ScreenContains(Vector2 p) const;
    // Anchors (0,0)-(1,1) with no offset: covers the parent exactly.
    void Stretch();
};

// A UI root or a nested canvas. A root canvas maps canvas units to screen pixels by scaleFactor;
// a nested canvas with overrideSorting draws above the rest by sortingOrder.
class Canvas : public ComponentT<Canvas> {
public:
    const char* TypeName() const override { return "Canvas"; }
    bool UsesUpdate() const override { return false; }
    bool overrideSorting = false;
    int sortingOrder = 0;
    float scaleFactor = 1;
    // Root canvases: the reference resolution matched by width or height, whichever is smaller.
    Vector2 referenceResolution{1080, 1920};
    bool IsRoot() const { return gameObject()->Parent() == nullptr; }
    void OnEnable() override;
    void OnDisable() override;
    // Lays the root canvas over the screen, scaled so the reference resolution fits inside the
    // part the safe insets leave; called by the world every frame.
    void FitScreen(int width, int height, const Insets& safe = {});
};

// Gives a subtree an alpha and decides whether it catches pointer hits.
class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    const char* TypeName() const override { return "CanvasGroup"; }
    bool UsesUpdate() const override { return false; }
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// Something drawn on the canvas that pointer hits can find.
class Graphic : public Component {
public:
    bool UsesUpdate() const override { return false; }
    Color color = Color::White();
    bool raycastTarget = true;
    // Colour alpha times every canvas-group alpha above.
    float EffectiveAlpha() const;
};

// A UI picture.
class Image : public Graphic {
public:
    const char* TypeName() const override { return "Image"; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
    enum class FillMethod { Horizontal, Vertical, Radial };
    const Sprite* sprite = nullptr;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool filled = false;  // draws only fillAmount of the picture
    bool preserveAspect = false;
    // Painted shapes when there is no sprite: corner radius in canvas units for a rounded panel.
    float cornerRadius = 0;
};

// A UI text label.
class Text : public Graphic {
public:
    const char* TypeName() const override { return "Text"; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 48;  // canvas units
    bool bold = true;
    Align align = Align::Center;
    Color outline{0, 0, 0, 0};  // alpha 0: no outline
    // The text's id in the game's table of texts and the values of its placeholders, for
    // labels whose text follows the language (empty: the text is set as it stands).
    std::string textId;
    std::vector<std::pair<std::string, std::string>> textArgs;
    // The face this label needs whatever the game's language (a language's own name in the
    // list of languages); empty: World::textFont.
    std::string font;
    // The drawn text's extent and the box it was drawn in, in the drawing's pixels, as the
    // backend last drew it (0: not drawn).
    Vector2 drawnSize{0, 0};
    Vector2 drawnBox{0, 0};
    float drawnScale = 1;  // the drawn size over fontSize: below 1 when shrunk to fit
    float drawnWord = 0;   // its widest word as drawn: wider than the box, that word was broken
};

// A pressable control. Clicks run onClick while interactable; pressing one selects it.
class Button : public ComponentT<Button> {
public:
    const char* TypeName() const override { return "Button"; }
    bool UsesUpdate() const override { return false; }
    std::function<void()> onClick;
    bool interactable = true;
    bool pressed = false;  // held down under the pointer, for the backend's press look
    std::string action;    // a readable name of what it calls, for dumps
};

// What UI pointer events carry.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;  // movement since the previous pointer event
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;  // the object being dragged, for drops
    bool dragging = false;
};

// Handlers a component implements to take UI pointer events.
struct IPointerDownHandler { virtual void OnPointerDown(PointerEventData&) = 0; virtual ~IPointerDownHandler() = default; };
struct IPointerUpHandler { virtual void OnPointerUp(PointerEventData&) = 0; virtual ~IPointerUpHandler() = default; };
struct IPointerClickHandler { virtual void OnPointerClick(PointerEventData&) = 0; virtual ~IPointerClickHandler() = default; };
struct IBeginDragHandler { virtual void OnBeginDrag(PointerEventData&) = 0; virtual ~IBeginDragHandler() = default; };
struct IDragHandler { virtual void OnDrag(PointerEventData&) = 0; virtual ~IDragHandler() = default; };
struct IEndDragHandler { virtual void OnEndDrag(PointerEventData&) = 0; virtual ~IEndDragHandler() = default; };
struct IDropHandler { virtual void OnDrop(PointerEventData&) = 0; virtual ~IDropHandler() = default; };

// A graphic in drawing order with what the backend needs to draw it.
struct UiDrawItem {
    Graphic* graphic;
    float alpha;  // colour alpha times the canvas-group alphas
    int sortKey;  // root canvases 0; override-sorting canvases their order
};

// Turns the primary pointer into UI events: press, drag after a threshold, release (pointer up,
// then the drop, then the end of the drag), clicks on buttons, and the UI selection.
class EventSystem {
public:
    explicit EventSystem(World& w) : world(w) {}
    void Process();
    // The graphics of every live canvas in drawing order (later ones drawn on top).
    std::vector<UiDrawItem> DrawList() const;
    // The topmost graphic under a screen point that catches pointer hits, or nullptr.
    GameObject* Hit(Vector2 screen) const;

    // What the last press landed on: the control under it, else the topmost graphic that catches
    // hits; nothing when it landed on the game field.
    GameObject* Selected() const { return selected.Get(); }
    void SetSelected(GameObject* o) { selected = o ? o->Ref() : ObjRef{}; }
    bool exists = true;
    float dragThreshold = 10;  // pixels
    bool Dragging() const { return dragging; }
    // The screen changed size: the pointer's next movement counts from where it is now, so a
    // drag does not jump by the change.
    void ScreenResized();
    GameObject* DragObject() const { return dragObj.Get(); }

    // A press this soon after a click and this near it, on no control, is the rest of a double
    // tap or click: the UI keeps it from the game field (seconds; a share of the screen's shorter
    // side, about 5 mm on a phone).
    static constexpr double kDoubleTapSeconds = 0.5;
    static constexpr float kDoubleTapReach = 0.08f;

private:
    void Release(Vector2 pos);
    bool RestOfDoubleTap(Vector2 pos) const;
    World& world;
    ObjRef selected, pressObj, dragObj, clickObj, lastClick;
    Vector2 pressPos, lastPos, lastClickPos;
    double lastClickAt = -1;
    bool pressing = false, dragging = false;
};

// The nearest object from o up through its ancestors that has a live component of type T.
template <class T>
GameObject* FindHandler(GameObject* o, T** handler = nullptr) {
    for (; o; o = o->Parent()) {
        for (auto& c : o->Components()) {
            if (!c->IsLive()) continue;
            if (auto* h = dynamic_cast<T*>(c.get())) {
                if (handler) *handler = h;
                return o;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
