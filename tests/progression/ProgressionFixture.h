#pragma once
#include "support/GameFixture.h"
#include "TestLevels.h"

// The real scene with test levels in its containers, and the moves of a player between levels.
class ProgressionFixture : public GameFixture {
protected:
    void BootTest(int simple = 12, std::vector<std::string> bonusKinds = {"ShadowLevelManager", "MemoLevelManager"},
                  int startLevel = 0) {
        GameSceneOptions o = TestLevelOptions(simple, std::move(bonusKinds));
        o.startLevel = startLevel;
        Boot(o);
    }
    engine::GameObject* Cur() const { return mm->curLevelObj; }
    bool CurIsSimple() const { return Cur() && Cur()->GetComponent<TestLineLevel>(); }
    TestLineLevel* Line(int i) const { return mm->levels->GetChild(i)->GetComponent<TestLineLevel>(); }
    TestBonusLevel* Bonus(int i) const { return mm->bonusLevels->GetChild(i)->GetComponent<TestBonusLevel>(); }
    void WinCurrent() {
        ASSERT_NE(Cur(), nullptr);
        if (auto* l = Cur()->GetComponent<TestLineLevel>()) l->Win();
        else Cur()->GetComponent<TestBonusLevel>()->Win();
    }
    void FailCurrent() {
        ASSERT_NE(Cur(), nullptr);
        if (auto* l = Cur()->GetComponent<TestLineLevel>()) l->Fail();
        else Cur()->GetComponent<TestBonusLevel>()->Fail();
    }
    // Game seconds from now until pred() holds (stepping frames), or -1 after maxSeconds.
    float SecondsUntil(const std::function<bool()>& pred, float maxSeconds = 10) {
        const double start = world().timeExact();
        if (!StepUntil(pred, maxSeconds)) return -1;
        return static_cast<float>(world().timeExact() - start);
    }
    // The next control offered after a win, once the win screen has run (nullptr if none comes).
    engine::GameObject* WaitForNextControl() {
        engine::GameObject* shown = nullptr;
        StepUntil([&] {
            for (auto* o : {mm->nextButton, mm->adNextButton, mm->adNextButton2})
                if (o->ActiveSelf()) shown = o;
            return shown != nullptr;
        });
        return shown;
    }
    // Plays on after a win as a player who declines every video: the plain next control, or
    // "No, thanks" under a video control; then the frame in which the SDK continues.
    void GoOn() {
        engine::GameObject* c = WaitForNextControl();
        ASSERT_NE(c, nullptr) << "no next control after the win";
        if (c != mm->nextButton) {
            ASSERT_TRUE(StepUntil([&] { return mm->noThanksAd->ActiveSelf(); }));
            c = mm->noThanksAd;
        }
        StepSeconds(0.35f);  // let the pop finish
        Click(c);
        Step();
    }
};
