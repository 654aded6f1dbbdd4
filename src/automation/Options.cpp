/*
 * Turns the command line into an Options value and writes the help and README texts, all from one
 * table of option rows. ParseOptions splits each argument, looks its row up, then sets the row's
 * flag or hands the value to the row's reader, which checks and stores it. Once the arguments are
 * read it refuses combinations that contradict each other. Failure travels as text: an empty
 * string means success, and the first problem ends the parse. A new row in the table therefore
 * reaches the parser, --help and the README table together.
 */
#include "automation/Options.h"
#include "automation/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "progression/DailyRule.h"

namespace automation {

namespace {

// A screen smaller than this leaves no control big enough to press; larger is no screen.
constexpr int64_t kMinScreen = 120, kMaxScreen = 16384;
// A run ends within the day a script can reach, at 60 frames a second.
constexpr int64_t kMaxFrames = static_cast<int64_t>(kMaxScriptSeconds) * 60;

// Succeeds only when the whole text is one number: "12x" stops before the end, "+5" and " 5" don't
// start as a number, and a value beyond 64 bits comes back as a range error. After a false return
// `out` may still have been written ("12x" leaves 12), so callers use it only on true.
bool ParseInt64(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// As ParseInt64, but for the full unsigned range: 18446744073709551615 is taken and one more is
// refused instead of wrapping round to 0.
bool ParseUint64(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Decimal only: strtod alone would also take "0x10" (16), "inf" and "nan".
bool ParseDouble(const std::string& s, double& out) {
    // The filter only limits the characters, so "1-2" or "e" still gets past it; the end check
    // below refuses those, because strtod stops before the end of the text.
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // "1e999" is well formed but overflows to infinity, which isfinite turns away. Callers can
    // then compare the result with their limits without meeting an infinity or a NaN.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// "WIDTHxHEIGHT" with each side from its minimum to kMaxScreen.
bool ParseSize(const std::string& v, int64_t minW, int64_t minH, int& width, int& height) {
    // Splits at the first x of either case. In "10x20x30" the second part is "20x30", which is no
    // number, so the whole text is refused.
    const size_t x = v.find_first_of("xX");
    int64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseInt64(v.substr(0, x), w) || !ParseInt64(v.substr(x + 1), h) || w < minW ||
        h < minH || w > kMaxScreen || h > kMaxScreen)
        return false;
    // Both sides are at most kMaxScreen by now, so narrowing to int loses nothing. The outputs are
    // written only here: a refused size leaves the caller's width and height as they were.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

// Adapts the engine's optional result to the bool and output parameter used here. An unknown word
// leaves `mode` unchanged.
bool ParseAdsMode(const std::string& text, AdsMode& mode) {
    const std::optional<AdsMode> m = engine::ParseAdsMode(text);
    if (m) mode = *m;
    return m.has_value();
}

namespace {

// Each value option's reader: stores the value, or says what is wrong with it.
std::string Directory(const char* name, std::string& out, const std::string& v) {
    // Refuses only an empty value, as in "--data-dir=". Whether the directory exists isn't looked
    // at here, so a wrong path comes to light when the session uses it.
    if (v.empty()) return std::string(name) + " needs a directory";
    out = v;
    return "";
}

// The same rule for a file name. `name` is passed in because several rows share this reader and
// the message has to name the right option.
std::string File(const char* name, std::string& out, const std::string& v) {
    if (v.empty()) return std::string(name) + " needs a file";
    out = v;
    return "";
}

// The order of the rows is the order of the help text and the README table. A row has either
// `flag`, a bool member to set, or `read`, which takes the value; ParseOptions tests `flag` first
// and calls `read` without a null check, so a row with neither would crash. `help` may hold line
// breaks, but `summary` has to stay on one line, since it becomes a table cell.
const OptionSpec kOptions[] = {
    {.name = "--help", .alias = "-h", .help = "show this text and exit", .summary = "list every option and exit",
     .flag = &Options::help},
    {.name = "--version", .help = "show the game's version and exit", .summary = "print the game's version and exit",
     .flag = &Options::version},
    {.name = "--headless",
     .help = "run without a window: fixed 1/60 s frames, as fast as the machine goes,\n"
             "on a 1080 x 1920 pixel screen",
     .summary = "no window; fixed 1/60 s frames, as fast as the machine goes; a 1080 x 1920 screen",
     .flag = &Options::headless},
    {.name = "--screen", .value = "WxH",
     .help = "(headless) the screen's size in pixels instead, e.g. 1170x2532 or\n1920x1080",
     .summary = "(headless) the screen's size in pixels instead of 1080 x 1920",
     .read = [](Options& o, const std::string& v) -> std::string {
         // The minimum applies to each side on its own: "100x1920" is refused for its width
         // although the height is fine.
         if (!ParseSize(v, kMinScreen, kMinScreen, o.screenWidth, o.screenHeight))
             return "--screen needs WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinScreen) + " to " +
                    std::to_string(kMaxScreen) + ", got \"" + v + "\"";
         return "";
     }},
    {.name = "--data-dir", .value = "DIR",
     .help = "where the stored settings (settings.sqlite) and the event records\n"
             "(sdk-events.jsonl) live; default $FACEPUZZLE_DATA_DIR, else\n"
             "$XDG_DATA_HOME/facepuzzle, else ~/.local/share/facepuzzle",
     .summary = "where `settings.sqlite` (progress) and `sdk-events.jsonl` (publishing-SDK calls) live; default "
                "`$FACEPUZZLE_DATA_DIR`, else `~/.local/share/facepuzzle`",
     .read = [](Options& o, const std::string& v) { return Directory("--data-dir", o.dataDir, v); }},
    {.name = "--content", .value = "DIR",
     .help = "the level content to load; default $FACEPUZZLE_CONTENT_DIR, else the\n"
             "content installed with the game (../share/facepuzzle/content from the\n"
             "executable), else the content/ of the source tree it was built from",
     .summary = "load level content from another directory (default: see Install)",
     .read = [](Options& o, const std::string& v) { return Directory("--content", o.contentDir, v); }},
    {.name = "--seed", .value = "N",
     .help = "seed of the random source, so a run repeats exactly (default: the clock)",
     .summary = "the random source; the same seed and input repeat a run exactly",
     .read = [](Options& o, const std::string& v) -> std::string {
         // Zero is a seed like any other. The session falls back to the clock only when o.seed was
         // never set, so "--seed 0" repeats a run too.
         uint64_t s = 0;
         if (!ParseUint64(v, s)) return "--seed needs a whole number from 0 to 18446744073709551615, got \"" + v + "\"";
         o.seed = s;
         return "";
     }},
    {.name = "--ads", .value = "MODE",
     .help = "the rewarded-video stand-in: available (default), never, later\n"
             "(available after 5 s), fail (every show fails with an error code),\n"
             "no-reward (videos close without paying)",
     .summary = "the simulated rewarded videos: `available`, `never`, `later` (after 5 s), `fail`, `no-reward`",
     .read = [](Options& o, const std::string& v) -> std::string {
         // The reader writes straight into o.ads; a word that isn't a mode leaves the value there
         // untouched and is quoted in the message.
         if (!ParseAdsMode(v, o.ads)) return "--ads needs one of available, never, later, fail, no-reward; got \"" + v + "\"";
         return "";
     }},
    {.name = "--lang", .value = "CODE",
     .help = "the language to speak (en, es, pt, fr, de, it, ru, tr, ja, ko, zh, ar,\n"
             "hi) instead of the one chosen in the settings or the system's",
     .summary = "the language to speak, e.g. `de` or `ar`, instead of the one chosen in the settings or the system's",
     .read = [](Options& o, const std::string& v) -> std::string {
         // A language tag's first part: "pt-BR" and "pt_BR" speak "pt".
         std::string code = v.substr(0, v.find_first_of("-_"));
         // The cast to unsigned char is needed because tolower is undefined for negative values,
         // which the bytes of non-ASCII text can be where char is signed. "PT-br" has been cut to
         // "PT" and becomes "pt".
         for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         // Checks the shape only: two or three letters from a to z. A code such as "xx" passes,
         // and GameSession::Start then reports that the game has no texts for it. "-BR" is cut to
         // an empty code and fails.
         const bool letters = code.size() >= 2 && code.size() <= 3 &&
                              std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
         if (!letters) return "--lang needs a language code such as de or pt-BR, got \"" + v + "\"";
         o.language = code;
         return "";
     }},
    {.name = "--script", .value = "FILE",
     .help = "timed input from FILE, or - for standard input (see below)",
     .summary = "timed input (`-` reads standard input)",
     .read = [](Options& o, const std::string& v) -> std::string {
         // "-" goes through unchanged as a file name; it is the script loader that has to give it
         // its meaning.
         if (v.empty()) return "--script needs a file, or - for standard input";
         o.scriptFile = v;
         return "";
     }},
    {.name = "--dump", .value = "FILE", .help = "write the state as JSON when the run ends (also on quit)",
     .summary = "write the state as JSON when the run ends",
     .read = [](Options& o, const std::string& v) { return File("--dump", o.dumpFile, v); }},
    {.name = "--autoplay", .value = "N",
     .help = "play as a good player would until N levels are won, through the same\n"
             "input as a player; the run ends when the Nth won level's next control is\n"
             "pressed (its win stored and paid, its level still on screen)",
     .summary = "play as a good player until N levels are won",
     .read = [](Options& o, const std::string& v) -> std::string {
         // The lower limit of 1 keeps 0 free to mean that no autoplay was asked for, which is how
         // ParseOptions and RunHeadless test it. The upper limit also lets the number fit an int.
         int64_t n = 0;
         if (!ParseInt64(v, n) || n < 1 || n > 1000000)
             return "--autoplay needs a number of levels from 1 to 1000000, got \"" + v + "\"";
         o.autoplay = static_cast<int>(n);
         return "";
     }},
    {.name = "--autoplay-daily",
     .help = "the autoplayer opens today's daily puzzle from its control and plays it;\n"
             "the run ends when its next control is pressed (with --autoplay N, the N\n"
             "levels are won after it)",
     .summary = "the autoplayer plays today's daily puzzle, then `--autoplay` N levels if given",
     .flag = &Options::autoplayDaily},
    {.name = "--today", .value = "YYYY-MM-DD",
     .help = "the date the daily puzzle and its streak take as today (default: the\n"
             "local date)",
     .summary = "the date the daily puzzle and its streak take as today (default: the local date)",
     .read = [](Options& o, const std::string& v) -> std::string {
         // The date is kept as a day number. The session applies o.today only when it is 0 or
         // more, so a negative value stands for no date given.
         const std::optional<int32_t> day = daily::ParseDate(v);
         if (!day) return "--today needs a date YYYY-MM-DD from 1970-01-01 to 9999-12-31, got \"" + v + "\"";
         o.today = *day;
         return "";
     }},
    {.name = "--mistakes", .value = "P",
     .help = "with --autoplay: make a share P (0 to 1) of the level moves wrong on\n"
             "purpose; failed levels are restarted (--autoplay and --script do not go\n"
             "together)",
     .summary = "with `--autoplay`: make a share P (0 to 1) of the moves wrong",
     .read = [](Options& o, const std::string& v) -> std::string {
         // Both ends are allowed. The share also stretches the session's limit on time without a
         // win: with the default 300 s, a share of 0.1 gives 300 / 0.9^10, about 860 s, and 0.5
         // reaches the cap of 1200 s.
         double p = 0;
         if (!ParseDouble(v, p) || p < 0 || p > 1) return "--mistakes needs a share from 0 to 1, got \"" + v + "\"";
         o.mistakes = p;
         return "";
     }},
    {.name = "--frames", .value = "N", .help = "stop after N frames", .summary = "stop after that many frames",
     .read = [](Options& o, const std::string& v) -> std::string {
         // The largest count is 86400 x 60 = 5184000 frames. Zero is refused too; a negative
         // o.frames is what the session reads as no limit.
         int64_t n = 0;
         if (!ParseInt64(v, n) || n < 1 || n > kMaxFrames)
             return "--frames needs a whole number of frames from 1 to " + std::to_string(kMaxFrames) +
                    " (one day of game time), got \"" + v + "\"";
         o.frames = n;
         return "";
     }},
    {.name = "--seconds", .value = "S", .help = "stop after S seconds of game time",
     .summary = "stop after that many seconds of game time",
     .read = [](Options& o, const std::string& v) -> std::string {
         // These comparisons would both be false for a NaN and let it in; ParseDouble has refused
         // it before they run. Fractions are fine, so "0.5" ends the run after half a second.
         double s = 0;
         if (!ParseDouble(v, s) || s <= 0 || s > kMaxScriptSeconds)
             return "--seconds needs a decimal number of seconds above 0 and at most 86400 (one day of game "
                    "time), got \"" + v + "\"";
         o.seconds = s;
         return "";
     }},
    {.name = "--demo", .help = "(window) show the demo scene of the drawing backend",
     .summary = "(window) the drawing backend's demo scene", .flag = &Options::demo},
    {.name = "--screenshot", .value = "FILE", .help = "(window) save a screenshot of the game as a PNG file and exit",
     .summary = "(window) save a PNG of the game's last frame (after about a second when nothing else ends the run)",
     .read = [](Options& o, const std::string& v) { return File("--screenshot", o.screenshotFile, v); }},
    {.name = "--window", .value = "WxH",
     .help = "(window) open the window at W x H points, e.g. 540x1200 (at least\n"
             "270x480), instead of 85 % of the display's height at 9:16",
     .summary = "(window) open the window at W x H points (at least 270x480) instead of fitting it to the display",
     .read = [](Options& o, const std::string& v) -> std::string {
         // Width and height have minimums of their own here, unlike --screen. As a width that
         // passes is above 0, ParseOptions can take windowWidth > 0 as the sign that --window was
         // given.
         if (!ParseSize(v, kMinWindowWidth, kMinWindowHeight, o.windowWidth, o.windowHeight))
             return "--window needs WIDTHxHEIGHT, at least " + std::to_string(kMinWindowWidth) + "x" +
                    std::to_string(kMinWindowHeight) + " and at most " + std::to_string(kMaxScreen) +
                    " a side, got \"" + v + "\"";
         return "";
     }},
    {.name = "--mute",
     .help = "(window) play no sound at all, whatever the Sound and Music switches say;\n"
             "without an audio device the game is silent anyway",
     .summary = "(window) play no sound at all, whatever the Sound and Music switches say",
     .flag = &Options::mute},
    {.name = "--still", .group = OptionGroup::WindowOnly, .help = "in the demo, let nothing move on its own",
     .summary = "(window) in the demo, let nothing move on its own", .flag = &Options::still},
    {.name = "--stats", .group = OptionGroup::WindowOnly, .help = "print frame and start-up figures at exit",
     .summary = "(window) print frame and start-up figures at exit", .flag = &Options::stats},
    {.name = "--emoji-font", .value = "FILE", .group = OptionGroup::WindowOnly,
     .help = "the colour emoji font to use", .summary = "(window) the colour emoji font to use",
     .read = [](Options& o, const std::string& v) { return File("--emoji-font", o.emojiFont, v); },
     .missing = "a file"},
    {.name = "--text-font", .value = "FILE", .group = OptionGroup::WindowOnly,
     .help = "the font for text labels", .summary = "(window) the font for text labels",
     .read = [](Options& o, const std::string& v) { return File("--text-font", o.textFont, v); },
     .missing = "a file"},
};

// Names have to match exactly, so "--head" doesn't find --headless. The alias is tested for null
// first, because comparing a string with a null pointer is undefined. The pointer returned refers
// to the static table and stays valid for the whole run.
const OptionSpec* FindOption(const std::string& arg) {
    for (const OptionSpec& spec : kOptions)
        if (arg == spec.name || (spec.alias && arg == spec.alias)) return &spec;
    return nullptr;
}

// "  --name VALUE       text", continuation lines under the text.
void AppendHelp(std::string& out, OptionGroup group) {
    // The width of the left column, indent included. The padding after the option's name and the
    // indent of continuation lines both use it, so they stay aligned.
    constexpr size_t kTextColumn = 23;
    for (const OptionSpec& spec : kOptions) {
        if (spec.group != group) continue;
        std::string head = std::string("  ") + spec.name + (spec.value ? std::string(" ") + spec.value : "");
        // Keeps at least two spaces before the text. "  --seed N" is 10 characters and gets 13
        // spaces; a head of 22 or more gets just two, and its first line of text starts further
        // right.
        head += head.size() + 1 < kTextColumn ? std::string(kTextColumn - head.size(), ' ') : "  ";
        out += head;
        for (const char* c = spec.help; *c; ++c) {
            out += *c;
            // Indents what follows each line break. A help text shouldn't end in a break itself:
            // the row's own is added after the loop, and an indented blank line would appear.
            if (*c == '\n') out += std::string(kTextColumn, ' ');
        }
        out += '\n';
    }
}

}  // namespace

// A view of the static table, not a copy, so it remains valid while the program runs.
std::span<const OptionSpec> OptionTable() { return kOptions; }

// On failure the options read so far are returned along with the message, so a caller has to look
// at `error` before using them, as HeadlessMain does. When a value option is repeated, the last
// one wins.
Options ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    error.clear();
    // Records that the option was there, whatever its share: "--mistakes 0" without an autoplay
    // option is refused just as 0.2 is.
    bool mistakesGiven = false;

    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        bool inlineValue = false;
        // Only long options take an inline value; "-h=1" stays whole and is reported as unknown.
        if (arg.rfind("--", 0) == 0) {
            // The first equals sign divides name from value, so "--dump=a=b.json" names the file
            // "a=b.json".
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        const OptionSpec* spec = FindOption(arg);
        if (!spec) {
            // A leading dash decides the wording: "--sed" is an unknown option, while "level1" is
            // an argument that doesn't belong here.
            error = arg.rfind("-", 0) == 0 ? "unknown option " + arg + " (see --help)"
                                           : "unexpected argument \"" + arg + "\" (see --help)";
            return o;
        }
        if (spec->flag) {
            // Without this check "--mute=no" would switch mute on.
            if (inlineValue) {
                error = arg + " takes no value";
                return o;
            }
            // `flag` is a pointer to a member of Options, so one line serves every switch in the
            // table.
            o.*spec->flag = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = arg + " needs " + spec->missing + " (see --help)";
                return o;
            }
            // Moving `i` forward consumes the value, so the loop doesn't read it again as an
            // option.
            value = argv[++i] ? argv[i] : "";
            // "--data-dir --headless" means a forgotten value, not a directory named "--headless".
            const std::string next = value.substr(0, value.find('='));
            // Only a known long option counts as a forgotten value. "--script -" and "--seconds
            // -5" go on to their readers, and "--dump --out.json" names a file. The part before an
            // equals sign is compared, so "--data-dir --seed=5" is caught as well. A value that
            // really is an option's name can be given inline, as in "--dump=--headless".
            if (value.rfind("--", 0) == 0 && FindOption(next)) {
                error = arg + " needs a value before " + next + " (see --help)";
                return o;
            }
        }
        // An empty answer means the value was stored; anything else is the finished message for
        // the user.
        if (std::string e = spec->read(o, value); !e.empty()) {
            error = e;
            return o;
        }
        // Wrapped in a std::string so that the text is compared; two plain char pointers would
        // compare by address.
        mistakesGiven = mistakesGiven || std::string(spec->name) == "--mistakes";
    }
    // The combinations are checked after the loop, so the order of the options on the command line
    // makes no difference.
    if (mistakesGiven && o.autoplay == 0 && !o.autoplayDaily) {
        error = "--mistakes works only with --autoplay";
        return o;
    }
    if (o.headless && o.windowWidth > 0) {
        error = "--window sizes the window; a headless run takes --screen instead";
        return o;
    }
    // The window's options are checked one at a time, so a command line with several conflicts
    // reports the first in this order.
    if (o.headless && !o.screenshotFile.empty()) {
        error = "--screenshot saves the window's last frame and a headless run has none; drop --headless, or "
                "write the state with --dump";
        return o;
    }
    if (o.headless && o.demo) {
        error = "--demo shows the drawing backend's demo in the window; drop --headless";
        return o;
    }
    // A session has one ScriptPlayer, which both the script and the autoplayer work through. The
    // message names --autoplay when both autoplay options are given.
    if ((o.autoplay > 0 || o.autoplayDaily) && !o.scriptFile.empty()) {
        error = std::string(o.autoplay > 0 ? "--autoplay" : "--autoplay-daily") + " and --script cannot be used together";
        return o;
    }
    return o;
}

// The option lists come from the table, but the paragraphs on scripts, dumps, exit statuses and
// window keys are written by hand. A change to any of those has to be made here too.
std::string HelpText() {
    std::string out =
        "Usage: facepuzzle [options]\n\n"
        "A casual puzzle game. Without --headless it opens a window.\n\n"
        "Options:\n";
    AppendHelp(out, OptionGroup::Main);
    // The raw string begins with a line break, which leaves a blank line after the option list.
    out += R"(
A headless run ends at the first of: a quit command, --frames, --seconds, the autoplay's last
win; a script run without any of these ends after its last command. A headless run with none
of --script, --autoplay, --frames and --seconds is refused, since nothing would end it.

Screen coordinates, in scripts and in dumps, are pixels with the origin at the TOP LEFT of the
screen and y growing DOWNWARDS (as in a screenshot or xdotool); headless, the screen is
1080 x 1920 unless --screen says otherwise, so (540, 960) is its centre and (0, 1919) its
bottom-left pixel row.

Script: one command a line; blank lines and lines starting with # are ignored. T is the time in
seconds of game time from the start, never smaller than the line before's.
  T down X Y           press the primary pointer at (X, Y)
  T move X Y           move it there
  T up X Y             release it there
  T tap X Y            press, and release one frame later
  T drag X1 Y1 X2 Y2 S press at (X1, Y1), move every frame for S seconds to (X2, Y2), release
  T key NAME           press a key (escape, s, tab, shift_tab, left, return, space, ...)
  T ads MODE           switch the rewarded-video stand-in's mode (as --ads)
  T dump FILE          write the state as JSON at the end of that frame
  T quit               end the run at the end of that frame
Pointer commands run one after another: one that comes due while a tap or drag is still
running starts when it ends. A press (down, tap, drag) while the pointer is held from an earlier
down is refused: release it with up first. T is at most 86400 (one day); lines may end in LF,
CR LF or CR. A bad line stops the run before it starts, with its line number.

Dump: one JSON object with time, frame, seed, screen, objects (every active scene object,
depth first: path, name, tag, world, screen (its centre in screen pixels as above), scale, and
where present size (in screen pixels, of a UI rectangle or of a world sprite as drawn),
sprite, color, alpha, text, fill, renderer_enabled, drawn_scale and drawn_offset (an
effect that changes only the drawing: a pop-in, a turning card, a shake), components),
settings, sdk, ads,
haptics, sounds (each effect played: name and time; none while the Sound switch is off),
music (the loop sounding, "" when none), log and content (the directory the levels came from).

Exit status: 0 done; 1 the dump (or the --screenshot) could not be written; 2 a bad command
line, script or content; 3 the autoplay could not go on (a level it cannot play, or no win for
too long); 4 another copy of the game is running on the same data directory (the second copy
stops at once and touches nothing there); 5 progress made in the run could not be saved (in
place of 0 or 1; the lines before it say why).
)";
    out += "Window only:\n";
    // A second pass over the same table; each pass prints only the rows of its own group, so a row
    // appears once.
    AppendHelp(out, OptionGroup::WindowOnly);
    out += "Keys in the window: S saves Screenshot<n>.png in the current directory, A cycles the\n"
           "rewarded-video mode, F11 or Alt+Enter fills the screen and back, Escape closes the open\n"
           "panel.\n";
    return out;
}

// Lists the rows of both groups in table order, one Markdown row each. A summary may use
// backticks, but a vertical bar in it would split the cell.
std::string ReadmeOptionTable() {
    std::string out = "| Option | What it does |\n|---|---|\n";
    for (const OptionSpec& spec : kOptions)
        out += std::string("| `") + spec.name + (spec.value ? std::string(" ") + spec.value : "") + "` | " +
               spec.summary + " |\n";
    return out;
}

#ifndef FP_VERSION
// Stands in when the build defines no version: --version then prints "facepuzzle unknown". A build
// that defines it has to give a string literal.
#define FP_VERSION "unknown"
#endif

std::string VersionText() { return std::string("facepuzzle ") + FP_VERSION + "\n"; }

}  // namespace automation
