#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Options.h"
#include "engine/Math.h"

namespace engine {
class HeadlessInput;
}

namespace automation {

// One line of a script. Positions are screen pixels, origin top left, y down.
struct ScriptCommand {
    enum class Kind { Down, Move, Up, Tap, Drag, Key, Ads, Dump, Quit };
    Kind kind = Kind::Quit;
    double time = 0;     // seconds of game time from the start
    int line = 0;        // line number in the script, from 1; 0 for generated commands
    engine::Vector2 from;  // down, move, up, tap; the start of a drag
    engine::Vector2 to;    // the end of a drag
    double seconds = 0;  // a drag's duration
    std::string text;    // key name (lower case), dump file
    AdsMode ads = AdsMode::Available;

    bool IsPointer() const { return kind <= Kind::Drag; }
};

// Bounds of what a script may ask for.
constexpr double kMaxScriptSeconds = 86400;         // one day of game time
constexpr size_t kMaxScriptLineBytes = 4096;
constexpr size_t kMaxScriptCommands = 1'000'000;

// Parses a whole script. On the first bad line, returns false with error reading
// "script line N: <what is wrong>". Positions must lie on a screen of the given size. Lines end
// in "\n", "\r\n" or "\r"; a leading byte-order mark is skipped. A press (down, tap, drag) while
// the pointer is held from an earlier down is refused.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, std::string& error,
                 int screenWidth = 1080, int screenHeight = 1920);

// Reads a script file ("-": standard input) line by line as it parses it; errors as ParseScript,
// or "script FILE: <why>" when the file cannot be read.
bool LoadScript(const std::string& file, std::vector<ScriptCommand>& out, std::string& error,
                int screenWidth = 1080, int screenHeight = 1920);

// Turns timed commands into pointer and key events of a HeadlessInput, frame by frame, so a
// script plays through the same input as a player. Pointer commands run one after another,
// each taking its frames (down, move and up one frame each; a tap two; a drag its seconds
// plus two); a command whose time has come waits while an earlier gesture runs.
class ScriptPlayer {
public:
    // What a frame asks of the caller besides input.
    struct Actions {
        bool adsChanged = false;
        AdsMode ads = AdsMode::Available;
        std::vector<std::string> dumps;  // write the state to these files after the frame
        bool quit = false;
    };

    // Appends commands; they run in the order given.
    void Add(const std::vector<ScriptCommand>& commands);
    void Add(const ScriptCommand& command);
    // Feeds this frame's events into input; now is the game time of the frame about to run and
    // screenHeight the screen's height in pixels (for the conversion to engine coordinates).
    Actions Feed(double now, engine::HeadlessInput& input, int screenHeight);
    // Nothing queued and no gesture running.
    bool Idle() const { return queue_.empty() && !gesture_.active; }
    // Commands not yet started.
    size_t Pending() const { return queue_.size(); }
    // Drops everything not yet done; a running gesture is released where the pointer is.
    void Clear(engine::HeadlessInput& input, int screenHeight);

private:
    struct Gesture {
        bool active = false;
        ScriptCommand cmd;
        double start = 0;   // game time of its first frame
        int step = 0;       // frames done
        bool moved = false; // a drag reached its end point
    };
    // Emits the next event of the running gesture; false when it has finished.
    bool StepGesture(double now, engine::HeadlessInput& input, int screenHeight);

    std::deque<ScriptCommand> queue_;
    Gesture gesture_;
    engine::Vector2 lastPointer_;
};

}  // namespace automation
