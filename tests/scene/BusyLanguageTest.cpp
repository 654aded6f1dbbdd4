// The second copy's message speaks the language the player chose in the running copy (kept in
// its store), unless --lang asks for another; without a usable choice it speaks the system's.
// The store is read while the running copy holds it and is left exactly as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "content/Texts.h"
#include "engine/Files.h"
#include "engine/SqliteSettings.h"
#include "engine/UI.h"
#include "scene/BusyScene.h"
#include "services/Language.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BusyMessage, SpeaksTheLanguageChosenInTheRunningCopy) {
    const content::Texts texts = content::LoadTexts(std::string(FP_CONTENT_DIR) + "/lang");
    const auto say = [&](const char* code) { return texts.table.at(code).at("busy.open"); };
    struct Case {
        const char* name;
        std::function<void(engine::Settings&)> store;  // what the running copy keeps
        const char* damage;                            // bytes written over the store instead
        const char* chosen;                            // --lang
        const char* expected;
    };
    const Case cases[] = {
        {"chosen in the settings", [](engine::Settings& s) { s.Set(language::kStoredKey, language::Pack("de")); }, nullptr, "", "de"},
        {"written right to left", [](engine::Settings& s) { s.Set(language::kStoredKey, language::Pack("ar")); }, nullptr, "", "ar"},
        {"--lang comes first", [](engine::Settings& s) { s.Set(language::kStoredKey, language::Pack("de")); }, nullptr, "es", "es"},
        {"never chosen", [](engine::Settings& s) { s.Set("SAVELEVEL", 4); }, nullptr, "", "fr"},
        {"a language the game does not speak", [](engine::Settings& s) { s.Set(language::kStoredKey, language::Pack("xx")); }, nullptr, "", "fr"},
        {"a damaged store", nullptr, "this is no database, whatever it once was", "", "fr"},
        {"no store", nullptr, nullptr, "", "fr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(testing::TempDir()) / ("busy-language-" + std::to_string(&c - cases));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The running copy: its lock, and its store open with the choice committed.
        std::unique_ptr<engine::DirectoryLock> lock;
        std::string why;
        ASSERT_EQ(engine::DirectoryLock::Acquire(dir.string(), lock, why), engine::DirectoryLock::Result::Locked) << why;
        std::unique_ptr<engine::Settings> running;
        if (c.store) {
            running = engine::SqliteSettings::Open(dir.string(), [](const std::string&) {});
            c.store(*running);
            running->Commit();
        }
        const fs::path file = dir / engine::SqliteSettings::kFileName;
        if (c.damage) std::ofstream(file, std::ios::binary) << c.damage << std::string(200, '\0');
        const std::string before = Bytes(file);
        std::map<std::string, bool> listed;
        for (const auto& e : fs::directory_iterator(dir)) listed[e.path().filename().string()] = true;

        engine::World world;
        world.MakeCurrent();
        StartBusyLanguage(world, texts, c.chosen, {"fr_FR.UTF-8"}, dir.string());
        const BusyScene scene = BuildBusyScene(world, [] {});
        const engine::Text* message = scene.message->GetComponent<engine::Text>();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text, say(c.expected));
        EXPECT_EQ(content::Words::Active().Code(), c.expected);

        EXPECT_EQ(Bytes(file), before) << "the store is left as it is";
        std::map<std::string, bool> after;
        for (const auto& e : fs::directory_iterator(dir)) after[e.path().filename().string()] = true;
        EXPECT_EQ(after, listed) << "nothing made or moved aside";
        // The message's copy of the settings goes nowhere.
        world.settings().Set(language::kStoredKey, language::Pack("en"));
        world.settings().Flush();
        EXPECT_EQ(Bytes(file), before);
        running.reset();
        lock.reset();
        fs::remove_all(dir);
    }
}

}  // namespace
