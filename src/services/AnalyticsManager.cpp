/*
 * Awake asks for 60 frames per second on iPhone and starts both services; InitCallback then
 * reports the first activation, and each return from pause reports another.
 */
#include "services/AnalyticsManager.h"

#include "engine/World.h"
#include "engine/platform/Services.h"

using namespace engine;

void AnalyticsManager::Awake() {
    if (world().platform().Runtime() == RuntimePlatform::IPhone) world().platform().SetTargetFrameRate(60);
    // The callback comes a frame later; the object may be gone by then.
    const ObjRef self = gameObject()->Ref();
    world().services().social.Initialize([this, self] {
        if (GameObject* o = self.Get(); o && o->GetComponent<AnalyticsManager>() == this) InitCallback();
    });
    world().services().analytics.Initialize();
}

void AnalyticsManager::InitCallback() {
    SocialSdk& social = world().services().social;
    if (social.IsInitialized()) social.ActivateApp();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    SocialSdk& social = world().services().social;
    // A return before start-up has finished reports nothing here; InitCallback still reports once
    // the SDK is ready.
    if (!paused && social.IsInitialized()) social.ActivateApp();
}
