#include "progression/StarCount.h"

#include <string>

#include "engine/UI.h"
#include "engine/World.h"
#include "engine/Tween.h"
#include "presentation/SoundBank.h"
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
    ShowStars();
}

void StarCount::AddStars(int32_t addStars) {
    stars = stored::Add(stored::kStars, stars, addStars);
    world().settings().Set("STARS", stars);
    ShowStars();
    Fly(addStars);
}

int StarCount::Flying(int32_t addStars) { return addStars >= 30 ? 6 : addStars > 0 ? 3 : 0; }

void StarCount::Fly(int32_t addStars) {
    if (!flyLayer || !icon || !IsLive()) return;
    const int n = Flying(addStars);
    World& w = world();
    // From around the middle of the screen, a little apart, one after another.
    const Vector3 from = flyLayer->Position();
    const Vector3 to = icon->Position();
    const float scale = flyLayer->LossyScale().x > 0 ? flyLayer->LossyScale().x : 1.f;
    for (int i = 0; i < n; ++i) {
        GameObject* star = w.Create("FlyingStar", flyLayer);
        auto* rect = star->AddComponent<RectTransform>();
        rect->sizeDelta = {90, 90};
        auto* img = star->AddComponent<Image>();
        img->sprite = starSprite;
        img->preserveAspect = true;
        img->raycastTarget = false;
        const float dx = (static_cast<float>(i % 3) - 1) * 110 * scale;
        const float dy = (i / 3 == 0 ? 40.f : -80.f) * scale;
        star->SetPosition({from.x + dx, from.y + dy, 0});
        star->SetLocalScale({0.2f, 0.2f, 1});
        flying_.push_back(star->Ref());
        const ObjRef ref = star->Ref();
        TweenLocalScale(star, {1, 1, 1}, 0.15f).SetDelay(0.06f * static_cast<float>(i));
        TweenPosition(star, to, 0.5f).SetDelay(0.2f + 0.09f * static_cast<float>(i)).OnComplete([this, ref, i, n, addStars] {
            if (GameObject* s = ref.Get()) world().Destroy(s);
            Land(addStars, i + 1, n);
        });
    }
}

void StarCount::Land(int32_t addStars, int landed, int of) {
    world().sound.Play(sfx::kStar);
    if (gain) {
        gain->gameObject()->SetActive(true);
        gain->text = "+" + std::to_string(addStars * landed / of);
        CancelInvoke("HideGain");
        if (landed == of) Invoke("HideGain", 0.8f, [this] { gain->gameObject()->SetActive(false); });
    }
    icon->SetLocalScale({1.3f, 1.3f, 1});
    TweenLocalScale(icon, {1, 1, 1}, 0.15f);
}

void StarCount::OnDisable() {
    for (const ObjRef& r : flying_)
        if (GameObject* s = r.Get()) world().Destroy(s);
    flying_.clear();
    if (gain) gain->gameObject()->SetActive(false);
}

void StarCount::ShowStars() {
    if (auto* label = gameObject()->GetComponent<Text>()) label->text = std::to_string(stars);
}
