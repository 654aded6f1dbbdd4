#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "automation/Autoplay.h"
#include "automation/Options.h"
#include "automation/Script.h"
#include "engine/Files.h"
#include "engine/World.h"
#include "engine/headless/HeadlessInput.h"
#include "scene/GameScene.h"

namespace content {
struct Content;
}
class MainManager;

namespace automation {

// What a session is built with besides the command line. The defaults make the headless game.
struct SessionSetup {
    // The screen's size; taken from the options (--screen) unless windowScreen is set.
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool windowScreen = false;
    // The backend's platform services (links, screenshots); null: the headless platform.
    std::unique_ptr<engine::Platform> platform;
    // The backend's sound output; null: the game is heard by nobody (its sounds are still
    // recorded).
    std::unique_ptr<engine::SoundOutput> sound;
    // Makes the game's sounds for that output, on a thread of its own beside the first frames
    // (the desktop's synthesis); a build that brings its sounds in another way leaves it empty.
    std::function<std::vector<engine::SoundClip>()> makeSounds;
    // A store to use instead of the SQLite file in the data directory (benchmarks, tests).
    std::unique_ptr<engine::Settings> settings;
    // Gives the content instead of loading and checking content/ (a build whose content was
    // checked when it was built); may throw content::ContentError.
    std::function<content::Content()> loadContent;
    // Changes the content after it is loaded and checked, before the scene is built.
    std::function<void(content::Content&)> adjustContent;
    GameSceneOptions scene;
    // Builds what the first screen does not show over the frames after the first, so the first
    // comes sooner; input, a script step, the autoplayer or a dump has it all built first.
    bool restLater = false;
    // With --autoplay: the run fails when no level is won for this long (0: never).
    double autoplayStuckSeconds = 300;
    // Where diagnostics go, one line each; null: standard error, prefixed "facepuzzle: ".
    std::function<void(const std::string&)> report;
};

// One run of the game: the world with its store, random seed, content and scene, driven frame
// by frame, with the script, the autoplayer and the state dump of the automation interface.
//
//   GameSession s(options);
//   if (!s.Start()) return s.ExitCode();   // the reason was reported
//   while (!s.Done()) s.Frame(1.f / 60);   // headless; a window backend fills input and calls Step
//
// One session at a time in a process: the scene's singletons (MainManager::_instance, ...) are
// claimed by the first scene built and released when it is destroyed.
class GameSession {
public:
    explicit GameSession(Options options, SessionSetup setup = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Reads the script, loads the content, opens the store, seeds the random source and builds
    // the scene. False when the game cannot run; the reason has been reported and ExitCode() is 2.
    bool Start();

    // One headless frame: this frame's script or autoplay input into the HeadlessInput, which
    // fills the world's input, then the frame itself. `realKeys` are keys a window pressed this
    // frame: a script or the autoplayer drives the pointer, not the keyboard.
    void Frame(float dt, const std::set<std::string>& realKeys = {});
    // One frame whose input another backend has already filled into world().input; also runs
    // the script's non-pointer commands, the dumps and the end conditions.
    void Step(float dt);
    // The run should end: quit, --frames, --seconds, the autoplay done or failed, or a script
    // run with no other end that has run out of commands.
    bool Done() const;
    // 0; 1 when a dump failed; 2 when Start failed on bad input; 3 when the autoplay could not go
    // on; 4 when another copy of the game holds the data directory; 5 (from Finish, in place of 0
    // or 1) when progress made in the run could not be saved.
    int ExitCode() const { return exitCode_; }
    // Ends the run: tries once more to save what is pending and returns the exit status.
    int Finish();
    // The last problem, one line (also reported).
    const std::string& Error() const { return error_; }

    // The state dump.
    nlohmann::json Dump();
    bool WriteDump(const std::string& file);

    engine::World& world() { return *world_; }
    engine::HeadlessInput& input() { return input_; }
    ScriptPlayer& player() { return player_; }
    Autoplayer* autoplayer() { return autoplayer_.get(); }
    MainManager* mainManager() { return main_; }
    // The content the scene was built from (after Start).
    const content::Content& content() const { return *content_; }
    const Options& options() const { return options_; }
    const std::string& dataDir() const { return dataDir_; }
    uint64_t seed() const { return seed_; }
    // The file the publishing-SDK stand-in appends its calls to, as JSON lines.
    static constexpr const char* kSdkRecordFile = "sdk-events.jsonl";
    // A window copy started while another runs leaves this file in the data directory; the
    // running window comes to the front when it finds it.
    static constexpr const char* kRaiseRequestFile = "facepuzzle.raise";
    // The line (without the "facepuzzle: " prefix) of a copy that finds the data directory's
    // lock held: why, and what to do.
    static std::string BusyLine(const std::string& why) {
        return why + "; close it first, or give this one another --data-dir";
    }

private:
    void Report(const std::string& line);
    void Fail(int code, const std::string& line);
    void AfterStep(const ScriptPlayer::Actions& actions);
    void ApplyAds(AdsMode mode);
    // Hands the sounds to the world once their synthesis is done.
    void TakeSounds();
    // Builds a part of the scene's rest before a frame after the first, all of it before a frame
    // with input or script or autoplay moves; false (reported) when the content cannot be built.
    bool BuildRest();
    bool BuildSceneRest(bool all);  // the next part, or all that is left

    // Checks the dump files of the command line and the script against the files of the data
    // directory; false (reported) when one would overwrite them.
    bool DumpsAreSafe(const std::vector<ScriptCommand>& commands);
    // The data directory's files that nothing the game writes may land in, with what each is.
    std::vector<std::pair<std::string, std::string>> KeptFiles() const;

    Options options_;
    SessionSetup setup_;
    std::unique_ptr<engine::DirectoryLock> lock_;  // outlives the world and its store
    std::unique_ptr<engine::World> world_;
    SceneRest rest_;
    std::unique_ptr<content::Content> content_;
    engine::HeadlessInput input_;
    ScriptPlayer player_;
    std::unique_ptr<Autoplayer> autoplayer_;
    std::future<std::vector<engine::SoundClip>> sounds_;
    MainManager* main_ = nullptr;
    std::string dataDir_;
    uint64_t seed_ = 0;
    AdsMode ads_ = AdsMode::Available;
    bool started_ = false;
    bool scripted_ = false;
    bool quit_ = false;
    bool finished_ = false;
    bool guarding_ = false;  // this session set the files that writes are kept from
    std::string unlocked_;  // why the data directory's lock could not be taken
    int exitCode_ = 0;
    std::string error_;
};

// The headless game: --help, or a session of fixed 1/60 s frames as fast as the machine goes
// until it is done, then the --dump. Returns the exit status.
int RunHeadless(const Options& options);

// The whole headless command line: parses argv, reports a bad one (status 2) and runs.
int HeadlessMain(int argc, char** argv);

}  // namespace automation
