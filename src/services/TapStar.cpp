/*
 * Enabling the prompt locks the rate button, a star tap records the count and unlocks it, and
 * RateMe branches on that count.
 */
#include "services/TapStar.h"

#include "engine/UI.h"
#include "engine/World.h"
#include "progression/MainManager.h"

using namespace engine;

void TapStar::OnEnable() { SetRateInteractable(false); }

void TapStar::SetRateInteractable(bool value) {
    if (RateButton)
        if (auto* b = RateButton->GetComponent<Button>()) b->interactable = value;
}

void TapStar::Tap(int32_t idx) {
    SetStar = idx;
    // idx counts from 1 but i from 0, so idx 3 lights stars 0, 1 and 2 and darkens the rest.
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        if (stars[i])
            if (GameObject* lit = stars[i]->GetChild(0)) lit->SetActive(i < idx);
    SetRateInteractable(true);
}

void TapStar::RateMe() {
    MainManager* mm = MainManager::_instance;
    if (mm) mm->haveRate = true;
    world().settings().Set("haveRate", 1);
    // A low rating requests no level here, as ThankYou::RatingClose does that later.
    if (SetStar < 4) {
        if (thanksYou) thanksYou->SetActive(true);
    } else {
        world().platform().OpenURL(storeUrl);
        if (mm) mm->GetSimpleLevel();
    }
    gameObject()->SetActive(false);
}

void TapStar::Close() {
    if (MainManager::_instance) MainManager::_instance->GetSimpleLevel();
    gameObject()->SetActive(false);
}
