// The geometry both drawing backends paint: line strips, confetti and UI placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DrawLayout.h"
#include "engine/FrameRecord.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// The default screen is 1080 x 1920 and the camera shows 10 world units of height: 192 px each,
// with the world's origin at the frame's centre (540, 960).
constexpr float kPpu = 192;

class DrawLayoutTest : public SceneFixture {
protected:
    // The line keeps the bare material pointer, so the material has to live until the last layout
    // or step that uses it.
    LineRenderer* Line(std::vector<Vector3> points, Material* m = nullptr) {
        auto* lr = world.Create("line")->AddComponent<LineRenderer>();
        lr->SetPositions(std::move(points));
        lr->material = m;
        return lr;
    }
    LineLayout Lay(const LineRenderer& lr) {
        LineLayout out;
        LayOutLine(lr, *camera, 1920, PixelsPerUnit(*camera, 1920), out);
        return out;
    }
    static int Count(const LineLayout& l, LinePiece::Kind k) {
        int n = 0;
        for (const LinePiece& p : l.pieces) n += p.kind == k;
        return n;
    }
};

// One strip and what its layout should hold. The scale is repeats per world unit when tiled and
// repeats over the whole line when stretched; firstAt is not read when the layout has no pieces.
struct LineCase {
    std::string name;
    std::vector<Vector3> points;
    std::string texture;                 // "" plain, "dash", "dot"
    LineTextureMode materialMode, lineMode;
    float scale;
    float alpha;                         // of both end colours
    int segments, dots;
    float firstAt;                       // x of the first piece's start
};

TEST_F(DrawLayoutTest, LinesBreakIntoSegmentsAndDotsAsTheirTextureSays) {
    using M = LineTextureMode;
    const Vector3 a{-1, 0, 0}, b{1, 0, 0};  // 384 px long, left to right
    // World x -1 lands at 540 - 192 = 348 px. Tiled twice per unit, the period is 192 / 2 = 96 px,
    // so 384 px hold 4 dashes, each a segment with two round ends. The first segment starts at 348
    // + 11.52 + 9.6 = 369.12, because the round end's radius is taken out of the dash. For the
    // bend, the one period is 192 + 384 = 576 px and its dash runs from 69.12 to 449.28, across
    // the corner at 192, so it takes two segments.
    const LineCase cases[] = {
        {"plain strip with round joins", {a, {0, 0, 0}, {0, 1, 0}}, "", M::Stretch, M::Stretch, 1, 1, 2, 3, 348},
        {"see-through strip has no joins", {a, {0, 0, 0}, {0, 1, 0}}, "", M::Stretch, M::Stretch, 1, 0.5f, 2, 0, 348},
        {"no length is one dot", {a, a}, "", M::Stretch, M::Stretch, 1, 1, 0, 1, 348},
        {"a single point draws nothing", {a}, "", M::Stretch, M::Stretch, 1, 1, 0, 0, 0},
        // 96 px period: each dash runs from 12 % to 78 % of it, straight between its round ends.
        {"dashes tiled per world unit", {a, b}, "dash", M::Tile, M::Stretch, 2, 1, 4, 8, 348 + 0.12f * 96 + 9.6f},
        {"tiled by the line's own mode", {a, b}, "dash", M::Stretch, M::Tile, 2, 1, 4, 8, 348 + 0.12f * 96 + 9.6f},
        {"dashes stretched: the scale's number over the line", {a, b}, "dash", M::Stretch, M::Stretch, 3, 1, 3, 6,
         348 + 0.12f * 128 + 9.6f},
        {"stretched less than once is one dash", {a, b}, "dash", M::Stretch, M::Stretch, 0.2f, 1, 1, 2,
         348 + 0.12f * 384 + 9.6f},
        {"dots in the middle of each period", {a, b}, "dot", M::Stretch, M::Stretch, 3, 1, 0, 3, 348 + 64},
        {"a dash across a bend is one segment a side", {a, {0, 0, 0}, {0, 2, 0}}, "dash", M::Stretch, M::Stretch, 1, 1,
         2, 2, 348 + 0.12f * 576 + 9.6f},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Material m{"m", c.texture, c.materialMode, {c.scale, 1}, Color::White()};
        LineRenderer* lr = Line(c.points, &m);
        lr->textureMode = c.lineMode;
        // Below full alpha the joins go: a dot laid over its segments would blend twice and show
        // as a denser spot.
        lr->startColor = {1, 1, 1, c.alpha};
        lr->endColor = {1, 1, 1, c.alpha};
        const LineLayout l = Lay(*lr);
        EXPECT_EQ(Count(l, LinePiece::Segment), c.segments);
        EXPECT_EQ(Count(l, LinePiece::Dot), c.dots);
        if (!l.pieces.empty()) {
            // A dash's segment starts at the centre of its round end, so this x holds whichever of
            // the two pieces comes first.
            EXPECT_NEAR(l.pieces[0].a.x, c.firstAt, 0.01f);
            EXPECT_NEAR(l.pieces[0].a.y, 960, 0.01f) << "on the line, y down";
        }
        for (const LinePiece& p : l.pieces) {
            // For a dot wa is the radius, for a segment the full width.
            EXPECT_NEAR(p.wa, p.kind == LinePiece::Dot ? 9.6f : 19.2f, 0.01f) << "the default width is 0.1 units";
            EXPECT_LE(p.sa, p.sb);
            EXPECT_LE(p.sb, l.total + 0.01f);
        }
    }
}

TEST_F(DrawLayoutTest, WidthsAndColoursRunFromStartToEndTintedByTheMaterial) {
    Material tint{"tint", "", LineTextureMode::Stretch, {1, 1}, {1, 0.5f, 1, 1}};
    LineRenderer* lr = Line({{-1, 0, 0}, {1, 0, 0}}, &tint);
    lr->startWidth = 0.1f;
    lr->endWidth = 0.3f;
    // The multiplier applies to both ends: 0.1 * 2 = 0.2 and 0.3 * 2 = 0.6 units.
    lr->widthMultiplier = 2;
    lr->startColor = {1, 1, 0, 1};
    lr->endColor = {0, 1, 1, 1};
    const LineLayout l = Lay(*lr);
    ASSERT_EQ(l.pieces.size(), 3u);
    const LinePiece& s = l.pieces[0];
    EXPECT_NEAR(s.wa, 0.2f * kPpu, 0.01f);
    EXPECT_NEAR(s.wb, 0.6f * kPpu, 0.01f);
    EXPECT_NEAR(l.total, 2 * kPpu, 0.01f);
    EXPECT_EQ(l.ColorAt(0), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(l.ColorAt(l.total), (Color{0, 0.5f, 1, 1}));
    EXPECT_NEAR(l.ColorAt(l.total / 2).r, 0.5f, 1e-5f);
    EXPECT_NEAR(l.pieces[2].wa, 0.3f * kPpu, 0.01f) << "the end dot is half the end width";

    Vector2 q[4];
    ASSERT_TRUE(SegmentCorners(s.a, s.b, s.wa, s.wb, q));
    // Corners 0 and 3 span the start, 1 and 2 the end; with the line running right, 0 and 1 are on
    // the lower side, where y is greater.
    EXPECT_NEAR(q[0].y - q[3].y, s.wa, 0.01f);
    EXPECT_NEAR(q[1].y - q[2].y, s.wb, 0.01f);
    EXPECT_FALSE(SegmentCorners(s.a, s.a, 1, 1, q)) << "no direction, no quad";
}

TEST_F(DrawLayoutTest, TheBrowserRecordPaintsEachPieceOfTheLayout) {
    Material dash{"dash", "dash", LineTextureMode::Tile, {2, 1}, Color::White()};
    LineRenderer* lr = Line({{-1, 0, 0}, {0, 0, 0}, {0, 1, 0}}, &dash);
    lr->startColor = {1, 0, 0, 1};
    lr->endColor = {0, 0, 1, 1};
    Step();
    const LineLayout l = Lay(*lr);
    FrameRecord rec;
    RecordFrame(world, rec);
    std::vector<FrameRecord::Command> drawn;
    // Commands for anything but quads and discs are left out, so that index i means the same piece
    // in the record and in the layout.
    for (auto& c : rec.Commands())
        if (c.op == FrameRecord::Quad || c.op == FrameRecord::Disc) drawn.push_back(c);
    ASSERT_EQ(drawn.size(), l.pieces.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        const LinePiece& p = l.pieces[i];
        const auto& v = drawn[i].values;
        if (p.kind == LinePiece::Dot) {
            ASSERT_EQ(drawn[i].op, FrameRecord::Disc) << i;
            EXPECT_EQ(v[0], p.a.x);
            EXPECT_EQ(v[1], p.a.y);
            EXPECT_EQ(v[2], p.wa);
            EXPECT_EQ(v[3], l.ColorAt(p.sa).r);
            continue;
        }
        ASSERT_EQ(drawn[i].op, FrameRecord::Quad) << i;
        Vector2 q[4];
        ASSERT_TRUE(SegmentCorners(p.a, p.b, p.wa, p.wb, q));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(v[static_cast<size_t>(2 * k)], q[k].x) << i;
            EXPECT_EQ(v[static_cast<size_t>(2 * k + 1)], q[k].y) << i;
        }
        // A quad has a single colour, so along this red to blue line the fade advances piece by
        // piece.
        EXPECT_EQ(v[8], l.ColorAt((p.sa + p.sb) / 2).r) << "one colour, half way along";
    }
}

TEST_F(DrawLayoutTest, ConfettiFollowsTheSamePathsEachTimeAndFadesAtTheEnd) {
    GameObject* o = world.Create("burst");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->count = 12;
    std::vector<Flake> flakes;
    ParticleFlakes(*ps, {540, 960}, world, flakes);
    EXPECT_TRUE(flakes.empty()) << "never played";

    ps->Play();
    Step(12);  // 0.2 s of 1.2
    std::vector<Flake> again;
    ParticleFlakes(*ps, {540, 960}, world, flakes);
    // Same time, same burst: asking twice must not advance or reshuffle anything, as a fresh
    // random draw per call would.
    ParticleFlakes(*ps, {540, 960}, world, again);
    ASSERT_EQ(flakes.size(), 12u);
    for (size_t i = 0; i < flakes.size(); ++i) {
        EXPECT_EQ(flakes[i].center, again[i].center);
        EXPECT_EQ(flakes[i].angle, again[i].angle);
        const Color want = ps->colors[i % ps->colors.size()];
        EXPECT_EQ(flakes[i].color, want) << "the colours in turn, unfaded early on";
        EXPECT_NE(flakes[i].center, (Vector2{540, 960})) << "moved away from where it burst";
    }
    // Moving the origin moves every piece by as much.
    ParticleFlakes(*ps, {640, 900}, world, again);
    EXPECT_NEAR(again[3].center.x - flakes[3].center.x, 100, 0.01f);
    EXPECT_NEAR(again[3].center.y - flakes[3].center.y, -60, 0.01f);

    // The next burst of the same system takes other paths.
    ps->Play();
    // Both bursts are compared 12 frames after their start, so the difference comes from the burst
    // and not from its age.
    Step(12);
    ParticleFlakes(*ps, {540, 960}, world, again);
    ASSERT_EQ(again.size(), 12u);
    EXPECT_NE(again[0].center, flakes[0].center);

    // 12 + 49 frames make 61 / 60 = 1.017 s since the second Play.
    Step(49);  // 1.02 s of 1.2: half faded
    ParticleFlakes(*ps, {540, 960}, world, flakes);
    ASSERT_FALSE(flakes.empty());
    EXPECT_NEAR(flakes[0].color.a, 0.5f, 0.03f);
    StepSeconds(0.3f);
    ParticleFlakes(*ps, {540, 960}, world, flakes);
    EXPECT_TRUE(flakes.empty()) << "over";

    const Flake f{{0, 0}, 4, 2, 0, Color::White()};
    Vector2 q[4];
    // At angle 0 the corners lie half the size from the centre: 10 - 2 and 20 - 1 for corner 0, 10
    // + 2 and 20 + 1 for the opposite corner 2.
    FlakeCorners({10, 20}, f, q);
    EXPECT_EQ(q[0], (Vector2{8, 19}));
    EXPECT_EQ(q[2], (Vector2{12, 21}));
}

TEST_F(DrawLayoutTest, AHeldButtonShrinksAndDarkensWhatIsOnIt) {
    GameObject* button = MakeUiImage("button", {540, 960}, {400, 200});
    auto* b = button->AddComponent<Button>();
    GameObject* icon = MakeUiImage("icon", {640, 960}, {100, 100}, button);
    icon->GetComponent<Image>()->color = {1, 0.5f, 0, 1};
    Step();
    const UiDrawItem item{icon->GetComponent<Image>(), 1, 0};
    UiPlace at;
    ASSERT_TRUE(PlaceUiGraphic(item, at));
    EXPECT_EQ(at.center, (Vector2{640, 960}));
    EXPECT_EQ(at.size, (Vector2{100, 100}));
    EXPECT_EQ(at.press, 1);

    // No Step follows, so the placement must read the button's state at the call, through the
    // icon's parent.
    b->pressed = true;
    ASSERT_TRUE(PlaceUiGraphic(item, at));
    // The icon lies 100 px right of the button's centre, so at 0.94 it is drawn at 540 + 94 = 634,
    // and its 100 px of width become 94.
    EXPECT_NEAR(at.center.x, 540 + 100 * 0.94f, 0.01f) << "drawn toward the button's centre";
    EXPECT_NEAR(at.size.x, 94, 0.01f);
    EXPECT_EQ(at.press, 0.94f);
    // Darkening scales the colour channels, here 0.5 * 0.85 = 0.425, and spares alpha, so a held
    // button does not turn see-through.
    EXPECT_NEAR(at.color.g, 0.5f * 0.85f, 1e-5f);
    EXPECT_EQ(at.color.a, 1);

    EXPECT_FALSE(PlaceUiGraphic({icon->GetComponent<Image>(), 0.001f, 0}, at)) << "see-through";
    icon->GetComponent<RectTransform>()->sizeDelta = {0.2f, 100};
    EXPECT_FALSE(PlaceUiGraphic(item, at)) << "under half a pixel";
}

TEST(DrawLayout, PicturesKeepTheirShapeInsideTheirRectangle) {
    struct Case {
        DrawRect in;
        float aspect;
        DrawRect want;
    };
    // The aspect is width over height. 300 x 100 at 1 is limited by its height: 100 wide, moved in
    // by (300 - 100) / 2 = 100. 80 x 300 at 0.5 is limited by its width: 160 high, at y = 20 +
    // (300 - 160) / 2 = 90.
    const Case cases[] = {
        {{0, 0, 300, 100}, 1, {100, 0, 100, 100}},
        {{10, 20, 80, 300}, 0.5f, {10, 90, 80, 160}},
        {{0, 0, 200, 100}, 2, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        DrawRect r = c.in;
        FitAspect(r, c.aspect);
        EXPECT_FLOAT_EQ(r.x, c.want.x);
        EXPECT_FLOAT_EQ(r.y, c.want.y);
        EXPECT_FLOAT_EQ(r.w, c.want.w);
        EXPECT_FLOAT_EQ(r.h, c.want.h);
    }
}

TEST(DrawLayout, OutlinesFadeWithTheirLabelsGroupsButNotWithTheLabelsOwnColour) {
    Text t;
    t.color = {0, 0, 0, 0.5f};
    t.outline = {1, 1, 1, 0.8f};
    // The second argument is the label's alpha already multiplied by its groups'. Taken relative
    // to the label's own 0.5, a value of 0.5 means a group at 1 and 0.25 a group at 0.5, so the
    // outline becomes 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(OutlineColor(t, 0.5f).a, 0.8f, 1e-6f) << "no group: the label's own alpha only";
    EXPECT_NEAR(OutlineColor(t, 0.25f).a, 0.4f, 1e-6f) << "a group at half";
    // With a label alpha of 0 that ratio would be 0 / 0, so a plain division cannot give the 0
    // expected here.
    t.color.a = 0;
    EXPECT_EQ(OutlineColor(t, 0).a, 0);
    // 1 / 0.1 * 0.8 would be 8, hence the cap at 1.
    t.color.a = 0.1f;
    EXPECT_EQ(OutlineColor(t, 1).a, 1) << "never more than opaque";
}

TEST(DrawLayout, TheSkyIsOpaqueAndLighterAtTheTop) {
    const SkyColors s = Sky(nullptr);
    EXPECT_EQ(s.top.a, 1);
    EXPECT_EQ(s.bottom.a, 1);
    // The sum of the three channels stands for brightness.
    EXPECT_GT(s.top.r + s.top.g + s.top.b, s.bottom.r + s.bottom.g + s.bottom.b);
}

}  // namespace
