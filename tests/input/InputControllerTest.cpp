/*
 * Puts hand-made touches and button states into the world's input and checks what the static
 * InputController queries answer. Set replaces the whole input, and the queries are called
 * straight after it without running a frame. In the broadcast test a component in the scene reads
 * the touches during a step and calls the subscribers instead. A finger's id and its place in the
 * touch list are different numbers here and must not be mixed up.
 */
#include "input/InputController.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "support/SceneFixture.h"

using namespace engine;
using P = TouchPhase;

namespace {
class InputControllerTest : public SceneFixture {
protected:
    // Subscribers are static and hold lambdas that refer to a test's local variables, so a
    // leftover one could write to a dead vector in a later test.
    ~InputControllerTest() override { InputController::ClearSubscribers(); }
    void Set(std::vector<Touch> touches, bool down = false, bool held = false, bool up = false) {
        // A fresh state drops keys and flags left by an earlier call. The pointer gets 7, 9, a
        // position no touch here uses, so a fallback to it shows.
        world.input = InputState{};
        world.input.touches = std::move(touches);
        world.input.buttonDown = down;
        world.input.buttonHeld = held;
        world.input.buttonUp = up;
        world.input.pointer = {7, 9};
    }
};

struct Case {
    const char* name;
    std::vector<Touch> touches;
    bool down, held, up;
    int touchIndex;
    // Expected answer for Began, Moved, Stationary, Ended, Canceled.
    std::array<bool, 5> expected;
};
}  // namespace

TEST_F(InputControllerTest, IsTouchOnScreenTable) {
    // With index 5 neither touch counts, so a button at rest gives five false answers though a
    // finger has just begun.
    const std::vector<Case> cases = {
        {"button went down, no touches", {}, true, true, false, -1, {true, true, true, false, false}},
        {"nothing pressed", {}, false, false, false, -1, {false, false, false, false, false}},
        {"finger held still", {{0, P::Stationary, {1, 1}}}, false, true, false, -1, {false, true, true, false, false}},
        {"button went up", {}, false, false, true, -1, {false, false, false, true, true}},
        {"index beyond the list falls back to the button", {{0, P::Moved, {}}, {1, P::Began, {}}}, false, false, false, 5,
         {false, false, false, false, false}},
        {"index -2 examines no touch", {{0, P::Began, {}}}, false, false, false, -2, {false, false, false, false, false}},
        {"index is a place in the list", {{4, P::Moved, {}}, {9, P::Ended, {}}}, false, false, false, 1,
         {false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        Set(c.touches, c.down, c.held, c.up);
        // The phases below run in the order of the expected array, so the two must change
        // together.
        int i = 0;
        for (P p : {P::Began, P::Moved, P::Stationary, P::Ended, P::Canceled})
            EXPECT_EQ(InputController::IsTouchOnScreen(p, false, c.touchIndex), c.expected[static_cast<size_t>(i++)])
                << c.name << " / " << TouchPhaseName(p);
    }
}

TEST_F(InputControllerTest, UiSelectionExcludesTheFieldUnlessIncluded) {
    GameObject* button = MakeUiImage("button", {100, 100}, {50, 50});
    button->AddComponent<Button>();
    world.events().SetSelected(button);
    // Finger and button both report a press, so the false answers below come from the selected
    // button.
    Set({{0, P::Began, {}}}, true, true, false);
    for (P p : {P::Began, P::Moved, P::Stationary, P::Ended, P::Canceled})
        EXPECT_FALSE(InputController::IsTouchOnScreen(p)) << TouchPhaseName(p);
    EXPECT_TRUE(InputController::IsTouchOnScreen(P::Began, true));
    EXPECT_TRUE(InputController::IsTouchUIObject(button));
    EXPECT_FALSE(InputController::IsTouchUIObject(canvasObj));
    world.events().SetSelected(nullptr);
    EXPECT_FALSE(InputController::IsTouchUI());
}

TEST_F(InputControllerTest, IndexesPositionsAndEscape) {
    Set({{3, P::Moved, {10, 20}}, {5, P::Moved, {30, 40}}, {8, P::Began, {50, 60}}});
    // The result is a finger id, 3 for the moved touch at place 0, or -1 when no touch has the
    // phase. GetPosition and IsHasTouch take a place instead: 3 is past the end of three touches,
    // though a finger has that id.
    EXPECT_EQ(InputController::GetTouchIndex(P::Ended), -1);
    EXPECT_EQ(InputController::GetTouchIndex(P::Moved), 3);
    EXPECT_EQ(InputController::GetTouchIndexes(P::Moved), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(InputController::GetPosition(1), Vector2(30, 40));
    EXPECT_EQ(InputController::GetPosition(3), Vector2(7, 9)) << "beyond the list: the pointer position";
    EXPECT_TRUE(InputController::IsHasTouch(2));
    EXPECT_FALSE(InputController::IsHasTouch(3));

    world.input.keysDown.insert("escape");
    world.platform().runtime = RuntimePlatform::Linux;
    EXPECT_FALSE(InputController::IsEscapeClicked());
    // The key is still down; only the platform changes between the two checks.
    world.platform().runtime = RuntimePlatform::Android;
    EXPECT_TRUE(InputController::IsEscapeClicked());
}

TEST_F(InputControllerTest, BroadcastSendsEveryTouchInPhaseOrderToSubscribersInOrder) {
    world.Create("input")->AddComponent<InputController>();
    std::vector<std::string> got;
    InputController::Subscribe([&](P p, int32_t id, Vector2 pos) {
        got.push_back(std::string("a:") + TouchPhaseName(p) + ":" + std::to_string(id) + ":" +
                      std::to_string(static_cast<int>(pos.x)));
    });
    InputController::Subscribe([&](P p, int32_t id, Vector2) {
        got.push_back(std::string("b:") + TouchPhaseName(p) + ":" + std::to_string(id));
    });
    // Fill the touch list the way a backend does, then run a frame without the injector.
    class Feed : public ComponentT<Feed> {
    public:
        const char* TypeName() const override { return "Feed"; }
    };
    // The component starts with no touches and sends nothing. They go in afterwards, so the second
    // step is the one that broadcasts them.
    world.Step(kDt);  // Start
    Set({{1, P::Moved, {11, 0}}, {0, P::Began, {22, 0}}, {-1, P::Began, {0, 0}}});
    world.Step(kDt);
    EXPECT_EQ(got, (std::vector<std::string>{"a:Began:0:11", "b:Began:0", "a:Moved:1:22", "b:Moved:1"}))
        << "Began before Moved; negative ids skipped; the id is used as a place for the position";
}
