/*
 * Builds the daily puzzle's control, win line and note, and the picture album with its entry in
 * the settings panel. The work has two stages: BuildDailyAndAlbum creates the objects and wires
 * their callbacks, then FinishDailyAndAlbum fills in what depends on the levels and the content.
 * The second stage finds its targets by object name, so those names must agree with the first.
 * What the callbacks need is captured by value, because the scene context is gone by the time they
 * run.
 */
#include "scene/DailyScene.h"

#include <map>
#include <set>
#include <string>

#include "content/Content.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "kinds/LevelKind.h"
#include "presentation/CardFit.h"
#include "presentation/GridFit.h"
#include "presentation/ScaleAtStart.h"
#include "presentation/ScreenFit.h"
#include "progression/DailyPuzzle.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiBuilder.h"
#include "services/EscapeKey.h"
#include "services/InteractableLook.h"
#include "services/PictureAlbum.h"
#include "services/SettingScript.h"

using namespace engine;
using namespace palette;

namespace {

using Ui = UiBuilder;

const Color kOrange = Color::Rgb255(255, 152, 40);

// Every picture some level shows.
std::set<std::string> UsedPictures(const content::Content& c) {
    // Different kinds may name the same picture; the set returned below drops the repeats.
    std::vector<std::string> names;
    for (const LevelKind* k : LevelKinds())
        if (k->pictures) k->pictures(c, names);
    return {names.begin(), names.end()};
}

// The daily puzzle's kinds: those of the table of kinds that the scene has, in the table's
// order, then any other kind of level object the scene holds, as it first appears.
std::vector<std::string> KindsOf(const MainManager* mm) {
    // First collects the kinds found in the scene, then orders them: if the levels show C, X, A
    // and the table lists A, B, C, the result is A, C, X. Both level containers must exist, as
    // neither is tested for null.
    std::vector<std::string> present, kinds;
    for (const GameObject* container : {mm->levels, mm->bonusLevels})
        for (const GameObject* level : container->Children()) {
            // An empty name means the object is no level of a known kind, so it is passed over.
            const std::string k = LevelKindOf(level);
            if (!k.empty() && std::find(present.begin(), present.end(), k) == present.end()) present.push_back(k);
        }
    for (const LevelKind* k : LevelKinds())
        if (std::find(present.begin(), present.end(), k->component) != present.end()) kinds.push_back(k->component);
    for (const std::string& k : present)
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
    return kinds;
}

void BuildControl(const Ui& ui, GameObject* hud, DailyPuzzle* daily) {
    // Top left, under the hint control, as the settings control is under the stars.
    constexpr float kSide = PlayLayout::kHudControl;
    GameObject* b = ui.Button("dailyButton", hud, {0, 0}, {kSide, kSide}, kWhite, "", 0, "DailyPuzzle.Tap",
                              [daily] { daily->Tap(); });
    ui.Pin(b, {0, 0.5f}, {95, -87});
    // A radius of half the side turns the square button into a circle.
    b->GetComponent<Image>()->cornerRadius = kSide / 2;
    daily->control = b;
    daily->dailySprite = ui.Emoji("calendar", "\U0001F4C5");
    daily->backSprite = ui.Emoji("left_arrow", "\u2B05\uFE0F");
    daily->icon = ui.Picture("Icon", b, {0, 4}, {74, 74}, daily->dailySprite);
    GameObject* done = ui.RoundedPanel("Done", b, {40, 40}, {50, 50}, kGreen, 25);
    // The badge overlaps the control; without this it would take the taps that land on it.
    done->GetComponent<Image>()->raycastTarget = false;
    ui.Picture("Check", done, {0, 0}, {32, 32}, ui.ctx.Shape("check"), kWhite);
    done->SetActive(false);
    daily->doneBadge = done;
    GameObject* streak = ui.RoundedPanel("Streak", b, {0, -52}, {84, 44}, kOrange, 22);
    streak->GetComponent<Image>()->raycastTarget = false;
    ui.Picture("Flame", streak, {-20, 0}, {32, 32}, ui.Emoji("fire", "\U0001F525"));
    daily->streakText = ui.Label("Count", streak, {14, 0}, {48, 40}, "0", 32, kWhite);
    streak->SetActive(false);
    daily->streakBadge = streak;
}

void BuildWinLineAndNote(const Ui& ui, GameObject* canvas, DailyPuzzle* daily) {
    // Between the status panel and the next control.
    GameObject* line = ui.RoundedPanel("dailyStreak", canvas, {0, -95}, {620, 90}, kOrange, 45);
    line->GetComponent<Image>()->raycastTarget = false;
    ui.Picture("Flame", line, {-250, 0}, {60, 60}, ui.Emoji("fire", "\U0001F525"));
    daily->winStreakText = ui.Label("Text", line, {30, 0}, {520, 80}, "", 50, kWhite, Color::Rgb255(0, 0, 0, 0.25f));
    // Starts hidden and without text; the component shows it through the pointer stored next.
    line->SetActive(false);
    daily->winStreak = line;

    GameObject* note = ui.RoundedPanel("dailyNote", canvas, {0, 560}, {900, 110}, Color::Rgb255(20, 24, 48, 0.88f), 55);
    note->GetComponent<Image>()->raycastTarget = false;
    daily->noteText = ui.Label("Text", note, {0, 0}, {880, 100}, "", 44, kWhite);
    note->SetActive(false);
    daily->note = note;
    // Under the win and fail screens and every panel.
    if (GameObject* dark = canvas->Find("darkPanel")) note->SetSiblingIndex(dark->SiblingIndex());
}

constexpr int kRowsPerPage = 6;
// Seven pictures of 80, placed 100 apart from -360 to 240, end at 280 and so stay clear of the
// badge, which begins at 357.
constexpr int kPicturesPerRow = 7;

// Creates a fixed set of rows that the album reuses for each page, so texts start empty and
// pictures without a sprite. The panel is returned hidden.
PictureAlbum* BuildAlbumPanel(const Ui& ui, GameObject* canvas) {
    GameObject* panel = ui.Dim("albumPanel", canvas, Color::Rgb255(20, 24, 48, 0.7f));
    // The component sits on an object of its own, so hiding the panel does not deactivate it.
    auto* album = ui.ctx.world.Create("PictureAlbum")->AddComponent<PictureAlbum>();
    album->panel = panel;

    GameObject* card = ui.RoundedPanel("Card", panel, {0, 0}, {960, 1560}, kWhite, 60);
    card->AddComponent<ScaleAtStart>();
    card->AddComponent<CardFit>();
    // Written right to left, the card reads from its right: the close in that corner, each row's
    // title, pictures and bar starting there, the previous page on that side.
    card->AddComponent<MirrorInRtl>();
    ui.Label("Title", card, {0, 700}, {700, 110}, Tr("album.title"), 80, kInk);
    ui.CloseButton("AlbumClose", card, {390, 690}, 130, "PictureAlbum.Close", [album] { album->Close(); });
    album->summary = ui.Label("Summary", card, {0, 610}, {880, 90}, "", 34, kMuted);

    constexpr float kRowHeight = 190, kTop = 470;
    // Row centres run from 470 down to -480 in steps of 190; with a height of 170 that leaves 20
    // between rows.
    for (int i = 0; i < kRowsPerPage; ++i) {
        PictureAlbum::Row row;
        row.root = ui.RoundedPanel("Theme" + std::to_string(i), card, {0, kTop - i * kRowHeight}, {880, 170}, kPale, 30);
        row.root->GetComponent<Image>()->raycastTarget = false;
        row.root->AddComponent<MirrorInRtl>();
        row.title = ui.Label("Title", row.root, {-150, 48}, {520, 60}, "", 42, kInk);
        row.title->align = Text::Align::Left;
        row.count = ui.Label("Count", row.root, {300, 48}, {200, 60}, "", 40, kInk);
        row.count->align = Text::Align::Right;
        GameObject* bar = ui.RoundedPanel("Bar", row.root, {-20, 2}, {800, 18}, kWhite, 9);
        bar->GetComponent<Image>()->raycastTarget = false;
        // Its length is the share found, from the bar's start (PictureAlbum::Fill).
        row.fill = ui.Panel(ui.Rect("Fill", bar, {0, 0}, {800, 18}), kGreen, 9);
        row.fill->raycastTarget = false;
        for (int k = 0; k < kPicturesPerRow; ++k)
            row.pictures.push_back(
                ui.Picture("Picture" + std::to_string(k), row.root, {-360 + k * 100.f, -48}, {80, 80}, nullptr));
        GameObject* badge = ui.RoundedPanel("Badge", row.root, {395, 2}, {76, 76}, kYellow, 38);
        badge->GetComponent<Image>()->raycastTarget = false;
        ui.Picture("Medal", badge, {0, 0}, {60, 60}, ui.Emoji("sports_medal", "\U0001F3C5"));
        badge->SetActive(false);
        row.badge = badge;
        album->rows.push_back(row);
    }
    // 470 - 6 * 190 + 50 gives -620, which is 140 below the centre of the last row.
    const float pagerY = kTop - kRowsPerPage * kRowHeight + 50;
    album->previous = ui.Button("AlbumPrevious", card, {-300, pagerY}, {200, 130}, kPurple, "<", 60,
                                "PictureAlbum.PreviousPage", [album] { album->PreviousPage(); });
    album->pageLabel = ui.Label("Page", card, {0, pagerY}, {300, 80}, "1 / 1", 46, kInk);
    album->next = ui.Button("AlbumNext", card, {300, pagerY}, {200, 130}, kPurple, ">", 60,
                            "PictureAlbum.NextPage", [album] { album->NextPage(); });
    // One column of themes on a tall screen, two on a wide one, the pager under them.
    auto* grid = card->AddComponent<GridFit>();
    // The cells go in page order, the same order as album->rows, so theme i stays in cell i when
    // the grid changes its columns.
    for (const PictureAlbum::Row& row : album->rows) grid->cells.push_back(row.root);
    grid->columns = 1;
    grid->wideColumns = 2;
    // A column step is the row's width of 880 plus a gap of 40.
    grid->step = {920, kRowHeight};
    grid->anchor = card->Find("Title");
    // The distances handed to the grid are taken from the single-column layout above: 230 from the
    // title to the first row, and 40 of card width beyond one column step. Moving the title, the
    // rows or the card means changing these too.
    grid->below = 700 - kTop;
    grid->sides = 960 - grid->step.x;
    // The close control's centre lies 90 from the card's right edge: half the width of 960, less
    // its x of 390.
    grid->corners = {{card->Find("AlbumClose"), 480 - 390}};
    // Measured from the last row's centre, 140 here, so the pager can keep its distance when the
    // rows are arranged differently.
    const float pagerGap = kTop - (kRowsPerPage - 1) * kRowHeight - pagerY;
    grid->under = {{album->previous, pagerGap}, {album->pageLabel->gameObject(), pagerGap}, {album->next, pagerGap}};
    for (GameObject* b : {album->previous, album->next}) {
        b->AddComponent<CanvasGroup>();
        b->AddComponent<InteractableLook>();
    }
    panel->SetActive(false);
    return album;
}

// The album's pages: its themes and their pictures' sprites.
void FillAlbum(const SceneContext& ctx, PictureAlbum* album) {
    album->book = std::make_shared<const album::Book>(ctx.content.pictures, AlbumThemes(ctx.content));
    // The scene context lives only while the scene is built: the sprites are looked up now.
    auto sprites = std::make_shared<std::map<std::string, const Sprite*>>();
    for (const album::Theme& t : album->book->Themes())
        for (const std::string& p : t.pictures) (*sprites)[p] = ctx.Picture(p);
    album->sprite = [sprites](const std::string& name) -> const Sprite* {
        const auto it = sprites->find(name);
        // A name that belongs to no theme gives null, not a new map entry as operator[] would.
        return it == sprites->end() ? nullptr : it->second;
    };
}

}  // namespace

// Keeps the content's order of themes and of pictures, and drops pictures no level shows, since
// the player could never find them. A theme of 10 pictures with 7 in use gets 7; one with none in
// use stays in the list, empty.
std::vector<album::Theme> AlbumThemes(const content::Content& content) {
    const std::set<std::string> used = UsedPictures(content);
    std::vector<album::Theme> themes;
    for (const auto& [id, pictures] : content.themes) {
        album::Theme t{id, {}};
        for (const std::string& p : pictures)
            if (used.count(p)) t.pictures.push_back(p);
        themes.push_back(std::move(t));
    }
    return themes;
}

// Needs the level objects to exist, because the daily kinds are read from them. It may run again:
// the kinds are then worked out afresh, while an album that already has its book is left alone.
void FinishDailyAndAlbum(const SceneContext& ctx) {
    if (!ctx.main) return;
    if (GameObject* o = ctx.world.FindPath("DailyPuzzle"))
        if (auto* daily = o->GetComponent<DailyPuzzle>()) daily->kinds = KindsOf(ctx.main);
    if (GameObject* o = ctx.world.FindPath("PictureAlbum"))
        if (auto* album = o->GetComponent<PictureAlbum>(); album && !album->book) FillAlbum(ctx, album);
}

// Does nothing without a main manager and a canvas. With `later` set, the caller has to run
// FinishDailyAndAlbum itself once the levels are there; until then the album has no book and the
// daily puzzle no kinds from the scene.
void BuildDailyAndAlbum(SceneContext& ctx, int32_t today, bool later) {
    MainManager* mm = ctx.main;
    GameObject* canvas = ctx.canvas;
    if (!mm || !canvas) return;
    const Ui ui{ctx};

    auto* daily = ctx.world.Create("DailyPuzzle")->AddComponent<DailyPuzzle>();
    daily->today = today;
    daily->kindOf = [](const GameObject* o) { return LevelKindOf(o); };
    GameObject* hud = canvas->Find("HUD");
    // Without a HUD the control goes straight onto the canvas.
    BuildControl(ui, hud ? hud : canvas, daily);
    BuildWinLineAndNote(ui, canvas, daily);

    PictureAlbum* album = BuildAlbumPanel(ui, canvas);
    album->boards = {mm->fields, canvas->Find("boardLayer")};
    // The instance is looked up at the moment of the win, so a win with no album present is simply
    // not recorded. The assignment replaces a callback set earlier.
    mm->onWin = [] {
        if (PictureAlbum::_instance) PictureAlbum::_instance->RecordWin();
    };
    // The settings panel opens it, from a row above the privacy page's (the card fits its rows).
    if (GameObject* settings = canvas->Find("settingsPanel")) {
        // It takes the language's row; every row from there down moves one row lower.
        GameObject* first = settings->Find("languageButton");
        // Without a language button the new row goes to height 0 with the default size of 620 by
        // 140.
        const float rowY = first ? first->LocalPosition().y : 0, rowStep = 170;
        const Vector2 rowSize = first && first->Rect() ? first->Rect()->Size() : Vector2{620, 140};
        for (GameObject* o : settings->Children()) {
            const Vector3 p = o->LocalPosition();
            // The margin of 1 absorbs rounding in the positions. With the language row at 100,
            // rows at 100 and -70 move to -70 and -240, while one at 270 stays.
            if (p.y <= rowY + 1) o->SetLocalPosition({p.x, p.y - rowStep, p.z});
        }
        auto* script = settings->GetComponent<SettingScript>();
        // Created after the loop, so it is not moved down with the other rows. A tap closes the
        // settings before the album opens, and the album still opens when the panel has no script.
        GameObject* open = ui.Button("albumButton", settings, {0, rowY}, rowSize, kOrange, "", 0,
                                     "PictureAlbum.Open", [script, album] {
                                         if (script) script->CloseSettings();
                                         album->Open();
                                     });
        ui.Picture("Book", open, {-200, 0}, {90, 90}, ui.Emoji("open_book", "📖"));
        ui.Label("Text", open, {40, 0}, {400, 130}, Tr("album.open"), 56, kWhite, Color::Rgb255(0, 0, 0, 0.25f));
        // Takes the language button's place among the siblings too, so the child order keeps
        // matching the rows from top to bottom.
        if (first) open->SetSiblingIndex(first->SiblingIndex());
    }
    if (GameObject* keys = ctx.world.FindPath("EscapeKey"))
        if (auto* escape = keys->GetComponent<EscapeKey>())
            escape->panels.push_back({album->panel, album->panel->Find("Card/AlbumClose")});
    if (!later) FinishDailyAndAlbum(ctx);
}
