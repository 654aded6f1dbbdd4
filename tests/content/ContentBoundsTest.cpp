// Content from outside the game: every file fault is one message naming the file and the real
// cause, and nothing in a file can make the game hold more than it should.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "automation/GameSession.h"
#include "content/Content.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each test gets a directory of its own, and every copy of the content lives inside it, so one
// removal in TearDown clears whatever the test spoiled, FIFOs and directories included.
class ContentBounds : public testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number together keep test processes that run at the same
        // time out of each other's directories.
        dir_ = fs::temp_directory_path() / ("fp-content-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code remove_all reports failure instead of throwing, so a failed cleanup
        // does not fail a test that passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A fresh copy of the game's content.
    std::string Copy() {
        // The counter gives each call a new directory, so what one case spoils is not there for
        // the next one.
        const fs::path to = dir_ / ("c" + std::to_string(copies_++));
        fs::create_directories(to);
        // The iterator does not go down into subdirectories, so the texts under lang need the
        // recursive copy that follows.
        for (const auto& entry : fs::directory_iterator(FP_CONTENT_DIR))
            if (entry.path().extension() == ".json") fs::copy_file(entry.path(), to / entry.path().filename());
        fs::copy(fs::path(FP_CONTENT_DIR) / "lang", to / "lang", fs::copy_options::recursive);
        return to.string();
    }
    static json Read(const std::string& file) {
        std::ifstream in(file);
        return json::parse(in);
    }
    static void Write(const std::string& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    fs::path dir_;
    int copies_ = 0;
};

struct BadCase {
    const char* name;
    const char* file;                                  // the file the message must name
    // It gets the full path inside the case's own copy, never the shipped file.
    std::function<void(const std::string& path)> spoil;  // spoils that file
    std::string cause;                                 // and the cause it must give
};

// Each case copies the content, spoils one file and loads the copy. The error must start with that
// file's path, contain the cause, stay on one line and stay short.
TEST_F(ContentBounds, EachFaultIsOneMessageNamingTheFileAndTheCause) {
    const std::vector<BadCase> cases = {
        {"a number no type can hold", "tap.json",
         [](const std::string& p) {
             // The file is edited as text because a parsed JSON number is a double at most and
             // could not hold 1e400 to write it back. A file that does not open gives an empty
             // text, which the check below catches.
             std::string text = std::ifstream(p) ? [&] {
                 std::stringstream s;
                 s << std::ifstream(p).rdbuf();
                 return s.str();
             }() : "";
             const size_t at = text.find("\"answer1\": ");
             // A failed ASSERT inside a lambda leaves only the lambda. The loop then goes on to
             // load a file that was not spoiled and fails there too.
             ASSERT_NE(at, std::string::npos);
             // The old value runs up to the next comma or closing brace, whichever comes first,
             // and that character is kept.
             const size_t end = text.find_first_of(",}", at);
             Write(p, text.substr(0, at) + "\"answer1\": 1e400" + text.substr(end));
         },
         "1e400"},
        {"a directory in place of the file", "lines.json",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "is a directory, not a file"},
        {"a FIFO in place of the file", "drag.json",
         [](const std::string& p) {
             fs::remove(p);
             // Opening a FIFO to read waits until something writes to it, so a loader that did not
             // look at the file type first would hang here instead of failing.
             ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
         },
         "is not a regular file"},
        {"a FIFO in place of the English texts", "lang/en.json",
         [](const std::string& p) {
             fs::remove(p);
             ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
         },
         "is not a regular file"},
        {"a missing file", "status.json", [](const std::string& p) { fs::remove(p); },
         "cannot open file (No such file or directory)"},
        {"a file too large to be content", "emoji.json",
         [](const std::string& p) { Write(p, "{\"dog\": \"1F415\"," + std::string(5 << 20, ' ') + "}"); },
         "more than a content file may hold"},
        {"an emoji of 20,000 codepoints", "emoji.json",
         [](const std::string& p) {
             json j = Read(p);
             std::string hex = "1F600";
             // The text starts with one codepoint and the loop adds 19,999 more.
             for (int i = 1; i < 20000; ++i) hex += "-1F600";
             j["dog"] = hex;
             Write(p, j.dump());
         },
         "more than 16 codepoints in one picture"},
        {"a picture name with a newline", "emoji.json",
         [](const std::string& p) {
             json j = Read(p);
             // The dump writes the newline as an escape, so the file is valid JSON and the name
             // holds a real newline only once parsed. The message must still be one line.
             j["dog\nface"] = "1F415";
             Write(p, j.dump());
         },
         "name is not lower_snake_case"},
        {"a picture name far too long", "emoji.json",
         [](const std::string& p) {
             json j = Read(p);
             // The name is all lower-case letters, so only its length is at fault, and the limit
             // on the message size below shows that it is not quoted whole.
             j[std::string(100000, 'a')] = "1F415";
             Write(p, j.dump());
         },
         "name is longer than 64 bytes"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = Copy();
        const std::string file = (fs::path(content) / c.file).string();
        c.spoil(file);
        std::string message;
        try {
            content::LoadContent(content);
            // This does not end the test, so the remaining cases still run; the message stays
            // empty and the checks below fail as well.
            ADD_FAILURE() << "loaded";
        } catch (const content::ContentError& e) {
            message = e.what();
        }
        // Searching backwards from position 0 can match only at the very start, so this asks for a
        // prefix.
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
        EXPECT_LT(message.size(), 400u) << message;
    }
}

// A fault only the scene finds (a drawing the game does not have) names the file it came from.
TEST_F(ContentBounds, AFaultFoundWhenTheSceneIsBuiltNamesTheFileLoaded) {
    const std::string content = Copy();
    const std::string tap = (fs::path(content) / "tap.json").string();
    json j = Read(tap);
    // The name is well formed, so loading the file has nothing against it; only building the scene
    // can tell that there is no such drawing.
    j["draw"][0]["name"] = "no_such_drawing";
    Write(tap, j.dump());

    automation::SessionSetup setup;
    setup.settings = std::make_unique<engine::MemorySettings>();
    std::vector<std::string> lines;
    // The callback holds a reference to the list, so the list is declared before the session and
    // outlives it.
    setup.report = [&](const std::string& l) { lines.push_back(l); };
    std::vector<std::string> args = {"facepuzzle", "--headless", "--frames", "1", "--content", content};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not grow or change once they are
    // taken.
    for (auto& a : args) argv.push_back(a.data());
    std::string error;
    automation::GameSession s(automation::ParseOptions(static_cast<int>(argv.size()), argv.data(), error), std::move(setup));
    ASSERT_EQ(error, "");
    EXPECT_FALSE(s.Start());
    EXPECT_EQ(s.ExitCode(), 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(tap + ": draw level 1: unknown drawing \"no_such_drawing\""), std::string::npos) << lines[0];
}

}  // namespace
