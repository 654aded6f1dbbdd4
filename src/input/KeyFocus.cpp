/*
 * Turns key presses into moves of a focus ring and into played pointer gestures, and lifts the
 * picture under a hovering mouse. On a key press, or while the ring shows, KeyFocus::Update
 * rebuilds the target list, finds the remembered focus in it again, moves or presses, remembers
 * the result and then places the two rings. Targets are held by index only within one list; across
 * rebuilds the focus is known by its object, its cell number and its last centre. Presses go no
 * further than the world's queue of played pointer steps.
 */
#include "input/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "content/Texts.h"
#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Ring thickness in canvas units, and at least in screen pixels: a light band inside a dark one
// reads on any background.
constexpr float kLight = 10, kDark = 6, kGap = 6;
// These floors count when the canvas is drawn small: at scale 0.25 the light band is max(10, 4 /
// 0.25) = 16 units and the dark one max(6, 2.5 / 0.25) = 10.
constexpr float kLightPixels = 4, kDarkPixels = 2.5f;
// Steps of a played drag between its press and its release; more than the press threshold.
constexpr int kDragSteps = 8;

// A single non-interactable CanvasGroup on the object or on an ancestor is enough to refuse it; an
// interactable group nearer to the object does not override that.
bool Interactable(const GameObject* o) {
    for (; o; o = o->Parent())
        if (auto* cg = o->GetComponent<CanvasGroup>(); cg && !cg->interactable) return false;
    return true;
}

// True for the object itself as well as its descendants, and false when inner is null, so a hit
// test that found nothing never matches.
bool Contains(const GameObject* o, const GameObject* inner) {
    for (; inner; inner = inner->Parent())
        if (inner == o) return true;
    return false;
}

// Walks depth first. An inactive object ends the walk for its whole subtree, while an active one
// that is no usable button still has its children searched.
void Controls(World& world, GameObject* o, std::vector<KeyTarget>& out) {
    if (!o->ActiveSelf()) return;
    if (auto* b = o->GetComponent<Button>(); b && b->IsLive() && b->interactable && b->onClick && o->Rect() &&
                                             b->action != "blocks input" && Interactable(o)) {
        // Only what a finger would really hit at its centre: nothing may cover it.
        const RectTransform* r = o->Rect();
        // The hit may land on a child of the button, such as its label, so being inside the button
        // counts as hitting it.
        if (r->ScreenSize().x > 0 && Contains(o, world.events().Hit(r->ScreenCenter()))) {
            KeyTarget t;
            t.object = o;
            t.center = r->ScreenCenter();
            t.size = r->ScreenSize();
            out.push_back(t);
        }
    }
    for (GameObject* c : o->Children()) Controls(world, c, out);
}

bool Pressed(const InputState& in, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (in.KeyDown(k)) return true;
    return false;
}

}  // namespace

// Without a part function each target falls in part 1; results outside 0 to 2 are clamped, so no
// target is lost. Each part is sorted and appended in turn.
std::vector<KeyTarget> KeyTargets(World& world, const LevelKeyTargets& level, bool rtl, const ReadingPart& part) {
    std::vector<KeyTarget> found;
    for (Canvas* c : world.RootCanvases()) Controls(world, c->gameObject(), found);
    if (level) level(found);
    std::vector<KeyTarget> out;
    for (int p = 0; p < 3; ++p) {
        std::vector<KeyTarget> all;
        for (const KeyTarget& t : found)
            if (std::clamp(part ? part(t) : 1, 0, 2) == p) all.push_back(t);
        // Reading order: rows from the top (y grows upwards), each row along the language's way.
        std::stable_sort(all.begin(), all.end(), [](const KeyTarget& a, const KeyTarget& b) { return a.center.y > b.center.y; });
        for (size_t i = 0; i < all.size();) {
            size_t j = i + 1;
            // A row is measured from its topmost target, so a slanting line of targets cannot
            // drift into one endless row. With a first target at y 100, height 40, one of height
            // 30 joins at y 90 (10 is under 15) but not at y 80. The minimum height of 1 lets flat
            // targets share a row too.
            float rowY = all[i].center.y, rowH = std::max(1.f, all[i].size.y);
            while (j < all.size() && rowY - all[j].center.y < 0.5f * std::min(rowH, std::max(1.f, all[j].size.y))) ++j;
            std::stable_sort(all.begin() + static_cast<long>(i), all.begin() + static_cast<long>(j),
                             [rtl](const KeyTarget& a, const KeyTarget& b) { return rtl ? a.center.x > b.center.x : a.center.x < b.center.x; });
            out.insert(out.end(), all.begin() + static_cast<long>(i), all.begin() + static_cast<long>(j));
            i = j;
        }
    }
    return out;
}

// Returns indexes into targets_. All cells together give one stop, standing where the first cell
// comes in reading order but pointing at the cell to return to. For a button, three cells and a
// button, with lastCell_ 2, the stops are 0, 3, 4.
std::vector<size_t> KeyFocus::Stops() const {
    std::vector<size_t> stops;
    bool gridSeen = false;
    int cell = 0;
    size_t gridStop = 0;
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (!targets_[i].cell) {
            stops.push_back(i);
            continue;
        }
        if (!gridSeen) {
            gridSeen = true;
            gridStop = stops.size();
            stops.push_back(i);
        }
        // Overwrites the entry in place, so the grid keeps its position among the stops whichever
        // cell represents it.
        if (cell == lastCell_ || i == focused_) stops[gridStop] = i;
        ++cell;
    }
    return stops;
}

void KeyFocus::Refresh() {
    targets_ = KeyTargets(world(), levelTargets, content::Words::Active().Rtl(), readingPart);
    // The largest size_t fails each bounds check on the list, which is how "nothing in focus" is
    // expressed.
    focused_ = static_cast<size_t>(-1);
    int cell = 0;
    size_t nearest = static_cast<size_t>(-1);
    float best = 1e30f;
    for (size_t i = 0; i < targets_.size(); ++i) {
        const KeyTarget& t = targets_[i];
        // Cells may share one object, so a cell must also match by its number among the cells; a
        // target that is no cell matches only if the remembered focus was none either.
        const bool same = focusObject_.Get() == t.object && (t.cell ? cell == focusCell_ : focusCell_ < 0);
        if (t.cell) ++cell;
        // The null check matters: an empty reference would otherwise match a target without an
        // object.
        if (same && t.object) {
            focused_ = i;
            break;
        }
        const float d = (t.center - lastCenter_).Length();
        if (d < best) best = d, nearest = i;
    }
    // What was in focus went away (a level ended, a panel closed): the nearest takes it.
    if (focused_ >= targets_.size() && shown_) focused_ = nearest;
    // Also renews the remembered centre of a target that moves, so that a later search for the
    // nearest starts from where it was last seen. With nothing in focus the old memory stays.
    Remember();
    if (GameObject* p = picked_.Get()) {
        const bool there = std::any_of(targets_.begin(), targets_.end(), [p](const KeyTarget& t) {
            return t.object == p && (t.role == KeyTarget::Role::Piece || t.role == KeyTarget::Role::End);
        });
        // A picked object that the level no longer offers as a Piece or End is let go, so it
        // cannot be dragged later.
        if (!there) picked_.Reset();
    }
}

void KeyFocus::Remember() {
    if (focused_ >= targets_.size()) return;
    const KeyTarget& t = targets_[focused_];
    focusObject_ = t.object ? t.object->Ref() : ObjRef{};
    focusCell_ = -1;
    if (t.cell) {
        focusCell_ = 0;
        // Adds up the cell flags before the focus, which gives the cell's number counted from 0.
        for (size_t i = 0; i < focused_; ++i) focusCell_ += targets_[i].cell;
        // Unlike focusCell_, this is kept when the focus leaves the grid, so Tab can come back to
        // the same cell.
        lastCell_ = focusCell_;
    }
    lastCenter_ = t.center;
}

void KeyFocus::Step(int by) {
    const std::vector<size_t> stops = Stops();
    if (stops.empty()) return;
    const auto at = std::find(stops.begin(), stops.end(), focused_);
    // With no current stop, the start is chosen so that a step forward lands on the first stop (-1
    // + 1 = 0) and a step back on the last (0 - 1 wraps).
    long i = at == stops.end() ? (by > 0 ? -1 : 0) : at - stops.begin();
    const long n = static_cast<long>(stops.size());
    // The remainder of a negative number is negative in C++, hence the added n: from 0 back by one
    // among 3 stops gives -1, then 2.
    i = ((i + by) % n + n) % n;
    focused_ = stops[static_cast<size_t>(i)];
}

// Searches targets_ rather than the stops, so arrows reach single cells of a grid. If nothing lies
// that way the focus stays put; there is no wrapping.
void KeyFocus::Go(Vector2 direction) {
    if (focused_ >= targets_.size()) return Step(1);
    const Vector2 from = targets_[focused_].center;
    size_t best = focused_;
    float bestScore = 1e30f;
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (i == focused_) continue;
        const Vector2 d = targets_[i].center - from;
        const float along = d.x * direction.x + d.y * direction.y;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        if (along < 1 || across > 2 * along + 1) continue;  // not that way
        // Distance to the side costs double: a target 100 ahead and 30 aside scores 160 and beats
        // one straight ahead at 170.
        if (const float score = along + 2 * across; score < bestScore) bestScore = score, best = i;
    }
    focused_ = best;
}

// Only queues pointer steps or changes picked_; the level reacts when the steps are played.
void KeyFocus::Press() {
    if (focused_ >= targets_.size()) return;
    const KeyTarget& t = targets_[focused_];
    auto& steps = world().playedPointer;
    using Kind = PointerStep::Kind;
    switch (t.role) {
        case KeyTarget::Role::Press:
            steps.push_back({Kind::Down, t.center});
            steps.push_back({Kind::Up, t.center});
            return;
        case KeyTarget::Role::Piece:
            // Pressing the held piece again puts it down; pressing another piece picks that one
            // instead.
            picked_ = picked_.Get() == t.object ? ObjRef{} : t.object->Ref();
            return;
        case KeyTarget::Role::End:
        case KeyTarget::Role::Slot: {
            GameObject* piece = picked_.Get();
            // The drag starts from the piece's centre in the current list. With nothing picked the
            // search finds no entry.
            const auto from = std::find_if(targets_.begin(), targets_.end(), [piece](const KeyTarget& p) {
                return piece && p.object == piece && (p.role == KeyTarget::Role::Piece || p.role == KeyTarget::Role::End);
            });
            // An End becomes the picked one when there is nothing to drag from, and is put down
            // when pressed twice; otherwise it is treated as the place to drop on, like a Slot.
            if (t.role == KeyTarget::Role::End && (from == targets_.end() || piece == t.object)) {
                picked_ = piece == t.object ? ObjRef{} : t.object->Ref();
                return;
            }
            if (from == targets_.end()) return;
            // Out at the first end's height, across halfway between the two, in at the second's:
            // no other picture lies on the way.
            const Vector2 a = from->center, b = t.center;
            const float midX = (a.x + b.x) / 2;
            // From (100, 300) to (500, 100) the path turns at (300, 300) and (300, 100). Each leg
            // takes 8 moves, counted from 1 because its start has already been played, and the
            // last move lands exactly on its end.
            const Vector2 path[4] = {a, {midX, a.y}, {midX, b.y}, b};
            steps.push_back({Kind::Down, a});
            for (int leg = 1; leg < 4; ++leg)
                for (int k = 1; k <= kDragSteps; ++k)
                    steps.push_back({Kind::Move, path[leg - 1] + (path[leg] - path[leg - 1]) * (static_cast<float>(k) / kDragSteps)});
            steps.push_back({Kind::Up, b});
            picked_.Reset();
            return;
        }
    }
}

void KeyFocus::Place(GameObject* ringObject, const KeyTarget* on) {
    if (!ringObject) return;
    ringObject->SetActive(on != nullptr);
    if (!on) return;
    // Target sizes are in screen pixels and the ring's own sizes in units of its parent, so they
    // are divided by the parent's scale; the floor avoids dividing by zero.
    const float scale = std::max(1e-4f, std::abs(ringObject->Parent() ? ringObject->Parent()->LossyScale().x : 1.f));
    const Vector2 inner{on->size.x / scale + 2 * kGap, on->size.y / scale + 2 * kGap};
    ringObject->SetPosition({on->center.x, on->center.y, 0});
    if (auto* r = ringObject->Rect()) r->SetSize(inner);
    // Children: four dark bars, then four light bars inside them (top, bottom, left, right).
    const float light = std::max(kLight, kLightPixels / scale), dark = std::max(kDark, kDarkPixels / scale);
    for (int layer = 0; layer < 2; ++layer) {
        // The dark bar runs under the light one and shows on both sides. With light 10 and dark 6
        // it is 22 thick and reaches from 6 inside the inner edge to 16 outside, while the light
        // bar covers 0 to 10.
        const float t = layer == 0 ? light + 2 * dark : light;
        const float inset = layer == 0 ? -dark : 0;
        const float w = inner.x + 2 * (t + inset), h = inner.y + 2 * (t + inset);
        const Vector2 pos[4] = {{0, (inner.y + t) / 2 + inset}, {0, -(inner.y + t) / 2 - inset},
                                {-(inner.x + t) / 2 - inset, 0}, {(inner.x + t) / 2 + inset, 0}};
        const Vector2 size[4] = {{w, t}, {w, t}, {t, h}, {t, h}};
        for (int k = 0; k < 4; ++k) {
            const int child = layer * 4 + k;
            if (child >= ringObject->ChildCount()) return;
            GameObject* bar = ringObject->GetChild(child);
            if (auto* r = bar->Rect()) {
                r->SetSize(size[k]);
                r->SetAnchoredPosition(pos[k]);
            }
        }
    }
}

void KeyFocus::Update() {
    const InputState& in = world().input;
    // Played steps are left out, or the gesture queued by Press would hide the ring it came from.
    const bool realPress = !in.pointerPlayed && (in.buttonDown || std::any_of(in.touches.begin(), in.touches.end(), [](const Touch& t) {
                                                     return t.phase == TouchPhase::Began;
                                                 }));
    if (realPress && shown_) {
        // A pointer player: the ring goes until the next key.
        shown_ = false;
        picked_.Reset();
    }
    const bool tab = in.KeyDown("tab"), back = in.KeyDown("shift_tab");
    // Only left and right can be taken; up and down still move the focus.
    const bool sideways = !(arrowsTaken && arrowsTaken());
    const bool left = sideways && in.KeyDown("left"), right = sideways && in.KeyDown("right"), up = in.KeyDown("up"), down = in.KeyDown("down");
    const bool press = Pressed(in, {"return", "space", "keypad enter"});
    const bool any = tab || back || left || right || up || down || press;
    // The rebuild must come before the keys are handled, since the moves and Press index into
    // targets_.
    if (any || shown_) Refresh();
    // A press while a played gesture still runs plays after it: the frame takes one step at a time.
    if (any) {
        // The first key only shows the ring, on the remembered target if it is still there and
        // else on the first stop; even Enter presses nothing yet.
        if (!shown_) {
            shown_ = true;
            if (focused_ >= targets_.size()) Step(1);
        } else if (tab || back) {
            Step(tab ? 1 : -1);
        } else if (left || right || up || down) {
            Go({right ? 1.f : left ? -1.f : 0.f, up ? 1.f : down ? -1.f : 0.f});
        } else if (press) {
            Press();
        }
        // Stores the moved focus; without this the next Refresh would return it to the old target.
        Remember();
    }
    Place(ring, shown_ ? Focused() : nullptr);
    // Points into targets_, so it is looked up again each frame and not kept.
    const KeyTarget* held = nullptr;
    if (shown_)
        for (const KeyTarget& t : targets_)
            if (picked_.Get() && t.object == picked_.Get() && t.role != KeyTarget::Role::Press) held = &t;
    Place(heldRing, held);
}

void HoverLift::Lift(GameObject* o) {
    GameObject* was = lifted_.Get();
    // Resets the scale only if it is still the lift's own, so a scale set meanwhile by something
    // else is left alone. The exact comparison works because the same constant was assigned.
    if (was && was != o && was->drawScale.x == kLift && was->drawScale.y == kLift) was->drawScale = {1, 1};
    lifted_ = o ? o->Ref() : ObjRef{};
    // An effect that changes how the object is drawn (a pop-in, a turning card) keeps it; the
    // lift comes back once the effect is over.
    if (o && o->DrawnAsIs()) o->drawScale = {kLift, kLift};
}

// Decides anew each frame what is lifted: a usable button under the mouse comes first, then the
// first fitting target of the level, else nothing.
void HoverLift::Update() {
    World& w = world();
    const InputState& in = w.input;
    // A held button, a played gesture or a finger on the screen ends the lift, as does the mouse
    // leaving.
    if (!in.mouseOver || in.buttonHeld || in.pointerPlayed || !in.touches.empty()) return Lift(nullptr);
    GameObject* hit = w.events().Hit(in.pointer);
    if (GameObject* b = FindHandler<Button>(hit)) {
        const Button* button = b->GetComponent<Button>();
        if (button->interactable && button->onClick && button->action != "blocks input" && Interactable(b)) return Lift(b);
    }
    std::vector<KeyTarget> level;
    if (levelTargets) levelTargets(level);
    for (const KeyTarget& t : level) {
        if (!t.lift || !t.object) continue;
        const Vector2 d = in.pointer - t.center;
        if (std::abs(d.x) > t.size.x / 2 || std::abs(d.y) > t.size.y / 2) continue;
        // A picture with a rectangle must itself be what the pointer hits, so one that is covered
        // stays down; for an object without one, the hit test must find nothing in front.
        if (t.object->Rect() ? Contains(t.object, hit) : hit == nullptr) return Lift(t.object);
    }
    Lift(nullptr);
}
