#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/SceneFixture.h"

using namespace engine;

namespace {
std::vector<std::string> g_ui;

class Draggable : public ComponentT<Draggable>, public IPointerDownHandler, public IPointerUpHandler,
                  public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    const char* TypeName() const override { return "Draggable"; }
    void OnPointerDown(PointerEventData&) override { g_ui.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { g_ui.push_back("up"); }
    void OnBeginDrag(PointerEventData&) override { g_ui.push_back("begin"); }
    void OnDrag(PointerEventData& e) override { moved = moved + e.delta; }
    void OnEndDrag(PointerEventData&) override { g_ui.push_back("end"); }
    Vector2 moved;
};

class Slot : public ComponentT<Slot>, public IDropHandler {
public:
    const char* TypeName() const override { return "Slot"; }
    void OnDrop(PointerEventData& e) override {
        g_ui.push_back("drop:" + gameObject()->name + ":" + (e.pointerDrag ? e.pointerDrag->name : "none"));
    }
};

class UiEventsTest : public SceneFixture {
protected:
    UiEventsTest() {
        g_ui.clear();
        piece = MakeUiImage("piece", {200, 200}, {100, 100});
        drag = piece->AddComponent<Draggable>();
        slot = MakeUiImage("slot", {600, 600}, {200, 200});
        inner = MakeUiImage("inner", {600, 600}, {50, 50}, slot);  // drops bubble up from here
        slot->AddComponent<Slot>();
    }
    GameObject *piece, *slot, *inner;
    Draggable* drag;
};
}  // namespace

TEST_F(UiEventsTest, ReleaseOrderIsPointerUpThenDropOnNearestHandlerThenEndOfDrag) {
    Drag({200, 200}, {600, 600}, 8);
    EXPECT_EQ(g_ui, (std::vector<std::string>{"down", "begin", "up", "drop:slot:piece", "end"}));
    EXPECT_GT(drag->moved.x, 300.f) << "drag deltas add up to the movement after the threshold";
}

TEST_F(UiEventsTest, AMoveInTheFrameOfTheReleaseStillReachesTheDraggedPiece) {
    // A busy frame can carry the last movement and the release together: the piece must end
    // where the finger lifted, not one step short of it.
    Press({200, 200});
    MoveTo({240, 200});
    MoveTo({300, 220});
    Release({360, 260});
    EXPECT_EQ(g_ui, (std::vector<std::string>{"down", "begin", "up", "end"}));
    EXPECT_NEAR(drag->moved.x, 160.f, 0.01f);
    EXPECT_NEAR(drag->moved.y, 60.f, 0.01f);
}

TEST_F(UiEventsTest, NoDragBeforeThresholdAndNoDropWithoutDrag) {
    Press({200, 200});
    MoveTo({205, 203});
    Release({205, 203});
    EXPECT_EQ(g_ui, (std::vector<std::string>{"down", "up"}));
}

// The threshold is the distance from the press, reached at any speed: a slow finger that moves
// a few pixels a frame still drags, and a move of exactly the threshold counts.
TEST_F(UiEventsTest, TheDragStartsOnceTheFingerIsThresholdAwayFromThePress) {
    const float t = world.events().dragThreshold;
    struct Case {
        const char* what;
        std::vector<float> xs;  // pointer x each frame after the press at x = 200
        bool drags;
    };
    const Case cases[] = {
        {"slow, a third of the threshold a frame", {200 + t / 3, 200 + 2 * t / 3, 200 + t, 200 + 4 * t / 3}, true},
        {"exactly the threshold in one move", {200 + t}, true},
        {"just short of the threshold", {200 + t - 0.5f}, false},
        {"out and back, never as far as the threshold", {200 + t - 1, 200, 200 + t - 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_ui.clear();
        Press({200, 200});
        for (float x : c.xs) MoveTo({x, 200});
        Release({c.xs.back(), 200});
        const bool began = std::find(g_ui.begin(), g_ui.end(), "begin") != g_ui.end();
        EXPECT_EQ(began, c.drags);
    }
}

// A control on a panel that can be dragged: once the press became a drag it is the drag's, so
// coming back over the control and lifting there moves the panel and presses nothing.
TEST_F(UiEventsTest, APressThatBecameADragOfItsPanelDoesNotClickTheControlUnderIt) {
    GameObject* panel = MakeUiImage("panel", {540, 1200}, {600, 400});
    panel->AddComponent<Draggable>();
    GameObject* b = MakeUiImage("button", {540, 1200}, {200, 100}, panel);
    int clicks = 0;
    b->AddComponent<Button>()->onClick = [&] { ++clicks; };
    Press({540, 1200});
    MoveTo({600, 1200});
    MoveTo({540, 1200});
    Release({540, 1200});
    EXPECT_EQ(clicks, 0);
    Tap({540, 1200});
    EXPECT_EQ(clicks, 1) << "a plain tap on the same control still presses it";
}

TEST_F(UiEventsTest, GroupsThatDoNotBlockRaycastsAreIgnoredAndInactiveObjectsGetNothing) {
    // A non-blocking cover over the slot lets the drop through to the slot.
    GameObject* cover = MakeUiImage("cover", {600, 600}, {300, 300});
    cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    cover->AddComponent<Slot>();
    Drag({200, 200}, {600, 600});
    EXPECT_NE(std::find(g_ui.begin(), g_ui.end(), "drop:slot:piece"), g_ui.end());

    g_ui.clear();
    Press({200, 200});
    for (int i = 1; i <= 5; ++i) MoveTo({200.f + 80 * i, 200.f + 80 * i});
    piece->SetActive(false);  // hidden during the drag: no end of drag
    Release({600, 600});
    EXPECT_EQ(g_ui, (std::vector<std::string>{"down", "begin", "drop:slot:piece"}));
}

TEST_F(UiEventsTest, ButtonsClickOnReleaseOverThemAndBecomeTheSelection) {
    GameObject* b = MakeUiImage("button", {900, 1700}, {200, 100});
    int clicks = 0;
    auto* button = b->AddComponent<Button>();
    button->onClick = [&] { ++clicks; };
    Tap({900, 1700});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.events().Selected(), b);
    Press({900, 1700});
    Release({100, 100});  // released elsewhere: no click
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap({900, 1700});
    EXPECT_EQ(clicks, 1);
    Tap({50, 1000});  // pressing outside any button clears the selection
    EXPECT_EQ(world.events().Selected(), nullptr);
}

// A control that goes away on its click (next, try again, a close cross) leaves the finger over
// what came in its place: the second press of a double tap there is kept from it; a press later,
// farther off, or on a control that came there is a press as any other.
TEST_F(UiEventsTest, TheRestOfADoubleTapOnAControlThatWentAwayReachesNothingUnderIt) {
    // A piece of the level that came, larger than any double tap's wobble, under the control.
    MakeUiImage("board", {200, 200}, {400, 400})->AddComponent<Draggable>();
    GameObject* next = MakeUiImage("next", {200, 200}, {300, 150});
    GameObject* other = MakeUiImage("other", {200, 200}, {300, 150});
    other->SetActive(false);
    bool showOther = false;
    int otherClicks = 0;
    next->AddComponent<Button>()->onClick = [&] {
        next->SetActive(false);
        other->SetActive(showOther);
    };
    other->AddComponent<Button>()->onClick = [&] { ++otherClicks; };
    const float reach = EventSystem::kDoubleTapReach * 1080;
    struct Case {
        const char* what;
        float after;     // seconds from the click to the second press
        Vector2 offset;  // from the first press
        bool control;    // a control takes the place of the one clicked
        bool kept, clicksControl;
    };
    for (const Case& c : {Case{"a quick double tap", 0.1f, {0, 0}, false, true, false},
                          Case{"a double tap a little off", 0.3f, {reach * 0.6f, -reach * 0.6f}, false, true, false},
                          Case{"a press half a second on", 0.55f, {0, 0}, false, false, false},
                          Case{"a quick press farther off", 0.1f, {0, reach + 10}, false, false, false},
                          Case{"a quick double tap onto a control", 0.1f, {0, 0}, true, false, true}}) {
        SCOPED_TRACE(c.what);
        showOther = c.control;
        other->SetActive(false);
        next->SetActive(true);
        otherClicks = 0;
        StepSeconds(1);
        Tap({200, 200});
        ASSERT_FALSE(next->ActiveSelf());
        g_ui.clear();
        StepSeconds(c.after);
        const Vector2 at = Vector2{200, 200} + c.offset;
        if (c.control) {
            Tap(at);
        } else {
            Press(at);
            MoveTo(at + Vector2{60, 0});  // a drag from there
            Release(at + Vector2{60, 0});
        }
        // Kept: the gone control stays the selection, so the field does not see the press either.
        EXPECT_EQ(world.events().Selected() == next, c.kept);
        if (!c.control) EXPECT_EQ(g_ui.empty(), c.kept);
        EXPECT_EQ(otherClicks, c.clicksControl ? 1 : 0);
    }
}

// A press belongs to the UI wherever a graphic catches it, so the game under a plain panel or
// card never sees it; only a press on nothing (or on graphics that let hits through) is the field's.
TEST_F(UiEventsTest, APressSelectsTheControlElseTheGraphicUnderItElseNothing) {
    GameObject* card = MakeUiImage("card", {540, 1200}, {600, 400});
    GameObject* button = MakeUiImage("button", {540, 1200}, {200, 100}, card);
    button->AddComponent<Button>();
    GameObject* label = MakeUiImage("label", {540, 1350}, {200, 60}, card);
    label->GetComponent<Image>()->raycastTarget = false;
    GameObject* glass = MakeUiImage("glass", {540, 300}, {300, 200});
    glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    struct Case {
        Vector2 at;
        GameObject* selected;
    };
    for (const Case& c : {Case{{540, 1200}, button}, Case{{350, 1100}, card}, Case{{540, 1350}, card},
                          Case{{540, 300}, nullptr}, Case{{50, 1800}, nullptr}, Case{{200, 200}, piece}}) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        Tap(c.at);
        EXPECT_EQ(world.events().Selected(), c.selected);
    }
}

TEST_F(UiEventsTest, OverrideSortingCanvasDrawsAndHitsAbove) {
    GameObject* top = MakeUiImage("top", {200, 200}, {100, 100});
    top->SetAsFirstSibling();  // first in the hierarchy, yet on top through its own canvas
    auto* c = top->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = 2;
    EXPECT_EQ(world.events().Hit({200, 200}), top);
    const auto list = world.events().DrawList();
    EXPECT_EQ(list.back().graphic->gameObject(), top);
}
