// A scene built in parts (the web page's start): the first frame is the first screen's alone,
// the rest follows over the next frames or at once when something acts on the scene, and the
// scene that results is the one a whole build makes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/AutomationSupport.h"
#include "automation/Dump.h"
#include "automation/Script.h"
#include "automation/ScreenSpace.h"
#include "engine/FrameRecord.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "progression/MainManager.h"

using autotest::Parse;

namespace {

constexpr float kDt = 1.f / 60;

struct Start {
    std::map<std::string, int> stored;
    std::vector<std::string> args;
};

std::unique_ptr<automation::GameSession> Session(const Start& start, bool inParts) {
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = start.stored;
    automation::SessionSetup setup;
    setup.settings = std::move(store);
    setup.restLater = inParts;
    std::vector<std::string> args{"--headless", "--seed", "11", "--today", "2026-05-04"};
    args.insert(args.end(), start.args.begin(), start.args.end());
    auto s = std::make_unique<automation::GameSession>(Parse(args), std::move(setup));
    EXPECT_TRUE(s->Start()) << s->Error();
    return s;
}

std::string Num(float v) {
    std::ostringstream out;
    out << std::round(v * 1000) / 1000;
    return out.str();
}

// Every object, shown or not, in scene order, with what decides its place, look and wiring.
void Walk(const engine::GameObject& o, std::vector<std::string>& out) {
    std::string line = o.Path() + (o.ActiveSelf() ? "" : " (hidden)");
    const engine::Vector3 p = o.LocalPosition(), k = o.LocalScale();
    line += " at " + Num(p.x) + "," + Num(p.y) + " scale " + Num(k.x) + "," + Num(k.y);
    if (const engine::RectTransform* r = o.Rect())
        line += " rect " + Num(r->AnchoredPosition().x) + "," + Num(r->AnchoredPosition().y) + " " + Num(r->sizeDelta.x) + "x" +
                Num(r->sizeDelta.y) + " anchors " + Num(r->anchorMin.x) + "-" + Num(r->anchorMax.x);
    for (const auto& c : o.Components()) {
        line += std::string(" ") + c->TypeName() + (c->IsEnabled() ? "" : "(off)");
        if (auto* t = dynamic_cast<const engine::Text*>(c.get())) line += "'" + t->text + "'";
        if (auto* i = dynamic_cast<const engine::Image*>(c.get()); i && i->sprite) line += "[" + i->sprite->name + "]";
        if (auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get()); s && s->sprite) line += "[" + s->sprite->name + "]";
    }
    out.push_back(line);
    for (const engine::GameObject* c : o.Children()) Walk(*c, out);
}

std::vector<std::string> Tree(engine::World& w) {
    std::vector<std::string> out;
    for (const engine::GameObject* r : w.Roots()) Walk(*r, out);
    return out;
}

// The first line where two trees part, or "" when they are the same.
std::string FirstDifference(const std::vector<std::string>& whole, const std::vector<std::string>& parts) {
    for (size_t i = 0; i < std::max(whole.size(), parts.size()); ++i) {
        const std::string a = i < whole.size() ? whole[i] : "(nothing)", b = i < parts.size() ? parts[i] : "(nothing)";
        if (a != b) return "line " + std::to_string(i) + ":\n  whole: " + a + "\n  parts: " + b;
    }
    return "";
}

std::vector<std::string> Lines(const nlohmann::json& dump) {
    std::vector<std::string> out;
    std::istringstream in(dump.dump(1));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<float> Drawn(engine::World& w) {
    engine::FrameRecord r;
    engine::RecordFrame(w, r);
    return r.ops;
}

// The player starts at the first bonus level of that kind (the tests of the kinds' turns use it).
Start AtBonus(const std::string& component) { return {autotest::StartAt(component), {}}; }

const std::vector<std::pair<const char*, Start>>& Starts() {
    static const std::vector<std::pair<const char*, Start>> starts = {
        {"a first visit", {}},
        {"a player at level 12", {{{"SAVELEVEL", 11}}, {}}},
        {"right to left", {{}, {"--lang", "ar"}}},
        {"a wide screen", {{}, {"--screen", "1920x1080"}}},
    };
    return starts;
}

// One run from the start: what each of its first frames drew and how many bonus levels the
// scene held after it, then the whole scene and, two seconds on, the dump. One session at a
// time: the scene's singletons belong to the first scene built.
struct Played {
    std::vector<std::vector<float>> drawn;
    std::vector<int> bonusLevels;
    std::vector<std::string> tree;
    std::vector<std::string> dump;
};

constexpr int kFrames = 15;

Played Play(const Start& start, bool inParts, const std::function<void(automation::GameSession&)>& act = {}) {
    Played r;
    auto s = Session(start, inParts);
    for (int i = 0; i < kFrames; ++i) {
        s->Frame(kDt);
        if (i == 0 && act) act(*s);
        r.drawn.push_back(Drawn(s->world()));
        r.bonusLevels.push_back(s->mainManager()->bonusLevels->ChildCount());
    }
    r.tree = Tree(s->world());
    for (int i = 0; i < 120; ++i) s->Frame(kDt);
    r.dump = Lines(s->Dump());
    return r;
}

TEST(SceneRest, TheFirstFrameIsTheWholeScenesAndTheRestEndsAsAWholeBuild) {
    for (const auto& [name, start] : Starts()) {
        SCOPED_TRACE(name);
        const Played whole = Play(start, false), parts = Play(start, true);
        const int bonusLevels = whole.bonusLevels[0];
        ASSERT_GT(bonusLevels, 20);
        // The first frame is drawn before the bonus levels exist, and draws what a whole scene
        // draws; so does every frame after it.
        EXPECT_EQ(parts.bonusLevels[0], 0);
        for (int i = 0; i < kFrames; ++i) EXPECT_EQ(parts.drawn[i], whole.drawn[i]) << "frame " << i + 1;
        // The rest comes in parts, a frame each, without anything asking for it.
        const int built = static_cast<int>(std::find(parts.bonusLevels.begin(), parts.bonusLevels.end(), bonusLevels) -
                                           parts.bonusLevels.begin());
        EXPECT_GT(built, 3) << "built in parts, not all in the second frame";
        EXPECT_LT(built, kFrames - 1);
        EXPECT_EQ(FirstDifference(whole.tree, parts.tree), "");
        EXPECT_EQ(FirstDifference(whole.dump, parts.dump), "");
    }
}

// A script step, a key, a dump or a bonus level on the first screen: the whole scene is there
// for it, in the frame it acts in.
TEST(SceneRest, WhatActsOnTheSceneHasItAllBuiltFirst) {
    struct Case {
        const char* name;
        Start start;
        // Acts on the session right after its first frame.
        std::function<void(automation::GameSession&)> act;
    };
    auto script = [](const std::string& line) {
        return [line](automation::GameSession& s) {
            autotest::QueueScript(s, line);
            s.Frame(kDt);
        };
    };
    const std::vector<Case> cases = {
        // The calendar control at the top left: today's puzzle may be of a bonus kind.
        {"a tap on the daily puzzle", {}, [script](automation::GameSession& s) {
             engine::GameObject* control = s.world().FindPath("Canvas/HUD/dailyButton");
             ASSERT_TRUE(control && control->ActiveInHierarchy());
             const engine::Vector2 p = automation::FromEngineScreen(control->Position().xy(), s.world().screenHeight);
             script("0 tap " + std::to_string(p.x) + " " + std::to_string(p.y))(s);
         }},
        {"a script that has yet to act", {}, script("0.5 ads never")},
        {"the Tab key", {}, [](automation::GameSession& s) { s.Frame(kDt, {"tab"}); }},
        {"a dump", {}, [](automation::GameSession& s) { s.Dump(); }},
        {"a bonus level to start with", AtBonus("DrawScript"), [](automation::GameSession&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played whole = Play(c.start, false, c.act), parts = Play(c.start, true, c.act);
        EXPECT_EQ(parts.bonusLevels[0], whole.bonusLevels[0]);
        // The same scene, and the same play from it on.
        for (int i = 0; i < kFrames; ++i) EXPECT_EQ(parts.drawn[i], whole.drawn[i]) << "frame " << i + 1;
        EXPECT_EQ(FirstDifference(whole.tree, parts.tree), "");
        EXPECT_EQ(FirstDifference(whole.dump, parts.dump), "");
    }
}

}  // namespace
