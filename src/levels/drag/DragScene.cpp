// The drag-and-drop kinds' part of the scene: the boards they share, each built once by the
// first kind that needs it and wired into MainManager, and each kind's level objects under
// MainManager's bonusLevels.
#include "levels/drag/DragScene.h"

#include <string>
#include <vector>

#include "automation/Dump.h"
#include "content/Content.h"
#include "engine/UI.h"
#include "levels/drag/BonusLevelManager1.h"
#include "levels/drag/BonusLevelManager2.h"
#include "levels/drag/ChildGrid.h"
#include "levels/drag/DragDrop.h"
#include "levels/drag/HalfKind.h"
#include "levels/drag/HalfLevelManager.h"
#include "levels/drag/ItemSlot.h"
#include "levels/drag/RowKind.h"
#include "levels/drag/ShadowKind.h"
#include "levels/drag/ShadowLevelManager.h"
#include "levels/drag/SortKind.h"
#include "levels/drag/SpriteFit.h"
#include "presentation/WideField.h"
#include "progression/MainManager.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"

using namespace engine;

namespace {

// Layout on the 1080 x 1920 reference canvas, in canvas units from the centre, y up. The boards
// stay inside the soft card that stands behind every playing field (about 1000 x 1340 around
// the centre) and below the HUD.
constexpr float kColumnX[3] = {-300, 0, 300};
constexpr float kSlotY = 220, kPieceY = -320;
constexpr float kSlotBox = 250, kPieceCard = 240, kPieceBox = 200, kCardRadius = 56;
// A place holds four pictures in a 2 x 2 grid with gaps between them: a piece let go over a
// placed piece is swallowed by it, so the free cells and the margins must be easy to hit.
constexpr float kPlaceX = 235, kPlaceY = 200, kPlaceSize = 440, kPlaceCell = 200;
constexpr float kItemSlotY = -330, kItemSlotSize = 240;
constexpr float kRowY = 200, kRowCell = 200, kRowPicture = 180;
constexpr float kAnswerY = -320, kAnswerSize = 220;

using palette::kInk;
const Color kCard = Color(1, 1, 1, 0.9f);
const Color kPlace1 = Color::Rgb255(255, 241, 196, 0.95f);
const Color kPlace2 = Color::Rgb255(205, 240, 214, 0.95f);
// A slot waiting for its half: a faint ink tile, well below the slot's dark shadows.
const Color kWaitingTile = Color(kInk.r, kInk.g, kInk.b, 0.1f);

struct Builder {
    SceneContext& ctx;
    const Sprite* cross;

    GameObject* Rect(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) const {
        GameObject* o = ctx.world.Create(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(pos);
        return o;
    }
    Image* Panel(GameObject* o, Color c, float radius, bool catchesHits) const {
        auto* img = o->AddComponent<Image>();
        img->color = c;
        img->cornerRadius = radius;
        img->raycastTarget = catchesHits;
        return img;
    }
    Image* Picture(GameObject* o) const {
        auto* img = o->AddComponent<Image>();
        img->preserveAspect = true;
        return img;
    }
    ItemSlot* Slot(GameObject* o, char16_t type) const {
        auto* slot = o->AddComponent<ItemSlot>();
        slot->type = type;
        slot->failedSprite = cross;
        return slot;
    }
    DragDrop* Draggable(GameObject* o) const {
        o->AddComponent<CanvasGroup>();
        auto* d = o->AddComponent<DragDrop>();
        d->canvas = ctx.main->canvas;
        return d;
    }
};

// Across a wide field a board grows by k with the middle of its content (from top to bottom, in
// its own units) on the middle of the field's card (0.2 world units below the canvas centre,
// 192 canvas units to a unit), so it keeps even margins on the card.
void Widen(GameObject* board, float k, float top, float bottom) {
    constexpr float kCardCentreY = -0.2f * 192;
    board->AddComponent<WideField>()->Add(board, {0, kCardCentreY - k * (top + bottom) / 2}, k);
}

// The three slots and the three piece containers shared by the shadow and half levels.
void BuildMatchBoard(const Builder& b, MainManager* mm) {
    GameObject* board = b.Rect("DragBoard", b.ctx.boardLayer, {0, 0}, {1080, 1920});
    GameObject* slots[3];
    GameObject* containers[3];
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const Vector2 home{kColumnX[i], kSlotY};
        // Behind a waiting left half, a tile the size of a piece's card: the same plain shape
        // for every slot, so it says that a piece goes here and never which one.
        GameObject* tile = b.Rect("WaitingTile" + n, board, home, {kPieceCard, kPieceCard});
        Image* tileLook = b.Picture(tile);
        tileLook->sprite = b.ctx.Shape("rounded", kPieceCard, kPieceCard);
        tileLook->cornerRadius = kCardRadius;
        tileLook->color = kWaitingTile;
        tileLook->raycastTarget = false;  // the slot's drop area takes the drop
        tile->SetActive(false);
        GameObject* slot = b.Rect("shadow" + n, board, home, {kSlotBox, kSlotBox});
        b.Picture(slot);
        b.Slot(slot, u'4');
        // A half covers only part of the slot; the rest of the box still takes the drop.
        GameObject* area = b.Rect("DropArea", slot, {0, 0}, {kSlotBox, kSlotBox});
        area->AddComponent<Text>();
        auto* fit = slot->AddComponent<SpriteFit>();
        fit->box = {kSlotBox, kSlotBox};
        // A half in its slot and the other half on its piece are drawn at one size.
        fit->halfBox = {kPieceBox, kPieceBox};
        fit->alignHalves = true;
        fit->home = home;
        fit->dropArea = area;
        fit->waitingTile = tile;
        slot->SetActive(false);
        slots[i] = slot;

        GameObject* container = b.Rect("dragDrop" + n, board, {kColumnX[i], kPieceY}, {kPieceCard, kPieceCard});
        b.Panel(b.Rect("Back", container, {0, 0}, {kPieceCard, kPieceCard}), kCard, kCardRadius, false);
        GameObject* piece = b.Rect("Piece", container, {0, 0}, {kPieceBox, kPieceBox});
        b.Picture(piece);
        b.Draggable(piece);
        piece->AddComponent<SpriteFit>()->box = {kPieceBox, kPieceBox};
        container->SetActive(false);
        containers[i] = container;
    }
    mm->shadow1 = slots[0];
    mm->shadow2 = slots[1];
    mm->shadow3 = slots[2];
    mm->dragDrop1 = containers[0];
    mm->dragDrop2 = containers[1];
    mm->dragDrop3 = containers[2];
    Widen(board, 1.45f, kSlotY + kSlotBox / 2, kPieceY - kPieceCard / 2);
}

// The sorting board: the places "P1" and "P2" (children 0 and 1) and the item slot (child 2).
void BuildSortBoard(const Builder& b, MainManager* mm) {
    GameObject* field = b.Rect("bonusField1", b.ctx.boardLayer, {0, 0}, {1000, 1100});
    const Color colors[2] = {kPlace1, kPlace2};
    for (int i = 0; i < 2; ++i) {
        GameObject* place = b.Rect(i == 0 ? "P1" : "P2", field, {i == 0 ? -kPlaceX : kPlaceX, kPlaceY},
                                   {kPlaceSize, kPlaceSize});
        b.Panel(place, colors[i], 64, true);
        b.Slot(place, 0);
        auto* grid = place->AddComponent<ChildGrid>();
        grid->columns = grid->rows = 2;
        grid->cell = {kPlaceCell, kPlaceCell};
        grid->childSize = {BonusLevelManager1::kPieceSize, BonusLevelManager1::kPieceSize};
    }
    // Not a drop target: a piece let go over its own slot comes back.
    GameObject* itemSlot = b.Rect("ItemSlot", field, {0, kItemSlotY}, {kItemSlotSize, kItemSlotSize});
    b.Panel(itemSlot, kCard, 60, false);
    Widen(field, 1.35f, kPlaceY + kPlaceSize / 2, kItemSlotY - kItemSlotSize / 2);
    field->SetActive(false);
    mm->bonusField1 = field;
}

// The row board: ItemSlot2 with the three row pictures (the answer copy joins as the fourth),
// the three answer pictures, and child 4, the point where the answer goes.
void BuildRowBoard(const Builder& b, MainManager* mm) {
    GameObject* field = b.Rect("bonusField2", b.ctx.boardLayer, {0, 0}, {1000, 1100});
    GameObject* slot = b.Rect("ItemSlot2", field, {0, kRowY}, {4 * kRowCell + 20, kRowCell + 40});
    b.Panel(slot, kCard, 60, true);
    b.Slot(slot, u'3');
    auto* grid = slot->AddComponent<ChildGrid>();
    grid->columns = 4;
    grid->rows = 1;
    grid->cell = {kRowCell, kRowCell};
    grid->maxCells = 4;
    grid->childSize = {kRowPicture, kRowPicture};
    for (int k = 0; k < 3; ++k) {
        GameObject* pic = b.Rect("Row" + std::to_string(k + 1), slot, {0, 0}, {kRowPicture, kRowPicture});
        b.Picture(pic);
        pic->AddComponent<CanvasGroup>()->alpha = 0;
        if (k == 2) {
            // The empty end of the row; an answer copy covers it. It shows and hides with the row.
            GameObject* ask = b.Rect("Ask", pic, {kRowCell, 0}, {kRowPicture, kRowPicture});
            auto* t = ask->AddComponent<Text>();
            t->text = "?";
            t->fontSize = 120;
            t->color = Color(kInk.r, kInk.g, kInk.b, 0.35f);
        }
    }
    slot->SetActive(false);
    mm->ItemSlot2 = slot;

    const char* names[3] = {"Smile1", "Smile2", "Smile3"};
    mm->bonusPlaces.clear();
    for (int j = 0; j < 3; ++j) {
        GameObject* answer = b.Rect(names[j], field, {kColumnX[j], kAnswerY}, {kAnswerSize, kAnswerSize});
        b.Picture(answer);
        b.Draggable(answer);
        answer->SetActive(false);
        mm->bonusPlaces.push_back(answer);
    }
    b.Rect("AnswerPoint", field, {1.5f * kRowCell, kRowY}, {10, 10});
    Widen(field, 1.45f, kRowY + (kRowCell + 40) / 2, kAnswerY - kAnswerSize / 2);
    field->SetActive(false);
    mm->bonusField2 = field;
}

std::vector<const Sprite*> Pictures(const SceneContext& ctx, const std::vector<std::string>& names) {
    std::vector<const Sprite*> out;
    for (const std::string& n : names) out.push_back(ctx.Picture(n));
    return out;
}

GameObject* LevelObject(SceneContext& ctx, const std::string& name) {
    GameObject* o = ctx.world.Create(name, ctx.main->bonusLevels);
    o->SetActive(false);
    return o;
}

Builder MakeBuilder(SceneContext& ctx) { return Builder{ctx, ctx.Shape("cross")}; }

}  // namespace

void BuildShadowLevels(SceneContext& ctx) {
    if (!ctx.main->shadow1) BuildMatchBoard(MakeBuilder(ctx), ctx.main);
    const auto& levels = ctx.content.List<content::ShadowLevel>();
    for (size_t i = 0; i < levels.size(); ++i) {
        auto* level = LevelObject(ctx, "Shadow" + std::to_string(i + 1))->AddComponent<ShadowLevelManager>();
        level->emojies = Pictures(ctx, levels[i].pictures);
    }
}

void BuildHalfLevels(SceneContext& ctx) {
    if (!ctx.main->shadow1) BuildMatchBoard(MakeBuilder(ctx), ctx.main);
    const auto& levels = ctx.content.List<content::HalfLevel>();
    for (size_t i = 0; i < levels.size(); ++i) {
        auto* level = LevelObject(ctx, "Half" + std::to_string(i + 1))->AddComponent<HalfLevelManager>();
        for (size_t k = 0; k < levels[i].pictures.size(); ++k) {
            const std::string& n = levels[i].pictures[k];
            level->fullEmojis.push_back(ctx.Picture(n));
            // Each half fills its tile as a whole picture fills one, both at one scale.
            ArtBox left, right;
            float span = 0;
            if (k < levels[i].cuts.size()) {
                const content::HalfCut& cut = levels[i].cuts[k];
                left = {cut.left[0], cut.left[1], cut.left[2], cut.left[3]};
                right = {cut.right[0], cut.right[1], cut.right[2], cut.right[3]};
                span = cut.Span();
            }
            level->firstHalfs.push_back(ctx.PictureHalf(n, Sprite::Part::Left, left, span));
            level->lastHalfs.push_back(ctx.PictureHalf(n, Sprite::Part::Right, right, span));
        }
    }
}

void BuildSortLevels(SceneContext& ctx) {
    if (!ctx.main->bonusField1) BuildSortBoard(MakeBuilder(ctx), ctx.main);
    const auto& levels = ctx.content.List<content::SortLevel>();
    for (size_t i = 0; i < levels.size(); ++i) {
        auto* level = LevelObject(ctx, "Sort" + std::to_string(i + 1))->AddComponent<BonusLevelManager1>();
        level->emojies1 = Pictures(ctx, levels[i].group1);
        level->emojies2 = Pictures(ctx, levels[i].group2);
    }
}

void BuildRowLevels(SceneContext& ctx) {
    if (!ctx.main->bonusField2) BuildRowBoard(MakeBuilder(ctx), ctx.main);
    const auto& levels = ctx.content.List<content::RowLevel>();
    for (size_t i = 0; i < levels.size(); ++i) {
        auto* level = LevelObject(ctx, "Row" + std::to_string(i + 1))->AddComponent<BonusLevelManager2>();
        const auto& rows = levels[i].rows;
        if (rows.size() > 0) level->emojies1 = Pictures(ctx, rows[0]);
        if (rows.size() > 1) level->emojies2 = Pictures(ctx, rows[1]);
        if (rows.size() > 2) level->emojies3 = Pictures(ctx, rows[2]);
    }
}

void BuildDragLevels(SceneContext& ctx) {
    BuildShadowLevels(ctx);
    BuildHalfLevels(ctx);
    BuildSortLevels(ctx);
    BuildRowLevels(ctx);
}

bool DragBoardFields(const engine::Component& c, nlohmann::json& out) {
    using namespace automation;
    if (auto* s = dynamic_cast<const ItemSlot*>(&c)) {
        out = {{"slotType", CodeText(s->type)}};  // "type" names the component
        return true;
    }
    if (auto* d = dynamic_cast<const DragDrop*>(&c)) {
        out = {{"stoped", d->stoped}, {"clone", ObjectName(d->clone)}};
        return true;
    }
    return false;
}
