// The two tutorials of the line-joining level: the first-level tutorial shows the correct pairs
// one after the other; the three-column tutorial shows the set of sprite index 0.
#include <string>

#include "engine/World.h"
#include "input/FingerGo.h"
#include "input/Pointing.h"
#include "levels/lines/LevelManager.h"
#include "progression/MainManager.h"

using namespace engine;

namespace {
bool SamePair(const GameObject* a, const GameObject* b, const GameObject* p, const GameObject* q) {
    if (!a || !b || !p || !q) return false;
    return (a->name == p->name && b->name == q->name) || (a->name == q->name && b->name == p->name);
}
}  // namespace

void LevelManager::DoTutor() {
    if (tutorLine1) return;
    int q = 0, p = 0;
    if (!FirstOpenPair(perm1, 'f', perm2, 's', q, p)) return;
    tutorP1 = FieldChild("f" + std::to_string(q));
    tutorP2 = FieldChild("s" + std::to_string(p));
    if (!tutorP1 || !tutorP2) return;
    DrawLine(tutorP1->Position(), tutorP2->Position(), 1);
    ShowFinger(true);
    if (FingerGo* finger = Finger()) finger->SetPoint(pointing::RestPoint(tutorP1), pointing::RestPoint(tutorP2));
}

void LevelManager::DoTutor3() {
    int a = 0, b = 0, c = 0;
    for (size_t j = 0; j < perm1.size(); ++j) {
        if (perm1[j] == 0) a = static_cast<int>(j);
        if (j < perm2.size() && perm2[j] == 0) b = static_cast<int>(j);
        if (j < perm3.size() && perm3[j] == 0) c = static_cast<int>(j);
    }
    tutorP1 = FieldChild("f" + std::to_string(a));
    tutorP2 = FieldChild("s" + std::to_string(b));
    tutorP3 = FieldChild("t" + std::to_string(c));
    if (!tutorP1 || !tutorP2 || !tutorP3) return;
    const bool firstJoined = IsJoined(tutorP1->name, tutorP2->name);
    const bool secondJoined = IsJoined(tutorP2->name, tutorP3->name);
    if (!firstJoined) {
        if (!tutorLine1) DrawLine(tutorP1->Position(), tutorP2->Position(), 1);
        FingerGo* finger = Finger();
        if (!FingerShown() || (finger && finger->f != 1)) {
            ShowFinger(true);
            if ((finger = Finger())) {
                finger->Kill();
                finger->f = 1;
                finger->SetPoint(pointing::RestPoint(tutorP1), pointing::RestPoint(tutorP2));
            }
        }
    }
    if (!secondJoined && !tutorLine2) DrawLine(tutorP2->Position(), tutorP3->Position(), 2);
    if (tutorLine2 && !FingerShown()) {
        ShowFinger(true);
        if (FingerGo* finger = Finger()) {
            finger->Kill();
            finger->f = 2;
            finger->SetPoint(pointing::RestPoint(tutorP2), pointing::RestPoint(tutorP3));
        }
    }
}

void LevelManager::TutorsOff() {
    const GameObject* a = currentSmile1;
    const GameObject* b = currentSmile2;
    const bool first = SamePair(a, b, tutorP1, tutorP2);
    if (tutorOn && tutorLine1 && first) {
        RemoveObject(tutorLine1);
        ShowFinger(false);
        return;
    }
    if (!tutor3On) return;
    if (first && tutorLine1) {
        RemoveObject(tutorLine1);
        ShowFinger(false);
    }
    if (SamePair(a, b, tutorP2, tutorP3) && tutorLine2) {
        RemoveObject(tutorLine2);
        ShowFinger(false);
    }
}

void LevelManager::TutorsAway() {
    // A failed level shows its red lines only; the running tutorial keeps its flags and is drawn
    // again on the new deal of the restart. The pointer is the tutorial's while one of its lines
    // is shown; an open hint keeps its own.
    if (!tutorLine1 && !tutorLine2) return;
    RemoveObject(tutorLine1);
    RemoveObject(tutorLine2);
    ShowFinger(false);
}
