#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "progression/LevelInterfaces.h"

namespace engine {
class Random;
struct Sprite;
struct Material;
}  // namespace engine
class FingerGo;

// The line-joining level: deals its sprite lists onto one of the shared field layouts, lets the
// player join pictures of neighbouring columns with lines, judges all joins at once when the
// last needed line is drawn, and runs the hints and the two tutorials.
//
// Sources: LevelManager.cpp (field model and set-up), LevelManager_Input.cpp (per-frame input and
// the joining rules), LevelManager_Check.cpp (judging and fail colours), LevelManager_Hints.cpp,
// LevelManager_Tutorials.cpp.
class LevelManager : public engine::ComponentT<LevelManager>, public ILineLevel {
public:
    const char* TypeName() const override { return "LevelManager"; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // A turned screen may lay the field out anew: lines, marks and the pointer follow.
    void AfterScreenResize() override;

    // Scene data: the sprites of columns f, s and t; index k of the three lists forms one set.
    // emojies3 is empty for a two-column level.
    std::vector<const engine::Sprite*> emojies1;
    std::vector<const engine::Sprite*> emojies2;
    std::vector<const engine::Sprite*> emojies3;
    // A checked line's mark: a white disc with a tick or a cross (registered with the scene, so
    // every painter knows them before the first check).
    const engine::Sprite* markDisc = nullptr;
    const engine::Sprite* markTick = nullptr;
    const engine::Sprite* markCross = nullptr;

    // The level's own state below; public so that state dumps and tests can read it.
    bool ended = false;
    // Committed lines in the order they were made, with their two pictures.
    std::vector<engine::ObjRef> lines;
    std::vector<engine::GameObject*> points1;
    std::vector<engine::GameObject*> points2;
    // Both name orders of every committed line ("f0s2", "s2f0").
    std::set<std::string> marked;
    // Middle pictures joined, with the partner's column ("s2f", "s2t").
    std::set<std::string> markedS;
    std::set<std::string> markedF;
    std::set<std::string> markedT;
    // Picture f i shows emojies1[perm1[i]], s j shows emojies2[perm2[j]], t k emojies3[perm3[k]].
    std::vector<int32_t> perm1;
    std::vector<int32_t> perm2;
    std::vector<int32_t> perm3;
    engine::GameObject* currentField = nullptr;
    engine::GameObject* currentSmile1 = nullptr;    // the selection
    engine::GameObject* currentSmile2 = nullptr;    // the join target during a join attempt
    engine::GameObject* currentSmileTmp = nullptr;  // the pending picture
    engine::ObjRef currentLine;                     // the rubber-band line
    bool needTutor = false;
    bool needTutor3 = false;
    char16_t curType = u'a';  // column of the selection; 'a' and 'o' stand for none
    bool tutorOn = false;
    engine::ObjRef tutorLine1;
    engine::ObjRef tutorLine2;
    engine::GameObject* tutorP1 = nullptr;
    engine::GameObject* tutorP2 = nullptr;
    engine::GameObject* tutorP3 = nullptr;
    bool tutor3On = false;
    int32_t withLine = 0;  // 0 no join since the selection, 1 by dragging, 2 by tapping
    bool hintIn = false;
    engine::GameObject* hintO1 = nullptr;
    engine::GameObject* hintO2 = nullptr;
    engine::ObjRef hintLine;

    // Starts the same level again on a new deal; called after a fail.
    void Restart() override;
    // Colours every committed line green when it joins a correct pair, red otherwise, marks it
    // with a tick or a cross, and shakes the crosses.
    void ChangeColors() override;
    // Puts a tick (ok) or a cross on a committed line, or turns the one it has, at `at` on it.
    void MarkLine(engine::GameObject* line, bool ok, engine::Vector3 at);
    // Where a line from a to b has its mark: its middle, or the place on it nearest the middle
    // that keeps clear of the marks already placed (lines crossing at one point keep every mark
    // in sight).
    static engine::Vector3 MarkPlace(engine::Vector3 a, engine::Vector3 b, const std::vector<engine::Vector3>& placed);
    // Two marks' centres stand at least this far apart (the disc is 0.44 across, a little room between).
    static constexpr float kMarksApart = 0.6f;
    // Opens a hint on the unjoined correct pair of the lowest sprite index.
    void TakeHint() override;

    // Cyclic shuffle in place (Sattolo): j is drawn from 0 .. i-1, never i, so the result is one
    // single cycle and, for two or more entries, nothing stays at its index.
    static void Shuffle(std::vector<int32_t>& a, engine::Random& random);

    // Line widths, colours and offsets shared by every line the level draws.
    static constexpr float kLineWidth = 0.08f;
    static constexpr float kLineInset = 0.6f;
    static constexpr engine::Color kDrawGreen{0.5f, 0.89f, 0.2f, 1};
    static constexpr engine::Color kFailRed{0.8784f, 0.0862f, 0.0392f, 1};

private:
    // Field model and set-up.
    void GetFieldSet();
    void ActivateCurField();
    void InitFieldSprites();
    void InitPerms();
    void Clear();

    // Input and joining rules.
    bool IsEdge(char16_t type1, char16_t type2) const;
    void StartLine();
    void DrawLine(engine::Vector3 p1, engine::Vector3 p2, int32_t tutor);
    // Puts a drawn line back between its two pictures, its mark as far along it as before.
    static void Relay(engine::GameObject* line, const engine::GameObject* a, const engine::GameObject* b);
    void DrawLine();
    void TryJoin(bool inLine);
    bool IsCorrect(const engine::GameObject* smile, char other) const;
    void Mark(const engine::GameObject* smile, char other);
    bool InSquare(const engine::GameObject* smile) const;
    void Free(engine::GameObject* smile, char other);
    void RemoveLine(engine::GameObject* smile, char c);
    void Jump(engine::GameObject* smile);
    void JoinAttempt(engine::GameObject* target, bool inLine);
    engine::GameObject* RaycastSmile() const;

    // Judging.
    void Check();
    void Check3();

    // Hints.
    void HintButtonRule();
    bool TakeHintPoints2();
    bool TakeHintPoints3();
    void HintOff();
    void ReaimHint();

    // Tutorials.
    void DoTutor();
    void DoTutor3();
    void TutorsOff();
    // Takes the tutorial lines and pointer off a failed level.
    void TutorsAway();

    // Helpers shared by the sources.
    engine::GameObject* FieldChild(const std::string& name) const;
    bool IsJoined(const std::string& a, const std::string& b) const;
    // The places in two columns (pictures named a0, a1, ... and b0, b1, ...) of the lowest
    // picture index whose right pair is not joined yet; false when every pair is, the places then
    // those of the last index. A place no column entry gives keeps what q or p held.
    bool FirstOpenPair(const std::vector<int32_t>& permA, char a, const std::vector<int32_t>& permB, char b, int& q,
                       int& p) const;
    engine::GameObject* NewLine(engine::Material* material);
    engine::Material* TiledMaterial();
    static void SetHighlight(engine::GameObject* picture, bool on);
    void RemoveObject(engine::ObjRef r);
    static void ShowFinger(bool on);
    static bool FingerShown();
    static FingerGo* Finger();

    engine::Material* tiledMaterial_ = nullptr;  // this level's copy of the tutorial material
};

// Column letter and row digit of a picture name ("s3" is column 's', row 3).
inline char ColumnOf(const engine::GameObject* o) { return o && !o->name.empty() ? o->name[0] : '\0'; }
inline int RowOf(const engine::GameObject* o) { return o && o->name.size() > 1 ? o->name[1] - 48 : 0; }
