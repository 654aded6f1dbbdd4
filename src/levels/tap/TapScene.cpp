// The tap kinds' part of the scene: the memory and constructor fields under MainManager's fields
// and each kind's level objects (the drawing levels carry their drawing) under bonusLevels.
#include "levels/tap/TapScene.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "levels/tap/ConstructorKind.h"
#include "levels/tap/ConstructorLevelManager.h"
#include "levels/tap/DrawKind.h"
#include "levels/tap/DrawScript.h"
#include "levels/tap/Drawings.h"
#include "levels/tap/MemoKind.h"
#include "levels/tap/MemoLevelManager.h"
#include "levels/tap/RendererLink.h"
#include "presentation/WideField.h"
#include "progression/MainManager.h"
#include "scene/SceneContext.h"

using namespace engine;

namespace {

// Cards and pieces rest at scale 1.7: their pick and vanish animations end there and dealing does
// not reset the scale, so the fields are scaled down to give them their size on screen.
constexpr float kRestScale = 1.7f;
// The field card's centre (5.2 x 7.3 world units); every field keeps even margins inside it.
constexpr float kFieldCentreY = -0.2f;
constexpr float kMemoFieldScale = 0.62f;
constexpr float kMemoWideGrowth = 1.4f;
constexpr float kConstructorFieldScale = 0.6f;
constexpr float kConstructorWideMain = 1.25f;
constexpr int kCards = 6;
constexpr int kPieces = 5;

// Stroke look: width in world units; grey outline, revealed strokes in the drawing's colour.
constexpr float kStrokeWidth = drawings::kStrokeWidth;
constexpr Color kOutlineGrey = Color::Rgb255(150, 156, 168);
// The memory cards' back.
constexpr Color kCardBack = Color::Rgb255(52, 98, 196);

SpriteRenderer* AddRenderer(GameObject* o, const Sprite* sprite, Color color, int order) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->color = color;
    r->sortingOrder = order;
    return r;
}

// Sprite pixel size that shows `worldSize` units on an object whose world scale is `scale`.
float Px(float worldSize, float scale) { return worldSize / scale * 100.f; }

[[noreturn]] void Fault(const content::Content& c, const std::string& list, size_t index, const std::string& what) {
    throw content::ContentError(c.File("tap.json") + ": " + list + " level " + std::to_string(index + 1) + ": " + what);
}

// "Memo3_3": six cards in two columns and three rows. A card is its picture (off while face
// down) over a coloured back; the back carries a white face plate shown with the picture and a
// "?" shown without it. The "?" is the font's white one on a deep blue back, so it reads at a
// glance (a contrast of about 5:1).
GameObject* BuildMemoField(SceneContext& ctx) {
    World& w = ctx.world;
    GameObject* field = w.Create("Memo3_3", ctx.main->fields);
    field->SetLocalScale({kMemoFieldScale, kMemoFieldScale, 1});
    field->SetLocalPosition({0, kFieldCentreY, 0});
    const float lossy = kMemoFieldScale * kRestScale;
    const float cardW = 1.7f, cardH = 2.f;

    const Sprite* question = w.FindSprite("card-question");
    if (!question) {
        Sprite s;
        s.name = "card-question";
        s.glyph = "\xE2\x9D\x94";  // U+2754
        question = w.AddSprite(s);
    }
    const Sprite* back = ctx.Shape("rounded", Px(cardW, lossy), Px(cardH, lossy));
    const Sprite* plate = ctx.Shape("rounded", Px(cardW - 0.14f, lossy), Px(cardH - 0.14f, lossy));

    // Across a wide field: three columns of two rows, the cards larger by kMemoWideGrowth.
    auto* wide = field->AddComponent<WideField>();
    const float wideScale = kMemoFieldScale * kMemoWideGrowth;
    wide->Add(field, {0, kFieldCentreY}, wideScale);
    for (int i = 0; i < kCards; ++i) {
        const float x = (i % 2 == 0 ? -1.f : 1.f), y = 2.25f - 2.25f * static_cast<float>(i / 2);
        GameObject* card = w.Create("Card" + std::to_string(i + 1), field);
        card->tag = "Smile";
        card->SetLocalPosition({x / kMemoFieldScale, y / kMemoFieldScale, 0});
        const float wx = 2.8f * static_cast<float>(i % 3 - 1), wy = i < 3 ? 1.65f : -1.65f;
        wide->Add(card, {wx / wideScale, wy / wideScale});
        card->SetLocalScale({kRestScale, kRestScale, 1});
        auto* box = card->AddComponent<BoxCollider>();
        box->size = {cardW / lossy, cardH / lossy, 0.2f};
        AddRenderer(card, nullptr, Color::White(), 3)->SetEnabled(false);

        GameObject* b = w.Create("Back", card);
        AddRenderer(b, back, kCardBack, 0);
        GameObject* face = w.Create("Face", b);
        AddRenderer(face, plate, Color::Rgb255(255, 252, 240), 1);
        face->AddComponent<RendererLink>()->source = card->Ref();
        GameObject* mark = w.Create("Mark", b);
        mark->SetLocalScale({0.55f, 0.55f, 1});
        AddRenderer(mark, question, Color::White(), 2);
        auto* link = mark->AddComponent<RendererLink>();
        link->source = card->Ref();
        link->inverted = true;
    }
    field->SetActive(false);
    return field;
}

std::string PieceName(int index) { return "Piece" + std::to_string(index + 1); }

// "Constuctor": the main picture big at the top on a plate, five pieces below on round plates,
// spaced evenly down the field card with 0.3 to spare at its edges. A piece's first child is its
// selection marker, its second the wrong mark.
GameObject* BuildConstructorField(SceneContext& ctx) {
    World& w = ctx.world;
    GameObject* field = w.Create("Constuctor", ctx.main->fields);
    field->SetLocalScale({kConstructorFieldScale, kConstructorFieldScale, 1});
    constexpr float kMainPlate = 2.4f, kPiecePlate = 1.4f;

    const float mainScale = 2.f / 1.28f / kConstructorFieldScale;  // the picture 2 units
    GameObject* main = w.Create("Main", field);
    main->SetLocalPosition({0, 1.95f / kConstructorFieldScale, 0});
    main->SetLocalScale({mainScale, mainScale, 1});
    AddRenderer(main, nullptr, Color::White(), 1);
    GameObject* mainPlate = w.Create("Plate", main);
    const float mainLossy = mainScale * kConstructorFieldScale;
    AddRenderer(mainPlate, ctx.Shape("rounded", Px(kMainPlate, mainLossy), Px(kMainPlate, mainLossy)),
                Color::Rgb255(255, 252, 240), 0);

    const float lossy = kConstructorFieldScale * kRestScale;
    const Sprite* marker = ctx.Shape("circle", Px(1.55f, lossy), Px(1.55f, lossy));
    const Sprite* cross = ctx.Shape("cross", Px(1.f, lossy), Px(1.f, lossy));
    const Sprite* plate = ctx.Shape("circle", Px(kPiecePlate, lossy), Px(kPiecePlate, lossy));
    const Vector2 places[kPieces] = {{-1.6f, -0.7f}, {0, -0.7f}, {1.6f, -0.7f}, {-0.85f, -2.85f}, {0.85f, -2.85f}};
    // Across a wide field the main picture stands larger on the left, the pieces on the right in
    // the same two rows.
    auto* wide = field->AddComponent<WideField>();
    const float f = kConstructorFieldScale;
    wide->Add(main, {-2.5f / f, -0.2f / f}, mainScale * kConstructorWideMain);
    const Vector2 widePlaces[kPieces] = {{0.2f, 0.85f}, {1.8f, 0.85f}, {3.4f, 0.85f}, {1.f, -1.3f}, {2.6f, -1.3f}};
    for (int i = 0; i < kPieces; ++i) {
        GameObject* piece = w.Create(PieceName(i), field);
        piece->tag = "Smile";
        piece->SetLocalPosition({places[i].x / kConstructorFieldScale, places[i].y / kConstructorFieldScale, 0});
        wide->Add(piece, {widePlaces[i].x / f, widePlaces[i].y / f});
        piece->SetLocalScale({kRestScale, kRestScale, kRestScale});
        piece->AddComponent<BoxCollider>()->size = {kPiecePlate / lossy, kPiecePlate / lossy, 0.2f};
        AddRenderer(piece, nullptr, Color::White(), 2);

        GameObject* selected = w.Create("Selected", piece);
        AddRenderer(selected, marker, Color::Rgb255(120, 222, 96), 1);
        selected->SetActive(false);
        GameObject* wrong = w.Create("Wrong", piece);
        AddRenderer(wrong, cross, Color::Rgb255(230, 40, 40), 3);
        wrong->SetActive(false);
        GameObject* bg = w.Create("Plate", piece);
        AddRenderer(bg, plate, Color::Rgb255(255, 252, 240), 0);
    }
    field->SetActive(false);
    return field;
}

// One stroke drawn as a thick line with round caps, under `parent`; the points are relative to the
// drawing's origin, the line's positions are world positions.
void AddStrokeLine(SceneContext& ctx, GameObject* parent, Vector3 origin, const std::vector<Vector2>& pts, Color color,
                   int order) {
    World& w = ctx.world;
    GameObject* line = w.Create("Line", parent);
    auto* lr = line->AddComponent<LineRenderer>();
    for (const Vector2& p : pts) lr->positions.push_back(origin + Vector3{p.x, p.y, 0});
    lr->startWidth = lr->endWidth = kStrokeWidth;
    lr->startColor = lr->endColor = color;
    lr->sortingOrder = order;
    const Sprite* dot = ctx.Shape("circle", kStrokeWidth * 100, kStrokeWidth * 100);
    for (size_t i : drawings::CapPoints(pts)) {
        GameObject* cap = w.Create("Cap", parent);
        cap->SetPosition(origin + Vector3{pts[i].x, pts[i].y, 0});
        AddRenderer(cap, dot, color, order);
    }
}

// A drawing level: a sheet of paper, the grey outline, then the hidden strokes as parts. The
// outline comes first, so the tutorial's anchor (the third child that is a part) is the third
// hidden stroke.
// A part's tap area, worked out once for every level that hides it: levels share their drawings,
// and the area's hulls are most of what building the drawing levels costs.
using TapAreas = std::map<std::pair<const drawings::Drawing*, int>, std::vector<Vector2>>;

GameObject* BuildDrawLevel(SceneContext& ctx, const drawings::Drawing& d, int hidden, int number, TapAreas& areas) {
    World& w = ctx.world;
    GameObject* level = w.Create("Draw" + std::to_string(number) + "_" + d.name, ctx.main->bonusLevels);
    level->AddComponent<DrawScript>();
    // The drawing stands in the middle of its paper, whatever its own origin.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const drawings::Stroke& s : d.strokes)
        for (const Vector2& p : s.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    const Vector2 middle = lo.x <= hi.x ? (lo + hi) * 0.5f : Vector2{0, 0};
    level->SetLocalPosition({-middle.x, kFieldCentreY - middle.y, 0});
    const Vector3 origin = level->Position();

    // The paper lies on the field card with about 0.22 to spare at its sides.
    GameObject* paper = w.Create("Paper", level);
    paper->SetLocalPosition({middle.x, middle.y, 0});
    AddRenderer(paper, ctx.Shape("rounded", std::round(drawings::kSheetWidth * 100), std::round(drawings::kSheetHeight * 100)), Color::Rgb255(255, 253, 246), 0);

    GameObject* outline = w.Create("Outline", level);
    for (const drawings::Stroke& s : d.strokes)
        if (s.rank == 0 || s.rank > hidden) AddStrokeLine(ctx, w.Create("Stroke", outline), origin, s.points, kOutlineGrey, 1);

    const Sprite* dot = ctx.Shape("circle", kStrokeWidth * 100, kStrokeWidth * 100);
    for (int rank = 1; rank <= hidden; ++rank) {
        // The part sits on its first stroke, halfway along; its own renderer is a dot there, and
        // the lines and caps below it follow that renderer. A tap anywhere on the place the part
        // takes reveals it, give or take a fingertip.
        const Vector2 anchor = d.Anchor(rank);
        GameObject* part = w.Create("Part" + std::to_string(rank), level);
        part->tag = "Smile";
        part->SetLocalPosition({anchor.x, anchor.y, 0});
        AddRenderer(part, dot, d.color, 2);
        auto* poly = part->AddComponent<PolygonCollider2D>();
        auto [area, made] = areas.try_emplace({&d, rank});
        if (made) area->second = d.TapArea(rank);
        for (const Vector2& p : area->second) poly->points.push_back(p - anchor);
        part->AddComponent<RendererLink>()->source = part->Ref();
        for (const drawings::Stroke& s : d.strokes)
            if (s.rank == rank) AddStrokeLine(ctx, part, origin, s.points, d.color, 2);
    }
    level->SetActive(false);
    return level;
}

}  // namespace

void BuildMemoLevels(SceneContext& ctx) {
    BuildMemoField(ctx);
    const auto& levels = ctx.content.List<content::MemoLevel>();
    for (size_t i = 0; i < levels.size(); ++i) {
        const content::MemoLevel& m = levels[i];
        if (m.pictures.size() * 2 != kCards)
            Fault(ctx.content, "memo", i, "needs " + std::to_string(kCards / 2) + " pictures, has " + std::to_string(m.pictures.size()));
        GameObject* level = ctx.world.Create("Memo" + std::to_string(i + 1), ctx.main->bonusLevels);
        auto* memo = level->AddComponent<MemoLevelManager>();
        for (const std::string& name : m.pictures) memo->emojies.push_back(ctx.Picture(name));
        level->SetActive(false);
    }
}

void BuildConstructorLevels(SceneContext& ctx) {
    BuildConstructorField(ctx);
    const auto& levels = ctx.content.List<content::ConstructorLevel>();
    for (size_t i = 0; i < levels.size(); ++i) {
        const content::ConstructorLevel& c = levels[i];
        if (c.pieces.size() != kPieces)
            Fault(ctx.content, "constructor", i, "needs " + std::to_string(kPieces) + " pieces, has " + std::to_string(c.pieces.size()));
        const auto inRange = [](int a) { return a >= 0 && a < kPieces; };
        if (!inRange(c.answer1) || !inRange(c.answer2) || c.answer1 == c.answer2)
            Fault(ctx.content, "constructor", i, "answers must be two different pieces");
        GameObject* level = ctx.world.Create("Constructor" + std::to_string(i + 1), ctx.main->bonusLevels);
        auto* con = level->AddComponent<ConstructorLevelManager>();
        con->mainEmoji = ctx.Picture(c.main);
        for (const std::string& name : c.pieces) con->emojies.push_back(ctx.Picture(name));
        con->answer1 = PieceName(c.answer1);
        con->answer2 = PieceName(c.answer2);
        level->SetActive(false);
    }
}

void BuildDrawLevels(SceneContext& ctx) {
    const auto& levels = ctx.content.List<content::DrawLevel>();
    TapAreas areas;
    for (size_t i = 0; i < levels.size(); ++i) {
        const content::DrawLevel& dl = levels[i];
        const drawings::Drawing* d = drawings::Find(dl.name);
        if (!d) Fault(ctx.content, "draw", i, "unknown drawing \"" + dl.name + "\"");
        if (dl.strokes < 1 || dl.strokes > d->Hideable())
            Fault(ctx.content, "draw", i, "\"" + dl.name + "\" can hide 1 to " + std::to_string(d->Hideable()) + " strokes, not " +
                                 std::to_string(dl.strokes));
        BuildDrawLevel(ctx, *d, dl.strokes, static_cast<int>(i) + 1, areas);
    }
}

void BuildTapLevels(SceneContext& ctx) {
    BuildMemoLevels(ctx);
    BuildConstructorLevels(ctx);
    BuildDrawLevels(ctx);
}
