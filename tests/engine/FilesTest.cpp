// The game's own file writer against files it must never write.
#include "engine/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GuardedWrite : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        log = dir + "/store-wal";
        std::ofstream(log) << "the store's log";
        engine::GuardFiles({{log, "the settings store's log"}});
    }
    void TearDown() override {
        engine::GuardFiles({});
        fs::remove_all(dir);
    }
    std::string dir, log;
};

// Under any name that reaches it (a second hard link, a link to it, a link that only points at
// it once it exists), the guarded file keeps its bytes and the error names it; any other file is
// written as ever.
TEST_F(GuardedWrite, NeverLandsInAGuardedFile) {
    struct Case {
        const char* name;
        std::function<std::string()> path;  // makes the name to write to
        std::string inError;
    };
    const std::vector<Case> cases = {
        {"the file itself", [&] { return log; }, "the settings store's log"},
        {"a hard link to it",
         [&] {
             fs::create_hard_link(log, dir + "/hard.json");
             return dir + "/hard.json";
         },
         "the settings store's log"},
        {"a link to it",
         [&] {
             fs::create_symlink(log, dir + "/soft.json");
             return dir + "/soft.json";
         },
         "symbolic link"},
        {"a link to a file made later",
         [&] {
             fs::create_symlink(dir + "/later", dir + "/dangling.json");
             return dir + "/dangling.json";
         },
         "symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.path();
        std::string error;
        EXPECT_FALSE(engine::WriteWholeFile(path, "{\"dump\": 1}\n", error));
        EXPECT_NE(error.find(c.inError), std::string::npos) << error;
        EXPECT_EQ(Bytes(log), "the store's log");
        EXPECT_FALSE(fs::exists(dir + "/later"));
    }
    std::string error;
    ASSERT_TRUE(engine::WriteWholeFile(dir + "/plain.json", "{}\n", error)) << error;
    ASSERT_TRUE(engine::WriteWholeFile(dir + "/plain.json", "{\"a\": 1}\n", error)) << error;
    EXPECT_EQ(Bytes(dir + "/plain.json"), "{\"a\": 1}\n");
    engine::GuardFiles({});
    ASSERT_TRUE(engine::WriteWholeFile(dir + "/hard.json", "{}\n", error)) << error;
}

}  // namespace
