#include "content/PackIo.h"

#include "content/Content.h"

namespace content {

// Numbers take seven bits a byte, low first, the high bit saying another byte follows: the
// pack's counts and lengths are mostly one byte.
void PackWriter::Number(uint32_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<char>(0x80 | (n & 0x7f)));
        n >>= 7;
    }
    out.push_back(static_cast<char>(n));
}

// A text met before is written as its turn among the texts written so far (the pack names
// the same pictures over and over); a new one as its length and bytes. The low bit tells which.
void PackWriter::Text(const std::string& s) {
    const auto [it, isNew] = seen_.emplace(s, static_cast<uint32_t>(seen_.size()));
    if (!isNew) {
        Number(it->second << 1 | 1);
        return;
    }
    Number(static_cast<uint32_t>(s.size()) << 1);
    out += s;
}

void PackWriter::Texts(const std::vector<std::string>& v) {
    Count(v.size());
    for (const std::string& s : v) Text(s);
}

uint32_t PackReader::Number() {
    uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
        Need(1);
        const auto b = static_cast<unsigned char>(in_[at_++]);
        if (shift == 28 && b > 0x0f) Fail("a number too large");
        n |= static_cast<uint32_t>(b & 0x7f) << shift;
        if (b < 0x80) return n;
    }
}

size_t PackReader::Count() {
    const uint32_t n = Number();
    if (n > in_.size() - at_) Fail("cut short");
    return n;
}

std::string PackReader::Text() {
    const uint32_t head = Number();
    if (head & 1) {
        if ((head >> 1) >= seen_.size()) Fail("a text refers to one not given before");
        return seen_[head >> 1];
    }
    const size_t n = head >> 1;
    Need(n);
    std::string s(in_.substr(at_, n));
    at_ += n;
    seen_.push_back(s);
    return s;
}

std::vector<std::string> PackReader::Texts() {
    std::vector<std::string> v(Count());
    for (std::string& s : v) s = Text();
    return v;
}

void PackReader::Magic(std::string_view magic) {
    if (in_.substr(0, magic.size()) != magic) Fail("not a content pack of this version of the game");
    at_ = magic.size();
}

void PackReader::End() const {
    if (at_ != in_.size()) Fail("bytes to spare after the content");
}

void PackReader::Need(size_t n) const {
    if (n > in_.size() - at_) Fail("cut short");
}

void PackReader::Fail(const std::string& why) const { throw ContentError(file_ + ": " + why); }

}  // namespace content
