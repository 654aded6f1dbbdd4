#include "content/ContentPack.h"

#include <cstdint>

#include "content/PackIo.h"
#include "kinds/LevelKind.h"

namespace content {

namespace {

// Changes with any change of the layout below or of a kind's own part of it.
constexpr std::string_view kMagic = "facepuzzle-content-1\n";

}  // namespace

std::string PackContent(const Content& c) {
    PackWriter w;
    w.out = kMagic;
    w.Count(c.pictures.size());
    for (const auto& [name, text] : c.pictures) {
        w.Text(name);
        w.Text(text);
        const auto it = c.codepoints.find(name);
        const std::vector<char32_t> none;
        const std::vector<char32_t>& cps = it == c.codepoints.end() ? none : it->second;
        w.Count(cps.size());
        for (char32_t cp : cps) w.Number(cp);
    }
    w.Texts(c.status);
    for (const LevelKind* k : LevelKinds()) k->pack(c, w);
    w.Count(c.strings.guide.size());
    for (const auto& [kind, line] : c.strings.guide) {
        w.Text(kind);
        w.Text(line);
    }
    return std::move(w.out);
}

Content UnpackContent(std::string_view pack, const std::string& file) {
    PackReader r(pack, file);
    r.Magic(kMagic);
    Content c;
    for (size_t n = r.Count(); n > 0; --n) {
        std::string name = r.Text();
        c.pictures[name] = r.Text();
        std::vector<char32_t>& cps = c.codepoints[name];
        cps.resize(r.Count());
        for (char32_t& cp : cps) cp = static_cast<char32_t>(r.Number());
    }
    c.status = r.Texts();
    for (const LevelKind* k : LevelKinds()) k->unpack(c, r);
    for (size_t n = r.Count(); n > 0; --n) {
        std::string kind = r.Text();
        c.strings.guide[kind] = r.Text();
    }
    r.End();
    c.dir = file;
    return c;
}

}  // namespace content
