#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Settings.h"
#include "engine/SettingsBuffer.h"

namespace engine {

// Text values by key, as the browser's local storage keeps them.
class TextStorage {
public:
    virtual ~TextStorage() = default;
    virtual std::optional<std::string> Read(const std::string& key) const = 0;
    // False when the value could not be stored (the quota is full, storage is switched off).
    virtual bool Write(const std::string& key, const std::string& value) = 0;
};

// Settings kept as one JSON object under one storage key. Writes are buffered and Commit stores
// the whole object in one write, so a frame's writes land together or not at all, and a frame
// without changes writes nothing. A stored value that is not a JSON object of integers is kept
// aside under "<key>.damaged", "<key>.damaged.2", ... (never overwritten), reported in one line,
// and the game starts fresh. A read-only store (the game is open in another tab, which owns the
// saves) keeps this tab's changes in memory only.
class BrowserSettings : public Settings {
public:
    using Report = std::function<void(const std::string& message)>;
    static constexpr const char* kKey = "facepuzzle.settings";

    BrowserSettings(TextStorage& storage, bool readOnly, Report report);

    bool Has(const std::string& key) const override;
    int Get(const std::string& key) const override;
    void Set(const std::string& key, int value) override;
    void Delete(const std::string& key) override;
    void Commit() override;
    std::map<std::string, int> All() const override;

    bool ReadOnly() const { return readOnly_; }
    // Another tab owns the saves from now on: this one keeps its changes in memory only.
    void StopWriting() { readOnly_ = true; }
    // Storage writes made so far.
    int Writes() const { return writes_; }

    // The stored text of a set of values, and back; false when the text is not such an object.
    static std::string Format(const std::map<std::string, int>& values);
    static bool Parse(const std::string& text, std::map<std::string, int>& values);

private:
    TextStorage& storage_;
    bool readOnly_;
    Report report_;
    SettingsBuffer values_;
    bool failureReported_ = false;
    int writes_ = 0;
};

}  // namespace engine
