/*
 * Reads content files and checks their JSON for the level readers. A file is read whole within a
 * size bound, parsed with a watch for repeated keys, and then taken apart by small helpers for
 * fields, types, picture names and counts. Each helper takes a Where and reports through
 * Where::Fail, which throws ContentError, so the first fault ends the load and code after a check
 * can rely on it.
 */
#include "content/ContentCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace content {

using nlohmann::json;

namespace {

// Bound on what a content file can make the game hold.
constexpr size_t kMaxFileBytes = 4 << 20;

// Thrown from the parser callback; nlohmann keeps the last of two equal keys without a word,
// which would hide a catalog entry that was entered twice.
struct DuplicateKey {
    std::string key;
};

// The file's bytes; only a regular file of bounded size is read, and opening never blocks.
std::string ReadText(const Where& where) {
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer; O_NOCTTY keeps a
    // terminal from becoming the controlling one. Such files are then refused by type below.
    const int fd = ::open(where.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) where.Fail(std::string("cannot open file (") + std::strerror(errno) + ")");
    // Fail throws from several places below, so the descriptor is closed by a destructor on every
    // way out.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // The open descriptor is examined, not the path, so the type and size belong to the very file
    // that is read, even if the path is replaced meanwhile.
    struct stat st {};
    if (fstat(fd, &st) != 0) where.Fail(std::string("cannot read it (") + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) where.Fail("is a directory, not a file");
    if (!S_ISREG(st.st_mode)) where.Fail("is not a regular file");
    if (static_cast<size_t>(st.st_size) > kMaxFileBytes)
        where.Fail("is " + std::to_string(st.st_size) + " bytes, more than a content file may hold (" +
                   std::to_string(kMaxFileBytes) + ")");
    std::string text;
    char buf[1 << 15];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A read interrupted by a signal before it got any data is no error and is simply
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) where.Fail(std::string("cannot read it (") + std::strerror(errno) + ")");
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // The size was checked before reading, but the file may still grow. Checking after each
        // block limits the excess held in memory to one buffer of 32768 bytes.
        if (text.size() > kMaxFileBytes) where.Fail("grew beyond what a content file may hold while it was read");
    }
    return text;
}

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string Untagged(const std::string& what) {
    // rfind from position 0 tests only the start of the text, so a "] " elsewhere in an untagged
    // message cuts nothing off.
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        return what.substr(close + 2);
    return what;
}

}  // namespace

void Where::Fail(const std::string& fault) const {
    throw ContentError(place.empty() ? file + ": " + fault : file + ": " + place + ": " + fault);
}

// Quoted for a one-line message: control characters are shown escaped.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    // Unsigned, so that the bytes of UTF-8 text, 0x80 and up, do not turn negative and pass for
    // control characters.
    for (unsigned char c : s) {
        if (c == '\n') out += "\\n";
        else if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // The high half of the byte, then the low half: 0x1b becomes \x1b.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

// lower_snake_case: lowercase words of letters and digits joined by single underscores.
bool IsSnakeCase(const std::string& s) {
    // Requiring a letter first also protects the loop: an underscore can only come at i >= 1, so
    // s[i - 1] exists. "a__b" fails at its second underscore.
    if (s.empty() || s[0] < 'a' || s[0] > 'z' || s.back() == '_') return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c == '_' && s[i - 1] != '_');
        if (!ok) return false;
    }
    return true;
}

json ReadJson(const Where& where) {
    const std::string text = ReadText(where);

    // A stack with one set per object still open. In {"a":1,"b":{"a":2}} the inner "a" goes into
    // its own set, so only a repeat within the same object is refused.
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
        // True keeps the value just parsed; false would make the library drop it from the result.
        return true;
    };
    // parse_error derives from json::exception, so it has to be caught first for its byte position
    // to be reported.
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

std::string ReadContentFile(const std::string& file) { return ReadText(Where{file, ""}); }

void OnlyFields(const json& object, const std::vector<std::string>& allowed, const Where& where) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            where.Fail("unknown field " + Quote(it.key()));
}

void OnlyFields(const json& object, std::initializer_list<const char*> allowed, const Where& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; });
        if (!known) where.Fail("unknown field " + Quote(it.key()));
    }
}

// The reference points into object, which must outlive its use.
const json& Field(const json& object, const char* name, const Where& where) {
    auto it = object.find(name);
    if (it == object.end()) where.Fail("missing field " + Quote(name));
    return *it;
}

// Returns its argument, so the check can stand inside a larger call.
const json& Object(const json& value, const char* what, const Where& where) {
    if (!value.is_object()) where.Fail(std::string(what) + " must be a JSON object");
    return value;
}

int Integer(const json& object, const char* name, const Where& where) {
    const json& v = Field(object, name, where);
    // A number written with a fraction or exponent, such as 3.0, is parsed as floating point and
    // refused here.
    if (!v.is_number_integer()) where.Fail("field " + Quote(name) + " must be an integer");
    // Far-off values only need to fail the range checks, not to fit exactly.
    if (v.is_number_unsigned()) return static_cast<int>(std::min<json::number_unsigned_t>(v.get<json::number_unsigned_t>(), 1'000'000));
    // Clamping comes before the cast to int because a plain cast could wrap into the valid range:
    // 4294967297 would typically become 1, but comes back as 1000000 from the unsigned branch.
    // Negative numbers take this line.
    return static_cast<int>(std::clamp<json::number_integer_t>(v.get<json::number_integer_t>(), -1'000'000, 1'000'000));
}

std::string Checker::Name(const json& v, const char* field, const Where& where) const {
    if (!v.is_string()) where.Fail("field " + Quote(field) + " must hold picture names");
    std::string name = v.get<std::string>();
    if (!content_.pictures.count(name)) where.Fail("unknown picture " + Quote(name));
    return name;
}

// Keeps the order of the array. An empty array or a repeated name passes; Count and Distinct check
// for those.
std::vector<std::string> Checker::Names(const json& object, const char* field, const Where& where) const {
    const json& v = Field(object, field, where);
    if (!v.is_array()) where.Fail("field " + Quote(field) + " must be an array of picture names");
    std::vector<std::string> out;
    for (const json& item : v) {
        if (!item.is_string()) where.Fail("field " + Quote(field) + " must be an array of picture names");
        out.push_back(Name(item, field, where));
    }
    return out;
}

void Distinct(std::initializer_list<const std::vector<std::string>*> lists, const Where& where) {
    // One set serves all the lists, so a name is refused whether it repeats within a list or in
    // two of them.
    std::set<std::string> seen;
    for (const auto* list : lists)
        for (const auto& name : *list)
            if (!seen.insert(name).second) where.Fail("repeated picture " + Quote(name));
}

// what brings its own trailing space: "group1 " gives "group1 needs 4 pictures, has 3", and an
// empty prefix leaves the plain sentence.
void Count(const std::vector<std::string>& names, size_t wanted, const std::string& what, const Where& where) {
    if (names.size() != wanted)
        where.Fail(what + "needs " + std::to_string(wanted) + " pictures, has " + std::to_string(names.size()));
}

// level must already be a JSON object, as Levels ensures for the entries it hands out. The names
// come back in file order.
std::vector<std::string> PictureLevel(const Checker& check, const json& level, size_t count, const Where& at) {
    OnlyFields(level, {"pictures"}, at);
    std::vector<std::string> p = check.Names(level, "pictures", at);
    Count(p, count, "", at);
    Distinct({&p}, at);
    return p;
}

}  // namespace content
