#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

// Persistent integer values by string key. Writes are buffered and made durable by Commit(),
// which the frame loop calls once at the end of every frame, so one frame's writes land together.
class Settings {
public:
    virtual ~Settings() = default;
    // Whether the key has a value (pending writes of this frame included).
    virtual bool Has(const std::string& key) const = 0;
    // The value, or 0 when the key is absent.
    virtual int Get(const std::string& key) const = 0;
    virtual void Set(const std::string& key, int value) = 0;
    virtual void Delete(const std::string& key) = 0;
    // Makes this frame's writes durable, all or nothing.
    virtual void Commit() = 0;
    // Every key and value, pending writes included, for state dumps.
    virtual std::map<std::string, int> All() const = 0;

    // Why progress is not being saved now, told to the player on screen; None while it is.
    // OtherTab: in the browser, another tab of the game owns the saves.
    enum class Trouble { None, DiskFull, ReadOnly, InUse, Unlocked, Other, OtherTab };
    virtual Trouble SaveTrouble() const { return Trouble::None; }
    // Whether changes made in this run are not on disk (after a failed save, or with no file).
    virtual bool Unsaved() const { return false; }
    // Tries at once to save what is pending, also where a failed save waits before its next try
    // (the game is ending).
    virtual void Flush() { Commit(); }
};

// What keeps a store from saving, in a few words for a line of output.
inline const char* TroubleWords(Settings::Trouble t) {
    switch (t) {
        case Settings::Trouble::None: return "it could not be written";
        case Settings::Trouble::DiskFull: return "the disk is full";
        case Settings::Trouble::ReadOnly: return "the settings file cannot be written";
        case Settings::Trouble::InUse: return "another program holds the settings file";
        case Settings::Trouble::Unlocked: return "the data directory could not be locked for this copy";
        case Settings::Trouble::OtherTab: return "the game is open in another tab";
        case Settings::Trouble::Other: break;
    }
    return "the settings file cannot be used";
}

// A store that lives in memory only: tests, and the fallback when no file can be used.
class MemorySettings : public Settings {
public:
    bool Has(const std::string& key) const override { return values.count(key) != 0; }
    int Get(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    }
    void Set(const std::string& key, int value) override {
        auto [it, added] = values.emplace(key, value);
        if (added || it->second != value) changed = true;
        it->second = value;
    }
    void Delete(const std::string& key) override { changed = values.erase(key) != 0 || changed; }
    void Commit() override { ++commits; }
    std::map<std::string, int> All() const override { return values; }
    Trouble SaveTrouble() const override { return trouble; }
    bool Unsaved() const override { return trouble != Trouble::None && changed; }

    std::map<std::string, int> values;
    int commits = 0;
    // Set where this store stands in for a file that cannot be used: nothing is saved.
    Trouble trouble = Trouble::None;
    bool changed = false;  // a value was set or deleted
};

}  // namespace engine
