/*
 * Hides the thank-you panel, then requests the level RateMe held back.
 */
#include "services/ThankYou.h"

#include "progression/MainManager.h"

void ThankYou::RatingClose() {
    gameObject()->SetActive(false);
    if (MainManager::_instance) MainManager::_instance->GetSimpleLevel();
}
