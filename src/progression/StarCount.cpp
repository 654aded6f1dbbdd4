/*
 * Keeps the star total and lets its label catch up as stars fly to an icon. AddStars stores the
 * new total at once; only the display lags. Of the three numbers, stars is the real total, goal_
 * the part that has landed and shown_ what the label reads. Fly launches the stars, Land raises
 * goal_ for each, and Update moves shown_ towards it. Settle makes all three equal when there is
 * nothing to animate.
 */
#include "progression/StarCount.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/SoundNames.h"
#include "progression/StoredKeys.h"

using namespace engine;

StarCount* StarCount::_instance = nullptr;

StarCount::~StarCount() {
    if (_instance == this) _instance = nullptr;
}

void StarCount::Awake() {
    if (!_instance) _instance = this;
}

void StarCount::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void StarCount::OnEnable() {
    stars = stored::Read(world(), stored::kStars);
    Settle();
}

void StarCount::Settle() {
    shown_ = goal_ = stars;
    ShowStars();
}

void StarCount::AddStars(int32_t addStars) {
    const int32_t before = stars;
    stars = stored::Add(stored::kStars, stars, addStars);
    world().settings().Set("STARS", stars);
    // The flight is given the change in the total, not addStars. With no flight the label jumps to
    // the total, unless earlier stars are still on their way; the last of those brings it up to
    // date.
    if (!Fly(before, stars - before) && inFlight_ == 0) Settle();
}

int StarCount::Flying(int32_t addStars) { return addStars >= 30 ? 6 : addStars > 0 ? 3 : 0; }

void StarCount::Update() {
    if (shown_ == goal_) return;
    // Closes the gap in about a tenth of a second, one by one for a win's few stars.
    const double gap = static_cast<double>(goal_) - shown_;
    // At 60 frames a second a gap of 30 closes by 5 in the first frame, while a gap of 3 rounds up
    // to 1.
    const double step = std::max(1.0, std::ceil(std::fabs(gap) * world().deltaTime() / 0.1));
    shown_ = gap > 0 ? static_cast<int32_t>(std::min<double>(goal_, shown_ + step))
                     : static_cast<int32_t>(std::max<double>(goal_, shown_ - step));
    ShowStars();
}

bool StarCount::Fly(int32_t before, int32_t gained) {
    if (!flyLayer || !icon || !IsLive()) return false;
    const int n = Flying(gained);
    if (n == 0) return false;
    inFlight_ += n;
    // Forgets stars that have already landed, so the list does not grow with each flight.
    std::erase_if(flying_, [](const ObjRef& r) { return !r.Get(); });
    World& w = world();
    // From around the middle of the screen, a little apart, one after another.
    const Vector3 from = flyLayer->Position();
    const float scale = flyLayer->LossyScale().x > 0 ? flyLayer->LossyScale().x : 1.f;
    for (int i = 0; i < n; ++i) {
        GameObject* star = w.Create("FlyingStar", flyLayer);
        auto* rect = star->AddComponent<RectTransform>();
        rect->sizeDelta = {90, 90};
        auto* img = star->AddComponent<Image>();
        img->sprite = starSprite;
        img->preserveAspect = true;
        img->raycastTarget = false;
        // Six stars form two rows of three, 110 units apart: the first three 40 above the start,
        // the others 80 below.
        const float dx = (static_cast<float>(i % 3) - 1) * 110 * scale;
        const float dy = (i / 3 == 0 ? 40.f : -80.f) * scale;
        star->SetPosition({from.x + dx, from.y + dy, 0});
        star->SetLocalScale({0.2f, 0.2f, 1});
        flying_.push_back(star->Ref());
        const ObjRef ref = star->Ref();
        TweenLocalScale(star, {1, 1, 1}, 0.15f).SetDelay(0.06f * static_cast<float>(i));
        // Towards where the icon is drawn at each step, so a screen turned meanwhile changes
        // the way, not the landing place.
        const Vector3 startLocal = star->LocalPosition();
        const ObjRef target = icon->Ref();
        auto done = std::make_shared<float>(0.f);
        w.tweens
            .Create(
                star, ref, [done] { return Vector3(*done, 0, 0); },
                [done, ref, target, startLocal](Vector3 v) {
                    *done = v.x;
                    GameObject* s = ref.Get();
                    const GameObject* to = target.Get();
                    if (!s || !to) return;
                    // Goes back to the start first, so each step measures the whole way and not
                    // what is left from the last position.
                    s->SetLocalPosition(startLocal);
                    const Vector3 a = s->Position(), b = to->Position();
                    s->SetPosition({a.x + (b.x - a.x) * v.x, a.y + (b.y - a.y) * v.x, a.z});
                },
                Vector3(1, 0, 0), 0.5f)
            .SetDelay(0.2f + 0.09f * static_cast<float>(i))
            .OnComplete([this, ref, i, n, before, gained] {
            if (GameObject* s = ref.Get()) world().Destroy(s);
            Land(before, gained, i + 1, n);
        });
    }
    return true;
}

void StarCount::Land(int32_t before, int32_t gained, int landed, int of) {
    world().sound.Play(sfx::kStar);
    // Each star brings its share; the last one of the last flight brings the rest.
    const auto landedSoFar = static_cast<int32_t>(static_cast<int64_t>(gained) * landed / of);
    // Overlapping flights can land out of step; goal_ is never lowered here and does not pass the
    // total.
    goal_ = std::max(goal_, static_cast<int32_t>(std::min<int64_t>(stars, static_cast<int64_t>(before) + landedSoFar)));
    if (--inFlight_ <= 0) {
        inFlight_ = 0;
        goal_ = stars;
    }
    icon->SetLocalScale({1.3f, 1.3f, 1});
    TweenLocalScale(icon, {1, 1, 1}, 0.15f);
}

void StarCount::OnDisable() {
    // Stars removed in mid-flight will not land, so their count is cleared and the label takes the
    // full total.
    for (const ObjRef& r : flying_)
        if (GameObject* s = r.Get()) world().Destroy(s);
    flying_.clear();
    inFlight_ = 0;
    Settle();
}

void StarCount::ShowStars() {
    if (auto* label = gameObject()->GetComponent<Text>()) label->text = std::to_string(shown_);
}
