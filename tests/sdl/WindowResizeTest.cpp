// The game's window under a virtual X server as a desktop window: its first size from the
// display, the size asked for on the command line, the minimum it keeps, fullscreen and back,
// and a drag that goes on across resizes and still drops where the slot is drawn.

#include <map>

#include "automation/GameSession.h"
#include "engine/Render.h"
#include "engine/SqliteSettings.h"
#include "engine/UI.h"
#include "progression/MainManager.h"
#include "sdl/RunSupport.h"

using namespace sdltest;

namespace {

class WindowShape : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        dir = TempDir("shape");
    }
    // The game's stored counters before it starts.
    void Store(const std::map<std::string, int>& values) {
        auto store = engine::SqliteSettings::Open((dir / "data").string(), [](const std::string&) {});
        for (const auto& [k, v] : values) store->Set(k, v);
        store->Commit();
    }
    std::filesystem::path dir;
};

std::string Size(const Picture& p) { return std::to_string(p.w) + "x" + std::to_string(p.h); }

// The shell lines that start the game in the background and find its window.
std::string StartGame(const std::string& args) {
    return "set -e\n" + Game() + " --mute --data-dir data --seed 11 " + args +
           " >game.out 2>game.log &\n"
           "GAME=$!\n"
           "WID=$(xdotool search --sync --name 'Face Puzzle' | head -n1)\n"
           "xdotool windowfocus --sync $WID 2>/dev/null || true\n"
           "sleep 0.8\n";
}

// Presses S and waits for the numbered screenshot.
std::string Shot(int n) {
    const std::string f = "Screenshot" + std::to_string(n) + ".png";
    return "xdotool key --window $WID s\nfor i in $(seq 100); do [ -f " + f + " ] && break; sleep 0.05; done\nsleep 0.3\n";
}

TEST_F(WindowShape, OpensAtMostOfTheDisplayHeightOrTheSizeAskedForAndKeepsItsMinimum) {
    // The virtual screen is 1280 x 1024 with no panels: 85 % of 1024 at 9:16.
    std::ofstream(dir / "fitted.sh") << StartGame("--seconds 30") << Shot(1)
                                     // Shrinking below the minimum: the window keeps 270 x 480.
                                     << "xdotool windowsize $WID 150 200; sleep 0.6\n"
                                     << Shot(2)
                                     << "xdotool windowsize $WID 700 300; sleep 0.6\n"
                                     << Shot(3) << "kill -TERM $GAME; wait $GAME\n";
    ASSERT_EQ(RunIn(dir, Xvfb(170) + " sh fitted.sh >drive.out 2>&1"), 0) << ReadFile(dir / "drive.out") << ReadFile(dir / "game.log");
    const struct {
        const char* file;
        const char* size;
    } want[] = {{"Screenshot1.png", "489x870"}, {"Screenshot2.png", "270x480"}, {"Screenshot3.png", "700x480"}};
    for (const auto& w : want) {
        Picture p;
        ASSERT_TRUE(p.Load(dir / w.file)) << w.file << ": " << IMG_GetError() << ReadFile(dir / "game.log");
        EXPECT_EQ(Size(p), w.size) << w.file;
    }

    const int rc = RunIn(dir, Xvfb(175) + " sh -c \"" + Game() +
                                  " --mute --data-dir data2 --window 360x640 --frames 20 --screenshot asked.png 2>err.txt\"");
    ASSERT_EQ(rc, 0) << ReadFile(dir / "err.txt");
    Picture asked;
    ASSERT_TRUE(asked.Load(dir / "asked.png"));
    EXPECT_EQ(Size(asked), "360x640");

    // A bad size is refused in one line before any window opens.
    EXPECT_EQ(RunIn(dir, Game() + " --window 100x100 >out.txt 2>err.txt"), 2);
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--window needs WIDTHxHEIGHT"), std::string::npos) << err;
}

TEST_F(WindowShape, F11AndAltEnterFillTheScreenAndComeBack) {
    std::ofstream(dir / "full.sh") << StartGame("--window 540x960 --seconds 30") << "xdotool key --window $WID F11; sleep 0.8\n"
                                   << Shot(1) << "xdotool key --window $WID F11; sleep 0.8\n"
                                   << Shot(2) << "xdotool key --window $WID alt+Return; sleep 0.8\n"
                                   << Shot(3) << "xdotool key --window $WID alt+Return; sleep 0.8\n"
                                   << Shot(4) << "kill -TERM $GAME; wait $GAME\n";
    ASSERT_EQ(RunIn(dir, Xvfb(180) + " sh full.sh >drive.out 2>&1"), 0) << ReadFile(dir / "drive.out") << ReadFile(dir / "game.log");
    const char* want[] = {"1280x1024", "540x960", "1280x1024", "540x960"};
    for (int i = 0; i < 4; ++i) {
        Picture p;
        const std::string f = "Screenshot" + std::to_string(i + 1) + ".png";
        ASSERT_TRUE(p.Load(dir / f)) << f << ReadFile(dir / "game.log");
        EXPECT_EQ(Size(p), want[i]) << f;
    }
}

// A window moved and resized opens there the next time; a damaged record, or a run at a size
// asked for, leaves the fitted size.
TEST_F(WindowShape, RemembersItsSizeAndPlaceAcrossRuns) {
    auto run = [&](const std::string& name, const std::string& args, const std::string& doing) {
        std::ofstream(dir / (name + ".sh")) << StartGame(args) << doing << "xdotool getwindowgeometry $WID >" << name
                                            << ".geom\n"
                                            << Shot(1) << "kill -TERM $GAME; wait $GAME\nmv Screenshot1.png " << name
                                            << ".png\n";
        EXPECT_EQ(RunIn(dir, Xvfb(195) + " sh " + name + ".sh >drive.out 2>&1"), 0)
            << ReadFile(dir / "drive.out") << ReadFile(dir / "game.log");
        Picture p;
        EXPECT_TRUE(p.Load(dir / (name + ".png")));
        return Size(p) + " " + ReadFile(dir / (name + ".geom"));
    };
    const std::string place = dir.string() + "/data/window.txt";
    EXPECT_NE(run("first", "--seconds 30", "xdotool windowsize $WID 400 800; xdotool windowmove $WID 150 60; sleep 0.6\n")
                  .find("400x800"),
              std::string::npos);
    EXPECT_EQ(ReadFile(place), "150 60 400 800\n");
    const std::string second = run("second", "--seconds 30", "");
    EXPECT_NE(second.find("400x800"), std::string::npos) << second;
    EXPECT_NE(second.find("Position: 150,60"), std::string::npos) << second;

    // A size asked for neither takes the remembered one nor replaces it.
    EXPECT_NE(run("asked", "--window 360x640 --seconds 30", "").find("360x640"), std::string::npos);
    EXPECT_EQ(ReadFile(place), "150 60 400 800\n");

    for (const char* damaged : {"150 60 400\n", "150 60 100 100\n", "\x01\x02garbage", "150 -5000 400 800\n"}) {
        std::ofstream(place, std::ios::trunc) << damaged;
        const std::string fitted = run("damaged", "--seconds 30", "");
        EXPECT_NE(fitted.find("489x870"), std::string::npos) << damaged << ": " << fitted;
    }
}

// Where a shadow level's pieces and slots are at a screen size: the same seed and counters
// played headless.
struct ShadowLayout {
    engine::Vector2 piece, slot;  // window points, top left, y down
    explicit ShadowLayout(int w, int h, const std::map<std::string, int>& stored) {
        auto store = std::make_unique<engine::MemorySettings>();
        store->values = stored;
        automation::SessionSetup setup;
        setup.settings = std::move(store);
        std::string error;
        std::vector<std::string> args{"facepuzzle", "--headless", "--seed", "11", "--screen",
                                      std::to_string(w) + "x" + std::to_string(h), "--frames", "10"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        automation::GameSession s(automation::ParseOptions(static_cast<int>(argv.size()), argv.data(), error), std::move(setup));
        EXPECT_TRUE(s.Start()) << s.Error();
        for (int i = 0; i < 10; ++i) s.Frame(1.f / 60);
        MainManager* mm = s.mainManager();
        engine::GameObject* slots[] = {mm->shadow1, mm->shadow2, mm->shadow3};
        auto base = [](const engine::GameObject* o) {
            const engine::Sprite* sp = o->GetComponent<engine::Image>()->sprite;
            std::string n = sp ? sp->name : "";
            if (n.size() > 2 && n[n.size() - 2] == '#') n.resize(n.size() - 2);
            return n;
        };
        engine::GameObject* p = mm->dragDrop1->GetChild(1);
        for (engine::GameObject* sl : slots)
            if (sl->ActiveInHierarchy() && base(sl) == base(p)) {
                piece = {p->Position().x, static_cast<float>(h) - p->Position().y};
                slot = {sl->Position().x, static_cast<float>(h) - sl->Position().y};
            }
        EXPECT_GT(slot.x, 0) << "no slot for the first piece";
    }
};

std::string Point(engine::Vector2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + " " + std::to_string(static_cast<int>(std::lround(p.y)));
}

std::string MoveSteps(engine::Vector2 a, engine::Vector2 b, int steps) {
    std::string s;
    for (int i = 1; i <= steps; ++i)
        s += "xdotool mousemove --window $WID " + Point(a + (b - a) * (static_cast<float>(i) / steps)) + "; sleep 0.04\n";
    return s;
}

struct DragResize {
    const char* name;
    int w, h;  // the size the window is changed to mid-drag (below the minimum: kept at it)
    int keptW, keptH;
};

TEST_F(WindowShape, ADragGoesOnAcrossAResizeAndDropsWhereTheSlotIsDrawn) {
    const std::map<std::string, int> stored{{"SAVEBONUSLEVEL", 2}, {"SAVELEVEL", 12}};  // the shadow level
    const DragResize cases[] = {{"narrow", 320, 900, 320, 900}, {"wide", 1200, 700, 1200, 700}, {"tiny", 200, 200, 270, 480}};
    const ShadowLayout start(540, 960, stored);
    int display = 185;
    for (const DragResize& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "data");
        for (int n = 1; n <= 2; ++n) std::filesystem::remove(dir / ("Screenshot" + std::to_string(n) + ".png"));
        Store(stored);
        const ShadowLayout after(c.keptW, c.keptH, stored);
        // Held halfway between the piece and the slot (as laid out at the start) when the window
        // changes; the finger stays at the same window point.
        const engine::Vector2 held = start.piece + (start.slot - start.piece) * 0.5f + engine::Vector2{0, -60};
        std::ofstream(dir / "drag.sh") << StartGame("--window 540x960 --seconds 25 --dump end.json")
                                       << "xdotool mousemove --window $WID " + Point(start.piece) +
                                              "; sleep 0.2; xdotool mousedown 1; sleep 0.1\n"
                                       << MoveSteps(start.piece, held, 8)
                                       << "xdotool windowsize $WID " << c.w << " " << c.h << "; sleep 0.8\n"
                                       << Shot(1) << MoveSteps(held, after.slot, 10)
                                       << "sleep 0.2; xdotool mouseup 1; sleep 0.6\n"
                                       << Shot(2) << "kill -TERM $GAME; wait $GAME\n";
        ASSERT_EQ(RunIn(dir, Xvfb(display++) + " sh drag.sh >drive.out 2>&1"), 0)
            << ReadFile(dir / "drive.out") << ReadFile(dir / "game.log");

        Picture held1, dropped;
        ASSERT_TRUE(held1.Load(dir / "Screenshot1.png")) << ReadFile(dir / "game.log");
        ASSERT_TRUE(dropped.Load(dir / "Screenshot2.png"));
        EXPECT_EQ(Size(held1), std::to_string(c.keptW) + "x" + std::to_string(c.keptH));
        // While held after the resize, the copy is drawn under the finger: the spot looks
        // different from the same spot once the piece is let go.
        const engine::Vector2 at{held.x, static_cast<float>(c.keptH) - held.y};  // engine space
        int differ = 0, n = 0;
        for (int dy = -8; dy <= 8; dy += 2)
            for (int dx = -8; dx <= 8; dx += 2) {
                ++n;
                if (Distance(held1.At(at.x + dx, at.y + dy), dropped.At(at.x + dx, at.y + dy)) > 60) ++differ;
            }
        EXPECT_GT(differ, n / 2) << "no drag copy under the finger after the resize";

        // The drop landed on the slot as drawn in the resized window: the level took it.
        const std::string dump = ReadFile(dir / "end.json");
        ASSERT_NE(dump.find("\"dragDrop2\""), std::string::npos) << "the level is still on screen" << ReadFile(dir / "game.log");
        EXPECT_EQ(dump.find("\"dragDrop1\""), std::string::npos) << "the piece was not taken by its slot";
    }
}

}  // namespace
