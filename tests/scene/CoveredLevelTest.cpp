// Panels, cards and overlays keep presses off the level under them, for every level kind: the
// ray-cast kinds and the line level read the pointer themselves, the drag kinds take UI events.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/Autoplay.h"
#include "engine/platform/SimulatedAds.h"
#include "scene/GameScene.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// A panel as the game shows it: the objects it consists of (shown and hidden together). The
// video overlay comes and goes with the video service instead.
struct PanelCase {
    const char* name;
    std::vector<GameObject*> (*objects)(GameObject* canvas, MainManager* mm);
    bool video = false;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

const PanelCase kPanels[] = {
    {"settings", [](GameObject* c, MainManager*) { return std::vector{c->Find("black"), c->Find("settingsPanel")}; }},
    {"rating", [](GameObject*, MainManager* mm) { return std::vector{mm->ratingPanel}; }},
    {"thankYou", [](GameObject* c, MainManager*) { return std::vector{c->Find("thankYouPanel")}; }},
    {"bonusOffer", [](GameObject*, MainManager* mm) { return std::vector{mm->bonusLevelPanel}; }},
    {"winScreen", [](GameObject*, MainManager* mm) { return std::vector{mm->darkPanel, mm->status, mm->greenWin}; }},
    {"failScreen", [](GameObject*, MainManager* mm) { return std::vector{mm->darkPanel, mm->status, mm->redFail}; }},
    {"video", [](GameObject* c, MainManager*) { return std::vector{c->Find("VideoOverlay")}; }, true},
};

// Level kinds: the line level starts the game; the bonus kinds are reached from stored counters
// (bonus child `bonus` with a full level number ending in 4).
struct KindCase {
    const char* kind;
    int bonus;  // -1: the first simple level
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.kind; }
const KindCase kKinds[] = {{"LevelManager", -1},       {"BonusLevelManager2", 0}, {"BonusLevelManager1", 1},
                           {"ShadowLevelManager", 2},  {"MemoLevelManager", 3},   {"DrawScript", 4},
                           {"HalfLevelManager", 5},    {"ConstructorLevelManager", 6}};

class CoveredLevelTest : public GameFixture,
                         public ::testing::WithParamInterface<std::tuple<KindCase, PanelCase>> {
protected:
    void BootAt(const KindCase& k) {
        auto simulated = std::make_unique<SimulatedAds>(AdsMode::Available);
        simulated->videoLength = 0.3f;
        videos = simulated.get();
        services().ads = std::move(simulated);
        if (k.bonus >= 0) {
            store->Set("SAVEBONUSLEVEL", k.bonus);
            store->Set("SAVELEVEL", (14 - k.bonus) % 10);
        }
        Boot();
        ASSERT_EQ(LevelKindOf(mm->curLevelObj), k.kind);
        StepSeconds(1.f);  // a video becomes available, tutorials settle
    }
    // The autoplayer's next good move on the level, in engine screen space.
    automation::AutoMove NextMove() {
        automation::AutoMove move;
        Random rng;
        rng.Seed(7);
        const bool found = StepUntil([&] {
            return automation::SolveLevel(world(), mm->curLevelObj, false, rng, move) == automation::SolveResult::Move;
        });
        EXPECT_TRUE(found) << "the level offers no move";
        for (Vector2& p : move.points) p.y = static_cast<float>(world().screenHeight) - p.y;
        return move;
    }
    void Play(const automation::AutoMove& m) {
        if (m.kind == automation::AutoMove::Kind::Tap) {
            Tap(m.points.front());
        } else {
            Press(m.points.front());
            for (size_t i = 1; i < m.points.size(); ++i) MoveTo(m.points[i]);
            Release(m.points.back());
        }
        StepSeconds(0.2f);
    }
    int Haptics() const { return services().haptics.lightImpacts; }
    SimulatedAds* videos = nullptr;
};

TEST_P(CoveredLevelTest, APanelOverTheLevelTakesTheMoveAndTheLevelSeesNothing) {
    const auto& [kind, panel] = GetParam();
    BootAt(kind);
    const automation::AutoMove move = NextMove();
    ASSERT_FALSE(move.points.empty());

    const std::vector<GameObject*> parts = panel.objects(mm->canvas->gameObject(), mm);
    if (panel.video) videos->Show("RV_HINT");
    else
        for (GameObject* o : parts) o->SetActive(true);
    mm->greenWin->SetLocalScale({5, 5, 1});  // the banners as grown on screen
    mm->redFail->SetLocalScale({5, 5, 1});
    StepSeconds(1.f);  // grow-in effects end, the video overlay is up
    const auto covered = [&] {
        for (GameObject* o = world().events().Hit(move.points.front()); o; o = o->Parent())
            if (std::find(parts.begin(), parts.end(), o) != parts.end()) return true;
        return false;
    };
    ASSERT_TRUE(covered()) << "the panel does not cover where the move starts";
    // A control of the panel right there would take the press for itself; the card under it is
    // what is tested, so such controls step aside.
    while (GameObject* control = FindHandler<engine::Button>(world().events().Hit(move.points.front()))) {
        const bool blocker = control->GetComponent<engine::Button>()->action == "blocks input";
        if (blocker || std::find(parts.begin(), parts.end(), control) != parts.end()) break;
        control->SetActive(false);
    }
    ASSERT_TRUE(covered());
    const int haptics = Haptics();
    const GameObject* level = mm->curLevelObj;
    Play(move);
    EXPECT_EQ(Haptics(), haptics) << "the level under the panel took the move";
    EXPECT_EQ(mm->curLevelObj, level);
    EXPECT_FALSE(mm->IsInvoking("WinEffects") || mm->IsInvoking("FailEffect")) << "the level reported an outcome";

    // Without the panel the same move is taken: the checks above could fail.
    if (panel.video) videos->Close();
    else
        for (GameObject* o : parts) o->SetActive(false);
    ASSERT_TRUE(StepUntil([&] { return !covered(); }, 2.f));
    Play(move);
    EXPECT_GT(Haptics(), haptics) << "the move does nothing even without the panel";
}

INSTANTIATE_TEST_SUITE_P(KindsAndPanels, CoveredLevelTest, ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kPanels)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).kind) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
