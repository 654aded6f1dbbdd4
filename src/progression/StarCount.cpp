#include "progression/StarCount.h"

#include <string>

#include "engine/UI.h"
#include "engine/World.h"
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
}

void StarCount::ShowStars() {
    if (auto* label = gameObject()->GetComponent<Text>()) label->text = std::to_string(stars);
}
