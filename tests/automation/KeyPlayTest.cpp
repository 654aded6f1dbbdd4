// Keyboard play through scripts' key command: a whole level of every kind is won with keys alone
// (the test looks at the screen to choose, as a player would, and never touches the pointer),
// the focus follows reading order in both directions of writing, and shows only once a key is
// pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AutomationSupport.h"
#include "automation/Autoplay.h"
#include "automation/GameSession.h"
#include "automation/Script.h"
#include "content/Content.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "input/KeyFocus.h"
#include "kinds/LevelKind.h"
#include "levels/lines/LevelManager.h"
#include "levels/lines/LinesKind.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"

using autotest::CountSdk;
using autotest::Parse;
using engine::GameObject;
using engine::Vector2;
using nlohmann::json;

namespace {

// Builds a started session whose progress lives in memory, so no stored progress carries over from
// one test to the next. The fixed seed and ads set to never keep runs alike; `more` goes after
// these defaults. A failed start is recorded but the session is still returned, after three
// frames.
std::unique_ptr<automation::GameSession> Session(std::map<std::string, int> stored, std::vector<std::string> more = {}) {
    auto store = std::make_unique<engine::MemorySettings>();
    store->values = std::move(stored);
    automation::SessionSetup setup;
    setup.settings = std::move(store);
    std::vector<std::string> args{"--headless", "--seed", "5", "--ads", "never"};
    args.insert(args.end(), more.begin(), more.end());
    auto s = std::make_unique<automation::GameSession>(Parse(args), std::move(setup));
    EXPECT_TRUE(s->Start()) << s->Error();
    for (int i = 0; i < 3; ++i) s->Frame(1.f / 60);
    return s;
}

// Advances the game by n frames of a sixtieth of a second, so 30 frames are half a second of game
// time.
void Frames(automation::GameSession& s, int n) {
    for (int i = 0; i < n; ++i) s.Frame(1.f / 60);
}

// Script lines run through the session's script player, their times counted from now.
void Script(automation::GameSession& s, const std::string& lines, int settle = 2) {
    autotest::QueueScript(s, lines);
    // The script gets at most 600 frames, ten seconds of game time, and then the test goes on
    // whether or not the player is idle. The settle frames come after that, so the game can act on
    // the last command.
    for (int i = 0; i < 600 && !s.player().Idle(); ++i) s.Frame(1.f / 60);
    Frames(s, settle);
}

// The key is pressed at time 0 of a fresh script. Frames pass before this returns, so pointers
// into the focus's targets should be taken again, or the target copied beforehand.
void Key(automation::GameSession& s, const std::string& name, int settle = 2) { Script(s, "0 key " + name + "\n", settle); }

// Looks the component up by its path at each call and hands out the live object, not a snapshot.
KeyFocus& Focus(automation::GameSession& s) {
    GameObject* o = s.world().FindPath("Canvas/KeyFocus");
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<KeyFocus>();
}

// Judges the ring object itself, apart from what KeyFocus::Shown() reports; a ring that cannot be
// found counts as not shown.
bool RingShown(automation::GameSession& s) {
    GameObject* ring = s.world().FindPath("Canvas/KeyFocus/Ring");
    return ring && ring->ActiveInHierarchy();
}

// Half a pixel of slack on each side absorbs rounding: a target 100 wide centred at x 200 takes
// points from 149.5 to 250.5.
bool Inside(const KeyTarget& t, Vector2 p) {
    return std::abs(p.x - t.center.x) <= t.size.x / 2 + 0.5f && std::abs(p.y - t.center.y) <= t.size.y / 2 + 0.5f;
}

// The object alone would not tell apart two targets on the same object, so the centres must also
// lie less than a pixel apart.
bool SameTarget(const KeyTarget& a, const KeyTarget& b) {
    return a.object == b.object && (a.center - b.center).Length() < 1;
}

// The cell of a drawing whose centre a tap there would reveal a hidden part with, nearest to p.
const KeyTarget* CellOnAPart(automation::GameSession& s, Vector2 p) {
    // Casts a ray through each cell's centre and keeps the cells that hit a collider tagged Smile.
    // The result points into the focus's own list and is null when no cell's centre hits a part.
    const engine::Camera* cam = s.world().MainCamera();
    const KeyTarget* best = nullptr;
    for (const KeyTarget& t : Focus(s).Targets()) {
        if (!t.cell) continue;
        const engine::Ray ray = cam->ScreenPointToRay(t.center);
        engine::PolygonCollider2D* hit = engine::Physics::Raycast2D(ray.origin.xy(), ray.direction.xy());
        if (!hit || hit->gameObject()->tag != "Smile") continue;
        if (!best || (t.center - p).Length() < (best->center - p).Length()) best = &t;
    }
    return best;
}

// The target a move's point lands on (role Slot only where asked for).
const KeyTarget* TargetAt(automation::GameSession& s, Vector2 p, bool slot) {
    // Where targets overlap, the one whose centre is nearest the point wins. The slot flag splits
    // the targets strictly: true looks at slots only, false at everything but slots, and null
    // means nothing of that sort holds the point.
    const KeyTarget* best = nullptr;
    for (const KeyTarget& t : Focus(s).Targets()) {
        if (!Inside(t, p) || (t.role == KeyTarget::Role::Slot) != slot) continue;
        if (!best || (t.center - p).Length() < (best->center - p).Length()) best = &t;
    }
    // The cell holding the point may have its centre beside the hidden part, so it is swapped for
    // the nearest cell whose centre is on one.
    if (best && best->cell) return CellOnAPart(s, p);
    return best;
}

// Brings the focus to the target with Tab, then the arrows inside a grid; false when it never
// gets there.
bool FocusTo(automation::GameSession& s, KeyTarget want) {
    // The wanted target is taken by value because every key below runs frames. Tab first goes
    // round the stops, then arrows finish the way if the target is a cell.
    KeyFocus& f = Focus(s);
    if (!f.Shown()) Key(s, "tab");
    // Two tabs more than there are targets are enough for a full round. For a wanted cell,
    // reaching any cell ends this loop, since the arrows take over inside the grid.
    for (size_t i = 0; i <= f.Targets().size() + 1; ++i) {
        const KeyTarget* now = f.Focused();
        if (now && (SameTarget(*now, want) || (want.cell && now->cell))) break;
        Key(s, "tab");
    }
    // For anything but a cell this loop decides at its first pass: the focus is either on the
    // target or the search has failed. In a grid it allows up to 60 arrow presses.
    for (int i = 0; i < 60; ++i) {
        const KeyTarget* now = f.Focused();
        if (!now) return false;
        if (SameTarget(*now, want)) return true;
        if (!want.cell || !now->cell) return false;
        // Sideways first, until the centres are within half a cell, then up or down; y grows
        // upwards here. With cells 40 wide and an offset of (80, -40), the keys are right, right,
        // down.
        const Vector2 d = want.center - now->center;
        if (std::abs(d.x) > now->size.x / 2) Key(s, d.x > 0 ? "right" : "left");
        else Key(s, d.y > 0 ? "up" : "down");
    }
    return false;
}

// A fatal assertion leaves only this function, so callers must check HasFatalFailure before they
// go on.
void PressOn(automation::GameSession& s, const KeyTarget* t, const std::string& what) {
    ASSERT_NE(t, nullptr) << "no key target at " << what;
    // Copied before any key is pressed, because t points into the focus's list, which may change
    // as frames run.
    const KeyTarget want = *t;
    ASSERT_TRUE(FocusTo(s, want)) << "the focus never reaches " << what;
    Key(s, "return", 2);
}

bool Shown(const GameObject* o) { return o && o->ActiveInHierarchy(); }

// Plays the level on screen to its win with keys alone, then presses its next control.
void WinWithKeys(automation::GameSession& s) {
    MainManager* mm = s.mainManager();
    GameObject* level = mm->curLevelObj;
    ASSERT_NE(level, nullptr);
    // A fixed seed keeps the solver's choices the same from run to run.
    engine::Random rng(1);
    int moves = 0;
    for (int tries = 0; tries < 400 && !Shown(mm->nextButton); ++tries) {
        automation::AutoMove move;
        if (automation::SolveLevel(s.world(), level, false, rng, move) != automation::SolveResult::Move) {
            // No move is on offer at the moment, so some frames pass before the solver is asked
            // again. The wait uses up one of the 400 tries, which bounds the whole loop.
            Frames(s, 10);
            continue;
        }
        Focus(s);  // the focus's targets are those of this frame
        if (!Focus(s).Shown()) Key(s, "tab");
        const int h = s.world().screenHeight;
        // The solver's points count y from the top, key targets from the bottom: on a screen 720
        // high, y 100 becomes 620.
        auto engineAt = [h](Vector2 p) { return Vector2{p.x, static_cast<float>(h) - p.y}; };
        const Vector2 from = engineAt(move.points.front()), to = engineAt(move.points.back());
        if (move.kind == automation::AutoMove::Kind::Tap) {
            PressOn(s, TargetAt(s, from, false), "a tap");
        } else {
            // A drag becomes two presses of return, one on the thing to pick up and one on the
            // place to put it.
            PressOn(s, TargetAt(s, from, false), "a drag's start");
            if (::testing::Test::HasFatalFailure()) return;
            // The end is looked up only after the first press, as the targets may differ by then.
            // A slot at that point is preferred; without one, any other target there serves.
            const KeyTarget* end = TargetAt(s, to, true);
            PressOn(s, end ? end : TargetAt(s, to, false), "a drag's end");
        }
        if (::testing::Test::HasFatalFailure()) return;
        ++moves;
        // Lets the move play out before the level is solved again from its new state.
        Frames(s, 40);

    }
    ASSERT_TRUE(Shown(mm->nextButton)) << "not won after " << moves << " key moves";
    EXPECT_EQ(CountSdk(s.Dump(), "LevelFailed"), 0) << "every key move was a right one";
    Frames(s, 90);  // the win's stars land; the next control takes presses
    // The count is taken before the press, so the check below asks for exactly one more completion
    // report, whatever came earlier in the run.
    const int before = CountSdk(s.Dump(), "LevelCompleted");
    // Tries up to ten times, because the next control may not yet be among the key targets or may
    // not yet take a press. The loop stops once the completion is reported, so the key isn't
    // pressed again on the following level.
    for (int i = 0; i < 10 && CountSdk(s.Dump(), "LevelCompleted") == before; ++i) {
        GameObject* next = mm->nextButton;
        KeyTarget want;
        for (const KeyTarget& t : Focus(s).Targets())
            if (t.object == next) want = t;
        if (want.object && FocusTo(s, want)) Key(s, "return", 10);
        else Frames(s, 30);
    }
    EXPECT_EQ(CountSdk(s.Dump(), "LevelCompleted"), before + 1) << "the next control was not pressed by the keys";
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The stored counters must lead to a level of the given kind, which the test checks
// first.
struct KindCase {
    const char* name;
    const char* kind;  // the level component
    std::map<std::string, int> stored;
};

// GoogleTest finds this by its signature and prints the name in failures instead of the struct's
// bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// The first level of chains of three in the shipped content, with the counters that start it.
std::map<std::string, int> ThreeColumns() {
    // Reads the real content, so the case follows the levels if they are reordered. With no level
    // of this sort the map is empty, and the run starts without stored progress.
    const content::Content c = content::LoadContent(FP_CONTENT_DIR);
    const auto& levels = c.List<content::LinesLevel>();
    for (size_t i = 0; i < levels.size(); ++i)
        if (!levels[i].t.empty()) {
            const int index = static_cast<int>(i);
            // SAVELEVEL is the zero-based index, and the bonus counter is 1 only where the level's
            // number ends in 5: index 4 gives 5 % 10 == 5 and so 1, index 7 gives 8 and so 0.
            return {{"SAVELEVEL", index}, {"SAVEBONUSLEVEL", (index + 1) % 10 == 5 ? 1 : 0}, {"TUTOR3", 2}};
        }
    return {};
}

class KeyPlay : public ::testing::TestWithParam<KindCase> {};

TEST_P(KeyPlay, AWholeLevelIsWonWithTheKeyboardAlone) {
    const KindCase& c = GetParam();
    auto s = Session(c.stored);
    GameObject* level = s->mainManager()->curLevelObj;
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(LevelKindOf(level), c.kind) << "the run does not start at the kind";
    // The two counters are summed so one check fits every kind, whichever of them a win advances.
    const int levelsBefore = s->world().settings().Get("SAVELEVEL") + s->world().settings().Get("SAVEBONUSLEVEL");
    WinWithKeys(*s);
    if (HasFatalFailure()) return;
    EXPECT_EQ(s->world().settings().Get("SAVELEVEL") + s->world().settings().Get("SAVEBONUSLEVEL"), levelsBefore + 1);
}

// GoogleTest builds these values when it registers the tests, before any of them runs, so the
// content directory is read even if this suite is filtered out.
INSTANTIATE_TEST_SUITE_P(
    Kind, KeyPlay,
    ::testing::Values(KindCase{"LinesTwoColumns", "LevelManager", {{"SAVELEVEL", 1}}},
                      KindCase{"LinesThreeColumns", "LevelManager", ThreeColumns()},
                      KindCase{"Shadow", "ShadowLevelManager", autotest::StartAt("ShadowLevelManager")},
                      KindCase{"Half", "HalfLevelManager", autotest::StartAt("HalfLevelManager")},
                      KindCase{"Sort", "BonusLevelManager1", autotest::StartAt("BonusLevelManager1")},
                      KindCase{"Row", "BonusLevelManager2", autotest::StartAt("BonusLevelManager2")},
                      KindCase{"Memory", "MemoLevelManager", autotest::StartAt("MemoLevelManager")},
                      KindCase{"Constructor", "ConstructorLevelManager", autotest::StartAt("ConstructorLevelManager")},
                      KindCase{"Drawing", "DrawScript", autotest::StartAt("DrawScript")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyFocus, TheRingShowsFromTheFirstKeyAndGoesAtThePointersNextPress) {
    auto s = Session({{"SAVELEVEL", 1}});
    Frames(*s, 30);
    Script(*s, "0 tap 540 1850\n", 10);
    EXPECT_FALSE(RingShown(*s)) << "a pointer player sees no ring";
    EXPECT_FALSE(Focus(*s).Shown());
    Key(*s, "tab");
    ASSERT_TRUE(RingShown(*s));
    // Moves on from the first stop, so the later check can tell a focus that was kept from one
    // that started over.
    Key(*s, "tab");
    const KeyTarget* before = Focus(*s).Focused();
    ASSERT_NE(before, nullptr);
    const KeyTarget was = *before;
    Script(*s, "0 tap 540 1850\n", 10);
    EXPECT_FALSE(RingShown(*s)) << "the pointer's press hides the ring";
    Key(*s, "left");
    ASSERT_TRUE(RingShown(*s)) << "any key brings it back";
    ASSERT_NE(Focus(*s).Focused(), nullptr);
    EXPECT_TRUE(SameTarget(*Focus(*s).Focused(), was)) << "where it was, without a move";
    // The ring stands around what it shows.
    GameObject* ring = s->world().FindPath("Canvas/KeyFocus/Ring");
    // The ring must be centred on the target to within a pixel and be at least as wide.
    EXPECT_LT((ring->Position().xy() - was.center).Length(), 1.f);
    EXPECT_GE(ring->Rect()->ScreenSize().x, was.size.x);
}

// rtl is the direction the test expects for the language, stated here rather than asked of the
// game, so a wrong layout can't confirm itself.
struct WayCase {
    const char* lang;
    bool rtl;
};
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.lang; }
class KeyOrder : public ::testing::TestWithParam<WayCase> {};

TEST_P(KeyOrder, TabReadsEachRowTheLanguagesWayAndShiftTabGoesBack) {
    auto s = Session({{"SAVELEVEL", 1}}, {"--lang", GetParam().lang});
    Frames(*s, 30);
    Key(*s, "tab");
    std::vector<KeyTarget> walked;
    // Walks until the first stop comes round again, which leaves the focus on walked.front(); the
    // Shift+Tab check at the end relies on that. The limit of 40 stops a walk that never closes.
    for (size_t i = 0; i < 40; ++i) {
        ASSERT_NE(Focus(*s).Focused(), nullptr);
        const KeyTarget now = *Focus(*s).Focused();
        if (!walked.empty() && SameTarget(now, walked.front())) break;
        walked.push_back(now);
        Key(*s, "tab");
    }
    ASSERT_GE(walked.size(), 7u) << "the two HUD controls, six pictures and more";
    int inRows = 0;
    for (size_t i = 1; i < walked.size(); ++i) {
        const KeyTarget &a = walked[i - 1], &b = walked[i];
        // With y growing upwards, the next centre may not pass the top edge of the stop before.
        // After a stop centred at 1000 and 100 high, 1050 still passes, which leaves room for
        // uneven heights in one row.
        EXPECT_GE(a.center.y + a.size.y / 2, b.center.y) << "stop " << i << " is above the one before";
        // Only stops whose centres are level to within a pixel count as one row; the sideways
        // direction means nothing between rows.
        if (std::abs(a.center.y - b.center.y) > 1) continue;
        ++inRows;
        if (GetParam().rtl) EXPECT_LT(b.center.x, a.center.x) << "stop " << i << " goes right";
        else EXPECT_GT(b.center.x, a.center.x) << "stop " << i << " goes left";
    }
    EXPECT_GE(inRows, 3) << "the HUD row and the rows of pictures";
    // Back one, then on again.
    Key(*s, "shift_tab");
    EXPECT_TRUE(SameTarget(*Focus(*s).Focused(), walked.back()));
    Key(*s, "tab");
    EXPECT_TRUE(SameTarget(*Focus(*s).Focused(), walked.front()));
}

// Sideways the HUD stands in a column each side of the field: Tab reads the column a reader
// starts from, then the field, then the other column, and comes round again.
TEST_P(KeyOrder, SidewaysTabReadsTheStartColumnThenTheFieldThenTheEndColumn) {
    auto s = Session({{"SAVELEVEL", 1}}, {"--lang", GetParam().lang, "--screen", "1280x720"});
    Frames(*s, 30);
    GameObject* hud = s->world().FindPath("Canvas/HUD");
    ASSERT_NE(hud, nullptr);
    // 0: the column at the start of the reading direction, 1: the field, 2: the other column.
    auto part = [&](const KeyTarget& t) {
        // Climbs from the target's object through its parents, so controls nested at any depth in
        // the HUD count as part of it.
        bool inHud = false;
        for (const GameObject* o = t.object; o; o = o->Parent()) inHud = inHud || o == hud;
        if (!inHud) return 1;
        // 640 is the middle of the 1280 wide screen. A control at x 100 is in the start column (0)
        // for a left-to-right language and in the end column (2) for a right-to-left one.
        return (t.center.x < 640) != GetParam().rtl ? 0 : 2;
    };
    Key(*s, "tab");
    std::vector<int> parts;
    std::vector<KeyTarget> walked;
    for (size_t i = 0; i < 40; ++i) {
        ASSERT_NE(Focus(*s).Focused(), nullptr);
        const KeyTarget now = *Focus(*s).Focused();
        if (!walked.empty() && SameTarget(now, walked.front())) break;
        walked.push_back(now);
        parts.push_back(part(now));
        Key(*s, "tab");
    }
    // The first Tab lands where the focus was last; read the round from the start column.
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] == 0 && parts[(i + parts.size() - 1) % parts.size()] != 0) {
            // Both lists turn by the same amount, so parts[i] still describes walked[i]. Walked as
            // 1 1 2 0 0 1, the round is cut at index 3 and reads 0 0 1 1 1 2.
            std::rotate(parts.begin(), parts.begin() + static_cast<long>(i), parts.end());
            std::rotate(walked.begin(), walked.begin() + static_cast<long>(i), walked.end());
            break;
        }
    std::string seen;
    for (int p : parts) seen += std::to_string(p);
    // Sorted order alone would also pass if a part were never visited, so each must appear at
    // least once.
    for (int p : {0, 1, 2}) EXPECT_NE(std::count(parts.begin(), parts.end(), p), 0) << "part " << p << " in " << seen;
    EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end())) << "parts in the order walked: " << seen;
    EXPECT_GE(std::count(parts.begin(), parts.end(), 1), 6) << "the six pictures in the field";
    // Within the field, rows from the top.
    for (size_t i = 1; i < walked.size(); ++i) {
        // Pairs that enter or leave the field are skipped, since the HUD columns have heights of
        // their own.
        if (parts[i] != 1 || parts[i - 1] != 1) continue;
        EXPECT_GE(walked[i - 1].center.y + walked[i - 1].size.y / 2, walked[i].center.y) << "stop " << i << " " << walked[i].object->Path() << " in " << seen;
    }
}

INSTANTIATE_TEST_SUITE_P(Way, KeyOrder, ::testing::Values(WayCase{"en", false}, WayCase{"ar", true}),
                         [](const auto& info) { return std::string(info.param.lang); });

// On the pictures of a line level the arrows go to the neighbour that way.
TEST(KeyFocus, TheArrowsGoToTheNeighbourThatWay) {
    auto s = Session({{"SAVELEVEL", 1}});
    Frames(*s, 30);
    Key(*s, "tab");
    // The HUD controls may come first, so Tab goes on until a picture has the focus, for ten
    // presses at most.
    for (int i = 0; i < 10 && Focus(*s).Focused() && Focus(*s).Focused()->role != KeyTarget::Role::End; ++i) Key(*s, "tab");
    ASSERT_NE(Focus(*s).Focused(), nullptr);
    ASSERT_EQ(Focus(*s).Focused()->role, KeyTarget::Role::End) << "Tab reaches the pictures";
    struct Step {
        const char* key;
        Vector2 way;
    };
    // The four steps go round a square, so starting from the first picture reached there is a
    // neighbour to go to each time.
    for (const Step& st : {Step{"right", {1, 0}}, Step{"down", {0, -1}}, Step{"left", {-1, 0}}, Step{"up", {0, 1}}}) {
        const KeyTarget from = *Focus(*s).Focused();
        Key(*s, st.key);
        const KeyTarget to = *Focus(*s).Focused();
        const Vector2 d = to.center - from.center;
        // The dot product is the distance travelled the intended way, and the cross product below
        // is the drift to the side. For down, a step of (5, -200) gives 200 along and 5 aside;
        // with pictures 150 wide the limit for both is 75.
        EXPECT_GT(d.x * st.way.x + d.y * st.way.y, from.size.x / 2) << st.key << " did not go that way";
        EXPECT_LT(std::abs(d.x * st.way.y - d.y * st.way.x), from.size.x / 2) << st.key << " went aside";
        EXPECT_EQ(to.role, KeyTarget::Role::End) << st.key << " left the pictures";
    }
}

// The mouse over a control or a picture lifts it; moving off, pressing, or a finger puts it back,
// and a finger never lifts anything.
TEST(HoverLift, TheMouseLiftsWhatItPointsAtAndAFingerLeavesNothingLifted) {
    auto s = Session({{"SAVELEVEL", 1}});
    Frames(*s, 60);
    GameObject* hover = s->world().FindPath("Canvas/KeyFocus");
    ASSERT_NE(hover, nullptr);
    auto* lift = hover->GetComponent<HoverLift>();
    const int h = s->world().screenHeight;
    auto at = [&](GameObject* o) {
        // An object with a Rect already has its position in screen pixels, while a picture in the
        // level must be projected through the camera. The y is then turned over for the script.
        const Vector2 p = o->Rect() ? o->Position().xy() : s->world().MainCamera()->WorldToScreenPoint(o->Position());
        return std::to_string(p.x) + " " + std::to_string(static_cast<float>(h) - p.y);
    };
    GameObject* gear = s->world().FindPath("Canvas/HUD/settingsButton");
    GameObject* picture = s->mainManager()->curLevelObj->GetComponent<LevelManager>()->currentField->Find("f0");
    ASSERT_TRUE(gear && picture);
    // Going from the gear straight to the picture also shows that the lift passes on, as Lifted()
    // names a single object.
    for (GameObject* o : {gear, picture}) {
        Script(*s, "0 move " + at(o) + "\n", 3);
        EXPECT_EQ(lift->Lifted(), o) << o->Path();
        EXPECT_FLOAT_EQ(o->drawScale.x, HoverLift::kLift) << o->Path();
    }
    Script(*s, "0 move 540 1880\n", 3);
    EXPECT_EQ(lift->Lifted(), nullptr);
    EXPECT_FLOAT_EQ(picture->drawScale.x, 1.f) << "moved off, the picture is put back";
    EXPECT_FLOAT_EQ(gear->drawScale.x, 1.f);

    // From here on the same pointer commands count as a finger's, so neither the move over the
    // gear nor the tap on the picture may leave a lift behind.
    s->input().touchMode = true;
    Script(*s, "0 move " + at(gear) + "\n0.1 tap " + at(picture) + "\n", 3);
    EXPECT_EQ(lift->Lifted(), nullptr) << "a finger lifted something";
    EXPECT_FLOAT_EQ(gear->drawScale.x, 1.f);
    EXPECT_FLOAT_EQ(picture->drawScale.x, 1.f);
}

}  // namespace
