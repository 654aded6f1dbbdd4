/*
 * Drives the level sequence from one outcome to the next. Start reads three stored counters, whose
 * sum is the level number shown and decides what kind of level comes. ActivateNext shows a
 * container's child and moves its counter on at once, so the counters already include the level on
 * screen. Win and Fail set decided and time their effects with Invoke; the player's press then
 * passes through AfterPromotionShown and the publishing service before NextLevelAction or
 * RestartAction clears the screen. A level played aside shares this flow without storing counters
 * or reporting to that service.
 */
#include "progression/MainManager.h"

#include <algorithm>
#include <string>

#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "presentation/ScreenFit.h"
#include "presentation/SoundNames.h"
#include "presentation/Words.h"
#include "progression/DailyPuzzle.h"
#include "progression/LevelInterfaces.h"
#include "progression/StarCount.h"
#include "progression/Status.h"
#include "progression/StoredKeys.h"

using namespace engine;

MainManager* MainManager::_instance = nullptr;

namespace {
// Scene objects may be missing; a null one is skipped, so the flow below can switch them without
// testing each.
void SetActive(GameObject* o, bool v) {
    if (o) o->SetActive(v);
}
}  // namespace

MainManager::~MainManager() {
    // Only the registered manager clears the pointer, so the end of a second one leaves the first
    // reachable.
    if (_instance == this) _instance = nullptr;
}

void MainManager::Awake() {
    if (!_instance) _instance = this;
}

void MainManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void MainManager::Start() {
    World& w = world();
    haveRate = stored::Present(w, stored::kHaveRate);
    world().services().haptics.on = stored::Read(w, stored::kVibro, 1) == 1;
    // Sound and music are on until the player switches them off.
    w.sound.SetEffectsOn(stored::Read(w, stored::kSound, 1) == 1);
    w.sound.SetMusicOn(stored::Read(w, stored::kMusic, 1) == 1);
    w.sound.PlayMusic(sfx::kMusic);
    levelNumer = stored::Read(w, stored::kSaveLevel);
    bonusLevelNumer = stored::Read(w, stored::kSaveBonusLevel);
    christmasNumer = stored::Read(w, stored::kSaveValentine);
    Status::PayOwedWinRaise(w);
    // A positive startLevel replaces the stored position: 5 sets the counter to 4, and
    // ActivateNext makes it 5. It reaches the store only with a win.
    if (startLevel > 0) levelNumer = startLevel - 1;
    // One is added because no level has been counted yet; after ActivateNext the sum itself is the
    // number on screen.
    ShowLevelLabel(GetFullNumer() + 1);
    const int32_t n = GetFullNumer();
    // Sums of 4, 14 and 24 start on a bonus level. At 9 or 19, where ChooseAfterWin may offer a
    // bonus for a video, a start gives a simple level.
    if (n % 5 == 4 && n % 10 != 9) GetBonusLevel(false);
    else GetSimpleLevel();
}

int32_t MainManager::GetFullNumer() const {
    // Added in 64 bits, so three large counters are clamped instead of overflowing.
    const int64_t sum = int64_t{bonusLevelNumer} + levelNumer + christmasNumer;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

IRewardedVideo* MainManager::Video() const {
    const engine::GameObject* o = video.Get();
    return o ? o->GetComponent<IRewardedVideo>() : nullptr;
}

bool MainManager::VideoAvailable() const {
    const IRewardedVideo* v = Video();
    return v && v->VideoAvailable();
}

void MainManager::ShowLevelLabel(int32_t number) {
    if (!levelLabel) return;
    SetText(levelLabel->GetComponent<Text>(), "hud.level", {{"n", std::to_string(number)}});
}

bool MainManager::ActivateNext(GameObject* container, int32_t& counter) {
    const int n = container ? container->ChildCount() : 0;
    if (n == 0) {
        world().log.Write("MainManager: no level objects in " + (container ? container->name : std::string("?")));
        return false;
    }
    // The double modulo keeps the index in 0..n-1 even for a negative counter: with 3 children, 4
    // gives 1 and -1 gives 2.
    const int index = ((counter % n) + n) % n;
    curLevelObj = container->GetChild(index);
    // Activation runs the level's enabling step now, while the counter still reads the old value.
    curLevelObj->SetActive(true);
    if (counter < stored::kMaxLevelCounter) ++counter;  // the last one is played again and again
    decided = false;
    return true;
}

void MainManager::GetSimpleLevel() {
    if (!ActivateNext(levels, levelNumer)) return;
    isBonusNow = false;
    ShowLevelLabel(GetFullNumer());
    world().services().publishing.LevelStarted(GetFullNumer());
}

void MainManager::GetBonusLevel(bool revardedBonus) {
    // Has to run before the emptiness test below, since it may be what fills the container.
    if (buildBonusLevels) buildBonusLevels();
    // Until bonus kinds exist in the scene, an empty container gives a simple level instead.
    if (!bonusLevels || bonusLevels->ChildCount() == 0) {
        GetSimpleLevel();
        return;
    }
    ActivateNext(bonusLevels, bonusLevelNumer);
    // Kept for WinControl, which offers adNextButton2 only for a bonus level started with true;
    // one that comes up in the ordinary sequence passes false.
    isBonusNow = revardedBonus;
    ShowLevelLabel(GetFullNumer());
    SetActive(nextButton, false);
    SetActive(darkPanel, false);
    world().services().publishing.LevelStarted(GetFullNumer());
}

void MainManager::GetChristmasLevel() {
    if (!christmasLevels || christmasLevels->ChildCount() == 0) {
        GetSimpleLevel();
        return;
    }
    ActivateNext(christmasLevels, christmasNumer);
    isBonusNow = false;
    ShowLevelLabel(GetFullNumer());
    world().services().publishing.LevelStarted(GetFullNumer());
}

// ---- Win ----

void MainManager::Win(float tdelay) {
    tdelayWin = tdelay;
    decided = true;
    Settings& s = world().settings();
    if (aside) {
        // The main level put away is not won: its counters stay as they are.
        if (DailyPuzzle::_instance) DailyPuzzle::_instance->Won();
    } else {
        // ActivateNext has already counted this level, so the stored values point past it. Fail
        // stores nothing, and a lost level is not passed.
        s.Set("SAVELEVEL", levelNumer);
        s.Set("SAVEBONUSLEVEL", bonusLevelNumer);
        s.Set("SAVEVALENTINE", christmasNumer);
    }
    Status::MarkWinRaiseOwed(s);  // stored with the counters, in the same frame
    if (onWin) onWin();
    WinPost();
}

void MainManager::WinPost() {
    const bool line = curLevelObj && curLevelObj->GetComponent<ILineLevel>();
    // A line level of the main sequence pays 10 stars; other levels, and any level played aside,
    // pay 30.
    if (StarCount::_instance) StarCount::_instance->AddStars(line && !aside ? 10 : 30);
    PlayFier(0);
    PlayFier(1);
    world().sound.Play(sfx::kWin);
    Invoke("WinEffects", tdelayWin, [this] { WinEffects(); });
}

void MainManager::WinEffects() {
    SetActive(crossPromo, true);
    SetActive(status, true);
    if (status)
        if (auto* st = status->GetComponent<Status>()) st->AddStatus(10, false);
    SetActive(darkPanel, true);
    SetActive(greenWin, true);
    if (onWinScreen) onWinScreen(true);
    // The next control normally follows the end of the panel's growth; without a panel there is no
    // tween to wait for, so it is scheduled directly.
    if (!greenWin) {
        Invoke("nextButtonIn", Status::morethan100 ? 0.9f : 0.3f, [this] { nextButtonIn(); });
        return;
    }
    const float grown = ScreenFit::OutcomeGrowth(world());
    TweenLocalScale(greenWin, {5 * grown, 5 * grown, 1}, 0.4f).OnComplete([this] {
        Invoke("nextButtonIn", Status::morethan100 ? 0.9f : 0.3f, [this] { nextButtonIn(); });
    });
}

// The growth factor is read once and captured, so both steps agree: with 1.2 the control swells to
// 1.32 and settles at 1.2.
void MainManager::Pop(GameObject* control) {
    if (!control) return;
    const float grown = ScreenFit::OutcomeGrowth(world());
    TweenLocalScale(control, Vector3{1.1f, 1.1f, 1.1f} * grown, 0.2f).OnComplete([control, grown] {
        TweenLocalScale(control, Vector3{1, 1, 1} * grown, 0.1f);
    });
}

// The order of the tests matters: a level played aside gets the plain control whatever its
// counters say, and a rewarded bonus level goes before the rule of three. With a video available,
// a sum of 6 gives adNextButton and 7 gives nextButton. The video is asked about anew on each
// call, so the answer can change between calls.
GameObject* MainManager::WinControl() const {
    const bool video = VideoAvailable();
    if (aside) return nextButton;
    if (isBonusNow && video) return adNextButton2;
    if (GetFullNumer() % 3 == 0 && video) return adNextButton;
    return nextButton;
}

void MainManager::nextButtonIn() {
    GameObject* chosen = WinControl();
    SetActive(chosen, true);
    Pop(chosen);
    // A video control comes alone at first; the way to decline it follows 1.5 seconds later.
    if (chosen != nextButton) Invoke("NoThanksAd", 1.5f, [this] { NoThanksAd(); });
}

void MainManager::NoThanksAd() { SetActive(noThanksAd, true); }

void MainManager::AfterAdIQ() {
    SetActive(adNextButton, false);
    SetActive(adNextButton2, false);
    SetActive(noThanksAd, false);
    Invoke("nextButtonNoAd", 1.5f, [this] { nextButtonNoAd(); });
}

void MainManager::nextButtonNoAd() {
    SetActive(nextButton, true);
    Pop(nextButton);
}

// Waits by scheduling itself again with no delay, handing fn on from one try to the next. This
// relies on a call that is running no longer counting as invoking; otherwise the first retry would
// return here and fn would be lost.
void MainManager::AfterPromotionShown(const std::string& name, std::function<void()> fn) {
    if (IsInvoking(name)) return;
    Status* st = status ? status->GetComponent<Status>() : nullptr;
    if (!st || !st->Promoting()) {
        fn();
        return;
    }
    Invoke(name, 0, [this, name, fn = std::move(fn)]() mutable { AfterPromotionShown(name, std::move(fn)); });
}

void MainManager::NextLevel() {
    // A second click before the SDK answers would complete the level twice and skip the next.
    if (nextPending) return;
    nextPending = true;
    AfterPromotionShown("NextLevel", [this] {
        MainManager* self = this;
        auto go = [self] {
            // The service keeps this continuation and may run it late. The pointer is compared
            // before self is touched, because the manager clears _instance when it goes.
            if (_instance != self) return;
            self->nextPending = false;
            self->NextLevelAction();
        };
        // A level played aside is none of the SDK's; the flow goes on in the next frame all the same.
        if (aside) Invoke("NextLevelAction", 0, go);
        else world().services().publishing.LevelCompleted(GetFullNumer(), go);
    });
}

void MainManager::NextLevelAction() {
    StopFier();
    SetActive(crossPromo, false);
    SetActive(hintButton, false);
    DoHapticLight();
    SetActive(status, false);
    SetActive(greenWin, false);
    // Back to its small size while hidden, so the next win has something to grow from.
    if (greenWin) greenWin->SetLocalScale(Vector3{1, 1, 1} * ScreenFit::OutcomeGrowth(world()));
    if (onWinScreen) onWinScreen(false);
    // Must come before the choice below, which replaces curLevelObj. In a container with one child
    // the next level is this same object, so it has to be off before it is switched on.
    SetActive(curLevelObj, false);
    SetActive(nextButton, false);
    SetActive(adNextButton, false);
    SetActive(adNextButton2, false);
    SetActive(noThanksAd, false);
    SetActive(darkPanel, false);
    if (aside) ReturnFromAside();
    else ChooseAfterWin();
}

void MainManager::ChooseAfterWin() {
    // The sum counts the level just won. At 9 an available video brings the offer; without one the
    // tests run on and 9 % 5 == 4 gives the bonus level outright. At 4 the bonus level comes
    // without an offer, and at 6 a simple level.
    const int32_t c = GetFullNumer();
    if (c % 10 == 9 && VideoAvailable()) {
        SetActive(bonusLevelPanel, true);
        if (bonusLevelPanel) SetActive(bonusLevelPanel->Find("NoThanks"), false);
        Invoke("NoThanksActivate", 2.f, [this] { NoThanksActivate(); });
        return;
    }
    // Looks at the simple levels alone, while the prompt at 27 goes by the sum. Either prompt
    // returns without activating a level.
    if (levelNumer == 2) {
        SetActive(ratingPanel, true);
        return;
    }
    if (c == 27) {
        if (haveRate) GetSimpleLevel();
        else SetActive(ratingPanel, true);
        return;
    }
    if (c % 5 == 4) {
        GetBonusLevel(false);
        return;
    }
    GetSimpleLevel();
}

void MainManager::NoThanksActivate() {
    // May fire after the panel was closed; the button then stays hidden with its parent, and the
    // next offer hides it again before its own two seconds.
    if (bonusLevelPanel) SetActive(bonusLevelPanel->Find("NoThanks"), true);
}

void MainManager::TakeBonusLevel() {
    IRewardedVideo* v = Video();
    // While a video is unsettled the press is dropped with the panel still open, so the choice is
    // not lost.
    if (v && v->VideoPending()) return;
    SetActive(bonusLevelPanel, false);
    // The offer is made only while a video is available; should it have gone since, the player
    // still gets the bonus level rather than an empty screen.
    if (!v || !v->VideoAvailable()) {
        GetBonusLevel(false);
        return;
    }
    v->ShowBonusLevelVideo();
}

void MainManager::NoThanksBonusLevel() {
    SetActive(bonusLevelPanel, false);
    GetSimpleLevel();
}

// ---- Fail ----

void MainManager::Fail() {
    decided = true;
    // The wrong move that lost the level is heard at once; the fail screen has its own sound.
    world().sound.Play(sfx::kWrong);
    FailPost();
}

void MainManager::FailPost() {
    // Only a line level is recoloured; the fail screen follows after a second for other kinds as
    // well.
    if (curLevelObj)
        if (auto* line = curLevelObj->GetComponent<ILineLevel>()) line->ChangeColors();
    Invoke("FailEffect", 1.f, [this] { FailEffect(); });
}

void MainManager::FailEffect() {
    world().sound.Play(sfx::kFail);
    SetActive(crossPromo, true);
    SetActive(darkPanel, true);
    SetActive(redFail, true);
    SetActive(status, true);
    if (status)
        if (auto* st = status->GetComponent<Status>()) st->ShowStatus();
    if (onFailScreen) onFailScreen(true);
    // As on a win, the control waits for the panel to finish growing, or comes at once when there
    // is none.
    if (!redFail) {
        SetActive(restartButton, true);
        return;
    }
    const float grown = ScreenFit::OutcomeGrowth(world());
    TweenLocalScale(redFail, {5 * grown, 5 * grown, 1}, 0.4f).OnComplete([this] { SetActive(restartButton, true); });
}

// Gated like NextLevel: restartPending holds from the press until the continuation runs. The fail
// is reported here, on the press, not when the level was lost.
void MainManager::Restart() {
    if (restartPending) return;
    restartPending = true;
    AfterPromotionShown("Restart", [this] {
        MainManager* self = this;
        auto go = [self] {
            if (_instance != self) return;
            self->restartPending = false;
            self->RestartAction();
        };
        if (aside) Invoke("RestartAction", 0, go);
        else world().services().publishing.LevelFailed(GetFullNumer(), go);
    });
}

void MainManager::RestartAction() {
    StopFier();
    SetActive(crossPromo, false);
    SetActive(status, false);
    SetActive(redFail, false);
    if (redFail) redFail->SetLocalScale(Vector3{1, 1, 1} * ScreenFit::OutcomeGrowth(world()));
    SetActive(restartButton, false);
    if (onFailScreen) onFailScreen(false);
    DoHapticLight();
    decided = false;
    if (curLevelObj) {
        // The level stays active and no counter moves, so the same attempt begins again in place.
        // A level that answers neither interface is left as it is.
        if (auto* line = curLevelObj->GetComponent<ILineLevel>()) line->Restart();
        else if (auto* other = curLevelObj->GetComponent<IRestartableLevel>()) other->Restart();
    }
    SetActive(darkPanel, false);
}

// ---- Levels played aside ----

bool MainManager::Playing() const {
    auto shown = [](const GameObject* o) { return o && o->ActiveSelf(); };
    if (!shown(curLevelObj) || decided || nextPending || restartPending) return false;
    if (shown(darkPanel) || shown(bonusLevelPanel) || shown(ratingPanel)) return false;
    const IRewardedVideo* v = Video();
    // A hint video is asked for with the level then on screen, so that level must not be put away
    // before the outcome is settled.
    return !(v && v->VideoPending());
}

void MainManager::ActivateAs(GameObject* level, int32_t counterShift) {
    int32_t* counter = nullptr;
    if (level->Parent() == levels) counter = &levelNumer;
    else if (level->Parent() == bonusLevels) counter = &bonusLevelNumer;
    else if (level->Parent() == christmasLevels) counter = &christmasNumer;
    const int32_t kept = counter ? *counter : 0;
    // A level chosen at 6 left its counter at 7; with a shift of -1 it reads 6 again while it
    // wakes, and 7 is put back afterwards. The result is held at 0 or above.
    if (counter) *counter = counterShift == 0 ? kept : std::max(0, kept + counterShift);
    level->SetActive(true);
    if (counter) *counter = kept;
}

void MainManager::PlayAside(GameObject* level) {
    // Refuses a second level aside, which would overwrite the main level remembered below, and any
    // moment when an outcome, prompt or video is open.
    if (!level || aside || !Playing()) return;
    mainLevelObj = curLevelObj;
    mainWasBonusNow = isBonusNow;
    SetActive(hintButton, false);
    SetActive(curLevelObj, false);
    // A tutorial of the main level leaves its pointers where they were; they come back with it.
    SetActive(finger, false);
    SetActive(canvasFinger, false);
    aside = true;
    decided = false;
    isBonusNow = false;
    curLevelObj = level;
    // The tutorials wait for the counters' own values; while the aside level wakes the counters
    // read a value none of them waits for, so none starts (and none is used up) for it.
    const int32_t keptLevel = levelNumer, keptBonus = bonusLevelNumer;
    levelNumer = std::max(levelNumer, 1);
    bonusLevelNumer = stored::kMaxLevelCounter;
    level->SetActive(true);
    // Put back straight after the activation, as GetFullNumer adds up these same counters.
    levelNumer = keptLevel;
    bonusLevelNumer = keptBonus;
    if (levelLabel) SetText(levelLabel->GetComponent<Text>(), "hud.daily");
}

void MainManager::ReturnFromAside() {
    if (!aside) return;
    SetActive(hintButton, false);
    SetActive(curLevelObj, false);
    SetActive(finger, false);
    SetActive(canvasFinger, false);
    aside = false;
    decided = false;
    isBonusNow = mainWasBonusNow;
    curLevelObj = mainLevelObj;
    mainLevelObj = nullptr;
    // Counted when it was chosen: it wakes as it woke then.
    if (curLevelObj) ActivateAs(curLevelObj, -1);
    ShowLevelLabel(GetFullNumer());
    // Told last, when aside is false again and the main level is back on screen.
    if (DailyPuzzle::_instance) DailyPuzzle::_instance->Returned();
}

// ---- Rewards and effects ----

void MainManager::DoHapticLight() { world().services().haptics.LightImpact(); }

void MainManager::GetIQ30() { GetIQ(30); }

void MainManager::GetIQ50() { GetIQ(50); }

void MainManager::GetIQ(int percent) {
    if (!Video() || Video()->VideoPending()) return;
    // The video would cover the status panel: it comes once a promotion has been shown.
    AfterPromotionShown("GetIQ", [this, percent] {
        // Looked up and tested again because a promotion may have delayed this step, and another
        // video can have been asked for meanwhile.
        IRewardedVideo* v = Video();
        if (!v || v->VideoPending()) return;
        v->ShowIqVideo(percent);
    });
}

void MainManager::TakeHint() {
    IRewardedVideo* v = Video();
    if (!v || v->VideoPending()) return;
    // The hint is tied to the level on screen at the press, which may be one played aside.
    v->ShowHintVideo(curLevelObj);
}

void MainManager::PlayFier(int child) {
    if (!fier) return;
    if (GameObject* o = fier->GetChild(child))
        if (auto* ps = o->GetComponent<ParticleSystem>()) ps->Play();
}

void MainManager::PlayFierStatus() { PlayFier(2); }

void MainManager::StopFier() {
    if (!fier) return;
    // Goes over all children, so the burst PlayFierStatus starts on child 2 ends together with the
    // two of a win.
    for (GameObject* o : fier->Children())
        if (auto* ps = o->GetComponent<ParticleSystem>()) ps->Stop();
}
