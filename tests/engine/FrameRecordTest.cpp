#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FrameRecord.h"
#include "support/SceneFixture.h"

using namespace engine;
using Op = FrameRecord::Op;

namespace {

// The default screen is 1080 x 1920 and the camera shows 10 world units of height: 192 px each.
class FrameRecordTest : public SceneFixture {
protected:
    const Sprite* Emoji(const std::string& name, const std::string& glyph, Sprite::Part part = Sprite::Part::Whole) {
        Sprite s;
        s.name = name;
        s.glyph = glyph;
        s.part = part;
        if (part != Sprite::Part::Whole) s.width /= 2;
        return world.AddSprite(s);
    }
    SpriteRenderer* Place(const std::string& name, const Sprite* sprite, Vector3 at, int order = 0) {
        GameObject* o = world.Create(name);
        o->SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = order;
        return r;
    }
    std::vector<FrameRecord::Command> Record(Op only) {
        world.Step(1.f / 60);
        FrameRecord rec;
        RecordFrame(world, rec);
        std::vector<FrameRecord::Command> out;
        for (auto& c : rec.Commands())
            if (c.op == only) out.push_back(c);
        return out;
    }
};

void ExpectValues(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    ASSERT_GE(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << what << ", value " << i;
}

}  // namespace

TEST_F(FrameRecordTest, WorldPicturesLandWhereTheCameraShowsThemWithHalvesAndMirrorsAsRegions) {
    const std::string dog = "\U0001F436";
    Place("whole", Emoji("dog", dog), {1, 2, 0}, 2);
    Place("left", Emoji("dog#L", dog, Sprite::Part::Left), {-1, 0, 0}, 1);
    SpriteRenderer* right = Place("right", Emoji("dog#R", dog, Sprite::Part::Right), {0, -2, 0}, 1);
    right->gameObject()->SetLocalScale({-1, 1, 1});
    right->color = {0, 0, 0, 0.5f};
    Place("hidden", world.FindSprite("dog"), {3, 3, 0})->gameObject()->SetActive(false);

    const auto pics = Record(Op::Picture);
    ASSERT_EQ(pics.size(), 3u) << "the inactive picture is not drawn";
    for (const auto& p : pics) EXPECT_EQ(p.text, dog) << "halves share the emoji's picture";
    // Sorted by order: the two halves (order 1, in scene order) before the whole picture (order 2).
    const float full = 1.28f * 192, half = 0.64f * 192;
    // sprite x y w h  r g b a  flipX flipY  u0 v0 u1 v1
    ExpectValues(pics[0].values, {0, 540 - 192 - half / 2, 960 - full / 2, half, full, 1, 1, 1, 1, 0, 0, 0, 0, 0.5f, 1}, "left half");
    ExpectValues(pics[1].values, {0, 540 - half / 2, 960 + 384 - full / 2, half, full, 0, 0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 1},
                 "mirrored right half, tinted as a silhouette");
    ExpectValues(pics[2].values, {0, 540 + 192 - full / 2, 960 - 384 - full / 2, full, full, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1},
                 "whole picture, y down on the canvas");
}

// A rounded shape with no corner of its own gets a quarter of its shorter side, and shrinks with
// a held button as the window draws it.
TEST_F(FrameRecordTest, ARoundedShapesOwnCornerShrinksWithAHeldButton) {
    Sprite shape;
    shape.name = "pill";
    shape.source = Sprite::Source::Shape;
    shape.glyph = "rounded";
    shape.width = 200;
    shape.height = 100;
    GameObject* button = MakeUiImage("button", {540, 960}, {400, 200});
    Image* img = button->GetComponent<Image>();
    img->sprite = world.AddSprite(shape);
    img->cornerRadius = 0;
    auto* b = button->AddComponent<Button>();
    for (const auto& [pressed, radius] : {std::pair{false, 25.f}, std::pair{true, 25.f * 0.94f}}) {
        b->pressed = pressed;
        const auto rounded = Record(Op::Rounded);
        ASSERT_EQ(rounded.size(), 1u);
        EXPECT_NEAR(rounded[0].values[4], radius, 0.01f) << (pressed ? "held" : "free");
    }
}

TEST_F(FrameRecordTest, UiPicturesLabelsAndPanelsCarryTheirRectanglesAndGroupAlpha) {
    GameObject* group = world.Create("group", canvasObj);
    group->AddComponent<RectTransform>()->Stretch();
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* icon = MakeUiImage("icon", {200, 300}, {100, 50}, group);
    icon->GetComponent<Image>()->sprite = Emoji("star", "\u2B50");
    GameObject* panel = MakeUiImage("panel", {540, 960}, {400, 200});
    panel->GetComponent<Image>()->cornerRadius = 30;
    panel->GetComponent<Image>()->color = {1, 0, 0, 1};
    GameObject* label = world.Create("label", canvasObj);
    label->AddComponent<RectTransform>()->sizeDelta = {440, 110};
    label->SetPosition({540, 1810, 0});
    auto* text = label->AddComponent<Text>();
    text->text = "LEVEL 1";
    text->fontSize = 60;
    text->color = {0.1f, 0.1f, 0.3f, 1};

    const auto pics = Record(Op::Picture);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].text, "\u2B50");
    ExpectValues(pics[0].values, {0, 150, 1920 - 325, 100, 50, 1, 1, 1, 0.5f}, "icon under a half-seen group");

    const auto rounded = Record(Op::Rounded);
    ASSERT_EQ(rounded.size(), 1u);
    // x y w h radius rgba clip (none)
    ExpectValues(rounded[0].values, {340, 860, 400, 200, 30, 1, 0, 0, 1, 0, 0, -1, -1}, "panel");

    const auto labels = Record(Op::Label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "LEVEL 1");
    // (text) x y w h size align bold fill
    ExpectValues({labels[0].values.begin() + 1, labels[0].values.end()}, {320, 55, 440, 110, 60, 1, 1, 0.1f, 0.1f, 0.3f, 1},
                 "label at the top");
}

// The page draws each label in the face its text needs: the language's, or the label's own (a
// language's name in the list of languages).
TEST_F(FrameRecordTest, LabelsCarryTheFaceTheyAreDrawnIn) {
    auto label = [&](const std::string& name, const std::string& text, const std::string& font, float y) {
        GameObject* o = world.Create(name, canvasObj);
        o->AddComponent<RectTransform>()->sizeDelta = {400, 100};
        o->SetPosition({540, y, 0});
        auto* t = o->AddComponent<Text>();
        t->text = text;
        t->font = font;
    };
    world.textFont = "ar";
    label("level", "\u0627\u0644\u0645\u0633\u062a\u0648\u0649 1", "", 1800);
    label("name", "\u65e5\u672c\u8a9e", "ja", 900);
    world.Step(1.f / 60);
    FrameRecord rec;
    RecordFrame(world, rec);
    std::vector<std::pair<std::string, std::string>> got;  // text, face
    for (const auto& c : rec.Commands()) {
        if (c.op != Op::Label) continue;
        ASSERT_EQ(c.values.size(), static_cast<size_t>(FrameRecord::ValueCount(Op::Label)));
        got.emplace_back(c.text, rec.strings.at(static_cast<size_t>(c.values.back())));
    }
    const std::vector<std::pair<std::string, std::string>> want{
        {"\u0627\u0644\u0645\u0633\u062a\u0648\u0649 1", "ar"}, {"\u65e5\u672c\u8a9e", "ja"}};
    EXPECT_EQ(got, want);
}

TEST_F(FrameRecordTest, PartFilledBarsAreClippedAndEmptyOnesDrawNothing) {
    struct Case {
        Image::FillMethod method;
        float amount;
        std::vector<float> clip;  // x y w h; empty: nothing drawn
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0.25f, {340, 860, 100, 200}},
        {Image::FillMethod::Vertical, 0.5f, {340, 960, 400, 100}},
        {Image::FillMethod::Horizontal, 0.f, {}},
    };
    GameObject* bar = MakeUiImage("bar", {540, 960}, {400, 200});
    auto* img = bar->GetComponent<Image>();
    img->cornerRadius = 20;
    img->filled = true;
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        const auto rounded = Record(Op::Rounded);
        if (c.clip.empty()) {
            EXPECT_TRUE(rounded.empty());
            continue;
        }
        ASSERT_EQ(rounded.size(), 1u);
        ExpectValues({rounded[0].values.begin() + 9, rounded[0].values.end()}, c.clip, "clip");
    }
}

TEST_F(FrameRecordTest, ArtKeysNameTheEmojiOrTheShapeAndItsSize) {
    Sprite emoji;
    emoji.glyph = "\U0001F415";
    Sprite shape;
    shape.source = Sprite::Source::Shape;
    shape.glyph = "star";
    shape.width = 98;
    shape.height = 64;
    EXPECT_EQ(ArtKey(emoji), "\U0001F415");
    EXPECT_EQ(ArtKey(shape), "shape:star:98x64");
}

// A line strip is drawn where the draw-only offset and scale of its object and their ancestors
// put it, as the pictures are: a wrong line shakes with the cross on it.
TEST_F(FrameRecordTest, LinesAndWhatTheyCarryAreDrawnWhereTheirShakingObjectsPutThem) {
    struct Case {
        const char* name;
        Vector2 lineOffset, parentOffset, parentScale;
        float ends[2];  // canvas x of the line's two round ends
        float mark;     // canvas x of the picture on it
        float radius;   // of the round ends
    };
    // The line runs from world x -1 to 1 at y 0 (canvas x 348 to 732), 0.1 wide (19.2 px).
    const Case cases[] = {
        {"at rest", {0, 0}, {0, 0}, {1, 1}, {348, 732}, 540, 9.6f},
        {"the line shaken", {0.25f, 0}, {0, 0}, {1, 1}, {396, 780}, 588, 9.6f},
        {"its parent shaken", {0, 0}, {-0.5f, 0}, {1, 1}, {252, 636}, 444, 9.6f},
        {"both", {0.25f, 0}, {-0.5f, 0}, {1, 1}, {300, 684}, 492, 9.6f},
        {"its parent drawn twice as big", {0, 0}, {0, 0}, {2, 2}, {156, 924}, 540, 19.2f},
    };
    GameObject* parent = world.Create("level");
    GameObject* line = world.Create("Line", parent);
    auto* lr = line->AddComponent<LineRenderer>();
    lr->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    lr->startWidth = lr->endWidth = 0.1f;
    lr->startColor = lr->endColor = {0.5f, 0.89f, 0.2f, 1};
    GameObject* mark = world.Create("Mark", line);
    mark->AddComponent<SpriteRenderer>()->sprite = Emoji("cross", "\u274C");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line->drawOffset = c.lineOffset;
        parent->drawOffset = c.parentOffset;
        parent->drawScale = c.parentScale;
        const auto discs = Record(Op::Disc);
        ASSERT_EQ(discs.size(), 2u) << "the two round ends";
        for (int i = 0; i < 2; ++i)
            ExpectValues(discs[i].values, {c.ends[i], 960, c.radius}, "end " + std::to_string(i));
        const auto pics = Record(Op::Picture);
        ASSERT_EQ(pics.size(), 1u);
        const float size = 1.28f * 192 * c.parentScale.x;
        ExpectValues(pics[0].values, {0, c.mark - size / 2, 960 - size / 2, size, size}, "the mark");
    }
}
