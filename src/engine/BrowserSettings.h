#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
// without changes writes nothing. A field the game cannot use (a fraction, text, true, null, a
// list, a lone surrogate in its key) drops that key to its default and a whole number is brought
// into 32 bits; every other field is kept. The record as it was is kept aside under the first
// free "<key>.damaged", "<key>.damaged.2", ... before anything is written over it (never
// overwritten; while it cannot be kept, nothing is written over the record), with one line. A
// read-only store (the game is open in another tab, which owns the saves) keeps this tab's
// changes in memory only.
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
    // The tab that does not own the saves says so with the game's own notice, clear of the HUD.
    Trouble SaveTrouble() const override { return readOnly_ ? Trouble::OtherTab : trouble_; }
    bool Unsaved() const override { return !readOnly_ && (values_.Changed() || rewrite_); }

    bool ReadOnly() const { return readOnly_; }
    // Another tab owns the saves from now on: this one keeps its changes in memory only.
    void StopWriting() { readOnly_ = true; }
    // Storage writes made so far.
    int Writes() const { return writes_; }

    // One field mended as the record was read: what it held, and what it reads as now (none:
    // absent).
    struct Mend {
        std::string key;
        std::string was;
        std::optional<int> now;
    };
    struct ReadResult {
        bool whole = false;   // a whole JSON object (its values read field by field)
        bool clean = false;   // exactly such an object of 32-bit integers, nothing after it
        std::map<std::string, int> values;
        std::vector<Mend> mends;
    };
    static ReadResult ReadRecord(const std::string& text);
    // The stored text of a set of values, and back; false when the text is not exactly such an
    // object.
    static std::string Format(const std::map<std::string, int>& values);
    static bool Parse(const std::string& text, std::map<std::string, int>& values);

private:
    static std::string Describe(const ReadResult& r);
    bool KeepDamaged();

    TextStorage& storage_;
    bool readOnly_;
    Report report_;
    SettingsBuffer values_;
    bool failureReported_ = false;
    int writes_ = 0;
    Trouble trouble_ = Trouble::None;
    std::string damaged_;   // the damaged record, until it is kept aside
    std::string describe_;  // the line that tells of it
    bool damagedReported_ = false;
    bool whole_ = false;    // the damaged record was a whole object, mended field by field
    bool rewrite_ = false;  // the mended record is still to be written
};

}  // namespace engine
