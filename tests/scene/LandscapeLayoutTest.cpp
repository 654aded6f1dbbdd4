// The two arrangements of the game screen as a player sees them: on a tall or square screen
// the play area is a portrait column at most 3:4 wide with the HUD above the field; on a wide
// one the field takes the height, its pictures at least as large as a portrait screen of that
// height shows them, and the HUD stands in columns beside it. The window may change between
// them while a level is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../automation/AutomationSupport.h"
#include "automation/Dump.h"
#include "automation/GameSession.h"
#include "automation/Script.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "input/CanvasFingerGo.h"
#include "input/Pointing.h"
#include "levels/drag/DragDrop.h"
#include "levels/lines/LevelManager.h"
#include "engine/Settings.h"
#include "engine/platform/SimulatedAds.h"
#include "kinds/LevelKind.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"
#include "support/LayoutCheck.h"

namespace {

using layoutcheck::Box;
using nlohmann::json;

// A session on the third level (past the first tutorials, the hint offered), a few frames in.
json LevelDump(int width, int height, const std::string& lang = "en") {
    automation::SessionSetup setup;
    setup.settings = std::make_unique<engine::MemorySettings>();
    setup.scene.startLevel = 3;
    automation::GameSession s(autotest::Parse({"--headless", "--screen", std::to_string(width) + "x" + std::to_string(height),
                                               "--seed", "3", "--lang", lang, "--frames", "90"}),
                              std::move(setup));
    EXPECT_TRUE(s.Start());
    while (!s.Done()) s.Frame(1.f / 60);
    return automation::DumpState(s.world(), 0);
}

// The HUD's drawn parts by path.
std::map<std::string, Box> HudParts(const json& d) {
    std::map<std::string, Box> parts;
    for (const auto& o : d["objects"])
        if (layoutcheck::Sized(o) && o.contains("color") && layoutcheck::Under(o["path"], "Canvas/HUD"))
            parts[o["path"]] = layoutcheck::BoxOf(o);
    return parts;
}

// The largest picture of the level in the field (world pictures and the boards' pieces).
double PictureSize(const json& d) {
    double most = 0;
    for (const auto& o : d["objects"]) {
        const std::string path = o["path"];
        const bool onField = path.rfind("fields/", 0) == 0 || path.rfind("Canvas/boardLayer/", 0) == 0;
        if (onField && layoutcheck::Sized(o) && o.contains("sprite"))
            most = std::max(most, layoutcheck::BoxOf(o).Height());
    }
    return most;
}

struct Wide {
    const char* name;
    int width, height;
    bool landscape;
};

class ScreenArrangement : public ::testing::TestWithParam<Wide> {};

TEST_P(ScreenArrangement, PortraitKeepsItsColumnAtMostThreeToFourAndLandscapeSetsTheHudBesideTheField) {
    const Wide s = GetParam();
    const json d = LevelDump(s.width, s.height);
    Box card;
    ASSERT_TRUE(layoutcheck::Find(d, "FieldBackdrop", card));
    const auto parts = HudParts(d);
    ASSERT_TRUE(parts.count("Canvas/HUD/LevelPill") && parts.count("Canvas/HUD/StarsPill") &&
                parts.count("Canvas/HUD/hintButton") && parts.count("Canvas/HUD/settingsButton"));
    const Box hud = layoutcheck::HudBox(d);
    const double W = s.width, H = s.height;
    if (!s.landscape) {
        // The column: centred, as wide as 3:4 of the height at most, the HUD spanning it above
        // the field.
        const double column = std::min(W, 0.75 * H);
        EXPECT_NEAR((hud.x0 + hud.x1) / 2, W / 2, 2);
        EXPECT_LE(hud.Width(), column + 1);
        EXPECT_GE(hud.Width(), 0.8 * column) << "the HUD keeps to the corners of the play area";
        EXPECT_LE(hud.y1, card.y0 + 1) << "the HUD stands above the field";
        return;
    }
    // Beside the field: each part of the HUD wholly to one side of the field's card, the level's
    // pill at the start of the reading direction, the stars at its end.
    for (const auto& [path, b] : parts)
        EXPECT_TRUE(b.x1 <= card.x0 + 1 || b.x0 >= card.x1 - 1) << path << " " << layoutcheck::Show(b) << " over the field "
                                                                << layoutcheck::Show(card);
    EXPECT_LE(parts.at("Canvas/HUD/LevelPill").x1, card.x0 + 1);
    EXPECT_GE(parts.at("Canvas/HUD/StarsPill").x0, card.x1 - 1);
    EXPECT_GE(card.Height(), 0.8 * H) << "the field takes the height";
    // The pictures at least as large as a portrait screen of the same height shows them.
    const double portrait = PictureSize(LevelDump(s.height * 9 / 16, s.height));
    ASSERT_GT(portrait, 0);
    EXPECT_GE(PictureSize(d), portrait);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenArrangement,
                         ::testing::Values(Wide{"Square1000", 1000, 1000, false}, Wide{"Tablet3x4", 1536, 2048, false},
                                           Wide{"Wider4x5", 1600, 2000, false}, Wide{"Window1280x720", 1280, 720, true},
                                           Wide{"PhoneSideways844x390", 844, 390, true},
                                           Wide{"TabletLandscape", 2048, 1536, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Written right to left, the columns change sides; the field does not move.
TEST(ScreenArrangementRtl, MirrorsTheHudColumnsSideways) {
    const json d = LevelDump(1280, 720, "ar");
    Box card;
    ASSERT_TRUE(layoutcheck::Find(d, "FieldBackdrop", card));
    const auto parts = HudParts(d);
    ASSERT_TRUE(parts.count("Canvas/HUD/LevelPill") && parts.count("Canvas/HUD/StarsPill"));
    EXPECT_GE(parts.at("Canvas/HUD/LevelPill").x0, card.x1 - 1);
    EXPECT_GE(parts.at("Canvas/HUD/hintButton").x0, card.x1 - 1);
    EXPECT_LE(parts.at("Canvas/HUD/StarsPill").x1, card.x0 + 1);
    EXPECT_LE(parts.at("Canvas/HUD/settingsButton").x1, card.x0 + 1);
    EXPECT_NEAR((card.x0 + card.x1) / 2, 640, 2);
}

// A level of a kind with a wide arrangement, as dealt: stored progress or a start level picks it.
struct WideCase {
    const char* name;
    std::map<std::string, int> stored;
    int startLevel;
    const char* component;  // the level's kind
};

std::unique_ptr<automation::GameSession> WideSession(const WideCase& c, int width, int height, int frames = 90) {
    automation::SessionSetup setup;
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = c.stored;
    setup.settings = std::move(store);
    setup.scene.startLevel = c.startLevel;
    auto s = std::make_unique<automation::GameSession>(
        autotest::Parse({"--headless", "--screen", std::to_string(width) + "x" + std::to_string(height), "--seed", "3",
                         "--ads", "never"}),
        std::move(setup));
    EXPECT_TRUE(s->Start()) << s->Error();
    for (int i = 0; i < frames; ++i) s->Frame(1.f / 60);
    return s;
}

// The number of the first line level with three columns (0 when none has).
int FirstThreeColumnLevel() {
    static const int number = [] {
        auto s = WideSession({"Lines", {}, 1, "LevelManager"}, 540, 960, 1);
        const auto& levels = s->mainManager()->levels->Children();
        for (size_t i = 0; i < levels.size(); ++i)
            if (const auto* lm = levels[i]->GetComponent<LevelManager>(); lm && !lm->emojies3.empty())
                return static_cast<int>(i) + 1;
        return 0;
    }();
    return number;
}

class WideFields : public ::testing::TestWithParam<WideCase> {};

// Sideways the field takes the width between the HUD columns and the level's pictures spread
// across it, as large as a portrait screen of the same height shows them or larger.
TEST_P(WideFields, SidewaysTheFieldSpansTheWidthBetweenTheHudColumns) {
    for (const auto& [W, H] : {std::pair{1280, 720}, std::pair{844, 390}, std::pair{1920, 1200}}) {
        SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H));
        WideCase c = GetParam();
        if (c.startLevel < 0) c.startLevel = FirstThreeColumnLevel();
        auto session = WideSession(c, W, H);
        ASSERT_EQ(LevelKindOf(session->mainManager()->curLevelObj), GetParam().component);
        const json d = automation::DumpState(session->world(), 0);
        session.reset();  // one game at a time
        Box card, content;
        ASSERT_TRUE(layoutcheck::Find(d, "FieldBackdrop", card));
        ASSERT_TRUE(layoutcheck::ContentBox(d, {"fields", "Canvas/boardLayer"}, "", content));
        EXPECT_GE(card.Width(), 0.45 * W) << "the field's card " << layoutcheck::Show(card);
        // A board grows as far as the height lets it; line columns, cards and pieces go further.
        EXPECT_GE(content.Width(), 0.65 * card.Width()) << "the pictures " << layoutcheck::Show(content) << " on the card "
                                                        << layoutcheck::Show(card);
        EXPECT_GE(card.Height(), 0.8 * H) << "the field takes the height";
        for (const auto& [path, b] : HudParts(d))
            EXPECT_TRUE(b.x1 <= card.x0 + 1 || b.x0 >= card.x1 - 1) << path << " " << layoutcheck::Show(b) << " over the field";
        const json portrait = automation::DumpState(WideSession(c, H * 9 / 16, H)->world(), 0);
        EXPECT_GE(PictureSize(d), PictureSize(portrait) - 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WideFields,
                         ::testing::Values(WideCase{"Lines", {}, 3, "LevelManager"}, WideCase{"LinesThreeColumns", {}, -1, "LevelManager"},
                                           WideCase{"Memory", {{"SAVELEVEL", 41}, {"SAVEBONUSLEVEL", 3}}, 0, "MemoLevelManager"},
                                           WideCase{"Constructor", {{"SAVELEVEL", 28}, {"SAVEBONUSLEVEL", 6}}, 0,
                                                    "ConstructorLevelManager"},
                                           WideCase{"Row", {{"SAVELEVEL", 4}}, 0, "BonusLevelManager2"},
                                           WideCase{"Sort", {{"SAVELEVEL", 13}, {"SAVEBONUSLEVEL", 1}}, 0, "BonusLevelManager1"},
                                           WideCase{"Shadow", {{"SAVELEVEL", 12}, {"SAVEBONUSLEVEL", 2}}, 0, "ShadowLevelManager"},
                                           WideCase{"Half", {{"SAVELEVEL", 49}, {"SAVEBONUSLEVEL", 5}}, 0, "HalfLevelManager"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A level in play turned sideways and back: its lines stay on their pictures, the pointer on
// the pair it shows, and turned back every picture stands where it stood.
TEST(WideFieldTurn, LinesAndThePointerFollowTheirPicturesAndTurnedBackAllIsAsBefore) {
    ASSERT_GT(FirstThreeColumnLevel(), 0);
    auto s = WideSession({"Lines", {}, FirstThreeColumnLevel(), "LevelManager"}, 540, 960);
    engine::World& w = s->world();
    auto* lm = s->mainManager()->curLevelObj->GetComponent<LevelManager>();
    ASSERT_NE(lm, nullptr);
    ASSERT_FALSE(lm->emojies3.empty()) << "a three-column level";
    ASSERT_TRUE(lm->tutorLine1.Get()) << "its tutorial shows the first chain";
    // One join by hand: the first chain's first line, as the tutorial shows it.
    auto screen = [&](engine::GameObject* o) {
        const engine::Vector2 p = w.MainCamera()->WorldToScreenPoint(o->Position());
        return std::to_string(p.x) + " " + std::to_string(static_cast<float>(w.screenHeight) - p.y);
    };
    std::vector<automation::ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(automation::ParseScript("0 drag " + screen(lm->tutorP1) + " " + screen(lm->tutorP2) + " 0.3\n", cmds, error,
                                        w.screenWidth, w.screenHeight))
        << error;
    for (auto& c : cmds) c.time += w.timeExact();
    s->player().Add(cmds);
    for (int i = 0; i < 60; ++i) s->Frame(1.f / 60);
    ASSERT_EQ(lm->lines.size(), 1u);
    std::map<std::string, engine::Vector3> before;
    for (engine::GameObject* o : lm->currentField->Children()) before[o->name] = o->Position();

    auto onItsPictures = [&](const char* when) {
        auto* lr = lm->lines[0].Get()->GetComponent<engine::LineRenderer>();
        engine::Vector3 a = lm->points1[0]->Position(), b = lm->points2[0]->Position();
        if (a.x > b.x) std::swap(a, b);
        EXPECT_NEAR(lr->positions.front().x, a.x + LevelManager::kLineInset, 1e-3) << when;
        EXPECT_NEAR(lr->positions.front().y, a.y, 1e-3) << when;
        EXPECT_NEAR(lr->positions.back().x, b.x - LevelManager::kLineInset, 1e-3) << when;
        EXPECT_NEAR(lr->positions.back().y, b.y, 1e-3) << when;
        // The tutorial goes on to the chain's second line; its pointer rests by those pictures.
        engine::GameObject* finger = s->mainManager()->finger;
        ASSERT_TRUE(finger->ActiveSelf()) << when;
        const engine::Vector3 f = finger->Position(), a2 = pointing::RestPoint(lm->tutorP2), a3 = pointing::RestPoint(lm->tutorP3);
        const engine::Vector3 d = a3 - a2;
        const float t = std::clamp(((f.x - a2.x) * d.x + (f.y - a2.y) * d.y) / std::max(1e-6f, d.x * d.x + d.y * d.y), 0.f, 1.f);
        const engine::Vector3 nearest = a2 + d * t;
        EXPECT_LT(std::hypot(f.x - nearest.x, f.y - nearest.y), 0.05f)
            << when << ": the pointer at " << f.x << "," << f.y << " off its way from " << a2.x << "," << a2.y << " to " << a3.x << ","
            << a3.y;
    };
    onItsPictures("portrait");
    w.screenWidth = 1280, w.screenHeight = 720;
    s->Frame(1.f / 60);
    int moved = 0;
    for (engine::GameObject* o : lm->currentField->Children()) moved += (o->Position() - before[o->name]).Length() > 0.5f;
    EXPECT_GE(moved, 6) << "the columns spread sideways";
    onItsPictures("sideways");
    w.screenWidth = 540, w.screenHeight = 960;
    s->Frame(1.f / 60);
    for (engine::GameObject* o : lm->currentField->Children())
        EXPECT_LT((o->Position() - before[o->name]).Length(), 1e-4) << o->name << " is back where it stood";
    onItsPictures("turned back");
}

// The video screen sideways: the video takes the height on the left with its title beside it,
// and the close stands at the top right, large enough for a thumb.
TEST(VideoPanelSideways, TheVideoTakesTheHeightWithItsTitleBesideIt) {
    for (const auto& [W, H] : {std::pair{1280, 720}, std::pair{844, 390}}) {
        SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H));
        auto s = WideSession({"Lines", {}, 3, "LevelManager"}, W, H, 30);
        auto* ads = dynamic_cast<engine::SimulatedAds*>(s->world().services().ads.get());
        ASSERT_NE(ads, nullptr);
        ads->SetMode(engine::AdsMode::Available);
        for (int i = 0; i < 120 && !ads->Available(); ++i) s->Frame(1.f / 60);
        ads->Show("RV_HINT");
        for (int i = 0; i < 600 && ads->VideoPhase() != engine::SimulatedAds::Phase::Ended; ++i) s->Frame(1.f / 60);
        ASSERT_EQ(ads->VideoPhase(), engine::SimulatedAds::Phase::Ended);
        for (int i = 0; i < 30; ++i) s->Frame(1.f / 60);
        const json d = automation::DumpState(s->world(), 0);
        const std::string panel = "Canvas/VideoOverlay/VideoPanel/";
        Box frame, title, close;
        ASSERT_TRUE(layoutcheck::Find(d, panel + "VideoFrame", frame));
        ASSERT_TRUE(layoutcheck::Find(d, panel + "Title", title));
        ASSERT_TRUE(layoutcheck::Find(d, panel + "VideoClose", close));
        EXPECT_GE(frame.Height(), 0.7 * H) << "the video " << layoutcheck::Show(frame);
        EXPECT_GE(title.x0, frame.x1) << "the title " << layoutcheck::Show(title) << " beside the video " << layoutcheck::Show(frame);
        EXPECT_GE(close.x0, frame.x1) << "the close " << layoutcheck::Show(close) << " clear of the video";
        EXPECT_LE(close.y1, frame.y0 + 0.2 * H) << "the close at the top";
        EXPECT_GE(std::min(close.Width(), close.Height()), layoutcheck::ThumbSize(d)) << layoutcheck::Show(close);
        for (const std::string& f : layoutcheck::ScreenFaults(d)) ADD_FAILURE() << f;
    }
}

// A drag level's tutorial turned sideways: its pointer shows the same move where the board now
// stands, as the level begun sideways shows it.
TEST(WideFieldTurn, ADragTutorialsPointerShowsItsMoveOnTheTurnedBoard) {
    const WideCase cases[] = {{"Row", {{"SAVELEVEL", 4}}, 0, "BonusLevelManager2"},
                              {"Sort", {{"SAVELEVEL", 13}, {"SAVEBONUSLEVEL", 1}}, 0, "BonusLevelManager1"},
                              {"Shadow", {{"SAVELEVEL", 12}, {"SAVEBONUSLEVEL", 2}}, 0, "ShadowLevelManager"}};
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Vector3 want1, want2;
        {
            auto sideways = WideSession(c, 1280, 720, 5);
            ASSERT_EQ(LevelKindOf(sideways->mainManager()->curLevelObj), c.component);
            const auto* finger = sideways->mainManager()->canvasFinger->GetComponent<CanvasFingerGo>();
            ASSERT_TRUE(finger && finger->gameObject()->ActiveSelf()) << "the tutorial shows its move";
            want1 = finger->point1, want2 = finger->point2;
        }
        auto s = WideSession(c, 540, 960, 5);
        const auto* finger = s->mainManager()->canvasFinger->GetComponent<CanvasFingerGo>();
        ASSERT_TRUE(finger && finger->gameObject()->ActiveSelf());
        EXPECT_GT((finger->point1 - want1).Length(), 5.f) << "the board stands elsewhere upright";
        s->world().screenWidth = 1280, s->world().screenHeight = 720;
        s->Frame(1.f / 60);
        EXPECT_LT((finger->point1 - want1).Length(), 1.f) << "from " << finger->point1.x << "," << finger->point1.y;
        EXPECT_LT((finger->point2 - want2).Length(), 1.f) << "to " << finger->point2.x << "," << finger->point2.y;
    }
}

// The drag copies that follow a pointer which the turn has left past the new screen's edge (the
// autoplayer's drag goes on in the old screen's points): they follow it, as a piece in hand must.
std::vector<std::string> PiecesInHandPastTheEdge(engine::World& w) {
    const engine::Vector2 p = w.input.pointer;
    if (p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(w.screenWidth) && p.y <= static_cast<float>(w.screenHeight)) return {};
    std::vector<std::string> out;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
        if (const auto* d = o->GetComponent<DragDrop>(); d && d->clone.Get()) out.push_back(d->clone.Get()->Path());
        for (engine::GameObject* c : o->Children()) walk(c);
    };
    for (engine::GameObject* r : w.Roots()) walk(r);
    return out;
}

// The window turns between portrait and landscape while each level is played: the level stays
// as it was (same level, same progress), what is drawn follows at once, and the autoplayer,
// pressing where things are drawn, wins a level of every kind without a wrong move.
TEST(ScreenTurns, WhileALevelOfEveryKindIsPlayedTheLevelIsKeptAndWon) {
    automation::SessionSetup setup;
    setup.settings = std::make_unique<engine::MemorySettings>();
    const int levels = 5 * static_cast<int>(BonusKinds().size());
    automation::GameSession s(autotest::Parse({"--headless", "--screen", "540x960", "--seed", "7", "--ads", "never",
                                               "--autoplay", std::to_string(levels)}),
                              std::move(setup));
    ASSERT_TRUE(s.Start());
    MainManager* mm = s.mainManager();
    const struct {
        int width, height;
    } turns[] = {{1280, 720}, {540, 960}, {844, 390}, {390, 844}};
    std::map<std::string, int> won;
    engine::GameObject* level = nullptr;
    int64_t levelFrame = 0;
    int turned = 0, seen = 0;
    while (!s.Done()) {
        s.Frame(1.f / 60);
        engine::World& w = s.world();
        if (mm->curLevelObj != level) {
            level = mm->curLevelObj;
            levelFrame = w.frameCount();
        }
        // Twice in each level: before the first move and in the middle of play.
        const int64_t at = w.frameCount() - levelFrame;
        if (level && (at == 3 || at == 45) && !mm->status->ActiveInHierarchy()) {
            const auto t = turns[turned++ % 4];
            w.screenWidth = t.width;
            w.screenHeight = t.height;
            s.Frame(1.f / 60);
            ASSERT_EQ(mm->curLevelObj, level) << "turning the screen keeps the level";
            const json d = automation::DumpState(w, 0);
            const std::vector<std::string> inHand = PiecesInHandPastTheEdge(w);
            for (const std::string& f : layoutcheck::ScreenFaults(d)) {
                if (std::any_of(inHand.begin(), inHand.end(), [&](const std::string& p) { return f.rfind(p + " ", 0) == 0; }))
                    continue;
                ADD_FAILURE() << t.width << "x" << t.height << " " << LevelKindOf(level) << ": " << f;
            }
        }
        if (s.autoplayer()->Wins() > seen) {
            seen = s.autoplayer()->Wins();
            ++won[LevelKindOf(level)];
        }
    }
    ASSERT_EQ(s.ExitCode(), 0) << s.Error();
    EXPECT_EQ(s.autoplayer()->WrongMoves(), 0);
    EXPECT_EQ(won.size(), LevelKinds().size());
    EXPECT_GT(turned, 2 * levels - 4);
}

}  // namespace
