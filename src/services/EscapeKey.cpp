#include "services/EscapeKey.h"

#include "engine/World.h"

using namespace engine;

void EscapeKey::Update() {
    if (!world().input.KeyDown("escape")) return;
    const Panel* top = nullptr;
    for (const Panel& p : panels)
        if (p.object && p.object->ActiveInHierarchy() && (!top || p.object->SiblingIndex() > top->object->SiblingIndex()))
            top = &p;
    if (top && top->close) top->close();
}
