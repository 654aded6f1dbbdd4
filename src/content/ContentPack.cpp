/*
 * Writes a Content as one string of bytes and reads it back. PackContent and UnpackContent walk
 * the same sequence: magic, pictures, status titles, the levels of each kind, languages, text
 * tables, themes. Lists are preceded by their count and the sections carry no labels here, so a
 * change of order on one side needs the same change on the other, and a new kMagic.
 */
#include "content/ContentPack.h"

#include <cstdint>

#include "content/PackIo.h"
#include "kinds/LevelKind.h"

namespace content {

namespace {

// Changes with any change of the layout below or of a kind's own part of it.
constexpr std::string_view kMagic = "facepuzzle-content-4\n";

}  // namespace

std::string PackContent(const Content& c) {
    PackWriter w;
    w.out = kMagic;
    w.Count(c.pictures.size());
    // A picture's text is its codepoints in UTF-8: only they are written.
    for (const auto& [name, text] : c.pictures) {
        w.Text(name);
        // A picture without an entry in codepoints is written with a count of 0 instead of
        // failing.
        const auto it = c.codepoints.find(name);
        const std::vector<char32_t> none;
        const std::vector<char32_t>& cps = it == c.codepoints.end() ? none : it->second;
        w.Count(cps.size());
        for (char32_t cp : cps) w.Number(cp);
    }
    w.Texts(c.status);
    // Each kind writes its own part, in LevelKinds() order; unpacking relies on meeting the kinds
    // in that same order.
    for (const LevelKind* k : LevelKinds()) k->pack(c, w);
    w.Count(c.texts.languages.size());
    for (const Language& l : c.texts.languages) {
        w.Text(l.code);
        w.Text(l.name);
        w.Number(l.rtl ? 1 : 0);
        w.Text(l.font);
    }
    w.Count(c.texts.table.size());
    for (const auto& [code, table] : c.texts.table) {
        w.Text(code);
        w.Count(table.size());
        for (const auto& [id, text] : table) {
            w.Text(id);
            w.Text(text);
        }
    }
    w.Count(c.themes.size());
    for (const auto& [theme, pictures] : c.themes) {
        w.Text(theme);
        w.Texts(pictures);
    }
    // out is a member, which a plain return would copy; the move hands over its buffer.
    return std::move(w.out);
}

Content UnpackContent(std::string_view pack, const std::string& file) {
    PackReader r(pack, file);
    r.Magic(kMagic);
    Content c;
    // The maps were written in their own order: each entry goes in at the end, with no search.
    for (size_t n = r.Count(); n > 0; --n) {
        std::string name = r.Text();
        // The reference stays valid while later entries are added, since a map does not move its
        // elements. name is copied here because it is needed again for pictures.
        std::vector<char32_t>& cps = c.codepoints.emplace_hint(c.codepoints.end(), name, std::vector<char32_t>{})->second;
        cps.resize(r.Count());
        for (char32_t& cp : cps) {
            cp = static_cast<char32_t>(r.Number());
            // EncodeUtf8 needs valid scalar values, so surrogates and values above 0x10FFFF are
            // refused before the text is rebuilt from them.
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) r.Fail("a picture's codepoint is not a character");
        }
        c.pictures.insert_or_assign(c.pictures.end(), std::move(name), EncodeUtf8(cps));
    }
    c.status = r.Texts();
    for (const LevelKind* k : LevelKinds()) k->unpack(c, r);
    c.texts.languages.resize(r.Count());
    for (Language& l : c.texts.languages) {
        l.code = r.Text();
        l.name = r.Text();
        l.rtl = r.Number() != 0;
        l.font = r.Text();
    }
    for (size_t n = r.Count(); n > 0; --n) {
        std::map<std::string, std::string>& table = c.texts.table[r.Text()];
        for (size_t k = r.Count(); k > 0; --k) {
            std::string id = r.Text();
            std::string text = r.Text();
            table.insert_or_assign(table.end(), std::move(id), std::move(text));
        }
    }
    c.themes.resize(r.Count());
    for (auto& [theme, pictures] : c.themes) {
        theme = r.Text();
        pictures = r.Texts();
    }
    r.End();
    // With the pack's name as dir, the paths that Content::File builds for messages begin with the
    // pack.
    c.dir = file;
    return c;
}

}  // namespace content
