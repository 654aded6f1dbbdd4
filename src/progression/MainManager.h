#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Canvas;
struct Material;
}  // namespace engine
struct IRewardedVideo;

// Owns the player's progress through the levels: reads the stored counters, chooses and
// activates each level, and runs the win, fail, restart and next-level flow.
class MainManager : public engine::ComponentT<MainManager> {
public:
    static MainManager* _instance;

    const char* TypeName() const override { return "MainManager"; }
    bool UsesUpdate() const override { return false; }
    ~MainManager() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Scene data, set when the scene is built.
    engine::Material* LineMaterial = nullptr;
    engine::Material* TutorLineMaterial = nullptr;
    engine::GameObject* fields = nullptr;
    engine::GameObject* levels = nullptr;
    engine::GameObject* bonusLevels = nullptr;
    engine::GameObject* christmasLevels = nullptr;
    engine::GameObject* nextButton = nullptr;
    engine::GameObject* restartButton = nullptr;
    engine::GameObject* darkPanel = nullptr;
    engine::GameObject* levelLabel = nullptr;
    engine::GameObject* redFail = nullptr;
    engine::GameObject* greenWin = nullptr;
    engine::GameObject* fier = nullptr;
    engine::GameObject* finger = nullptr;
    engine::GameObject* canvasFinger = nullptr;
    engine::GameObject* curLevelObj = nullptr;
    // The object whose component shows the rewarded videos (an IRewardedVideo).
    engine::ObjRef video;
    // Called at every win once the counters are stored (the album marks what the level showed).
    std::function<void()> onWin;
    // Called as the fail screen comes up (true) and as the restart clears it (false).
    std::function<void(bool)> onFailScreen;
    // Called as the win screen comes up (true) and as going on clears it (false).
    std::function<void(bool)> onWinScreen;
    // The control the win screen offers to go on: a video's for more IQ, or the next control.
    engine::GameObject* WinControl() const;
    // Builds the bonus levels when the scene left them for later frames and one is asked for
    // before then (null: the scene has them all).
    std::function<void()> buildBonusLevels;
    int32_t bonusLevelNumer = 0;
    int32_t levelNumer = 0;
    int32_t christmasNumer = 0;
    engine::Canvas* canvas = nullptr;
    engine::GameObject* status = nullptr;
    engine::GameObject* bonusField1 = nullptr;
    engine::GameObject* bonusField2 = nullptr;
    engine::GameObject* ItemSlot2 = nullptr;
    std::vector<engine::GameObject*> bonusPlaces;
    engine::GameObject* dragDrop1 = nullptr;
    engine::GameObject* dragDrop2 = nullptr;
    engine::GameObject* dragDrop3 = nullptr;
    engine::GameObject* shadow1 = nullptr;
    engine::GameObject* shadow2 = nullptr;
    engine::GameObject* shadow3 = nullptr;
    engine::GameObject* hintButton = nullptr;
    engine::GameObject* bonusLevelPanel = nullptr;
    engine::GameObject* ratingPanel = nullptr;
    engine::GameObject* adNextButton = nullptr;
    engine::GameObject* adNextButton2 = nullptr;
    engine::GameObject* noThanksAd = nullptr;
    engine::GameObject* crossPromo = nullptr;
    bool isBonusNow = false;
    bool haveRate = false;
    float tdelayWin = 0;
    int32_t startLevel = 0;

    // Level choice.
    void GetSimpleLevel();
    void GetBonusLevel(bool revardedBonus);
    void GetChristmasLevel();
    int32_t GetFullNumer() const;

    // Outcome flow.
    void Win(float tdelay);
    void Fail();
    void NextLevel();
    void Restart();
    void TakeBonusLevel();
    void NoThanksBonusLevel();
    void DoHapticLight();
    void AfterAdIQ();

    // Rewards.
    void GetIQ30();
    void GetIQ50();
    void TakeHint();
    void PlayFierStatus();
    // Ends every win and title burst still falling: they belong to the screen being left.
    void StopFier();

    // Timed steps.
    void WinPost();
    void WinEffects();
    void nextButtonIn();
    void NoThanksAd();
    void nextButtonNoAd();
    void FailPost();
    void FailEffect();
    void NextLevelAction();
    void NoThanksActivate();
    void RestartAction();
    // Chooses what follows a won level (a level, the bonus offer or the rating prompt).
    void ChooseAfterWin();

    // A level played beside the main sequence (the daily puzzle): the main level is put away and
    // no counter moves, no tutorial starts for it and the publishing SDK hears nothing of it. Its
    // win pays as a bonus level's and its next control brings the main level back.
    void PlayAside(engine::GameObject* level);
    // Puts the level played aside away and shows the main level again as it was first shown.
    void ReturnFromAside();
    // A level played aside is on screen (with its win or fail screen).
    bool aside = false;
    // The level on screen has reported its outcome and the flow has not yet moved on.
    bool decided = false;
    // A level is being played and nothing else is asked of the player: a level may be put aside.
    bool Playing() const;

    // Whether a rewarded video can be offered now.
    bool VideoAvailable() const;
    // What shows the rewarded videos; none while the scene has no video script.
    IRewardedVideo* Video() const;
    // NextLevel or Restart has told the SDK and waits for its continuation; another press of a
    // next or restart control until then does nothing (one press, one operation).
    bool nextPending = false;
    bool restartPending = false;

private:
    // Activates child counter mod child count of container and counts it; false when it is empty.
    bool ActivateNext(engine::GameObject* container, int32_t& counter);
    void ShowLevelLabel(int32_t number);
    // Scales a control to 1.1 and back to 1.
    void Pop(engine::GameObject* control);
    // Runs fn now, or, while the status panel shows a promotion, once the new title has been
    // shown: a control that leaves the panel never cuts the moment short. A second call under
    // the same name while one waits does nothing.
    void AfterPromotionShown(const std::string& name, std::function<void()> fn);
    // Asks for an IQ-raise video of `percent` once any promotion has been shown.
    void GetIQ(int percent);
    void PlayFier(int child);
    // Activates a level object as if its counter still read what it read when it was chosen
    // (no - 1 for a level of no container's count): its enabling step sees what it saw then.
    void ActivateAs(engine::GameObject* level, int32_t counterShift);

    engine::GameObject* mainLevelObj = nullptr;  // the main level put away by PlayAside
    bool mainWasBonusNow = false;
};
