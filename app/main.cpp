// The game's executable: reads the command line, picks the backend and runs the game (or the
// drawing demo) in a window, or headless through the automation interface.
//
// This file is built twice: as the executable, and with FP_WINDOW_MODULE as the window module
// that the executable loads only when a window is asked for, so that a headless run maps none of
// the window, sound and font libraries.
#include <cstdio>
#include <string>
#include <vector>

#include "automation/GameSession.h"
#include "automation/Options.h"
#include "engine/SqliteSettings.h"
#include "engine/World.h"
#include "scene/DemoScene.h"
#if FP_WINDOW_MODULE
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlBackend.h"
#elif defined(FP_WINDOW_MODULE_NAME)
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

// Options only the window reads; the rest go to the automation command line.
struct WindowExtras {
    bool still = false;  // demo: nothing moves on its own
    bool stats = false;  // print frame and start-up figures at exit
    std::string emojiFont, textFont;
};

[[maybe_unused]] const char* kWindowHelp =
    "Window only:\n"
    "  --still              in the demo, let nothing move on its own\n"
    "  --stats              print frame and start-up figures at exit\n"
    "  --emoji-font FILE    the colour emoji font to use\n"
    "  --text-font FILE     the font for text labels\n"
    "Keys in the window: S saves Screenshot<n>.png in the current directory, A cycles the\n"
    "rewarded-video mode, F11 or Alt+Enter fills the screen and back, Escape closes the open\n"
    "panel.\n";

// Takes the window-only options out of argv; false with error set when one lacks its value.
[[maybe_unused]] bool SplitWindowExtras(int argc, char** argv, std::vector<char*>& rest, WindowExtras& w, std::string& error) {
    rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a file (see --help)";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (a == "--still") w.still = true;
        else if (a == "--stats") w.stats = true;
        else if (a == "--emoji-font") { if (!value(w.emojiFont)) return false; }
        else if (a == "--text-font") { if (!value(w.textFont)) return false; }
        else rest.push_back(argv[i]);
    }
    return true;
}

#if FP_WINDOW_MODULE
void PrintStats(const engine::SdlBackend& backend) {
    const auto st = backend.GetStats();
    std::fprintf(stderr,
                 "facepuzzle: %lld frames, %lld drawn (%lld over the still layer), %lld unchanged; renderer %s; first "
                 "frame shown %.1f ms after start-up began\n",
                 static_cast<long long>(st.frames), static_cast<long long>(st.drawn),
                 static_cast<long long>(st.layered), static_cast<long long>(st.skipped), st.renderer.c_str(),
                 st.firstPresentMs);
}

void PrintSoundStats(const engine::SdlAudio* audio, const std::string& why) {
    if (!audio) {
        std::fprintf(stderr, "facepuzzle: sound off: %s\n", why.c_str());
        return;
    }
    const auto t = audio->GetTiming();
    std::fprintf(stderr,
                 "facepuzzle: sound through %s: %lld effects, frame input to first sample mixed %.1f ms mean, %.1f ms "
                 "max, then a %.1f ms device buffer; clips ready in %.1f ms\n",
                 t.driver.c_str(), t.effects, t.meanMs, t.maxMs, t.bufferMs, t.loadMs);
}

int RunDemo(engine::SdlBackend& backend, const automation::Options& o, const WindowExtras& w) {
    engine::World world;
    world.random.Seed(o.seed ? *o.seed : engine::Random::ClockSeed());
    world.log.echo = true;
    world.SetPlatform(backend.MakePlatform());
    backend.UpdateScreenSize(world);
    BuildDemoScene(world, DemoOptions{w.still});
    engine::LoopOptions loop;
    loop.frames = o.frames > 0 ? o.frames : 0;
    loop.seconds = o.seconds > 0 ? o.seconds : 0;
    loop.screenshot = o.screenshotFile;
    return backend.RunLoop(world, loop);
}

int RunWindow(const automation::Options& o, const WindowExtras& w) {
    engine::SdlBackend backend;
    engine::SdlOptions window;
    window.emojiFont = w.emojiFont;
    window.textFont = w.textFont;
    window.width = o.windowWidth;
    window.height = o.windowHeight;
    window.minWidth = automation::kMinWindowWidth;
    window.minHeight = automation::kMinWindowHeight;
    // A window of a size asked for (screenshots, tests) neither takes nor leaves the remembered place.
    const bool remember = o.windowWidth == 0 && !o.demo;
    if (remember)
        window.remembered = engine::ParseWindowPlace(
            engine::ReadWindowPlaceFile(o.dataDir.empty() ? engine::DefaultDataDir() : o.dataDir),
            {window.minWidth, window.minHeight});
    std::string error;
    switch (backend.Init(window, error)) {
        case engine::SdlBackend::InitResult::Ok: break;
        case engine::SdlBackend::InitResult::NoDisplay:
            std::fprintf(stderr, "facepuzzle: %s; run with --headless to play without a window\n", error.c_str());
            return 3;
        case engine::SdlBackend::InitResult::Failed:
            std::fprintf(stderr, "facepuzzle: %s\n", error.c_str());
            return 1;
    }
    if (o.demo) {
        const int status = RunDemo(backend, o, w);
        if (w.stats) PrintStats(backend);
        return status;
    }

    automation::SessionSetup setup;
    {
        // The scene reads the screen's shape when it wakes, so take it from the window first.
        engine::World probe;
        backend.UpdateScreenSize(probe);
        setup.screenWidth = probe.screenWidth;
        setup.screenHeight = probe.screenHeight;
        setup.windowScreen = true;
    }
    setup.platform = backend.MakePlatform();
    // No audio device is no error: the game plays on silently.
    engine::SdlAudio* audio = nullptr;
    std::string noSound = "--mute";
    if (!o.mute)
        if (auto a = engine::SdlAudio::Open(noSound)) {
            audio = a.get();
            setup.sound = std::move(a);
        }
    automation::GameSession session(o, std::move(setup));
    if (!session.Start()) return session.ExitCode();
    if (!audio) session.world().log.Write("sound off: " + noSound);
    engine::LoopOptions loop;
    loop.frames = o.frames > 0 ? o.frames : 0;
    loop.seconds = o.seconds > 0 ? o.seconds : 0;
    loop.screenshot = o.screenshotFile;
    // A screenshot with nothing else to end the run is taken once the scene has settled.
    if (!o.screenshotFile.empty() && loop.frames == 0 && loop.seconds == 0 && o.autoplay == 0 && o.scriptFile.empty())
        loop.frames = 60;
    // A script or the autoplayer drives the pointer instead of the mouse, through the same input
    // path the headless game uses.
    const bool driven = o.autoplay > 0 || !o.scriptFile.empty();
    loop.step = [&](engine::World&, float dt) {
        if (driven) session.Frame(dt);
        else session.Step(dt);
    };
    loop.done = [&] { return session.Done(); };
    loop.sleepWhenStill = !driven;
    loop.beforeStep = [audio](engine::World&) {
        if (audio) audio->MarkFrameInput();
    };
    const int status = backend.RunLoop(session.world(), loop);
    if (!o.dumpFile.empty()) session.WriteDump(o.dumpFile);
    if (remember)
        if (const auto place = backend.WindowedPlace()) {
            std::string why;
            if (!engine::WriteWindowPlaceFile(session.dataDir(), *place, why))
                session.world().log.Write("the window's place is not remembered: " + why);
        }
    if (w.stats) {
        PrintStats(backend);
        PrintSoundStats(audio, noSound);
    }
    return status != 0 ? status : session.ExitCode();
}
#endif

}  // namespace

// The module's one entry point, looked up by name.
using RunWindowEntry = int (*)(const automation::Options&, const WindowExtras&);
#define FP_RUN_WINDOW_ENTRY "facepuzzle_run_window"

#if FP_WINDOW_MODULE
extern "C" __attribute__((visibility("default"))) int facepuzzle_run_window(const automation::Options& o,
                                                                             const WindowExtras& w) {
    return RunWindow(o, w);
}
#else
namespace {

#ifdef FP_WINDOW_MODULE_NAME
#ifndef FP_MODULE_FROM_BIN
#define FP_MODULE_FROM_BIN "../lib/facepuzzle/"
#endif
// The module lives next to the executable, or in lib/facepuzzle of an installed tree.
int LoadAndRunWindow(const automation::Options& o, const WindowExtras& w) {
    std::string dir;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        dir.assign(self, static_cast<size_t>(n));
        dir.erase(dir.find_last_of('/') + 1);
    }
    std::string tried;
    for (const std::string& path : {dir + FP_WINDOW_MODULE_NAME, dir + FP_MODULE_FROM_BIN FP_WINDOW_MODULE_NAME}) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            tried += std::string(tried.empty() ? "" : "; ") + (why ? why : path);
            continue;
        }
        auto entry = reinterpret_cast<RunWindowEntry>(dlsym(module, FP_RUN_WINDOW_ENTRY));
        if (!entry) {
            std::fprintf(stderr, "facepuzzle: %s has no window entry point\n", path.c_str());
            return 1;
        }
        // Never unloaded: the window's libraries may keep threads and exit handlers until exit.
        return entry(o, w);
    }
    std::fprintf(stderr, "facepuzzle: cannot load the window (%s); run with --headless to play without a window\n",
                 tried.c_str());
    return 3;
}
#endif

}  // namespace
#endif

#if !FP_WINDOW_MODULE

int main(int argc, char** argv) {
    WindowExtras w;
    std::vector<char*> rest;
    std::string error;
    if (!SplitWindowExtras(argc, argv, rest, w, error)) {
        std::fprintf(stderr, "facepuzzle: %s\n", error.c_str());
        return 2;
    }
    const automation::Options o = automation::ParseOptions(static_cast<int>(rest.size()), rest.data(), error);
    if (!error.empty()) {
        std::fprintf(stderr, "facepuzzle: %s\n", error.c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(automation::HelpText().c_str(), stdout);
        std::fputs(kWindowHelp, stdout);
        return 0;
    }
    if (o.version) {
        std::fputs(automation::VersionText().c_str(), stdout);
        return 0;
    }
    if (o.headless) return automation::RunHeadless(o);
#ifdef FP_WINDOW_MODULE_NAME
    return LoadAndRunWindow(o, w);
#else
    std::fprintf(stderr, "facepuzzle: built without a window; run with --headless\n");
    return 3;
#endif
}
#endif
