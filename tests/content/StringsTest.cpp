// The strings file: the shipped one has a line for every level kind; a damaged one stops
// start-up with the file and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/Content.h"
#include "content/Strings.h"

namespace fs = std::filesystem;

// Equal sizes together with at() finding each listed kind pin the keys both ways: a missing kind
// makes at() throw, and an extra one breaks the size check.
TEST(StringsTest, TheShippedFileHasAShortLineForEveryKind) {
    const content::Strings s = content::LoadStrings(std::string(FP_SOURCE_DIR) + "/content/strings.json");
    ASSERT_EQ(s.guide.size(), content::GuideKinds().size());
    for (const std::string& kind : content::GuideKinds()) EXPECT_FALSE(s.guide.at(kind).empty()) << kind;
    // An absent file is no error here: the guide comes back empty, whereas a file that exists but
    // is damaged must throw ContentError.
    EXPECT_TRUE(content::LoadStrings("/nonexistent/strings.json").guide.empty()) << "no file: no lines";
}

struct BrokenStrings {
    const char* name;
    const char* text;
    const char* fault;
};

class BrokenStringsTest : public ::testing::TestWithParam<BrokenStrings> {};

TEST_P(BrokenStringsTest, NamesTheFileAndTheFault) {
    // The process id keeps test processes that run side by side from writing over each other's
    // file. Cases within one process run in turn, so they can share the path.
    const fs::path file = fs::temp_directory_path() / ("strings_test_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadStrings opens the file.
    std::ofstream(file) << GetParam().text;
    try {
        content::LoadStrings(file.string());
        // This failure doesn't leave the test, so the file is still removed below.
        ADD_FAILURE() << "loaded";
    } catch (const content::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": " + GetParam().fault);
    }
    fs::remove(file);
}

// Has no outer braces, so that each case can join it to its own text as adjacent string literals.
// A kind missing from this list besides "draw" could be reported in place of the fault a case is
// after.
#define ALL_BUT_DRAW                                                                                        \
    R"("lines": "a", "shadow": "b", "half": "c", "sort": "d", "row": "e", "memo": "f", "constructor": "g")"

// Each case holds one fault, since the whole message is compared. The TooLong line has 42
// characters, two over the limit.
INSTANTIATE_TEST_SUITE_P(
    Case, BrokenStringsTest,
    ::testing::Values(
        BrokenStrings{"NoGuide", R"({"words": {}})", "needs an object \"guide\" with a line for each level kind"},
        BrokenStrings{"MissingKind", "{\"guide\": {" ALL_BUT_DRAW "}}", "guide: no line for \"draw\""},
        BrokenStrings{"NotText", "{\"guide\": {" ALL_BUT_DRAW ", \"draw\": 3}}", "guide: no line for \"draw\""},
        BrokenStrings{"Empty", "{\"guide\": {" ALL_BUT_DRAW ", \"draw\": \"\"}}",
                      "guide: the line for \"draw\" must have 1 to 40 characters"},
        BrokenStrings{"TooLong", "{\"guide\": {" ALL_BUT_DRAW ", \"draw\": \"This line goes on and on and on past forty\"}}",
                      "guide: the line for \"draw\" must have 1 to 40 characters"},
        BrokenStrings{"UnknownKind", "{\"guide\": {" ALL_BUT_DRAW ", \"draw\": \"h\", \"dance\": \"i\"}}",
                      "guide: unknown level kind \"dance\""}),
    [](const auto& info) { return std::string(info.param.name); });
