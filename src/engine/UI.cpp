/*
 * Lays out rectangles against their parents, gathers graphics in drawing order, and turns the
 * state of the pointer into presses, drags, clicks and drops. Size is computed from the parent on
 * every call while position lives in the object's local position, so a parent's resize changes
 * stretched children at once but moves none of them. Drawing and hit testing share one list, which
 * Hit walks backwards. Process picks the objects of a gesture at the press and keeps them as
 * ObjRefs, because handlers can remove objects before Release finishes the gesture.
 */
#include "engine/UI.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

namespace {
Vector2 ParentSize(const GameObject* o) {
    const GameObject* p = o->Parent();
    return p && p->Rect() ? p->Rect()->Size() : Vector2{};
}
}  // namespace

// Not stored: it is the local position measured from the anchor point instead of the parent's
// centre.
Vector2 RectTransform::AnchoredPosition() const { return gameObject()->LocalPosition().xy() - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
    const Vector3 lp = gameObject()->LocalPosition();
    const Vector2 ref = AnchorReference();
    gameObject()->SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

Vector2 RectTransform::Size() const {
    const Vector2 ps = ParentSize(gameObject());
    // With a parent 1000 wide, anchors 0 to 1 and a sizeDelta of -40 give 960. With equal anchors
    // the parent's share is zero and sizeDelta is the size itself.
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vector2 size) {
    const Vector2 ps = ParentSize(gameObject());
    // Solves Size() for sizeDelta against the parent's size of this moment; a stretched rectangle
    // still changes when the parent does later.
    sizeDelta = {size.x - ps.x * (anchorMax.x - anchorMin.x), size.y - ps.y * (anchorMax.y - anchorMin.y)};
}

Vector2 RectTransform::AnchorReference() const {
    const Vector2 ps = ParentSize(gameObject());
    // The middle of the anchors, less one half because positions count from centres: both anchors
    // at 0 in a parent 1000 wide give -500, at 0.5 they give 0.
    return {((anchorMin.x + anchorMax.x) / 2 - 0.5f) * ps.x, ((anchorMin.y + anchorMax.y) / 2 - 0.5f) * ps.y};
}

Vector2 RectTransform::ScreenCenter() const { return gameObject()->Position().xy(); }

Vector2 RectTransform::ScreenSize() const {
    const Vector2 s = Size();
    const Vector3 k = gameObject()->LossyScale();
    // A negative scale mirrors the picture; without the absolute value its size would be negative
    // and ScreenContains could never match.
    return {std::abs(s.x * k.x), std::abs(s.y * k.y)};
}

bool RectTransform::ScreenContains(Vector2 p) const {
    const Vector2 c = ScreenCenter(), s = ScreenSize();
    return p.x >= c.x - s.x / 2 && p.x <= c.x + s.x / 2 && p.y >= c.y - s.y / 2 && p.y <= c.y + s.y / 2;
}

void RectTransform::Stretch() {
    // Read before the anchors change, since AnchorReference depends on them. Writing it back
    // afterwards moves the local position to the new reference.
    const Vector2 keep = AnchoredPosition();
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition(keep);
}

void Canvas::OnEnable() { world().canvases_.push_back(this); }
void Canvas::OnDisable() { std::erase(world().canvases_, this); }

void Canvas::FitScreen(int width, int height, const Insets& safe) {
    if (!IsRoot()) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // At least one pixel is left, so insets larger than the screen cannot make the scale zero or
    // negative.
    const float sw = std::max(1.f, w - safe.left - safe.right), sh = std::max(1.f, h - safe.top - safe.bottom);
    // The smaller ratio makes both sides fit: a 540 x 1200 screen without insets against 1080 x
    // 1920 gives min(0.5, 0.625) = 0.5, and the canvas becomes 1080 x 2400 units. Insets lower the
    // scale only; the canvas still covers the whole screen.
    scaleFactor = std::min(sw / referenceResolution.x, sh / referenceResolution.y);
    if (scaleFactor <= 0) scaleFactor = 1;
    GameObject* o = gameObject();
    o->SetLocalScale({scaleFactor, scaleFactor, 1});
    o->SetLocalPosition({w / 2, h / 2, 0});
    if (auto* r = o->Rect()) {
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->sizeDelta = {w / scaleFactor, h / scaleFactor};
    }
}

float Graphic::EffectiveAlpha() const {
    float a = color.a;
    // Starts at the graphic's own object, so a group beside the graphic counts too. Collect::Walk
    // reaches the same product on its way down.
    for (const GameObject* o = gameObject(); o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

namespace {

// Walks a canvas tree depth first, parents before children, so children are drawn over their
// parents. The current group is passed as an index, because adding a group can move the vector's
// elements and would break a reference.
struct Collect {
    std::vector<std::pair<int, std::vector<UiDrawItem>>> groups;  // sort key, items in order

    void Walk(GameObject* o, float alpha, size_t group) {
        if (!o->ActiveSelf()) return;
        if (auto* cg = o->GetComponent<CanvasGroup>()) alpha *= cg->alpha;
        // Opens a group for this subtree alone: siblings visited later still use the caller's
        // index. A root canvas has no parent and stays in the group DrawList made for it.
        if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->overrideSorting && o->Parent()) {
            groups.push_back({canvas->sortingOrder, {}});
            group = groups.size() - 1;
        }
        for (auto& c : o->Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsLive())
                groups[group].second.push_back({g, alpha * g->color.a, groups[group].first});
        for (auto* child : o->Children()) Walk(child, alpha, group);
    }
};

bool CatchesHits(const GameObject* o) {
    // One group with blocksRaycasts off lets hits through its whole subtree, whatever the groups
    // inside it say.
    for (; o; o = o->Parent())
        if (auto* cg = o->GetComponent<CanvasGroup>(); cg && !cg->blocksRaycasts) return false;
    return true;
}

// Unlike CatchesHits this does not let the pointer through: the button is still hit, pressed and
// selected, but Release does not run its onClick.
bool Interactable(const GameObject* o) {
    for (; o; o = o->Parent())
        if (auto* cg = o->GetComponent<CanvasGroup>(); cg && !cg->interactable) return false;
    return true;
}

// The nearest object from o upwards that takes clicks: a button or a click handler.
GameObject* FindClickTarget(GameObject* o) {
    for (; o; o = o->Parent())
        for (auto& c : o->Components())
            if (c->IsLive() && (dynamic_cast<Button*>(c.get()) || dynamic_cast<IPointerClickHandler*>(c.get())))
                return o;
    return nullptr;
}

bool Usable(const ObjRef& r) {
    GameObject* o = r.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace

std::vector<UiDrawItem> EventSystem::DrawList() const {
    Collect col;
    for (Canvas* c : world.RootCanvases()) {
        GameObject* r = c->gameObject();
        col.groups.push_back({0, {}});
        col.Walk(r, 1.f, col.groups.size() - 1);
    }
    // Must be stable: groups with equal keys keep the order they were collected in. A nested
    // canvas of order 0 thus draws over its own root and under the next root; a negative order
    // goes beneath every root.
    std::stable_sort(col.groups.begin(), col.groups.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<UiDrawItem> out;
    for (auto& g : col.groups) out.insert(out.end(), g.second.begin(), g.second.end());
    return out;
}

GameObject* EventSystem::Hit(Vector2 p) const {
    const auto list = DrawList();
    // Backwards, because the last item drawn is on top. Alpha plays no part, so a fully
    // transparent graphic with raycastTarget set still catches the pointer.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Graphic* g = it->graphic;
        GameObject* o = g->gameObject();
        if (!g->raycastTarget || !o->Rect() || !CatchesHits(o)) continue;
        if (o->Rect()->ScreenContains(p)) return o;
    }
    return nullptr;
}

void EventSystem::ScreenResized() { lastPos = world.input.pointer; }

void EventSystem::Process() {
    const InputState& in = world.input;
    const Vector2 pos = in.pointer;
    if (in.buttonDown) {
        GameObject* hit = Hit(pos);
        // Searched upwards from the hit, so a press on a label inside a button counts as a press
        // on the button.
        GameObject* button = FindHandler<Button>(hit);
        // The control that took the first press has gone from under the finger (next, try
        // again, a close cross): the second press of the same double tap must not play a move on
        // the level that came in its place. A control there now takes it as any press.
        if (!button && RestOfDoubleTap(pos)) {
            // Selecting the object clicked before keeps the press with the UI, and with pressing
            // off the release that follows does nothing.
            SetSelected(lastClick.Get());
            pressing = dragging = false;
            return;
        }
        pressing = true;
        dragging = false;
        pressPos = lastPos = pos;
        // The control under the pointer is selected; a press on any other graphic that catches
        // hits (a panel, a card, an overlay) selects that graphic, so the UI owns the press and
        // the game under it never sees it.
        SetSelected(button ? button : hit);
        PointerEventData ev{pos, pos, {}, nullptr, nullptr, false};
        IPointerDownHandler* down = nullptr;
        GameObject* downObj = FindHandler<IPointerDownHandler>(hit, &down);
        GameObject* clickTarget = FindClickTarget(hit);
        // The press belongs to the pointer-down handler if there is one, else to the click target.
        // The click target is kept apart, so a child that handles the press does not take the
        // click from the button around it. The handles are stored before OnPointerDown runs, as it
        // may change the tree.
        pressObj = downObj ? downObj->Ref() : (clickTarget ? clickTarget->Ref() : ObjRef{});
        clickObj = clickTarget ? clickTarget->Ref() : ObjRef{};
        GameObject* drag = FindHandler<IDragHandler>(hit);
        dragObj = drag ? drag->Ref() : ObjRef{};
        if (Button* b = button ? button->GetComponent<Button>() : nullptr) b->pressed = true;
        if (downObj) {
            ev.pointerPress = downObj;
            down->OnPointerDown(ev);
        }
    } else if (pressing && (in.buttonHeld || (in.buttonUp && dragging)) && !(pos == lastPos)) {
        // A drag also moves in the frame of its release: a busy frame can carry both.
        const Vector2 delta = pos - lastPos;
        // Measured from the press point, so slow movement adds up. With a threshold of 10, a press
        // at (0, 0) is no drag at (6, 6), about 8.5 away, but becomes one at (8, 8), about 11.3
        // away. The delta is then just the last movement, (2, 2).
        if (!dragging && Usable(dragObj) && (pos - pressPos).Length() >= dragThreshold) {
            dragging = true;
            PointerEventData ev{pos, pressPos, delta, pressObj.Get(), dragObj.Get(), true};
            IBeginDragHandler* h = nullptr;
            for (auto& c : dragObj.Get()->Components())
                if (c->IsLive())
                    if ((h = dynamic_cast<IBeginDragHandler*>(c.get()))) { h->OnBeginDrag(ev); break; }
        }
        // Asked again because OnBeginDrag may have turned the object off. The frame that begins a
        // drag also sends its first OnDrag.
        if (dragging && Usable(dragObj)) {
            PointerEventData ev{pos, pressPos, delta, pressObj.Get(), dragObj.Get(), true};
            for (auto& c : dragObj.Get()->Components())
                if (c->IsLive())
                    if (auto* h = dynamic_cast<IDragHandler*>(c.get())) { h->OnDrag(ev); break; }
        }
        lastPos = pos;
    }
    // Not an else branch: a press and a release in the same frame both run and can still make a
    // click.
    if (in.buttonUp && pressing) Release(pos);
}

bool EventSystem::RestOfDoubleTap(Vector2 pos) const {
    if (!lastClick.Get() || lastClickAt < 0) return false;
    const double since = world.timeExact() - lastClickAt;
    if (since < 0 || since >= kDoubleTapSeconds) return false;
    // On a 1080 x 1920 screen the reach is 0.08 * 1080 = 86.4 pixels. Just clicks that ran a
    // button's onClick set lastClick, so other click handlers never lead here.
    const float reach = kDoubleTapReach * static_cast<float>(std::min(world.screenWidth, world.screenHeight));
    return (pos - lastClickPos).Length() <= reach;
}

void EventSystem::Release(Vector2 pos) {
    // Looked up once, before any handler runs, and used for both the click and the drop. The
    // pointer outlasts the handlers' calls to World::Destroy, which only queue the object.
    GameObject* hit = Hit(pos);
    PointerEventData ev{pos, pressPos, pos - lastPos, pressObj.Get(), dragObj.Get(), dragging};
    if (Usable(pressObj))
        for (auto& c : pressObj.Get()->Components())
            if (c->IsLive())
                if (auto* h = dynamic_cast<IPointerUpHandler*>(c.get())) { h->OnPointerUp(ev); break; }
    // Checks existence rather than Usable, so a button that was turned off while held loses its
    // pressed look as well.
    if (GameObject* b = clickObj.Get())
        if (Button* button = b->GetComponent<Button>()) button->pressed = false;

    // A drag of another object, such as a list around the button, cancels the click; an object
    // that is both dragged and clicked still gets it.
    const bool dragStole = dragging && !(dragObj == clickObj);
    if (Usable(clickObj) && !dragStole && FindClickTarget(hit) == clickObj.Get()) {
        GameObject* target = clickObj.Get();
        // A live button takes the click even when it is not interactable; click handlers on the
        // same object are then not called.
        if (Button* button = target->GetComponent<Button>(); button && button->IsLive()) {
            if (button->interactable && Interactable(target) && button->onClick) {
                // Recorded before onClick, which may replace the screen; RestOfDoubleTap needs it
                // to judge the next press.
                lastClick = target->Ref();
                lastClickPos = pos;
                lastClickAt = world.timeExact();
                button->onClick();
            }
        } else {
            for (auto& c : target->Components())
                if (c->IsLive())
                    if (auto* h = dynamic_cast<IPointerClickHandler*>(c.get())) { h->OnPointerClick(ev); break; }
        }
    }
    if (dragging) {
        IDropHandler* drop = nullptr;
        // The search starts at the topmost hit, so a dragged graphic that still catches hits under
        // the pointer hides the targets beneath it.
        GameObject* dropObj = FindHandler<IDropHandler>(hit, &drop);
        if (dropObj && dropObj->ActiveInHierarchy()) {
            ev.pointerDrag = dragObj.Get();
            drop->OnDrop(ev);
        }
        if (Usable(dragObj))
            for (auto& c : dragObj.Get()->Components())
                if (c->IsLive())
                    if (auto* h = dynamic_cast<IEndDragHandler*>(c.get())) { h->OnEndDrag(ev); break; }
    }
    // Selection and lastClick stay on purpose of the next press: only the state of this gesture is
    // cleared.
    pressing = dragging = false;
    pressObj.Reset();
    dragObj.Reset();
    clickObj.Reset();
}

}  // namespace engine
