#include "scene/ServicesScene.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/CardFit.h"
#include "presentation/GridFit.h"
#include "presentation/ScaleAtStart.h"
#include "presentation/ScreenFit.h"
#include "progression/MainManager.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiBuilder.h"
#include "services/AnalyticsManager.h"
#include "services/EscapeKey.h"
#include "services/InteractableLook.h"
#include "services/Language.h"
#include "services/RewardedVideoOverlay.h"
#include "services/SaveNotice.h"
#include "services/SettingScript.h"
#include "services/TapStar.h"
#include "services/ThankYou.h"

using namespace engine;

namespace {

using namespace palette;
const Color kBlue = Color::Rgb255(64, 140, 236);
const Color kDim = Color::Rgb255(16, 20, 44, 0.62f);
const Color kTeal = Color::Rgb255(32, 164, 150);

// The settings and language cards: the title is kept clear of the close control in the
// top right corner, whatever the title's length.
constexpr float kCardWidth = 960, kCardPadding = 60;
// Every control at least 126 across: 44 points on a phone.
constexpr float kCloseSize = 126, kCloseX = kCardWidth / 2 - kCardPadding - kCloseSize / 2;
constexpr float kTitleWidth = 2 * (kCloseX - kCloseSize / 2 - 48);

// Draws above everything else on the canvas, the pointers and the drag copies included.
constexpr int kVideoSortingOrder = 1000;

using Ui = UiBuilder;

// The scene's stand-in rating panel is inactive and has never woken; it leaves the tree now so
// that nothing finds it by name, and goes at the end of the first frame.
GameObject* TakeOutPlaceholder(SceneContext& ctx) {
    GameObject* old = ctx.main->ratingPanel;
    // Cleared first so that MainManager keeps no pointer to an object queued for destruction;
    // BuildServicePanels stores the new prompt there afterwards.
    ctx.main->ratingPanel = nullptr;
    if (!old) return nullptr;
    old->name += " (replaced)";
    old->SetActive(false);
    old->SetParent(nullptr, false);
    ctx.world.Destroy(old);
    return old;
}

GameObject* BuildThankYou(const Ui& ui, GameObject* canvas) {
    GameObject* panel = ui.Dim("thankYouPanel", canvas, Color::Rgb255(20, 24, 48, 0.7f));
    auto* thanks = panel->AddComponent<ThankYou>();
    GameObject* card = ui.RoundedPanel("Card", panel, {0, 80}, {860, 720}, kWhite, 60);
    card->AddComponent<ScaleAtStart>();
    card->AddComponent<CardFit>();
    ui.Label("Title", card, {0, 230}, {800, 110}, Tr("thanks.title"), 84, kInk);
    ui.Picture("Heart", card, {0, 50}, {200, 200}, ui.Emoji("smiling_face_with_hearts", "\U0001F970"));
    ui.Label("Subtitle", card, {0, -110}, {800, 80}, Tr("thanks.subtitle"), 44, kMuted);
    ui.Button("Continue", card, {0, -240}, {480, 140}, kGreen, Tr("thanks.continue"), 64, "ThankYou.RatingClose",
              [thanks] { thanks->RatingClose(); });
    panel->SetActive(false);
    return panel;
}

GameObject* BuildRating(const Ui& ui, GameObject* canvas, GameObject* thanksYou) {
    GameObject* panel = ui.Dim("ratingPanel", canvas, Color::Rgb255(20, 24, 48, 0.7f));
    auto* tap = panel->AddComponent<TapStar>();
    tap->thanksYou = thanksYou;
    GameObject* card = ui.RoundedPanel("Card", panel, {0, 80}, {860, 800}, kWhite, 60);
    card->AddComponent<ScaleAtStart>();
    card->AddComponent<CardFit>();
    ui.Label("Title", card, {0, 290}, {800, 110}, Tr("rate.title"), 80, kInk);
    ui.Label("Subtitle", card, {0, 190}, {800, 80}, Tr("rate.subtitle"), 44, kMuted);
    const Sprite* star = ui.ctx.Shape("star", 128, 128);
    for (int k = 1; k <= 5; ++k) {
        GameObject* s = ui.Rect("Star" + std::to_string(k), card, {(k - 3) * 150.f, 30}, {130, 130});
        auto* img = s->AddComponent<Image>();
        img->sprite = star;
        img->color = kPale;
        // Child 0: the lit picture.
        ui.Picture("Lit", s, {0, 0}, {130, 130}, star, kYellow)->gameObject()->SetActive(false);
        auto* b = s->AddComponent<engine::Button>();
        b->action = "TapStar.Tap(" + std::to_string(k) + ")";
        b->onClick = [tap, k] { tap->Tap(k); };
        tap->stars[k - 1] = s;
    }
    GameObject* rate = ui.Button("RateButton", card, {0, -170}, {480, 140}, kGreen, Tr("rate.rate"), 68, "TapStar.RateMe",
                                 [tap] { tap->RateMe(); });
    rate->AddComponent<CanvasGroup>();
    rate->AddComponent<InteractableLook>();
    tap->RateButton = rate;
    ui.Button("Close", card, {0, -320}, {360, 126}, Color::Rgb255(150, 158, 184), Tr("rate.not_now"), 48, "TapStar.Close",
              [tap] { tap->Close(); });
    panel->SetActive(false);
    return panel;
}

// The list of languages over the settings: one control per language, named in its own words.
LanguageList* BuildLanguageList(const Ui& ui, GameObject* canvas) {
    GameObject* black = ui.Dim("languageBlack", canvas, kDim);
    black->SetActive(false);
    const auto& languages = content::Words::Active().All().languages;
    const int rows = static_cast<int>(languages.size() + 1) / 2;
    constexpr float kRow = 146, kTop = 320;
    GameObject* panel = ui.RoundedPanel("languagePanel", canvas, {0, 0}, {kCardWidth, 300 + rows * kRow}, kWhite, 60);
    auto* list = panel->AddComponent<LanguageList>();
    list->black = black;
    panel->AddComponent<ScaleAtStart>();
    panel->AddComponent<CardFit>()->padding = kCardPadding;
    ui.Label("Title", panel, {0, kTop + 150}, {kTitleWidth, 110}, Tr("settings.language"), 72, kInk);
    ui.CloseButton("LanguageClose", panel, {kCloseX, kTop + 150}, kCloseSize, "LanguageList.Close", [list] { list->Close(); });
    for (size_t i = 0; i < languages.size(); ++i) {
        const std::string code = languages[i].code;
        const Vector2 at{i % 2 == 0 ? -200.f : 200.f, kTop - static_cast<float>(i / 2) * kRow};
        GameObject* b = ui.Button("Lang_" + code, panel, at, {380, 126}, kTeal, languages[i].name, 50,
                                  "LanguageList.Pick(" + code + ")", [list, code] { list->Pick(code); });
        // Each name in its own script, whatever the language in use.
        if (Text* name = b->Find("Label") ? b->Find("Label")->GetComponent<Text>() : nullptr) name->font = languages[i].font;
        list->choices.push_back(b);
    }
    panel->AddComponent<MirrorInRtl>();
    // Two columns on a tall screen, four on a wide one.
    auto* grid = panel->AddComponent<GridFit>();
    grid->cells = list->choices;
    grid->corners = {{panel->Find("LanguageClose"), kCardWidth / 2 - kCloseX}};
    grid->step = {400, kRow};
    grid->anchor = panel->Find("Title");
    grid->below = 160;
    grid->sides = kCardWidth - 2 * 400;
    panel->SetActive(false);
    return list;
}

SettingScript* BuildSettings(const Ui& ui, GameObject* canvas, GameObject* hud, LanguageList* list) {
    GameObject* black = ui.Dim("black", canvas, kDim);
    black->SetActive(false);

    GameObject* panel = ui.RoundedPanel("settingsPanel", canvas, {0, 60}, {kCardWidth, 900}, kWhite, 60);
    auto* settings = panel->AddComponent<SettingScript>();
    settings->black = black;
    settings->spriteVibroOn = ui.Emoji("vibration_mode", "\U0001F4F3");
    settings->spriteVibroOff = ui.Emoji("mobile_phone_off", "\U0001F4F4");
    panel->AddComponent<ScaleAtStart>();
    // After SettingScript, which shows or hides the data-settings control as the panel opens.
    panel->AddComponent<CardFit>()->padding = kCardPadding;
    panel->AddComponent<MirrorInRtl>();
    // From the top, with room between the rows: the title (clear of the close control), the
    // switches with their names, then one wide control a row. CardFit centres it all.
    ui.Label("Title", panel, {0, 0}, {kTitleWidth, 110}, Tr("settings.title"), 80, kInk);
    ui.CloseButton("SettingsClose", panel, {kCloseX, 0}, kCloseSize, "SettingScript.CloseSettings",
                   [settings] { settings->CloseSettings(); });
    constexpr float kSwitchY = -175, kSwitchNameY = -290, kFirstRowY = -440, kRowStep = 170;
    const Vector2 kRowSize{700, 140};

    settings->spriteSoundOn = ui.Emoji("speaker_high_volume", "\U0001F50A");
    settings->spriteSoundOff = ui.Emoji("muted_speaker", "\U0001F507");
    // Three switches in a row, each named under its picture.
    struct Row {
        const char* name;
        const char* label;   // the label object's name
        const char* textId;
        const char* action;
        float x;
        std::function<void()> flip;
    };
    const Row rows[] = {
        {"soundSwitch", "Sound", "settings.sound", "SettingScript.SwitchSound", -250, [settings] { settings->SwitchSound(); }},
        {"musicSwitch", "Music", "settings.music", "SettingScript.SwitchMusic", 0, [settings] { settings->SwitchMusic(); }},
        {"vibroSwitch", "Vibration", "settings.vibration", "SettingScript.SwitchVibro", 250, [settings] { settings->SwitchVibro(); }}};
    for (const Row& r : rows) {
        GameObject* sw = ui.Button(r.name, panel, {r.x, kSwitchY}, {200, 130}, kPale, "", 0, r.action, r.flip);
        Image* icon = ui.Picture("Icon", sw, {0, 0}, {100, 100}, nullptr);
        ui.Label(std::string(r.label) + "Label", panel, {r.x, kSwitchNameY}, {240, 60}, Tr(r.textId), 44, kInk);
        if (r.x < 0) {
            icon->sprite = settings->spriteSoundOn;
            settings->currentImageSound = icon;
        } else if (r.x > 0) {
            icon->sprite = settings->spriteVibroOn;
            settings->currentImageVibro = icon;
        } else {
            icon->sprite = ui.Emoji("musical_notes", "\U0001F3B6");
            settings->currentImageMusic = icon;
            settings->musicOffMark =
                ui.Picture("Off", sw, {34, -30}, {56, 56}, ui.ctx.Shape("cross"), Color::Rgb255(200, 60, 60))->gameObject();
            settings->musicOffMark->SetActive(false);
        }
    }

    // The language: the one in use, in its own words; the control opens the list of them.
    GameObject* lang = ui.Button("languageButton", panel, {0, kFirstRowY}, kRowSize, kTeal, "", 0, "open languages",
                                 [list] { list->gameObject()->SetActive(true); });
    ui.Picture("Globe", lang, {-240, 0}, {84, 84}, ui.Emoji("globe_with_meridians", "🌐"));
    list->current = ui.Label("Name", lang, {40, 0}, {480, 130}, "", 56, kWhite, Color::Rgb255(0, 0, 0, 0.25f));
    list->ShowCurrent();
    lang->AddComponent<MirrorInRtl>();

    ui.Button("privacyButton", panel, {0, kFirstRowY - kRowStep}, kRowSize, kBlue, Tr("settings.privacy"), 56,
              "SettingScript.OpenPrivacyPolicy", [settings] { settings->OpenPrivacyPolicy(); });
    settings->dataSettingsButton =
        ui.Button("dataSettingsButton", panel, {0, kFirstRowY - 2 * kRowStep}, kRowSize, kPurple, Tr("settings.data"), 56,
                  "SettingScript.DataSettingsClickHandler", [settings] { settings->DataSettingsClickHandler(); });
    panel->SetActive(false);

    // The control on the game screen that opens the panel: top right, under the stars.
    constexpr float kSide = PlayLayout::kHudControl;
    GameObject* open = ui.Button("settingsButton", hud, {0, 0}, {kSide, kSide}, kWhite, "", 0,
                                 "open settings", [panel] { panel->SetActive(true); });
    ui.Pin(open, {1, 0.5f}, {-95, -87});
    open->GetComponent<Image>()->cornerRadius = kSide / 2;
    ui.Picture("Gear", open, {0, 0}, {76, 76}, ui.Emoji("gear", "\u2699\uFE0F"));
    return settings;
}

RewardedVideoOverlay* BuildVideoOverlay(const Ui& ui, GameObject* canvas) {
    GameObject* holder = ui.FullScreen("VideoOverlay", canvas);
    auto* sorting = holder->AddComponent<Canvas>();
    sorting->overrideSorting = true;
    sorting->sortingOrder = kVideoSortingOrder;
    auto* overlay = holder->AddComponent<RewardedVideoOverlay>();
    overlay->hintSprite = ui.Emoji("light_bulb", "\U0001F4A1");
    overlay->iqSprite = ui.Emoji("brain", "\U0001F9E0");
    overlay->bonusSprite = ui.Emoji("wrapped_gift", "\U0001F381");

    GameObject* panel = ui.Dim("VideoPanel", holder, Color::Rgb255(8, 8, 16, 0.96f));
    overlay->panel = panel;
    // Wide enough for the word in every language ("WERBUNG", "РЕКЛАМА"), its left edge where it was.
    GameObject* badge = ui.RoundedPanel("AdBadge", panel, {-390, 860}, {200, 70}, kYellow, 20);
    ui.Label("Text", badge, {0, 0}, {180, 70}, Tr("video.badge"), 44, kInk);
    overlay->title = ui.Label("Title", panel, {0, 640}, {960, 200}, "", 62, kWhite);
    GameObject* frame = ui.RoundedPanel("VideoFrame", panel, {0, 40}, {900, 900}, Color::Rgb255(40, 46, 78), 40);
    auto* click = frame->AddComponent<engine::Button>();
    click->action = "RewardedVideoOverlay.Click";
    click->onClick = [overlay] { overlay->Click(); };
    overlay->picture = ui.Picture("Picture", frame, {0, 40}, {440, 440}, overlay->hintSprite);
    ui.Label("Caption", frame, {0, -330}, {860, 90}, Tr("video.caption"), 42, kMuted);
    GameObject* bar = ui.RoundedPanel("Progress", frame, {0, -415}, {820, 18}, Color::Rgb255(255, 255, 255, 0.15f), 9);
    bar->GetComponent<Image>()->raycastTarget = false;
    Image* fill = ui.Panel(ui.Rect("Fill", bar, {0, 0}, {820, 18}), kYellow, 9);
    fill->filled = true;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    overlay->progress = fill;
    GameObject* timer = ui.RoundedPanel("Timer", panel, {430, 860}, {120, 120}, Color::Rgb255(255, 255, 255, 0.15f), 60);
    overlay->countdown = ui.Label("Countdown", timer, {0, 0}, {120, 120}, "3", 64, kWhite);
    overlay->closeButton = ui.CloseButton("VideoClose", panel, {430, 860}, 176, "RewardedVideoOverlay.Close",
                                          [overlay] { overlay->Close(); });
    overlay->closeButton->SetActive(false);
    // Sideways the video takes the height on the left, its title beside it, the badge at its
    // corner and the countdown, then the close, at the screen's top right.
    auto* wide = panel->AddComponent<WidePlaces>();
    wide->places = {{frame, {-520, 0}},   {overlay->title->gameObject(), {520, 60}}, {badge, {-870, 510}},
                    {timer, {912, 457}}, {overlay->closeButton, {912, 457}}};
    panel->SetActive(false);

    GameObject* noVideo = ui.RoundedPanel("NoVideoNote", holder, {0, -640}, {900, 120}, Color::Rgb255(20, 24, 48, 0.88f), 60);
    noVideo->GetComponent<Image>()->raycastTarget = false;
    ui.Label("Label", noVideo, {0, 0}, {880, 110}, Tr("video.none"), 46, kWhite);
    noVideo->SetActive(false);
    overlay->noVideoBox = noVideo;

    auto* key = holder->AddComponent<AdsModeKey>();
    GameObject* box = ui.RoundedPanel("AdsModeNote", holder, {0, -760}, {760, 110}, Color::Rgb255(20, 24, 48, 0.85f), 55);
    box->GetComponent<Image>()->raycastTarget = false;
    key->noteBox = box;
    key->note = ui.Label("Text", box, {0, 0}, {740, 100}, "", 48, kWhite);
    box->SetActive(false);
    return overlay;
}

}  // namespace

void BuildServicePanels(SceneContext& ctx) {
    GameObject* canvas = ctx.canvas;
    if (!canvas || !ctx.main) return;
    if (canvas->Find("settingsPanel")) return;  // built already
    const Ui ui{ctx};

    ctx.world.Create("AnalyticsManager")->AddComponent<AnalyticsManager>();

    // The rating prompt takes the stand-in's place in the drawing order, the thank-you panel
    // right above it.
    const int at = ctx.main->ratingPanel ? ctx.main->ratingPanel->SiblingIndex() : canvas->ChildCount();
    TakeOutPlaceholder(ctx);
    GameObject* thanks = BuildThankYou(ui, canvas);
    GameObject* rating = BuildRating(ui, canvas, thanks);
    rating->SetSiblingIndex(at);
    thanks->SetSiblingIndex(at + 1);
    ctx.main->ratingPanel = rating;

    GameObject* hud = canvas->Find("HUD");
    // The list is built first and put above the settings once they are there.
    LanguageList* languages = BuildLanguageList(ui, canvas);
    SettingScript* settings = BuildSettings(ui, canvas, hud ? hud : canvas, languages);
    languages->black->SetSiblingIndex(canvas->ChildCount() - 1);
    languages->gameObject()->SetSiblingIndex(canvas->ChildCount() - 1);
    RewardedVideoOverlay* video = BuildVideoOverlay(ui, canvas);

    // Escape presses their close controls. The video's comes once it has run (no reward is
    // skipped by a stray key), the bonus offer's "No, thanks" after its first seconds.
    auto* escape = ctx.world.Create("EscapeKey")->AddComponent<EscapeKey>();
    escape->panels = {{settings->gameObject(), settings->gameObject()->Find("SettingsClose")},
                      {languages->gameObject(), languages->gameObject()->Find("LanguageClose")},
                      {rating, rating->Find("Card/Close")},
                      {thanks, thanks->Find("Card/Continue")},
                      {video->panel, video->closeButton}};
    if (GameObject* offer = ctx.main->bonusLevelPanel) escape->panels.push_back({offer, offer->Find("NoThanks")});
}

void BuildSaveNotice(SceneContext& ctx) {
    GameObject* canvas = ctx.canvas;
    if (!canvas || canvas->Find("saveNotice")) return;
    const Ui ui{ctx};
    constexpr float w = SaveNotice::kWidth, h = SaveNotice::kHeight;
    GameObject* holder = ui.Rect("saveNotice", canvas, {0, 0}, {w, h});
    auto* notice = holder->AddComponent<SaveNotice>();
    GameObject* banner = ui.FullScreen("Banner", holder);
    ui.Panel(banner, Color::Rgb255(20, 24, 48, 0.9f), 30)->raycastTarget = false;
    // The labels stretch with the banner; SaveNotice lays them out for the screen's shape.
    notice->title = ui.Label("Title", banner, {0, 0}, {0, 0}, Tr("save.not_saved"), 38, kYellow);
    notice->reason = ui.Label("Reason", banner, {0, 0}, {0, 0}, Tr("save.why.other"), 30, kWhite);
    notice->reason->bold = false;
    notice->Place();
    banner->SetActive(false);
    notice->banner = banner;
    holder->SetSiblingIndex(canvas->ChildCount() - 1);
}
