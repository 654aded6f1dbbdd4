#include "content/PackIo.h"

#include "content/Content.h"

namespace content {

void PackWriter::Number(uint32_t n) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
}

void PackWriter::Text(const std::string& s) {
    Count(s.size());
    out += s;
}

void PackWriter::Texts(const std::vector<std::string>& v) {
    Count(v.size());
    for (const std::string& s : v) Text(s);
}

uint32_t PackReader::Number() {
    Need(4);
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
    at_ += 4;
    return n;
}

size_t PackReader::Count() {
    const uint32_t n = Number();
    if (n > in_.size() - at_) Fail("cut short");
    return n;
}

std::string PackReader::Text() {
    const size_t n = Count();
    Need(n);
    std::string s(in_.substr(at_, n));
    at_ += n;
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
