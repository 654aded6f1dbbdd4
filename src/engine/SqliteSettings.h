#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Settings.h"
#include "engine/SettingsBuffer.h"

struct sqlite3;

namespace engine {

// Settings kept in "<dataDir>/settings.sqlite". Every value is loaded at open; Set and Delete are
// buffered and Commit writes them in one transaction, so a crash leaves the old or the new values
// of a frame, never a mix. Values still pending when the store is destroyed are dropped.
class SqliteSettings : public Settings {
public:
    using Report = std::function<void(const std::string& message)>;

    static constexpr const char* kFileName = "settings.sqlite";

    struct Options {
        // Open the file as a read-only medium would (tests: root writes through permissions).
        bool readOnly = false;
        // How long opening waits for another process's lock on the file.
        int waitMs = 3000;
        // After a failed write, commits wait this long before trying again, so a store that
        // cannot be written costs no time in every frame.
        double retrySeconds = 2;
        // Why the data directory's lock could not be taken, if it could not: another copy of the
        // game may then be writing the store, so it is only read, never written.
        std::string unlocked;
    };

    // Never throws and never returns null. Creates the directory if needed. A damaged file or one
    // of another schema is renamed aside (never overwritten) and a fresh store is started. A file
    // that can be read but not written (read-only, locked) gives its values, kept in memory and
    // written once it can be; when not even that works, the result is a MemorySettings. Each such
    // case is told to `report` in one line.
    static std::unique_ptr<Settings> Open(const std::string& dataDir, Report report);
    static std::unique_ptr<Settings> Open(const std::string& dataDir, Report report, const Options& options);

    // What the store in dataDir holds, for a copy of the game that must not use it (another copy
    // runs there): read without the data directory's lock, waiting at most waitMs for a writer,
    // and never creating, moving, mending or writing anything there. A missing, damaged or
    // unreadable store gives an empty one; nothing is reported. The copy is kept in memory only.
    static std::unique_ptr<Settings> ReadOnlyCopy(const std::string& dataDir, int waitMs);

    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    bool Has(const std::string& key) const override;
    int Get(const std::string& key) const override;
    void Set(const std::string& key, int value) override;
    void Delete(const std::string& key) override;
    // On failure the writes stay pending for a later Commit, tried again after retrySeconds; the
    // first failure of a run of failures is reported.
    void Commit() override;
    std::map<std::string, int> All() const override;
    Trouble SaveTrouble() const override { return trouble; }
    bool Unsaved() const override { return values.Changed(); }
    void Flush() override;

    const std::string& Path() const { return path; }

private:
    SqliteSettings(sqlite3* db, std::string path, std::map<std::string, int> values, Report report,
                   const Options& options);
    bool Reopen(std::string& error, int& code);
    bool Write(std::string& error, int& code);

    sqlite3* db = nullptr;
    std::string path;
    SettingsBuffer values;  // what the file holds and the changes not yet written
    Report report;
    bool failureReported = false;
    Trouble trouble = Trouble::None;  // of the last try to open or write
    bool rewriteAll = false;  // the file was replaced under us, so write every value
    Options options;
    std::chrono::steady_clock::time_point nextTry{};
};

// $FACEPUZZLE_DATA_DIR, else $XDG_DATA_HOME/facepuzzle, else $HOME/.local/share/facepuzzle,
// else .local/share/facepuzzle in the account's home from the password database, else
// "./facepuzzle-data". Empty variables count as unset, and so do relative XDG_DATA_HOME and HOME.
std::string DefaultDataDir();

}  // namespace engine
