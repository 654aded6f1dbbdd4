#pragma once
#include <cstdint>
#include <optional>
#include <span>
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
    bool autoplayDaily = false;  // the autoplayer plays today's daily puzzle (first)
    int32_t today = -1;       // the date as a day number (--today); -1: the local date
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
    bool still = false;       // demo: nothing moves on its own
    bool stats = false;       // print frame and start-up figures at exit
    std::string emojiFont, textFont;
    std::string language;     // --lang: a language code; empty: the stored choice or the system's
};

// Where --help lists an option.
enum class OptionGroup { Main, WindowOnly };

// One option of the command line: the parser, --help and the README's table all read this.
struct OptionSpec {
    const char* name;               // "--data-dir"
    const char* alias = nullptr;    // "-h"
    const char* value = nullptr;    // what --help calls its value ("DIR"); none: a switch
    OptionGroup group = OptionGroup::Main;
    const char* help = "";          // --help's text, lines split by '\n'
    const char* summary = "";       // the README's row, Markdown
    bool Options::*flag = nullptr;  // a switch sets this
    // Stores the value; returns what is wrong with it, "" when it is good.
    std::string (*read)(Options&, const std::string&) = nullptr;
    const char* missing = "a value";  // "--name needs <missing> (see --help)"
};

// Every option, in the order --help lists them.
std::span<const OptionSpec> OptionTable();

// The smallest window the game keeps: below it no control is big enough to press.
constexpr int kMinWindowWidth = 270, kMinWindowHeight = 480;

// Parses argv. On a bad command line, error holds one line saying what is wrong (the options
// returned are then meaningless). Accepts "--name value" and "--name=value".
Options ParseOptions(int argc, char** argv, std::string& error);

// What --help prints.
std::string HelpText();

// The README's table of options, in Markdown (a test keeps README.md equal to it).
std::string ReadmeOptionTable();

// What --version prints: the game's name and version, one line.
std::string VersionText();

}  // namespace automation
