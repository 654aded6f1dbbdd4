/*
 * Turns script text into timed commands and checks both halves of the way: what the parser accepts
 * or refuses, and what the accepted commands do to the input frame by frame. The parser tests read
 * a command list and an error string from ParseScript; the loader test runs LoadScript on a pipe
 * fed by a second thread. The player tests go through Play, which parses a script, hands the
 * commands to a ScriptPlayer and lets it drive a HeadlessInput, recording one Frame per step.
 * Script points count y from the top of a 1080 by 1920 screen, recorded points from the bottom.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "automation/Script.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessInput.h"

using automation::ParseScript;
using automation::ScriptCommand;
using automation::ScriptPlayer;
using Kind = ScriptCommand::Kind;

namespace {

// One line of script and the command it must give; the parser is handed the text alone, so the
// expected line number is 1 for every row.
struct GoodCase {
    const char* text;
    Kind kind;
    double time;
    // In script coordinates, from the top left. A command with a single point ends where it
    // starts, so x2, y2 repeat x1, y1; commands without a pointer hold zeros that are not
    // compared.
    float x1, y1, x2, y2;
    // The length of a drag; 0 for the other kinds, and also allowed for a drag.
    double seconds;
    // The name or path that follows the command. Key names come out in lower case, so Escape is
    // expected as escape.
    const char* text2;
};

TEST(ScriptParser, ReadsEveryCommand) {
    // Besides the plain forms, the rows cover outer spaces, tabs, a trailing carriage return, an
    // exponent, a trailing comment, a leading byte order mark and the last permitted time, 86400.
    // The mark is a string literal of its own because a hex escape takes in every hex digit after
    // it, and the 8 would become part of the last byte.
    const GoodCase cases[] = {
        {"0 down 10 20", Kind::Down, 0, 10, 20, 10, 20, 0, ""},
        {"0.5 move 1079.5 1919", Kind::Move, 0.5, 1079.5f, 1919, 1079.5f, 1919, 0, ""},
        {"  2   up 0 0  ", Kind::Up, 2, 0, 0, 0, 0, 0, ""},
        {"1e1 tap 540 960", Kind::Tap, 10, 540, 960, 540, 960, 0, ""},
        {"3 drag 290 691 790 1056 0.25", Kind::Drag, 3, 290, 691, 790, 1056, 0.25, ""},
        {"3 drag 1 2 3 4 0", Kind::Drag, 3, 1, 2, 3, 4, 0, ""},
        {"4 key Escape", Kind::Key, 4, 0, 0, 0, 0, 0, "escape"},
        {"5 dump out/state.json", Kind::Dump, 5, 0, 0, 0, 0, 0, "out/state.json"},
        {"6 quit   # and a comment", Kind::Quit, 6, 0, 0, 0, 0, 0, ""},
        {"7\ttap\t5\t6\r", Kind::Tap, 7, 5, 6, 5, 6, 0, ""},
        {"\xEF\xBB\xBF" "8 tap 5 6", Kind::Tap, 8, 5, 6, 5, 6, 0, ""},
        {"86400 quit", Kind::Quit, 86400, 0, 0, 0, 0, 0, ""},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ScriptCommand> out;
        std::string error;
        ASSERT_TRUE(ParseScript(c.text, out, error)) << error;
        // Stops the test here when the count is wrong, since out[0] below needs an element.
        ASSERT_EQ(out.size(), 1u);
        const ScriptCommand& cmd = out[0];
        EXPECT_EQ(cmd.kind, c.kind);
        EXPECT_DOUBLE_EQ(cmd.time, c.time);
        EXPECT_EQ(cmd.line, 1);
        if (cmd.IsPointer()) {
            EXPECT_FLOAT_EQ(cmd.from.x, c.x1);
            EXPECT_FLOAT_EQ(cmd.from.y, c.y1);
            EXPECT_FLOAT_EQ(cmd.to.x, c.x2);
            EXPECT_FLOAT_EQ(cmd.to.y, c.y2);
        }
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
        EXPECT_EQ(cmd.text, c.text2);
    }
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    std::vector<ScriptCommand> out;
    std::string error;
    // Seven lines, of which 4, 6 and 7 hold commands; the skipped ones still count. The two
    // commands at time 0 show that equal times are in order.
    ASSERT_TRUE(ParseScript("# a script\n\n   \n0 ads never\n# more\n0 ads no-reward\n1 quit\n", out, error)) << error;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].line, 4);
    EXPECT_EQ(out[0].ads, automation::AdsMode::Never);
    EXPECT_EQ(out[1].line, 6);
    EXPECT_EQ(out[1].ads, automation::AdsMode::NoReward);
    EXPECT_EQ(out[2].line, 7);
    // The vector still holds the three commands from above, so finding it empty afterwards shows
    // that a parse replaces earlier results and that an empty script is valid.
    EXPECT_TRUE(ParseScript("", out, error));
    EXPECT_TRUE(out.empty());
}

TEST(ScriptParser, NamesTheLineAndTheFault) {
    const std::pair<std::string, std::string> cases[] = {
        {"abc tap 1 2", "script line 1: time \"abc\" is not a number of seconds"},
        {"nan tap 1 2", "script line 1: time \"nan\" is not a number of seconds"},
        {"-1 tap 1 2", "script line 1: time -1 is negative"},
        // strtod alone would read these as hexadecimal: 16 s, a tap at (32, 2), a 1 s drag
        {"0x10 tap 1 2", "script line 1: time \"0x10\" is not a number of seconds"},
        {"1 tap 0x20 2", "script line 1: X \"0x20\" is not a number"},
        {"1 drag 1 2 3 4 0x1p0", "script line 1: drag seconds \"0x1p0\" is not a number"},
        {"infinity tap 1 2", "script line 1: time \"infinity\" is not a number of seconds"},
        {"1", "script line 1: a command must follow the time (down, move, up, tap, drag, key, ads, dump or quit)"},
        {"1 jump 1 2", "script line 1: unknown command \"jump\" (expected down, move, up, tap, drag, key, ads, dump or quit)"},
        {"1 TAP 1 2", "script line 1: unknown command \"TAP\" (expected down, move, up, tap, drag, key, ads, dump or quit)"},
        {"1 tap 1", "script line 1: tap needs X Y, got 1 value"},
        {"1 down 1 2 3", "script line 1: down needs X Y, got 3 values"},
        {"1 drag 1 2 3 4", "script line 1: drag needs X1 Y1 X2 Y2 S, got 4 values"},
        {"1 tap x 2", "script line 1: X \"x\" is not a number"},
        {"1 tap 1081 2", "script line 1: X 1081 is off the screen (0 to 1080)"},
        {"1 move 5 -3", "script line 1: Y -3 is off the screen (0 to 1920)"},
        {"1 drag 1 2 3 2000 1", "script line 1: Y2 2000 is off the screen (0 to 1920)"},
        {"1 drag 1 2 3 4 -1", "script line 1: drag seconds -1 must be from 0 to 3600"},
        {"1 drag 1 2 3 4 3601", "script line 1: drag seconds 3601 must be from 0 to 3600"},
        {"1 drag 1 2 3 4 3600.01", "script line 1: drag seconds 3600.01 must be from 0 to 3600"},
        {"1 drag 1 2 3 4 s", "script line 1: drag seconds \"s\" is not a number"},
        {"1 key", "script line 1: key needs NAME, got 0 values"},
        {"1 key a-b", "script line 1: key name \"a-b\" may hold only letters, digits and _"},
        {"1 ads sometimes", "script line 1: unknown ads mode \"sometimes\" (expected available, never, later, fail or no-reward)"},
        {"1 dump", "script line 1: dump needs FILE, got 0 values"},
        {"1 quit now", "script line 1: quit takes nothing after it"},
        {"# ok\n2 tap 1 1\n\n1.5 tap 1 1", "script line 4: time 1.5 is earlier than 2 on line 2; times must not decrease"},
        {"1 tap 1 1\n1 tap 1 1\nbad", "script line 3: time \"bad\" is not a number of seconds"},
        {"1e300 quit", "script line 1: time 1e300 is beyond 86400 s (one day of game time)"},
        {"86400.5 quit", "script line 1: time 86400.5 is beyond 86400 s (one day of game time)"},
        {"0 down 1 1\n1 down 2 2\n2 up 2 2",
         "script line 2: down while the pointer is still held from the down on line 1; release it with up first"},
        {"0 down 1 1\r0.5 move 3 3\r1 tap 2 2",
         "script line 3: tap while the pointer is still held from the down on line 1; release it with up first"},
        {"0 down 1 1\n0 up 1 1\n1 down 1 1\n1 drag 1 1 2 2 1",
         "script line 4: drag while the pointer is still held from the down on line 3; release it with up first"},
        {"0 quit\n\xEF\xBB\xBF" "1 quit", "script line 2: time \"???1\" is not a number of seconds"},
        {"0 tap 1 1\n" + std::string(5000, ' ') + "1 quit", "script line 2: longer than 4096 bytes"},
    };
    for (auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        std::vector<ScriptCommand> out;
        std::string error;
        EXPECT_FALSE(ParseScript(text, out, error));
        EXPECT_EQ(error, message);
        // Several rows have good lines before the bad one, so this also rules out handing over the
        // commands read up to the fault.
        EXPECT_TRUE(out.empty()) << "a bad script yields no commands";
    }
}

TEST(ScriptParser, AcceptsEveryLineEnding) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        // Prints the ending in escaped form, as the raw characters would be invisible in a failure
        // message.
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const std::string e = end;
        std::vector<ScriptCommand> out;
        std::string error;
        ASSERT_TRUE(ParseScript("# a" + e + "0 down 1 2" + e + e + "0.5 up 1 2" + e + "1 quit" + e, out, error)) << error;
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0].line, 2);
        EXPECT_EQ(out[1].line, 4);
        EXPECT_EQ(out[2].line, 5);
        EXPECT_EQ(out[2].kind, Kind::Quit);
    }
}

// A source whose first line never ends (a device such as /dev/zero, a pipe fed forever) is
// refused once the line is too long or holds a NUL byte, without reading on to its end.
TEST(ScriptLoader, StopsReadingAnEndlessLine) {
    struct Case {
        const char* name;
        char fill;
        const char* error;
    };
    const Case cases[] = {
        {"endless text", 'x', "script line 1: longer than 4096 bytes"},
        {"endless zeros", '\0', "script line 1: holds a NUL byte; a script is text"},
    };
    // Without this, writing to a pipe whose reader has gone would kill the test process; ignored,
    // the signal leaves write to return -1, which ends the writer's loop. The setting stays for
    // the rest of the process.
    signal(SIGPIPE, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // 8 MiB, or 2048 chunks of 4096 bytes: far more than a pipe holds, so the writer can only
        // finish it if the reader keeps taking data.
        constexpr size_t kTotal = 8u << 20;
        // Shared with the writer thread without a lock; it may be read here only after join.
        size_t written = 0;
        // Needs its own thread, because write blocks once the pipe is full and the loader reads on
        // this one.
        std::thread writer([&] {
            const std::string chunk(4096, c.fill);
            while (written < kTotal) {
                const ssize_t n = write(fds[1], chunk.data(), chunk.size());
                if (n <= 0) break;
                written += static_cast<size_t>(n);
            }
            // Gives a loader that does read on an end of file, so that the test fails instead of
            // hanging.
            close(fds[1]);
        });
        std::vector<ScriptCommand> out;
        std::string error;
        EXPECT_FALSE(automation::LoadScript("/dev/fd/" + std::to_string(fds[0]), out, error));
        // Must come before join: a writer blocked on the full pipe wakes only when no reader is
        // left, and joining first could wait forever.
        close(fds[0]);
        writer.join();
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_LT(written, kTotal) << "read the whole source instead of stopping at the bad line";
    }
}

// Random scripts built from the parser's own vocabulary and from raw bytes never crash it, and
// what it accepts always satisfies its rules.
TEST(ScriptParser, RandomInputNeverBreaksIt) {
    // A fixed seed, so a failing round comes back on the next run of the same build.
    std::mt19937 rng(20240611);
    const std::vector<std::string> words = {"down", "move", "up", "tap", "drag", "key", "ads", "dump", "quit",
                                            "available", "never", "later", "fail", "no-reward", "#", "0", "1",
                                            "0.5", "-1", "1e308", "1e-9", "1080", "1920", "99999", "nan", "inf",
                                            "x", "", "\t", "\r", "escape", "/tmp/x.json", "0x10", "+3", ".5"};
    // An index from 0 to n - 1; n must be at least 1, since 0 - 1 wraps round to the largest
    // size_t.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const size_t lines = pick(6);
        for (size_t l = 0; l < lines; ++l) {
            const size_t tokens = pick(8);
            for (size_t t = 0; t < tokens; ++t) {
                // About one token in ten is a raw byte from 0 to 255. It can be a line break or
                // NUL, so the text may have more lines than the loop counts.
                if (pick(10) == 0) {
                    text += static_cast<char>(pick(256));
                } else {
                    text += words[pick(words.size())];
                }
                text += pick(4) == 0 ? "\t" : " ";
            }
            text += "\n";
        }
        std::vector<ScriptCommand> out;
        std::string error;
        if (ParseScript(text, out, error)) {
            // Starting from 0 makes the first comparison check that no time is negative as well.
            double last = 0;
            for (const ScriptCommand& c : out) {
                ASSERT_GE(c.time, last) << text;
                last = c.time;
                ASSERT_GE(c.line, 1);
                if (c.IsPointer()) {
                    // Written as ranges that must hold, so a NaN coordinate fails too, every
                    // comparison with it being false.
                    ASSERT_TRUE(c.from.x >= 0 && c.from.x <= 1080 && c.from.y >= 0 && c.from.y <= 1920) << text;
                    ASSERT_TRUE(c.to.x >= 0 && c.to.x <= 1080 && c.to.y >= 0 && c.to.y <= 1920) << text;
                }
            }
        } else {
            // Searching backwards from position 0 can match only there, which makes this a test of
            // the prefix.
            ASSERT_EQ(error.rfind("script line ", 0), 0u) << error;
            ASSERT_TRUE(out.empty());
        }
    }
}

// Frames of a player driving a HeadlessInput, as the world would see them.
struct Frame {
    bool down, held, up;
    // In engine coordinates: script y 20 on a screen 1920 high is recorded as 1900.
    engine::Vector2 pointer;
    std::set<std::string> keys;
};

// Runs the script for the given number of frames. When actions is given it gets one entry per
// frame, so its index matches that of the returned frames.
std::vector<Frame> Play(const std::string& script, int frames, std::vector<ScriptPlayer::Actions>* actions = nullptr) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    EXPECT_TRUE(ParseScript(script, cmds, error)) << error;
    ScriptPlayer player;
    player.Add(cmds);
    engine::HeadlessInput input;
    engine::InputState state;
    std::vector<Frame> out;
    double now = 0;
    for (int f = 0; f < frames; ++f) {
        // Feed comes before Fill, so a command due now shows in this very frame. The last argument
        // is the screen height that script y is turned over with.
        auto a = player.Feed(now, input, 1920);
        if (actions) actions->push_back(a);
        input.Fill(state);
        out.push_back({state.buttonDown, state.buttonHeld, state.buttonUp, state.pointer, state.keysDown});
        now += 1.f / 60.f;  // the world sums float steps
    }
    return out;
}

TEST(ScriptPlayer, TapPressesAtItsFrameAndReleasesOneFrameLaterInEngineCoordinates) {
    // Thirty float steps of 1/60 add up to about 0.50000003, just past 0.5, so the tap falls due
    // in frame 30 and not 31.
    auto f = Play("0.5 tap 100 20", 34);
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(f[i].down || f[i].held) << "frame " << i;
    EXPECT_TRUE(f[30].down);
    EXPECT_EQ(f[30].pointer, engine::Vector2(100, 1900));  // top-left y 20 is 20 px below the top
    EXPECT_TRUE(f[31].up);
    EXPECT_FALSE(f[31].held);
    EXPECT_FALSE(f[32].down || f[32].up);
}

TEST(ScriptPlayer, DragMovesEveryFrameForItsSecondsThenReleases) {
    // From the bottom left corner to (600, 600) in engine coordinates, which is 40 px on each axis
    // per frame: 40 after frame 1, 600 after frame 15.
    auto f = Play("0 drag 0 1920 600 1320 0.25", 20);
    EXPECT_TRUE(f[0].down);
    EXPECT_EQ(f[0].pointer, engine::Vector2(0, 0));
    // 0.25 s is 15 frames of movement along the line, the last one at the end point.
    for (int i = 1; i <= 15; ++i) {
        EXPECT_TRUE(f[i].held && !f[i].up) << "frame " << i;
        EXPECT_NEAR(f[i].pointer.x, 600.f * i / 15, 0.5f) << "frame " << i;
        EXPECT_NEAR(f[i].pointer.y, 600.f * i / 15, 0.5f) << "frame " << i;
    }
    EXPECT_TRUE(f[16].up);
    EXPECT_EQ(f[16].pointer, engine::Vector2(600, 600));
    EXPECT_FALSE(f[17].held);
}

TEST(ScriptPlayer, PointerCommandsWaitForTheGestureBeforeThemButKeysDoNot) {
    std::vector<ScriptPlayer::Actions> actions;
    auto f = Play("0 drag 10 10 20 10 0.1\n0 key s\n0.02 tap 50 50\n0.05 ads never\n0.05 dump a.json\n0.2 quit", 20,
                  &actions);
    EXPECT_TRUE(f[0].down);
    // The key stands after the drag in the script, yet arrives in the frame of the press.
    EXPECT_EQ(f[0].keys, std::set<std::string>{"s"});
    // The drag runs frames 0 to 7 (press, 6 moves, release); the tap, due at frame 2, follows.
    EXPECT_TRUE(f[7].up);
    EXPECT_TRUE(f[8].down);
    EXPECT_EQ(f[8].pointer, engine::Vector2(50, 1870));
    EXPECT_TRUE(f[9].up);
    // The ads change and the dump come after the tap in the script, so they wait for it too.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(actions[i].adsChanged) << i;
    // Due from frame 3 on, at 0.05 s, but held back until the tap is pressed in frame 8; it does
    // not wait for the release in frame 9.
    EXPECT_TRUE(actions[8].adsChanged);
    EXPECT_EQ(actions[8].ads, automation::AdsMode::Never);
    EXPECT_EQ(actions[8].dumps, std::vector<std::string>{"a.json"});
    EXPECT_FALSE(actions[11].quit);
    // 0.2 s is 12 frames, and the gestures are over by then, so quit comes at its own time.
    EXPECT_TRUE(actions[12].quit);
}

}  // namespace
