// The motion that answers a win, a promotion and a wrong move, read frame by frame from state
// dumps of headless runs: what is drawn moves, what the rules and the input read does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AutomationSupport.h"
#include "automation/GameSession.h"
#include "engine/Settings.h"
#include "scene/GameScene.h"

using autotest::Parse;
using autotest::StartAt;
using nlohmann::json;

namespace {

constexpr float kDt = 1.f / 60;

const json* Named(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

const json* ComponentOf(const json& o, const std::string& type) {
    for (const json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

std::string TextOf(const json& dump, const std::string& name) {
    const json* o = Named(dump, name);
    return o ? o->value("text", "") : "(not shown)";
}

double FillOf(const json& dump, const std::string& name) {
    const json* o = Named(dump, name);
    return o ? o->value("fill", 0.0) : -1.0;
}

int SettingOf(const json& dump, const std::string& key) { return dump["settings"].value(key, 0); }

bool NextShown(const json& dump);

// A headless run of one autoplayed level from a prepared store; `each` sees the dump of every
// frame. With `watch`, the player looks at the win screen that long before pressing next.
struct RunSetup {
    std::map<std::string, int> store;
    double mistakes = 0;
    double watch = 0;
    uint64_t seed = 5;
};

template <class Each>
void Play(const RunSetup& r, Each each) {
    auto settings = std::make_unique<engine::MemorySettings>();
    for (const auto& [k, v] : r.store) settings->values[k] = v;
    automation::SessionSetup setup;
    setup.settings = std::move(settings);
    automation::GameSession s(Parse({"--headless", "--seed", std::to_string(r.seed), "--ads", "never",
                                     "--autoplay", "1", "--mistakes", std::to_string(r.mistakes)}),
                              std::move(setup));
    ASSERT_TRUE(s.Start()) << s.Error();
    double watchUntil = -1;
    while (!s.Done()) {
        s.Frame(kDt);
        const json d = s.Dump();
        const double now = d["time"];
        if (r.watch > 0 && watchUntil < 0 && NextShown(d)) {
            watchUntil = now + r.watch;
            s.autoplayer()->enabled = false;
        }
        if (watchUntil > 0 && now >= watchUntil) s.autoplayer()->enabled = true;
        each(d);
    }
    EXPECT_EQ(s.ExitCode(), 0) << s.Error();
}

bool NextShown(const json& dump) {
    for (const char* n : {"nextButton", "adNextButton", "adNextButton2"})
        if (Named(dump, n)) return true;
    return false;
}

// --- The star counter ------------------------------------------------------------------------

struct StarsCase {
    const char* name;
    const char* kind;
    int before, gain;
    double nextAfter;  // seconds from the win to the next control, as the flow times it
    int flown;         // stars seen flying to the counter: a big win shows more
};

std::ostream& operator<<(std::ostream& os, const StarsCase& c) { return os << c.name; }

class StarCounter : public ::testing::TestWithParam<StarsCase> {};

TEST_P(StarCounter, CountsUpAsTheStarsLandWhileTheStoredValueChangesAtOnce) {
    const StarsCase& c = GetParam();
    RunSetup run{StartAt(c.kind)};
    run.store["STARS"] = c.before;
    run.watch = 2;
    const int after = c.before + c.gain;

    struct Frame {
        double time;
        int stored, value, shown;
        std::string label;
        int starsHeard;
        bool next;
    };
    std::vector<Frame> frames;
    size_t mostFlying = 0;
    Play(run, [&](const json& d) {
        size_t flying = 0;
        for (const json& o : d["objects"]) flying += o["name"] == "FlyingStar";
        mostFlying = std::max(mostFlying, flying);
        const json* label = Named(d, "Stars");
        ASSERT_NE(label, nullptr);
        const json* counter = ComponentOf(*label, "StarCount");
        ASSERT_NE(counter, nullptr);
        int heard = 0;
        for (const json& snd : d["sounds"]) heard += snd["name"] == "star";
        frames.push_back({d["time"], SettingOf(d, "STARS"), (*counter)["stars"], (*counter)["shown"],
                          (*label)["text"], heard, NextShown(d)});
    });
    ASSERT_FALSE(frames.empty());

    const auto won = std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.stored == after; });
    ASSERT_NE(won, frames.end()) << "the win never stored its stars";
    // At once: the stored stars and the counter's value, as the rules say; the label still shows
    // what the player had.
    EXPECT_EQ(won->value, after);
    EXPECT_EQ(won->label, std::to_string(c.before));
    for (auto f = frames.begin(); f != won; ++f) EXPECT_EQ(f->label, std::to_string(c.before));

    std::set<int> between;
    int last = c.before;
    double settled = -1;
    for (auto f = won; f != frames.end(); ++f) {
        SCOPED_TRACE("at " + std::to_string(f->time - won->time) + " s after the win");
        EXPECT_EQ(f->value, after) << "the value never counts";
        EXPECT_EQ(f->label, std::to_string(f->shown)) << "the label shows the counted number";
        EXPECT_GE(f->shown, last) << "the count goes down";
        EXPECT_LE(f->shown, after);
        if (f->starsHeard == won->starsHeard) {
            EXPECT_EQ(f->shown, c.before) << "counted before a star landed";
        }
        if (f->shown > c.before && f->shown < after) between.insert(f->shown);
        if (f->shown == after && settled < 0) settled = f->time - won->time;
        last = f->shown;
    }
    EXPECT_EQ(frames.back().label, std::to_string(after));
    EXPECT_GE(between.size(), 3u) << "the number jumped instead of counting up";
    EXPECT_GT(settled, 0.3);
    EXPECT_LT(settled, 1.6) << "counting takes too long";
    EXPECT_EQ(mostFlying, static_cast<size_t>(c.flown)) << "stars seen flying to the counter";

    // The next control comes when the flow says, counting or not.
    const auto next = std::find_if(won, frames.end(), [](const Frame& f) { return f.next; });
    ASSERT_NE(next, frames.end());
    EXPECT_NEAR(next->time - won->time, c.nextAfter, 2.5 * kDt);
}

INSTANTIATE_TEST_SUITE_P(Wins, StarCounter,
                         ::testing::Values(StarsCase{"FirstLineLevel", "LevelManager", 0, 10, 1.7, 3},
                                           StarsCase{"LineLevelAt95", "LevelManager", 95, 10, 1.7, 3},
                                           StarsCase{"ShadowLevel", "ShadowLevelManager", 0, 30, 1.7, 6},
                                           StarsCase{"MemoryLevel", "MemoLevelManager", 40, 30, 0.8, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The IQ bar at a promotion ----------------------------------------------------------------

struct PromotionCase {
    const char* name;
    int title, percent;
    const char* oldTitle;
    const char* newTitle;
};

std::ostream& operator<<(std::ostream& os, const PromotionCase& c) { return os << c.name; }

class Promotion : public ::testing::TestWithParam<PromotionCase> {};

TEST_P(Promotion, TheBarStaysFullUnderTheOldTitleThenDrainsUnderTheNewOne) {
    const PromotionCase& c = GetParam();
    RunSetup run{{{"numStatus", c.title}, {"perCurStatus", c.percent}}};
    run.watch = 2;

    struct Frame {
        double time;
        int storedPercent;
        std::string title;
        double fill;   // the fill the rules set
        double drawn;  // the bar as drawn: the fill, or the golden bar over it
        bool badge;
        std::string percent;
        double percentAlpha;
        bool next;
    };
    std::vector<Frame> frames;
    bool shown = false;
    Play(run, [&](const json& d) {
        if (!Named(d, "status")) {
            if (shown) frames.push_back({d["time"], SettingOf(d, "perCurStatus"), "", -1, -1, false, "", 0, false});
            return;
        }
        shown = true;
        const double fill = FillOf(d, "StatusFill");
        const json* shine = Named(d, "StatusShine");
        const double over = shine && shine->value("alpha", 0.0) > 0.5 ? shine->value("fill", 0.0) : 0.0;
        const json* percent = Named(d, "StatusPercent");
        frames.push_back({d["time"], SettingOf(d, "perCurStatus"), TextOf(d, "StatusTitle"), fill, std::max(fill, over),
                          Named(d, "NewTitle") != nullptr, percent ? percent->value("text", "") : "",
                          percent ? percent->value("alpha", 0.0) : 0.0, NextShown(d)});
    });
    ASSERT_TRUE(shown) << "the win screen never showed the status";

    const auto full = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.fill >= 0.995; });
    ASSERT_NE(full, frames.end()) << "the bar never filled";
    const auto promoted = std::find_if(full, frames.end(), [](const Frame& f) { return f.storedPercent == 0; });
    ASSERT_NE(promoted, frames.end()) << "no promotion";
    const auto announced = std::find_if(promoted, frames.end(), [](const Frame& f) { return f.badge; });
    ASSERT_NE(announced, frames.end()) << "no \"New title!\"";
    EXPECT_NEAR(announced->time - promoted->time, 0.4, 2.5 * kDt) << "announced with the new title";

    // Full under the old title, from the moment it filled until the new title shows, although
    // the fill the rules read is 0 from the promotion on.
    for (auto f = full; f != announced; ++f) {
        SCOPED_TRACE("at " + std::to_string(f->time - promoted->time) + " s from the promotion");
        EXPECT_EQ(f->title, c.oldTitle);
        EXPECT_GE(f->drawn, 0.995) << "the bar looks emptied under the old title";
        if (f > promoted) {  // the label says "100%" in the frame of the promotion itself
            EXPECT_EQ(f->fill, 0.0);
            EXPECT_LT(f->percentAlpha, 0.05) << "\"" << f->percent << "\" reads over the full bar";
        }
    }
    // Under the new title the golden bar drains to the new title's fill.
    double last = 1, emptied = -1;
    for (auto f = announced; f != frames.end() && f->fill >= 0; ++f) {
        SCOPED_TRACE("at " + std::to_string(f->time - announced->time) + " s from the new title");
        EXPECT_EQ(f->title, c.newTitle);
        EXPECT_EQ(f->fill, 0.0);
        EXPECT_LE(f->drawn, last + 1e-6) << "the bar fills again";
        last = f->drawn;
        if (f->drawn == f->fill && emptied < 0) emptied = f->time - announced->time;
    }
    EXPECT_GT(emptied, 0.15) << "the bar emptied in a blink";
    EXPECT_LT(emptied, 0.6);
    const auto settledAt = std::find_if(announced, frames.end(), [&](const Frame& f) {
        return f.time - announced->time > emptied + 2 * kDt || f.fill < 0;
    });
    ASSERT_NE(settledAt, frames.end());
    if (settledAt->fill >= 0) {
        EXPECT_EQ(settledAt->percent, "0%");
        EXPECT_GT(settledAt->percentAlpha, 0.95);
    }

    // The next control keeps the time of a win that reached a hundred.
    const auto next = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.next; });
    ASSERT_NE(next, frames.end());
    EXPECT_NEAR(next->time - frames.front().time, 1.3, 2.5 * kDt);
}

INSTANTIATE_TEST_SUITE_P(Raises, Promotion,
                         ::testing::Values(PromotionCase{"BabyToNewbie", 0, 90, "Baby", "Newbie"},
                                           PromotionCase{"StudentCutAtAHundred", 3, 97, "Student", "Detective"},
                                           PromotionCase{"TopTitleStays", 29, 99, "Smiling", "Smiling"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Shakes of wrong moves ---------------------------------------------------------------------

struct ShakeCase {
    const char* kind;
    std::vector<std::string> shakers;  // what shakes: a component type, "tag:" a tag or "name:" a name
    double mistakes = 0.5;             // lower where one wrong move loses the level
};

std::ostream& operator<<(std::ostream& os, const ShakeCase& c) { return os << c.kind; }

bool Is(const json& o, const std::string& what) {
    if (what.rfind("tag:", 0) == 0) return o["tag"] == what.substr(4);
    if (what.rfind("name:", 0) == 0) return o["name"] == what.substr(5);
    return ComponentOf(o, what) != nullptr;
}

class WrongMoveShake : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(WrongMoveShake, ShakesWhatIsDrawnAndLeavesItsPlaceAlone) {
    const ShakeCase& c = GetParam();
    RunSetup run{StartAt(c.kind), c.mistakes};

    // One shake of one object: where it was just before, where it is during, the offsets drawn.
    struct Episode {
        std::string path;
        json before;
        std::vector<json> during;
        double start = 0, end = -1, most = 0;
    };
    std::map<std::string, Episode> open;
    std::vector<Episode> done;
    std::map<std::string, json> previous;
    std::set<std::string> shakersSeen;
    double wrongMoves = 0;
    Play(run, [&](const json& d) {
        std::map<std::string, json> now;
        for (const json& o : d["objects"]) now[o["path"]] = o;
        for (const auto& [path, o] : now) {
            const bool shaking = o.contains("drawn_offset");
            auto it = open.find(path);
            if (shaking && it == open.end()) {
                Episode e;
                e.path = path;
                auto p = previous.find(path);
                e.before = p != previous.end() ? p->second : json();
                e.start = d["time"];
                it = open.emplace(path, std::move(e)).first;
                for (const std::string& w : c.shakers)
                    if (Is(o, w)) shakersSeen.insert(w);
            }
            if (shaking) {
                it->second.during.push_back(o);
                it->second.most = std::max(it->second.most, std::fabs(o["drawn_offset"][0].get<double>()));
            } else if (it != open.end()) {
                it->second.end = d["time"];
                done.push_back(std::move(it->second));
                open.erase(it);
            }
        }
        // An object gone from the dump (hidden) ends its shake there.
        for (auto it = open.begin(); it != open.end();) {
            if (now.count(it->first)) {
                ++it;
                continue;
            }
            it->second.end = d["time"];
            done.push_back(std::move(it->second));
            it = open.erase(it);
        }
        previous = std::move(now);
        if (d.contains("autoplay")) wrongMoves = d["autoplay"].value("wrong_moves", 0);
    });
    ASSERT_GT(wrongMoves, 0) << "the run made no wrong move";
    EXPECT_TRUE(open.empty()) << "still shaking at the end: " << (open.empty() ? "" : open.begin()->first);
    ASSERT_FALSE(done.empty()) << "no wrong move shook anything";
    for (const std::string& w : c.shakers) EXPECT_TRUE(shakersSeen.count(w)) << w << " never shook";

    for (const Episode& e : done) {
        SCOPED_TRACE(e.path + " shaking from " + std::to_string(e.start) + " s");
        EXPECT_GE(e.during.size(), 3u) << "too short to see";
        EXPECT_LT(e.end - e.start, 0.6) << "not brief";
        EXPECT_GT(e.most, 0.01) << "hardly moves";
        if (e.before.is_null()) continue;
        // Where it is, for input, slots, rays and hint lines, stays put all along.
        for (const json& o : e.during) {
            EXPECT_EQ(o["world"], e.before["world"]);
            EXPECT_EQ(o["screen"], e.before["screen"]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kind, WrongMoveShake,
    // A wrong line shakes as a whole: the strip, and its cross with it (a child of the strip).
    ::testing::Values(ShakeCase{"LevelManager", {"LineRenderer"}, 0.2},
                      ShakeCase{"ShadowLevelManager", {"ItemSlot", "DragDrop"}},
                      ShakeCase{"HalfLevelManager", {"ItemSlot", "DragDrop"}},
                      ShakeCase{"BonusLevelManager1", {"ItemSlot", "DragDrop"}},
                      ShakeCase{"BonusLevelManager2", {"ItemSlot", "DragDrop"}},
                      ShakeCase{"MemoLevelManager", {"tag:Smile"}},
                      ShakeCase{"ConstructorLevelManager", {"tag:Smile"}}),
    [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
