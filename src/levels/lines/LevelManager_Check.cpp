// Judging the line-joining level: every committed line is tested at once against the deal, and
// a failed level shows its right lines green and its wrong lines red.
#include <algorithm>
#include <vector>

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
    struct Checked {
        GameObject* line;
        bool ok;
        Vector3 a, b;
    };
    std::vector<Checked> checked;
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
        GameObject* o = lines[i].Get();
        auto* lr = o ? o->GetComponent<LineRenderer>() : nullptr;
        if (!lr) continue;
        lr->startColor = lr->endColor = ok ? kDrawGreen : kFailRed;
        if (lr->PositionCount() >= 2) checked.push_back({o, ok, lr->positions.front(), lr->positions.back()});
    }
    // The shortest lines have the least room to move their marks along: they are placed first.
    std::stable_sort(checked.begin(), checked.end(), [](const Checked& p, const Checked& q) {
        return Vector3::Distance(p.a, p.b) < Vector3::Distance(q.a, q.b);
    });
    std::vector<Vector3> placed;
    for (const Checked& c : checked) {
        placed.push_back(MarkPlace(c.a, c.b, placed));
        MarkLine(c.line, c.ok, placed.back());
    }
}

Vector3 LevelManager::MarkPlace(Vector3 a, Vector3 b, const std::vector<Vector3>& placed) {
    // From the middle outwards, alternately towards either end, no nearer an end than 15 %.
    Vector3 best = a + (b - a) * 0.5f;
    float bestGap = -1;
    for (int step = 0; step <= 14; ++step) {
        const float t = 0.5f + (step % 2 ? 1.f : -1.f) * 0.05f * static_cast<float>((step + 1) / 2);
        const Vector3 p = a + (b - a) * t;
        float gap = 1e9f;
        for (const Vector3& q : placed) gap = std::min(gap, Vector3::Distance(p, q));
        if (gap >= kMarksApart) return p;
        if (gap > bestGap) bestGap = gap, best = p;
    }
    return best;
}

void LevelManager::MarkLine(GameObject* line, bool ok, Vector3 at) {
    // Not by colour alone: a tick or a cross on a white disc on the line.
    GameObject* mark = line->Find("Mark");
    if (!mark) {
        mark = world().Create("Mark", line);
        auto* disc = mark->AddComponent<SpriteRenderer>();
        disc->sprite = markDisc;
        disc->sortingLayer = "OnTop";
        disc->sortingOrder = 4;
        GameObject* symbol = world().Create("Symbol", mark);
        auto* sr = symbol->AddComponent<SpriteRenderer>();
        sr->sortingLayer = "OnTop";
        sr->sortingOrder = 5;
    }
    mark->SetPosition({at.x, at.y, 0});
    GameObject* symbol = mark->GetChild(0);
    auto* sr = symbol->GetComponent<SpriteRenderer>();
    sr->sprite = ok ? markTick : markCross;
    sr->color = ok ? kDrawGreen : kFailRed;
    symbol->name = ok ? "Tick" : "Cross";
    symbol->SetPosition(mark->Position());
    // A wrong line shakes with its mark, as drawn only: the pictures and the line's points stay
    // where the rules put them. As far as a refused drop shakes (14 canvas units of the 1920
    // high reference, 192 of them to a world unit).
    if (!ok) Shake::Start(line, 14.f / 192.f);
}
