#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "engine/Sound.h"

namespace engine {

// The desktop's sound output: plays the clips through SDL2_mixer, effects on their own voices
// and the music loop on one kept for it. Also measures how long a sound takes from the frame
// that asked for it to the mixing of its first sample.
class SdlAudio : public SoundOutput {
public:
    // Opens the audio device; null with why set when there is none (the game then plays on
    // silently). SDL's audio driver can be chosen with SDL_AUDIODRIVER, "dummy" included.
    static std::unique_ptr<SdlAudio> Open(std::string& why);
    ~SdlAudio() override;

    void Load(const std::vector<SoundClip>& clips) override;
    void PlayEffect(const std::string& name) override;
    void StartMusic(const std::string& name) override;
    void StopMusic() override;

    // Marks the moment this frame's input was read: the latency of the effects the frame plays
    // is counted from here.
    void MarkFrameInput();

    struct Timing {
        long long effects = 0;   // effects whose first sample was mixed
        double meanMs = 0;       // frame input read to first sample mixed
        double maxMs = 0;
        double bufferMs = 0;     // one device buffer: what a mixed sample still waits to be heard
        double loadMs = 0;       // converting the clips for the device
        std::string driver;
    };
    Timing GetTiming() const;

    struct Impl;

    // Opens the device on a thread of its own: a sound server that is slow to answer (or never
    // does) must not hold up the first frame nor the quit.
    class Opening {
    public:
        // Starts opening the device.
        static std::shared_ptr<Opening> Start();
        // The device once opened, null with why set when there is none; false while still opening.
        bool Take(std::unique_ptr<SdlAudio>& audio, std::string& why);
        // Gives the device up if it is still opening: whatever it opens is never closed, so
        // nothing waits for it. True when it was still opening.
        bool Abandon();

    private:
        std::mutex mutex_;
        bool done_ = false, abandoned_ = false;
        std::unique_ptr<SdlAudio> audio_;
        std::string why_;
    };

private:
    SdlAudio();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
