#include "presentation/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

using engine::SoundClip;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A sine table: the music alone needs tens of millions of samples of partials.
class Sine {
public:
    Sine() {
        for (size_t i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * double(i) / kSize));
    }
    // sin(2 pi x) for a phase x in turns.
    float operator()(double turns) const {
        const double f = (turns - std::floor(turns)) * kSize;
        const size_t i = static_cast<size_t>(f);
        const float t = static_cast<float>(f - double(i));
        return table_[i] + (table_[i + 1] - table_[i]) * t;
    }

private:
    static constexpr size_t kSize = 4096;
    std::array<float, kSize + 1> table_{};
};

const Sine& SineTable() {
    static const Sine s;
    return s;
}

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The tone colour: strengths of the second and third partials over the first.
struct Timbre {
    float second = 0, third = 0;
};
constexpr Timbre kPure{0, 0};
constexpr Timbre kWarm{0.2f, 0.06f};
constexpr Timbre kBell{0.35f, 0.14f};

struct Track {
    int rate;
    std::vector<float> s;
    bool wrap = false;  // notes running past the end come round to the start (loops)
    Track(int r, double seconds, bool loop = false) : rate(r), s(static_cast<size_t>(seconds * r)), wrap(loop) {}
    void Add(size_t i, float v) {
        if (i >= s.size()) {
            if (!wrap || s.empty()) return;
            i %= s.size();
        }
        s[i] += v;
    }
};

// One note: a short attack, then an exponential decay with time constant `decay` (seconds), a
// 12 ms fade at its end; the pitch slides from `from` to `to` Hz with a 30 ms time constant.
void Note(Track& t, double at, double from, double to, double length, float amp, double decay, Timbre c,
          double attack = 0.005) {
    const Sine& sine = SineTable();
    const size_t n = static_cast<size_t>(length * t.rate);
    const size_t start = static_cast<size_t>(at * t.rate);
    const size_t attackSamples = std::max<size_t>(1, static_cast<size_t>(attack * t.rate));
    // Both exponentials by one multiplication a sample.
    const double fall = std::exp(-1.0 / (decay * t.rate));
    const double settle = std::exp(-1.0 / (0.03 * t.rate));
    double slide = from - to, env = 1, phase = 0;
    for (size_t i = 0; i < n; ++i) {
        phase += (to + slide) / t.rate;
        slide *= settle;
        double e = i < attackSamples ? double(i) / double(attackSamples) : (env *= fall);
        e *= std::min(1.0, double(n - i) / (0.012 * t.rate));
        const float v = sine(phase) + c.second * sine(2 * phase) + c.third * sine(3 * phase);
        t.Add(start + i, amp * static_cast<float>(e) * v);
    }
}

void Note(Track& t, double at, int midi, double length, float amp, double decay, Timbre c, double attack = 0.005) {
    Note(t, at, Midi(midi), Midi(midi), length, amp, decay, c, attack);
}

// A held chord tone: slow swell in and out, for the music's pad.
void Pad(Track& t, double at, int midi, double length, float amp) {
    const Sine& sine = SineTable();
    const size_t n = static_cast<size_t>(length * t.rate);
    const size_t start = static_cast<size_t>(at * t.rate);
    const double f = Midi(midi);
    for (size_t i = 0; i < n; ++i) {
        const double time = double(i) / t.rate;
        const double env = std::min({1.0, time / 0.35, (length - time) / 0.45});
        const double phase = f * time;
        // A slow shimmer from a second, slightly detuned voice.
        const float v = 0.7f * sine(phase) + 0.3f * sine(phase * 1.003) + 0.08f * sine(2 * phase);
        t.Add(start + i, amp * static_cast<float>(env) * v);
    }
}

// A breath of filtered noise, for the card turning.
void Swish(Track& t, double at, double length, float amp) {
    uint32_t seed = 12345;
    float low = 0, lower = 0;
    const size_t n = static_cast<size_t>(length * t.rate);
    const size_t start = static_cast<size_t>(at * t.rate);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float white = static_cast<float>(seed >> 8) / float(1 << 24) * 2 - 1;
        low += 0.25f * (white - low);   // takes the hiss off the top
        lower += 0.03f * (low - lower);  // and the rumble off the bottom
        const double x = double(i) / double(n);
        const float env = static_cast<float>(std::sin(3.14159265 * x) * std::sin(3.14159265 * x));
        t.Add(start + i, amp * env * (low - lower));
    }
}

// Scales a track so its loudest sample is `peak` of full scale and makes the clip.
SoundClip Finish(const std::string& name, const Track& t, float peak, bool loop = false) {
    float most = 0;
    for (float v : t.s) most = std::max(most, std::fabs(v));
    const float k = most > 0 ? peak / most : 0;
    SoundClip c;
    c.name = name;
    c.rate = t.rate;
    c.loop = loop;
    c.samples.reserve(t.s.size());
    for (float v : t.s) c.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v * k, -1.f, 1.f) * 32767)));
    return c;
}

// C major; the effects mostly keep to its pentatonic notes (C D E G A), which never clash.
enum : int { C3 = 48, E3 = 52, G3 = 55, A3 = 57, C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69,
             C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, C6 = 84, E6 = 88, G6 = 91 };

SoundClip Music(int rate) {
    constexpr double kBeat = 60.0 / 92;  // 92 beats a minute, four to a bar, eight bars
    constexpr int kBars = 8;
    Track t(rate, kBeat * 4 * kBars, true);
    // The chords (root, third, fifth) and a calm tune of four notes a bar (0: rest).
    const std::array<std::array<int, 3>, kBars> chords{{{C4, E4, G4}, {A3, C4, E4}, {F4, A4, C5}, {G3, D4, G4},
                                                        {C4, E4, G4}, {A3, C4, E4}, {D4, F4, A4}, {G3, D4, G4}}};
    const std::array<std::array<int, 4>, kBars> tune{{{E5, G5, A5, G5}, {A4, C5, E5, C5}, {A4, C5, D5, C5},
                                                      {D5, G5, E5, D5}, {G5, E5, C5, E5}, {A5, G5, E5, C5},
                                                      {D5, A4, C5, D5}, {D5, E5, G5, 0}}};
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * 4 * kBeat;
        for (int note : chords[bar]) Pad(t, at, note, 4 * kBeat + 0.3, 0.05f);
        const int root = chords[bar][0] - 12;
        Note(t, at, root, 2 * kBeat, 0.16f, 0.5, kWarm, 0.01);
        Note(t, at + 2 * kBeat, root + 7, 2 * kBeat, 0.11f, 0.5, kWarm, 0.01);
        for (int beat = 0; beat < 4; ++beat)
            if (tune[bar][beat]) Note(t, at + beat * kBeat, tune[bar][beat], 1.2, 0.08f, 0.35, kBell, 0.008);
    }
    return Finish(sfx::kMusic, t, 0.2f, true);
}

}  // namespace

std::vector<SoundClip> MakeGameSounds(int rate, int musicRate) {
    std::vector<SoundClip> out;
    {   // A soft wooden tock: says "joined", not "right"; praise waits for the verdict.
        Track t(rate, 0.12);
        Note(t, 0, Midi(A4), Midi(E4), 0.11, 1, 0.03, kWarm, 0.002);
        out.push_back(Finish(sfx::kJoin, t, 0.24f));
    }
    {   // A soft, low "uh-oh": two notes falling, round and dull.
        Track t(rate, 0.42);
        Note(t, 0, A3 + 12, A3 + 12, 0.18, 1, 0.1, kPure);
        Note(t, 0.14, Midi(E4), Midi(C4), 0.28, 1, 0.12, kPure);
        out.push_back(Finish(sfx::kWrong, t, 0.3f));
    }
    {   // A little pop that lands.
        Track t(rate, 0.2);
        Note(t, 0, Midi(G5), Midi(C5), 0.18, 1, 0.06, kWarm, 0.002);
        out.push_back(Finish(sfx::kDrop, t, 0.3f));
    }
    {   // A breath of air and a tiny tick as the card turns.
        Track t(rate, 0.16);
        Swish(t, 0, 0.14, 1);
        Note(t, 0.05, A5, 0.08, 0.25, 0.02, kPure, 0.001);
        out.push_back(Finish(sfx::kFlip, t, 0.2f));
    }
    {   // A bright rising triad.
        Track t(rate, 0.6);
        Note(t, 0, C5, 0.5, 1, 0.15, kBell);
        Note(t, 0.07, E5, 0.45, 1, 0.15, kBell);
        Note(t, 0.14, G5, 0.45, 1, 0.18, kBell);
        out.push_back(Finish(sfx::kPair, t, 0.3f));
    }
    {   // A short blip, sliding up.
        Track t(rate, 0.12);
        Note(t, 0, Midi(D5), Midi(E5), 0.11, 1, 0.05, kWarm, 0.002);
        out.push_back(Finish(sfx::kPick, t, 0.22f));
    }
    {   // The blip the other way, softer.
        Track t(rate, 0.18);
        Note(t, 0, Midi(E5), Midi(C5), 0.17, 1, 0.06, kWarm, 0.003);
        out.push_back(Finish(sfx::kPutBack, t, 0.18f));
    }
    {   // A small bell with a shimmer.
        Track t(rate, 0.5);
        Note(t, 0, A5, 0.48, 1, 0.16, kBell);
        Note(t, 0.0, Midi(A5) * 1.004, Midi(A5) * 1.004, 0.48, 0.5, 0.16, kPure);
        Note(t, 0.05, E6, 0.4, 0.35, 0.12, kPure);
        out.push_back(Finish(sfx::kReveal, t, 0.26f));
    }
    {   // Up the chord to the octave, then the chord rings.
        Track t(rate, 1.4);
        const int notes[] = {C5, E5, G5, C6};
        for (int i = 0; i < 4; ++i) Note(t, i * 0.1, notes[i], 1.0, 1, 0.25, kBell);
        for (int n : {C5, E5, G5}) Note(t, 0.4, n, 1.0, 0.45, 0.4, kWarm, 0.02);
        out.push_back(Finish(sfx::kWin, t, 0.34f));
    }
    {   // A gentle fall to the low C: kind, not scolding.
        Track t(rate, 1.0);
        const int notes[] = {G4, E4, D4, C4};
        for (int i = 0; i < 4; ++i) Note(t, i * 0.16, notes[i], 0.4, 1, 0.16, kWarm, 0.01);
        Note(t, 0.48, C3, 0.5, 0.5, 0.25, kPure, 0.02);
        out.push_back(Finish(sfx::kFail, t, 0.28f));
    }
    {   // A fanfare: up the chord and a high bright chord on top.
        Track t(rate, 1.5);
        const int notes[] = {G4, C5, E5, G5};
        for (int i = 0; i < 4; ++i) Note(t, i * 0.09, notes[i], 0.5, 1, 0.14, kBell);
        for (int n : {C6, E6, G6}) Note(t, 0.38, n, 1.1, 0.5, 0.35, kBell, 0.01);
        Note(t, 0.38, C4, 1.1, 0.6, 0.4, kWarm, 0.02);
        out.push_back(Finish(sfx::kTitle, t, 0.34f));
    }
    {   // A tiny high tick.
        Track t(rate, 0.08);
        Note(t, 0, E6, 0.07, 1, 0.02, kPure, 0.001);
        out.push_back(Finish(sfx::kStar, t, 0.16f));
    }
    {   // A soft round click.
        Track t(rate, 0.08);
        Note(t, 0, Midi(C6), Midi(G5), 0.07, 1, 0.018, kWarm, 0.001);
        out.push_back(Finish(sfx::kButton, t, 0.2f));
    }
    out.push_back(Music(musicRate > 0 ? musicRate : rate));
    return out;
}
