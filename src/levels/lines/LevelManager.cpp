// Field model and set-up of the line-joining level: the choice of the layout, the permutations,
// dealing the sprites, and the enable / disable / restart life cycle.
#include "levels/lines/LevelManager.h"

#include <string>
#include <utility>

#include "engine/Render.h"
#include "engine/World.h"
#include "input/FingerGo.h"
#include "progression/MainManager.h"
#include "progression/StoredKeys.h"

using namespace engine;

namespace {
// Layout names by the sizes of the three sprite lists.
const char* LayoutName(size_t a, size_t b, size_t c) {
    if (a == 3 && b == 3 && c == 0) return "Set3_3";
    if (a == 4 && b == 4 && c == 0) return "Set4_4";
    if (a == 5 && b == 5 && c == 0) return "Set5_5";
    if (a == 3 && b == 3 && c == 3) return "Set3_3_3";
    if (a == 4 && b == 4 && c == 4) return "Set4_4_4";
    if (a == 5 && b == 5 && c == 5) return "Set5_5_5";
    // Other sizes, such as 3, 4 and 0, have no layout; GetFieldSet then leaves currentField as it
    // was.
    return nullptr;
}
}  // namespace

// The order counts: InitPerms appends, so the permutations are emptied first, and InitFieldSprites
// needs both the permutations and the field. The tutorials start only once the deal is on the
// field.
void LevelManager::OnEnable() {
    perm1.clear();
    perm2.clear();
    perm3.clear();
    InitPerms();
    GetFieldSet();
    InitFieldSprites();
    ActivateCurField();
    points1.clear();
    points2.clear();
    lines.clear();
    marked.clear();
    markedS.clear();
    markedF.clear();
    markedT.clear();

    // A stored value of 1 does not count as done yet, so the three-column tutorial still comes up.
    const bool tutor3Done = stored::Read(world(), stored::kTutor3) > 1;
    RemoveObject(tutorLine1);
    RemoveObject(tutorLine2);

    // levelNumer is read before the level being activated is counted: 0 on the first one.
    const MainManager* main = MainManager::_instance;
    if (needTutor || (main && main->levelNumer == 0)) {
        DoTutor();
        // While needTutor is set, enabling this level again shows the tutorial even when
        // levelNumer is no longer 0.
        needTutor = true;
        tutorOn = true;
    }
    // A level played aside (the daily puzzle) leaves the three-column tutorial to the main sequence.
    if (!emojies3.empty() && (!tutor3Done || needTutor3) && !(main && main->aside)) {
        DoTutor3();
        needTutor3 = true;
        tutor3On = true;
    }
    ended = false;
}

void LevelManager::OnDisable() { Clear(); }

// Picks the layout by list sizes, so 4, 4 and 0 sprites give "Set4_4". If a step fails,
// currentField keeps its old value, which may be null; the methods that use it check for that.
void LevelManager::GetFieldSet() {
    const char* name = LayoutName(emojies1.size(), emojies2.size(), emojies3.size());
    const MainManager* main = MainManager::_instance;
    if (!name || !main || !main->fields) return;
    if (GameObject* layout = main->fields->Find(name)) currentField = layout;
}

// The layouts are shared between levels, so whatever state the last user left is reset here:
// highlights off, pictures and their renderers on.
void LevelManager::ActivateCurField() {
    if (!currentField) return;
    currentField->SetActive(true);
    for (GameObject* picture : currentField->Children()) {
        SetHighlight(picture, false);
        picture->SetActive(true);
        if (auto* r = picture->GetComponent<SpriteRenderer>()) r->SetEnabled(true);
    }
}

void LevelManager::InitFieldSprites() {
    if (!currentField) return;
    for (GameObject* picture : currentField->Children()) {
        if (picture->name.size() < 2) continue;
        // 48 is the code of '0', so "s2" gives row 2. A character below '0' turns into a huge
        // size_t, which the range test below rejects.
        const size_t d = static_cast<size_t>(picture->name[1] - 48);
        const std::vector<const Sprite*>* list = nullptr;
        const std::vector<int32_t>* perm = nullptr;
        switch (picture->name[0]) {
            case 'f': list = &emojies1; perm = &perm1; break;
            case 's': list = &emojies2; perm = &perm2; break;
            case 't': list = &emojies3; perm = &perm3; break;
            default: continue;
        }
        // Also skips pictures of a column that has no sprites, where the permutation is empty.
        if (d >= perm->size()) continue;
        // With perm2 = {2, 0, 1}, picture "s2" shows emojies2[1]. The values were made from the
        // list's own indices, so they stay within it as long as the list keeps its size.
        if (auto* r = picture->GetComponent<SpriteRenderer>()) r->sprite = (*list)[static_cast<size_t>((*perm)[d])];
    }
}

// Lists of zero or one entry are left alone, and no random number is drawn for them.
void LevelManager::Shuffle(std::vector<int32_t>& a, Random& random) {
    for (int i = static_cast<int>(a.size()) - 1; i >= 1; --i) {
        const int j = random.Range(0, i);
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
    }
}

// Appends the indices 0, 1, 2, ... to each permutation, so all three must be empty on entry;
// OnEnable and Clear see to that.
void LevelManager::InitPerms() {
    for (size_t i = 0; i < emojies1.size(); ++i) perm1.push_back(static_cast<int32_t>(i));
    for (size_t i = 0; i < emojies2.size(); ++i) perm2.push_back(static_cast<int32_t>(i));
    for (size_t i = 0; i < emojies3.size(); ++i) perm3.push_back(static_cast<int32_t>(i));
    // Fewer than 3 rows would never leave this loop; the layouts have 3 to 5.
    if (perm1.size() < 3 || perm2.size() < perm1.size()) return;
    // Deals again until columns f and s differ in at least one row. If both were {1, 2, 0}, each
    // right pair would lie straight across; {1, 2, 0} with {2, 0, 1} is accepted. Column t is not
    // compared.
    for (;;) {
        Shuffle(perm1, world().random);
        Shuffle(perm2, world().random);
        Shuffle(perm3, world().random);
        bool differs = false;
        for (size_t i = 0; i < perm1.size(); ++i)
            if (perm1[i] != perm2[i]) differs = true;
        if (differs) break;
    }
}

// The line objects are destroyed before their list is emptied, as the list holds the references to
// them. The shared field is only hidden, and currentField still points to it afterwards.
void LevelManager::Clear() {
    for (const ObjRef& line : lines) RemoveObject(line);
    if (currentField)
        for (GameObject* picture : currentField->Children()) SetHighlight(picture, false);
    lines.clear();
    points1.clear();
    points2.clear();
    perm1.clear();
    perm2.clear();
    perm3.clear();
    marked.clear();
    markedF.clear();
    markedS.clear();
    markedT.clear();
    if (currentField) currentField->SetActive(false);
    RemoveObject(tutorLine1);
    RemoveObject(tutorLine2);
}

// Clear comes first because it empties the permutations and hides the field, which InitPerms and
// ActivateCurField then fill and show again. The tutorials are not started here, though Clear
// takes their lines away.
void LevelManager::Restart() {
    Clear();
    InitPerms();
    GetFieldSet();
    InitFieldSprites();
    ActivateCurField();
    ended = false;
    // An open hint named two positions of the old deal; point it at a pair of the new one.
    if (hintIn) ReaimHint();
}

// ---- helpers shared by the sources ----

GameObject* LevelManager::FieldChild(const std::string& name) const {
    return currentField ? currentField->Find(name) : nullptr;
}

// The order of the names does not matter: a line stored as "s2", "f0" also answers for "f0", "s2".
// points1 and points2 run in parallel, one entry each per line.
bool LevelManager::IsJoined(const std::string& a, const std::string& b) const {
    for (size_t i = 0; i < points1.size(); ++i) {
        const std::string& n1 = points1[i]->name;
        const std::string& n2 = points2[i]->name;
        if ((n1 == a && n2 == b) || (n1 == b && n2 == a)) return true;
    }
    return false;
}

bool LevelManager::FirstOpenPair(const std::vector<int32_t>& permA, char a, const std::vector<int32_t>& permB, char b,
                                 int& q, int& p) const {
    const size_t n = perm1.size();
    // i is a sprite index, and the inner loop finds the row showing it in each column. With permA
    // = {2, 0, 1} and permB = {1, 2, 0}, i = 0 gives q = 1 and p = 2; if those are joined, i = 1
    // gives q = 2 and p = 0.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (j < permA.size() && permA[j] == static_cast<int32_t>(i)) q = static_cast<int>(j);
            if (j < permB.size() && permB[j] == static_cast<int32_t>(i)) p = static_cast<int>(j);
        }
        if (!IsJoined(a + std::to_string(q), b + std::to_string(p))) return true;
    }
    return false;
}

// Makes the line without points; the caller has to set them. Order -2 keeps it under its check
// mark, which uses orders 4 and 5 in the same layer.
GameObject* LevelManager::NewLine(Material* material) {
    GameObject* o = world().Create("Line", gameObject());
    auto* lr = o->AddComponent<LineRenderer>();
    lr->material = material;
    if (material) lr->textureMode = material->textureMode;
    lr->sortingLayer = "OnTop";
    lr->sortingOrder = -2;
    lr->startColor = lr->endColor = kDrawGreen;
    return o;
}

Material* LevelManager::TiledMaterial() {
    // The tiled lines share one copy of the tutorial material per level, with the texture scale
    // that a width multiplier of 1 gives (3 / 1, 1); one copy per line would pile up for good.
    if (!tiledMaterial_) {
        const MainManager* main = MainManager::_instance;
        // Works on a copy, so the changes below do not reach the tutorial's own material. Without
        // one, a default Material is the base.
        Material m = main && main->TutorLineMaterial ? *main->TutorLineMaterial : Material{};
        m.textureMode = LineTextureMode::Tile;
        m.textureScale = {3.f / 1.f, 1};
        // Clear does not reset this pointer, so a restarted level goes on using the same copy.
        tiledMaterial_ = world().AddMaterial(m);
    }
    return tiledMaterial_;
}

// The highlight is the picture's first child, so the order of children in the layouts matters. A
// picture without children is skipped.
void LevelManager::SetHighlight(GameObject* picture, bool on) {
    if (picture && picture->ChildCount() > 0) picture->GetChild(0)->SetActive(on);
}

// A reference that yields no object is ignored, so callers may pass a tutorial line that was never
// made.
void LevelManager::RemoveObject(ObjRef r) {
    if (GameObject* o = r.Get()) world().Destroy(o);
}

void LevelManager::ShowFinger(bool on) {
    if (MainManager::_instance && MainManager::_instance->finger) MainManager::_instance->finger->SetActive(on);
}

bool LevelManager::FingerShown() {
    return MainManager::_instance && MainManager::_instance->finger && MainManager::_instance->finger->ActiveSelf();
}

// Prefers the registered instance and otherwise looks on the manager's finger object. The result
// can be null, so callers must test it.
FingerGo* LevelManager::Finger() {
    if (FingerGo::_instance) return FingerGo::_instance;
    if (MainManager::_instance && MainManager::_instance->finger)
        return MainManager::_instance->finger->GetComponent<FingerGo>();
    return nullptr;
}
