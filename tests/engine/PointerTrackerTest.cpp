// The input rules both device backends share: what each frame shows of queued mouse, finger and
// key events. Every case is a run of frames, each with the events that arrived before it and what
// the frame must show.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/PointerTracker.h"

using namespace engine;

namespace {

// One device event as plain data, so a case can list its events in arrival order and Send can
// replay them. FCancel ends a single finger by its id, while Cancel lets go of whatever is held
// and needs no fields beyond its kind.
struct Ev {
    enum Kind { MDown, MMove, MUp, FDown, FMove, FUp, FCancel, Cancel, Key } kind;
    int64_t id = 0;
    float x = 0, y = 0;
    std::string key;
};
// The builders fill Ev by position (kind, id, x, y, key), so a field added or moved in Ev has to
// be followed here. The mouse builders pass id 0, which Send doesn't read for mouse kinds.
Ev MDown(float x, float y) { return {Ev::MDown, 0, x, y, {}}; }
Ev MMove(float x, float y) { return {Ev::MMove, 0, x, y, {}}; }
Ev MUp(float x, float y) { return {Ev::MUp, 0, x, y, {}}; }
Ev FDown(int64_t id, float x, float y) { return {Ev::FDown, id, x, y, {}}; }
Ev FMove(int64_t id, float x, float y) { return {Ev::FMove, id, x, y, {}}; }
Ev FUp(int64_t id, float x, float y) { return {Ev::FUp, id, x, y, {}}; }
Ev FCancel(int64_t id, float x, float y) { return {Ev::FCancel, id, x, y, {}}; }
Ev Cancel() { return {Ev::Cancel, 0, 0, 0, {}}; }
Ev Key(const char* k) { return {Ev::Key, 0, 0, 0, k}; }

// Replays one event as the matching tracker call. Nothing is shown yet at this point: the tracker
// takes in the calls until the test asks for a frame with Fill.
void Send(PointerTracker& t, const Ev& e) {
    const Vector2 p{e.x, e.y};
    switch (e.kind) {
        case Ev::MDown: t.MouseDown(p); break;
        case Ev::MMove: t.MouseMove(p); break;
        case Ev::MUp: t.MouseUp(p); break;
        case Ev::FDown: t.FingerDown(e.id, p); break;
        case Ev::FMove: t.FingerMove(e.id, p); break;
        case Ev::FUp: t.FingerUp(e.id, p); break;
        // A cancelled finger goes through FingerUp like a lift, and the extra true makes its last
        // phase Canceled instead of Ended. FCancel(3, 12, 10) after a Began frame is thus seen as
        // Canceled at 12,10.
        case Ev::FCancel: t.FingerUp(e.id, p, true); break;
        case Ev::Cancel: t.CancelAll(); break;
        case Ev::Key: t.Key(e.key); break;
    }
}

using T = TouchPhase;

// A touch cut down to what the cases compare. The floats are compared exactly, which works because
// the cases use whole coordinates that should come through unchanged.
struct Seen {
    int32_t id;
    TouchPhase phase;
    float x, y;
    bool operator==(const Seen&) const = default;
};

// What one frame shows; D, H, U: the primary button went down, is held, went up.
struct Shown {
    // Compared in order, so a case also fixes the order of touches: the older finger comes first
    // even when its id is higher, as in {1 Canceled, 0 Began} after id 0 was freed and given
    // again.
    std::vector<Seen> touches;
    std::string button;  // "" or any of "D", "H", "U" in that order
    Vector2 pointer;
    std::set<std::string> keys;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds PrintTo by the namespace of its argument, so it must stay beside Shown. Without
// it a failed comparison would not show the touches, button and keys in readable form.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "touches [";
    for (const Seen& t : s.touches) *os << " {" << t.id << " " << TouchPhaseName(t.phase) << " " << t.x << "," << t.y << "}";
    *os << " ] button \"" << s.button << "\" pointer " << s.pointer.x << "," << s.pointer.y << " keys [";
    for (const std::string& k : s.keys) *os << " " << k;
    *os << " ]";
}

// Turns the engine's state into a Shown. The letters are appended in the fixed order D, H, U, so
// equal states give equal strings: a click begun and ended within one frame is "DU", because the
// button is no longer held when the frame is filled.
Shown Of(const InputState& s) {
    Shown out;
    for (const Touch& t : s.touches) out.touches.push_back({t.fingerId, t.phase, t.position.x, t.position.y});
    if (s.buttonDown) out.button += "D";
    if (s.buttonHeld) out.button += "H";
    if (s.buttonUp) out.button += "U";
    out.pointer = s.pointer;
    out.keys = s.keysDown;
    return out;
}

// One step of a case. An empty event list is a real step too: it shows what earlier events left
// waiting, or that a state such as Stationary goes on by itself.
struct Frame {
    std::vector<Ev> events;  // arrive before the frame
    Shown want;
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
};

// Prints the case's name in place of its whole table when GoogleTest describes the parameter.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Each case is a name and its frames, each frame being {events, {touches, button, pointer, keys}}.
// In SecondClickWaitsForTheNextFrame four events arrive before frame 0, which shows "DU" at 10,10;
// frame 1 gets no new events and shows the second "DU" at 30,30; frame 2 shows no button, with the
// pointer left at 30,30.
const Case kCases[] = {
    {"MouseClickInOneFrameShowsPressAndRelease",
     {{{MDown(10, 10), MUp(12, 10)}, {{}, "DU", {12, 10}, {}}},
      {{}, {{}, "", {12, 10}, {}}}}},
    {"SecondClickWaitsForTheNextFrame",
     {{{MDown(10, 10), MUp(10, 10), MDown(30, 30), MUp(30, 30)}, {{}, "DU", {10, 10}, {}}},
      {{}, {{}, "DU", {30, 30}, {}}},
      {{}, {{}, "", {30, 30}, {}}}}},
    {"MouseDragMovesThePointer",
     {{{MDown(10, 10)}, {{}, "DH", {10, 10}, {}}},
      {{MMove(20, 15), MMove(25, 18)}, {{}, "H", {25, 18}, {}}},
      {{MUp(26, 18)}, {{}, "U", {26, 18}, {}}},
      {{MMove(40, 40)}, {{}, "", {40, 40}, {}}}}},
    {"FingerTapInOneFrameShowsBeganThenEnded",
     {{{FDown(5, 40, 40), FUp(5, 41, 40)}, {{{0, T::Began, 40, 40}}, "DH", {40, 40}, {}}},
      {{}, {{{0, T::Ended, 41, 40}}, "U", {41, 40}, {}}},
      {{}, {{}, "", {41, 40}, {}}}}},
    {"DoubleTapAcrossFramesLosesNoPhase",
     {{{FDown(5, 40, 40), FUp(5, 40, 40), FDown(6, 50, 50), FUp(6, 50, 50)}, {{{0, T::Began, 40, 40}}, "DH", {40, 40}, {}}},
      {{}, {{{0, T::Ended, 40, 40}}, "U", {40, 40}, {}}},
      {{}, {{{0, T::Began, 50, 50}}, "DH", {50, 50}, {}}},
      {{}, {{{0, T::Ended, 50, 50}}, "U", {50, 50}, {}}},
      {{}, {{}, "", {50, 50}, {}}}}},
    {"AFingerLandingAsTheLastLiftsPressesTheFrameAfter",
     {{{FDown(1, 50, 50)}, {{{0, T::Began, 50, 50}}, "DH", {50, 50}, {}}},
      {{FUp(1, 50, 50), FDown(2, 20, 30)}, {{{0, T::Ended, 50, 50}}, "U", {50, 50}, {}}},
      {{}, {{{0, T::Began, 20, 30}}, "DH", {20, 30}, {}}}}},
    {"FingerPhasesAndIdsGivenAgainAfterALift",
     {{{FDown(17, 100, 200)}, {{{0, T::Began, 100, 200}}, "DH", {100, 200}, {}}},
      {{}, {{{0, T::Stationary, 100, 200}}, "H", {100, 200}, {}}},
      {{FDown(23, 500, 2000), FMove(17, 110, 210)},
       {{{0, T::Moved, 110, 210}, {1, T::Began, 500, 2000}}, "H", {110, 210}, {}}},
      {{FUp(17, 110, 210)}, {{{0, T::Ended, 110, 210}, {1, T::Stationary, 500, 2000}}, "U", {110, 210}, {}}},
      // The lifted finger's 0 is free again; a finger landing while another is down presses nothing.
      {{FDown(31, 10, 10), FCancel(23, 500, 2000)}, {{{1, T::Canceled, 500, 2000}, {0, T::Began, 10, 10}}, "", {110, 210}, {}}},
      {{FDown(40, 70, 70)}, {{{0, T::Stationary, 10, 10}, {1, T::Began, 70, 70}}, "", {110, 210}, {}}}}},
    {"AFingerMovingInTheFrameItLandsIsStillBegan",
     {{{FDown(4, 10, 10), FMove(4, 15, 12)}, {{{0, T::Began, 15, 12}}, "DH", {15, 12}, {}}},
      {{FMove(4, 18, 12)}, {{{0, T::Moved, 18, 12}}, "H", {18, 12}, {}}}}},
    {"ARepeatedDownIsNoSecondFinger",
     {{{FDown(4, 10, 10)}, {{{0, T::Began, 10, 10}}, "DH", {10, 10}, {}}},
      {{FDown(4, 10, 10)}, {{{0, T::Stationary, 10, 10}}, "H", {10, 10}, {}}}}},
    {"ASystemCancelShowsCanceledAfterBegan",
     {{{FDown(3, 10, 10), FCancel(3, 12, 10)}, {{{0, T::Began, 10, 10}}, "DH", {10, 10}, {}}},
      {{}, {{{0, T::Canceled, 12, 10}}, "U", {12, 10}, {}}}}},
    // No hand-over mid-gesture: when the primary finger lifts, a finger still down does not take
    // the pointer; the next finger to land once all are up does.
    {"TheNextPressAfterEveryFingerLiftedIsThePrimary",
     {{{FDown(1, 10, 10)}, {{{0, T::Began, 10, 10}}, "DH", {10, 10}, {}}},
      {{FDown(2, 90, 90)}, {{{0, T::Stationary, 10, 10}, {1, T::Began, 90, 90}}, "H", {10, 10}, {}}},
      {{FUp(1, 10, 10)}, {{{0, T::Ended, 10, 10}, {1, T::Stationary, 90, 90}}, "U", {10, 10}, {}}},
      {{FMove(2, 80, 80)}, {{{1, T::Moved, 80, 80}}, "", {10, 10}, {}}},
      {{FUp(2, 80, 80), FDown(3, 50, 50)}, {{{1, T::Ended, 80, 80}, {0, T::Began, 50, 50}}, "DH", {50, 50}, {}}},
      {{FMove(3, 55, 50)}, {{{0, T::Moved, 55, 50}}, "H", {55, 50}, {}}}}},
    {"CancelAllMidFingerDragLetsGoForGood",
     {{{FDown(5, 40, 40)}, {{{0, T::Began, 40, 40}}, "DH", {40, 40}, {}}},
      {{FMove(5, 60, 60)}, {{{0, T::Moved, 60, 60}}, "H", {60, 60}, {}}},
      {{Cancel()}, {{{0, T::Canceled, 60, 60}}, "U", {60, 60}, {}}},
      // The finger's own late reports belong to a touch already over.
      {{FMove(5, 70, 70), FUp(5, 70, 70)}, {{}, "", {60, 60}, {}}},
      {{FDown(6, 10, 10)}, {{{0, T::Began, 10, 10}}, "DH", {10, 10}, {}}}}},
    {"CancelAllMidMouseDragReleasesTheButtonOnce",
     {{{MDown(10, 10)}, {{}, "DH", {10, 10}, {}}},
      {{MMove(20, 20), Cancel()}, {{}, "U", {20, 20}, {}}},
      {{MUp(30, 30)}, {{}, "", {30, 30}, {}}},
      {{MDown(40, 40)}, {{}, "DH", {40, 40}, {}}}}},
    {"CancelAllWithTwoFingersCancelsBoth",
     {{{FDown(1, 10, 10), FDown(2, 20, 20)}, {{{0, T::Began, 10, 10}, {1, T::Began, 20, 20}}, "DH", {10, 10}, {}}},
      {{Cancel()}, {{{0, T::Canceled, 10, 10}, {1, T::Canceled, 20, 20}}, "U", {10, 10}, {}}},
      {{}, {{}, "", {10, 10}, {}}}}},
    {"MouseWaitsWhileAFingerIsThePointer",
     {{{FDown(2, 50, 50)}, {{{0, T::Began, 50, 50}}, "DH", {50, 50}, {}}},
      {{MDown(900, 900), MMove(900, 900)}, {{{0, T::Stationary, 50, 50}}, "H", {50, 50}, {}}},
      {{FUp(2, 50, 50)}, {{{0, T::Ended, 50, 50}}, "U", {50, 50}, {}}},
      {{MDown(300, 300)}, {{}, "DH", {300, 300}, {}}}}},
    {"AFingerWhileTheMouseIsHeldIsATouchButNotThePointer",
     {{{MDown(300, 300)}, {{}, "DH", {300, 300}, {}}},
      {{FDown(7, 60, 60)}, {{{0, T::Began, 60, 60}}, "H", {300, 300}, {}}},
      {{FMove(7, 70, 70), MMove(310, 300)}, {{{0, T::Moved, 70, 70}}, "H", {310, 300}, {}}},
      {{MUp(310, 300)}, {{{0, T::Stationary, 70, 70}}, "U", {310, 300}, {}}},
      {{FUp(7, 70, 70)}, {{{0, T::Ended, 70, 70}}, "", {310, 300}, {}}}}},
    {"KeysComeInOrderWithThePointer",
     {{{Key("escape"), Key("s")}, {{}, "", {}, {"escape", "s"}}},
      {{}, {{}, "", {}, {}}},
      // A key pressed after a second click comes with that click.
      {{MDown(5, 5), MUp(5, 5), MDown(6, 6), Key("a"), MUp(6, 6)}, {{}, "DU", {5, 5}, {}}},
      {{}, {{}, "DU", {6, 6}, {"a"}}}}},
};

// The fixture holds nothing; the tracker is made in the test body, so no finger id or queued event
// passes from one case to another.
class PointerTrackerTest : public ::testing::TestWithParam<Case> {};

TEST_P(PointerTrackerTest, EachFrameShowsItsShareOfTheEvents) {
    PointerTracker tracker;
    // One state is filled again for every frame, so a touch, key or button flag that Fill failed
    // to clear from the frame before would show up as a mismatch.
    InputState state;
    int n = 0;
    for (const Frame& f : GetParam().frames) {
        // The whole batch goes in before the single Fill below. How many of those events the frame
        // takes is the tracker's decision, and that decision is what the cases check.
        for (const Ev& e : f.events) Send(tracker, e);
        tracker.Fill(state);
        // The check is not fatal, so the later frames still run and one failure prints how the
        // whole run drifted, each with its frame number.
        EXPECT_EQ(Of(state), f.want) << "frame " << n;
        ++n;
    }
}

// The case's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Rules, PointerTrackerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace

// Only a mouse points without pressing: a finger clears what it pointed at, and so does the
// mouse leaving the window.
TEST(PointerTrackerHover, AMouseHoversAndAFingerNeverLeavesAHoverBehind) {
    PointerTracker t;
    InputState s;
    // A frame filled before any event: the starting position must not count as the mouse being
    // there.
    t.Fill(s);
    EXPECT_FALSE(s.mouseOver) << "nothing has pointed yet";
    t.MouseMove({10, 20});
    t.Fill(s);
    EXPECT_TRUE(s.mouseOver);
    // The mouse has not left the window here, so it is the finger alone that takes the hover away.
    t.FingerDown(1, {30, 40});
    t.Fill(s);
    EXPECT_FALSE(s.mouseOver) << "while a finger is down";
    t.FingerUp(1, {30, 40});
    t.Fill(s);
    // The first Fill shows the frame in which the touch ends; the second is a frame with no finger
    // at all. Checking there shows that the old hover at 10,20 was dropped, not just hidden while
    // a touch was shown.
    t.Fill(s);
    EXPECT_FALSE(s.mouseOver) << "after the finger is lifted";
    t.MouseMove({12, 22});
    t.Fill(s);
    EXPECT_TRUE(s.mouseOver) << "the mouse moved again";
    // No finger takes part in this last step, so the hover won back by the move at 12,22 can be
    // ended by the leave alone.
    t.MouseLeave();
    t.Fill(s);
    EXPECT_FALSE(s.mouseOver) << "the mouse left the window";
}
