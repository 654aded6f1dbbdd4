// Real X input events (xdotool) on the game's window: a drag moves a piece, a drag on the sky
// draws a line, the S key saves a screenshot of the frame.

#include "sdl/RunSupport.h"

using namespace sdltest;

namespace {

// Window coordinates (top left, y down) of an engine screen point in a 540 x 960 window.
std::string WindowPoint(engine::Vector2 p) {
    // Engine y counts up and X counts down, so y is subtracted from the height: engine point (270,
    // 700) becomes "270 260". The 960 is fixed, so a window of another height would need another
    // number here.
    return std::to_string(static_cast<int>(std::lround(p.x))) + " " + std::to_string(static_cast<int>(std::lround(960 - p.y)));
}

// Shell lines that press at a, move in steps to b and release there.
std::string Drag(engine::Vector2 a, engine::Vector2 b) {
    // $WID is left for the shell to expand, so these lines work only after WaitForWindow's have
    // run in the same script.
    std::string s = "xdotool mousemove --window $WID " + WindowPoint(a) + "; sleep 0.15; xdotool mousedown 1; sleep 0.1\n";
    // The last step, i = 12, lands exactly on b, so the release happens there. For a drag of (120,
    // 85) each step is 10 pixels across and about 7 up.
    for (int i = 1; i <= 12; ++i)
        s += "xdotool mousemove --window $WID " + WindowPoint(a + (b - a) * (static_cast<float>(i) / 12)) + "; sleep 0.03\n";
    return s + "sleep 0.1; xdotool mouseup 1; sleep 0.2\n";
}

// Shell lines that set WID to the game's window, bounded: a game that exited early has no window
// to wait for.
std::string WaitForWindow() {
    // 200 tries 0.05 s apart make the 10 s. GAME must already hold the process id. Under set -e a
    // search that finds nothing does not end the script, because the pipeline's status is head's.
    return "WID=\n"
           "for i in $(seq 200); do\n"
           "  WID=$(xdotool search --name 'Face Puzzle' 2>/dev/null | head -n1)\n"
           "  [ -n \"$WID\" ] && break\n"
           "  kill -0 $GAME 2>/dev/null || { echo 'the game exited before its window showed'; exit 1; }\n"
           "  sleep 0.05\n"
           "done\n"
           "[ -n \"$WID\" ] || { echo 'no game window after 10 s'; kill $GAME; exit 1; }\n";
}

// The expected places are worked out in this process by DemoLayout, while the game runs as a
// separate one; they are compared through its log and its screenshot.
TEST(RealInput, DragsMoveThePieceAndDrawALineAndSSavesTheFrame) {
    if (!HaveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    const auto dir = TempDir("input");

    // The size must match the --window option below, or the computed points miss the piece.
    DemoLayout layout(540, 960, false);
    const engine::Vector2 pieceFrom = layout.Screen(layout.scene.piece);
    // 120 pixels sideways keeps the two 18-pixel half boxes sampled below from overlapping.
    const engine::Vector2 pieceTo = pieceFrom + engine::Vector2{120, 85};
    const engine::Vector2 lineFrom = layout.Screen(engine::Vector3{-2.2f, 2.05f, 0});
    const engine::Vector2 lineTo = layout.Screen(engine::Vector3{2.2f, 2.05f, 0});

    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before sh reads it. S comes after both drags so that one picture shows both results. The
    // script ends with the status of wait, so the game must also exit with 0 on SIGTERM.
    std::ofstream(dir / "drive.sh") << "set -e\n"
                                    << Game() + " --demo --window 540x960 --seconds 20 >game.out 2>game.log &\n"
                                    << "GAME=$!\n" << WaitForWindow()
                                    << "timeout 5 xdotool windowfocus --sync $WID 2>/dev/null || true\n"
                                       "sleep 0.5\n"
                                    << Drag(pieceFrom, pieceTo) << Drag(lineFrom, lineTo)
                                    << "xdotool key --window $WID s\n"
                                       "for i in $(seq 100); do [ -f Screenshot1.png ] && break; sleep 0.1; done\n"
                                       "sleep 0.2\n"
                                       "kill -TERM $GAME; wait $GAME\n";
    ASSERT_EQ(RunIn(dir, Xvfb(160) + " sh drive.sh >drive.out 2>&1"), 0) << ReadFile(dir / "drive.out") << ReadFile(dir / "game.log");

    const std::string log = ReadFile(dir / "game.log");
    // The size is asserted before indexing, since a missing log line gives an empty vector.
    const std::vector<int> dropped = NumbersAfter(log, "DemoPiece dropped at ", 2);
    ASSERT_EQ(dropped.size(), 2u) << log;
    EXPECT_NEAR(dropped[0], pieceTo.x, 4) << log;
    EXPECT_NEAR(dropped[1], pieceTo.y, 4) << log;
    const std::vector<int> points = NumbersAfter(log, "DemoLine drawn ", 1);
    ASSERT_EQ(points.size(), 1u) << log;
    // The drag sends twelve moves, but fewer points are accepted.
    EXPECT_GE(points[0], 5);
    EXPECT_NE(log.find("ScreenShotDone"), std::string::npos) << log;

    Picture shot;
    ASSERT_TRUE(shot.Load(dir / "Screenshot1.png")) << IMG_GetError();
    auto strawberry = [](SDL_Color c) { return c.r > 170 && c.g < 90 && c.b < 110; };
    // Share takes engine points, so y is not flipped here. The box is about 37 x 37 samples, of
    // which some 411 must be strawberry red.
    EXPECT_GT(shot.Share(pieceTo.x, pieceTo.y, 18, strawberry), 0.3) << "the piece is where it was dropped";
    EXPECT_LT(shot.Share(pieceFrom.x, pieceFrom.y, 18, strawberry), 0.05) << "and no longer where it was";
    const SDL_Color pink = FromEngine(demo::kDrawnLineColor);
    const engine::Vector2 mid = (lineFrom + lineTo) * 0.5f;
    // A half size of 3 gives about 49 samples, so roughly 30 must be near the line's colour.
    EXPECT_GT(shot.Share(mid.x, mid.y, 3, [&](SDL_Color c) { return Distance(c, pink) < 60; }), 0.6)
        << "the drawn line crosses the sky";
}

// A script or the autoplayer drives the pointer; the keyboard stays the player's.
TEST(RealInput, KeysStillWorkWhileAScriptDrivesTheWindow) {
    if (!HaveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    const auto dir = TempDir("scripted-keys");
    // The script's one step is a quit, so a screenshot can only come from the key.
    std::ofstream(dir / "wait.txt") << "30 quit\n";
    // Unlike in the test above, the game's exit status is ignored by "|| true"; a window that
    // never shows still fails the run.
    std::ofstream(dir / "drive.sh") << "set -e\n"
                                    << Game() + " --window 540x960 --data-dir data --script wait.txt >game.out 2>game.log &\n"
                                    << "GAME=$!\n" << WaitForWindow()
                                    << "timeout 5 xdotool windowfocus --sync $WID 2>/dev/null || true\n"
                                       "sleep 0.5\n"
                                       "xdotool key --window $WID s\n"
                                       "for i in $(seq 100); do [ -f Screenshot1.png ] && break; sleep 0.1; done\n"
                                       "kill -TERM $GAME; wait $GAME || true\n";
    ASSERT_EQ(RunIn(dir, Xvfb(170) + " sh drive.sh >drive.out 2>&1"), 0) << ReadFile(dir / "drive.out") << ReadFile(dir / "game.log");
    EXPECT_TRUE(std::filesystem::exists(dir / "Screenshot1.png")) << "S saved nothing while the script ran\n"
                                                                    << ReadFile(dir / "game.log");
}

}  // namespace
