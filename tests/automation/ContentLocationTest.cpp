// Which directory the game loads its levels from: an explicit choice as it stands, else the
// content installed beside the executable, else the source tree's, and a plain line naming every
// place looked at when none holds content.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "automation/ContentLocation.h"

using automation::ContentLookup;
using automation::ContentPlaces;
using automation::FindContent;

namespace {

TEST(ContentLocation, TakesTheFirstPlaceThatHoldsContent) {
    const std::string installed = "/opt/fp/share/facepuzzle/content";
    const std::string source = "/src/fp/content";
    struct Case {
        const char* what;
        std::string option, env, exeDir;
        std::set<std::string> holding;  // the directories that hold content
        std::string found;
        std::vector<std::string> tried;
    };
    const Case cases[] = {
        {"installed beside the executable", "", "", "/opt/fp/bin/", {installed, source}, installed, {installed}},
        {"a build tree uses the source", "", "", "/src/fp/build/", {source}, source,
         {"/src/fp/share/facepuzzle/content", source}},
        {"executable's place unknown", "", "", "", {installed, source}, source, {source}},
        {"--content wins, unchecked", "/mine", "/env", "/opt/fp/bin/", {installed}, "/mine", {"/mine"}},
        {"the environment before the tree", "", "/env", "/opt/fp/bin/", {installed}, "/env", {"/env"}},
        {"a relative --content stays relative", "levels", "", "/opt/fp/bin/", {installed}, "levels", {"levels"}},
        {"nothing anywhere", "", "", "/opt/fp/bin/", {}, "", {installed, source}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentPlaces p{c.option, c.env, c.exeDir, "../share/facepuzzle/content", source};
        const ContentLookup got = FindContent(p, [&](const std::string& d) { return c.holding.count(d) > 0; });
        EXPECT_EQ(got.dir, c.found);
        EXPECT_EQ(got.tried, c.tried);
    }
}

TEST(ContentLocation, NamesEveryPlaceLookedAtAndHowToChooseOne) {
    ContentLookup none;
    none.tried = {"/opt/fp/share/facepuzzle/content", "/src/fp/content"};
    const std::string line = none.Error();
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    for (const char* word : {"/opt/fp/share/facepuzzle/content", "/src/fp/content", "--content", "FACEPUZZLE_CONTENT_DIR"})
        EXPECT_NE(line.find(word), std::string::npos) << word << " in: " << line;
}

TEST(ContentLocation, ThisExecutableKnowsItsDirectory) {
    const std::string dir = automation::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    EXPECT_EQ(dir.back(), '/');
    // The test binary is built into the build tree, beside the game.
    EXPECT_EQ(dir, std::filesystem::canonical(FP_BUILD_DIR).string() + "/");
}

}  // namespace
