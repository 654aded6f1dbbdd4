#pragma once
// Keyboard play. Tab and Shift+Tab walk the controls and the level's pictures in reading order
// (right to left in a language written so), the arrows go to the nearest one that way; Enter or
// Space presses what is in focus by playing the pointer gesture a finger would make there, so
// every rule, sound and timing stays the level's own. A piece of a drag level is picked with one
// press and dropped on the slot pressed next. The focus ring shows from the first key and hides
// at the next press of the mouse or a finger.
//
// HoverLift lifts the control or picture under a hovering mouse a little; a finger never
// hovers.
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "kinds/KeyTarget.h"

// What the level on screen offers to the keyboard (wired by the scene to the level's kind).
using LevelKeyTargets = std::function<void(std::vector<KeyTarget>&)>;

// Which part of the screen a target is read in: 0 first, 1 next, 2 last (a HUD column at the
// start of the reading direction, the field between, the column at its end); none reads the
// whole screen as one.
using ReadingPart = std::function<int(const KeyTarget&)>;

// The controls a finger could press now and the level's targets, in reading order: part by part,
// each by rows; rtl reads each row from the right.
std::vector<KeyTarget> KeyTargets(engine::World& world, const LevelKeyTargets& level, bool rtl,
                                  const ReadingPart& part = nullptr);

class KeyFocus : public engine::ComponentT<KeyFocus> {
public:
    const char* TypeName() const override { return "KeyFocus"; }
    void Update() override;

    LevelKeyTargets levelTargets;
    ReadingPart readingPart;
    // True while something else takes the left and right keys (the album turns its pages).
    std::function<bool()> arrowsTaken;
    // Two rings the scene builds on a canvas above everything: the focus and the picked piece.
    engine::GameObject* ring = nullptr;
    engine::GameObject* heldRing = nullptr;

    bool Shown() const { return shown_; }
    // The target in focus (null object while nothing is), and the picked piece.
    const KeyTarget* Focused() const { return focused_ < targets_.size() ? &targets_[focused_] : nullptr; }
    engine::GameObject* Picked() const { return picked_.Get(); }
    const std::vector<KeyTarget>& Targets() const { return targets_; }

private:
    void Refresh();
    void Remember();  // what is in focus, to find it again in the next frame's targets
    void Step(int by);
    void Go(engine::Vector2 direction);
    void Press();
    void Place(engine::GameObject* ringObject, const KeyTarget* on);
    // The tab stops: every target but the cells of a grid, which stand as one stop.
    std::vector<size_t> Stops() const;

    bool shown_ = false;
    std::vector<KeyTarget> targets_;
    size_t focused_ = static_cast<size_t>(-1);
    engine::ObjRef focusObject_;
    int focusCell_ = -1;  // its place among the cells of a grid
    int lastCell_ = -1;   // the cell a grid's tab stop comes back to
    engine::Vector2 lastCenter_;
    engine::ObjRef picked_;
};

class HoverLift : public engine::ComponentT<HoverLift> {
public:
    const char* TypeName() const override { return "HoverLift"; }
    void Update() override;
    LevelKeyTargets levelTargets;
    engine::GameObject* Lifted() const { return lifted_.Get(); }
    static constexpr float kLift = 1.06f;

private:
    void Lift(engine::GameObject* o);
    engine::ObjRef lifted_;
};
