/*
 * Writes sound clips into one string of bytes and reads them back. PackSounds and UnpackSounds go
 * through the same fields in the same order, so a change to one needs the same change in the
 * other. Reading goes through Reader, which checks the bytes left before each step, and the
 * caller's clips are replaced only after the whole pack has passed.
 */
#include "engine/SoundPack.h"

#include <cstdint>

namespace engine {

namespace {

constexpr std::string_view kMagic = "FPSOUND1";
constexpr uint32_t kMaxRate = 384000;

// Lowest byte first whatever the machine's own order: 0x0102 becomes 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A read that does not fit returns false and leaves at_ where it was, so at_ never passes the end
// and Left cannot wrap. Bytes hands out a view into the input, not a copy.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool U32(uint32_t& v) {
        if (Left() < 4) return false;
        v = 0;
        // The cast to unsigned char matters where char is signed: a byte of 0x80 would otherwise
        // set all the higher bits too.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
        at_ += 4;
        return true;
    }
    bool Bytes(size_t n, std::string_view& out) {
        if (Left() < n) return false;
        out = in_.substr(at_, n);
        at_ += n;
        return true;
    }
    size_t Left() const { return in_.size() - at_; }

private:
    std::string_view in_;
    size_t at_ = 0;
};

}  // namespace

std::string PackSounds(const std::vector<SoundClip>& clips) {
    std::string out(kMagic);
    PutU32(out, static_cast<uint32_t>(clips.size()));
    // The fixed fields take 4 + 4 + 1 + 4 = 13 bytes, the least size UnpackSounds reckons with; a
    // new field changes that number.
    for (const SoundClip& c : clips) {
        PutU32(out, static_cast<uint32_t>(c.name.size()));
        out += c.name;
        PutU32(out, static_cast<uint32_t>(c.rate));
        out.push_back(c.loop ? 1 : 0);
        PutU32(out, static_cast<uint32_t>(c.samples.size()));
        for (int16_t s : c.samples) {
            const auto u = static_cast<uint16_t>(s);
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        }
    }
    return out;
}

bool UnpackSounds(std::string_view pack, std::vector<SoundClip>& clips, std::string& error) {
    if (pack.substr(0, kMagic.size()) != kMagic) {
        error = "not a sound pack of this version of the game";
        return false;
    }
    Reader r(pack.substr(kMagic.size()));
    uint32_t count = 0;
    // Every clip takes at least 13 bytes, so a count the pack cannot hold is refused before any
    // memory is set aside for it.
    if (!r.U32(count) || count > r.Left() / 13) {
        error = "the sound pack is cut short";
        return false;
    }
    std::vector<SoundClip> out(count);
    for (SoundClip& c : out) {
        uint32_t nameLength = 0, rate = 0, samples = 0;
        std::string_view name, loop, data;
        // The first failure ends the chain, so each length is known before it is used. Samples are
        // compared with half the bytes left, because doubling a large count could overflow a
        // 32-bit size_t.
        if (!r.U32(nameLength) || !r.Bytes(nameLength, name) || !r.U32(rate) || !r.Bytes(1, loop) || !r.U32(samples) ||
            samples > r.Left() / 2 || !r.Bytes(size_t{samples} * 2, data)) {
            error = "the sound pack is cut short";
            return false;
        }
        // The upper limit on the rate also makes it fit the int it is stored in.
        if (name.empty() || rate == 0 || rate > kMaxRate || static_cast<unsigned char>(loop[0]) > 1) {
            error = "the sound pack has a clip that is not a sound";
            return false;
        }
        c.name = std::string(name);
        c.rate = static_cast<int>(rate);
        c.loop = loop[0] == 1;
        c.samples.resize(samples);
        for (uint32_t i = 0; i < samples; ++i) {
            const auto lo = static_cast<unsigned char>(data[2 * i]), hi = static_cast<unsigned char>(data[2 * i + 1]);
            // Bytes FE FF give 0xFFFE, which is the sample -2.
            c.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
        }
    }
    if (r.Left() != 0) {
        error = "the sound pack has bytes to spare";
        return false;
    }
    clips = std::move(out);
    return true;
}

}  // namespace engine
