#pragma once
// The content pack's primitives, which each level kind writes and reads its levels with:
// numbers of up to 32 bits in as few bytes as they need, counted texts (each text given once,
// then named by its turn) and lists of texts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class PackWriter {
public:
    void Number(uint32_t n);
    void Count(size_t n) { Number(static_cast<uint32_t>(n)); }
    void Text(const std::string& s);
    void Texts(const std::vector<std::string>& v);
    std::string out;

private:
    std::map<std::string, uint32_t> seen_;  // each text written so far -> its turn
};

// Throws ContentError "<file>: cut short" when the pack ends early, and names a number that
// does not fit 32 bits or a text that refers to one not given before.
class PackReader {
public:
    PackReader(std::string_view in, const std::string& file) : in_(in), file_(file) {}

    uint32_t Number();
    // A length or a number of entries: never more than the bytes left, as each takes one at least.
    size_t Count();
    std::string Text();
    std::vector<std::string> Texts();
    // The pack starts with magic; fails otherwise.
    void Magic(std::string_view magic);
    // Nothing may follow the content.
    void End() const;
    // Refuses the pack: ContentError "<file>: <why>".
    [[noreturn]] void Fail(const std::string& why) const;

private:
    void Need(size_t n) const;

    std::string_view in_;
    std::string file_;
    size_t at_ = 0;
    std::vector<std::string> seen_;  // the texts read so far, in turn
};

}  // namespace content
