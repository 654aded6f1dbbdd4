#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/SimulatedAds.h"

namespace automation {

// Modes of the rewarded-video stand-in (engine::AdsModeName gives their names).
using AdsMode = engine::AdsMode;

// "available", "never", "later", "fail", "no-reward"; false for anything else.
bool ParseAdsMode(const std::string& text, AdsMode& mode);

// The game's command line.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;      // empty: $FACEPUZZLE_DATA_DIR or the user's data directory
    std::string contentDir;   // empty: $FACEPUZZLE_CONTENT_DIR, else found from the executable
    std::optional<uint64_t> seed;  // none: seeded from the clock
    AdsMode ads = AdsMode::Available;
    std::string scriptFile;   // "-" for standard input
    std::string dumpFile;
    int autoplay = 0;         // levels to win; 0: no autoplay
    double mistakes = 0;      // share of autoplay moves that are wrong on purpose
    int64_t frames = -1;      // stop after this many frames; -1: no limit
    double seconds = -1;      // stop after this much game time; < 0: no limit
    // The headless screen in pixels.
    int screenWidth = 1080, screenHeight = 1920;
    // Window options, read by the desktop main.
    // The window's first size in points; 0 x 0: fitted to the display.
    int windowWidth = 0, windowHeight = 0;
    bool demo = false;
    bool mute = false;        // no sound device is opened; the game still records what it plays
    std::string screenshotFile;
};

// The smallest window the game keeps: below it no control is big enough to press.
constexpr int kMinWindowWidth = 270, kMinWindowHeight = 480;

// Parses argv. On a bad command line, error holds one line saying what is wrong (the options
// returned are then meaningless). Accepts "--name value" and "--name=value".
Options ParseOptions(int argc, char** argv, std::string& error);

// What --help prints.
std::string HelpText();

// What --version prints: the game's name and version, one line.
std::string VersionText();

}  // namespace automation
