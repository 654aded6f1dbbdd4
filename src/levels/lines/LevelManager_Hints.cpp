// Hints of the line-joining level: the hint control's visibility, the choice of the hinted pair
// (the unjoined correct pair of the lowest sprite index, f-s pairs first), and its end.
#include <string>

#include "engine/World.h"
#include "input/FingerGo.h"
#include "input/Pointing.h"
#include "levels/lines/LevelManager.h"
#include "progression/MainManager.h"

using namespace engine;

void LevelManager::HintButtonRule() {
    MainManager* main = MainManager::_instance;
    if (!main || !main->hintButton) return;
    const bool video = main->VideoAvailable();
    const bool tutorialLine = static_cast<bool>(tutorLine1) || static_cast<bool>(tutorLine2);
    const bool show = !ended && !hintIn && video && !tutorOn && !(tutor3On && tutorialLine);
    if (main->hintButton->ActiveSelf() != show) main->hintButton->SetActive(show);
}

void LevelManager::TakeHint() {
    if (MainManager* main = MainManager::_instance; main && main->hintButton) main->hintButton->SetActive(false);
    hintIn = true;
    if (!TakeHintPoints2()) TakeHintPoints3();
    if (!hintO1 || !hintO2) return;
    DrawLine(hintO1->Position(), hintO2->Position(), 3);
    ShowFinger(true);
    if (FingerGo* finger = Finger()) finger->SetPoint(pointing::RestPoint(hintO1), pointing::RestPoint(hintO2));
}

bool LevelManager::TakeHintPoints2() {
    int q = -1, p = -1;
    if (!FirstOpenPair(perm1, 'f', perm2, 's', q, p)) return false;
    hintO1 = FieldChild("f" + std::to_string(q));
    hintO2 = FieldChild("s" + std::to_string(p));
    return true;
}

// With every pair joined already, the last one.
bool LevelManager::TakeHintPoints3() {
    int q = -1, p = -1;
    FirstOpenPair(perm2, 's', perm3, 't', q, p);
    hintO1 = FieldChild("s" + std::to_string(q));
    hintO2 = FieldChild("t" + std::to_string(p));
    return true;
}

void LevelManager::HintOff() {
    if (!hintO1 || !hintO2) return;
    for (size_t i = 0; i < points1.size(); ++i) {
        const std::string& a = points1[i]->name;
        const std::string& b = points2[i]->name;
        if ((a == hintO1->name && b == hintO2->name) || (a == hintO2->name && b == hintO1->name)) {
            ShowFinger(false);
            if (FingerGo* finger = Finger()) finger->Kill();
            RemoveObject(hintLine);
            hintIn = false;
        }
    }
}

void LevelManager::ReaimHint() {
    // After a restart the hinted positions show other pictures: the hint moves to the pair the
    // same search finds on the new deal, so the video the player watched still pays.
    RemoveObject(hintLine);
    hintLine.Reset();
    if (!TakeHintPoints2()) TakeHintPoints3();
    if (!hintO1 || !hintO2) return;
    DrawLine(hintO1->Position(), hintO2->Position(), 3);
    ShowFinger(true);
    if (FingerGo* finger = Finger()) {
        finger->Kill();
        finger->SetPoint(pointing::RestPoint(hintO1), pointing::RestPoint(hintO2));
    }
}
