// The window libraries are mapped only when a window is asked for: a headless run loads none of
// them, a window run loads them through the window module, and an executable whose module is
// missing still plays headless and says plainly why it cannot open a window.

#include "sdl/RunSupport.h"

using namespace sdltest;

namespace {

namespace fs = std::filesystem;

// The shared objects the dynamic loader opened, as LD_DEBUG=files reports them.
std::vector<std::string> Loaded(const std::string& debugOutput) {
    std::vector<std::string> files;
    std::istringstream in(debugOutput);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("file=");
        const size_t end = line.find(" [0];  needed by");
        const size_t dl = line.find(" [0];  dynamically loaded by");
        if (at == std::string::npos || (end == std::string::npos && dl == std::string::npos)) continue;
        const size_t stop = line.find(' ', at);
        files.push_back(line.substr(at + 5, stop - at - 5));
    }
    return files;
}

bool IsWindowLibrary(const std::string& file) {
    for (const char* part : {"libSDL2", "libX11", "libGL", "libasound", "libfreetype", "libpng", "facepuzzle-window"})
        if (file.find(part) != std::string::npos) return true;
    return false;
}

class WindowModule : public ::testing::Test {
protected:
    void SetUp() override { dir = TempDir("module"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(WindowModule, OnlyAWindowRunLoadsTheWindowLibraries) {
    if (!HaveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* what;
        std::string command;
        bool window;
    };
    // Only the game reports, not the X server that xvfb-run starts.
    const std::string game = "env LD_DEBUG=files LD_DEBUG_OUTPUT=" + (dir / "ld").string() + " " + Game();
    const Case cases[] = {
        {"headless run", game + " --headless --frames 2 --data-dir data", false},
        {"window run", Xvfb(170) + " " + game + " --frames 2 --mute --data-dir data", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int rc = RunIn(dir, c.command + " >out.txt 2>err.txt");
        ASSERT_EQ(rc, 0) << ReadFile(dir / "err.txt");
        std::string debug;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind("ld.", 0) == 0) {
                debug += ReadFile(entry.path());
                fs::remove(entry.path());
            }
        const std::vector<std::string> files = Loaded(debug);
        ASSERT_FALSE(files.empty()) << "no loader report";
        std::vector<std::string> window;
        for (const std::string& f : files)
            if (IsWindowLibrary(f)) window.push_back(f);
        if (c.window)
            EXPECT_GE(window.size(), 3u) << "the window run did not load the window module and SDL";
        else
            EXPECT_TRUE(window.empty()) << window.front() << " and " << window.size() - 1 << " more";
    }
}

TEST_F(WindowModule, WithoutItsModuleTheGamePlaysHeadlessAndRefusesAWindowInOneLine) {
    fs::copy_file(FP_GAME_BINARY, dir / "facepuzzle");
    const std::string game = "env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ./facepuzzle";
    EXPECT_EQ(RunIn(dir, game + " --headless --frames 2 --data-dir data >out.txt 2>err.txt"), 0)
        << ReadFile(dir / "err.txt");

    EXPECT_EQ(RunIn(dir, game + " --frames 2 --data-dir data >out.txt 2>err.txt"), 3);
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (const char* word : {"cannot load the window", "facepuzzle-window", "--headless"})
        EXPECT_NE(err.find(word), std::string::npos) << err;
}

}  // namespace
