/*
 * Turns checked content into one string of bytes and back again. Both directions walk the same
 * fixed sequence of fields with no tags between them, so each write in PackContent needs its
 * matching read at the same place in UnpackContent. Numbers take four bytes, and strings and lists
 * carry their length in front. The reader moves one position through a view of the pack, and
 * whatever does not fit the bytes left ends in a ContentError that names the file.
 */
#include "content/ContentPack.h"

#include <cstdint>

namespace content {

namespace {

// Changes with any change of the layout below.
constexpr std::string_view kMagic = "facepuzzle-content-1\n";

class Writer {
public:
    void Number(uint32_t n) {
        // Low byte first whatever the machine's own order, so 258 is written as 02 01 00 00.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
    }
    void Count(size_t n) { Number(static_cast<uint32_t>(n)); }
    void Text(const std::string& s) {
        Count(s.size());
        out += s;
    }
    void Texts(const std::vector<std::string>& v) {
        Count(v.size());
        for (const std::string& s : v) Text(s);
    }
    std::string out;
};

class Reader {
public:
    Reader(std::string_view in, const std::string& file) : in_(in), file_(file) {}

    uint32_t Number() {
        Need(4);
        uint32_t n = 0;
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over
        // the higher bits.
        for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
        at_ += 4;
        return n;
    }
    // A length or a number of entries: never more than the bytes left, as each takes one at least.
    size_t Count() {
        const uint32_t n = Number();
        // at_ never passes the end, so the subtraction cannot wrap. With 10 bytes left a count of
        // 11 fails here, before a vector is sized by it.
        if (n > in_.size() - at_) Fail("cut short");
        return n;
    }
    std::string Text() {
        const size_t n = Count();
        Need(n);
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> v(Count());
        for (std::string& s : v) s = Text();
        return v;
    }
    void Magic() {
        // substr stops at the end of the input, so a pack shorter than the magic compares unequal
        // and fails like a wrong one.
        if (in_.substr(0, kMagic.size()) != kMagic) Fail("not a content pack of this version of the game");
        at_ = kMagic.size();
    }
    void End() const {
        // Also catches a pack whose fields were read out of step but happened to fit.
        if (at_ != in_.size()) Fail("bytes to spare after the content");
    }

private:
    void Need(size_t n) const {
        if (n > in_.size() - at_) Fail("cut short");
    }
    [[noreturn]] void Fail(const std::string& why) const { throw ContentError(file_ + ": " + why); }

    std::string_view in_;
    std::string file_;
    size_t at_ = 0;
};

}  // namespace

std::string PackContent(const Content& c) {
    Writer w;
    w.out = kMagic;
    w.Count(c.pictures.size());
    for (const auto& [name, text] : c.pictures) {
        w.Text(name);
        w.Text(text);
        // Only code points whose name is also a picture reach the pack; a picture without an entry
        // writes a count of 0.
        const auto it = c.codepoints.find(name);
        const std::vector<char32_t> none;
        const std::vector<char32_t>& cps = it == c.codepoints.end() ? none : it->second;
        w.Count(cps.size());
        for (char32_t cp : cps) w.Number(cp);
    }
    w.Texts(c.status);
    w.Count(c.lines.size());
    for (const LinesLevel& l : c.lines) {
        w.Texts(l.f);
        w.Texts(l.s);
        w.Texts(l.t);
    }
    w.Count(c.shadow.size());
    for (const ShadowLevel& l : c.shadow) w.Texts(l.pictures);
    w.Count(c.half.size());
    for (const HalfLevel& l : c.half) w.Texts(l.pictures);
    w.Count(c.sort.size());
    for (const SortLevel& l : c.sort) {
        w.Texts(l.group1);
        w.Texts(l.group2);
    }
    w.Count(c.row.size());
    for (const RowLevel& l : c.row) {
        w.Count(l.rows.size());
        for (const auto& r : l.rows) w.Texts(r);
    }
    w.Count(c.families.size());
    for (const RowFamily& f : c.families) {
        w.Text(f.name);
        w.Number(f.cycle ? 1 : 0);
        w.Texts(f.pictures);
    }
    w.Count(c.memo.size());
    for (const MemoLevel& l : c.memo) w.Texts(l.pictures);
    w.Count(c.constructor.size());
    for (const ConstructorLevel& l : c.constructor) {
        w.Text(l.main);
        w.Texts(l.pieces);
        // A negative value survives the trip: -1 is written as four bytes of ff, and the reader's
        // cast to int gives -1 back.
        w.Number(static_cast<uint32_t>(l.answer1));
        w.Number(static_cast<uint32_t>(l.answer2));
    }
    w.Count(c.draw.size());
    for (const DrawLevel& l : c.draw) {
        w.Text(l.name);
        w.Number(static_cast<uint32_t>(l.strokes));
    }
    w.Count(c.strings.guide.size());
    for (const auto& [kind, line] : c.strings.guide) {
        w.Text(kind);
        w.Text(line);
    }
    // out is a member, so a plain return would copy the whole pack.
    return std::move(w.out);
}

Content UnpackContent(std::string_view pack, const std::string& file) {
    Reader r(pack, file);
    r.Magic();
    Content c;
    for (size_t n = r.Count(); n > 0; --n) {
        // The name is read into a local first, because an assignment evaluates its right side
        // before its left, and reading both in one statement would swap name and text.
        std::string name = r.Text();
        c.pictures[name] = r.Text();
        // Creates the entry even for a count of 0, so a picture packed without code points comes
        // back with an empty list.
        std::vector<char32_t>& cps = c.codepoints[name];
        cps.resize(r.Count());
        for (char32_t& cp : cps) cp = static_cast<char32_t>(r.Number());
    }
    c.status = r.Texts();
    c.lines.resize(r.Count());
    for (LinesLevel& l : c.lines) {
        l.f = r.Texts();
        l.s = r.Texts();
        l.t = r.Texts();
    }
    c.shadow.resize(r.Count());
    for (ShadowLevel& l : c.shadow) l.pictures = r.Texts();
    c.half.resize(r.Count());
    for (HalfLevel& l : c.half) l.pictures = r.Texts();
    c.sort.resize(r.Count());
    for (SortLevel& l : c.sort) {
        l.group1 = r.Texts();
        l.group2 = r.Texts();
    }
    c.row.resize(r.Count());
    for (RowLevel& l : c.row) {
        l.rows.resize(r.Count());
        for (auto& row : l.rows) row = r.Texts();
    }
    c.families.resize(r.Count());
    for (RowFamily& f : c.families) {
        f.name = r.Text();
        f.cycle = r.Number() != 0;
        f.pictures = r.Texts();
    }
    c.memo.resize(r.Count());
    for (MemoLevel& l : c.memo) l.pictures = r.Texts();
    c.constructor.resize(r.Count());
    for (ConstructorLevel& l : c.constructor) {
        l.main = r.Text();
        l.pieces = r.Texts();
        l.answer1 = static_cast<int>(r.Number());
        l.answer2 = static_cast<int>(r.Number());
    }
    c.draw.resize(r.Count());
    for (DrawLevel& l : c.draw) {
        l.name = r.Text();
        l.strokes = static_cast<int>(r.Number());
    }
    for (size_t n = r.Count(); n > 0; --n) {
        std::string kind = r.Text();
        c.strings.guide[kind] = r.Text();
    }
    r.End();
    // The pack does not carry dir, so the pack's own name stands in for it.
    c.dir = file;
    return c;
}

}  // namespace content
