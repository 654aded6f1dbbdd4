// The soak: simulated minutes of random taps, drags, key presses and panel presses mixed with the
// autoplayer (which makes wrong moves too), with the line level's and the progression's
// invariants checked after every frame. FP_SOAK_MINUTES sets the length (default 3); the long
// run is FP_SOAK_MINUTES=30 ./unit_tests --gtest_filter='Soak*' (tools/soak.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AutomationSupport.h"
#include "automation/Dump.h"
#include "automation/GameSession.h"
#include "automation/ScreenSpace.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "levels/lines/LevelManager.h"
#include "progression/MainManager.h"
#include "progression/StarCount.h"
#include "progression/Status.h"
#include "scene/GameScene.h"

using namespace engine;
using automation::ScriptCommand;

namespace {

bool Shown(const GameObject* o) { return o && o->ActiveInHierarchy(); }

bool IsInside(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

void Collect(GameObject* o, const std::function<bool(GameObject*)>& keep, std::vector<GameObject*>& out) {
    if (!o->ActiveSelf()) return;
    if (keep(o)) out.push_back(o);
    for (GameObject* c : o->Children()) Collect(c, keep, out);
}

class Soak {
public:
    Soak(automation::GameSession& s, uint64_t seed) : s_(s), w_(s.world()), rng_(seed) {}

    // One frame: maybe some mischief, the frame itself, then every check.
    void Frame() {
        if (s_.player().Idle() && rng_.Value() < kChaos) Mischief();
        s_.Frame(1.f / 60);
        CheckLines();
        CheckProgression();
        CheckWayOn();
    }

    std::set<std::string> kindsSeen, kindsWon;
    int mischief = 0;

private:
    static constexpr float kChaos = 0.04f;  // per idle frame: about one random act every half second

    MainManager* Mm() const { return MainManager::_instance; }

    std::vector<GameObject*> All(const std::function<bool(GameObject*)>& keep) const {
        std::vector<GameObject*> out;
        for (GameObject* r : w_.Roots()) Collect(r, keep, out);
        return out;
    }
    GameObject* Pick(const std::vector<GameObject*>& v) {
        return v.empty() ? nullptr : v[static_cast<size_t>(rng_.Range(0, static_cast<int>(v.size())))];
    }
    Vector2 RandomPoint() {
        return {rng_.Value() * static_cast<float>(w_.screenWidth), rng_.Value() * static_cast<float>(w_.screenHeight)};
    }
    Vector2 At(GameObject* o) { return automation::ScreenPositionOf(w_, *o); }
    void Add(ScriptCommand::Kind kind, Vector2 a, Vector2 b = {}, double seconds = 0, std::string text = "") {
        ScriptCommand c;
        c.kind = kind;
        c.from = a;
        c.to = b;
        c.seconds = seconds;
        c.text = std::move(text);
        s_.player().Add(c);
    }

    void Mischief() {
        ++mischief;
        const int what = rng_.Range(0, 7);
        switch (what) {
            case 0: Add(ScriptCommand::Kind::Tap, RandomPoint()); break;
            case 1: Add(ScriptCommand::Kind::Drag, RandomPoint(), RandomPoint(), rng_.Value() * 0.5); break;
            case 2: {  // a control, any control: hints, videos, settings, ratings, the bonus offer
                GameObject* b = Pick(All([](GameObject* o) { return o->GetComponent<Button>() && Shown(o); }));
                if (b) Add(ScriptCommand::Kind::Tap, At(b));
                break;
            }
            case 3: {  // from one picture of the field to another
                auto pics = All([](GameObject* o) { return o->tag == "Smile" && Shown(o); });
                GameObject* a = Pick(pics);
                GameObject* b = Pick(pics);
                if (a && b) Add(ScriptCommand::Kind::Drag, At(a), At(b), 0.1 + rng_.Value() * 0.3);
                break;
            }
            case 4: {  // a piece onto any slot, or anywhere
                GameObject* a = Pick(All([](GameObject* o) { return Shown(o) && FindHandler<IDragHandler>(o) == o; }));
                GameObject* b = Pick(All([](GameObject* o) { return Shown(o) && FindHandler<IDropHandler>(o) == o; }));
                if (a) Add(ScriptCommand::Kind::Drag, At(a), b && rng_.Value() < 0.8f ? At(b) : RandomPoint(), 0.2);
                break;
            }
            case 5: {
                static const char* keys[] = {"escape", "s", "a", "space"};
                Add(ScriptCommand::Kind::Key, {}, {}, 0, keys[rng_.Range(0, 4)]);
                break;
            }
            default: {  // a quick tap on a picture: selections, pending pictures, memory cards
                GameObject* p = Pick(All([](GameObject* o) { return o->tag == "Smile" && Shown(o); }));
                if (p) Add(ScriptCommand::Kind::Tap, At(p));
                break;
            }
        }
    }

    // The line level's invariants: lines, points1 and points2 run in step; the marked sets mirror
    // exactly the committed lines; a column-f or column-t picture has one line at most, a middle
    // picture one to each side; no two lines join the same two pictures.
    void CheckLines() {
        MainManager* mm = Mm();
        GameObject* level = mm ? mm->curLevelObj : nullptr;
        if (!Shown(level)) return;
        kindsSeen.insert(LevelKindOf(level));
        auto* lm = level->GetComponent<LevelManager>();
        if (!lm) return;
        ASSERT_EQ(lm->lines.size(), lm->points1.size()) << Where();
        ASSERT_EQ(lm->lines.size(), lm->points2.size()) << Where();
        std::set<std::string> f, t, s, pairs;
        std::map<std::string, int> ends;
        for (size_t i = 0; i < lm->lines.size(); ++i) {
            ASSERT_TRUE(lm->lines[i].Get()) << "a committed line was removed " << Where();
            const GameObject* a = lm->points1[i];
            const GameObject* b = lm->points2[i];
            ASSERT_TRUE(a && b) << Where();
            const std::string an = a->name, bn = b->name;
            ASSERT_TRUE(pairs.insert(std::min(an, bn) + "-" + std::max(an, bn)).second)
                << an << " and " << bn << " joined twice " << Where();
            for (auto [p, q] : {std::pair{an, bn}, std::pair{bn, an}}) {
                const std::string key = p[0] == 's' ? p + q[0] : p;
                ASSERT_EQ(++ends[key], 1) << key << " has two lines " << Where();
                if (p[0] == 'f') f.insert(p);
                else if (p[0] == 't') t.insert(p);
                else s.insert(p + q[0]);
            }
        }
        ASSERT_EQ(lm->markedF, f) << Where();
        ASSERT_EQ(lm->markedT, t) << Where();
        ASSERT_EQ(lm->markedS, s) << Where();
    }

    // The IQ status as one growing number; on the last title the percentage starts again at 0
    // each time it reaches 100, so there only the title counts.
    static int Iq(Settings& st) {
        static const int top = static_cast<int>(Status()._textStatus.size()) - 1;
        const int title = st.Get("numStatus");
        return title >= top ? top * 1000 : title * 1000 + st.Get("perCurStatus");
    }

    // Counters only grow, and when a win stores them they equal the ones in play.
    void CheckProgression() {
        MainManager* mm = Mm();
        if (!mm) return;
        Settings& st = w_.settings();
        const std::map<std::string, int> stored{{"SAVELEVEL", st.Get("SAVELEVEL")},
                                                {"SAVEBONUSLEVEL", st.Get("SAVEBONUSLEVEL")},
                                                {"SAVEVALENTINE", st.Get("SAVEVALENTINE")},
                                                {"STARS", st.Get("STARS")},
                                                {"IQ", Iq(st)}};
        const std::map<std::string, int> live{{"levelNumer", mm->levelNumer},
                                              {"bonusLevelNumer", mm->bonusLevelNumer},
                                              {"christmasNumer", mm->christmasNumer},
                                              {"stars", StarCount::_instance ? StarCount::_instance->stars : 0}};
        if (!primed_) {  // what the store held at start-up is no win of this run
            for (auto& [k, v] : stored) last_[k] = v;
            last_["levels"] = stored.at("SAVELEVEL") + stored.at("SAVEBONUSLEVEL") + stored.at("SAVEVALENTINE");
            primed_ = true;
        }
        for (auto& [k, v] : stored) ASSERT_GE(v, last_[k]) << k << " went down " << Where();
        for (auto& [k, v] : live) ASSERT_GE(v, last_[k]) << k << " went down " << Where();
        const int storedLevels = stored.at("SAVELEVEL") + stored.at("SAVEBONUSLEVEL") + stored.at("SAVEVALENTINE");
        if (storedLevels != last_["levels"]) {
            ASSERT_EQ(stored.at("SAVELEVEL"), mm->levelNumer) << Where();
            ASSERT_EQ(stored.at("SAVEBONUSLEVEL"), mm->bonusLevelNumer) << Where();
            ASSERT_EQ(stored.at("SAVEVALENTINE"), mm->christmasNumer) << Where();
            ASSERT_EQ(stored.at("STARS"), live.at("stars")) << Where();
            kindsWon.insert(LevelKindOf(mm->curLevelObj));
        }
        for (auto& [k, v] : stored) last_[k] = v;
        for (auto& [k, v] : live) last_[k] = v;
        last_["levels"] = storedLevels;
    }

    // Never stuck: within 10 s a level takes input or a control offers a way on (the settings
    // and hint controls do not count: they lead nowhere by themselves).
    void CheckWayOn() {
        MainManager* mm = Mm();
        const double now = w_.timeExact();
        bool ok = false;
        if (mm) {
            GameObject* level = mm->curLevelObj;
            auto* lm = level ? level->GetComponent<LevelManager>() : nullptr;
            const bool won = w_.settings().Get("SAVELEVEL") + w_.settings().Get("SAVEBONUSLEVEL") +
                                 w_.settings().Get("SAVEVALENTINE") == mm->GetFullNumer();
            ok = Shown(level) && !Shown(mm->darkPanel) && !won && !(lm && lm->ended);
            if (!ok)
                for (GameObject* b : All([](GameObject* o) { return o->GetComponent<Button>() && Shown(o); })) {
                    if (b == mm->hintButton || b->name == "settingsButton") continue;
                    if (!b->GetComponent<Button>()->interactable) continue;
                    if (IsInside(w_.events().Hit(b->Position().xy()), b)) {
                        ok = true;
                        break;
                    }
                }
        }
        if (ok) lastWayOn_ = now;
        ASSERT_LT(now - lastWayOn_, 10.0) << "no level to play and no control to press for 10 s " << Where();
    }

    std::string Where() const {
        MainManager* mm = Mm();
        return "at " + std::to_string(w_.timeExact()) + " s, level " + std::to_string(mm ? mm->GetFullNumer() : -1) +
               " (" + (mm && mm->curLevelObj ? mm->curLevelObj->Path() : std::string("none")) + ")";
    }

    automation::GameSession& s_;
    World& w_;
    Random rng_;
    std::map<std::string, int> last_;
    bool primed_ = false;
    double lastWayOn_ = 0;
};

double SoakMinutes() {
    const char* env = std::getenv("FP_SOAK_MINUTES");
    const double m = env ? std::atof(env) : 0;
    return m > 0 ? m : 3;
}

struct SoakResult {
    int wins = 0, mischief = 0;
    std::set<std::string> seen, won;
};

// Soaks one session for `seconds` of game time; a store given with values starts it there.
SoakResult RunSoak(double seconds, uint64_t seed, const std::map<std::string, int>& start = {}) {
    SoakResult r;
    autotest::TempDir dir;
    automation::SessionSetup setup;
    setup.autoplayStuckSeconds = 0;  // the soak has its own, stricter watch
    if (!start.empty()) {
        auto store = std::make_unique<engine::MemorySettings>();
        store->values = start;
        setup.settings = std::move(store);
    }
    automation::GameSession session(autotest::Parse({"--headless", "--data-dir", dir.str(), "--seed",
                                                     std::to_string(seed), "--autoplay", "1000000", "--mistakes",
                                                     "0.15"}),
                                    std::move(setup));
    EXPECT_TRUE(session.Start());
    Soak soak(session, seed * 31 + 7);
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        soak.Frame();
        if (::testing::Test::HasFatalFailure()) return r;
        EXPECT_EQ(session.ExitCode(), 0) << session.Error();
        if (session.ExitCode() != 0) return r;
    }
    r.wins = session.autoplayer()->Wins();
    r.mischief = soak.mischief;
    r.seen = soak.kindsSeen;
    r.won = soak.kindsWon;
    return r;
}

std::string Join(const std::set<std::string>& s) {
    std::string out;
    for (auto& k : s) out += " " + k;
    return out;
}

TEST(Soak, RandomPlayKeepsEveryInvariantAndNeverGetsStuck) {
    const double minutes = SoakMinutes();
    const SoakResult main = RunSoak(minutes * 60, 424242);
    if (HasFatalFailure()) return;
    std::printf("soak: %.0f simulated minutes from a new player, %d levels won, %d random acts, kinds won:%s\n",
                minutes, main.wins, main.mischief, Join(main.won).c_str());
    EXPECT_GT(main.wins, static_cast<int>(minutes * 3)) << "the game went on";
    EXPECT_GT(main.mischief, static_cast<int>(minutes * 60));
    EXPECT_TRUE(main.won.count("LevelManager"));

    // Half a minute more on each bonus kind, started on its level (the first children of
    // bonusLevels hold one of each kind; a full number ending in 4 plays child SAVEBONUSLEVEL).
    std::set<std::string> seen = main.seen, won = main.won;
    for (int k = 0; k < static_cast<int>(BonusKindOrder().size()); ++k) {
        SCOPED_TRACE("bonus child " + std::to_string(k));
        const SoakResult r = RunSoak(30, 1000 + k, {{"SAVELEVEL", ((4 - k) % 10 + 10) % 10}, {"SAVEBONUSLEVEL", k}});
        if (HasFatalFailure()) return;
        seen.insert(r.seen.begin(), r.seen.end());
        won.insert(r.won.begin(), r.won.end());
    }
    std::printf("soak: kinds played:%s; kinds won:%s\n", Join(seen).c_str(), Join(won).c_str());
    std::set<std::string> all{"LevelManager"};
    all.insert(BonusKindOrder().begin(), BonusKindOrder().end());
    EXPECT_EQ(seen, all) << "every level kind was played";
}

}  // namespace
