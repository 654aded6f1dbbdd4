#include "services/VideoScript.h"

#include "engine/World.h"
#include "engine/platform/Services.h"
#include "progression/LevelInterfaces.h"
#include "progression/MainManager.h"
#include "progression/Status.h"

using namespace engine;

VideoScript* VideoScript::_instance = nullptr;

VideoScript::~VideoScript() {
    // The world's services may already be gone here, so only the instance is released.
    if (_instance == this) _instance = nullptr;
}

void VideoScript::Awake() {
    if (!_instance) _instance = this;
    Subscribe();
    world().platform().KeepAcrossScenes(gameObject());
    // At creation, not in Start: the level choice's Start tells the SDK that a level started,
    // and the SDK must hear of its initialisation first whatever order the starts run in.
    world().services().publishing.Initialize();
}

void VideoScript::OnDestroy() {
    Unsubscribe();
    if (_instance == this) _instance = nullptr;
}


void VideoScript::Subscribe() {
    Services& s = world().services();
    s.publishing.onLoaded = [this](bool ok, const std::string& err) { OnSdkLoaded(ok, err); };
    s.publishing.onReady = [this] { OnSdkReady(); };
    RewardedAds& ads = *s.ads;
    ads.onAvailabilityChanged = [this](bool a) { OnAvailabilityChanged(a); };
    ads.onRewarded = [this](const std::string& p) { OnRewarded(p); };
    ads.onClosed = [this] { OnClosed(); };
    ads.onShowFailed = [this](int code) { OnShowFailed(code); };
    ads.onOpened = [this] { OnOpened(); };
    ads.onClicked = [this](const std::string& p) { OnClicked(p); };
    ads.onStarted = [this] { OnStarted(); };
    ads.onEnded = [this] { OnEnded(); };
    subscribed = true;
}

void VideoScript::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    Services& s = world().services();
    s.publishing.onLoaded = nullptr;
    s.publishing.onReady = nullptr;
    RewardedAds& ads = *s.ads;
    ads.onAvailabilityChanged = nullptr;
    ads.onRewarded = nullptr;
    ads.onClosed = nullptr;
    ads.onShowFailed = nullptr;
    ads.onOpened = nullptr;
    ads.onClicked = nullptr;
    ads.onStarted = nullptr;
    ads.onEnded = nullptr;
}

std::string VideoScript::PlacementName() const {
    if (revardType == 3) return cntProcents == 50 ? "Extra_Bonus_IQ" : "RV_INCREASE_IQ";
    if (revardType == 2) return "RV_SPECIAL_LEVEL";
    return "RV_HINT";
}

void VideoScript::ShowRewarded() {
    world().log.Write("ShowRewarded");
    wasRevarded = false;
    closeRevarded = false;
    const std::string placement = PlacementName();
    if (!isRevardedAvailable) {
        // A bonus level is given without its video; anything else gets nothing, so the player
        // is told rather than left wondering.
        if (revardType != 2) ++noVideoCount;
        return;
    }
    if (revardType == 2) bonusOwed = true;
    videoPending = true;
    CancelInvoke("SettleUnpaid");
    world().services().ads->Show(placement);
}

void VideoScript::ShowHintVideo(GameObject* level) {
    currentLevelObj = level;
    revardType = 1;
    ShowRewarded();
}

void VideoScript::ShowBonusLevelVideo() {
    revardType = 2;
    ShowRewarded();
}

void VideoScript::ShowIqVideo(int percent) {
    revardType = 3;
    cntProcents = percent;
    ShowRewarded();
}

void VideoScript::Update() {
    if (!(wasRevarded && closeRevarded)) return;
    if (revardType == 3) {
        MainManager* mm = MainManager::_instance;
        if (mm && mm->status)
            if (auto* status = mm->status->GetComponent<Status>()) status->AddStatus(cntProcents, true);
        if (mm) mm->AfterAdIQ();
    }
    wasRevarded = false;
    closeRevarded = false;
    videoPending = false;
    CancelInvoke("SettleUnpaid");
}

void VideoScript::SettleUnpaid() { videoPending = false; }

// Flags are written as the mediation service's own log does: True / False.
void VideoScript::OnAvailabilityChanged(bool available) {
    world().log.Write(std::string("RewardedVideoAvailabilityChangedEvent ") + (available ? "True" : "False"));
    isRevardedAvailable = available;
}

void VideoScript::OnRewarded(const std::string& placement) {
    world().log.Write("RewardedVideoAdRewardedEvent " + placement);
    wasRevarded = true;
    if (revardType == 1) {
        if (currentLevelObj)
            if (auto* level = currentLevelObj->GetComponent<ILineLevel>()) level->TakeHint();
    } else if (revardType == 2 && bonusOwed) {
        bonusOwed = false;
        CancelInvoke("BonusLevelUnpaid");
        if (MainManager::_instance) MainManager::_instance->GetBonusLevel(true);
    }
}

void VideoScript::OnClosed() {
    world().log.Write("RewardedVideoAdClosedEvent");
    closeRevarded = true;
    // The bonus offer panel is gone already; without a level the player would be stuck. The paid
    // event may still follow the closed one, so it gets a moment first.
    if (revardType == 2 && bonusOwed && !wasRevarded)
        Invoke("BonusLevelUnpaid", kLatePayWait, [this] { BonusLevelUnpaid(); });
    if (!wasRevarded) Invoke("SettleUnpaid", kLatePayWait, [this] { SettleUnpaid(); });
}

void VideoScript::BonusLevelUnpaid() {
    if (!bonusOwed) return;
    bonusOwed = false;
    if (MainManager::_instance) MainManager::_instance->GetBonusLevel(false);
}

void VideoScript::OnShowFailed(int code) {
    world().log.Write("RewardedVideoAdShowFailedEvent " + std::to_string(code));
    videoPending = false;
    if (revardType != 2) ++noVideoCount;
    if (revardType == 2 && bonusOwed) {
        bonusOwed = false;
        if (MainManager::_instance) MainManager::_instance->GetBonusLevel(false);
    }
}

void VideoScript::OnOpened() { world().log.Write("RewardedVideoAdOpenedEvent"); }
void VideoScript::OnClicked(const std::string& placement) {
    world().log.Write("RewardedVideoAdClickedEvent " + placement);
}
void VideoScript::OnStarted() { world().log.Write("RewardedVideoAdStartedEvent"); }
void VideoScript::OnEnded() { world().log.Write("RewardedVideoAdEndedEvent"); }
void VideoScript::OnSdkLoaded(bool, const std::string&) {}
void VideoScript::OnSdkReady() { world().log.Write("OnReadyEvent"); }
