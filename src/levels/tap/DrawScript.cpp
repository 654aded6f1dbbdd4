/*
 * Runs a level on which the player taps the missing parts of a drawing to reveal them. A part
 * counts as hidden while its polygon collider is enabled: enabling the level turns the colliders
 * on and the sprites off, and each tap in Update reverses that for one part. The number of parts
 * left is kept in cnt, and reaching zero wins the level. During the tutorial the shared finger
 * pulses over a hidden part, moves to another after the first tap and goes away after the second.
 */
#include "levels/tap/DrawScript.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "input/FingerGo.h"
#include "input/InputController.h"
#include "levels/tap/TapRay.h"
#include "progression/MainManager.h"
#include "presentation/SoundNames.h"

using namespace engine;

namespace {
GameObject* Finger() { return MainManager::_instance ? MainManager::_instance->finger : nullptr; }

// The parts of a drawing level that are still hidden, in child order.
std::vector<GameObject*> HiddenParts(GameObject* level) {
    std::vector<GameObject*> out;
    for (GameObject* c : level->Children())
        if (auto* poly = c->GetComponent<PolygonCollider2D>(); poly && poly->IsEnabled()) out.push_back(c);
    return out;
}
}  // namespace

// Finds a point well inside the part's tap area by trying a grid of 25 by 25 points over its
// bounding box and keeping the one furthest from any edge. The part's own position may lie outside
// its polygon, so it serves only when there are fewer than three points or no grid point falls
// inside.
Vector3 DrawScript::TapPoint(const GameObject* part) {
    const auto* poly = part->GetComponent<PolygonCollider2D>();
    const Vector3 pos = part->Position();
    if (!poly || poly->points.size() < 3) return pos;
    const Vector3 s = part->LossyScale();
    std::vector<Vector2> pts;
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector2& p : poly->points) {
        // Only scale and position are applied, so the result holds for parts that are not rotated.
        const Vector2 w{pos.x + p.x * s.x, pos.y + p.y * s.y};
        pts.push_back(w);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    const auto edgeDistance = [&](Vector2 q) {
        float best = 1e9f;
        // Starting j at the last point brings in the edge that closes the polygon.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vector2 a = pts[j], ab = pts[i] - pts[j], aq = q - a;
            const float len2 = ab.x * ab.x + ab.y * ab.y;
            // The clamp keeps the nearest point on the edge itself. For an edge from (0, 0) to (2,
            // 0) and q at (3, 1), 6 / 4 is cut to 1, and the distance is taken from the end (2,
            // 0). Two equal points give a length of 0, which must not be divided by.
            const float t = len2 > 0 ? std::clamp((aq.x * ab.x + aq.y * ab.y) / len2, 0.f, 1.f) : 0.f;
            best = std::min(best, (aq - ab * t).Length());
        }
        return best;
    };
    Vector3 out = pos;
    // Starting below zero lets a point that lies right on an edge be taken when nothing better
    // turns up.
    float bestDepth = -1;
    constexpr int kGrid = 24;
    for (int iy = 0; iy <= kGrid; ++iy)
        for (int ix = 0; ix <= kGrid; ++ix) {
            const Vector2 q{lo.x + (hi.x - lo.x) * static_cast<float>(ix) / kGrid,
                            lo.y + (hi.y - lo.y) * static_cast<float>(iy) / kGrid};
            if (!poly->Contains(q)) continue;
            if (const float d = edgeDistance(q); d > bestDepth) {
                bestDepth = d;
                out = {q.x, q.y, pos.z};
            }
        }
    return out;
}

void DrawScript::OnEnable() {
    cnt = 0;
    const auto children = gameObject()->Children();
    for (GameObject* child : children) {
        if (auto* collider = child->GetComponent<PolygonCollider2D>()) {
            if (auto* r = child->GetComponent<SpriteRenderer>()) r->SetEnabled(false);
            collider->SetEnabled(true);
            ++cnt;
        }
        if (cnt == 3) posT = child->Position();
    }
    if (tutor || (MainManager::_instance && MainManager::_instance->bonusLevelNumer == 4)) {
        // This comes after the loop because DoTutor looks for enabled colliders, and the loop is
        // what enables them.
        DoTutor();
        tutor = true;
    }
}

void DrawScript::OnDisable() { tutor = false; }

void DrawScript::DoTutor() {
    GameObject* finger = Finger();
    if (!finger) return;
    finger->SetActive(true);
    // A pulse left from an earlier showing would otherwise run against the new one.
    KillTweens(finger);
    if (FingerGo::_instance) FingerGo::_instance->f = 2;
    // The fingertip rests on the tutorial part's tap area, so a tap where it points reveals it:
    // the third hidden part, or the last one of a drawing with fewer.
    const auto hidden = HiddenParts(gameObject());
    if (hidden.empty()) finger->SetPosition(posT);
    else finger->SetPosition(TapPoint(hidden[std::min<size_t>(2, hidden.size() - 1)]));
    DoScaleUp();
}

// The pulse lives on the pointer, which outlives any one showing of the level; the steps check
// that this level object is still there before going on.
void DrawScript::DoScaleUp() {
    GameObject* finger = Finger();
    if (!finger) return;
    const ObjRef self = gameObject()->Ref();
    // Despite its name, this step ends at the smaller size, 0.35, and DoScaleDown at 0.4. Each
    // starts the other when done, so a full pulse takes 0.45 + 0.85 = 1.3 seconds.
    TweenLocalScale(finger, {0.35f, 0.35f, 0.35f}, 0.45f).OnComplete([this, self] {
        if (self) DoScaleDown();
    });
}

void DrawScript::DoScaleDown() {
    GameObject* finger = Finger();
    if (!finger) return;
    const ObjRef self = gameObject()->Ref();
    TweenLocalScale(finger, {0.4f, 0.4f, 0.4f}, 0.85f).OnComplete([this, self] {
        if (self) DoScaleUp();
    });
}

void DrawScript::Update() {
    if (!InputController::IsTouchOnScreen(TouchPhase::Began)) return;
    PolygonCollider2D* hit = tapray::PolygonUnderPointer();
    if (!hit || hit->gameObject()->tag != "Smile") return;
    GameObject* part = hit->gameObject();
    world().services().haptics.LightImpact();
    world().sound.Play(sfx::kReveal);
    if (auto* r = part->GetComponent<SpriteRenderer>()) r->SetEnabled(true);
    // HiddenParts goes by enabled colliders, so this has to happen before the tutorial step below,
    // or the finger could be sent to the part just revealed.
    hit->SetEnabled(false);
    // The part may be gone when the first tween ends, so the callback tests a reference.
    const ObjRef ref = part->Ref();
    TweenLocalScale(part, {1.01f, 1.01f, 1}, 0.25f).OnComplete([ref] {
        if (GameObject* p = ref.Get()) TweenLocalScale(p, {1, 1, 1}, 0.15f);
    });

    if (tutor) {
        GameObject* finger = Finger();
        if (tutorSteps == 0) {
            // On to a part still hidden, the fingertip again on its tap area.
            const auto hidden = HiddenParts(gameObject());
            if (finger && !hidden.empty()) TweenPosition(finger, TapPoint(hidden.front()), 0.7f);
            tutorSteps = 1;
        } else if (tutorSteps == 1 && finger) {
            // The pulse is stopped before the size is set, since a running tween would go on
            // changing it.
            KillTweens(finger);
            finger->SetLocalScale({0.4f, 0.4f, 1});
            finger->SetActive(false);
        }
    }

    --cnt;
    DebugLog("cnt = " + std::to_string(cnt));
    // OnEnable counted one for each collider it enabled, so a drawing with 4 parts gets here with
    // 3, 2, 1 and then 0, and wins on the fourth tap.
    if (cnt == 0 && MainManager::_instance) MainManager::_instance->Win(1.3f);
}
