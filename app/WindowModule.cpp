// The window module: the game (or the drawing demo) in an SDL window. The executable loads it
// only when a window is asked for, so that a headless run maps none of the window, sound and
// font libraries.
#include <cstdio>
#include <set>
#include <string>

#include <unistd.h>

#include "WindowEntry.h"
#include "automation/ContentLocation.h"
#include "automation/GameSession.h"
#include "content/Texts.h"
#include "engine/Files.h"
#include "engine/SqliteSettings.h"
#include "engine/World.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlBackend.h"
#include "presentation/SoundBank.h"
#include "scene/BusyScene.h"
#include "scene/DemoScene.h"
#include "services/Language.h"

namespace {

void PrintStats(const engine::SdlBackend& backend) {
    const auto st = backend.GetStats();
    std::fprintf(stderr,
                 "facepuzzle: %lld frames, %lld drawn (%lld over the still layer, %lld only where they changed, "
                 "%.1f screens shown), %lld unchanged; renderer %s; first frame shown %.1f ms after start-up began\n",
                 static_cast<long long>(st.frames), static_cast<long long>(st.drawn),
                 static_cast<long long>(st.layered), static_cast<long long>(st.partial),
                 st.screenPixels > 0 ? static_cast<double>(st.shownPixels) / static_cast<double>(st.screenPixels) : 0.0,
                 static_cast<long long>(st.skipped), st.renderer.c_str(), st.firstPresentMs);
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

int RunDemo(engine::SdlBackend& backend, const automation::Options& o) {
    engine::World world;
    world.random.Seed(o.seed ? *o.seed : engine::Random::ClockSeed());
    world.log.echo = true;
    world.SetPlatform(backend.MakePlatform());
    backend.UpdateScreenSize(world);
    BuildDemoScene(world, DemoOptions{o.still});
    engine::LoopOptions loop;
    loop.frames = o.frames > 0 ? o.frames : 0;
    loop.seconds = o.seconds > 0 ? o.seconds : 0;
    loop.screenshot = o.screenshotFile;
    return backend.RunLoop(world, loop);
}

// Another copy runs on the data directory. Launched from a desktop entry a line on standard error
// is never seen, so a small window says so too, and the running copy is asked to come to the
// front. The window closes at a press, a key or on its own after a while; without a display only
// the line is left, as headless.
constexpr double kBusySeconds = 8;

int TellBusy(const automation::Options& o, const std::string& dataDir, const std::string& why) {
    std::fprintf(stderr, "facepuzzle: %s\n", automation::GameSession::BusyLine(why).c_str());
    std::string error;
    engine::WriteWholeFile(dataDir + "/" + automation::GameSession::kRaiseRequestFile,
                           std::to_string(::getpid()) + "\n", error);
    engine::SdlBackend backend;
    engine::SdlOptions window;
    window.width = 560;
    window.height = 315;
    window.minWidth = 320;
    window.minHeight = 180;
    window.emojiFont = o.emojiFont;
    window.textFont = o.textFont;
    if (backend.Init(window, error) != engine::SdlBackend::InitResult::Ok) return 4;
    engine::World world;
    world.SetPlatform(backend.MakePlatform());
    backend.UpdateScreenSize(world);
    content::Texts texts;
    try {
        const automation::ContentLookup found = automation::FindContent(o.contentDir);
        if (!found.dir.empty()) texts = content::LoadTexts(found.dir + "/lang");
    } catch (const std::exception&) {
        // Without the texts the window shows their ids; the line above has said it all.
    }
    StartBusyLanguage(world, texts, o.language, language::FromEnvironment(), dataDir);
    bool closed = false;
    BuildBusyScene(world, [&closed] { closed = true; });
    engine::LoopOptions loop;
    loop.seconds = kBusySeconds;
    loop.screenshot = o.screenshotFile;
    loop.done = [&closed] { return closed; };
    backend.RunLoop(world, loop);
    return 4;
}

int RunWindow(const automation::Options& o) {
    const std::string dataDir = o.dataDir.empty() ? engine::DefaultDataDir() : o.dataDir;
    if (!o.demo) {
        // Only a look: the game takes the lock for itself when it starts.
        std::unique_ptr<engine::DirectoryLock> probe;
        std::string why;
        const bool busy = engine::DirectoryLock::Acquire(dataDir, probe, why) == engine::DirectoryLock::Result::Busy;
        probe.reset();
        if (busy) return TellBusy(o, dataDir, why);
    }
    engine::SdlBackend backend;
    engine::SdlOptions window;
    window.emojiFont = o.emojiFont;
    window.textFont = o.textFont;
    window.width = o.windowWidth;
    window.height = o.windowHeight;
    window.minWidth = automation::kMinWindowWidth;
    window.minHeight = automation::kMinWindowHeight;
    // A window of a size asked for (screenshots, tests) neither takes nor leaves the remembered place.
    const bool remember = o.windowWidth == 0 && !o.demo;
    if (remember)
        window.remembered = engine::ParseWindowPlace(
            engine::ReadWindowPlaceFile(dataDir),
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
        const int status = RunDemo(backend, o);
        if (o.stats) PrintStats(backend);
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
    // No audio device is no error: the game plays on silently. The device opens beside the first
    // frames and joins when it is there; until then the sounds go nowhere.
    engine::SdlAudio* audio = nullptr;
    std::string noSound = "--mute";
    std::shared_ptr<engine::SdlAudio::Opening> opening;
    if (!o.mute) {
        opening = engine::SdlAudio::Opening::Start();
        setup.sound = std::make_unique<engine::SoundOutput>();
        setup.makeSounds = [] { return MakeGameSounds(); };
    }
    automation::GameSession session(o, std::move(setup));
    // Whatever happens next, nothing waits for a device that is still opening.
    struct AbandonAtExit {
        std::shared_ptr<engine::SdlAudio::Opening>& opening;
        engine::SdlBackend& backend;
        ~AbandonAtExit() {
            if (opening && opening->Abandon()) backend.KeepSdlAtExit();
        }
    } abandon{opening, backend};
    if (!session.Start()) return session.ExitCode();
    backend.RaiseWhenAsked(session.dataDir() + "/" + automation::GameSession::kRaiseRequestFile);
    auto takeAudio = [&] {
        std::unique_ptr<engine::SdlAudio> a;
        if (!opening || !opening->Take(a, noSound)) return;
        opening.reset();
        if (!a) {
            session.world().log.Write("sound off: " + noSound);
            return;
        }
        audio = a.get();
        session.world().sound.SetOutput(std::move(a));
    };
    if (o.mute) session.world().log.Write("sound off: " + noSound);
    engine::LoopOptions loop;
    loop.frames = o.frames > 0 ? o.frames : 0;
    loop.seconds = o.seconds > 0 ? o.seconds : 0;
    loop.screenshot = o.screenshotFile;
    // A screenshot with nothing else to end the run is taken once the scene has settled.
    if (!o.screenshotFile.empty() && loop.frames == 0 && loop.seconds == 0 && o.autoplay == 0 && !o.autoplayDaily &&
        o.scriptFile.empty())
        loop.frames = 60;
    // A script or the autoplayer drives the pointer instead of the mouse, through the same input
    // path the headless game uses.
    const bool driven = o.autoplay > 0 || o.autoplayDaily || !o.scriptFile.empty();
    loop.step = [&](engine::World& w, float dt) {
        // The keyboard stays the player's (S, A, Escape) while the pointer is driven.
        if (driven) {
            const std::set<std::string> keys = w.input.keysDown;  // the frame refills the input
            session.Frame(dt, keys);
        } else {
            session.Step(dt);
        }
    };
    loop.done = [&] { return session.Done(); };
    loop.sleepWhenStill = !driven;
    loop.beforeStep = [&](engine::World&) {
        if (opening) takeAudio();
        if (audio) audio->MarkFrameInput();
    };
    const int status = backend.RunLoop(session.world(), loop);
    if (opening) takeAudio();
    if (opening) noSound = "the audio device was still opening";
    if (!o.dumpFile.empty()) session.WriteDump(o.dumpFile);
    if (remember)
        if (const auto place = backend.WindowedPlace()) {
            std::string why;
            if (!engine::WriteWindowPlaceFile(session.dataDir(), *place, why))
                session.world().log.Write("the window's place is not remembered: " + why);
        }
    if (o.stats) {
        PrintStats(backend);
        PrintSoundStats(audio, noSound);
    }
    const int finished = session.Finish();
    return status != 0 ? status : finished;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int facepuzzle_run_window(const automation::Options& o) {
    return RunWindow(o);
}
