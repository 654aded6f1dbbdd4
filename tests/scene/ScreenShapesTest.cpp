// The one layout rule at every screen shape: the autoplayer wins two levels of every kind while
// each level and each win screen is checked from dumps (on screen, clear of the HUD, the field's
// content evenly inside its card), then every panel is opened and checked the same way.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../automation/AutomationSupport.h"
#include "automation/Dump.h"
#include "automation/GameSession.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "engine/platform/SimulatedAds.h"
#include "kinds/LevelKind.h"
#include "presentation/ScreenFit.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"
#include "services/PictureAlbum.h"
#include "support/LayoutCheck.h"

namespace {

using layoutcheck::Box;
using nlohmann::json;

struct Shape {
    const char* name;
    int width, height;
    double thumb = 0;  // the least a HUD control measures, in pixels, where not a phone's
};

class ScreenShapes : public ::testing::TestWithParam<Shape> {
protected:
    json Dump() { return automation::DumpState(session->world(), 0); }

    // Faults of this moment, each line prefixed with what was on screen.
    void Check(const std::string& when, const std::vector<std::string>& faults) {
        for (const std::string& f : faults) {
            if (reported.count(when + f)) continue;
            reported[when + f] = true;
            ADD_FAILURE() << GetParam().name << ", " << when << ": " << f;
        }
    }

    // The field card holds the level's pictures, pieces, cards and boards with even margins.
    std::vector<std::string> FieldFaults(const json& d, engine::GameObject* level) {
        Box card, content;
        if (!layoutcheck::Find(d, "FieldBackdrop", card)) return {"no field card"};
        if (!layoutcheck::ContentBox(d, {"fields", level->Path(), "Canvas/boardLayer"}, "", content))
            return {"nothing on the field"};
        const double unit = layoutcheck::Scale(d) * 192;  // pixels per world unit
        std::vector<std::string> faults = layoutcheck::MarginFaults("field card", card, content, 0.2 * unit, 0.3 * unit);
        // A drawing lies on its own sheet of paper, which lies on the card.
        Box paper, drawing;
        if (layoutcheck::Find(d, level->Path() + "/Paper", paper)) {
            if (!layoutcheck::ContentBox(d, {level->Path()}, level->Path() + "/Paper", drawing)) return {"no drawing"};
            for (const std::string& f : layoutcheck::MarginFaults("paper", paper, drawing, 0.1 * unit, 1.5 * unit))
                faults.push_back(f);
        }
        return faults;
    }

    // The win screen's controls cover no picture of the won field.
    static std::vector<std::string> ControlsClearOfTheField(const json& d) {
        std::vector<std::string> faults;
        for (const char* c : {"Canvas/nextButton", "Canvas/adNextButton", "Canvas/adNextButton2", "Canvas/noThanksAd"}) {
            Box control;
            if (!layoutcheck::Find(d, c, control)) continue;
            for (const auto& o : d["objects"]) {
                const std::string path = o["path"];
                if (!layoutcheck::Sized(o) || !o.contains("color") || layoutcheck::IsPointer(path)) continue;
                if (path.rfind("Canvas", 0) == 0 ? !layoutcheck::Under(path, "Canvas/boardLayer")
                                                 : path.rfind("FieldBackdrop", 0) == 0)
                    continue;
                if (o.value("alpha", 1.0) <= 0 || !o.value("renderer_enabled", true)) continue;
                const Box b = layoutcheck::BoxOf(o);
                if (layoutcheck::Overlap(b, control))
                    faults.push_back(std::string(c) + " " + layoutcheck::Show(control) + " covers " + path + " " +
                                     layoutcheck::Show(b));
            }
        }
        return faults;
    }

    std::unique_ptr<automation::GameSession> session;
    std::map<std::string, bool> reported;
};

TEST_P(ScreenShapes, EveryLevelKindAndPanelFitsTheScreenAndAutoplayWinsTwoOfEach) {
    const Shape shape = GetParam();
    automation::SessionSetup setup;
    // A store that cannot save: its notice shows all along and must keep clear of everything.
    auto store = std::make_unique<engine::MemorySettings>();
    store->trouble = engine::Settings::Trouble::DiskFull;
    setup.settings = std::move(store);
    const std::string notice = "Canvas/saveNotice/Banner";
    // Without videos every level ending in 5 or 0 is a bonus level: 70 levels hold each of the
    // seven bonus kinds twice.
    const int levels = 10 * static_cast<int>(BonusKinds().size());
    session = std::make_unique<automation::GameSession>(
        autotest::Parse({"--headless", "--screen", std::to_string(shape.width) + "x" + std::to_string(shape.height),
                         "--seed", "5", "--ads", "never", "--autoplay", std::to_string(levels)}),
        std::move(setup));
    ASSERT_TRUE(session->Start());
    MainManager* mm = session->mainManager();
    ASSERT_EQ(session->world().screenWidth, shape.width);

    std::map<std::string, int> wins;
    engine::GameObject* level = nullptr;
    int64_t levelFrame = 0;
    bool winChecked = false;
    int winScreens = 0;
    int seen = 0;
    while (!session->Done()) {
        session->Frame(1.f / 60);
        const int64_t f = session->world().frameCount();
        if (mm->curLevelObj != level) {
            level = mm->curLevelObj;
            levelFrame = f;
        }
        // The level as dealt, before the first move; then the win screen once it has grown in.
        if (level && f == levelFrame + 2) {
            const json d = Dump();
            const std::string what = LevelKindOf(level) + " " + level->name;
            Check(what, layoutcheck::ScreenFaults(d, shape.thumb));
            Check(what, FieldFaults(d, level));
            Check(what, layoutcheck::ClearOfEverything(d, notice));
        }
        // Each win screen once its control is in: the pop that brings it in is finished at once
        // (the autoplayer would press it sooner).
        if (!mm->nextButton->ActiveInHierarchy()) winChecked = false;
        else if (!winChecked) {
            winChecked = true;
            ++winScreens;
            session->world().tweens.KillAll(mm->nextButton);
            mm->nextButton->SetLocalScale(engine::Vector3::One() * ScreenFit::OutcomeGrowth(session->world()));
            const json d = Dump();
            Check("win screen", layoutcheck::ScreenFaults(d, shape.thumb));
            Check("win screen", layoutcheck::ClearOfEverything(d, notice));
            Check("win screen of " + LevelKindOf(level) + " " + level->name, ControlsClearOfTheField(d));
        }
        if (session->autoplayer()->Wins() > seen) {
            seen = session->autoplayer()->Wins();
            ++wins[LevelKindOf(level)];
        }
    }
    ASSERT_EQ(session->ExitCode(), 0) << session->Error();
    EXPECT_EQ(wins.size(), LevelKinds().size());
    for (const auto& [kind, n] : wins) EXPECT_GE(n, 2) << kind;

    EXPECT_GE(winScreens, levels - 1) << "each win screen was looked at";

    // Every panel and card over the level, each alone.
    engine::World& w = session->world();
    struct Panel {
        const char* path;
        const char* card;    // whose children keep even margins
        const char* corner;  // a control in the card's corner, left out of the margins
    };
    const Panel panels[] = {
        {"Canvas/settingsPanel", "Canvas/settingsPanel", "Canvas/settingsPanel/SettingsClose"},
        {"Canvas/languagePanel", "Canvas/languagePanel", "Canvas/languagePanel/LanguageClose"},
        {"Canvas/ratingPanel", "Canvas/ratingPanel/Card", ""},
        {"Canvas/thankYouPanel", "Canvas/thankYouPanel/Card", ""},
        {"Canvas/bonusLevelPanel", "Canvas/bonusLevelPanel/Card", ""},
        {"Canvas/albumPanel", "Canvas/albumPanel/Card", "Canvas/albumPanel/Card/AlbumClose"},
    };
    const double k = layoutcheck::Scale(Dump());
    for (const Panel& p : panels) {
        engine::GameObject* o = w.FindPath(p.path);
        ASSERT_NE(o, nullptr) << p.path;
        o->SetActive(true);
        for (int i = 0; i < 60; ++i) session->Frame(1.f / 60);
        const json d = Dump();
        Check(p.path, layoutcheck::ScreenFaults(d, shape.thumb));
        Check(p.path, layoutcheck::ClearOfEverything(d, notice));
        if (p.card) {
            Box card, content;
            ASSERT_TRUE(layoutcheck::Find(d, p.card, card)) << p.card;
            ASSERT_TRUE(layoutcheck::ContentBox(d, {p.card}, p.corner, content)) << p.card;
            // A card grown on a wide screen keeps its margins grown with it.
            double grown = 1;
            for (const auto& o : d["objects"])
                if (o["path"] == p.card) grown = o["scale"][0].get<double>();
            Check(p.path, layoutcheck::MarginFaults(p.card, card, content, 24 * k * grown, 12 * k * grown));
        }
        o->SetActive(false);
        session->Frame(1.f / 60);
    }

    // The video over everything, once its close control is offered.
    auto* ads = dynamic_cast<engine::SimulatedAds*>(w.services().ads.get());
    ASSERT_NE(ads, nullptr);
    ads->SetMode(engine::AdsMode::Available);
    for (int i = 0; i < 120 && !ads->Available(); ++i) session->Frame(1.f / 60);
    ads->Show("RV_HINT");
    for (int i = 0; i < 600 && ads->VideoPhase() != engine::SimulatedAds::Phase::Ended; ++i) session->Frame(1.f / 60);
    ASSERT_EQ(ads->VideoPhase(), engine::SimulatedAds::Phase::Ended);
    session->Frame(1.f / 60);
    // The hint control's pulse scales it; measure it at rest.
    w.tweens.KillAll(mm->hintButton);
    mm->hintButton->SetLocalScale(engine::Vector3::One());
    const json d = Dump();
    Box close;
    ASSERT_TRUE(layoutcheck::Find(d, "Canvas/VideoOverlay/VideoPanel/VideoClose", close)) << "the video's close control";
    Check("video", layoutcheck::ScreenFaults(d, shape.thumb));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{"Phone9x16", 1080, 1920}, Shape{"Phone9x20", 1080, 2400},
                                           Shape{"Phone1170x2532", 1170, 2532}, Shape{"Tablet3x4", 1536, 2048, 88},
                                           Shape{"TabletLandscape", 2048, 1536, 88}, Shape{"Landscape16x9", 1920, 1080},
                                           Shape{"VeryNarrow", 600, 2000}, Shape{"Small360x640", 360, 640},
                                           Shape{"Window1280x720", 1280, 720}, Shape{"PhoneSideways844x390", 844, 390},
                                           Shape{"Window720x1280", 720, 1280}, Shape{"Window540x960", 540, 960},
                                           Shape{"Square1000", 1000, 1000, 44}, Shape{"Phone390x844", 390, 844},
                                           Shape{"SmallestWindow270x480", 270, 480}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The HUD's pills hold their pictures and words inside them, the hint control's video badge too.
TEST(HudPills, KeepEverythingTheyShowInside) {
    automation::SessionSetup setup;
    setup.settings = std::make_unique<engine::MemorySettings>();
    setup.scene.startLevel = 3;  // past the tutorial, which hides the hint
    automation::GameSession s(autotest::Parse({"--headless", "--seed", "1", "--frames", "120"}), std::move(setup));
    ASSERT_TRUE(s.Start());
    while (!s.Done()) s.Frame(1.f / 60);
    ASSERT_TRUE(s.mainManager()->hintButton->ActiveInHierarchy()) << "a video is ready, so the hint is offered";
    // The pulse of the hint control scales it with its children; measure it at rest.
    s.mainManager()->hintButton->SetLocalScale({1, 1, 1});
    const json d = automation::DumpState(s.world(), 0);
    for (const char* pill : {"Canvas/HUD/LevelPill", "Canvas/HUD/StarsPill", "Canvas/HUD/hintButton"}) {
        Box card, content;
        ASSERT_TRUE(layoutcheck::Find(d, pill, card)) << pill;
        ASSERT_TRUE(layoutcheck::ContentBox(d, {pill}, "", content)) << pill;
        for (const std::string& f : layoutcheck::MarginFaults(pill, card, content, 4, 80)) ADD_FAILURE() << f;
    }
}

}  // namespace

namespace {

// A fresh player's session at a screen shape in a language, for 60 frames.
std::unique_ptr<automation::GameSession> SessionAt(const char* screen, const char* lang) {
    automation::SessionSetup setup;
    setup.settings = std::make_unique<engine::MemorySettings>();
    return std::make_unique<automation::GameSession>(
        autotest::Parse({"--headless", "--screen", screen, "--lang", lang, "--seed", "1", "--frames", "60"}),
        std::move(setup));
}

// The settings card's close control keeps to the card's corner at the end a reader starts
// from, in a language written either way, in portrait and turned sideways.
TEST(SettingsClose, StaysInTheCornerInBothDirections) {
    for (const char* screen : {"390x844", "844x390"})
        for (const char* lang : {"en", "ar"}) {
            SCOPED_TRACE(std::string(screen) + " " + lang);
            auto session = SessionAt(screen, lang);
            ASSERT_TRUE(session->Start());
            automation::GameSession& s = *session;
            s.world().FindPath("Canvas/settingsPanel")->SetActive(true);
            while (!s.Done()) s.Frame(1.f / 60);
            const json d = automation::DumpState(s.world(), 0);
            Box card, close;
            ASSERT_TRUE(layoutcheck::Find(d, "Canvas/settingsPanel", card));
            ASSERT_TRUE(layoutcheck::Find(d, "Canvas/settingsPanel/SettingsClose", close));
            const double quarter = card.Width() / 4;
            if (std::string(lang) == "ar") EXPECT_LT(close.x1, card.x0 + quarter) << "on the card's left";
            else EXPECT_GT(close.x0, card.x1 - quarter) << "on the card's right";
            EXPECT_GE(close.x0, card.x0);
            EXPECT_LE(close.x1, card.x1);
        }
}

}  // namespace

namespace {

// The album card reads from the side its language starts at: in Arabic a whole mirror of the
// English card (the close, each row's title, pictures and bar, the pager and its arrow keys).
TEST(AlbumCard, ReadsFromTheStartInBothDirections) {
    for (const char* screen : {"390x844", "844x390"})
        for (const char* lang : {"en", "ar"}) {
            SCOPED_TRACE(std::string(screen) + " " + lang);
            const bool rtl = std::string(lang) == "ar";
            auto session = SessionAt(screen, lang);
            ASSERT_TRUE(session->Start());
            automation::GameSession& s = *session;
            engine::GameObject* keeper = s.world().FindPath("PictureAlbum");
            auto* album = keeper ? keeper->GetComponent<PictureAlbum>() : nullptr;
            ASSERT_NE(album, nullptr);
            // Two of the first theme's pictures found, so its bar is partly filled.
            const album::Theme& theme = album->book->Themes().at(0);
            ASSERT_GE(theme.pictures.size(), 4u);
            album->book->Record(s.world().settings(), {theme.pictures[0], theme.pictures[1]});
            album->Open();
            while (!s.Done()) s.Frame(1.f / 60);
            const json d = automation::DumpState(s.world(), 0);
            const std::string card = "Canvas/albumPanel/Card";
            Box box, close, row, first, second, title, bar, fill, previous, next;
            ASSERT_TRUE(layoutcheck::Find(d, card, box));
            ASSERT_TRUE(layoutcheck::Find(d, card + "/AlbumClose", close));
            ASSERT_TRUE(layoutcheck::Find(d, card + "/Theme0", row));
            ASSERT_TRUE(layoutcheck::Find(d, card + "/Theme0/Picture0", first));
            ASSERT_TRUE(layoutcheck::Find(d, card + "/Theme0/Picture1", second));
            ASSERT_TRUE(layoutcheck::Find(d, card + "/Theme0/Title", title));
            ASSERT_TRUE(layoutcheck::Find(d, card + "/Theme0/Bar", bar));
            ASSERT_TRUE(layoutcheck::Find(d, card + "/Theme0/Bar/Fill", fill));
            ASSERT_TRUE(layoutcheck::Find(d, card + "/AlbumPrevious", previous));
            ASSERT_TRUE(layoutcheck::Find(d, card + "/AlbumNext", next));
            // Distances from the start edge, so both directions are held to one rule.
            auto fromStart = [&](const Box& outer, const Box& b) { return rtl ? outer.x1 - b.x1 : b.x0 - outer.x0; };
            auto centre = [](const Box& b) { return (b.x0 + b.x1) / 2; };
            auto fromEnd = [&](const Box& outer, const Box& b) { return rtl ? b.x0 - outer.x0 : outer.x1 - b.x1; };
            EXPECT_LT(fromEnd(box, close), box.Width() / 4) << "the close in the far corner, as the settings'";
            EXPECT_GE(close.x0, box.x0);
            EXPECT_LE(close.x1, box.x1);
            EXPECT_LT(fromStart(row, first), fromStart(row, second)) << "pictures run from the start";
            EXPECT_LT(fromStart(row, first), row.Width() / 4);
            EXPECT_LT(fromStart(row, title), fromStart(row, first) + row.Width() / 8) << "the title starts the row";
            EXPECT_LT(rtl ? -(centre(title) - centre(row)) : centre(title) - centre(row), 0) << "on the start half";
            EXPECT_NEAR(fromStart(bar, fill), 0, 1.5) << "the bar fills from its start";
            EXPECT_NEAR(fill.Width(), bar.Width() * 2 / theme.pictures.size(), 2);
            EXPECT_LT(fromStart(box, previous), fromStart(box, next)) << "the previous page at the start";
            for (const auto& o : d["objects"]) {
                if (o["path"] == card + "/AlbumPrevious/Label") EXPECT_EQ(o.value("text", ""), rtl ? ">" : "<");
                if (o["path"] == card + "/AlbumNext/Label") EXPECT_EQ(o.value("text", ""), rtl ? "<" : ">");
            }
            const auto* words = s.world().FindPath(card + "/Theme0/Title")->GetComponent<engine::Text>();
            ASSERT_NE(words, nullptr);
            EXPECT_EQ(words->align, rtl ? engine::Text::Align::Right : engine::Text::Align::Left);
            // The arrow key that points at the next page's control turns to it.
            ASSERT_GT(album->PageCount(), 1);
            s.Frame(1.f / 60, {rtl ? "left" : "right"});
            s.Frame(1.f / 60);
            EXPECT_EQ(album->Page(), 1);
            s.Frame(1.f / 60, {rtl ? "right" : "left"});
            s.Frame(1.f / 60);
            EXPECT_EQ(album->Page(), 0);
        }
}

}  // namespace
