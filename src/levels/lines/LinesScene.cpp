// The line-joining kind's part of the scene: the two line materials, the six shared field
// layouts under MainManager's fields, and one level object per content level under levels.
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "levels/lines/LevelManager.h"
#include "levels/lines/LinesKind.h"
#include "presentation/ScreenFit.h"
#include "presentation/WideField.h"
#include "progression/MainManager.h"
#include "scene/SceneContext.h"

using namespace engine;

namespace {

// The field card stands 5.2 x 7.3 world units around y = -0.2; the rows are centred on it and
// keep at least 0.2 from its edges, the highlight ring included (1.4 across at scale 1): five
// rows or three columns use smaller pictures. Neighbouring columns stand well over 1.2 apart,
// since a committed line is shortened by 0.6 at each end.
constexpr float kRowsCentreY = -0.2f;
constexpr float kPictureBox = 1.2f;
const Color kHighlight = Color::Rgb255(255, 226, 120, 0.9f);

float RowSpacing(int rows) { return rows >= 5 ? 1.38f : rows == 4 ? 1.7f : 1.9f; }

std::vector<float> ColumnXs(int columns) {
    return columns == 3 ? std::vector<float>{-1.7f, 0.f, 1.7f} : std::vector<float>{-1.3f, 1.3f};
}

// On a wide field the columns stand apart across its card, as far from its edges as they are
// from the tall card's, so the lines between them are longer and easier to tell apart.
std::vector<float> WideColumnXs(int columns) {
    const float spread = (PlayLayout::kWideCard - PlayLayout::kCardWidth) / 2;
    std::vector<float> xs = ColumnXs(columns);
    for (float& x : xs) x += x < 0 ? -spread : x > 0 ? spread : 0;
    return xs;
}

float PictureScale(int rows, int columns) { return rows >= 5 || columns == 3 ? 0.8f : 1.f; }

void BuildLayout(SceneContext& ctx, GameObject* fields, int rows, int columns) {
    std::string name = "Set";
    for (int c = 0; c < columns; ++c) name += (c ? "_" : "") + std::to_string(rows);
    GameObject* layout = ctx.world.Create(name, fields);
    // Pictures keep local scale 1 (their pulse returns to exactly 1), so the layout is scaled.
    const float k = PictureScale(rows, columns);
    layout->SetLocalScale({k, k, 1});
    const std::vector<float> xs = ColumnXs(columns), wideXs = WideColumnXs(columns);
    auto* wide = layout->AddComponent<WideField>();
    const float spacing = RowSpacing(rows);
    const float top = kRowsCentreY + spacing * static_cast<float>(rows - 1) / 2.f;
    const char letters[] = {'f', 's', 't'};
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            GameObject* pic = ctx.world.Create(std::string(1, letters[c]) + std::to_string(r), layout);
            pic->tag = "Smile";
            pic->SetLocalPosition({xs[static_cast<size_t>(c)] / k, (top - spacing * static_cast<float>(r)) / k, 0});
            pic->SetLocalScale({1, 1, 1});
            wide->Add(pic, {wideXs[static_cast<size_t>(c)] / k, pic->LocalPosition().y});
            // The highlight must stay the first child: the level shows and hides child 0.
            GameObject* highlight = ctx.world.Create("highlight", pic);
            auto* hr = highlight->AddComponent<SpriteRenderer>();
            hr->sprite = ctx.Shape("circle", 140, 140);
            hr->color = kHighlight;
            hr->sortingOrder = -1;
            highlight->SetActive(false);
            auto* sr = pic->AddComponent<SpriteRenderer>();
            sr->sortingOrder = 0;
            auto* box = pic->AddComponent<BoxCollider>();
            box->size = {kPictureBox, kPictureBox, 1};
        }
    }
    layout->SetActive(false);
}

std::vector<const Sprite*> Sprites(SceneContext& ctx, const std::vector<std::string>& names) {
    std::vector<const Sprite*> out;
    out.reserve(names.size());
    for (const std::string& n : names) out.push_back(ctx.Picture(n));
    return out;
}

}  // namespace

void BuildLineLevels(SceneContext& ctx) {
    ctx.world.AddSortingLayer("OnTop");
    MainManager* mm = ctx.main;

    Material plain;
    plain.name = "LineMaterial";
    mm->LineMaterial = ctx.world.AddMaterial(plain);
    Material dashed;
    dashed.name = "TutorLineMaterial";
    dashed.texture = "dash";
    dashed.textureMode = LineTextureMode::Tile;
    dashed.textureScale = {3, 1};
    mm->TutorLineMaterial = ctx.world.AddMaterial(dashed);

    for (int columns : {2, 3})
        for (int rows : {3, 4, 5}) BuildLayout(ctx, mm->fields, rows, columns);

    const Sprite* disc = ctx.Shape("circle", 44, 44);
    const Sprite* tick = ctx.Shape("check", 28, 28);
    const Sprite* cross = ctx.Shape("cross", 28, 28);
    int number = 1;
    for (const content::LinesLevel& level : ctx.content.List<content::LinesLevel>()) {
        GameObject* o = ctx.world.Create("Level" + std::to_string(number++), mm->levels);
        auto* lm = o->AddComponent<LevelManager>();
        lm->emojies1 = Sprites(ctx, level.f);
        lm->emojies2 = Sprites(ctx, level.s);
        lm->emojies3 = Sprites(ctx, level.t);
        lm->markDisc = disc, lm->markTick = tick, lm->markCross = cross;
        o->SetActive(false);
    }
}
