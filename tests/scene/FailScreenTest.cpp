// The fail screen lets the player study the marked field before trying again: at every screen
// shape, for every kind of level that can be lost, no picture or mark of the field lies under the
// verdict, the status card or the restart control, the field is not dimmed into the dark and its
// pictures keep most of their size; the restart brings the field back as it was.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "levels/lines/LevelManager.h"
#include "levels/lines/LinesKind.h"
#include "levels/tap/ConstructorLevelManager.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;

struct Box {
    std::string what;
    float x0, y0, x1, y1;  // screen pixels
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    std::string Show() const {
        return what + " [" + std::to_string(std::lround(x0)) + "," + std::to_string(std::lround(y0)) + " .. " +
               std::to_string(std::lround(x1)) + "," + std::to_string(std::lround(y1)) + "]";
    }
};

enum class Lost { FiveRows, ThreeColumns, Constructor };

struct Case {
    const char* name;
    int width, height;
    Lost level;
};

class FailScreen : public GameFixture, public ::testing::WithParamInterface<Case> {
protected:
    // The drawn pictures, plates and marks of the field and of the level played.
    std::vector<Box> FieldBoxes() const {
        std::vector<Box> out;
        const engine::Camera* cam = world().MainCamera();
        const float ppu = static_cast<float>(world().screenHeight) / (2 * cam->orthographicSize);
        std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
            if (!o->ActiveInHierarchy()) return;
            const auto* sr = o->GetComponent<engine::SpriteRenderer>();
            if (sr && sr->IsEnabled() && sr->sprite && sr->color.a > 0) {
                const Vector2 c = cam->WorldToScreenPoint(o->Position());
                const Vector2 s = sr->sprite->WorldSize();
                const engine::Vector3 k = o->LossyScale();
                const float hw = std::abs(s.x * k.x) * ppu / 2, hh = std::abs(s.y * k.y) * ppu / 2;
                out.push_back({o->Path(), c.x - hw, c.y - hh, c.x + hw, c.y + hh});
            }
            for (const GameObject* ch : o->Children()) walk(ch);
        };
        walk(mm->fields);
        walk(mm->curLevelObj);
        return out;
    }
    static Box UiBox(const GameObject* o) {
        const Vector2 c = o->Rect()->ScreenCenter(), s = o->Rect()->ScreenSize();
        return {o->Path(), c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
    }
    // The on-screen width of the first picture of the field (its scale on screen).
    float PictureWidth() const {
        for (const Box& b : FieldBoxes())
            if (b.what.find("/f0") != std::string::npos || b.what.find("/Piece1") != std::string::npos)
                return b.x1 - b.x0;
        return 0;
    }

    void BootAt(Lost level) {
        const auto& lines = Content().List<content::LinesLevel>();
        auto first = [&](std::function<bool(const content::LinesLevel&)> fits) {
            // Every fifth turn may be a bonus level instead: start on a turn that plays a line level.
            for (size_t i = 1; i < lines.size(); ++i)
                if (i % 5 != 4 && fits(lines[i])) return static_cast<int>(i);
            return -1;
        };
        switch (level) {
        case Lost::FiveRows: store->values = {{"SAVELEVEL", first([](auto& l) { return l.f.size() == 5; })}}; break;
        case Lost::ThreeColumns:
            store->values = {{"SAVELEVEL", first([](auto& l) { return !l.t.empty(); })}, {"TUTOR3", 5}};
            break;
        case Lost::Constructor: store->values = {{"SAVELEVEL", 58}, {"SAVEBONUSLEVEL", 6}}; break;
        }
        store->values["haveRate"] = 1;
        Boot();
        StepSeconds(1.f);  // dealt and popped in
    }

    // Every move wrong, so the level is lost.
    void Lose(Lost level) {
        if (level == Lost::Constructor) {
            auto* con = mm->curLevelObj->GetComponent<ConstructorLevelManager>();
            ASSERT_NE(con, nullptr);
            GameObject* field = mm->fields->Find("Constuctor");
            std::vector<GameObject*> wrong;
            for (int i = 1; i <= 5; ++i) {
                const std::string name = "Piece" + std::to_string(i);
                if (name != con->answer1 && name != con->answer2) wrong.push_back(field->Find(name));
            }
            ASSERT_GE(wrong.size(), 2u);
            TapObject(wrong[0]);
            StepSeconds(0.3f);
            TapObject(wrong[1]);
            return;
        }
        auto* lm = mm->curLevelObj->GetComponent<LevelManager>();
        ASSERT_NE(lm, nullptr);
        // Row by row (a slanted drag could snap to a picture on its way); the first two rows
        // swap their partners should every row be right.
        const int rows = static_cast<int>(lm->perm1.size());
        const bool allRight = lm->perm1 == lm->perm2;
        auto at = [&](char col, int j) { return lm->currentField->Find(std::string(1, col) + std::to_string(j)); };
        for (int j = 0; j < rows; ++j) {
            DragObjects(at('f', j), at('s', allRight && j < 2 ? 1 - j : j), 6);
            Step();
        }
        if (!lm->perm3.empty())
            for (int j = 0; j < rows; ++j) {
                DragObjects(at('s', j), at('t', j), 6);
                Step();
            }
    }
};

TEST_P(FailScreen, LeavesTheMarkedFieldInSightUntilTheRestart) {
    const Case c = GetParam();
    world().screenWidth = c.width;
    world().screenHeight = c.height;
    BootAt(c.level);
    ASSERT_NE(mm->curLevelObj, nullptr);
    const float playWidth = PictureWidth();
    const float playSize = world().MainCamera()->orthographicSize;
    ASSERT_GT(playWidth, 0);
    const auto* dim = mm->darkPanel->GetComponent<engine::Image>();
    ASSERT_NE(dim, nullptr);
    const float dimAlpha = dim->color.a;

    Lose(c.level);
    ASSERT_TRUE(StepUntil([&] { return Shown(mm->restartButton); }, 3.f))
        << "the level is lost: " << mm->curLevelObj->Path();
    StepSeconds(0.5f);

    const std::vector<Box> field = FieldBoxes();
    ASSERT_FALSE(field.empty());
    const Box screen{"screen", 0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    for (const GameObject* cover : {mm->redFail, mm->status, mm->restartButton}) {
        ASSERT_TRUE(Shown(cover)) << cover->name;
        const Box b = UiBox(cover);
        EXPECT_TRUE(b.x0 >= -1 && b.y0 >= -1 && b.x1 <= c.width + 1 && b.y1 <= c.height + 1) << b.Show() << " leaves the screen";
        for (const Box& f : field) EXPECT_FALSE(f.Overlaps(b)) << f.Show() << " lies under " << b.Show();
    }
    for (const Box& f : field)
        EXPECT_TRUE(f.x0 >= -1 && f.y0 >= -1 && f.x1 <= screen.x1 + 1 && f.y1 <= screen.y1 + 1) << f.Show() << " is off screen";
    // A light dim: red and green marks keep their colours under it.
    ASSERT_TRUE(Shown(mm->darkPanel));
    EXPECT_LE(dim->EffectiveAlpha(), 0.3f);
    // Stepped back, not shrunk away.
    EXPECT_GE(PictureWidth(), 0.7f * playWidth);

    Click(mm->restartButton);
    ASSERT_TRUE(StepUntil([&] { return !Shown(mm->restartButton) && !Shown(mm->darkPanel); }, 1.f));
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(world().MainCamera()->orthographicSize, playSize);
    EXPECT_NEAR(PictureWidth(), playWidth, 0.5f) << "the field is back at its play size";
    EXPECT_EQ(dim->color.a, dimAlpha) << "the win screen's dim is as before";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FailScreen,
    ::testing::Values(Case{"Phone9x16FiveRows", 1080, 1920, Lost::FiveRows},
                      Case{"Phone9x16ThreeColumns", 1080, 1920, Lost::ThreeColumns},
                      Case{"Phone9x16Constructor", 1080, 1920, Lost::Constructor},
                      Case{"Phone540x960FiveRows", 540, 960, Lost::FiveRows},
                      Case{"TallPhoneConstructor", 1080, 2400, Lost::Constructor},
                      Case{"TallPhoneFiveRows", 720, 1600, Lost::FiveRows},
                      Case{"LandscapeFiveRows", 1280, 720, Lost::FiveRows},
                      Case{"LandscapeConstructor", 1920, 1080, Lost::Constructor}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
