/*
 * On a key press, Update takes the open panel with the highest DrawRank from Topmost and runs its
 * close button's onClick directly.
 */
#include "services/EscapeKey.h"

#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;

std::pair<int, int> EscapeKey::DrawRank(const GameObject* o) {
    int order = 0;
    bool sorted = false;
    const GameObject* top = o;
    for (const GameObject* p = o; p && p->Parent(); p = p->Parent()) {
        top = p;
        const auto* c = p->GetComponent<Canvas>();
        // Walking upwards, the nearest canvas with its own sorting wins; outer ones are ignored.
        if (c && c->overrideSorting && !sorted) {
            order = c->sortingOrder;
            sorted = true;
        }
    }
    // Pairs compare by order first: {5, 0} lies above {0, 9}.
    return {order, top->SiblingIndex()};
}

const EscapeKey::Panel* EscapeKey::Topmost() const {
    const Panel* top = nullptr;
    for (const Panel& p : panels)
        if (p.object && p.object->ActiveInHierarchy() && (!top || DrawRank(p.object) > DrawRank(top->object)))
            top = &p;
    return top;
}

void EscapeKey::Update() {
    if (!world().input.KeyDown("escape")) return;
    const Panel* top = Topmost();
    if (!top || !top->control || !top->control->ActiveInHierarchy()) return;
    auto* button = top->control->GetComponent<Button>();
    if (button && button->interactable && button->onClick) button->onClick();
}
