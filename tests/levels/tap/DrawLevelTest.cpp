#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "levels/tap/DrawScript.h"
#include "levels/tap/Drawings.h"
#include "levels/tap/TapFixture.h"

using namespace engine;

namespace {
class DrawLevelTest : public TapFixture {
protected:
    void SetUp() override { Build(); }

    static std::vector<GameObject*> Parts(const GameObject* level) {
        std::vector<GameObject*> parts;
        for (GameObject* c : level->Children())
            if (c->GetComponent<PolygonCollider2D>()) parts.push_back(c);
        return parts;
    }
    static bool Tappable(const GameObject* part) { return part->GetComponent<PolygonCollider2D>()->IsLive(); }
    // The stroke drawn for a part: its line renderer follows the part's own renderer.
    static bool LineShown(const GameObject* part) {
        return part->Find("Line")->GetComponent<LineRenderer>()->IsEnabled();
    }
    // A level object of the test's own: P is a drawing part, O a child without a collider. Each
    // child sits at (index, 0).
    GameObject* MakeLevel(const std::string& layout) {
        GameObject* level = world.Create("Custom" + layout, main->bonusLevels);
        level->SetActive(false);
        level->AddComponent<DrawScript>();
        for (size_t i = 0; i < layout.size(); ++i) {
            GameObject* c = world.Create(std::string(1, layout[i]) + std::to_string(i), level);
            c->SetLocalPosition({static_cast<float>(i), 0, 0});
            c->AddComponent<SpriteRenderer>();
            if (layout[i] == 'P') {
                c->tag = "Smile";
                c->AddComponent<PolygonCollider2D>()->points = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
            }
        }
        return level;
    }
};
}  // namespace

TEST_F(DrawLevelTest, ATapRevealsAPartOnceAndSwellsIt) {
    GameObject* level = Level("Draw1_house");
    Show(level, 0);
    const auto parts = Parts(level);
    ASSERT_EQ(parts.size(), 4u);
    DrawScript* draw = level->GetComponent<DrawScript>();
    EXPECT_EQ(draw->cnt, 4);
    for (GameObject* p : parts) {
        EXPECT_FALSE(RendererOn(p));
        EXPECT_TRUE(Tappable(p));
        EXPECT_FALSE(LineShown(p));
    }

    GameObject* part = parts[1];
    TapObj(part);
    EXPECT_TRUE(RendererOn(part));
    EXPECT_FALSE(Tappable(part));
    EXPECT_TRUE(LineShown(part));
    EXPECT_FALSE(RendererOn(parts[0]) || RendererOn(parts[2]) || RendererOn(parts[3]));
    EXPECT_EQ(draw->cnt, 3);
    EXPECT_TRUE(Logged("cnt = 3"));
    EXPECT_EQ(Haptics(), 1);
    StepSeconds(0.23f);
    EXPECT_NEAR(part->LocalScale().x, 1.01f, 1e-3);
    EXPECT_NEAR(part->LocalScale().z, 1.f, 1e-6);
    StepSeconds(0.2f);
    EXPECT_NEAR(part->LocalScale().x, 1.f, 1e-4);

    TapObj(part);
    EXPECT_EQ(draw->cnt, 3);
    EXPECT_EQ(Haptics(), 1);
    EXPECT_FALSE(Logged("cnt = 2"));
    // The outline and the sheet have no collider: tapping them does nothing.
    TapWorld({-1.6f, -1.6f, 0});
    EXPECT_EQ(draw->cnt, 3);
}

TEST_F(DrawLevelTest, EveryDrawingIsWonAtItsLastRevealWith1_3Seconds) {
    int stars = 0;
    for (GameObject* level : main->bonusLevels->Children()) {
        if (!level->GetComponent<DrawScript>()) continue;
        SCOPED_TRACE(level->name);
        Show(level, 0);
        const auto parts = Parts(level);
        for (size_t i = 0; i < parts.size(); ++i) {
            TapObj(parts[i]);
            // The part's own place reveals that part and no other.
            for (size_t j = 0; j < parts.size(); ++j) EXPECT_EQ(RendererOn(parts[j]), j <= i) << i << " " << j;
            EXPECT_EQ(Stars(), i + 1 < parts.size() ? stars : stars + 30) << "reveal " << i + 1;
        }
        stars += 30;
        EXPECT_FLOAT_EQ(main->tdelayWin, 1.3f);
        StepSeconds(1.25f);
        EXPECT_FALSE(Won());
        StepSeconds(0.1f);
        EXPECT_TRUE(Won());
        main->greenWin->SetActive(false);
        level->SetActive(false);
    }
    EXPECT_EQ(stars, 30 * static_cast<int>(content.draw.size()));
}

TEST_F(DrawLevelTest, ShowingTheLevelAgainHidesEveryPartAgain) {
    GameObject* level = Level("Draw2_face");
    DrawScript* draw = level->GetComponent<DrawScript>();
    Show(level, 0);
    const auto parts = Parts(level);
    TapObj(parts[0]);
    TapObj(parts[3]);
    level->SetActive(false);
    Show(level, 1);
    EXPECT_EQ(draw->cnt, 5);
    for (GameObject* p : parts) {
        EXPECT_FALSE(RendererOn(p));
        EXPECT_TRUE(Tappable(p));
    }
    for (int i = 0; i < 4; ++i) TapObj(parts[static_cast<size_t>(i)]);
    EXPECT_EQ(Stars(), 0);
    TapObj(parts[4]);
    EXPECT_EQ(Stars(), 30);
}

TEST_F(DrawLevelTest, TutorialAnchorIsTheLastChildSeenWhileThreePartsAreCounted) {
    struct Case {
        std::string layout;
        int anchor;  // index of the child whose position posT takes, -1: unchanged
    };
    const std::vector<Case> cases = {
        {"PPPO", 3}, {"PPPP", 2}, {"OPPP", 3}, {"PPPOOP", 4}, {"OOPPOPP", 5}, {"PP", -1},
    };
    for (const Case& c : cases) {
        GameObject* level = MakeLevel(c.layout);
        DrawScript* draw = level->GetComponent<DrawScript>();
        draw->posT = {-7, -7, 0};
        Show(level, 0);
        const Vector3 expected = c.anchor < 0 ? Vector3{-7, -7, 0} : level->GetChild(c.anchor)->Position();
        ExpectNear(draw->posT, expected);
        EXPECT_EQ(draw->cnt, static_cast<int>(std::count(c.layout.begin(), c.layout.end(), 'P'))) << c.layout;
        level->SetActive(false);
    }
}

TEST_F(DrawLevelTest, TutorialPulsesBesideTheThirdPartThenGlidesAndHides) {
    for (int counter : {3, 5}) {
        Show(Level("Draw1_house"), counter);
        EXPECT_FALSE(Finger()->ActiveSelf()) << counter;
        Level("Draw1_house")->SetActive(false);
    }
    GameObject* level = Level("Draw1_house");
    DrawScript* draw = level->GetComponent<DrawScript>();
    Show(level, 4);
    const auto parts = Parts(level);
    ASSERT_TRUE(Finger()->ActiveSelf());
    EXPECT_TRUE(draw->tutor);
    EXPECT_EQ(FingerGo::_instance->f, 2);
    ExpectNear(draw->posT, parts[2]->Position());
    ExpectNear(Finger()->Position(), parts[2]->Position() + Vector3{1.4f, 0, 0});
    StepSeconds(0.45f);
    EXPECT_NEAR(Finger()->LocalScale().x, 0.35f, 2e-3);
    StepSeconds(0.85f);
    EXPECT_NEAR(Finger()->LocalScale().x, 0.4f, 2e-3);

    TapObj(parts[0]);
    EXPECT_EQ(draw->tutorSteps, 1);
    StepSeconds(0.35f);
    const float midScale = Finger()->LocalScale().x;
    StepSeconds(0.35f);
    ExpectNear(Finger()->Position(), {-1, 0, 0});
    EXPECT_NE(Finger()->LocalScale().x, midScale) << "the pulse goes on during the glide";
    EXPECT_TRUE(Finger()->ActiveSelf());

    TapObj(parts[3]);
    EXPECT_FALSE(Finger()->ActiveSelf());
    EXPECT_EQ(Finger()->LocalScale(), (Vector3{0.4f, 0.4f, 1}));
    level->SetActive(false);
    EXPECT_FALSE(draw->tutor);
}

namespace {
// Distance from q to a poly-line.
float Distance(Vector2 q, const std::vector<Vector2>& pts) {
    float best = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i) {
        const Vector2 a = pts[i - 1], d = pts[i] - a;
        const float len2 = d.x * d.x + d.y * d.y;
        float t = len2 > 0 ? ((q.x - a.x) * d.x + (q.y - a.y) * d.y) / len2 : 0;
        t = std::clamp(t, 0.f, 1.f);
        best = std::min(best, (q - (a + d * t)).Length());
    }
    return best;
}
}  // namespace

TEST(Drawings, StrokesFitTheSheetAndEachCanBeTappedOnItsOwn) {
    World w;
    w.MakeCurrent();
    auto* poly = w.Create("probe")->AddComponent<PolygonCollider2D>();
    auto* outline = w.Create("outline")->AddComponent<PolygonCollider2D>();
    for (const drawings::Drawing& d : drawings::All()) {
        SCOPED_TRACE(d.name);
        EXPECT_GE(d.Hideable(), 6) << "any stroke count of 3 to 6 can be asked for";
        EXPECT_LT(d.Hideable(), static_cast<int>(d.strokes.size())) << "something stays as the outline";
        for (size_t s = 0; s < d.strokes.size(); ++s) {
            const drawings::Stroke& st = d.strokes[s];
            for (const Vector2& p : st.points) {
                EXPECT_LE(std::fabs(p.x), 2.5f) << "stroke " << s;
                EXPECT_GE(p.y, -2.75f) << "stroke " << s;
                EXPECT_LE(p.y, 2.45f) << "stroke " << s;
            }
            if (st.rank == 0 || st.rank > 6) continue;
            poly->points = drawings::HitPolygon(st.points, 0.26f);
            // Every point of the stroke and the middle of every segment can be tapped.
            for (size_t i = 0; i < st.points.size(); ++i) {
                EXPECT_TRUE(poly->Contains(st.points[i])) << "stroke " << s << " point " << i;
                if (i > 0) {
                    EXPECT_TRUE(poly->Contains((st.points[i] + st.points[i - 1]) * 0.5f)) << "stroke " << s << " seg " << i;
                }
            }
            // Around the stroke: what lies near it is tappable, what lies well away from it (and
            // outside a closed loop) is not, so the area follows the stroke.
            outline->points = st.points;
            for (float x = -3; x <= 3; x += 0.1f) {
                for (float y = -3.2f; y <= 2.8f; y += 0.1f) {
                    const Vector2 q{x, y};
                    const float dist = Distance(q, st.points);
                    if (dist < 0.12f) {
                        EXPECT_TRUE(poly->Contains(q)) << "stroke " << s << " at " << x << "," << y;
                    }
                    if (dist > 0.8f && !(drawings::IsClosed(st.points) && outline->Contains(q))) {
                        EXPECT_FALSE(poly->Contains(q)) << "stroke " << s << " at " << x << "," << y;
                    }
                }
            }
            // Where a part sits (halfway along its stroke) no other hideable stroke claims the tap.
            for (size_t o = 0; o < d.strokes.size(); ++o) {
                if (o == s || d.strokes[o].rank == 0 || d.strokes[o].rank > 6) continue;
                EXPECT_FALSE(poly->Contains(drawings::Midpoint(d.strokes[o].points))) << "stroke " << s << " covers " << o;
            }
        }
    }
}
