/*
 * Turns the JSON content files into one Content value, stopping at the first fault with a
 * ContentError. LoadContent sets the order: the catalog, then the files that use its names, then
 * the minimum level counts, and last the strings. A loader gets its bytes through ReadText, its
 * tree through ReadJson, and its values through the small field helpers, while Checker looks
 * picture names up in the catalog already loaded. A Where travels along with the data, so that a
 * check deep inside a level can still say which file and level it is in. Levels are appended after
 * their own checks pass, and the row levels of drag.json also need the families read earlier from
 * the same file.
 */
#include "content/Content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <utility>

namespace content {

namespace {

using nlohmann::json;

// Field layouts of the line-joining level: pictures per column.
constexpr size_t kMinRows = 3;
constexpr size_t kMaxRows = 5;
// Shadow, half and memo levels use exactly three pictures (three slots, six cards).
constexpr size_t kLevelPictures = 3;
constexpr size_t kSortGroup = 4;
constexpr size_t kRows = 3;
// Three pictures to read and the answer at index 3. It is also the least a family may hold, since
// four places are needed for three pictures and a continuation without wrapping.
constexpr size_t kRowLength = 4;
// The messages in LoadTap spell this out as "5 pieces" and "0..4", so a change here has to be
// carried into those texts.
constexpr size_t kPieces = 5;
constexpr int kMinStrokes = 3;
constexpr int kMaxStrokes = 6;
constexpr size_t kStatusTitles = 30;
// Bounds on what a content file can make the game hold: each picture is drawn as one glyph run,
// and names travel into scene-object names and messages.
constexpr size_t kMaxFileBytes = 4 << 20;
constexpr size_t kMaxPictures = 4000;
// LoadCatalog compares this with the number of dashes, which is one less than the number of
// codepoints.
constexpr size_t kMaxCodepoints = 16;  // the longest emoji sequences have 10
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxLevels = 10000;

// Where a fault is: the file and, inside it, the level or entry ("level 7", "shadow level 2").
struct Where {
    std::string file;
    // Empty when the fault concerns the file as a whole; the message then leaves this part out.
    std::string place;

    // Being noreturn, it lets the checks below stand as plain guards: after a failed condition no
    // value has to be returned and the following lines may rely on the condition.
    [[noreturn]] void Fail(const std::string& fault) const {
        throw ContentError(place.empty() ? file + ": " + fault : file + ": " + place + ": " + fault);
    }
    // Replaces the place instead of extending it, so a caller that wants a nested position has to
    // put all of it into inner.
    Where At(const std::string& inner) const { return Where{file, inner}; }
};

// Quoted for a one-line message: control characters are shown escaped.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    // Read as unsigned char so that UTF-8 bytes from 0x80 up do not turn negative and fall under
    // the control character test; they pass through unchanged. A tab, 0x09, becomes \x09 from its
    // high digit 0 and low digit 9.
    for (unsigned char c : s) {
        if (c == '\n') out += "\\n";
        else if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

// lower_snake_case: lowercase words of letters and digits joined by single underscores.
bool IsSnakeCase(const std::string& s) {
    // Requiring a letter first also protects the loop: s[i - 1] is read when s[i] is an
    // underscore, which cannot happen at i = 0 any more. "a__b" gets this far and fails at i = 2.
    if (s.empty() || s[0] < 'a' || s[0] > 'z' || s.back() == '_') return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c == '_' && s[i - 1] != '_');
        if (!ok) return false;
    }
    return true;
}

// Thrown from the parser callback; nlohmann keeps the last of two equal keys without a word,
// which would hide a catalog entry that was entered twice.
struct DuplicateKey {
    std::string key;
};

// The file's bytes; only a regular file of bounded size is read, and opening never blocks.
std::string ReadText(const Where& where) {
    // O_NONBLOCK keeps a FIFO without a writer from holding up start-up in open, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. Both kinds of file are then refused by
    // the regular-file check below.
    const int fd = ::open(where.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) where.Fail(std::string("cannot open file (") + std::strerror(errno) + ")");
    // Closes the descriptor on every way out, since Fail leaves by exception from several places
    // below. It is set up after the test for a failed open, so it does not see a negative
    // descriptor.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the type and size checked belong to the
    // very file that is read, even if the path is replaced meanwhile.
    if (fstat(fd, &st) != 0) where.Fail(std::string("cannot read it (") + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) where.Fail("is a directory, not a file");
    if (!S_ISREG(st.st_mode)) where.Fail("is not a regular file");
    if (static_cast<size_t>(st.st_size) > kMaxFileBytes)
        where.Fail("is " + std::to_string(st.st_size) + " bytes, more than a content file may hold (" +
                   std::to_string(kMaxFileBytes) + ")");
    std::string text;
    char buf[1 << 15];
    // A read may return fewer bytes than asked for, so end of file is taken from a result of 0 and
    // not from the size seen earlier. The limit is tested again after each append because the file
    // may grow; the text then exceeds it by at most one buffer, 32768 bytes.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) where.Fail(std::string("cannot read it (") + std::strerror(errno) + ")");
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxFileBytes) where.Fail("grew beyond what a content file may hold while it was read");
    }
    return text;
}

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string Untagged(const std::string& what) {
    // rfind with position 0 serves as a starts-with test. The two characters of "] " are skipped;
    // a message without the tag comes back whole.
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        return what.substr(close + 2);
    return what;
}

// Parses the file with a callback that watches the keys, and turns parser errors and repeated keys
// into a ContentError for this file.
json ReadJson(const Where& where) {
    const std::string text = ReadText(where);

    // Works as a stack: a set is pushed when an object opens and popped when it closes, so the
    // same key may appear in two different objects, such as "pictures" in many levels, but not
    // twice in one.
    std::vector<std::set<std::string>> keys;  // keys seen in each open object
    json::parser_callback_t callback = [&keys](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == json::parse_event_t::key && !keys.empty()) {
            std::string key = parsed.get<std::string>();
            if (!keys.back().insert(key).second) throw DuplicateKey{key};
        }
        // True tells the parser to keep the value; false would drop it from the result.
        return true;
    };
    // The handler for parse_error has to come before the one for its base class json::exception,
    // because only the former has the byte position. DuplicateKey derives from neither and needs
    // its own handler.
    try {
        return json::parse(text, callback);
    } catch (const json::parse_error& e) {
        where.Fail("JSON syntax error at byte " + std::to_string(e.byte) + ": " + Untagged(e.what()));
    } catch (const json::exception& e) {
        // A number too large for any type (1e400) and the like.
        where.Fail("JSON error: " + Untagged(e.what()));
    } catch (const DuplicateKey& d) {
        where.Fail("duplicate key " + Quote(d.key));
    }
}

// Needs a JSON object, which callers establish with Object first. Refusing unknown names matters
// most for optional fields: a misspelt "t" in a line-joining level would otherwise load as a level
// with two columns.
void OnlyFields(const json& object, std::initializer_list<const char*> allowed, const Where& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
        if (!known) where.Fail("unknown field " + Quote(it.key()));
    }
}

// The reference points into object, so it must not outlive it.
const json& Field(const json& object, const char* name, const Where& where) {
    auto it = object.find(name);
    if (it == object.end()) where.Fail("missing field " + Quote(name));
    return *it;
}

// Hands its argument back, so the check can be wrapped around an expression that is passed on.
const json& Object(const json& value, const char* what, const Where& where) {
    if (!value.is_object()) where.Fail(std::string(what) + " must be a JSON object");
    return value;
}

// Limits the value to a million either way before narrowing it to int. Without that, 4294967300
// would typically wrap to 4 and pass as a stroke count; now it arrives as 1000000 and fails the
// caller's range check. A number written as 3.0 is a float to the parser and is refused.
int Integer(const json& object, const char* name, const Where& where) {
    const json& v = Field(object, name, where);
    if (!v.is_number_integer()) where.Fail("field " + Quote(name) + " must be an integer");
    // Far-off values only need to fail the range checks, not to fit exactly.
    if (v.is_number_unsigned()) return static_cast<int>(std::min<json::number_unsigned_t>(v.get<json::number_unsigned_t>(), 1'000'000));
    // The parser stores non-negative integers as unsigned, so the values from a file that get here
    // are the negative ones.
    return static_cast<int>(std::clamp<json::number_integer_t>(v.get<json::number_integer_t>(), -1'000'000, 1'000'000));
}

// Keeps a reference to the Content being filled, so that Content must outlive it, and the catalog
// must be loaded before the first lookup, or every name would be unknown.
class Checker {
public:
    explicit Checker(const Content& content) : content_(content) {}

    // A picture name that the catalog knows.
    std::string Name(const json& v, const char* field, const Where& where) const {
        if (!v.is_string()) where.Fail("field " + Quote(field) + " must hold picture names");
        std::string name = v.get<std::string>();
        if (!content_.pictures.count(name)) where.Fail("unknown picture " + Quote(name));
        return name;
    }

    // Accepts an array of any length, an empty one included; how many names are right is for the
    // caller to check.
    std::vector<std::string> Names(const json& object, const char* field, const Where& where) const {
        const json& v = Field(object, field, where);
        if (!v.is_array()) where.Fail("field " + Quote(field) + " must be an array of picture names");
        std::vector<std::string> out;
        for (const json& item : v) {
            if (!item.is_string()) where.Fail("field " + Quote(field) + " must be an array of picture names");
            out.push_back(Name(item, field, where));
        }
        return out;
    }

private:
    const Content& content_;
};

// One set is shared by all the lists, so a name is refused whether it comes back in its own list
// or in another. Empty lists, such as an unused third column, add nothing.
void Distinct(std::initializer_list<const std::vector<std::string>*> lists, const Where& where) {
    std::set<std::string> seen;
    for (const auto* list : lists)
        for (const auto& name : *list)
            if (!seen.insert(name).second) where.Fail("repeated picture " + Quote(name));
}

// The text in what is put directly before "needs", so it is either empty or ends in a space:
// "group1 " gives "group1 needs 4 pictures, has 3".
void Count(const std::vector<std::string>& names, size_t wanted, const std::string& what, const Where& where) {
    if (names.size() != wanted)
        where.Fail(what + "needs " + std::to_string(wanted) + " pictures, has " + std::to_string(names.size()));
}

// The list of levels under `key`; every entry is handed to `each` with its 1-based place.
template <typename Each>
void Levels(const json& root, const char* key, const std::string& label, const Where& where, Each each) {
    auto it = root.find(key);
    if (it == root.end()) where.Fail("missing list " + Quote(key));
    if (!it->is_array()) where.Fail("list " + Quote(key) + " must be an array of levels");
    if (it->empty()) where.Fail("list " + Quote(key) + " is empty");
    if (it->size() > kMaxLevels)
        where.Fail("list " + Quote(key) + " holds " + std::to_string(it->size()) + " levels, more than " +
                   std::to_string(kMaxLevels));
    for (size_t i = 0; i < it->size(); ++i) {
        // The label brings its own trailing space: "shadow " and index 1 give "shadow level 2",
        // while the empty label of lines.json gives "level 2".
        Where at = where.At(label + "level " + std::to_string(i + 1));
        each(Object((*it)[i], "level", at), at);
    }
}

void LoadCatalog(Content& c, const Where& where) {
    json root = ReadJson(where);
    if (!root.is_object()) where.Fail("expected an object of picture name -> codepoints");
    if (root.empty()) where.Fail("no pictures");
    if (root.size() > kMaxPictures)
        where.Fail(std::to_string(root.size()) + " pictures, more than " + std::to_string(kMaxPictures));
    // The JSON library keeps object members sorted by key, so with several bad entries the one
    // reported is the first by name, not the first in the file.
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Cuts an overlong name before it goes into the place text, so the message about its
        // length stays short itself.
        const bool longName = it.key().size() > kMaxNameBytes;
        Where at = where.At("picture " + Quote(longName ? it.key().substr(0, kMaxNameBytes) + "..." : it.key()));
        if (longName) at.Fail("name is longer than " + std::to_string(kMaxNameBytes) + " bytes");
        if (!IsSnakeCase(it.key())) at.Fail("name is not lower_snake_case");
        if (!it->is_string()) at.Fail("codepoints must be a string such as \"1F415\"");
        std::string hex = it->get<std::string>();
        // N codepoints have N - 1 dashes between them: 15 dashes are 16 codepoints and pass, 16
        // dashes are 17 and fail. Counting first avoids parsing an overlong string.
        if (std::count(hex.begin(), hex.end(), '-') >= static_cast<long>(kMaxCodepoints))
            at.Fail("more than " + std::to_string(kMaxCodepoints) + " codepoints in one picture");
        // ParseCodepoints knows nothing of files and reports by std::invalid_argument; the handler
        // adds the file and the picture name.
        try {
            c.codepoints[it.key()] = ParseCodepoints(hex);
        } catch (const std::invalid_argument& e) {
            at.Fail("bad codepoints " + Quote(hex.size() > 80 ? hex.substr(0, 80) + "..." : hex) + " (" + e.what() + ")");
        }
        // ParseCodepoints has already ruled out surrogates and values that are too large, which is
        // what EncodeUtf8 requires of its input.
        c.pictures[it.key()] = EncodeUtf8(c.codepoints[it.key()]);
    }
}

// The position in the array carries meaning, so the names are kept in file order, and the count
// must match exactly.
void LoadStatus(Content& c, const Checker& check, const Where& where) {
    json root = ReadJson(where);
    if (!root.is_array()) where.Fail("expected an array of picture names");
    if (root.size() != kStatusTitles)
        where.Fail("needs " + std::to_string(kStatusTitles) + " titles, has " + std::to_string(root.size()));
    std::set<std::string> seen;
    for (size_t i = 0; i < root.size(); ++i) {
        Where at = where.At("entry " + std::to_string(i + 1));
        std::string name = check.Name(root[i], "status", at);
        if (!seen.insert(name).second) at.Fail("repeated picture " + Quote(name));
        c.status.push_back(name);
    }
}

void LoadLines(Content& c, const Checker& check, const Where& where) {
    json root = ReadJson(where);
    Object(root, "the file", where);
    OnlyFields(root, {"levels"}, where);
    Levels(root, "levels", "", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"f", "s", "t"}, at);
        LinesLevel l;
        l.f = check.Names(level, "f", at);
        l.s = check.Names(level, "s", at);
        // The third column may be left out; an empty array counts as left out too.
        if (level.contains("t")) l.t = check.Names(level, "t", at);
        size_t n = l.f.size();
        // Three possible sizes, each with or without t, make the six layouts. Columns of 4, 4 and
        // 0 pass, as do 4, 4 and 4; 4, 4 and 3 do not.
        bool layout = n >= kMinRows && n <= kMaxRows && l.s.size() == n && (l.t.empty() || l.t.size() == n);
        if (!layout)
            at.Fail("columns of " + std::to_string(l.f.size()) + ", " + std::to_string(l.s.size()) + " and " +
                    std::to_string(l.t.size()) +
                    " pictures match no layout (f and s: 3 to 5 each and equal; t: none or as many)");
        Distinct({&l.f, &l.s, &l.t}, at);
        c.lines.push_back(std::move(l));
    });
}

// A pair or chain that keeps coming back makes the levels feel the same: each may be used
// `uses` times in all the line-joining levels.
void CheckLineRepeats(const Content& c, int uses, const Where& where) {
    // The key is the ordered list of names, so a pair (a, b) differs from (b, a), and a chain of
    // three differs from the pair it starts with.
    std::map<std::vector<std::string>, std::vector<size_t>> seen;  // pair or chain -> levels
    for (size_t i = 0; i < c.lines.size(); ++i) {
        const LinesLevel& l = c.lines[i];
        for (size_t k = 0; k < l.f.size(); ++k) {
            std::vector<std::string> link{l.f[k], l.s[k]};
            if (!l.t.empty()) link.push_back(l.t[k]);
            std::vector<size_t>& levels = seen[link];
            // The current level is recorded before the test: with uses = 2 the third occurrence
            // makes the size 3 and fails. One level cannot count twice for the same link, since
            // LoadLines has refused repeated pictures within a level.
            levels.push_back(i + 1);
            if (levels.size() <= static_cast<size_t>(uses)) continue;
            std::string names, before;
            for (const std::string& n : link) {
                if (!names.empty()) names += ", ";
                names += Quote(n);
            }
            // Stops before the last entry, which is the level being reported; the earlier ones go
            // into "also in levels".
            for (size_t j = 0; j + 1 < levels.size(); ++j) {
                if (j) before += ", ";
                before += std::to_string(levels[j]);
            }
            where.At("level " + std::to_string(i + 1))
                .Fail(std::string(link.size() == 2 ? "pair " : "chain ") + names + " is used more than " +
                      std::to_string(uses) + " times (also in levels " + before + ")");
        }
    }
}

// Shadow, half and memo levels: {"pictures": [a, b, c]}.
std::vector<std::string> ThreePictures(const Checker& check, const json& level, const Where& at) {
    OnlyFields(level, {"pictures"}, at);
    std::vector<std::string> p = check.Names(level, "pictures", at);
    Count(p, kLevelPictures, "", at);
    Distinct({&p}, at);
    return p;
}

// The families that rows step through: {"name": ..., "cycle": bool, "pictures": [...]}.
void LoadFamilies(Content& c, const Checker& check, const json& root, const Where& where) {
    // Maps a picture to the family that claimed it first. This keeps a picture in one place of one
    // family, which PlaceOf relies on when it returns the first match; a repeat inside the same
    // family is caught as well.
    std::map<std::string, std::string> familyOf;
    auto list = root.find("families");
    if (list == root.end()) where.Fail("missing list \"families\"");
    if (!list->is_array() || list->empty()) where.Fail("list \"families\" must be an array of families");
    for (size_t i = 0; i < list->size(); ++i) {
        const Where at = where.At("family " + std::to_string(i + 1));
        const json& entry = Object((*list)[i], "family", at);
        OnlyFields(entry, {"name", "cycle", "pictures"}, at);
        const json& name = Field(entry, "name", at);
        if (!name.is_string() || !IsSnakeCase(name.get<std::string>()))
            at.Fail("field \"name\" must be a lower_snake_case family name");
        const json& cycle = Field(entry, "cycle", at);
        if (!cycle.is_boolean()) at.Fail("field \"cycle\" must be true or false");
        RowFamily f{name.get<std::string>(), cycle.get<bool>(), check.Names(entry, "pictures", at)};
        if (f.pictures.size() < kRowLength)
            at.Fail("needs at least " + std::to_string(kRowLength) + " pictures, has " + std::to_string(f.pictures.size()));
        for (const std::string& p : f.pictures)
            if (auto [it, fresh] = familyOf.emplace(p, f.name); !fresh)
                at.Fail("picture " + Quote(p) + " is already in family " + Quote(it->second));
        c.families.push_back(std::move(f));
    }
}

// Where a picture stands in its family, or none.
struct Place {
    // Points into Content::families, so it holds only as long as that vector does not grow; the
    // rows are checked after all families are loaded.
    const RowFamily* family = nullptr;
    // Also -1 in CheckRowSteps for a step that leads past the end of a family without a cycle.
    int index = -1;
};

Place PlaceOf(const Content& c, const std::string& picture) {
    for (const RowFamily& f : c.families)
        for (size_t i = 0; i < f.pictures.size(); ++i)
            if (f.pictures[i] == picture) return {&f, static_cast<int>(i)};
    return {};
}

// The step from a to b in their family: around a cycle the short way (ties forward).
int Step(const RowFamily& f, int a, int b) {
    // With 12 pictures in a cycle, 11 to 1 gives d = 2, a step forward over the end. From 1 to 11
    // gives d = 10, which is more than 6 and becomes -2. A distance of exactly 6 stays +6. The
    // double modulo is needed because % keeps the sign of a negative difference.
    const int n = static_cast<int>(f.pictures.size());
    if (!f.cycle) return b - a;
    int d = ((b - a) % n + n) % n;
    return d > n / 2 ? d - n : d;
}

// Every row steps evenly through one family, every answer on show is of that family (so the
// row must be read), and each answer continues exactly one row.
void CheckRowSteps(const Content& c, const RowLevel& r, const Where& at) {
    // Filled completely by the first loop, because the second compares each answer with the steps
    // of all three rows.
    std::vector<Place> next(kRows);  // what each row's step leads to
    for (size_t i = 0; i < kRows; ++i) {
        const std::string label = "row " + std::to_string(i + 1);
        // The first picture decides the row's family; the loop below holds the other three, the
        // answer included, to it.
        const Place first = PlaceOf(c, r.rows[i][0]);
        if (!first.family) at.Fail(label + ": " + Quote(r.rows[i][0]) + " is in no family");
        std::vector<int> index;
        for (const std::string& p : r.rows[i]) {
            const Place place = PlaceOf(c, p);
            if (place.family != first.family)
                at.Fail(label + ": " + Quote(p) + " is not of the row's family " + Quote(first.family->name));
            index.push_back(place.index);
        }
        const RowFamily& f = *first.family;
        // Only the first three places define the step. A step of 0 is refused, and the second step
        // must have the same size and direction as the first.
        const int step = Step(f, index[0], index[1]);
        if (step == 0 || Step(f, index[1], index[2]) != step)
            at.Fail(label + " does not step evenly through family " + Quote(f.name));
        const int n = static_cast<int>(f.pictures.size());
        // In a cycle of 12, index 11 with step 2 leads to 13, which wraps to 1, and index 1 with
        // step -2 wraps to 11. Without a cycle the index may fall outside the family, as 4 + 1
        // does in a family of five.
        const int to = f.cycle ? ((index[2] + step) % n + n) % n : index[2] + step;
        // An index outside the family becomes -1, which no answer can match because answers found
        // in a family have indices from 0.
        next[i] = {&f, to >= 0 && to < n ? to : -1};
        // Tests the answers of all rows, not just this one. As every row does so, the three rows
        // end up sharing a single family.
        for (size_t j = 0; j < kRows; ++j) {
            const std::string& answer = r.rows[j][3];
            if (PlaceOf(c, answer).family != &f)
                at.Fail(label + ": the answer " + Quote(answer) + " is not of the row's family " + Quote(f.name) +
                        ", so the row can be answered without reading it");
        }
    }
    for (size_t j = 0; j < kRows; ++j) {
        const Place answer = PlaceOf(c, r.rows[j][3]);
        std::vector<size_t> continues;
        for (size_t i = 0; i < kRows; ++i)
            if (next[i].family == answer.family && next[i].index == answer.index) continues.push_back(i + 1);
        // Tested before the mismatch below, which would also catch this case but describe it
        // wrongly: an answer that fits two rows would be said not to continue its own.
        if (continues.size() > 1)
            at.Fail("the answer " + Quote(r.rows[j][3]) + " continues rows " + std::to_string(continues[0]) +
                    " and " + std::to_string(continues[1]));
        // Also covers an answer that continues no row, where the list is empty.
        if (continues != std::vector<size_t>{j + 1})
            at.Fail("row " + std::to_string(j + 1) + ": the answer " + Quote(r.rows[j][3]) +
                    " does not continue the row's step");
    }
}

void LoadDrag(Content& c, const Checker& check, const Where& where) {
    json root = ReadJson(where);
    Object(root, "the file", where);
    OnlyFields(root, {"families", "shadow", "half", "sort", "row"}, where);
    // Has to run before the row levels, since CheckRowSteps looks their pictures up in c.families.
    LoadFamilies(c, check, root, where);
    Levels(root, "shadow", "shadow ", where, [&](const json& level, const Where& at) {
        c.shadow.push_back(ShadowLevel{ThreePictures(check, level, at)});
    });
    Levels(root, "half", "half ", where, [&](const json& level, const Where& at) {
        c.half.push_back(HalfLevel{ThreePictures(check, level, at)});
    });
    Levels(root, "sort", "sort ", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"group1", "group2"}, at);
        SortLevel s{check.Names(level, "group1", at), check.Names(level, "group2", at)};
        Count(s.group1, kSortGroup, "group1 ", at);
        Count(s.group2, kSortGroup, "group2 ", at);
        // Both groups go into one call, so a picture cannot belong to both.
        Distinct({&s.group1, &s.group2}, at);
        c.sort.push_back(std::move(s));
    });
    Levels(root, "row", "row ", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"rows"}, at);
        const json& rows = Field(level, "rows", at);
        if (!rows.is_array()) at.Fail("field \"rows\" must be an array of rows");
        // Must stay ahead of the indexing below: this and the length check on each row guarantee
        // that r.rows[0][3] to r.rows[2][3] exist.
        if (rows.size() != kRows) at.Fail("needs 3 rows, has " + std::to_string(rows.size()));
        RowLevel r;
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string label = "row " + std::to_string(i + 1) + " ";
            if (!rows[i].is_array()) at.Fail(label + "must be an array of picture names");
            std::vector<std::string> row;
            for (const json& item : rows[i]) row.push_back(check.Name(item, "rows", at));
            Count(row, kRowLength, label, at);
            r.rows.push_back(std::move(row));
        }
        // What is on show at once: one row's three pictures and the three answers below it.
        // The rows come one after another, so a picture may come back in a later row.
        std::vector<std::string> answers{r.rows[0][3], r.rows[1][3], r.rows[2][3]};
        // Compares six names at a time, a row's first three and all three answers. Two equal
        // answers therefore fail in the first pass already, and a row cannot show an answer among
        // the pictures to read.
        for (const auto& row : r.rows) {
            std::vector<std::string> shown(row.begin(), row.end() - 1);
            Distinct({&shown, &answers}, at);
        }
        // Runs once the shape is known to be three rows of four, as it indexes them without
        // checking.
        CheckRowSteps(c, r, at);
        c.row.push_back(std::move(r));
    });
}

void LoadTap(Content& c, const Checker& check, const Where& where) {
    json root = ReadJson(where);
    Object(root, "the file", where);
    OnlyFields(root, {"memo", "constructor", "draw"}, where);
    Levels(root, "memo", "memo ", where, [&](const json& level, const Where& at) {
        c.memo.push_back(MemoLevel{ThreePictures(check, level, at)});
    });
    Levels(root, "constructor", "constructor ", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"main", "pieces", "answer1", "answer2"}, at);
        ConstructorLevel k;
        k.main = check.Name(Field(level, "main", at), "main", at);
        k.pieces = check.Names(level, "pieces", at);
        k.answer1 = Integer(level, "answer1", at);
        k.answer2 = Integer(level, "answer2", at);
        // The answers are indices into pieces, so a fixed number of pieces is what makes the range
        // check below sufficient.
        if (k.pieces.size() != kPieces)
            at.Fail("needs 5 pieces, has " + std::to_string(k.pieces.size()));
        for (auto [name, value] : {std::pair{"answer1", k.answer1}, std::pair{"answer2", k.answer2}})
            if (value < 0 || value >= static_cast<int>(kPieces))
                at.Fail(std::string(name) + " " + std::to_string(value) + " is out of range 0..4");
        if (k.answer1 == k.answer2) at.Fail("answer1 and answer2 are both " + std::to_string(k.answer1));
        // Wrapped in a list of one so that Distinct can compare it with the pieces; the main
        // picture may not be one of its own parts.
        std::vector<std::string> main{k.main};
        Distinct({&main, &k.pieces}, at);
        c.constructor.push_back(std::move(k));
    });
    Levels(root, "draw", "draw ", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"name", "strokes"}, at);
        const json& name = Field(level, "name", at);
        if (!name.is_string() || !IsSnakeCase(name.get<std::string>()))
            at.Fail("field \"name\" must be a lower_snake_case drawing name");
        // The name is checked for its form but not looked up in the catalog, unlike the picture
        // names of the other kinds.
        DrawLevel d{name.get<std::string>(), Integer(level, "strokes", at)};
        if (d.strokes < kMinStrokes || d.strokes > kMaxStrokes)
            at.Fail("strokes " + std::to_string(d.strokes) + " is out of range 3..6");
        c.draw.push_back(std::move(d));
    });
}

}  // namespace

std::vector<char32_t> ParseCodepoints(std::string_view hex) {
    std::vector<char32_t> out;
    size_t start = 0;
    // A part is cut at each dash and the last one ends the loop. After a trailing dash, as in
    // "1F415-", start equals the length and the part is empty, so it is refused, as are an empty
    // string and a double dash.
    while (true) {
        size_t dash = hex.find('-', start);
        std::string_view part = hex.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        if (part.empty()) throw std::invalid_argument("empty codepoint");
        // Six digits give at most 0xFFFFFF, so the sum below cannot overflow before the range is
        // tested. Leading zeros count towards the six.
        if (part.size() > 6) throw std::invalid_argument("codepoint longer than 6 digits");
        char32_t value = 0;
        for (char ch : part) {
            int d;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            else throw std::invalid_argument("not hexadecimal");
            value = value * 16 + static_cast<char32_t>(d);
        }
        if (value == 0) throw std::invalid_argument("U+0000 is no picture");
        if (value > 0x10FFFF) throw std::invalid_argument("beyond U+10FFFF");
        // Surrogates are halves of UTF-16 pairs and have no valid UTF-8 form.
        if (value >= 0xD800 && value <= 0xDFFF) throw std::invalid_argument("surrogate codepoint");
        out.push_back(value);
        if (dash == std::string_view::npos) return out;
        start = dash + 1;
    }
}

std::string EncodeUtf8(const std::vector<char32_t>& codepoints) {
    std::string out;
    for (char32_t cp : codepoints) {
        // The limits follow from the payload of each form: 7 bits in one byte, 11 in two, 16 in
        // three and 21 in four. Continuation bytes carry 6 bits each below the marker 0x80.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // U+200D, the joiner inside emoji sequences, takes this branch: 2 goes into 0xE2, the
            // middle six bits are 0 and give 0x80, and 0x0D gives 0x8D.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // For 0x1F415 the pieces are 0, 0x1F, 0x10 and 0x15, which gives F0 9F 90 95.
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string HexToUtf8(std::string_view hex) { return EncodeUtf8(ParseCodepoints(hex)); }

std::string ReadContentFile(const std::string& file) { return ReadText(Where{file, ""}); }

// Builds a path without looking at the disk, so the file need not exist.
std::string Content::File(const char* name) const {
    // Content made in code names the file of the game's own content.
    return (std::filesystem::path(dir.empty() ? "content" : dir) / name).string();
}

// Nothing is handed out until all checks have passed: a fault leaves by exception and the partly
// filled Content is discarded.
Content LoadContent(const std::string& dir, const Volume& volume) {
    auto file = [&](const char* name) { return Where{(std::filesystem::path(dir) / name).string(), ""}; };
    Content c;
    c.dir = dir;
    // The catalog first: every other file is checked against its names.
    LoadCatalog(c, file("emoji.json"));
    Checker check(c);
    LoadStatus(c, check, file("status.json"));
    LoadLines(c, check, file("lines.json"));
    // A separate pass over all the levels, since a repeat shows only when they are compared with
    // one another.
    CheckLineRepeats(c, volume.pairUses, file("lines.json"));
    LoadDrag(c, check, file("drag.json"));
    LoadTap(c, check, file("tap.json"));

    // Enough of every kind: the bonus levels take one of each kind in turn, so a kind that runs
    // out early leaves the later rounds without it.
    const auto enough = [](size_t has, size_t needs, const std::string& what, const Where& where) {
        // A lower bound only: exactly the needed number passes, and more levels are accepted up to
        // the limit in Levels.
        if (has < needs)
            where.Fail("too few " + what + " levels: " + std::to_string(has) + ", the game needs at least " +
                       std::to_string(needs));
    };
    enough(c.lines.size(), volume.lines, "line-joining", file("lines.json"));
    enough(c.shadow.size(), volume.bonusEach, "shadow", file("drag.json"));
    enough(c.half.size(), volume.bonusEach, "half", file("drag.json"));
    enough(c.sort.size(), volume.bonusEach, "sort", file("drag.json"));
    enough(c.row.size(), volume.bonusEach, "row", file("drag.json"));
    enough(c.memo.size(), volume.bonusEach, "memo", file("tap.json"));
    enough(c.constructor.size(), volume.bonusEach, "constructor", file("tap.json"));
    enough(c.draw.size(), volume.bonusEach, "draw", file("tap.json"));
    // Read last, so a fault in the strings comes to light after the level files have passed.
    c.strings = LoadStrings(file("strings.json").file);
    return c;
}

}  // namespace content
