#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "levels/tap/DrawScript.h"
#include "levels/tap/Drawings.h"
#include "levels/tap/TapFixture.h"
#include "levels/tap/TapKeys.h"
#include "support/HandProbe.h"
#include "levels/tap/DrawKind.h"

using namespace engine;

namespace {
class DrawLevelTest : public TapFixture {
protected:
    void SetUp() override { Build(); }

    // A part is recognised by its polygon collider, which the outline and the sheet lack. The
    // result keeps child order, and the tests rely on that when they speak of the third part or
    // the first one still hidden.
    static std::vector<GameObject*> Parts(const GameObject* level) {
        std::vector<GameObject*> parts;
        for (GameObject* c : level->Children())
            if (c->GetComponent<PolygonCollider2D>()) parts.push_back(c);
        return parts;
    }
    static bool Tappable(const GameObject* part) { return part->GetComponent<PolygonCollider2D>()->IsLive(); }
    // The stroke drawn for a part: its line renderer follows the part's own renderer.
    static bool LineShown(const GameObject* part) {
        // The part must have a child named Line with a line renderer, since both lookups are used
        // unchecked. Parts built by MakeLevel have no such child, so this helper does not fit
        // them.
        return part->Find("Line")->GetComponent<LineRenderer>()->IsEnabled();
    }
    // A level object of the test's own: P is a drawing part, O a child without a collider. Each
    // child sits at (index, 0).
    GameObject* MakeLevel(const std::string& layout) {
        GameObject* level = world.Create("Custom" + layout, main->bonusLevels);
        // The level is switched off before the script is added, so enabling waits for Show. By
        // then the children exist; a script enabled now would find no parts to count.
        level->SetActive(false);
        level->AddComponent<DrawScript>();
        for (size_t i = 0; i < layout.size(); ++i) {
            GameObject* c = world.Create(std::string(1, layout[i]) + std::to_string(i), level);
            c->SetLocalPosition({static_cast<float>(i), 0, 0});
            c->AddComponent<SpriteRenderer>();
            if (layout[i] == 'P') {
                c->tag = "Smile";
                // The square reaches 0.3 to each side while children stand 1 apart, so the tap
                // areas of neighbours do not overlap.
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
    // Taps are aimed by position, so this also shows that the neighbours' areas do not catch a tap
    // meant for this part.
    EXPECT_FALSE(RendererOn(parts[0]) || RendererOn(parts[2]) || RendererOn(parts[3]));
    EXPECT_EQ(draw->cnt, 3);
    EXPECT_TRUE(Logged("cnt = 3"));
    EXPECT_EQ(Haptics(), 1);
    // The swell is sampled near its top at 0.23 s and again at 0.43 s, when it is over. Its depth
    // scale stays 1 throughout the growth to 1.01.
    StepSeconds(0.23f);
    EXPECT_NEAR(part->LocalScale().x, 1.01f, 1e-3);
    EXPECT_NEAR(part->LocalScale().z, 1.f, 1e-6);
    StepSeconds(0.2f);
    EXPECT_NEAR(part->LocalScale().x, 1.f, 1e-4);

    // The part's collider is dead after the reveal, so a second tap must neither lower cnt nor
    // give another haptic impulse; a double count would win the level with a part still hidden.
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
    EXPECT_EQ(stars, 30 * static_cast<int>(content.List<content::DrawLevel>().size()));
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
    // If the count of 3 left by the two earlier reveals had survived, the win would come at the
    // third tap. Four taps without stars show that the count started again from 5.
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
    // The anchor is rewritten at each child visited while the running count is exactly 3,
    // colliders or not. In PPPO the count reaches 3 at index 2 and still is 3 at the O, so index 3
    // wins. In PPPP the fourth part raises it to 4 and index 2 stays. In OOPPOPP it reaches 3 at
    // index 5 and 4 at index 6, giving 5. PP never gets to 3.
    const std::vector<Case> cases = {
        {"PPPO", 3}, {"PPPP", 2}, {"OPPP", 3}, {"PPPOOP", 4}, {"OOPPOPP", 5}, {"PP", -1},
    };
    for (const Case& c : cases) {
        GameObject* level = MakeLevel(c.layout);
        DrawScript* draw = level->GetComponent<DrawScript>();
        // This start value lies away from the place of every child, so an anchor that was never
        // written can be told from one that was.
        draw->posT = {-7, -7, 0};
        Show(level, 0);
        const Vector3 expected = c.anchor < 0 ? Vector3{-7, -7, 0} : level->GetChild(c.anchor)->Position();
        ExpectNear(draw->posT, expected);
        EXPECT_EQ(draw->cnt, static_cast<int>(std::count(c.layout.begin(), c.layout.end(), 'P'))) << c.layout;
        level->SetActive(false);
    }
}

TEST_F(DrawLevelTest, TutorialPulsesBesideTheThirdPartThenGlidesAndHides) {
    // The counters on both sides of 4 must leave the pointer hidden; the level is disabled between
    // showings so that each Show enables it afresh.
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
    // The fingertip (not the pointer's centre) rests on the third part's tap area.
    const auto tip = [&] { return HandProbe::World(Finger()).tip; };
    const auto on = [&](GameObject* part) { return part->GetComponent<PolygonCollider2D>()->Contains(tip()); };
    EXPECT_TRUE(on(parts[2]));
    StepSeconds(0.45f);
    EXPECT_NEAR(Finger()->LocalScale().x, 0.35f, 2e-3);
    StepSeconds(0.85f);
    EXPECT_NEAR(Finger()->LocalScale().x, 0.4f, 2e-3);

    // With part 0 revealed, the first part still hidden is part 1, and that is where the pointer
    // heads, not back to part 2 where it was resting.
    TapObj(parts[0]);
    EXPECT_EQ(draw->tutorSteps, 1);
    StepSeconds(0.35f);
    // The scale is taken halfway through the wait and compared with the one at its end, so a pulse
    // that froze when the glide began would be caught.
    const float midScale = Finger()->LocalScale().x;
    StepSeconds(0.35f);
    EXPECT_TRUE(on(parts[1])) << "on to the first part still hidden";
    EXPECT_NE(Finger()->LocalScale().x, midScale) << "the pulse goes on during the glide";
    EXPECT_TRUE(Finger()->ActiveSelf());

    // Part 3 is not the one pointed at, which shows that the second reveal ends the tutorial
    // wherever it falls. The scale must be back at its large value, not at whatever the pulse had
    // reached.
    TapObj(parts[3]);
    EXPECT_FALSE(Finger()->ActiveSelf());
    EXPECT_EQ(Finger()->LocalScale(), (Vector3{0.4f, 0.4f, 1}));
    level->SetActive(false);
    EXPECT_FALSE(draw->tutor);
}

namespace {
// Distance from q to a poly-line.
float Distance(Vector2 q, const std::vector<Vector2>& pts) {
    // The large start value is also the answer for a line with fewer than two points, since the
    // loop then has no segment to measure.
    float best = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i) {
        const Vector2 a = pts[i - 1], d = pts[i] - a;
        const float len2 = d.x * d.x + d.y * d.y;
        // Here t is the place of q's projection along the segment, 0 at its start and 1 at its
        // end; a segment of zero length would divide by zero, so its start point is used. For a =
        // (0,0), d = (2,0) and q = (3,1), t is 1.5, the clamp makes it 1, and the distance is
        // taken to (2,0), about 1.41.
        float t = len2 > 0 ? ((q.x - a.x) * d.x + (q.y - a.y) * d.y) / len2 : 0;
        t = std::clamp(t, 0.f, 1.f);
        best = std::min(best, (q - (a + d * t)).Length());
    }
    return best;
}

// Every point of a part's strokes and the middle of every segment.
std::vector<Vector2> PartPoints(const drawings::Drawing& d, int rank) {
    std::vector<Vector2> out;
    for (const drawings::Stroke& s : d.strokes) {
        if (s.rank != rank) continue;
        for (size_t i = 0; i < s.points.size(); ++i) {
            out.push_back(s.points[i]);
            // A stroke of three points gives five: the first, then each later point followed by
            // the middle of the segment that leads to it.
            if (i > 0) out.push_back((s.points[i] + s.points[i - 1]) * 0.5f);
        }
    }
    return out;
}
}  // namespace

TEST(Drawings, StrokesFitTheSheet) {
    for (const drawings::Drawing& d : drawings::All()) {
        SCOPED_TRACE(d.name);
        EXPECT_GE(d.Hideable(), 5) << "levels hide 3 to 5 parts of most drawings";
        for (size_t s = 0; s < d.strokes.size(); ++s) {
            for (const Vector2& p : d.strokes[s].points) {
                EXPECT_LE(std::fabs(p.x), 2.5f) << "stroke " << s;
                EXPECT_GE(p.y, -2.75f) << "stroke " << s;
                EXPECT_LE(p.y, 2.45f) << "stroke " << s;
            }
        }
        for (int rank = 0; rank <= d.Hideable(); ++rank)
            EXPECT_FALSE(PartPoints(d, rank).empty()) << "rank " << rank << " has no stroke";
        // The level centres the drawing on its paper: every stroke, its width included, keeps
        // the margin from the paper's edges (an ear or a sun poking out of the paper).
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const drawings::Stroke& s : d.strokes)
            for (const Vector2& p : s.points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        const float edge = drawings::kStrokeWidth / 2 + drawings::kSheetMargin;
        EXPECT_LE(hi.x - lo.x + 2 * edge, drawings::kSheetWidth + 1e-4f) << "too wide for its paper";
        EXPECT_LE(hi.y - lo.y + 2 * edge, drawings::kSheetHeight + 1e-4f) << "too tall for its paper";
    }
}

// A part answers a tap anywhere on its place (the middle of a door, not only its outline) and
// a fingertip around it, and never on the strokes of another part.
TEST(Drawings, APartIsTappedAnywhereOnItsPlaceAndOnlyThere) {
    World w;
    w.MakeCurrent();
    auto* area = w.Create("area")->AddComponent<PolygonCollider2D>();
    for (const drawings::Drawing& d : drawings::All()) {
        SCOPED_TRACE(d.name);
        for (int rank = 1; rank <= d.Hideable(); ++rank) {
            // One collider serves all parts: its points are replaced for each rank, so the checks
            // below always concern the current part alone.
            area->points = d.TapArea(rank);
            const std::vector<Vector2> own = PartPoints(d, rank);
            // The place: the part's points and what lies between any two of them.
            for (size_t i = 0; i < own.size(); ++i) {
                EXPECT_TRUE(area->Contains(own[i])) << "part " << rank << " point " << i;
                // Partners are taken three apart to keep the number of pairs down while the
                // midpoints still spread over the whole place.
                for (size_t j = i + 1; j < own.size(); j += 3)
                    EXPECT_TRUE(area->Contains((own[i] + own[j]) * 0.5f)) << "part " << rank << " between " << i << " and " << j;
            }
            // A fingertip off its strokes still counts.
            for (float x = -3; x <= 3; x += 0.1f) {
                for (float y = -3.2f; y <= 2.8f; y += 0.1f) {
                    const Vector2 q{x, y};
                    float dist = 1e9f;
                    for (const drawings::Stroke& s : d.strokes)
                        if (s.rank == rank) dist = std::min(dist, Distance(q, s.points));
                    // The factor 0.9 leaves a margin for the straight edges of the polygon, which
                    // may cut inside a true round border. Grid points between 0.9 fingertip and
                    // the border are not judged here.
                    if (dist < 0.9f * drawings::kFingertip) {
                        EXPECT_TRUE(area->Contains(q)) << "part " << rank << " at " << x << "," << y;
                    }
                }
            }
            // The area grows the part's place by a fingertip, no more: each corner lies a
            // fingertip from a point of the part.
            for (const Vector2& v : area->points) {
                float nearest = 1e9f;
                for (const Vector2& p : own) nearest = std::min(nearest, (v - p).Length());
                EXPECT_LE(nearest, 1.05f * drawings::kFingertip) << "part " << rank << " corner " << v.x << "," << v.y;
            }
            // Parts may touch (a chimney on its roof), but a tap on the middle of one part's
            // place or on the point where it stands never finds another.
            for (int other = 1; other <= d.Hideable(); ++other) {
                if (other == rank) continue;
                const std::vector<Vector2> theirs = PartPoints(d, other);
                Vector2 middle;
                // The middle is the mean of the sampled points, each added with its share already
                // divided out, so it leans toward stretches where the points lie close together.
                for (const Vector2& p : theirs) middle = middle + p * (1.f / static_cast<float>(theirs.size()));
                EXPECT_FALSE(area->Contains(middle)) << "part " << rank << " claims the middle of part " << other;
                EXPECT_FALSE(area->Contains(d.Anchor(other))) << "part " << rank << " claims where part " << other << " stands";
            }
            EXPECT_TRUE(area->Contains(d.Anchor(rank))) << "part " << rank;
        }
    }
}

// The keyboard taps a drawing at the centres of a grid of cells over its paper: every part of
// every drawing has a cell that reveals it and no other part.
TEST(Drawings, EveryPartHasAKeyCellOfItsOwn) {
    World w;
    w.MakeCurrent();
    auto* own = w.Create("own")->AddComponent<PolygonCollider2D>();
    auto* other = w.Create("other")->AddComponent<PolygonCollider2D>();
    for (const drawings::Drawing& d : drawings::All()) {
        SCOPED_TRACE(d.name);
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const drawings::Stroke& s : d.strokes)
            for (const Vector2& p : s.points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        const std::vector<Vector2> cells = PaperCells((lo + hi) * 0.5f, drawings::kSheetWidth, drawings::kSheetHeight);
        ASSERT_EQ(cells.size(), static_cast<size_t>(kPaperColumns * kPaperRows));
        for (int rank = 1; rank <= d.Hideable(); ++rank) {
            own->points = d.TapArea(rank);
            int found = 0;
            for (const Vector2& c : cells) {
                if (!own->Contains(c)) continue;
                bool alone = true;
                for (int r = 1; r <= d.Hideable() && alone; ++r) {
                    if (r == rank) continue;
                    other->points = d.TapArea(r);
                    alone = !other->Contains(c);
                }
                found += alone;
            }
            EXPECT_GE(found, 1) << "part " << rank << " has no cell of its own";
        }
    }
}
