// Writes each of the game's synthesised sounds to DIR/<name>.wav (mono, 16-bit), so they can be
// listened to and measured (tools/check_sounds.sh). The game itself makes them at start-up.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "presentation/SoundBank.h"

namespace {

// Turns each clip from MakeGameSounds into a WAV file in a directory that must already exist, and
// stops at the first one that cannot be written. WriteWav sends a 44-byte header and then the
// samples through Put16 and Put32, which emit the low byte first, as WAV requires, whatever the
// byte order of the machine.
void Put32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& f, uint16_t v) {
    f.put(static_cast<char>(v & 0xff));
    f.put(static_cast<char>(v >> 8));
}

bool WriteWav(const engine::SoundClip& c, const std::string& file) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(c.samples.size() * 2);
    f.write("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the head of
    // the data chunk, then the samples. 1000 samples give 2036.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, static_cast<uint32_t>(c.rate));
    Put32(f, static_cast<uint32_t>(c.rate) * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (int16_t s : c.samples) Put16(f, static_cast<uint16_t>(s));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    for (const engine::SoundClip& c : MakeGameSounds()) {
        const std::string file = dir + "/" + c.name + ".wav";
        if (!WriteWav(c, file)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s %.2f s\n", file.c_str(), double(c.samples.size()) / c.rate);
    }
    return 0;
}
