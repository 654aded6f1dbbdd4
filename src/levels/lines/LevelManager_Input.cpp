// The per-frame input step of the line-joining level and its joining rules: the rubber-band
// line, joins by dragging and by tapping, and which existing lines a new join replaces.
#include <utility>

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "input/FingerGo.h"
#include "input/InputController.h"
#include "input/Pointing.h"
#include "levels/lines/LevelManager.h"
#include "progression/MainManager.h"
#include "presentation/SoundNames.h"

using namespace engine;

namespace {
bool TouchIn(TouchPhase phase) { return InputController::IsTouchOnScreen(phase, false, -1); }

// Without a main camera the result is the zero vector. Setting z to 0 puts the free end of the
// band in the same plane as the end that StartLine takes from Flat.
Vector3 PointerWorld(const World& w) {
    const Camera* cam = w.MainCamera();
    if (!cam) return {};
    Vector3 p = cam->ScreenToWorldPoint(w.input.pointer);
    p.z = 0;
    return p;
}

Vector3 Flat(Vector3 p) { return {p.x, p.y, 0}; }
}  // namespace

// Hints and tutorials run first, so they stay current even in frames without a touch; past them, a
// frame takes at most one input path. A band turns moves into a drag and a release into its end.
// Without a band, touches select a first picture or join a second one, with currentSmileTmp
// holding the second between press and release.
void LevelManager::Update() {
    HintButtonRule();
    if (hintIn) HintOff();
    if (ended) return;
    if (tutor3On) DoTutor3();
    if (tutorOn) DoTutor();

    const bool moved = TouchIn(TouchPhase::Moved);
    GameObject* band = currentLine.Get();

    if (band && moved) {
        // Follow the finger.
        if (auto* lr = band->GetComponent<LineRenderer>()) {
            lr->SetPosition(1, PointerWorld(world()));
            lr->widthMultiplier = kLineWidth;
        }
        currentSmileTmp = nullptr;
        // Reach a picture by dragging.
        GameObject* x = RaycastSmile();
        if (!x) {
            currentSmileTmp = nullptr;
            return;
        }
        // The finger stays over a picture for many frames, so the start picture and columns that
        // cannot be joined to it are passed over without a join attempt.
        if (!currentSmile1 || x->name == currentSmile1->name) return;
        if (!IsEdge(curType, static_cast<char16_t>(ColumnOf(x)))) return;
        JoinAttempt(x, true);
        currentSmileTmp = nullptr;
        return;
    }

    const bool endedTouch = TouchIn(TouchPhase::Ended);
    const bool began = TouchIn(TouchPhase::Began);

    // Let go of a drag.
    if (band && endedTouch) {
        RemoveObject(currentLine);
        // This combination holds only for the band that TryJoin starts at a middle picture after a
        // dragged join, so the release ends the whole chain. After any other release currentSmile1
        // stays selected, and a tap on a second picture can still complete the pair.
        if (withLine == 1 && curType == u's') {
            withLine = 0;
            currentSmile1 = nullptr;
        }
        return;
    }

    // Touch a picture without a rubber-band line.
    if (!band && (endedTouch || began)) {
        if (GameObject* x = RaycastSmile()) {
            const char ch = ColumnOf(x);
            // Only a press can select anew: when nothing is selected, when the columns cannot be
            // joined, or when a tapped join has already filled that side. With s1 tapped together
            // with f0 and still selected, pressing f2 finds "s1f" in markedS and starts from f2
            // instead of replacing the f0 line.
            const bool newSelection =
                began && (!currentSmile1 || !IsEdge(curType, static_cast<char16_t>(ch)) ||
                          (withLine == 2 && markedS.count(currentSmile1->name + ch) != 0));
            if (newSelection) {
                // A picture that still has a line keeps its highlight; only one without any goes
                // dark.
                if (currentSmile1 && !InSquare(currentSmile1)) SetHighlight(currentSmile1, false);
                SetHighlight(x, true);
                currentSmile1 = x;
                withLine = 0;
                curType = static_cast<char16_t>(ch);
                world().sound.Play(sfx::kPick);
                Jump(x);
                // Picking up an f or t picture takes its line away. In a three-column level a
                // middle picture with just one side joined keeps that line.
                Free(x, '0');
                StartLine();
                currentSmileTmp = nullptr;
                return;
            }
            // The join waits for the release. On the press the second picture is only lit and kept
            // pending, so the player can still drag away from it.
            if (currentSmile1) {
                if (endedTouch) {
                    currentSmileTmp = nullptr;
                    JoinAttempt(x, false);
                    return;
                }
                SetHighlight(x, true);
                currentSmileTmp = x;
            }
        }
    }

    // Drag off the pending picture: the drag starts from it instead.
    if (moved && currentSmileTmp) {
        // As long as the finger is over some picture this is not yet a drag away, and the pending
        // picture stays a candidate for a tapped join.
        if (RaycastSmile()) return;
        if (currentSmile1 && !InSquare(currentSmile1)) SetHighlight(currentSmile1, false);
        currentSmile1 = currentSmileTmp;
        curType = static_cast<char16_t>(ColumnOf(currentSmile1));
        withLine = 0;
        world().sound.Play(sfx::kPick);
        Jump(currentSmile1);
        Free(currentSmile1, '0');
        StartLine();
        currentSmileTmp = nullptr;
    }

    if (!endedTouch) return;

    // Let go elsewhere.
    if (currentSmileTmp) SetHighlight(currentSmileTmp, false);
    if (currentSmile1) {
        SetHighlight(currentSmile1, false);
        currentSmile1 = nullptr;
    }
    currentSmileTmp = nullptr;
}

// Old lines must go before TryJoin, because IsCorrect refuses an end that is already taken. In a
// three-column level with s1 joined to f0, a join from s1 to f2 first removes s1-f0, then any line
// of f2, and leaves the t side of s1 alone. Both callers make sure that currentSmile1 is set.
void LevelManager::JoinAttempt(GameObject* target, bool inLine) {
    currentSmile2 = target;
    const char a = ColumnOf(currentSmile1);
    if (!emojies3.empty() && a == 's') Free(currentSmile1, ColumnOf(target));
    Free(target, a);
    TryJoin(inLine);
}

GameObject* LevelManager::RaycastSmile() const {
    const Camera* cam = world().MainCamera();
    if (!cam) return nullptr;
    BoxCollider* hit = Physics::Raycast(cam->ScreenPointToRay(world().input.pointer));
    if (!hit || hit->gameObject()->tag != "Smile") return nullptr;
    return hit->gameObject();
}

// Columns can be joined only through the middle: f-s and s-t pass, f-t and equal columns do not.
// Any other value passes too, such as the 'o' that TryJoin leaves in curType, so callers test
// currentSmile1 first.
bool LevelManager::IsEdge(char16_t type1, char16_t type2) const {
    if (type1 == type2) return false;
    if ((type1 == u'f' && type2 == u't') || (type1 == u't' && type2 == u'f')) return false;
    return true;
}

void LevelManager::StartLine() {
    if (!currentSmile1) return;
    const MainManager* main = MainManager::_instance;
    GameObject* o = NewLine(main ? main->LineMaterial : nullptr);
    auto* lr = o->GetComponent<LineRenderer>();
    lr->startWidth = lr->endWidth = 1;
    lr->widthMultiplier = kLineWidth;
    const Vector3 p = Flat(currentSmile1->Position());
    // Both points start on the picture; Update later moves only point 1, so the line needs two
    // from the beginning.
    lr->SetPositions({p, p});
    currentLine = o->Ref();
}

void LevelManager::DrawLine(Vector3 p1, Vector3 p2, int32_t tutor) {
    // The inset is added to the first end and subtracted from the second, which shortens the line
    // only when the first end is the left one.
    if (p1.x > p2.x) std::swap(p1, p2);
    const MainManager* main = MainManager::_instance;
    GameObject* o = NewLine(main ? main->LineMaterial : nullptr);
    auto* lr = o->GetComponent<LineRenderer>();
    lr->SetPositions({{p1.x + kLineInset, p1.y, 0}, {p2.x - kLineInset, p2.y, 0}});
    lr->startWidth = lr->endWidth = kLineWidth;
    lr->widthMultiplier = 1;
    // Only joins of the player enter lines; DrawLine() has just added their ends to points1 and
    // points2, so the three lists share their indices.
    if (tutor == 0) {
        lines.push_back(o->Ref());
        return;
    }
    lr->material = TiledMaterial();
    lr->textureMode = LineTextureMode::Tile;
    if (tutor == 2)
        tutorLine2 = o->Ref();
    else if (tutor == 1)
        tutorLine1 = o->Ref();
    else
        hintLine = o->Ref();
}

void LevelManager::Relay(GameObject* line, const GameObject* a, const GameObject* b) {
    auto* lr = line && a && b ? line->GetComponent<LineRenderer>() : nullptr;
    if (!lr || lr->PositionCount() < 2) return;
    Vector3 p1 = a->Position(), p2 = b->Position();
    if (p1.x > p2.x) std::swap(p1, p2);
    // The old ends are copied before SetPositions overwrites them, since the place of the mark is
    // measured against them.
    const Vector3 from = lr->positions.front(), to = lr->positions.back();
    lr->SetPositions({{p1.x + kLineInset, p1.y, 0}, {p2.x - kLineInset, p2.y, 0}});
    GameObject* mark = line->Find("Mark");
    if (!mark) return;
    const Vector3 d = to - from;
    const float length2 = d.x * d.x + d.y * d.y;
    const Vector3 m = mark->Position();
    // t is the mark's share of the way along the old line. From (0,0) to (10,0) with the mark at x
    // = 4 it is 40 / 100 = 0.4, so on a line from 0 to 20 the mark lands at 8. A line of zero
    // length gives the middle.
    const float t = length2 > 0 ? ((m.x - from.x) * d.x + (m.y - from.y) * d.y) / length2 : 0.5f;
    const Vector3 at = lr->positions.front() + (lr->positions.back() - lr->positions.front()) * t;
    mark->SetPosition({at.x, at.y, 0});
    if (GameObject* symbol = mark->ChildCount() ? mark->GetChild(0) : nullptr) symbol->SetPosition(mark->Position());
}

void LevelManager::AfterScreenResize() {
    for (size_t i = 0; i < lines.size() && i < points1.size() && i < points2.size(); ++i)
        Relay(lines[i].Get(), points1[i], points2[i]);
    Relay(tutorLine1.Get(), tutorP1, tutorP2);
    Relay(tutorLine2.Get(), tutorP2, tutorP3);
    Relay(hintLine.Get(), hintO1, hintO2);
    if (GameObject* band = currentLine.Get(); band && currentSmile1)
        if (auto* lr = band->GetComponent<LineRenderer>(); lr && lr->PositionCount() >= 2)
            lr->SetPosition(0, Flat(currentSmile1->Position()));
    // The pointer shows the same pair where it now stands.
    FingerGo* finger = FingerShown() ? Finger() : nullptr;
    if (!finger) return;
    GameObject *from = nullptr, *to = nullptr;
    // A hint comes before the tutorials. With both tutorial lines shown, finger->f tells which
    // pair the pointer was on; DoTutor3 sets it to 2 for the second.
    if (hintLine.Get()) from = hintO1, to = hintO2;
    else if (tutorLine2.Get() && finger->f == 2) from = tutorP2, to = tutorP3;
    else if (tutorLine1.Get()) from = tutorP1, to = tutorP2;
    if (!from || !to) return;
    finger->Kill();
    finger->SetPoint(pointing::RestPoint(from), pointing::RestPoint(to));
}

void LevelManager::DrawLine() {
    GameObject* a = currentSmile1;
    GameObject* b = currentSmile2;
    // marked holds both orders of the names, "f0s1" and "s1f0", so a pair gets one line whichever
    // picture was touched first.
    if (!a || !b || marked.count(a->name + b->name)) return;
    marked.insert(a->name + b->name);
    marked.insert(b->name + a->name);
    points1.push_back(a);
    points2.push_back(b);
    DrawLine(a->Position(), b->Position(), 0);
}

// This tests only columns and free ends, not whether the pictures belong together; Check or Check3
// is called once the line count is full. DrawLine() and TutorsOff read currentSmile1 and
// currentSmile2, so both are cleared only afterwards.
void LevelManager::TryJoin(bool inLine) {
    GameObject* a = currentSmile1;
    GameObject* b = currentSmile2;
    if (!a || !b) {
        currentSmile2 = nullptr;
        return;
    }
    const char ca = ColumnOf(a), cb = ColumnOf(b);
    if (IsCorrect(a, cb) && IsCorrect(b, ca)) {
        Mark(b, ca);
        Mark(a, cb);
        world().sound.Play(sfx::kJoin);
        Jump(b);
        RemoveObject(currentLine);
        DrawLine();
        SetHighlight(a, true);
        SetHighlight(b, true);
        curType = u'o';
        TutorsOff();
        currentSmile1 = nullptr;
        // A middle picture that still lacks its other side goes on with a new rubber band.
        if (cb == 's' && !emojies3.empty() &&
            !(markedS.count(b->name + "f") && markedS.count(b->name + "t"))) {
            currentSmile1 = b;
            curType = static_cast<char16_t>(cb);
            StartLine();
        }
        currentSmile2 = nullptr;
        withLine = inLine ? 1 : 2;
        // Two columns need one line per row, three columns two: 3 rows are full at 6 lines.
        if (emojies3.empty() && lines.size() == emojies1.size()) Check();
        if (!emojies3.empty() && lines.size() == 2 * emojies3.size()) Check3();
        return;
    }
    // Refused.
    if (!InSquare(a)) SetHighlight(a, false);
    if (!InSquare(b)) SetHighlight(b, false);
    if (inLine) {
        SetHighlight(a, true);  // the drag goes on with the same rubber band
    } else {
        // A tapped join that cannot be made; passing over pictures in a drag stays quiet.
        world().sound.Play(sfx::kWrong);
        currentSmile1 = nullptr;
        RemoveObject(currentLine);
    }
    currentSmile2 = nullptr;
}

// An f or t picture takes one line, and only from the middle; a middle picture takes one from each
// neighbouring column.
bool LevelManager::IsCorrect(const GameObject* smile, char other) const {
    const char c = ColumnOf(smile);
    if (c == 'f') return !(other == 'f' || other == 't' || markedF.count(smile->name));
    if (c == 't') return !(other == 'f' || other == 't' || markedT.count(smile->name));
    if (c != 's') return true;
    if (other == 's') return false;
    return markedS.count(smile->name + other) == 0;
}

void LevelManager::Mark(const GameObject* smile, char other) {
    switch (ColumnOf(smile)) {
        case 'f': markedF.insert(smile->name); break;
        case 't': markedT.insert(smile->name); break;
        // A middle picture is recorded per side, as "s1f" or "s1t", because it can hold two lines
        // at once.
        case 's': markedS.insert(smile->name + other); break;
        default: break;
    }
}

bool LevelManager::InSquare(const GameObject* smile) const {
    switch (ColumnOf(smile)) {
        case 's': return markedS.count(smile->name + "f") || markedS.count(smile->name + "t");
        case 't': return markedT.count(smile->name) != 0;
        default: return markedF.count(smile->name) != 0;
    }
}

// '0' stands for picking the picture up, a column letter for the side a new join needs. Without a
// third column a middle picture has only its f side, so either value clears it.
void LevelManager::Free(GameObject* smile, char other) {
    const char c = ColumnOf(smile);
    const std::string& n = smile->name;
    if (c == 'f' && markedF.count(n)) RemoveLine(smile, '0');
    if (c == 't' && markedT.count(n)) RemoveLine(smile, '0');
    if (c != 's') return;
    if (emojies3.empty()) {
        if (markedS.count(n + "f")) RemoveLine(smile, '0');
    } else if (other != '0') {
        if (markedS.count(n + other)) RemoveLine(smile, other);
    }
    // Starting a line from a middle picture with both sides joined takes both away.
    if (other == '0' && markedS.count(n + "f") && markedS.count(n + "t")) RemoveLine(smile, '0');
}

// With c as '0' every line of the picture goes. With a column letter, a middle picture of a
// three-column level loses only that side: for s1 joined to f0 and t2, 'f' removes s1-f0 and keeps
// s1-t2.
void LevelManager::RemoveLine(GameObject* smile, char c) {
    std::vector<ObjRef> keptLines;
    std::vector<GameObject*> kept1, kept2;
    for (size_t i = 0; i < lines.size(); ++i) {
        GameObject* a = points1[i];
        GameObject* b = points2[i];
        if (a->name != smile->name && b->name != smile->name) {
            keptLines.push_back(lines[i]);
            kept1.push_back(a);
            kept2.push_back(b);
            continue;
        }
        // From here a is the picture being freed and b its partner, so one set of rules serves
        // both drawing directions.
        if (a->name != smile->name) std::swap(a, b);
        const char ca = ColumnOf(a), cb = ColumnOf(b);
        if (c != '0' && !emojies3.empty() && ca == 's' && cb != c) {
            keptLines.push_back(lines[i]);
            kept1.push_back(a);
            kept2.push_back(b);
            continue;
        }
        RemoveObject(lines[i]);
        marked.erase(a->name + b->name);
        marked.erase(b->name + a->name);
        if (ca == 's') markedS.erase(smile->name + cb);
        if (ca == 'f') markedF.erase(smile->name);
        if (ca == 't') markedT.erase(smile->name);
        if (cb == 's') {
            markedS.erase(b->name + ca);
            // The partner goes dark only when it has no line left; the highlight of the freed
            // picture itself is left to the caller.
            if (!markedS.count(b->name + "t") && !markedS.count(b->name + "f")) SetHighlight(b, false);
        }
        if (cb == 'f') {
            markedF.erase(b->name);
            SetHighlight(b, false);
        }
        if (cb == 't') {
            markedT.erase(b->name);
            SetHighlight(b, false);
        }
    }
    // All three lists are replaced together, which keeps index i on the same join in each.
    lines = std::move(keptLines);
    points1 = std::move(kept1);
    points2 = std::move(kept2);
}

void LevelManager::Jump(GameObject* smile) {
    world().services().haptics.LightImpact();
    TweenLocalScale(smile, {1.15f, 1.15f, 1}, 0.25f).OnComplete([smile] {
        TweenLocalScale(smile, {1, 1, 1}, 0.15f);
    });
}
