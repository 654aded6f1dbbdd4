/*
 * Answers queries about touches and the primary button from the current world's InputState, and
 * broadcasts touches to subscribers. Update goes through the phases in a fixed order; FindTouch
 * gathers the finger ids in a phase and calls the handlers. The subscriber list is static and
 * belongs to no instance, so a listener must unsubscribe with its token before anything its
 * handler captured goes away.
 */
#include "input/InputController.h"

#include <algorithm>
#include <utility>

#include "engine/UI.h"
#include "engine/World.h"
#include "input/GameEvents.h"

using namespace engine;

namespace {
std::vector<std::pair<int, InputController::Handler>>& Subscribers() {
    static std::vector<std::pair<int, InputController::Handler>> list;
    return list;
}
int g_nextToken = 1;
// Needs a current world; there is no null check here.
const InputState& In() { return World::Current()->input; }
}  // namespace

// The token stored with the handler is the one returned; the counter moves on afterwards, so the
// first is 1.
int InputController::Subscribe(Handler h) {
    Subscribers().emplace_back(g_nextToken, std::move(h));
    return g_nextToken++;
}

void InputController::Unsubscribe(int token) {
    std::erase_if(Subscribers(), [token](auto& p) { return p.first == token; });
}

void InputController::ClearSubscribers() { Subscribers().clear(); }

bool InputController::IsTouchUI() {
    World* w = World::Current();
    return w && w->events().exists && w->events().Selected() != nullptr;
}

bool InputController::IsTouchUIObject(const GameObject* gameObject) {
    return IsTouchUI() && World::Current()->events().Selected() == gameObject;
}

// A touchIndex of -1 accepts a touch anywhere in the list, while other values name one place in
// it. When no touch matches, the primary button decides, so a mouse works with the same queries.
bool InputController::IsTouchOnScreen(TouchPhase touchPhase, bool includeUI, int touchIndex) {
    if (!includeUI && IsTouchUI()) return false;
    const InputState& in = In();
    const int count = static_cast<int>(in.touches.size());
    if (touchIndex == -1) {
        for (const Touch& t : in.touches)
            if (t.phase == touchPhase) return true;
    } else if (touchIndex >= 0 && touchIndex < count) {
        if (in.touches[static_cast<size_t>(touchIndex)].phase == touchPhase) return true;
    }
    // The button has three states for five phases, so Moved and Stationary both mean held.
    switch (touchPhase) {
        case TouchPhase::Began: return in.buttonDown;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: return in.buttonHeld;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: return in.buttonUp;
    }
    return false;
}

int32_t InputController::GetTouchIndex(TouchPhase touchPhase) {
    for (const Touch& t : In().touches)
        if (t.phase == touchPhase) return t.fingerId;
    return -1;
}

std::vector<int32_t> InputController::GetTouchIndexes(TouchPhase touchPhase) {
    std::vector<int32_t> ids;
    for (const Touch& t : In().touches)
        if (t.phase == touchPhase) ids.push_back(t.fingerId);
    return ids;
}

// An index outside the touch list, as when the list is empty, yields the pointer position.
Vector2 InputController::GetPosition(int index) {
    const InputState& in = In();
    if (index >= 0 && index < static_cast<int>(in.touches.size())) return in.touches[static_cast<size_t>(index)].position;
    return in.pointer;
}

bool InputController::IsHasTouch(int index) { return index >= 0 && index < static_cast<int>(In().touches.size()); }

bool InputController::IsEscapeClicked() {
    World* w = World::Current();
    return w->platform().Runtime() == RuntimePlatform::Android && w->input.KeyDown("escape");
}

void InputController::FindTouch(TouchPhase phase) {
    for (int32_t id : GetTouchIndexes(phase)) {
        if (id < 0) continue;
        const Vector2 pos = GetPosition(id);
        // Copy: a handler may subscribe or unsubscribe while it runs.
        const auto subs = Subscribers();
        for (auto& [token, h] : subs) GameEvents::Send(h, phase, id, pos);
    }
}

void InputController::Update() {
    if (Subscribers().empty()) return;  // the broadcast costs nothing without listeners
    // Every Began touch goes out before the first Ended one.
    for (TouchPhase p : {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved, TouchPhase::Ended,
                         TouchPhase::Canceled})
        FindTouch(p);
}
