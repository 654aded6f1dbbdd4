#include "engine/SqliteSettings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Both must match for a file to count as ours; a file of a later schema is moved aside as well.
constexpr int kApplicationId = 0x46505354;
constexpr int kSchemaVersion = 1;

const char* const kSidecars[] = {"-journal", "-wal", "-shm"};

void Tell(const SqliteSettings::Report& report, const std::string& message) {
    if (!report) return;
    try {
        report(message);
    } catch (...) {
        // A failing logger must not take the store down with it.
    }
}

std::string Quote(const std::string& path) { return "\"" + path + "\""; }

// Unwritable: the values could be read (or there are none yet) but nothing can be written now.
// Unusable: not even that.
enum class Outcome { Ok, Damaged, Unwritable, Unusable };

struct Attempt {
    Outcome outcome = Outcome::Unusable;
    std::string reason;
    sqlite3* db = nullptr;
    std::map<std::string, int> values;
    // Lines to tell: values mended, side files moved out of the way.
    std::vector<std::string> notes;
    int rc = SQLITE_OK;  // of what failed
};

// What the player is told of a store that cannot be written.
Settings::Trouble TroubleOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL: return Settings::Trouble::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH: return Settings::Trouble::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Settings::Trouble::InUse;
        case SQLITE_IOERR: return rc == SQLITE_IOERR_SHMOPEN || rc == SQLITE_IOERR_SHMSIZE ? Settings::Trouble::DiskFull
                                                                                           : Settings::Trouble::Other;
        default: return Settings::Trouble::Other;
    }
}

// Errors of the file's content mean it must be moved aside; errors of the system (permissions,
// space, locks) mean it could be fine and is left alone.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
            return false;
        default:
            return true;
    }
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return rc == SQLITE_OK; }
    sqlite3_stmt* Handle() const { return stmt; }
    int rc = SQLITE_OK;

private:
    sqlite3_stmt* stmt = nullptr;
};

std::string Describe(sqlite3* db, int rc) {
    // A handle whose last call succeeded says "not an error"; the code then says more.
    std::string text = db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    return text;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void RollbackIfOpen(sqlite3* db) {
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
}

// Runs a statement that yields one integer.
int QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
    Statement s(db, sql);
    if (!s.Ok()) return s.rc;
    int rc = sqlite3_step(s.Handle());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(s.Handle(), 0);
    return SQLITE_OK;
}

// SQLite discards the journal files of a file it cannot read, so a file that is plainly no
// database is caught before SQLite sees it, keeping those files for whoever looks into it.
std::string NotADatabase(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    char header[100];
    size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n == 0) return "";  // SQLite takes an empty file as an empty database
    if (n < sizeof header) return "too short to be a database";
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return "not a database";
    return "";
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found ||
           (ec && ec != std::errc::no_such_file_or_directory);
}

// The one table of the store, exactly as it is created; any other object (a view, a trigger,
// an index, a second table) or another shape of the table makes the file not ours.
constexpr const char* kTableSql =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT ROWID";

// Empty when the schema is ours, else what differs.
std::string ForeignSchema(sqlite3* db, int& rc) {
    Statement s(db, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    if (!(rc = s.rc, s.Ok())) return "";
    std::string found;
    int objects = 0;
    while ((rc = sqlite3_step(s.Handle())) == SQLITE_ROW) {
        auto text = [&](int col) {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(s.Handle(), col));
            return std::string(v ? v : "");
        };
        ++objects;
        const std::string type = text(0), name = text(1), sql = text(2);
        if (type == "table" && name == "settings") {
            if (sql != kTableSql) found = "the settings table has another shape";
        } else if (found.empty()) {
            found = "an unexpected " + type + " \"" + name + "\"";
        }
    }
    if (rc != SQLITE_DONE) return "";
    rc = SQLITE_OK;
    if (found.empty() && objects == 0) found = "the settings table is missing";
    return found;
}

// How a commit is made durable. A write-ahead log synced at every commit: a commit is one
// append to the log and one sync of it, so a won level survives a killed game, a crash of the
// system and a power cut alike (the store opens on the last whole frame, never a mix). Commits
// are rare (a few per won level), so the one sync each costs little; the log is folded back into
// the file at checkpoints and when the store is closed.
int SetDurability(sqlite3* db) {
    int rc = Exec(db, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA journal_mode=WAL");
    return rc;
}

// One stored value the game cannot use as it stands: what it was, and what it reads as now
// (none: absent, so the key's default applies).
struct Mend {
    std::string key;
    std::string was;  // empty: the value was fine
    std::optional<int> now;
};

int ClampToInt(long double v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

std::string Shown(const unsigned char* text, int bytes) {
    std::string out;
    for (int i = 0; i < bytes && out.size() < 24; ++i) out += std::isprint(text[i]) ? static_cast<char>(text[i]) : '?';
    return bytes > 24 ? out + "..." : out;
}

// A whole number is kept, brought into 32 bits; anything else (a fraction, text, a blob, no
// value) is dropped, so that one key falls back to its default and every other key is kept.
Mend ReadValue(sqlite3_stmt* s, int col) {
    Mend m;
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(s, col);
            m.now = ClampToInt(static_cast<long double>(v));
            if (*m.now != v) m.was = std::to_string(v);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(s, col);
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", d);
            m.was = std::string("the number ") + buf;
            if (std::isfinite(d) && d == std::trunc(d)) m.now = ClampToInt(d);
            break;
        }
        case SQLITE_TEXT:
            m.was = "the text \"" + Shown(sqlite3_column_text(s, col), sqlite3_column_bytes(s, col)) + "\"";
            break;
        case SQLITE_BLOB:
            m.was = std::to_string(sqlite3_column_bytes(s, col)) + " bytes of binary data";
            break;
        default:
            m.was = "no value";
            break;
    }
    return m;
}

std::string MendLine(const std::string& path, const std::vector<Mend>& mends) {
    std::string line = "The settings file \"" + path + "\" held " +
                       (mends.size() == 1 ? "a value" : std::to_string(mends.size()) + " values") +
                       " the game cannot use: ";
    for (size_t i = 0; i < mends.size(); ++i) {
        const Mend& m = mends[i];
        line += (i ? "; \"" : "\"") + m.key + "\" held " + m.was + " and now " +
                (m.now ? "reads " + std::to_string(*m.now) : "is absent (its default)");
    }
    return line + "; every other value is kept";
}

std::string UriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/._~-", c)) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string MendOnDisk(sqlite3* db, const std::string& path, const std::vector<Mend>& mends);
std::string Stamp();
bool RenameNoReplace(const std::string& from, const std::string& to, int& err);

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// SQLite opens the store's journal, log and index by name and would block on a FIFO, write
// through a link or take a directory for damage: anything but a plain file in their place is
// moved to a free "<name>.corrupt-<stamp>[-n]" first (readOnly: left alone). Empty when all are
// clear, else why the store can only be read as it stood at its last close.
std::string ClearSideFiles(const std::string& path, bool readOnly, std::vector<std::string>& notes) {
    for (const char* suffix : kSidecars) {
        const std::string side = path + suffix;
        struct stat st {};
        if (::lstat(side.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
        const std::string kind = KindOf(st.st_mode);
        int err = EROFS;
        if (!readOnly) {
            const std::string base = side + ".corrupt-" + Stamp();
            for (int n = 1; n < 10000; ++n) {
                const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
                if (RenameNoReplace(side, candidate, err)) {
                    notes.push_back(Quote(side) + " was " + kind + ", not the store's own file; it was moved to " +
                                    Quote(candidate) + " and the store opened without it.");
                    err = 0;
                    break;
                }
                if (err != EEXIST) break;
            }
        }
        if (err != 0)
            return Quote(side) + " is " + kind + " and cannot be moved out of the way (" + std::strerror(err) +
                   "; move or delete it), so the store was only read";
    }
    return "";
}


// Opens the store at path and reads it. readOnly opens it as a read-only medium would; waitMs is
// how long to wait for another process's lock; asItStands reads the file alone, as it stood at
// its last close, making no side file.
Attempt TryOpen(const std::string& path, bool readOnly, int waitMs, bool asItStands = false) {
    Attempt a;
    if (std::string why = NotADatabase(path); !why.empty()) {
        a.outcome = Outcome::Damaged;
        a.reason = why;
        return a;
    }
    const std::string stuck = ClearSideFiles(path, readOnly, a.notes);
    sqlite3* db = nullptr;
    auto fail = [&](Outcome outcome, std::string reason) {
        if (db) {
            RollbackIfOpen(db);
            sqlite3_close_v2(db);
        }
        a.db = nullptr;
        a.outcome = outcome;
        a.reason = std::move(reason);
        if (a.rc == SQLITE_OK) a.rc = SQLITE_CANTOPEN;
        return a;
    };
    // The text is taken before anything else runs on the handle, which would reset it.
    auto failRc = [&](int rc, const std::string& what, Outcome notDamage = Outcome::Unusable) {
        std::string text = what + ": " + Describe(db, rc);
        a.rc = rc;
        if (!IsDamage(rc) && notDamage == Outcome::Unusable && !Exists(path)) notDamage = Outcome::Unwritable;
        return fail(IsDamage(rc) ? Outcome::Damaged : notDamage, std::move(text));
    };

    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = stuck.empty() && !asItStands ? sqlite3_open_v2(path.c_str(), &db, flags, nullptr)
                                          : sqlite3_open_v2(("file:" + UriPath(path) + "?immutable=1").c_str(), &db,
                                                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK && !readOnly && stuck.empty()) {
        // A directory that cannot be written may still hold a file that can be read.
        sqlite3_close_v2(db);
        db = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK) return fail(Exists(path) ? Outcome::Unusable : Outcome::Unwritable, "cannot open: " + Describe(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, waitMs);
    bool writable = stuck.empty() && sqlite3_db_readonly(db, "main") == 0;
    std::string readOnlyWhy = stuck.empty() ? "the file is read-only" : stuck;
    int readOnlyRc = stuck.empty() ? SQLITE_READONLY : SQLITE_ERROR;

    // The first read parses the header, so this is where a file that is no database shows up.
    sqlite3_int64 appId = 0, version = 0, objects = 0;
    rc = QueryInt(db, "PRAGMA application_id", appId);
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_FULL ||
        rc == SQLITE_IOERR_SHMOPEN || rc == SQLITE_IOERR_SHMSIZE) {
        // A store with a write-ahead log cannot be opened where the log's files cannot be made (a
        // read-only directory or medium, a full disk); it is read as it stood at its last close
        // instead.
        if ((rc & 0xff) != SQLITE_READONLY && (rc & 0xff) != SQLITE_CANTOPEN)
        {
            readOnlyWhy = "its write-ahead log cannot be made (" + Describe(db, rc) + "; is the disk full?), so it was opened read-only";
            readOnlyRc = rc;
        }
        sqlite3_close_v2(db);
        db = nullptr;
        rc = sqlite3_open_v2(("file:" + UriPath(path) + "?immutable=1").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) return fail(Outcome::Unusable, "cannot open: " + Describe(db, rc));
        sqlite3_extended_result_codes(db, 1);
        writable = false;
        rc = QueryInt(db, "PRAGMA application_id", appId);
    }
    if (rc != SQLITE_OK) return failRc(rc, "cannot read");
    if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return failRc(rc, "cannot read");
    if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
        return failRc(rc, "cannot read");

    const bool fresh = appId == 0 && version == 0 && objects == 0;
    if (!fresh && (appId != kApplicationId || version != kSchemaVersion)) {
        return fail(Outcome::Damaged, "not a settings store of this game (application_id " +
                                          std::to_string(appId) + ", user_version " +
                                          std::to_string(version) + ")");
    }

    if (!fresh) {
        if (std::string why = ForeignSchema(db, rc); !why.empty()) return fail(Outcome::Damaged, why);
        if (rc != SQLITE_OK) return failRc(rc, "cannot read the schema");
        // A value of the wrong type is one bad value, mended below; anything else is damage.
        Statement check(db, "PRAGMA quick_check(100000)");
        if (!check.Ok()) return failRc(check.rc, "integrity check");
        while ((rc = sqlite3_step(check.Handle())) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Handle(), 0));
            std::string result = text ? text : "";
            if (result != "ok" && result != "non-INTEGER value in settings.value" &&
                result != "NULL value in settings.value")
                return fail(Outcome::Damaged, "integrity check: " + result);
        }
        if (rc != SQLITE_DONE) return failRc(rc, "integrity check");
    }
    std::vector<Mend> mends;
    if (!fresh) {
        Statement read(db, "SELECT key, value FROM settings");
        if (!read.Ok()) return failRc(read.rc, "cannot read values");
        while ((rc = sqlite3_step(read.Handle())) == SQLITE_ROW) {
            if (sqlite3_column_type(read.Handle(), 0) != SQLITE_TEXT)
                return fail(Outcome::Damaged, "a key that is not text");
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(read.Handle(), 0));
            std::string name(key, static_cast<size_t>(sqlite3_column_bytes(read.Handle(), 0)));
            Mend mend = ReadValue(read.Handle(), 1);
            if (mend.now) a.values[name] = *mend.now;
            if (!mend.was.empty()) {
                mend.key = std::move(name);
                mends.push_back(std::move(mend));
            }
        }
        if (rc != SQLITE_DONE) return failRc(rc, "cannot read values");
    }

    // From here on only writing can fail: the values read are kept for the game to play on.
    auto cannotWrite = [&](int code, const std::string& what) {
        auto values = std::move(a.values);
        Attempt failed = failRc(code, what, Outcome::Unwritable);
        failed.values = std::move(values);
        return failed;
    };
    // Mended in memory only: the file keeps its values until it can be written and opened again.
    if (!mends.empty() && !writable) a.notes.push_back(MendLine(path, mends) + "; the file is left as it is.");
    if (!writable) return cannotWrite(readOnlyRc, readOnlyWhy);
    if ((rc = SetDurability(db)) != SQLITE_OK) return cannotWrite(rc, "cannot set how commits are made durable");

    if (fresh) {
        const std::string create = std::string("BEGIN IMMEDIATE;") + kTableSql +
                                   ";"
                                   "PRAGMA application_id=" +
                                   std::to_string(kApplicationId) +
                                   ";"
                                   "PRAGMA user_version=" +
                                   std::to_string(kSchemaVersion) +
                                   ";"
                                   "COMMIT;";
        rc = Exec(db, create.c_str());
        if (rc != SQLITE_OK) return cannotWrite(rc, "cannot create");
        a.outcome = Outcome::Ok;
        a.db = db;
        return a;
    }

    // A write at open finds a read-only directory now rather than at the first commit.
    const std::string probe =
        "BEGIN IMMEDIATE; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    rc = Exec(db, probe.c_str());
    if (rc != SQLITE_OK) return cannotWrite(rc, "cannot write");
    if (!mends.empty()) a.notes.push_back(MendOnDisk(db, path, mends));
    a.outcome = Outcome::Ok;
    a.db = db;
    return a;
}


// Fails with EEXIST instead of replacing the target.
bool RenameNoReplace(const std::string& from, const std::string& to, int& err) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        err = errno;
        return false;
    }
#endif
    if (Exists(to)) {
        err = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Copies the store as it reads now (its log included) to a new "<path>.original-<stamp>[-n]";
// never replaces a file. Empty on success, else why not.
std::string CopyOriginal(sqlite3* db, const std::string& path, std::string& copy) {
    const std::string base = path + ".original-" + Stamp();
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::strerror(errno);
        }
        ::close(fd);
        sqlite3* out = nullptr;
        int rc = sqlite3_open_v2(candidate.c_str(), &out, SQLITE_OPEN_READWRITE, nullptr);
        std::string error;
        if (rc == SQLITE_OK) {
            if (sqlite3_backup* b = sqlite3_backup_init(out, "main", db, "main")) {
                rc = sqlite3_backup_step(b, -1);
                sqlite3_backup_finish(b);
                if (rc != SQLITE_DONE) error = Describe(out, rc);
            } else {
                error = Describe(out, sqlite3_errcode(out));
            }
        } else {
            error = Describe(out, rc);
        }
        sqlite3_close_v2(out);
        if (!error.empty()) {
            std::remove(candidate.c_str());
            return error;
        }
        copy = candidate;
        return "";
    }
    return "no free name next to it";
}

// Writes the mended values over the bad ones, after keeping a copy of the file as it was.
// Returns the line that tells of it.
std::string MendOnDisk(sqlite3* db, const std::string& path, const std::vector<Mend>& mends) {
    const std::string line = MendLine(path, mends);
    std::string copy;
    if (std::string why = CopyOriginal(db, path, copy); !why.empty())
        return line + "; no copy of the original could be kept (" + why +
               "), so the file is left as it is until then.";
    int rc = Exec(db, "BEGIN IMMEDIATE");
    {
        Statement update(db, "UPDATE settings SET value = ?2 WHERE key = ?1");
        Statement remove(db, "DELETE FROM settings WHERE key = ?1");
        if (rc == SQLITE_OK && !update.Ok()) rc = update.rc;
        if (rc == SQLITE_OK && !remove.Ok()) rc = remove.rc;
        for (const Mend& m : mends) {
            if (rc != SQLITE_OK) break;
            sqlite3_stmt* st = m.now ? update.Handle() : remove.Handle();
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, m.key.data(), static_cast<int>(m.key.size()), SQLITE_TRANSIENT);
            if (m.now) sqlite3_bind_int(st, 2, *m.now);
            if ((rc = sqlite3_step(st)) == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        std::string why = Describe(db, rc);
        RollbackIfOpen(db);
        return line + "; the original is kept as " + Quote(copy) + ", but the file could not be mended (" + why +
               ").";
    }
    return line + "; the original is kept as " + Quote(copy) + ".";
}

// Moves the file and its journal files to a free "<path>.corrupt-<stamp>[-n]" name.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string base = path + ".corrupt-" + Stamp();
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = Exists(candidate);
        for (const char* s : kSidecars) taken = taken || Exists(candidate + s);
        if (taken) continue;
        int err = 0;
        if (!RenameNoReplace(path, candidate, err)) {
            if (err == EEXIST) continue;
            error = std::strerror(err);
            return false;
        }
        aside = candidate;
        // A journal left next to a fresh file would be played into it, or deleted by SQLite.
        for (const char* s : kSidecars) {
            if (!Exists(path + s)) continue;
            if (!RenameNoReplace(path + s, candidate + s, err)) {
                error = "cannot move " + Quote(path + s) + ": " + std::strerror(err);
                return false;
            }
        }
        return true;
    }
    error = "no free name next to it";
    return false;
}

// Empty when the path cannot hold the database file (a directory or device in its place).
std::string NotAFile(const std::string& path) {
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::regular) return "";
    if (st.type() == fs::file_type::directory) return "a directory is in its place";
    if (ec) return ec.message();
    return "it is not a regular file";
}

}  // namespace

std::unique_ptr<Settings> SqliteSettings::Open(const std::string& dataDir, Report report) {
    return Open(dataDir, std::move(report), Options{});
}

std::unique_ptr<Settings> SqliteSettings::Open(const std::string& dataDir, Report report, const Options& options) {
    const std::string noSave = "; progress will not be saved.";
    auto memory = [](std::map<std::string, int> values) {
        auto m = std::make_unique<MemorySettings>();
        m->values = std::move(values);
        m->trouble = Trouble::Other;
        return m;
    };
    try {
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (ec || !fs::is_directory(dataDir)) {
            std::error_code ignored;
            std::string why = fs::exists(dataDir, ignored) ? "a file is in its place"
                              : ec                         ? ec.message()
                                                           : "it is not a directory";
            Tell(report, "Cannot create the data directory " + Quote(dataDir) + " (" + why + ")" + noSave);
            return memory({});
        }
        const std::string path = (fs::path(dataDir) / kFileName).string();
        if (std::string why = NotAFile(path); !why.empty()) {
            Tell(report, "Cannot use the settings file " + Quote(path) + " (" + why + ")" + noSave);
            return memory({});
        }

        // Without the lock another copy may be writing the file: it is read, never changed.
        const bool unlocked = !options.unlocked.empty();
        Attempt a = TryOpen(path, options.readOnly || unlocked, options.waitMs);
        for (const std::string& note : a.notes) Tell(report, note);
        if (a.outcome == Outcome::Damaged && unlocked) {
            Tell(report, options.unlocked + "; the settings file " + Quote(path) + " is damaged (" + a.reason +
                             ") and is left as it is" + noSave);
            auto m = memory({});
            m->trouble = Trouble::Unlocked;
            return m;
        }
        if (a.outcome == Outcome::Damaged) {
            std::string aside, error;
            if (!MoveAside(path, aside, error)) {
                std::string where = aside.empty() ? "" : " (partly moved to " + Quote(aside) + ")";
                Tell(report, "The settings file " + Quote(path) + " is damaged (" + a.reason +
                                 ") and could not be moved aside" + where + ": " + error + noSave);
                return memory({});
            }
            Tell(report, "The settings file " + Quote(path) + " is damaged (" + a.reason +
                             "); it was moved to " + Quote(aside) + " and settings start fresh.");
            a = TryOpen(path, options.readOnly, options.waitMs);
            for (const std::string& note : a.notes) Tell(report, note);
        }
        if (a.outcome == Outcome::Unwritable) {
            if (unlocked)
                Tell(report, options.unlocked + "; the game goes on with what " + Quote(path) +
                                 " holds, but progress is not saved in this run.");
            else
                Tell(report, "Cannot write the settings file " + Quote(path) + " (" + a.reason +
                                 "); the game goes on with what it holds, but progress is not saved until it "
                                 "can be written.");
            std::unique_ptr<SqliteSettings> s(
                new SqliteSettings(nullptr, path, std::move(a.values), std::move(report), options));
            s->failureReported = true;
            s->rewriteAll = true;
            s->trouble = unlocked ? Trouble::Unlocked : TroubleOf(a.rc);
            s->nextTry = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                              std::chrono::duration<double>(options.retrySeconds));
            return s;
        }
        if (a.outcome != Outcome::Ok) {
            Tell(report, (unlocked ? options.unlocked + "; " : std::string()) + "Cannot use the settings file " +
                             Quote(path) + " (" + a.reason + ")" + noSave);
            auto m = memory(std::move(a.values));
            if (unlocked) m->trouble = Trouble::Unlocked;
            return m;
        }
        return std::unique_ptr<Settings>(
            new SqliteSettings(a.db, path, std::move(a.values), std::move(report), options));
    } catch (const std::exception& e) {
        Tell(report, std::string("Cannot open the settings (") + e.what() + ")" + noSave);
    } catch (...) {
        Tell(report, "Cannot open the settings" + noSave);
    }
    return memory({});
}

std::unique_ptr<Settings> SqliteSettings::ReadOnlyCopy(const std::string& dataDir, int waitMs) {
    auto copy = std::make_unique<MemorySettings>();
    try {
        const std::string path = (fs::path(dataDir) / kFileName).string();
        std::error_code ec;
        if (!fs::is_regular_file(fs::status(path, ec))) return copy;
        // Without a write-ahead log nobody is writing, and reading through one would make it.
        const bool noLog = !fs::exists(fs::symlink_status(path + "-wal", ec));
        Attempt a = TryOpen(path, true, waitMs, noLog);
        if (a.db) sqlite3_close_v2(a.db);
        if (a.outcome == Outcome::Ok || a.outcome == Outcome::Unwritable) copy->values = std::move(a.values);
    } catch (...) {
        // Nothing read is nothing lost: the caller goes on without the stored values.
    }
    return copy;
}

SqliteSettings::SqliteSettings(sqlite3* db, std::string path, std::map<std::string, int> values,
                               Report report, const Options& options)
    : db(db), path(std::move(path)), values(std::move(values)), report(std::move(report)), options(options) {}

SqliteSettings::~SqliteSettings() {
    if (db) sqlite3_close_v2(db);
}

bool SqliteSettings::Has(const std::string& key) const { return values.Has(key); }
int SqliteSettings::Get(const std::string& key) const { return values.Get(key); }
// A write that restores what the file holds cancels out, so setting an unchanged value every frame
// costs no disk write.
void SqliteSettings::Set(const std::string& key, int value) { values.Set(key, value); }
void SqliteSettings::Delete(const std::string& key) { values.Delete(key); }
std::map<std::string, int> SqliteSettings::All() const { return values.All(); }

void SqliteSettings::Commit() {
    // Without the data directory's lock the file is never written (another copy may own it).
    if (!options.unlocked.empty()) return;
    if (!values.Changed() && !rewriteAll) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextTry) return;
    std::string error;
    int rc = SQLITE_OK;
    bool saved = Reopen(error, rc) && Write(error, rc);
    // The write-ahead log only grows between checkpoints: on a nearly full disk it can fill the
    // disk alone while the values need a page or two. Folded back into the file and cut to
    // nothing, it makes the room for this write.
    if (!saved && db && ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR) &&
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
        saved = Write(error, rc);
    if (!saved) {
        nextTry = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(options.retrySeconds));
        trouble = TroubleOf(rc);
        if (!failureReported) {
            failureReported = true;
            Tell(report, "Could not save settings to " + Quote(path) + " (" + error +
                             "); they are kept in memory and saving will be retried.");
        }
        return;
    }
    values.Written();
    rewriteAll = false;
    trouble = Trouble::None;
    failureReported = false;
}

void SqliteSettings::Flush() {
    nextTry = {};
    Commit();
}

// Writing through a handle whose file was deleted or replaced would succeed and be lost, so such a
// handle is dropped and the file at the path opened (or created) again.
bool SqliteSettings::Reopen(std::string& error, int& code) {
    if (db) {
        int moved = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && !moved)
            return true;
        sqlite3_close_v2(db);
        db = nullptr;
    }
    rewriteAll = true;
    std::error_code ec;
    const fs::path dir = fs::path(path).parent_path();
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        error = "cannot create the data directory " + Quote(dir.string()) + (ec ? ": " + ec.message() : "");
        code = SQLITE_ERROR;
        return false;
    }
    if (std::string why = NotAFile(path); !why.empty()) {
        error = why;
        code = SQLITE_ERROR;
        return false;
    }
    // A frame waits little for a lock; a later commit tries again.
    Attempt a = TryOpen(path, options.readOnly, 100);
    for (const std::string& note : a.notes) Tell(report, note);
    if (a.outcome != Outcome::Ok) {
        error = a.reason;
        code = a.rc;
        return false;
    }
    db = a.db;
    sqlite3_busy_timeout(db, 1000);
    return true;
}

bool SqliteSettings::Write(std::string& error, int& code) {
    auto failed = [&](int rc) {
        error = Describe(db, rc);
        code = rc;
        RollbackIfOpen(db);
        return false;
    };
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return failed(rc);
    if (rewriteAll && (rc = Exec(db, "DELETE FROM settings")) != SQLITE_OK) return failed(rc);

    // Each is checked before the next runs: a later call resets the error text.
    Statement upsert(db,
                     "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!upsert.Ok()) return failed(upsert.rc);
    Statement remove(db, "DELETE FROM settings WHERE key = ?1");
    if (!remove.Ok()) return failed(remove.rc);
    auto put = [&](const std::string& key, std::optional<int> value) {
        sqlite3_stmt* s = value ? upsert.Handle() : remove.Handle();
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) sqlite3_bind_int(s, 2, *value);
        return sqlite3_step(s);
    };
    if (rewriteAll) {
        for (const auto& [key, value] : All())
            if ((rc = put(key, value)) != SQLITE_DONE) return failed(rc);
    } else {
        for (const auto& [key, value] : values.Changes())
            if ((rc = put(key, value)) != SQLITE_DONE) return failed(rc);
    }
    if ((rc = Exec(db, "COMMIT")) != SQLITE_OK) return failed(rc);
    return true;
}

std::string DefaultDataDir() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (std::string dir = env("FACEPUZZLE_DATA_DIR"); !dir.empty()) return dir;
    // A relative XDG_DATA_HOME or HOME is ignored (as the XDG rules say): it would put the
    // progress under whatever directory the game happens to start in.
    if (std::string dir = env("XDG_DATA_HOME"); !dir.empty() && dir[0] == '/') return dir + "/facepuzzle";
    if (std::string dir = env("HOME"); !dir.empty() && dir[0] == '/') return dir + "/.local/share/facepuzzle";
    // Started without a home in the environment (from a service, from /): the account's own
    // home, so that progress does not land wherever the game was started from.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return std::string(pw->pw_dir) + "/.local/share/facepuzzle";
    return "./facepuzzle-data";
}

}  // namespace engine
