// The settings card and the language list it opens give each row room, in every language: the
// title stays clear of the close control and of the switches, rows never touch, and everything
// keeps a margin inside the card.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

struct Box {
    std::string name;
    float x0, y0, x1, y1;  // card-local canvas units, y up
};

std::vector<Box> ShownChildren(const GameObject* card) {
    std::vector<Box> out;
    for (GameObject* c : card->Children()) {
        if (!c->ActiveSelf() || !c->Rect()) continue;
        const engine::Vector3 p = c->LocalPosition(), s = c->LocalScale();
        const engine::Vector2 size = c->Rect()->Size();
        const float hw = size.x * std::abs(s.x) / 2, hh = size.y * std::abs(s.y) / 2;
        out.push_back({c->name, p.x - hw, p.y - hh, p.x + hw, p.y + hh});
    }
    return out;
}

// The gap between two boxes along each axis (negative: they overlap along it).
float GapX(const Box& a, const Box& b) { return std::max(a.x0, b.x0) - std::min(a.x1, b.x1); }
float GapY(const Box& a, const Box& b) { return std::max(a.y0, b.y0) - std::min(a.y1, b.y1); }

// One line per fault: children closer than the card's rules allow.
std::vector<std::string> CrampFaults(const GameObject* card) {
    constexpr float kMargin = 40, kRowGap = 16, kTitleGap = 40;
    std::vector<std::string> faults;
    const engine::Vector2 size = card->Rect()->Size();
    const std::vector<Box> boxes = ShownChildren(card);
    for (const Box& b : boxes) {
        const float margin = std::min({b.x0 + size.x / 2, size.x / 2 - b.x1, b.y0 + size.y / 2, size.y / 2 - b.y1});
        if (margin < kMargin) faults.push_back(b.name + " is " + std::to_string(margin) + " from the card's edge");
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            const float gap = std::max(GapX(a, b), GapY(a, b));
            const bool title = a.name == "Title" || b.name == "Title";
            // Side by side in a row they may come close; one above the other they keep a gap.
            const float needed = title ? kTitleGap : GapX(a, b) < 0 ? kRowGap : 8;
            if (gap < needed)
                faults.push_back(a.name + " and " + b.name + " are " + std::to_string(gap) + " apart (at least " +
                                 std::to_string(needed) + ")");
        }
    return faults;
}

class SettingsCardLayout : public GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsCardLayout, EveryRowHasRoomAndTheTitleIsClearOfTheClose) {
    GameSceneOptions options;
    options.language = GetParam();
    Boot(options);
    Click("settingsButton");
    StepSeconds(1.f);
    GameObject* settings = Find("settingsPanel");
    ASSERT_TRUE(Shown(settings));
    ASSERT_NE(settings->Find("SettingsClose"), nullptr);
    ASSERT_NE(settings->Find("languageButton"), nullptr);
    for (const std::string& f : CrampFaults(settings)) ADD_FAILURE() << "settings: " << f;

    Click("languageButton");
    StepSeconds(1.f);
    GameObject* languages = Find("languagePanel");
    ASSERT_TRUE(Shown(languages));
    for (const std::string& f : CrampFaults(languages)) ADD_FAILURE() << "languages: " << f;
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsCardLayout, ::testing::Values("en", "de", "ar", "ru"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
