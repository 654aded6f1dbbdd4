/*
 * Turns picture names into codepoints and keeps what was found as bits in the store. The
 * constructor resolves the catalog and filters the themes against it; the later calls leave those
 * tables alone and take the store as an argument. Recording sets bits, and the counts read them
 * back through the same split into key and bit.
 */
#include "progression/Album.h"

#include <cstdio>

#include "engine/Settings.h"

namespace album {

uint32_t FirstCodepoint(const std::string& utf8) {
    if (utf8.empty()) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    int extra = 0;
    uint32_t cp = 0;
    if (s[0] < 0x80) return s[0];
    if ((s[0] & 0xE0) == 0xC0) extra = 1, cp = s[0] & 0x1F;
    else if ((s[0] & 0xF0) == 0xE0) extra = 2, cp = s[0] & 0x0F;
    else if ((s[0] & 0xF8) == 0xF0) extra = 3, cp = s[0] & 0x07;
    else return 0;
    // Checked before the loop so that a sequence cut short is never read past its end. For the
    // bytes C3 A9, cp starts at 3 and the loop makes it 0xE9.
    if (n < static_cast<size_t>(extra) + 1) return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    return cp;
}

// Codepoint 0x1F436 gives the key album.FA1 and bit 22.
std::string KeyOf(uint32_t codepoint) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "album.%X", static_cast<unsigned>(codepoint / 32));
    return buf;
}

int BitOf(uint32_t codepoint) { return static_cast<int>(codepoint % 32); }

namespace {
bool HasBit(const engine::Settings& store, uint32_t cp) {
    const std::string key = KeyOf(cp);
    if (!store.Has(key)) return false;
    // Unsigned, since a mask with bit 31 set is stored as a negative number.
    const auto mask = static_cast<uint32_t>(store.Get(key));
    return (mask >> BitOf(cp)) & 1u;
}
}  // namespace

Book::Book(const std::map<std::string, std::string>& catalog, std::vector<Theme> themes) {
    for (const auto& [name, glyph] : catalog)
        if (const uint32_t cp = FirstCodepoint(glyph)) codepoints_[name] = cp;
    // Must follow the catalog loop: a picture without a usable codepoint is dropped here. One
    // listed in two themes counts in both, while inAlbum_ holds it once.
    for (Theme& t : themes) {
        std::vector<std::string> kept;
        std::set<std::string> seen;
        for (const std::string& p : t.pictures)
            if (codepoints_.count(p) && seen.insert(p).second) kept.push_back(p);
        if (kept.empty()) continue;
        t.pictures = std::move(kept);
        inAlbum_.insert(t.pictures.begin(), t.pictures.end());
        themes_.push_back(std::move(t));
    }
}

uint32_t Book::CodepointOf(const std::string& name) const {
    const auto it = codepoints_.find(name);
    return it == codepoints_.end() ? 0 : it->second;
}

std::vector<std::string> Book::Record(engine::Settings& store, const std::vector<std::string>& names) const {
    std::vector<std::string> fresh;
    for (const std::string& name : names) {
        const uint32_t cp = CodepointOf(name);
        // Names whose glyphs begin with the same codepoint share a bit, so finding one finds the
        // others.
        if (!cp || HasBit(store, cp)) continue;
        const std::string key = KeyOf(cp);
        const auto mask = store.Has(key) ? static_cast<uint32_t>(store.Get(key)) : 0u;
        store.Set(key, static_cast<int32_t>(mask | (1u << BitOf(cp))));
        fresh.push_back(name);
    }
    return fresh;
}

bool Book::Found(const engine::Settings& store, const std::string& name) const {
    const uint32_t cp = CodepointOf(name);
    return cp && HasBit(store, cp);
}

int Book::FoundCount(const engine::Settings& store) const {
    int n = 0;
    for (const std::string& p : inAlbum_) n += Found(store, p);
    return n;
}

std::vector<ThemeCount> Book::Counts(const engine::Settings& store) const {
    std::vector<ThemeCount> out;
    for (const Theme& t : themes_) {
        ThemeCount c{t.id, 0, static_cast<int>(t.pictures.size())};
        for (const std::string& p : t.pictures) c.found += Found(store, p);
        out.push_back(c);
    }
    return out;
}

}  // namespace album
