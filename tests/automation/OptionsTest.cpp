#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutomationSupport.h"
#include "automation/Options.h"

namespace {

automation::Options ParseArgs(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "facepuzzle");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return automation::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, ReadsEveryOption) {
    std::string error;
    auto o = ParseArgs({"--headless", "--data-dir", "/d", "--seed", "18446744073709551615", "--ads=no-reward",
                        "--dump", "out.json", "--autoplay", "30", "--mistakes", "0.25", "--frames", "100",
                        "--seconds=2.5", "--content", "/c"},
                       error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/d");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.ads, automation::AdsMode::NoReward);
    EXPECT_EQ(o.dumpFile, "out.json");
    EXPECT_EQ(o.autoplay, 30);
    EXPECT_DOUBLE_EQ(o.mistakes, 0.25);
    EXPECT_EQ(o.frames, 100);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.contentDir, "/c");

    o = ParseArgs({"--script", "-", "--demo", "--screenshot", "s.png", "--help", "--version"}, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(o.scriptFile, "-");
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);

    o = ParseArgs({}, error);
    ASSERT_EQ(error, "");
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.version);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.ads, automation::AdsMode::Available);
    EXPECT_EQ(o.frames, -1);
    EXPECT_LT(o.seconds, 0);
}

TEST(Options, RefusesABadCommandLineWithOneClearLine) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option --bogus (see --help)"},
        {{"stray"}, "unexpected argument \"stray\" (see --help)"},
        {{"--seed"}, "--seed needs a value (see --help)"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, got \"-1\""},
        {{"--seed", "1.5"}, "--seed needs a whole number from 0 to 18446744073709551615, got \"1.5\""},
        {{"--ads", "sometimes"}, "--ads needs one of available, never, later, fail, no-reward; got \"sometimes\""},
        {{"--autoplay", "0"}, "--autoplay needs a number of levels from 1 to 1000000, got \"0\""},
        {{"--autoplay", "3x"}, "--autoplay needs a number of levels from 1 to 1000000, got \"3x\""},
        {{"--autoplay", "3", "--mistakes", "1.5"}, "--mistakes needs a share from 0 to 1, got \"1.5\""},
        {{"--mistakes", "0.1"}, "--mistakes works only with --autoplay"},
        {{"--frames", "0"}, "--frames needs a whole number of frames above 0, got \"0\""},
        {{"--seconds", "-2"}, "--seconds needs a number of seconds above 0, got \"-2\""},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds above 0, got \"inf\""},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--dump="}, "--dump needs a file"},
        {{"--autoplay", "2", "--script", "s.txt"}, "--autoplay and --script cannot be used together"},
    };
    for (auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        std::string error;
        ParseArgs(args, error);
        EXPECT_EQ(error, message);
    }
}

TEST(Options, HelpDocumentsEveryOptionCommandAndTheCoordinates) {
    const std::string help = automation::HelpText();
    for (const char* word : {"--headless", "--data-dir", "--seed", "--ads", "--script", "--dump", "--autoplay",
                             "--mistakes", "--frames", "--seconds", "--help", "--version", "--content",
                             "FACEPUZZLE_CONTENT_DIR", "T down X Y", "T move X Y",
                             "T up X Y", "T tap X Y", "T drag X1 Y1 X2 Y2 S", "T key NAME", "T ads MODE",
                             "T dump FILE", "T quit", "TOP LEFT", "1080 x 1920", "no-reward"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
