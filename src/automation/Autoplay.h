#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace automation {

class ScriptPlayer;

// A move of the autoplayer, in screen pixels (origin top left, y down): a tap, or a press at
// the first point of a path, moves along it and a release at its last point.
struct AutoMove {
    enum class Kind { Tap, Path };
    Kind kind = Kind::Tap;
    std::vector<engine::Vector2> points;
    bool wrong = false;  // made wrong on purpose
};

// What a level kind's solver says about the level on screen.
enum class SolveResult {
    Move,     // here is the next move
    Wait,     // nothing to do now (animations, checking, a decided level)
    Unknown,  // no solver knows this level's component
};

// Finds the next move for the level object on screen. wrong asks for a wrong move (a join, drop
// or pick that is not the answer); a solver that has none makes a right one. The solvers are the
// level kinds' own (LevelKind::solve).
SolveResult SolveLevel(engine::World& world, engine::GameObject* level, bool wrong, engine::Random& rng,
                       AutoMove& move);

// Plays the game as a good player would, through the same input path as a player: it reads the
// scene and the level components' public state, and hands taps and drags at the pictures' and
// controls' screen positions to a ScriptPlayer. It wins levels, closes the rating prompt,
// declines the bonus offer and the video controls, presses next and restarts after a fail.
class Autoplayer {
public:
    struct Config {
        int wins = 1;              // levels to win
        bool daily = false;        // play today's daily puzzle first, opened from its control
        double mistakes = 0;       // share of level moves made wrong on purpose
        uint64_t seed = 1;
        double stuckSeconds = 300; // no win for this long ends the run as failed; 0: never
        float thinkSeconds = 0.12f;  // pause after each gesture before the next decision
        float dragPixelsPerFrame = 60;  // pointer speed along a path
    };

    Autoplayer(engine::World& world, Config config);

    // Before a frame: when the player is idle and the pause is over, queues the next move.
    void Think(ScriptPlayer& player);
    // After a frame: counts the wins (a win counts when its next control is pressed) and notices
    // when the run cannot go on.
    void Observe();

    // The last win is stored and paid and its next control pressed.
    bool Done() const { return done_; }
    // The autoplayer cannot go on; Failure() says why in one line.
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    int Wins() const { return wins_; }
    int Moves() const { return moves_; }
    int WrongMoves() const { return wrongMoves_; }
    // Stops making moves (and stops the stuck check) while false.
    bool enabled = true;

private:
    // The next control or level move; false when there is nothing to do now.
    bool Decide(AutoMove& move);
    bool Clickable(const engine::GameObject* control) const;
    bool TapControl(const engine::GameObject* control, AutoMove& move) const;
    int StoredLevels() const;
    // Counts the level reports made since the last look: the record only grows, so a frame of a
    // long run costs no more than one of a short run.
    void CountLevelReports();

    engine::World& world_;
    Config config_;
    engine::Random rng_;
    int startStored_ = -1;
    int wins_ = 0;
    int moves_ = 0;
    int wrongMoves_ = 0;
    bool busy_ = false;
    double readyAt_ = 0;
    double lastProgress_ = 0;
    size_t callsSeen_ = 0;      // publishing-SDK calls counted so far
    int completed_ = 0;         // LevelCompleted and LevelFailed calls among them
    int failed_ = 0;
    int completedAtStart_ = 0;  // publishing-SDK calls made before the autoplayer began
    int failedAtStart_ = 0;
    int failedSinceWin_ = 0;    // LevelFailed calls up to the last win
    bool done_ = false;
    bool dailyOpened_ = false;  // the daily puzzle has been on screen
    bool dailyDone_ = false;    // and its next control was pressed (or it was won before)
    std::string failure_;
};

}  // namespace automation
