/*
 * Sets the CanvasGroup's alpha from the Button each frame; without both on the object nothing
 * changes.
 */
#include "services/InteractableLook.h"

#include "engine/UI.h"

using namespace engine;

void InteractableLook::Update() {
    auto* button = gameObject()->GetComponent<Button>();
    auto* group = gameObject()->GetComponent<CanvasGroup>();
    if (button && group) group->alpha = button->interactable ? 1.f : dimmedAlpha;
}
