/*
 * Plays named sound clips through SDL_mixer and measures how long an effect takes from the frame's
 * input to its first mixing. Opening the device can run on its own thread, with the result handed
 * over under a mutex or given up. Load converts clips to the device's format once, and playing
 * then only looks them up by name. The mixing thread shares nothing with the game but atomics: it
 * takes the time an effect was asked for and adds the delay to the totals GetTiming reads.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

namespace engine {

namespace {

constexpr int kFrequency = 44100;
// 512 frames: about 12 ms a buffer, short enough that a tap is heard at once.
constexpr int kBufferFrames = 512;
constexpr int kChannels = 16;
// Must be 0, since Mix_ReserveChannels sets aside channels from the first one up.
constexpr int kMusicChannel = 0;  // reserved: effects never take it

// A steady clock, because times taken on the game's thread are subtracted on the mixing thread and
// must not jump.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct SdlAudio::Impl {
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        Uint8* data = nullptr;  // owned: the converted samples the chunk points at
    };
    std::map<std::string, Chunk> chunks;
    bool audioUp = false, mixerUp = false;
    Timing timing;
    // 0 until the first MarkFrameInput; until then effects are timed from the call that plays
    // them.
    int64_t frameInputNs = 0;
    // Per voice: when the effect now starting on it was asked for (frame input), 0 when measured.
    std::array<std::atomic<int64_t>, kChannels> askedNs{};
    std::atomic<long long> measured{0};
    std::atomic<int64_t> sumNs{0}, maxNs{0};

    // Mixing thread: the first time a just-started effect is mixed.
    static void FirstMix(int chan, void*, int, void* self) {
        auto* m = static_cast<Impl*>(self);
        if (chan < 0 || chan >= kChannels) return;
        // Taking the time and zeroing it in one step means an effect is measured once, though this
        // runs for each buffer mixed on the channel.
        const int64_t asked = m->askedNs[chan].exchange(0);
        if (asked == 0) return;
        const int64_t d = NowNs() - asked;
        m->measured.fetch_add(1);
        m->sumNs.fetch_add(d);
        int64_t prev = m->maxNs.load();
        // A failed exchange reloads prev, so the loop ends once d is stored or a larger maximum is
        // found.
        while (d > prev && !m->maxNs.compare_exchange_weak(prev, d)) {
        }
    }
};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {}

// On failure why gets the reason and the half-open object is destroyed; audioUp and mixerUp tell
// the destructor which steps to undo.
std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& why) {
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    Impl& m = *a->impl_;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    m.audioUp = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        why = std::string("no audio device (") + Mix_GetError() + ")";
        return nullptr;
    }
    m.mixerUp = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    // The device may run at another rate than asked, so the buffer's length comes from the real
    // one: 512 frames last 11.6 ms at 44100 Hz and 10.7 ms at 48000 Hz.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    m.timing.bufferMs = freq > 0 ? 1000.0 * kBufferFrames / freq : 0;
    if (const char* d = SDL_GetCurrentAudioDriver()) m.timing.driver = d;
    return a;
}

std::shared_ptr<SdlAudio::Opening> SdlAudio::Opening::Start() {
    auto opening = std::make_shared<Opening>();
    // The thread holds its own shared_ptr, so the Opening outlives a caller that lets go of it.
    // Open runs before the lock is taken, so Take and Abandon don't wait for the device.
    std::thread([opening] {
        std::string why;
        std::unique_ptr<SdlAudio> audio = Open(why);
        std::lock_guard<std::mutex> lock(opening->mutex_);
        if (opening->abandoned_) {
            (void)audio.release();  // the game has gone on without it: closing it could wait again
            return;
        }
        opening->audio_ = std::move(audio);
        opening->why_ = why;
        // Set before the event is pushed, so the frame it wakes finds the result ready.
        opening->done_ = true;
        // Wakes a still window's loop, which takes the device at its next frame.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }).detach();
    return opening;
}

// True means the attempt is over, not that it worked: audio is then null and why holds the reason.
// Stop calling after that, as a further call would move an empty pointer into audio.
bool SdlAudio::Opening::Take(std::unique_ptr<SdlAudio>& audio, std::string& why) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!done_ || abandoned_) return false;
    audio = std::move(audio_);
    why = why_;
    return true;
}

bool SdlAudio::Opening::Abandon() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Too late to give up: the result is there and Take will deliver it. Otherwise Take returns
    // false from now on.
    if (done_) return false;
    abandoned_ = true;
    return true;
}

SdlAudio::~SdlAudio() {
    Impl& m = *impl_;
    // Mixing stops before the samples it reads are freed. Mix_FreeChunk leaves the samples alone,
    // as Mix_QuickLoad_RAW only borrowed them, so they are freed separately.
    if (m.mixerUp) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    for (auto& [name, c] : m.chunks) {
        Mix_FreeChunk(c.chunk);
        SDL_free(c.data);
    }
    if (m.audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Load(const std::vector<SoundClip>& clips) {
    Impl& m = *impl_;
    if (!m.mixerUp) return;
    const int64_t start = NowNs();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    for (const SoundClip& clip : clips) {
        // The first clip of a name stays. Replacing it would free or lose samples that a channel
        // may be playing.
        if (clip.samples.empty() || m.chunks.count(clip.name)) continue;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.rate, format, static_cast<Uint8>(channels), freq) < 0) continue;
        const int bytes = static_cast<int>(clip.samples.size() * sizeof(int16_t));
        cvt.len = bytes;
        // SDL converts in place, so the buffer needs room for the growth: mono at 22050 Hz takes
        // about four times the bytes as 16-bit stereo at 44100 Hz.
        cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult)));
        if (!cvt.buf) continue;
        std::memcpy(cvt.buf, clip.samples.data(), static_cast<size_t>(bytes));
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            SDL_free(cvt.buf);
            continue;
        }
        // len_cvt is filled in only by a conversion; clips already in the device's format keep
        // their own length.
        const Uint32 len = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes);
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, len);
        if (!chunk) {
            SDL_free(cvt.buf);
            continue;
        }
        m.chunks[clip.name] = {chunk, cvt.buf};
    }
    m.timing.loadMs = double(NowNs() - start) / 1e6;
}

void SdlAudio::PlayEffect(const std::string& name) {
    Impl& m = *impl_;
    auto it = m.chunks.find(name);
    // This also covers a mixer that is not open, as Load stores nothing then.
    if (it == m.chunks.end()) return;
    // Started and watched under the mixer's lock, so its first mixing cannot slip by unseen.
    SDL_LockAudio();
    // With every voice busy the oldest effect gives way; a tap should never go unheard.
    int chan = Mix_PlayChannel(-1, it->second.chunk, 0);
    if (chan < 0) {
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) Mix_HaltChannel(oldest);
        chan = Mix_PlayChannel(-1, it->second.chunk, 0);
    }
    if (chan >= 0 && chan < kChannels) {
        m.askedNs[chan].store(m.frameInputNs ? m.frameInputNs : NowNs());
        Mix_RegisterEffect(chan, &Impl::FirstMix, nullptr, &m);
    }
    SDL_UnlockAudio();
}

void SdlAudio::StartMusic(const std::string& name) {
    Impl& m = *impl_;
    auto it = m.chunks.find(name);
    if (it == m.chunks.end()) return;
    // Loops until stopped and replaces whatever the channel was playing. Music has no FirstMix
    // registered, so it stays out of the timing.
    Mix_PlayChannel(kMusicChannel, it->second.chunk, -1);
}

void SdlAudio::StopMusic() {
    if (impl_->mixerUp) Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::MarkFrameInput() { impl_->frameInputNs = NowNs(); }

SdlAudio::Timing SdlAudio::GetTiming() const {
    const Impl& m = *impl_;
    Timing t = m.timing;
    t.effects = m.measured.load();
    // With nothing measured yet the mean keeps its initial value, which avoids dividing by zero.
    // Totals are in nanoseconds: 24000000 over 2 effects gives 12 ms.
    if (t.effects > 0) t.meanMs = double(m.sumNs.load()) / double(t.effects) / 1e6;
    t.maxMs = double(m.maxNs.load()) / 1e6;
    return t;
}

}  // namespace engine
