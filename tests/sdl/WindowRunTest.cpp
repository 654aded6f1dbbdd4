// The game's window under a virtual X server: what it draws, and how it refuses to start.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "sdl/RunSupport.h"

using namespace sdltest;

namespace {

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        dir = TempDir("window");
    }
    std::filesystem::path dir;
};

bool Yellow(SDL_Color c) { return c.r > 200 && c.g > 150 && c.b < 110; }

TEST_F(WindowRun, DemoScreenshotShowsPicturesSilhouetteHalvesAndLabelWhereTheSceneHasThem) {
    const int rc = RunIn(dir, Xvfb(140) + " sh -c \"" + Game() +
                                " --demo --window 540x960 --still --stats --frames 40 --screenshot shot.png >out.txt 2>err.txt\"");
    ASSERT_EQ(rc, 0) << ReadFile(dir / "err.txt");
    Picture shot;
    ASSERT_TRUE(shot.Load(dir / "shot.png")) << IMG_GetError();
    ASSERT_EQ(shot.w, 540);
    ASSERT_EQ(shot.h, 960);

    // Not blank: a drawn scene has many colours.
    std::set<uint32_t> colours;
    for (const SDL_Color& c : shot.px) colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    EXPECT_GT(colours.size(), 1000u);

    DemoLayout layout(540, 960, true);
    const float half = layout.SpriteHalfPx();

    // The grinning face: its yellow fills the middle of its place.
    const engine::Vector2 smile = layout.Screen(layout.scene.smile);
    EXPECT_GT(shot.Share(smile.x, smile.y, half * 0.4f, Yellow), 0.35);
    // The silhouette is the sky darkened to half: black at half alpha over the background
    // (sampled on the same row, between the cat and its silhouette).
    const engine::Vector2 shadow = layout.Screen(layout.scene.silhouette);
    const engine::Vector2 cat = layout.Screen(layout.scene.cat);
    const SDL_Color sky = shot.At((cat.x + shadow.x) / 2, shadow.y);
    EXPECT_GT(sky.b, 200) << "the background between the pictures is the sky";
    const SDL_Color halfSky{static_cast<Uint8>(sky.r / 2), static_cast<Uint8>(sky.g / 2), static_cast<Uint8>(sky.b / 2), 255};
    EXPECT_GT(shot.Share(shadow.x, shadow.y, half * 0.3f, [&](SDL_Color c) { return Distance(c, halfSky) < 24; }), 0.8)
        << "every opaque pixel of the picture, whatever its colour, darkens the sky to half";
    // The cat itself stays in colour.
    EXPECT_GT(shot.Share(cat.x, cat.y - half * 0.2f, half * 0.3f, Yellow), 0.3);
    // Two halves side by side leave the sky showing between them.
    const engine::GameObject* left = layout.world.FindPath("PandaLeft");
    const engine::GameObject* right = layout.world.FindPath("PandaRight");
    ASSERT_TRUE(left && right);
    const engine::Vector2 l = layout.Screen(left), r = layout.Screen(right);
    const SDL_Color gap = shot.At((l.x + r.x) / 2, l.y + half * 0.2f);
    EXPECT_GT(gap.b, gap.r + 60) << "sky in the gap between the halves";
    EXPECT_GT(shot.Share(l.x, l.y, half * 0.2f, [](SDL_Color c) { return c.r + c.g + c.b < 200 || c.r + c.g + c.b > 690; }), 0.5)
        << "the panda's black and white in the left half";

    // The title label's colour is found in the label's rectangle.
    const auto* title = layout.scene.title->Rect();
    const engine::Vector2 tc = title->ScreenCenter(), ts = title->ScreenSize();
    const SDL_Color purple = FromEngine(demo::kTitleColor);
    const double inLabel = shot.Share(tc.x, tc.y, std::min(ts.x, ts.y) / 2, [&](SDL_Color c) { return Distance(c, purple) < 60; });
    EXPECT_GT(inLabel, 0.08);
    EXPECT_LT(inLabel, 0.8) << "text, not a filled box";
    EXPECT_LT(shot.Share(smile.x, smile.y, half, [&](SDL_Color c) { return Distance(c, purple) < 60; }), 0.01);

    // A still screen is drawn once (and again for the screenshot), not every frame.
    const std::string err = ReadFile(dir / "err.txt");
    const std::vector<int> drawn = NumbersAfter(err, "40 frames, ", 1);
    ASSERT_EQ(drawn.size(), 1u) << err;
    EXPECT_LE(drawn[0], 3);
}

// A start that cannot open its window says why in one line and fails.
struct RefusedStart {
    const char* what;
    std::string command;    // after the game's path
    bool underX;
    std::vector<std::string> mentions;
};

TEST_F(WindowRun, RefusedStartsPrintOneLineAndFail) {
    const RefusedStart cases[] = {
        {"no display", "--demo", false, {"display", "--headless"}},
        {"missing emoji font", "--demo --frames 1 --emoji-font /nonexistent/NotoColorEmoji.ttf", true,
         {"/nonexistent/NotoColorEmoji.ttf", "does not exist"}},
        {"missing text font", "--demo --frames 1 --text-font /nonexistent/Quicksand-Bold.ttf", true,
         {"/nonexistent/Quicksand-Bold.ttf", "does not exist"}},
        {"a directory as the emoji font", "--demo --frames 1 --emoji-font adir", true, {"adir", "is a directory"}},
        {"a text file as the text font", "--demo --frames 1 --text-font notafont.ttf", true,
         {"notafont.ttf", "cannot be read as a font"}},
        {"a screenshot into a directory", "--frames 2 --mute --data-dir data --screenshot adir", true, {"adir", "Is a directory"}},
        {"a screenshot onto a full device", "--frames 2 --mute --data-dir data --screenshot /dev/full", true,
         {"/dev/full", "No space left on device"}},
    };
    std::filesystem::create_directories(dir / "adir");
    std::ofstream(dir / "notafont.ttf") << "plain text, no font\n";
    for (const RefusedStart& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string game = Game() + " " + c.command + " >out.txt 2>err.txt";
        const int rc = c.underX ? RunIn(dir, Xvfb(150) + " sh -c \"" + game + "\"")
                                : RunIn(dir, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + game);
        EXPECT_NE(rc, 0);
        const std::string err = ReadFile(dir / "err.txt");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        for (const std::string& word : c.mentions) EXPECT_NE(err.find(word), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(dir / "Screenshot1.png"));
    }
}

// A sound server that takes the connection and never answers holds the audio device's opening
// for half a minute: the game neither waits for it to show its first frame nor to quit.
TEST_F(WindowRun, ASoundServerThatNeverAnswersHoldsUpNeitherTheStartNorTheQuit) {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(listen(server, 8), 0);  // connections complete in the backlog; nothing is ever said
    socklen_t len = sizeof at;
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&at), &len), 0);
    const std::string env = "SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=tcp:127.0.0.1:" + std::to_string(ntohs(at.sin_port));

    const auto start = std::chrono::steady_clock::now();
    const int rc = RunIn(dir, Xvfb(155) + " sh -c \"" + env + " " + Game() +
                                " --window 540x960 --frames 20 --stats --data-dir data >out.txt 2>err.txt\"");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(server);
    const std::string err = ReadFile(dir / "err.txt");
    ASSERT_EQ(rc, 0) << err;
    EXPECT_NE(err.find("sound off: the audio device was still opening"), std::string::npos) << err;
    EXPECT_LT(seconds, 20.0) << "the run waited for the sound server\n" << err;
}

}  // namespace
