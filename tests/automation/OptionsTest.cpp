/*
 * Holds the command line to its contract. Argument lists go through ParseArgs into the real
 * parser, and the tests compare the returned Options and the exact error text; an empty error
 * means the line was accepted. The language test goes further and starts a headless session on
 * in-memory settings to see which texts become active and what is reported. The last two tests
 * compare the help text, the option table and the README, so a new or reworded option usually has
 * to be changed in these places together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AutomationSupport.h"
#include "automation/Options.h"
#include "content/Texts.h"
#include "engine/Settings.h"

namespace {

// Takes the list by value because it adds the program name and hands out writable pointers into
// the strings. Those pointers end with this call, so the returned Options has to own its text.
automation::Options ParseArgs(std::vector<std::string> args, std::string& error) {
    // The parser skips the first entry as the program name: an empty list gives no error below,
    // while a "stray" in second place is refused.
    args.insert(args.begin(), "facepuzzle");
    std::vector<char*> argv;
    // Has to follow the insert, which may move the strings and leave earlier pointers dangling.
    // There is no closing null pointer as main's argv has, so the parser must go by the count.
    for (auto& a : args) argv.push_back(a.data());
    return automation::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, ReadsEveryOption) {
    std::string error;
    // Mixes both spellings, "--seed N" and "--ads=MODE". The seed is 2^64 - 1, the largest
    // unsigned 64-bit value, which a signed or floating-point reading would not keep.
    auto o = ParseArgs({"--headless", "--data-dir", "/d", "--seed", "18446744073709551615", "--ads=no-reward",
                        "--dump", "out.json", "--autoplay", "30", "--mistakes", "0.25", "--frames", "100",
                        "--seconds=2.5", "--content", "/c"},
                       error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/d");
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.ads, automation::AdsMode::NoReward);
    EXPECT_EQ(o.dumpFile, "out.json");
    EXPECT_EQ(o.autoplay, 30);
    EXPECT_DOUBLE_EQ(o.mistakes, 0.25);
    EXPECT_EQ(o.frames, 100);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.contentDir, "/c");

    // A file name that only looks like an option is still a file name.
    o = ParseArgs({"--dump", "--out.json", "--data-dir", "--d"}, error);
    // Leading dashes alone do not make a value an option. "--out.json" names no known option and
    // is taken, while "--dump --seed=3" is refused further down because --seed is one.
    ASSERT_EQ(error, "");
    EXPECT_EQ(o.dumpFile, "--out.json");
    EXPECT_EQ(o.dataDir, "--d");

    // Leaves out --headless, which is refused beside --demo or --screenshot. The font options come
    // last to show that --help and --version do not cut the reading short.
    o = ParseArgs({"--script", "-", "--demo", "--screenshot", "s.png", "--help", "--version", "--mute", "--still",
                   "--stats", "--emoji-font", "e.ttf", "--text-font=t.ttf"},
                  error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(o.scriptFile, "-");
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.still);
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.emojiFont, "e.ttf");
    EXPECT_EQ(o.textFont, "t.ttf");
    EXPECT_TRUE(ParseArgs({"-h"}, error).help);

    // Sizes: WIDTHxHEIGHT, either x, at the smallest each option takes.
    const struct {
        std::vector<std::string> args;
        // The two sizes are independent: a row that gives just --screen expects a window of 0 x 0,
        // meaning not given, and a row that gives just --window keeps the 1080 x 1920 screen. The
        // 960x540 row shows that a window may be wider than it is high.
        int screenW, screenH, windowW, windowH;
    } sizes[] = {
        {{"--headless", "--screen", "1170x2532"}, 1170, 2532, 0, 0},
        {{"--headless", "--screen=120X120"}, 120, 120, 0, 0},
        {{"--window", "540x1200"}, 1080, 1920, 540, 1200},
        {{"--window=270X480"}, 1080, 1920, 270, 480},
        {{"--window", "960x540"}, 1080, 1920, 960, 540},
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.args.back());
        o = ParseArgs(c.args, error);
        ASSERT_EQ(error, "");
        EXPECT_EQ(o.screenWidth, c.screenW);
        EXPECT_EQ(o.screenHeight, c.screenH);
        EXPECT_EQ(o.windowWidth, c.windowW);
        EXPECT_EQ(o.windowHeight, c.windowH);
    }

    // The whole Options is replaced, so the values below are true defaults and not leftovers from
    // the rows above.
    o = ParseArgs({}, error);
    ASSERT_EQ(error, "");
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.version);
    // The seed is an optional because 0 is itself a valid seed, so no number is left to stand for
    // "not given".
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.ads, automation::AdsMode::Available);
    // Frames start at 1 and seconds above 0, so a negative value can mean that no limit was given.
    EXPECT_EQ(o.frames, -1);
    EXPECT_LT(o.seconds, 0);
}

TEST(Options, RefusesABadCommandLineWithOneClearLine) {
    // Pairs a command line with its whole message, so a change of wording or of a limit must be
    // repeated here. "-1" after --seed counts as its value and fails on the range, not as a
    // forgotten value. An option followed by nothing "needs a value" or a file with a pointer to
    // --help, while an empty "--dump=" gets the shorter message.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option --bogus (see --help)"},
        {{"stray"}, "unexpected argument \"stray\" (see --help)"},
        {{"--seed"}, "--seed needs a value (see --help)"},
        // A forgotten value: the next option is not taken for it.
        {{"--data-dir", "--headless", "--frames", "5"}, "--data-dir needs a value before --headless (see --help)"},
        {{"--dump", "--seed=3"}, "--dump needs a value before --seed (see --help)"},
        {{"--seed", "--frames", "2"}, "--seed needs a value before --frames (see --help)"},
        {{"--script", "--autoplay", "2"}, "--script needs a value before --autoplay (see --help)"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, got \"-1\""},
        {{"--seed", "1.5"}, "--seed needs a whole number from 0 to 18446744073709551615, got \"1.5\""},
        {{"--ads", "sometimes"}, "--ads needs one of available, never, later, fail, no-reward; got \"sometimes\""},
        {{"--autoplay", "0"}, "--autoplay needs a number of levels from 1 to 1000000, got \"0\""},
        {{"--autoplay", "3x"}, "--autoplay needs a number of levels from 1 to 1000000, got \"3x\""},
        {{"--autoplay", "3", "--mistakes", "1.5"}, "--mistakes needs a share from 0 to 1, got \"1.5\""},
        {{"--mistakes", "0.1"}, "--mistakes works only with --autoplay"},
        {{"--frames", "0"}, "--frames needs a whole number of frames from 1 to 5184000 (one day of game time), got \"0\""},
        {{"--frames", "5184001"},
         "--frames needs a whole number of frames from 1 to 5184000 (one day of game time), got \"5184001\""},
        {{"--seconds", "-2"},
         "--seconds needs a decimal number of seconds above 0 and at most 86400 (one day of game time), got \"-2\""},
        {{"--seconds", "inf"},
         "--seconds needs a decimal number of seconds above 0 and at most 86400 (one day of game time), got \"inf\""},
        {{"--seconds", "1e9"},
         "--seconds needs a decimal number of seconds above 0 and at most 86400 (one day of game time), got \"1e9\""},
        {{"--seconds", "86400.5"},
         "--seconds needs a decimal number of seconds above 0 and at most 86400 (one day of game time), got \"86400.5\""},
        {{"--seconds", "0x10"},
         "--seconds needs a decimal number of seconds above 0 and at most 86400 (one day of game time), got \"0x10\""},
        {{"--headless", "--screenshot", "s.png"},
         "--screenshot saves the window's last frame and a headless run has none; drop --headless, or write the "
         "state with --dump"},
        {{"--headless", "--demo"}, "--demo shows the drawing backend's demo in the window; drop --headless"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--dump="}, "--dump needs a file"},
        {{"--autoplay", "2", "--script", "s.txt"}, "--autoplay and --script cannot be used together"},
        {{"--screen", "1080"}, "--screen needs WIDTHxHEIGHT in pixels, each from 120 to 16384, got \"1080\""},
        {{"--screen", "100x1920"}, "--screen needs WIDTHxHEIGHT in pixels, each from 120 to 16384, got \"100x1920\""},
        {{"--window", "540x"}, "--window needs WIDTHxHEIGHT, at least 270x480 and at most 16384 a side, got \"540x\""},
        {{"--window", "269x960"}, "--window needs WIDTHxHEIGHT, at least 270x480 and at most 16384 a side, got \"269x960\""},
        {{"--window", "540x479"}, "--window needs WIDTHxHEIGHT, at least 270x480 and at most 16384 a side, got \"540x479\""},
        {{"--window", "540x16385"}, "--window needs WIDTHxHEIGHT, at least 270x480 and at most 16384 a side, got \"540x16385\""},
        {{"--window", "-540x960"}, "--window needs WIDTHxHEIGHT, at least 270x480 and at most 16384 a side, got \"-540x960\""},
        {{"--window", "540x960x2"}, "--window needs WIDTHxHEIGHT, at least 270x480 and at most 16384 a side, got \"540x960x2\""},
        {{"--window", "big"}, "--window needs WIDTHxHEIGHT, at least 270x480 and at most 16384 a side, got \"big\""},
        {{"--headless", "--window", "540x960"}, "--window sizes the window; a headless run takes --screen instead"},
        {{"--demo", "--emoji-font"}, "--emoji-font needs a file (see --help)"},
        {{"--text-font="}, "--text-font needs a file"},
        {{"--still=1"}, "--still takes no value"},
    };
    for (auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        // New for each row, so a message left by an earlier row cannot pass for this one.
        std::string error;
        ParseArgs(args, error);
        EXPECT_EQ(error, message);
    }
    // The ends of the ranges are taken.
    std::string error;
    // Both limits are one day at 60 frames a second: 86400 x 60 = 5184000. The table above refuses
    // the values just past them, 5184001 and 86400.5. The two options may also be given together.
    const auto o = ParseArgs({"--headless", "--frames", "5184000", "--seconds", "86400"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.frames, 5184000);
    EXPECT_EQ(o.seconds, 86400);
}

// A language code of the right shape that the game has no texts for is played in another
// language, and the run says so in one line that names what it speaks; one it speaks, in any
// of its spellings, says nothing.
TEST(Options, ALanguageTheGameDoesNotSpeakIsNamedWithTheOnesItDoes) {
    struct Case {
        const char* lang;
        const char* speaks;
        bool told;
    };
    // "pt-BR" falls back to its base language pt and "AR" is matched without regard to case, both
    // silently. "eo" and "xx-YY" are well formed but have no texts, so English is used and the
    // line is expected.
    for (const Case& c : {Case{"eo", "en", true}, Case{"xx-YY", "en", true}, Case{"de", "de", false},
                          Case{"pt-BR", "pt", false}, Case{"AR", "ar", false}}) {
        SCOPED_TRACE(c.lang);
        automation::SessionSetup setup;
        setup.settings = std::make_unique<engine::MemorySettings>();
        std::vector<std::string> lines;
        // Captures lines by reference. That holds because lines is declared before the session and
        // so is destroyed after it.
        setup.report = [&](const std::string& line) { lines.push_back(line); };
        // The frame limit is there because a headless run needs something to end it. No frame is
        // played here, so the report has to come by the end of Start.
        automation::GameSession s(autotest::Parse({"--headless", "--frames", "1", "--lang", c.lang}), std::move(setup));
        ASSERT_TRUE(s.Start());
        // The active texts are reached without going through the session, so they are shared
        // between rows and each Start has to set them anew.
        EXPECT_EQ(content::Words::Active().Code(), c.speaks);
        // Asserts the count before lines[0] is read below.
        ASSERT_EQ(lines.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(lines[0].find("does not speak"), std::string::npos) << lines[0];
            // Pins the start of the language list here and its end on the next line. Languages
            // added in between pass; one added after hi, or a new order at the front, means
            // changing these strings.
            EXPECT_NE(lines[0].find("en, es, pt"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(", hi)"), std::string::npos) << lines[0];
        }
    }
}

TEST(Options, HelpDocumentsEveryOptionCommandAndTheCoordinates) {
    const std::string help = automation::HelpText();
    // A plain search for words, covering what the option table does not hold: the script commands,
    // the environment variable and the coordinate system. The layout of the options is checked in
    // the next test.
    for (const char* word : {"--headless", "--data-dir", "--seed", "--ads", "--script", "--dump", "--autoplay",
                             "--mistakes", "--frames", "--seconds", "--help", "--version", "--content",
                             "FACEPUZZLE_CONTENT_DIR", "T down X Y", "T move X Y",
                             "T up X Y", "T tap X Y", "T drag X1 Y1 X2 Y2 S", "T key NAME", "T ads MODE",
                             "T dump FILE", "T quit", "TOP LEFT", "1080 x 1920", "no-reward", "--screen WxH",
                             "--window WxH"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

// Each option is declared once; --help and the README are written from the same declaration.
TEST(Options, EveryOptionIsInTheHelpAndTheReadme) {
    const std::string help = automation::HelpText();
    std::set<std::string> names;
    for (const automation::OptionSpec& spec : automation::OptionTable()) {
        SCOPED_TRACE(spec.name);
        EXPECT_TRUE(names.insert(spec.name).second) << "declared twice";
        // With two bools, != is an exclusive or: a spec with both a flag and a reader fails, and
        // so does one with neither.
        EXPECT_TRUE((spec.flag != nullptr) != (spec.read != nullptr)) << "a switch or a value, not both";
        // The placeholder shown in the help goes with the reader, so a switch must leave it null.
        EXPECT_EQ(spec.value != nullptr, spec.read != nullptr);
        // For --screen with value WxH this is a line break, two spaces, "--screen WxH" and a
        // space. The line break ties it to the start of a help line, and the last space keeps a
        // name from matching as the front part of a longer one.
        const std::string head = std::string("\n  ") + spec.name + (spec.value ? std::string(" ") + spec.value : "") + " ";
        EXPECT_NE(help.find(head), std::string::npos);
        EXPECT_STRNE(spec.summary, "");
    }
    // The window-only switches come after the prose, under their own heading.
    EXPECT_LT(help.find("Exit status:"), help.find("Window only:\n  --still"));

    // FP_SOURCE_DIR must be a string literal set by the build, as it is joined to the path at
    // compile time.
    std::ifstream in(FP_SOURCE_DIR "/README.md");
    ASSERT_TRUE(in) << "README.md not found";
    std::string line, table;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line == "| Option | What it does |") inTable = true;
        // Looks for the bar at position 0 alone, so the first line that does not begin with one, a
        // blank line included, ends the table.
        if (inTable && line.rfind("|", 0) != 0) break;
        // The flag is set before this line, so the heading is collected too. getline drops the
        // line end; putting it back means the generated table must end with one as well.
        if (inTable) table += line + "\n";
    }
    // Compares the table character by character and on failure prints the full expected text,
    // ready to be copied into the README.
    EXPECT_EQ(table, automation::ReadmeOptionTable()) << "README.md's option table should read:\n"
                                                      << automation::ReadmeOptionTable();
}

}  // namespace
