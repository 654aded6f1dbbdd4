// The game's executable: reads the command line, picks the backend, builds the scene and runs
// the frame loop.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/SqliteSettings.h"
#include "engine/World.h"
#include "engine/headless/HeadlessInput.h"
#include "scene/DemoScene.h"
#if FP_WITH_SDL
#include "engine/sdl/SdlBackend.h"
#endif

namespace {

const char* kUsage =
    "usage: facepuzzle [options]\n"
    "  --headless         run without a window (fixed 1/60 s steps)\n"
    "  --demo             show the demo scene of every kind of drawing\n"
    "  --still            in the demo, let nothing move on its own\n"
    "  --frames N         stop after N frames\n"
    "  --seconds S        stop after S seconds\n"
    "  --seed N           seed of the random numbers (default: from the clock)\n"
    "  --data-dir DIR     where the stored settings live\n"
    "  --screenshot FILE  save a PNG of the last frame (or of frame 30 when there is no limit)\n"
    "  --emoji-font FILE  the colour emoji font to use\n"
    "  --text-font FILE   the font for text labels\n"
    "  --stats            print frame and start-up figures at exit\n"
    "  --help             show this\n";

struct Options {
    bool headless = false, demo = false, still = false, stats = false, help = false;
    long long frames = 0;
    double seconds = 0;
    bool seeded = false;
    unsigned long long seed = 0;
    std::string dataDir, screenshot, emojiFont, textFont;
};

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](auto& out, bool positive) {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || d < 0 || (positive && d <= 0)) {
                error = a + " needs a " + (positive ? "positive " : "") + "number, not \"" + v + "\"";
                return false;
            }
            out = static_cast<std::remove_reference_t<decltype(out)>>(d);
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--demo") o.demo = true;
        else if (a == "--still") o.still = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") { if (!number(o.frames, true)) return false; }
        else if (a == "--seconds") { if (!number(o.seconds, true)) return false; }
        else if (a == "--seed") { if (!number(o.seed, false)) return false; o.seeded = true; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--emoji-font") { if (!value(o.emojiFont)) return false; }
        else if (a == "--text-font") { if (!value(o.textFont)) return false; }
        else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Only the demo scene exists so far, so it is what every start shows.
void BuildScene(engine::World& world, const Options& o) { BuildDemoScene(world, DemoOptions{o.still}); }

int RunHeadless(engine::World& world, const Options& o) {
    BuildScene(world, o);
    engine::HeadlessInput input;
    const float dt = 1.f / 60.f;
    const long long frames = o.frames > 0 ? o.frames : o.seconds > 0 ? static_cast<long long>(o.seconds * 60 + 0.5) : 60;
    for (long long i = 0; i < frames; ++i) {
        input.Fill(world.input);
        world.Step(dt);
    }
    if (!o.screenshot.empty()) std::fprintf(stderr, "facepuzzle: no screenshot without a window\n");
    std::printf("facepuzzle: ran %lld frames headless, %zu objects\n", frames, world.ObjectCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "facepuzzle: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    engine::World world;
    world.random.Seed(o.seeded ? o.seed : engine::Random::ClockSeed());
    world.log.echo = true;
    auto report = [](const std::string& m) { std::fprintf(stderr, "facepuzzle: %s\n", m.c_str()); };
    if (!o.dataDir.empty()) world.SetSettings(engine::SqliteSettings::Open(o.dataDir, report));
    else if (!o.headless) world.SetSettings(engine::SqliteSettings::Open(engine::DefaultDataDir(), report));

    if (o.headless) return RunHeadless(world, o);
#if FP_WITH_SDL
    engine::SdlBackend backend;
    engine::SdlOptions window;
    window.emojiFont = o.emojiFont;
    window.textFont = o.textFont;
    switch (backend.Init(window, error)) {
        case engine::SdlBackend::InitResult::Ok: break;
        case engine::SdlBackend::InitResult::NoDisplay:
            std::fprintf(stderr, "facepuzzle: %s; run with --headless to play without a window\n", error.c_str());
            return 3;
        case engine::SdlBackend::InitResult::Failed:
            std::fprintf(stderr, "facepuzzle: %s\n", error.c_str());
            return 1;
    }
    world.SetPlatform(backend.MakePlatform());
    backend.UpdateScreenSize(world);
    BuildScene(world, o);
    engine::LoopOptions loop;
    loop.frames = o.frames;
    loop.seconds = o.seconds;
    loop.screenshot = o.screenshot;
    const int status = backend.RunLoop(world, loop);
    if (o.stats) {
        const auto st = backend.GetStats();
        std::fprintf(stderr, "facepuzzle: %lld frames, %lld drawn, %lld unchanged; renderer %s; first frame shown %.1f ms after start-up began\n",
                     static_cast<long long>(st.frames), static_cast<long long>(st.drawn),
                     static_cast<long long>(st.skipped), st.renderer.c_str(), st.firstPresentMs);
    }
    return status;
#else
    std::fprintf(stderr, "facepuzzle: built without a window; run with --headless\n");
    return 3;
#endif
}
