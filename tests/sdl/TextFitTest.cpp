// Every text fits its control or card in every language at several screen shapes: each panel is
// shown in turn (the labels whose text changes take each of their texts), drawn by the window
// backend, and the dump's drawn text sizes are held to their boxes. A text may be drawn a little
// smaller to fit, never so small that a child cannot read it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "automation/Dump.h"
#include "content/Content.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/sdl/SdlBackend.h"
#include "input/InputController.h"
#include "presentation/Words.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"
#include "scene/ServicesScene.h"

using namespace engine;
using nlohmann::json;

namespace {

struct Shape {
    const char* name;
    int width, height;
};

// Shrunk below this, a label is too small for its place.
constexpr double kSmallest = 0.6;

const content::Content& Content() {
    static const content::Content c = content::LoadContent(FP_CONTENT_DIR);
    return c;
}

class TextFit : public ::testing::TestWithParam<Shape> {
protected:
    // The faults of the labels on screen now, each named once per language.
    void CheckDrawn(const std::string& lang, const std::string& when) {
        backend.Draw(*world);
        const json d = automation::DumpState(*world, 0);
        for (const json& o : d["objects"]) {
            if (!o.contains("text_size") || o.value("text", "").empty()) continue;
            const GameObject* obj = world->FindPath(o["path"].get<std::string>());
            if (!obj || !obj->ActiveInHierarchy()) continue;
            ++checked;
            const double w = o["text_size"][0], h = o["text_size"][1], bw = o["text_box"][0], bh = o["text_box"][1];
            const double scale = o["text_scale"];
            std::string fault;
            if (w > bw + 1.5 || h > bh + 1.5)
                fault = "is " + std::to_string(int(w)) + "x" + std::to_string(int(h)) + " in a box of " +
                        std::to_string(int(bw)) + "x" + std::to_string(int(bh));
            else if (o.value("text_word", 0.0) > bw + 1.5)
                fault = "breaks a word of " + std::to_string(int(o["text_word"].get<double>())) +
                        " px across lines in a box " + std::to_string(int(bw)) + " wide";
            else if (scale < kSmallest)
                fault = "had to be drawn at " + std::to_string(int(scale * 100)) + "% of its size to fit";
            if (fault.empty()) continue;
            const std::string key = lang + o["path"].get<std::string>() + o["text"].get<std::string>();
            if (!reported.insert(key).second) continue;
            ADD_FAILURE() << GetParam().name << ", " << lang << ", " << when << ": " << o["path"].get<std::string>()
                          << " \"" << o["text"].get<std::string>() << "\" " << fault;
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(1.f / 60);
    }
    // Shows the objects (and their parents), lets them grow in, checks, hides them again.
    void Show(const std::string& lang, const std::vector<std::string>& paths,
              const std::function<void()>& each = nullptr, const std::vector<std::string>& ids = {},
              const std::string& label = "") {
        std::vector<GameObject*> shown;
        auto showAll = [&] {
            for (const std::string& p : paths) {
                GameObject* o = world->FindPath(p);
                if (!o) continue;  // a panel this build does not have
                for (GameObject* a = o; a; a = a->Parent())
                    if (!a->ActiveSelf()) {
                        a->SetActive(true);
                        shown.push_back(a);
                    }
            }
        };
        showAll();
        Frames(90);
        // A scene without levels hides what only a level shows (the HINT control): show it again.
        showAll();
        // FP_TEXT_SHOTS=DIR keeps a picture of each panel in each language, to look at.
        if (const char* dir = std::getenv("FP_TEXT_SHOTS")) {
            std::string name = paths.front().substr(paths.front().rfind('/') + 1);
            backend.SaveScreenshot(std::string(dir) + "/" + GetParam().name + "_" + lang + "_" + name + ".png");
            backend.Draw(*world);
            backend.Present();
        }
        if (ids.empty()) {
            CheckDrawn(lang, paths.front());
        } else {
            Text* t = world->FindPath(label) ? world->FindPath(label)->GetComponent<Text>() : nullptr;
            ASSERT_NE(t, nullptr) << label;
            for (const std::string& id : ids) {
                SetText(t, id);
                CheckDrawn(lang, paths.front() + " with " + id);
            }
        }
        if (each) each();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) (*it)->SetActive(false);
    }

    SdlBackend backend;
    std::unique_ptr<World> world;
    std::set<std::string> reported;
    int checked = 0;
};

std::vector<std::string> IdsStarting(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& [id, text] : Content().texts.table.at("en"))
        if (id.rfind(prefix, 0) == 0) out.push_back(id);
    return out;
}

TEST_P(TextFit, EveryTextFitsItsBoxInEveryLanguage) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlOptions so;
    so.width = GetParam().width;
    so.height = GetParam().height;
    so.hidden = true;
    so.vsync = false;
    so.stillLayer = false;
    std::string error;
    ASSERT_EQ(backend.Init(so, error), SdlBackend::InitResult::Ok) << error;

    ASSERT_GE(Content().texts.languages.size(), 13u);
    for (const content::Language& lang : Content().texts.languages) {
        SCOPED_TRACE(lang.code);
        InputController::ClearSubscribers();
        world.reset();
        world = std::make_unique<World>();
        world->MakeCurrent();
        backend.UpdateScreenSize(*world);
        // Past the first tutorials, which keep the HINT control hidden.
        auto store = std::make_unique<MemorySettings>();
        store->values = {{"SAVELEVEL", 5}};
        world->SetSettings(std::move(store));
        world->services().ads = std::make_unique<SimulatedAds>(AdsMode::Never);
        GameSceneOptions o;
        o.language = lang.code;
        o.addLevels = [](SceneContext& ctx) { BuildServicePanels(ctx); };
        BuildGameScene(*world, Content(), o);
        Frames(60);
        ASSERT_EQ(content::Words::Active().Code(), lang.code);

        Show(lang.code, {"Canvas/HUD/hintButton"}, nullptr, IdsStarting("guide."), "Canvas/HUD/guideText");
        Show(lang.code, {"Canvas/status", "Canvas/greenWin", "Canvas/nextButton", "Canvas/noThanksAd",
                         "Canvas/status/NewTitle"},
             nullptr, IdsStarting("title."), "Canvas/status/StatusTitle");
        Show(lang.code, {"Canvas/status", "Canvas/adNextButton2"});
        Show(lang.code, {"Canvas/redFail", "Canvas/restartButton"});
        Show(lang.code, {"Canvas/settingsPanel", "Canvas/settingsPanel/dataSettingsButton"});
        Show(lang.code, {"Canvas/languagePanel"});
        Show(lang.code, {"Canvas/ratingPanel"});
        Show(lang.code, {"Canvas/thankYouPanel"});
        Show(lang.code, {"Canvas/bonusLevelPanel", "Canvas/bonusLevelPanel/NoThanks"});
        Show(lang.code, {"Canvas/albumPanel"});
        Show(lang.code, {"Canvas/VideoOverlay/VideoPanel", "Canvas/VideoOverlay/NoVideoNote"}, nullptr,
             IdsStarting("video.for_"), "Canvas/VideoOverlay/VideoPanel/Title");
        Show(lang.code, {"Canvas/saveNotice/Banner"}, nullptr, IdsStarting("save.why."), "Canvas/saveNotice/Banner/Reason");
    }
    EXPECT_GT(checked, 13 * 60) << "too few labels were drawn and checked";
    InputController::ClearSubscribers();
    world.reset();
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextFit,
                         ::testing::Values(Shape{"Phone540x960", 540, 960}, Shape{"Phone720x1280", 720, 1280},
                                           Shape{"TallPhone720x1600", 720, 1600},
                                           Shape{"Landscape1280x720", 1280, 720}, Shape{"Small360x640", 360, 640}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
