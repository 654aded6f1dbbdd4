#pragma once
// Helpers shared by the automation tests: temporary directories, argv building and reading
// dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "automation/GameSession.h"
#include "automation/Options.h"
#include "automation/Script.h"
#include "scene/GameScene.h"

namespace autotest {

// A fresh directory under the system's temporary directory, removed with the object.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("fp-auto-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline automation::Options Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "facepuzzle");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::string error;
    automation::Options o = automation::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
    EXPECT_EQ(error, "");
    return o;
}

inline nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << "no file " << file;
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in);
}

inline void WriteFile(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// SDK calls of a dump by name.
inline int CountSdk(const nlohmann::json& dump, const std::string& name) {
    int n = 0;
    for (auto& c : dump["sdk"])
        if (c["name"] == name) ++n;
    return n;
}

// The stored counters that make the next level one of that kind: simple levels start at 0;
// bonus kinds at the first bonus level number (ending in 5) whose bonus counter picks the kind.
inline std::map<std::string, int> StartAt(const std::string& kind) {
    const auto& order = BonusKindOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] != kind) continue;
        const int bonus = static_cast<int>(i);
        return {{"SAVEBONUSLEVEL", bonus}, {"SAVELEVEL", (bonus <= 4 ? 4 : 14) - bonus}};
    }
    return {};
}

// Hands script lines to the session's script player, their times counted from now.
inline void QueueScript(automation::GameSession& s, const std::string& lines) {
    std::vector<automation::ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(automation::ParseScript(lines, cmds, error, s.world().screenWidth, s.world().screenHeight)) << error;
    for (auto& c : cmds) c.time += s.world().timeExact();
    s.player().Add(cmds);
}

}  // namespace autotest
