// Judging the line-joining level: every committed line is tested at once against the deal, and
// a failed level shows its right lines green and its wrong lines red.
#include "engine/Render.h"
#include "engine/World.h"
#include "levels/lines/LevelManager.h"
#include "progression/MainManager.h"
#include "presentation/Shake.h"

using namespace engine;

void LevelManager::Check() {
    for (size_t i = 0; i < points1.size(); ++i) {
        const char x = ColumnOf(points1[i]);
        const size_t d1 = static_cast<size_t>(RowOf(points1[i]));
        const size_t d2 = static_cast<size_t>(RowOf(points2[i]));
        bool right = true;
        if (x == 's')
            right = perm1[d2] == perm2[d1];
        else if (x == 'f')
            right = perm1[d1] == perm2[d2];
        else
            continue;
        if (!right) {
            ended = true;
            TutorsAway();
            ChangeColors();
            if (MainManager::_instance) MainManager::_instance->Fail();
            return;
        }
    }
    tutor3On = false;
    tutorOn = false;
    ended = true;
    if (MainManager::_instance) MainManager::_instance->Win(1.0f);
}

void LevelManager::Check3() {
    for (size_t i = 0; i < points1.size(); ++i) {
        const char x = ColumnOf(points1[i]);
        const char y = ColumnOf(points2[i]);
        const size_t d1 = static_cast<size_t>(RowOf(points1[i]));
        const size_t d2 = static_cast<size_t>(RowOf(points2[i]));
        bool right = true;
        if (x == 'f' && y == 's')
            right = perm1[d1] == perm2[d2];
        else if (x == 's' && y == 'f')
            right = perm2[d1] == perm1[d2];
        else if (x == 's' && y == 't')
            right = perm2[d1] == perm3[d2];
        else if (x == 't' && y == 's')
            right = perm3[d1] == perm2[d2];
        else
            continue;
        if (!right) {
            // The outcome flow recolours the lines of a failed line-joining level itself.
            ended = true;
            TutorsAway();
            if (MainManager::_instance) MainManager::_instance->Fail();
            return;
        }
    }
    if (tutor3On) {
        Settings& s = world().settings();
        s.Set("TUTOR3", s.Has("TUTOR3") ? 2 : 1);
    }
    ended = true;
    if (MainManager::_instance) MainManager::_instance->Win(1.0f);
}

void LevelManager::ChangeColors() {
    for (size_t i = 0; i < lines.size() && i < points1.size(); ++i) {
        const char x = ColumnOf(points1[i]);
        const char y = ColumnOf(points2[i]);
        const size_t d1 = static_cast<size_t>(RowOf(points1[i]));
        const size_t d2 = static_cast<size_t>(RowOf(points2[i]));
        bool ok = true;
        if (x == 'f' && y == 's')
            ok = perm1[d1] == perm2[d2];
        else if (x == 's' && y == 'f')
            ok = perm2[d1] == perm1[d2];
        if (!emojies3.empty()) {
            if (x == 's' && y == 't') ok = ok && perm2[d1] == perm3[d2];
            if (x == 't' && y == 's') ok = ok && perm3[d1] == perm2[d2];
        }
        if (GameObject* o = lines[i].Get()) {
            if (auto* lr = o->GetComponent<LineRenderer>()) lr->startColor = lr->endColor = ok ? kDrawGreen : kFailRed;
            MarkLine(o, ok);
        }
    }
}

namespace {
const Sprite* ShapeSprite(World& w, const std::string& shape, float size) {
    const std::string key = "shape:" + shape + ":" + std::to_string(static_cast<int>(size)) + "x" +
                            std::to_string(static_cast<int>(size));
    if (const Sprite* s = w.FindSprite(key)) return s;
    Sprite s;
    s.name = key;
    s.source = Sprite::Source::Shape;
    s.glyph = shape;
    s.width = s.height = size;
    return w.AddSprite(s);
}
}  // namespace

void LevelManager::MarkLine(GameObject* line, bool ok) {
    auto* lr = line->GetComponent<LineRenderer>();
    if (!lr || lr->PositionCount() < 2) return;
    // Not by colour alone: a tick or a cross on a white disc at the line's middle.
    GameObject* mark = line->Find("Mark");
    if (!mark) {
        mark = world().Create("Mark", line);
        auto* disc = mark->AddComponent<SpriteRenderer>();
        disc->sprite = ShapeSprite(world(), "circle", 44);
        disc->sortingLayer = "OnTop";
        disc->sortingOrder = 4;
        GameObject* symbol = world().Create("Symbol", mark);
        auto* sr = symbol->AddComponent<SpriteRenderer>();
        sr->sortingLayer = "OnTop";
        sr->sortingOrder = 5;
    }
    const Vector3 a = lr->positions.front(), b = lr->positions.back();
    mark->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
    GameObject* symbol = mark->GetChild(0);
    auto* sr = symbol->GetComponent<SpriteRenderer>();
    sr->sprite = ShapeSprite(world(), ok ? "check" : "cross", 28);
    sr->color = ok ? kDrawGreen : kFailRed;
    symbol->name = ok ? "Tick" : "Cross";
    symbol->SetPosition(mark->Position());
    // A wrong line shakes with its mark, as drawn only: the pictures and the line's points stay
    // where the rules put them. As far as a refused drop shakes (14 canvas units of the 1920
    // high reference, 192 of them to a world unit).
    if (!ok) Shake::Start(line, 14.f / 192.f);
}
