#include "scene/GameScene.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/Content.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "input/CanvasFingerGo.h"
#include "input/FingerGo.h"
#include "input/InputController.h"
#include "input/Pointing.h"
#include "kinds/LevelKind.h"
#include "presentation/CardFit.h"
#include "presentation/FailView.h"
#include "presentation/WinView.h"
#include "presentation/GridFit.h"
#include "presentation/Guide.h"
#include "presentation/Words.h"
#include "presentation/PopIn.h"
#include "presentation/ScreenFit.h"
#include "presentation/WideField.h"
#include "presentation/ScaleAtStart.h"
#include "presentation/ScalePingPong.h"
#include "presentation/ScreenShotMaker.h"
#include "progression/MainManager.h"
#include "progression/StarCount.h"
#include "progression/Status.h"
#include "scene/DailyScene.h"
#include "scene/KeysScene.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiBuilder.h"
#include "scene/ServicesScene.h"
#include "services/Language.h"
#include "services/VideoScript.h"

using namespace engine;

namespace {

using namespace palette;
// The game screen's own colours.
const Color kSky = Color::Rgb255(150, 214, 255);
const Color kRed = Color::Rgb255(236, 72, 80);
const Color kOrange = Color::Rgb255(255, 152, 40);

using Ui = UiBuilder;
constexpr float kHudControl = PlayLayout::kHudControl;

// The game camera; ScreenFit gives it its size and place for the screen's shape.
ScreenFit* BuildCamera(World& world) {
    GameObject* cam = world.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->background = kSky;
    auto* fit = cam->AddComponent<ScreenFit>();
    fit->camera = camera;
    cam->AddComponent<ScreenShotMaker>();
    return fit;
}

// The level being played, which the guidance line and the pop-in follow.
const GameObject* PlayedLevel() { return MainManager::_instance ? MainManager::_instance->curLevelObj : nullptr; }

// The HUD band along the top: the hint control at the left, the level label with the level's
// guidance line under it in the middle, the stars at the right (the settings control goes under
// them). Children are pinned to the band's sides, so they keep to the play area's corners.
GameObject* BuildHud(const Ui& ui, GameObject* canvas, MainManager* mm) {
    GameObject* hud = ui.Rect("HUD", canvas, {0, PlayLayout::kReferenceHeight / 2 - PlayLayout::kHudHeight / 2},
                              {PlayLayout::kReferenceWidth, PlayLayout::kHudHeight});
    constexpr float kRowY = 40;  // the pills' centre, 110 below the band's top

    GameObject* pill = ui.RoundedPanel("LevelPill", hud, {0, kRowY}, {460, 120}, kWhite, 60);
    Text* level = ui.Label("levelLabel", pill, {0, 0}, {440, 110}, Tr("hud.level", {{"n", "1"}}), 64, kInk);
    mm->levelLabel = level->gameObject();
    // What the level asks, in one line under the label (room kept for it in the HUD band).
    Text* guide = ui.Label("guideText", hud, {0, kRowY - 110}, {760, 70}, "", 48, kInk);
    guide->gameObject()->AddComponent<Guide>()->currentLevel = PlayedLevel;

    GameObject* stars = ui.RoundedPanel("StarsPill", hud, {0, 0}, {250, 100}, kWhite, 50);
    ui.Pin(stars, {1, 0.5f}, {-165, kRowY});
    Image* starIcon = ui.Picture("StarIcon", stars, {-75, 0}, {76, 76}, ui.Emoji("star", "\u2B50"));
    Text* count = ui.Label("Stars", stars, {35, 0}, {150, 90}, "0", 52, kInk);
    auto* starCount = count->gameObject()->AddComponent<StarCount>();
    starCount->flyLayer = canvas;
    starCount->icon = starIcon->gameObject();
    starCount->starSprite = starIcon->sprite;
    stars->AddComponent<MirrorInRtl>();

    // Controls in the HUD are at least kHudControl across: 44 points on a phone.
    GameObject* hint = ui.Button("hintButton", hud, {0, 0}, {250, kHudControl}, kYellow, "", 0, "MainManager.TakeHint",
                                 [mm] { mm->TakeHint(); });
    ui.Pin(hint, {0, 0.5f}, {165, kRowY});
    // Bulb, word and video badge side by side, each inside the pill.
    ui.Picture("Bulb", hint, {-82, 0}, {60, 60}, ui.Emoji("light_bulb", "\U0001F4A1"));
    ui.Label("Text", hint, {6, 0}, {110, 90}, Tr("hud.hint"), 42, kInk);
    ui.Picture("Video", hint, {88, 0}, {40, 40}, ui.Emoji("television", "\U0001F4FA"));
    hint->AddComponent<ScalePingPong>();
    hint->AddComponent<MirrorInRtl>();
    hint->SetActive(false);
    mm->hintButton = hint;
    // Right to left, the hint goes to the right and the stars to the left.
    hud->AddComponent<MirrorInRtl>();
    return hud;
}

// The status panel: picture, title, percentage and the fill bar.
void BuildStatus(const Ui& ui, GameObject* canvas, MainManager* mm, const std::vector<const Sprite*>& pictures) {
    GameObject* panel = ui.RoundedPanel("status", canvas, {0, 230}, {900, 340}, kWhite, 48);
    ui.Label("Caption", panel, {80, 110}, {600, 60}, Tr("iq.caption"), 40, kMuted);
    Image* pic = ui.Picture("StatusImage", panel, {-320, 0}, {200, 200}, pictures.empty() ? nullptr : pictures[0]);
    Text* title = ui.Label("StatusTitle", panel, {80, 35}, {600, 100}, Tr("title.baby"), 76, kInk);
    GameObject* back = ui.RoundedPanel("StatusBar", panel, {80, -80}, {600, 70}, kPale, 35);
    GameObject* fillObj = ui.Rect("StatusFill", back, {0, 0}, {600, 70});
    Image* fill = ui.Panel(fillObj, kGreen, 35);
    fill->filled = true;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    Image* shine = ui.Panel(ui.Rect("StatusShine", back, {0, 0}, {600, 70}), kYellow, 35);
    shine->filled = true;
    shine->fillMethod = Image::FillMethod::Horizontal;
    shine->raycastTarget = false;
    shine->gameObject()->SetActive(false);
    Text* percent = ui.Label("StatusPercent", back, {0, 0}, {600, 70}, Tr("iq.percent", {{"n", "0"}}), 46, kInk);
    GameObject* badge = ui.RoundedPanel("NewTitle", panel, {-300, 150}, {280, 76}, kYellow, 38);
    ui.Label("Text", badge, {0, 0}, {270, 70}, Tr("iq.new_title"), 42, kInk);
    badge->SetActive(false);

    panel->AddComponent<MirrorInRtl>();
    auto* status = panel->AddComponent<Status>();
    status->_curImageStatus = pic;
    status->_curTextStatus = title;
    status->_curPerStatus = percent;
    status->_curFillInd = fill;
    status->shine = shine;
    status->newTitle = badge;
    status->_emojiStatus = pictures;
    panel->SetActive(false);
    mm->status = panel;
}

// The win and fail banners are built at a fifth of their size: the flow grows them to scale 5.
// The fail banner is lower, so that it leaves room for the marked field under it.
GameObject* Banner(const Ui& ui, GameObject* canvas, const std::string& name, Color c, const std::string& textId,
                   float grownHeight = 260, float fontSize = 150) {
    constexpr float kGrown = 5, kWidth = 920;
    GameObject* b = ui.RoundedPanel(name, canvas, {0, 610}, {kWidth / kGrown, grownHeight / kGrown}, c,
                                    std::min(20.f, grownHeight / kGrown / 2));
    // The label is laid out at full size and scaled down, so it is sharp once the banner has grown.
    Text* label = ui.Label("Text", b, {0, 1}, {kWidth, grownHeight}, Tr(textId), fontSize, kWhite, Color::Rgb255(0, 0, 0, 0.3f));
    label->gameObject()->SetLocalScale({0.2f, 0.2f, 1});
    b->SetActive(false);
    return b;
}

void BuildOutcomeControls(const Ui& ui, GameObject* canvas, MainManager* mm) {
    const Vector2 at{0, -330}, size{560, 180};
    // The first pop grows them in from this scale.
    const Vector3 start{0.6f, 0.6f, 1};
    auto next = [mm] { mm->NextLevel(); };

    mm->nextButton = ui.Button("nextButton", canvas, at, size, kGreen, Tr("outcome.next"), 80, "MainManager.NextLevel", next);
    // The fail screen's control a little shorter: the marked field keeps more of the height.
    mm->restartButton = ui.Button("restartButton", canvas, at, {size.x, 170}, kOrange, Tr("outcome.try_again"), 72,
                                  "MainManager.Restart", [mm] { mm->Restart(); });
    mm->adNextButton = ui.Button("adNextButton", canvas, at, size, kPurple, "", 0, "MainManager.GetIQ30",
                                 [mm] { mm->GetIQ30(); });
    mm->adNextButton2 = ui.Button("adNextButton2", canvas, at, size, kPurple, "", 0, "MainManager.GetIQ50",
                                  [mm] { mm->GetIQ50(); });
    for (auto [o, text] : {std::pair{mm->adNextButton, "30"}, std::pair{mm->adNextButton2, "50"}}) {
        ui.Picture("Video", o, {-180, 0}, {96, 96}, ui.Emoji("television", "\U0001F4FA"));
        ui.Label("Text", o, {50, 0}, {380, 150}, Tr("outcome.iq_plus", {{"n", text}}), 76, kWhite, Color::Rgb255(0, 0, 0, 0.25f));
        o->AddComponent<MirrorInRtl>();
    }
    mm->noThanksAd = ui.Button("noThanksAd", canvas, {0, -540}, {420, 160}, Color::Rgb255(110, 120, 150, 0.85f),
                               Tr("common.no_thanks"), 50, "MainManager.NextLevel", next);
    // The restart control is shown without a pop, so it keeps its full size.
    for (GameObject* o : {mm->nextButton, mm->adNextButton, mm->adNextButton2}) {
        o->SetLocalScale(start);
        o->SetActive(false);
    }
    mm->restartButton->SetActive(false);
    mm->noThanksAd->SetActive(false);
}

// The three particle bursts: two on every win, one at every promotion.
void BuildEffects(const Ui& ui, GameObject* canvas, MainManager* mm) {
    GameObject* fier = ui.Rect("fier", canvas, {0, 0}, {0, 0});
    // The first two flank the banners at their height of 610. The third is over the status
    // picture: the panel's centre (0, 230) plus the picture's offset (-320, 0) gives (-320, 230),
    // so moving either of those means moving this too.
    const Vector2 at[3] = {{-300, 610}, {300, 610}, {-320, 230}};
    for (int i = 0; i < 3; ++i) {
        GameObject* o = ui.Rect("Fier" + std::to_string(i), fier, at[i], {10, 10});
        auto* ps = o->AddComponent<ParticleSystem>();
        if (i == 2) {
            ps->count = 30;
            ps->speed = 600;
            ps->colors = {kYellow, Color::Rgb255(255, 240, 160), kOrange};
        }
    }
    mm->fier = fier;
}

void BuildBonusOffer(const Ui& ui, GameObject* canvas, MainManager* mm) {
    GameObject* panel = ui.FullScreen("bonusLevelPanel", canvas);
    ui.Panel(panel, Color::Rgb255(20, 24, 48, 0.7f), 0);
    GameObject* card = ui.RoundedPanel("Card", panel, {0, 80}, {860, 980}, kWhite, 60);
    card->AddComponent<ScaleAtStart>();
    card->AddComponent<CardFit>();
    ui.Label("Title", card, {0, 380}, {800, 120}, Tr("bonus.title"), 84, kPurple);
    ui.Picture("Gift", card, {0, 120}, {300, 300}, ui.Emoji("wrapped_gift", "\U0001F381"));
    ui.Label("Subtitle", card, {0, -110}, {800, 120}, Tr("bonus.subtitle"), 44, kInk);
    GameObject* accept = ui.Button("Accept", card, {0, -320}, {600, 170}, kGreen, "", 0,
                                   "MainManager.TakeBonusLevel", [mm] { mm->TakeBonusLevel(); });
    ui.Picture("Video", accept, {-200, 0}, {96, 96}, ui.Emoji("television", "\U0001F4FA"));
    ui.Label("Text", accept, {50, 0}, {420, 150}, Tr("bonus.play"), 80, kWhite, Color::Rgb255(0, 0, 0, 0.25f));
    accept->AddComponent<ScalePingPong>();
    accept->AddComponent<MirrorInRtl>();
    ui.Button("NoThanks", panel, {0, -560}, {420, 160}, Color::Rgb255(110, 120, 150, 0.9f), Tr("common.no_thanks"), 50,
              "MainManager.NoThanksBonusLevel", [mm] { mm->NoThanksBonusLevel(); });
    panel->SetActive(false);
    mm->bonusLevelPanel = panel;
}

void BuildPointers(const Ui& ui, World& world, GameObject* canvas, MainManager* mm) {
    world.AddSortingLayer("OnTop");
    // Each pointer stands where its fingertip touches; the hand picture hangs around it.
    GameObject* finger = world.Create("finger");
    finger->AddComponent<FingerGo>();
    // Smaller than the pictures, as large as the tap tutorials' pulse makes it at most.
    finger->SetLocalScale({0.7f, 0.7f, 0.7f});
    const Sprite* handSprite = ui.ctx.Hand();
    GameObject* hand = world.Create("hand", finger);
    const Vector2 offset = pointing::HandOffset(handSprite->WorldSize());
    hand->SetLocalPosition({offset.x, offset.y, 0});
    auto* sr = hand->AddComponent<SpriteRenderer>();
    sr->sprite = handSprite;
    sr->sortingLayer = "OnTop";
    sr->sortingOrder = 10;
    mm->finger = finger;

    constexpr float kCanvasHand = 150;
    GameObject* cf = ui.Rect("canvasFinger", canvas, {0, 0}, {0, 0});
    cf->AddComponent<CanvasFingerGo>();
    Image* img = ui.Picture("hand", cf, pointing::HandOffset({kCanvasHand, kCanvasHand}), {kCanvasHand, kCanvasHand},
                            ui.ctx.Hand());
    img->raycastTarget = false;
    mm->canvasFinger = cf;
}

// Adds up to two copies of simple levels as seasonal levels; nothing in the flow reaches them.
void BuildChristmasLevels(World& world, MainManager* mm) {
    for (int i = 0; i < 2 && i < mm->levels->ChildCount(); ++i) {
        GameObject* copy = world.Instantiate(mm->levels->GetChild(i), mm->christmasLevels);
        copy->name = "Christmas" + std::to_string(i);
        copy->SetActive(false);
    }
}

void FillGuide(World& world, MainManager* mm) {
    GameObject* label = world.FindPath("Canvas/HUD/guideText");
    Guide* guide = label ? label->GetComponent<Guide>() : nullptr;
    if (!guide) return;
    for (GameObject* container : {mm->levels, mm->bonusLevels, mm->christmasLevels})
        for (GameObject* level : container->Children()) {
            if (const LevelKind* kind = LevelKindOfComponent(LevelKindOf(level)))
                guide->lines[level] = kind->guideTextOf ? kind->guideTextOf(level) : kind->guideText;
        }
}

// Whatever isn't in this list counts as a level's own script. An unlisted engine component that
// came first on a level object would be reported as the level's kind, which decides its order and
// guidance, so engine types used on level objects belong here.
bool IsEngineComponent(const std::string& n) {
    static const char* names[] = {"RectTransform", "Canvas",       "CanvasGroup",       "Image",
                                  "Text",          "Button",       "SpriteRenderer",    "LineRenderer",
                                  "ParticleSystem", "BoxCollider", "PolygonCollider2D", "Camera"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* e) { return n == e; });
}

}  // namespace

const std::vector<std::string>& BonusKindOrder() {
    static const std::vector<std::string> order = [] {
        std::vector<std::string> out;
        for (const LevelKind* k : BonusKinds()) out.emplace_back(k->component);
        return out;
    }();
    return order;
}

// The first component that isn't an engine one names the kind, so the level script must be added
// before other scripts on the object. An object with none gives an empty string, which
// OrderBonusLevels treats as one more kind.
std::string LevelKindOf(const GameObject* levelObj) {
    for (auto& c : levelObj->Components())
        if (!IsEngineComponent(c->TypeName())) return c->TypeName();
    return "";
}

void OrderBonusLevels(GameObject* bonusLevels) {
    if (!bonusLevels) return;
    // Kinds in their fixed order, then unknown kinds as they first appear.
    std::vector<std::string> kinds = BonusKindOrder();
    std::map<std::string, std::vector<GameObject*>> byKind;
    for (GameObject* o : bonusLevels->Children()) {
        const std::string k = LevelKindOf(o);
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
        byKind[k].push_back(o);
    }
    std::vector<GameObject*> order;
    // Deals one level of each kind per round. With row levels A1 and A2, one sort level B1 and
    // shadow levels C1 to C3, the result is A1, B1, C1, A2, C2, C3. The loop ends because each
    // child was put in exactly one list and that list's kind is in kinds, so the total reaches
    // ChildCount.
    for (size_t round = 0; order.size() < static_cast<size_t>(bonusLevels->ChildCount()); ++round)
        for (const std::string& k : kinds)
            if (round < byKind[k].size()) order.push_back(byKind[k][round]);
    // Indices are given from 0 upward, so placing level i doesn't disturb the ones already placed
    // before it.
    for (size_t i = 0; i < order.size(); ++i) order[i]->SetSiblingIndex(static_cast<int>(i));
}

MainManager* BuildGameScene(World& world, const content::Content& content, const GameSceneOptions& options) {
    world.MakeCurrent();
    world.BeginBuild();
    language::Start(world, content.texts, options.language, options.preferredLanguages);

    ScreenFit* fit = BuildCamera(world);

    GameObject* canvasObj = world.Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->FitScreen(world.screenWidth, world.screenHeight, world.safeArea);
    fit->canvas = canvas;

    GameObject* mmObj = world.Create("MainManager");
    auto* mm = mmObj->AddComponent<MainManager>();
    mm->canvas = canvas;
    mm->startLevel = options.startLevel;
    mm->video = world.Create("VideoScript")->AddComponent<VideoScript>()->gameObject()->Ref();
    world.Create("InputController")->AddComponent<InputController>();

    mm->fields = world.Create("fields");
    mm->levels = world.Create("levels");
    mm->bonusLevels = world.Create("bonusLevels");
    mm->christmasLevels = world.Create("christmasLevels");
    auto* popIn = world.Create("PopIn")->AddComponent<PopIn>();
    popIn->currentLevel = PlayedLevel;

    SceneContext ctx{world, content, content.pictures};
    ctx.main = mm;
    ctx.canvas = canvasObj;
    const Ui ui{ctx};

    // A soft card behind the playing field.
    GameObject* backdrop = world.Create("FieldBackdrop");
    auto* card = backdrop->AddComponent<SpriteRenderer>();
    card->sprite = ctx.Shape("rounded", PlayLayout::kCardWidth * 100, PlayLayout::kCardHeight * 100);
    card->color = Color(1, 1, 1, 0.35f);
    card->sortingOrder = -100;
    backdrop->SetLocalPosition({0, -0.2f, 0});
    auto* fieldCard = backdrop->AddComponent<FieldCard>();

    fieldCard->tall = card->sprite;
    fieldCard->wide = ctx.Shape("rounded", PlayLayout::kWideCard * 100, PlayLayout::kCardHeight * 100);

    GameObject* board = ui.FullScreen("boardLayer", canvasObj);
    ctx.boardLayer = board;
    fieldCard->roots = {mm->fields, board};
    popIn->boards = {mm->fields, board};

    fit->hud = BuildHud(ui, canvasObj, mm);
    BuildPointers(ui, world, canvasObj, mm);

    GameObject* dark = ui.FullScreen("darkPanel", canvasObj);
    ui.Panel(dark, Color::Rgb255(16, 20, 44, 0.62f), 0);
    dark->SetActive(false);
    mm->darkPanel = dark;

    std::vector<const Sprite*> statusPictures;
    for (const std::string& name : content.status) statusPictures.push_back(ctx.Picture(name));
    BuildStatus(ui, canvasObj, mm, statusPictures);
    mm->greenWin = Banner(ui, canvasObj, "greenWin", kGreen, "outcome.win");
    mm->redFail = Banner(ui, canvasObj, "redFail", kRed, "outcome.fail", FailView::kBannerHeight, 120);
    BuildEffects(ui, canvasObj, mm);
    BuildOutcomeControls(ui, canvasObj, mm);
    BuildBonusOffer(ui, canvasObj, mm);

    // The main sequence's kinds come first in the table; from the first bonus kind on, a scene
    // built in parts leaves the kinds to its rest, in the table's order.
    std::vector<const LevelKind*> laterKinds;
    if (options.buildLevelKinds)
        for (const LevelKind* kind : LevelKinds()) {
            if (options.rest && (kind->bonusTurn >= 0 || !laterKinds.empty())) laterKinds.push_back(kind);
            else kind->build(ctx);
        }
    if (options.addLevels) options.addLevels(ctx);
    // The rating prompt, thank-you and settings panels and the video overlay (built once).
    BuildServicePanels(ctx);
    BuildDailyAndAlbum(ctx, options.today, options.rest != nullptr);
    BuildSaveNotice(ctx);
    BuildKeyFocus(ctx);
    for (GameObject* container : {mm->levels, mm->bonusLevels, mm->christmasLevels})
        for (GameObject* level : container->Children()) level->SetActive(false);
    if (mm->christmasLevels->ChildCount() == 0) BuildChristmasLevels(world, mm);
    OrderBonusLevels(mm->bonusLevels);
    FillGuide(world, mm);
    RefreshTexts(world);  // a language written right to left mirrors the HUD and panels

    // What stands over the field moves with it when the screen's shape moves the field.
    fit->board = board;
    fit->followers = {mm->status,     mm->greenWin,      mm->redFail,      mm->fier,          mm->nextButton,
                      mm->restartButton, mm->adNextButton, mm->adNextButton2, mm->noThanksAd};
    for (const char* path : {"Canvas/dailyStreak", "Canvas/dailyNote"})
        if (GameObject* o = world.FindPath(path)) fit->followers.push_back(o);
    // The settings' wide controls: one a row on a tall screen, two on a wide one.
    if (GameObject* settings = world.FindPath("Canvas/settingsPanel")) {
        auto* grid = settings->AddComponent<GridFit>();
        for (const char* row : {"albumButton", "languageButton", "privacyButton", "dataSettingsButton"})
            if (GameObject* o = settings->Find(row)) grid->cells.push_back(o);
        GameObject* title = settings->Find("Title");
        GameObject* close = settings->Find("SettingsClose");
        if (!grid->cells.empty() && title && close) {
            const float width = settings->Rect()->Size().x, rowWidth = grid->cells[0]->Rect()->Size().x;
            grid->columns = 1;
            grid->wideColumns = 2;
            grid->step = {rowWidth + 40, 170};
            grid->anchor = title;
            grid->below = title->Rect()->AnchoredPosition().y - grid->cells[0]->Rect()->AnchoredPosition().y;
            grid->sides = width - grid->step.x;
            // Measured from the side it was built on: a mirrored card has it on the other.
            grid->corners = {{close, width / 2 - std::abs(close->Rect()->AnchoredPosition().x)}};
        }
    }
    // The cards over the game grow where a wide screen has the room.
    for (const char* path : {"Canvas/settingsPanel", "Canvas/languagePanel", "Canvas/ratingPanel", "Canvas/thankYouPanel",
                             "Canvas/bonusLevelPanel", "Canvas/albumPanel", "Canvas/VideoOverlay/VideoPanel"})
        if (GameObject* o = world.FindPath(path)) fit->panels.push_back(o);
    fit->Capture();

    auto* failView = fit->gameObject()->AddComponent<FailView>();
    failView->fit = fit;
    failView->field = {mm->fields, backdrop};
    failView->level = [mm] { return mm->curLevelObj; };
    failView->board = board;
    failView->banner = mm->redFail;
    failView->status = mm->status;
    failView->restart = mm->restartButton;
    failView->dim = dark->GetComponent<Image>();
    failView->hud = fit->hud->AddComponent<CanvasGroup>();
    failView->statusFade = mm->status->AddComponent<CanvasGroup>();
    mm->onFailScreen = [failView](bool shown) { shown ? failView->Show() : failView->Hide(); };

    auto* winView = fit->gameObject()->AddComponent<WinView>();
    winView->fit = fit;
    winView->field = failView->field;
    winView->level = failView->level;
    winView->board = board;
    winView->banner = mm->greenWin;
    winView->controls = {mm->nextButton, mm->adNextButton, mm->adNextButton2};
    winView->under = mm->noThanksAd;
    winView->offer = [mm] { return mm->WinControl() != mm->nextButton; };
    mm->onWinScreen = [winView](bool shown) { shown ? winView->Show() : winView->Hide(); };

    world.EndBuild();
    // The pointers claim their instances while shown once, then wait hidden for a tutorial.
    mm->finger->SetActive(false);
    mm->canvasFinger->SetActive(false);

    if (SceneRest* rest = options.rest) {
        // Each kind adds to the shared fields, boards and bonus levels only, after what the
        // first screen's part holds there, so its objects land where a whole build puts them.
        for (const LevelKind* kind : laterKinds)
            rest->Add([c = ctx, kind]() mutable {
                c.world.BeginBuild();
                kind->build(c);
                for (GameObject* level : c.main->bonusLevels->Children()) level->SetActive(false);
                c.world.EndLaterBuild();
            });
        rest->Add([c = ctx, mm] {
            OrderBonusLevels(mm->bonusLevels);
            FillGuide(c.world, mm);
            FinishDailyAndAlbum(c);
        });
        mm->buildBonusLevels = [rest] { rest->Finish(); };
    }
    return mm;
}

void SceneRest::BuildNext() {
    if (Done()) return;
    // Counted first: a part that fails is not run again.
    std::function<void()> part = std::move(parts_[next_++]);
    part();
}

void SceneRest::Finish() {
    while (!Done()) BuildNext();
}
