// A second copy started in a window on a data directory a running copy uses: launched from the
// desktop entry its line on standard error is never seen, so a small window says so and closes
// at a key (or on its own after a while), the running window is asked to come to the front, and
// the exit status stays 4. Headless the second copy only says so in its line, as before.
#include <gtest/gtest.h>

#include <fstream>

#include "RunSupport.h"

using namespace sdltest;

namespace {

TEST(SecondLaunch, ShowsAWindowThatSaysSoAndBringsTheRunningWindowToTheFront) {
    if (!HaveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    const auto dir = TempDir("second");
    const std::string data = " --data-dir '" + (dir / "data").string() + "' --mute";
    // Seconds taken by a command, to one decimal, into a file.
    auto timed = [](const std::string& command, const std::string& out) {
        return "s=$(date +%s%N)\n" + command + "\necho \"$? $(( ($(date +%s%N) - s) / 100000000 ))\" >" + out + "\n";
    };
    std::ofstream(dir / "drive.sh")
        << Game() + " --window 540x960" + data + " --dump first.json >first.out 2>first.log &\n"
        << "FIRST=$!\n"
           "for i in $(seq 200); do [ -s data/facepuzzle.lock ] && break; sleep 0.05; done\n"
           "sleep 1\n"
           // A second copy answered with Enter.
        << Game() + " --lang en" + data + " --screenshot busy.png >second.out 2>second.log &\n"
        << "SECOND=$!\n"
           "s=$(date +%s%N)\n"
           "WID=\n"
           "for i in $(seq 200); do\n"
           "  WID=$(xdotool search --pid $SECOND 2>/dev/null | head -n1)\n"
           "  [ -n \"$WID\" ] && break\n"
           "  kill -0 $SECOND 2>/dev/null || break\n"
           "  sleep 0.05\n"
           "done\n"
           "if [ -n \"$WID\" ]; then sleep 0.5; timeout 5 xdotool windowfocus --sync $WID 2>/dev/null || true; xdotool key Return; fi\n"
           "wait $SECOND\n"
           "echo \"$? $(( ($(date +%s%N) - s) / 100000000 ))\" >second.rc\n"
           "[ -n \"$WID\" ] && echo window >second.window\n"
           // A second copy left alone, and one headless.
        << timed(Game() + data + " >third.out 2>third.log", "third.rc")
        << timed(Game() + " --headless --frames 10" + data + " >headless.out 2>headless.log", "headless.rc")
        << "sleep 0.5\n"
           "ls data >left.txt\n"
           "kill -TERM $FIRST; wait $FIRST\n";
    ASSERT_EQ(RunIn(dir, Xvfb(190) + " sh drive.sh >drive.out 2>&1"), 0) << ReadFile(dir / "drive.out") << ReadFile(dir / "first.log");

    auto status = [&](const char* file, int& rc, int& tenths) {
        std::ifstream in(dir / file);
        rc = -1, tenths = -1;
        in >> rc >> tenths;
    };
    int rc = 0, tenths = 0;
    status("second.rc", rc, tenths);
    EXPECT_TRUE(std::filesystem::exists(dir / "second.window")) << "the second copy showed no window";
    EXPECT_EQ(rc, 4) << ReadFile(dir / "second.log");
    EXPECT_LT(tenths, 60) << "Enter closes the message at once";
    const std::string line = ReadFile(dir / "second.log");
    EXPECT_NE(line.find("another copy of the game"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    Picture shot;
    ASSERT_TRUE(shot.Load(dir / "busy.png")) << "the message window was not drawn";
    EXPECT_LT(shot.w, 1000) << "a small window, not the game's";
    // A white card with dark words and a green control below them (y counts up from the bottom).
    EXPECT_GT(shot.Share(shot.w * 0.36f, shot.h * 0.25f, 4, [](SDL_Color c) { return c.g > 150 && c.r < 140 && c.b < 140; }), 0.5);
    int dark = 0;
    for (const SDL_Color& c : shot.px) dark += c.r < 90 && c.g < 90 && c.b < 130;
    EXPECT_GT(dark, 300) << "no words on the card";

    status("third.rc", rc, tenths);
    EXPECT_EQ(rc, 4) << ReadFile(dir / "third.log");
    EXPECT_GE(tenths, 50) << "the message stays a while when nobody answers it";
    EXPECT_LE(tenths, 200) << "and then closes on its own";

    status("headless.rc", rc, tenths);
    EXPECT_EQ(rc, 4) << ReadFile(dir / "headless.log");
    EXPECT_LT(tenths, 30) << "headless waits for nothing";

    // The running copy heard each window copy and came to the front; it took each request away.
    const std::string first = ReadFile(dir / "first.json");
    size_t raised = 0;
    for (size_t at = first.find("window raised"); at != std::string::npos; at = first.find("window raised", at + 1)) ++raised;
    EXPECT_EQ(raised, 2u) << ReadFile(dir / "first.log");
    EXPECT_EQ(ReadFile(dir / "left.txt").find("raise"), std::string::npos) << ReadFile(dir / "left.txt");
}

}  // namespace

#include "automation/Dump.h"
#include "content/Content.h"
#include "engine/sdl/SdlBackend.h"
#include "scene/BusyScene.h"
#include "services/Language.h"

namespace {

// The message and its control read whole in every language, in the window as it opens and at its
// smallest: no text leaves its box or is shrunk below 60 % to fit.
TEST(SecondLaunch, TheMessageFitsInEveryLanguage) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const content::Texts texts = content::LoadTexts(std::string(FP_CONTENT_DIR) + "/lang");
    ASSERT_GE(texts.languages.size(), 13u);
    for (const auto& [w, h] : {std::pair{560, 315}, std::pair{320, 180}}) {
        engine::SdlBackend backend;
        engine::SdlOptions so;
        so.width = w;
        so.height = h;
        so.minWidth = so.minHeight = 100;
        so.hidden = true;
        so.vsync = false;
        std::string error;
        ASSERT_EQ(backend.Init(so, error), engine::SdlBackend::InitResult::Ok) << error;
        for (const content::Language& lang : texts.languages) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + lang.code);
            engine::World world;
            world.MakeCurrent();
            backend.UpdateScreenSize(world);
            language::Start(world, texts, lang.code, {});
            BuildBusyScene(world, [] {});
            for (int i = 0; i < 3; ++i) {
                world.Step(1.f / 60);
                backend.Draw(world);
                backend.Present();
            }
            int checked = 0;
            const nlohmann::json dump = automation::DumpState(world, 0);
            for (const auto& o : dump["objects"]) {
                if (!o.contains("text_size")) continue;
                ++checked;
                EXPECT_FALSE(o.value("text", "").empty()) << o["path"];
                EXPECT_LE(o["text_size"][0].get<double>(), o["text_box"][0].get<double>() + 1.5) << o.dump();
                EXPECT_LE(o["text_size"][1].get<double>(), o["text_box"][1].get<double>() + 1.5) << o.dump();
                EXPECT_GE(o["text_scale"].get<double>(), 0.6) << o.dump();
            }
            EXPECT_EQ(checked, 2);
        }
    }
}

}  // namespace
