#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The samples of one named sound: mono, signed 16-bit, at `rate` samples per second.
struct SoundClip {
    std::string name;
    int rate = 44100;
    std::vector<int16_t> samples;
    bool loop = false;  // a music loop: it plays over and over while music is on
};

// Where sound is heard. A backend supplies one (a mixing library on the desktop, Web Audio in
// the browser); this default hears nothing, which is what headless runs need. Every call comes
// from the frame loop's thread and must return at once.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Takes the clips that later calls name; called once, before the first sound.
    virtual void Load(const std::vector<SoundClip>& /*clips*/) {}
    // Starts one effect over whatever else is playing.
    virtual void PlayEffect(const std::string& /*name*/) {}
    // Starts a music loop (replacing the one playing); StopMusic silences it.
    virtual void StartMusic(const std::string& /*name*/) {}
    virtual void StopMusic() {}
};

// One effect that was played, with the game time it was played at.
struct SoundRecord {
    std::string name;
    double time = 0;
};

// The game's sound: named effects and one music loop, honouring the player's two switches.
// Every effect played is recorded, so tests and state dumps can hear a headless game; an effect
// asked for while effects are switched off is neither played nor recorded.
class Sound {
public:
    Sound();
    ~Sound();

    // Plays an effect now (when effects are on).
    void Play(const std::string& effect);
    // Chooses the music loop; it sounds while music is on. An empty name stops it.
    void PlayMusic(const std::string& loop);
    void SetEffectsOn(bool on) { effectsOn_ = on; }
    bool EffectsOn() const { return effectsOn_; }
    // Switching music off stops the loop at once; on again starts it from the top.
    void SetMusicOn(bool on);
    bool MusicOn() const { return musicOn_; }
    // The music loop sounding now, or "" when none.
    std::string MusicPlaying() const { return musicOn_ ? music_ : std::string(); }

    // The backend's output; the clips already loaded are handed to a new one.
    void SetOutput(std::unique_ptr<SoundOutput> out);
    SoundOutput& output() { return *output_; }
    // Hands the clips to the output (and to any output set later).
    void Load(std::vector<SoundClip> clips);
    bool Loaded() const { return !clips_.empty(); }

    // The effects played, oldest first; the oldest are dropped past kKeep.
    const std::deque<SoundRecord>& Played() const { return played_; }
    // How many of one effect were played at or after a game time.
    int CountSince(const std::string& effect, double since) const;
    static constexpr size_t kKeep = 2000;

    // Game time, kept by the frame loop.
    double now = 0;

private:
    std::unique_ptr<SoundOutput> output_;
    std::vector<SoundClip> clips_;
    std::deque<SoundRecord> played_;
    std::string music_;
    bool effectsOn_ = true;
    bool musicOn_ = true;
};

}  // namespace engine
