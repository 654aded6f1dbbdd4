/*
 * Builds the game's Content from a directory of JSON files. LoadContent runs the readers in turn:
 * the picture catalog is filled first, a Checker then looks names up in it for the status titles
 * and the levels of each kind, and the language texts and album themes follow. A fault the readers
 * find leaves as a thrown ContentError, so no half-filled Content is returned. The deep copy and
 * comparison of the level lists and the conversion of hex codepoints to UTF-8 are here too.
 */
#include "content/Content.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/Utf8.h"
#include "content/ContentCheck.h"
#include "kinds/LevelKind.h"

namespace content {

namespace {

using nlohmann::json;

constexpr size_t kStatusTitles = 30;
// Bounds on what a content file can make the game hold: each picture is drawn as one glyph run,
// and names travel into scene-object names and messages.
constexpr size_t kMaxPictures = 4000;
constexpr size_t kMaxCodepoints = 16;  // the longest emoji sequences have 10
constexpr size_t kMaxNameBytes = 64;

// Fills codepoints and pictures under the same keys, each text being encoded from the codepoints
// just parsed, so the two maps agree.
void LoadCatalog(Content& c, const Where& where) {
    json root = ReadJson(where);
    if (!root.is_object()) where.Fail("expected an object of picture name -> codepoints");
    if (root.empty()) where.Fail("no pictures");
    if (root.size() > kMaxPictures)
        where.Fail(std::to_string(root.size()) + " pictures, more than " + std::to_string(kMaxPictures));
    for (auto it = root.begin(); it != root.end(); ++it) {
        // An overlong name is refused below, but the message needs a place first, so only its
        // first 64 bytes are quoted there.
        const bool longName = it.key().size() > kMaxNameBytes;
        Where at = where.At("picture " + Quote(longName ? it.key().substr(0, kMaxNameBytes) + "..." : it.key()));
        if (longName) at.Fail("name is longer than " + std::to_string(kMaxNameBytes) + " bytes");
        if (!IsSnakeCase(it.key())) at.Fail("name is not lower_snake_case");
        if (!it->is_string()) at.Fail("codepoints must be a string such as \"1F415\"");
        std::string hex = it->get<std::string>();
        // Dashes separate codepoints, so n dashes mean n + 1 of them: 15 dashes give the 16
        // allowed, 16 dashes would give 17 and fail.
        if (std::count(hex.begin(), hex.end(), '-') >= static_cast<long>(kMaxCodepoints))
            at.Fail("more than " + std::to_string(kMaxCodepoints) + " codepoints in one picture");
        // ParseCodepoints knows neither the file nor the picture; its exception is turned here
        // into a ContentError that names both.
        try {
            c.codepoints[it.key()] = ParseCodepoints(hex);
        } catch (const std::invalid_argument& e) {
            at.Fail("bad codepoints " + Quote(hex.size() > 80 ? hex.substr(0, 80) + "..." : hex) + " (" + e.what() + ")");
        }
        c.pictures[it.key()] = EncodeUtf8(c.codepoints[it.key()]);
    }
}

// The themes of knowledge.json and the pictures of each: only what the album needs of it.
void LoadThemes(Content& c, const Where& where) {
    // The file is optional: without it the theme list stays empty and nothing fails.
    if (!std::filesystem::exists(where.file)) return;
    const json root = ReadJson(where);
    if (!root.is_object() || !root.contains("themes") || !root["themes"].is_array())
        where.Fail("expected an object with a list of \"themes\"");
    // Theme name -> its index in c.themes, so that the pictures below find their theme by name.
    std::map<std::string, size_t> at;
    for (const json& t : root["themes"]) {
        if (!t.is_string()) where.At("themes").Fail("a theme is not a name");
        // The size before the push_back is the index the new theme will get. A repeated name keeps
        // its first index and adds no second theme.
        if (!at.emplace(t.get<std::string>(), c.themes.size()).second) continue;
        c.themes.push_back({t.get<std::string>(), {}});
    }
    if (!root.contains("pictures") || !root["pictures"].is_object()) return;
    for (auto it = root["pictures"].begin(); it != root["pictures"].end(); ++it) {
        // Entries for pictures outside the catalog, or without a list of themes, are passed over
        // instead of failing, unlike unknown names in status.json.
        if (!c.pictures.count(it.key()) || !it->is_object() || !it->contains("themes") || !(*it)["themes"].is_array())
            continue;
        for (const json& t : (*it)["themes"])
            if (t.is_string() && at.count(t.get<std::string>()))
                c.themes[at[t.get<std::string>()]].second.push_back(it.key());
    }
}

// Reads the titles in file order, which c.status keeps. The exact count and the ban on repeats
// together mean 30 different catalog pictures.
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

// Every kind's levels: each file once, in the order the kinds first name it; a file holds the
// fields its kinds read and no others.
void LoadKinds(Content& c, const Checker& check, const std::string& dir, const Volume& volume) {
    // Kinds may share a file, so the names are gathered without repeats; the search is linear to
    // keep the order of first mention.
    std::vector<std::string> files;
    for (const LevelKind* k : LevelKinds())
        if (std::find(files.begin(), files.end(), k->file) == files.end()) files.push_back(k->file);
    for (const std::string& name : files) {
        const Where where{(std::filesystem::path(dir) / name).string(), ""};
        const json root = ReadJson(where);
        Object(root, "the file", where);
        // The allowed fields are the union over all kinds that name this file. A null entry in a
        // kind's fields is skipped.
        std::vector<std::string> fields;
        for (const LevelKind* k : LevelKinds())
            for (const char* f : k->fields)
                if (f && name == k->file) fields.push_back(f);
        OnlyFields(root, fields, where);
        for (const LevelKind* k : LevelKinds())
            if (name == k->file) k->load(c, check, root, where, volume);
    }
}

}  // namespace

// The lists are held by unique_ptr to a base type, so each is cloned through its virtual Copy,
// which knows the element type.
KindLists::KindLists(const KindLists& other) {
    for (const auto& [type, list] : other.lists_) lists_[type] = list->Copy();
}

KindLists& KindLists::operator=(const KindLists& other) {
    if (this != &other) {
        // The copy is completed before lists_ is touched: if copying throws, this object keeps its
        // old lists.
        KindLists copy(other);
        lists_ = std::move(copy.lists_);
    }
    return *this;
}

// One direction of equality: each list in other must have an equal one here, or be empty when this
// side has none. Lists found only here are not looked at.
bool KindLists::Covers(const KindLists& other) const {
    for (const auto& [type, list] : other.lists_) {
        const auto it = lists_.find(type);
        if (it == lists_.end() ? !list->Empty() : !it->second->Equals(*list)) return false;
    }
    return true;
}

// Both directions are needed. If this side holds one level and other holds nothing, Covers(other)
// is true because its loop never runs; other.Covers(*this) finds the extra list.
bool KindLists::operator==(const KindLists& other) const { return Covers(other) && other.Covers(*this); }

std::vector<char32_t> ParseCodepoints(std::string_view hex) {
    std::vector<char32_t> out;
    size_t start = 0;
    while (true) {
        size_t dash = hex.find('-', start);
        std::string_view part = hex.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        // Catches the empty string as well as a leading, doubled or trailing dash: in "1F415-" the
        // last part starts at the end of the text and is empty.
        if (part.empty()) throw std::invalid_argument("empty codepoint");
        // Six hex digits stay below 2^24, so the sum below cannot overflow before the range check.
        // Leading zeros count towards the six.
        if (part.size() > 6) throw std::invalid_argument("codepoint longer than 6 digits");
        char32_t value = 0;
        for (char ch : part) {
            int d;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            else throw std::invalid_argument("not hexadecimal");
            // Each digit shifts the earlier ones up by one place: "1F4" goes 1, 31, 500.
            value = value * 16 + static_cast<char32_t>(d);
        }
        if (value == 0) throw std::invalid_argument("U+0000 is no picture");
        if (value > 0x10FFFF) throw std::invalid_argument("beyond U+10FFFF");
        if (value >= 0xD800 && value <= 0xDFFF) throw std::invalid_argument("surrogate codepoint");
        out.push_back(value);
        if (dash == std::string_view::npos) return out;
        start = dash + 1;
    }
}

std::string EncodeUtf8(const std::vector<char32_t>& codepoints) {
    std::string out;
    for (char32_t cp : codepoints) engine::AppendUtf8(out, cp);
    return out;
}

std::string HexToUtf8(std::string_view hex) { return EncodeUtf8(ParseCodepoints(hex)); }

std::string Content::File(const char* name) const {
    // Content made in code names the file of the game's own content.
    return (std::filesystem::path(dir.empty() ? "content" : dir) / name).string();
}

Content LoadContent(const std::string& dir, const Volume& volume) {
    auto file = [&](const char* name) { return Where{(std::filesystem::path(dir) / name).string(), ""}; };
    Content c;
    c.dir = dir;
    // The catalog first: every other file is checked against its names.
    LoadCatalog(c, file("emoji.json"));
    // The checker keeps a reference to c, not a copy, so it sees the catalog just loaded and must
    // not outlive c.
    Checker check(c);
    LoadStatus(c, check, file("status.json"));
    LoadKinds(c, check, dir, volume);

    // Enough of every kind: the bonus levels take one of each kind in turn, so a kind that runs
    // out early leaves the later rounds without it.
    for (const LevelKind* k : LevelKinds()) {
        // A negative bonusTurn marks a kind measured against volume.lines (400 by default); the
        // other kinds need volume.bonusEach (30).
        const size_t has = k->count(c), needs = k->bonusTurn < 0 ? volume.lines : volume.bonusEach;
        if (has < needs)
            file(k->file).Fail("too few " + std::string(k->title) + " levels: " + std::to_string(has) +
                               ", the game needs at least " + std::to_string(needs));
    }
    c.texts = LoadTexts((std::filesystem::path(dir) / "lang").string());
    LoadThemes(c, file("knowledge.json"));
    return c;
}

}  // namespace content
