// The installed game: `cmake --install` to a fresh prefix, the tree moved elsewhere, then the
// game run from / plays on the content installed with it (marked, so that the source tree's
// copy would show), opens its window through the installed module, and ships a valid desktop
// entry and icon.

#include <nlohmann/json.hpp>

#include "automation/Options.h"
#include "sdl/RunSupport.h"

using namespace sdltest;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every object's text in a dump.
std::set<std::string> Texts(const json& dump) {
    std::set<std::string> out;
    for (const json& o : dump["objects"])
        if (o.contains("text")) out.insert(o["text"].get<std::string>());
    return out;
}

json ReadDump(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override { dir = TempDir("install"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The installed game, with no environment pointing at any content or data.
    std::string Game() const {
        return "env -u FACEPUZZLE_CONTENT_DIR -u FACEPUZZLE_DATA_DIR "
               "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" +
               (prefix / "bin/facepuzzle").string() + "' ";
    }
    // Runs a command from /, its output kept in out.txt and err.txt.
    int FromRoot(const std::string& command) const {
        return RunIn("/", command + " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'");
    }
    fs::path dir, prefix;
};

TEST_F(InstalledGame, RunsFromAnyDirectoryOnTheContentInstalledWithIt) {
    const fs::path staged = dir / "staged";
    ASSERT_EQ(RunIn(dir, std::string("'") + FP_CMAKE_COMMAND + "' --install '" + FP_BUILD_DIR + "' --prefix '" +
                             staged.string() + "' >install.log 2>&1"),
              0)
        << ReadFile(dir / "install.log");
    for (const char* file : {"bin/facepuzzle", "lib/facepuzzle/facepuzzle-window.so",
                             "share/facepuzzle/content/emoji.json", "share/facepuzzle/content/lines.json",
                             "share/facepuzzle/content/lang/en.json", "share/applications/facepuzzle.desktop",
                             "share/icons/hicolor/scalable/apps/facepuzzle.svg"})
        EXPECT_TRUE(fs::is_regular_file(staged / file)) << file;
    EXPECT_FALSE(fs::exists(staged / "share/facepuzzle/content/README.md")) << "the content's notes are no content";

    // Nothing in the tree may depend on where it was installed.
    prefix = dir / "moved";
    fs::rename(staged, prefix);
    const fs::path content = prefix / "share/facepuzzle/content";

    // A mark only the installed copy carries: the line-joining guide shown under the level label.
    const std::string mark = "Join the installed pairs";
    {
        json strings = json::parse(ReadFile(content / "lang/en.json"));
        ASSERT_TRUE(strings.contains("guide.lines"));
        strings["guide.lines"] = mark;
        std::ofstream(content / "lang/en.json") << strings.dump(1);
    }

    struct Case {
        const char* what;
        std::string args;
        std::string outHas;  // on standard output
    };
    const std::string data = "--data-dir '" + (dir / "data").string() + "'";
    const Case cases[] = {
        {"--version", Game() + "--version", automation::VersionText()},
        {"--help", Game() + "--help", "Usage: facepuzzle"},
        {"autoplay, headless", Game() + "--headless --autoplay 2 --seed 7 " + data + " --dump '" + (dir / "play.json").string() + "'", ""},
        {"window", Xvfb(180) + " " + Game() + "--frames 8 --mute " + data + " --screenshot '" + (dir / "shot.png").string() + "'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(FromRoot(c.args), 0) << ReadFile(dir / "err.txt");
        EXPECT_NE(ReadFile(dir / "out.txt").find(c.outHas), std::string::npos) << ReadFile(dir / "out.txt");
    }

    const json play = ReadDump(dir / "play.json");
    ASSERT_TRUE(play.is_object()) << "no dump from the autoplay run";
    EXPECT_EQ(play["content"], content.string());
    EXPECT_EQ(play["autoplay"]["wins"], 2);
    EXPECT_TRUE(Texts(play).count(mark)) << "the level did not show the installed content's guide";

    Picture shot;
    ASSERT_TRUE(shot.Load(dir / "shot.png")) << "the installed window wrote no screenshot";
    EXPECT_GT(shot.w, 100);
    EXPECT_GT(shot.h, 100);

    // The desktop entry passes the desktop's own checker, without a warning; the icon draws.
    ASSERT_EQ(RunIn(dir, "desktop-file-validate '" + (prefix / "share/applications/facepuzzle.desktop").string() +
                             "' >validate.txt 2>&1"),
              0)
        << ReadFile(dir / "validate.txt");
    EXPECT_EQ(ReadFile(dir / "validate.txt"), "");
    struct Icon {
        const char* file;
        int size;  // 0: any square
    };
    for (const Icon& i : {Icon{"scalable/apps/facepuzzle.svg", 0}, Icon{"48x48/apps/facepuzzle.png", 48},
                          Icon{"64x64/apps/facepuzzle.png", 64}, Icon{"128x128/apps/facepuzzle.png", 128},
                          Icon{"256x256/apps/facepuzzle.png", 256}}) {
        SCOPED_TRACE(i.file);
        Picture icon;
        ASSERT_TRUE(icon.Load(prefix / "share/icons/hicolor" / i.file));
        EXPECT_EQ(icon.w, icon.h);
        if (i.size) {
            EXPECT_EQ(icon.w, i.size);
        }
        // Drawn, not blank: the corners are clear and the middle is the face.
        EXPECT_EQ(icon.px.front().a, 0);
        EXPECT_EQ(icon.At(icon.w * 0.4f, icon.h * 0.4f).a, 255);
    }

    // With the installed content gone, a build's own tree is the last place left to look.
    fs::remove_all(content);
    ASSERT_EQ(FromRoot(Game() + "--headless --frames 1 " + data + " --dump '" + (dir / "fallback.json").string() + "'"), 0)
        << ReadFile(dir / "err.txt");
    EXPECT_EQ(ReadDump(dir / "fallback.json")["content"], std::string(FP_CONTENT_DIR));
}

}  // namespace
