#include "automation/GameSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

#include "automation/ContentLocation.h"
#include "automation/Dump.h"
#include "content/Content.h"
#include "engine/SqliteSettings.h"
// The web build has no file store: it always brings its own.
#ifndef FP_WITH_SQLITE
#define FP_WITH_SQLITE 1
#endif
#include "engine/platform/Services.h"
#include "input/InputController.h"
#include "engine/platform/SimulatedAds.h"
#include "progression/MainManager.h"
#include "scene/SceneContext.h"
#include "services/Language.h"
#include "scene/ServicesScene.h"

using namespace engine;

namespace automation {

namespace {

constexpr double kMaxAutoplayStuckSeconds = 1200;

}  // namespace

// ads_ reads the member options_, since the parameter has been moved from by then. This relies on
// options_ being declared before ads_.
GameSession::GameSession(Options options, SessionSetup setup)
    : options_(std::move(options)), setup_(std::move(setup)), ads_(options_.ads) {
    // A headless session plays on the screen the command line asks for; a window brings its own.
    if (!setup_.windowScreen) {
        setup_.screenWidth = options_.screenWidth;
        setup_.screenHeight = options_.screenHeight;
    }
}

GameSession::~GameSession() {
    if (guarding_) GuardFiles({});
    // The scene's components talk to these statics; nothing of this world may outlive it.
    InputController::ClearSubscribers();
    world_.reset();
}

void GameSession::Report(const std::string& line) {
    if (setup_.report) setup_.report(line);
    else std::fprintf(stderr, "facepuzzle: %s\n", line.c_str());
}

// Overwrites an earlier code and message. A caller that must keep the first failure tests
// exitCode_ first, as AfterStep does.
void GameSession::Fail(int code, const std::string& line) {
    exitCode_ = code;
    error_ = line;
    Report(line);
}

bool GameSession::Start() {
    if (started_) return exitCode_ == 0;
    started_ = true;

    // Everything that can be wrong with the input is found before the store is touched.
    std::vector<ScriptCommand> commands;
    if (!options_.scriptFile.empty()) {
        std::string err;
        if (!LoadScript(options_.scriptFile, commands, err, setup_.screenWidth, setup_.screenHeight)) {
            Fail(2, err);
            return false;
        }
        player_.Add(commands);
        scripted_ = true;
    }
    if (!setup_.loadContent) {
#if FP_CONTENT_FILES
        const ContentLookup found = FindContent(options_.contentDir);
        if (found.dir.empty()) {
            Fail(2, found.Error());
            return false;
        }
        setup_.loadContent = [dir = found.dir] { return content::LoadContent(dir); };
#else
        Fail(2, "this build reads no content files: its content must be handed in");
        return false;
#endif
    }
    try {
        content_ = std::make_unique<content::Content>(setup_.loadContent());
    } catch (const std::exception& e) {
        Fail(2, std::string("content error: ") + e.what());
        return false;
    }
    if (setup_.adjustContent) setup_.adjustContent(*content_);
#if FP_WITH_SQLITE
    if (!setup_.settings) {
        dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
        if (!DumpsAreSafe(commands)) return false;
        // Checked again as each dump or screenshot is written: links and files change meanwhile.
        std::vector<GuardedFile> guard;
        for (const auto& [path, what] : KeptFiles()) guard.push_back({path, what});
        GuardFiles(std::move(guard));
        guarding_ = true;
        std::string why;
        switch (DirectoryLock::Acquire(dataDir_, lock_, why)) {
            case DirectoryLock::Result::Locked: break;
            case DirectoryLock::Result::Busy:
                Fail(4, BusyLine(why));
                return false;
            case DirectoryLock::Result::Unavailable:
                // Another copy may hold the store without the lock: this one plays on what it
                // holds and writes nothing (the store says so).
                unlocked_ = why + "; make " + dataDir_ + "/" + DirectoryLock::kFileName +
                            " a plain file this account can write, or give this copy another --data-dir";
                break;
        }
    }
#endif

    world_ = std::make_unique<World>();
    World& w = *world_;
    w.MakeCurrent();
    w.screenWidth = setup_.screenWidth;
    w.screenHeight = setup_.screenHeight;
    if (setup_.platform) w.SetPlatform(std::move(setup_.platform));
    if (setup_.sound && !options_.mute) {
        w.sound.SetOutput(std::move(setup_.sound));
        // Made beside the first frames instead of before them: the synthesis takes a while.
        // A detached thread, not std::async: a quit must not wait for the synthesis to finish.
        if (setup_.makeSounds) {
            std::promise<std::vector<engine::SoundClip>> made;
            sounds_ = made.get_future();
            std::thread([made = std::move(made), make = setup_.makeSounds]() mutable { made.set_value(make()); }).detach();
        }
    }
    seed_ = options_.seed ? *options_.seed : Random::ClockSeed();
    w.random.Seed(seed_);

    if (setup_.settings) {
        w.SetSettings(std::move(setup_.settings));
    } else {
#if FP_WITH_SQLITE
        SqliteSettings::Options store;
        store.unlocked = unlocked_;
        w.SetSettings(SqliteSettings::Open(dataDir_, [this](const std::string& m) { Report(m); }, store));
        const std::string record = dataDir_ + "/" + kSdkRecordFile;
        if (std::string why = NotARegularFile(record); !why.empty())
            Report("the event record " + record + " cannot be used (" + why + "); publishing-SDK calls are not recorded");
        else
            w.services().publishing.recordFile = record;
#else
        // A build without the file store brings its own (the browser's storage).
        w.SetSettings(std::make_unique<MemorySettings>());
#endif
    }
    // The simulated video service, before the scene's VideoScript subscribes to it.
    w.services().ads = std::make_unique<SimulatedAds>(ads_);
    GameSceneOptions scene = setup_.scene;
    if (!options_.language.empty()) scene.language = options_.language;
    if (scene.preferredLanguages.empty()) scene.preferredLanguages = language::FromEnvironment();
    if (options_.today >= 0) scene.today = options_.today;
    if (setup_.restLater && !scripted_ && options_.autoplay <= 0 && !options_.autoplayDaily) scene.rest = &rest_;
    scene.addLevels = [inner = setup_.scene.addLevels](SceneContext& ctx) {
        if (inner) inner(ctx);
        BuildServicePanels(ctx);  // does nothing when the scene has them already
    };

    try {
        main_ = BuildGameScene(w, *content_, scene);
    } catch (const std::exception& e) {
        Fail(2, std::string("cannot build the scene: ") + e.what());
        return false;
    }
    // A code of the right shape the game has no texts for plays on (a page's ?lang= may name
    // anything), but the player who asked is told what it speaks instead.
    if (!options_.language.empty() && !content_->texts.Find(options_.language)) {
        std::string codes;
        for (const content::Language& l : content_->texts.languages) codes += (codes.empty() ? "" : ", ") + l.code;
        Report("--lang " + options_.language + ": the game does not speak it (it speaks " + codes + "); it speaks " +
               content::Words::Active().Code() + " in this run");
    }
    if (options_.autoplay > 0 || options_.autoplayDaily) {
        Autoplayer::Config c;
        c.wins = options_.autoplay;
        c.daily = options_.autoplayDaily;
        c.mistakes = options_.mistakes;
        // Wrong moves fail levels: a ten-move level then takes 1 / (1 - P)^10 tries on average;
        // past 20 minutes of game time without a win the run is taken as stuck.
        c.stuckSeconds = setup_.autoplayStuckSeconds > 0
                             ? std::min(kMaxAutoplayStuckSeconds,
                                        setup_.autoplayStuckSeconds / std::pow(1 - std::min(0.99, c.mistakes), 10))
                             : 0;
        c.seed = seed_ ^ 0x5DEECE66Dull;  // its own stream, so the game's deals do not depend on it
        autoplayer_ = std::make_unique<Autoplayer>(w, c);
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> GameSession::KeptFiles() const {
    const std::string store = dataDir_ + "/" + SqliteSettings::kFileName;
    return {
        {store, "the settings store"},
        {store + "-journal", "the settings store's journal"},
        {store + "-wal", "the settings store's log"},
        {store + "-shm", "the settings store's index"},
        {dataDir_ + "/" + DirectoryLock::kFileName, "the data directory's lock"},
        {dataDir_ + "/" + kSdkRecordFile, "the event record"},
    };
}

bool GameSession::DumpsAreSafe(const std::vector<ScriptCommand>& commands) {
    const auto kept = KeptFiles();
    auto check = [&](const std::string& file, const std::string& where) {
        for (const auto& [path, what] : kept) {
            if (!SameFile(file, path)) continue;
            Fail(2, where + " " + file + " is " + what + " (" + path + "); give the dump another file");
            return false;
        }
        return true;
    };
    if (!options_.dumpFile.empty() && !check(options_.dumpFile, "--dump")) return false;
    for (const ScriptCommand& c : commands)
        if (c.kind == ScriptCommand::Kind::Dump && !check(c.text, "script line " + std::to_string(c.line) + ": dump"))
            return false;
    return true;
}

void GameSession::ApplyAds(AdsMode mode) {
    ads_ = mode;
    // A service of another type is left alone; only ads_ changes then.
    if (auto* ads = dynamic_cast<SimulatedAds*>(world_->services().ads.get())) ads->SetMode(mode);
}

void GameSession::TakeSounds() {
    // The zero wait polls, so a frame is not held up by the synthesis. get() leaves the future
    // invalid, so the sounds are loaded once. A session that ends earlier still waits for the
    // task, in the destructor of the future.
    if (!sounds_.valid() || sounds_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    world_->sound.Load(sounds_.get());
}

void GameSession::Frame(float dt, const std::set<std::string>& realKeys) {
    if (!world_ || exitCode_ == 2) return;
    World& w = *world_;
    TakeSounds();
    if (autoplayer_) autoplayer_->Think(player_);
    ScriptPlayer::Actions actions = player_.Feed(w.timeExact(), input_, w.screenHeight);
    if (actions.adsChanged) ApplyAds(actions.ads);
    input_.Fill(w.input);
    w.input.keysDown.insert(realKeys.begin(), realKeys.end());
    if (!BuildRest()) return;
    w.Step(dt);
    AfterStep(actions);
}

void GameSession::Step(float dt) {
    if (!world_ || exitCode_ == 2) return;
    World& w = *world_;
    TakeSounds();
    // Without the headless input the script's pointer commands have nowhere to go; the rest
    // (keys excepted) still applies.
    ScriptPlayer::Actions actions = player_.Feed(w.timeExact(), input_, w.screenHeight);
    if (actions.adsChanged) ApplyAds(actions.ads);
    if (!BuildRest()) return;
    w.Step(dt);
    AfterStep(actions);
}

bool GameSession::BuildRest() {
    if (rest_.Done()) return true;
    const World& w = *world_;
    const InputState& in = w.input;
    const bool acted = !player_.Idle() || autoplayer_ || !in.touches.empty() || in.buttonDown || in.buttonHeld ||
                       in.buttonUp || !in.keysDown.empty() || !w.playedPointer.empty();
    if (acted) return BuildSceneRest(true);
    if (w.frameCount() == 0) return true;  // the first frame goes first
    return BuildSceneRest(false);
}

bool GameSession::BuildSceneRest(bool all) {
    try {
        if (all) rest_.Finish();
        else rest_.BuildNext();
    } catch (const std::exception& e) {
        Fail(2, std::string("cannot build the scene: ") + e.what());
        return false;
    }
    return true;
}

// The autoplayer observes first, so that dumps of this frame include its result. Dumps are written
// before the quit flag is set, so a quit in the same frame does not lose them.
void GameSession::AfterStep(const ScriptPlayer::Actions& actions) {
    if (autoplayer_) {
        autoplayer_->Observe();
        if (autoplayer_->Failed() && exitCode_ == 0) Fail(3, autoplayer_->Failure());
    }
    for (const std::string& file : actions.dumps) WriteDump(file);
    if (actions.quit) quit_ = true;
}

bool GameSession::Done() const {
    // Exit code 1 is not listed: a failed dump shows in the exit status but does not stop the run.
    if (!world_ || exitCode_ == 2 || exitCode_ == 3 || quit_) return true;
    const World& w = *world_;
    if (options_.frames >= 0 && w.frameCount() >= options_.frames) return true;
    // The small margin counts a clock that has summed up to 0.9999999 as having reached 1, where
    // an exact test would run one frame more.
    if (options_.seconds >= 0 && w.timeExact() + 1e-6 >= options_.seconds) return true;
    if (autoplayer_ && autoplayer_->Done()) return true;
    if (scripted_ && player_.Idle() && !autoplayer_ && options_.frames < 0 && options_.seconds < 0) return true;
    return false;
}

nlohmann::json GameSession::Dump() {
    if (!world_) return nlohmann::json::object();
    BuildSceneRest(true);  // a dump shows the whole scene from the first frame on
    nlohmann::json j = DumpState(*world_, seed_);
    j["content"] = content_->dir;
    if (autoplayer_)
        j["autoplay"] = {{"wins", autoplayer_->Wins()},
                         {"moves", autoplayer_->Moves()},
                         {"wrong_moves", autoplayer_->WrongMoves()},
                         {"done", autoplayer_->Done()},
                         {"failure", autoplayer_->Failure()}};
    return j;
}

bool GameSession::WriteDump(const std::string& file) {
    std::string err;
    if (WriteJsonFile(file, Dump(), err)) return true;
    // An earlier code, such as 3 from the autoplayer, is kept, while error_ takes the newer
    // message.
    if (exitCode_ == 0) exitCode_ = 1;
    error_ = err;
    Report(err);
    return false;
}

int GameSession::Finish() {
    if (finished_ || !world_) return exitCode_;
    finished_ = true;
    Settings& store = world_->settings();
    store.Flush();
    if (store.Unsaved()) {
        const std::string line = std::string("progress made in this run is not saved: ") +
                                 TroubleWords(store.SaveTrouble()) + " (see the line above)";
        if (exitCode_ == 0 || exitCode_ == 1) {
            exitCode_ = 5;
            error_ = line;
        }
        Report(line);
    }
    return exitCode_;
}

int RunHeadless(const Options& options) {
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    if (options.scriptFile.empty() && options.autoplay == 0 && !options.autoplayDaily && options.frames < 0 &&
        options.seconds < 0) {
        std::fprintf(stderr,
                     "facepuzzle: nothing would end this headless run; give --script, --autoplay, --frames or "
                     "--seconds (see --help)\n");
        return 2;
    }
    GameSession session(options);
    if (!session.Start()) return session.ExitCode();
    constexpr float kDt = 1.f / 60.f;
    while (!session.Done()) session.Frame(kDt);
    if (!options.dumpFile.empty()) session.WriteDump(options.dumpFile);
    return session.Finish();
}

int HeadlessMain(int argc, char** argv) {
    std::string error;
    Options o = ParseOptions(argc, argv, error);
    if (!error.empty()) {
        std::fprintf(stderr, "facepuzzle: %s\n", error.c_str());
        return 2;
    }
    return RunHeadless(o);
}

}  // namespace automation
