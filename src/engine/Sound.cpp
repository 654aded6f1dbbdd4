/*
 * Remembers the chosen loop, the clips and the switches apart from the output, so a new output can
 * be brought to the same state. output_ is never null: a silent SoundOutput stands in when no
 * other is given.
 */
#include "engine/Sound.h"

namespace engine {

Sound::Sound() : output_(std::make_unique<SoundOutput>()) {}
Sound::~Sound() = default;

void Sound::Play(const std::string& effect) {
    if (!effectsOn_ || effect.empty()) return;
    played_.push_back({effect, now});
    if (played_.size() > kKeep) played_.pop_front();
    output_->PlayEffect(effect);
}

void Sound::PlayMusic(const std::string& loop) {
    if (loop == music_) return;
    // Kept even while music is off, so that SetMusicOn can start it later.
    music_ = loop;
    if (!musicOn_) return;
    if (music_.empty()) output_->StopMusic();
    else output_->StartMusic(music_);
}

void Sound::SetMusicOn(bool on) {
    if (on == musicOn_) return;
    musicOn_ = on;
    if (music_.empty()) return;
    if (on) output_->StartMusic(music_);
    else output_->StopMusic();
}

void Sound::SetOutput(std::unique_ptr<SoundOutput> out) {
    if (!out) out = std::make_unique<SoundOutput>();
    // The old output falls silent before it is destroyed; the new one gets its clips before the
    // loop that names one.
    output_->StopMusic();
    output_ = std::move(out);
    if (!clips_.empty()) output_->Load(clips_);
    if (musicOn_ && !music_.empty()) output_->StartMusic(music_);
}

void Sound::Load(std::vector<SoundClip> clips) {
    clips_ = std::move(clips);
    output_->Load(clips_);
    // The loop may have been chosen before its samples were there.
    if (musicOn_ && !music_.empty()) output_->StartMusic(music_);
}

// The small slack still counts an effect whose time falls just short of since through rounding.
int Sound::CountSince(const std::string& effect, double since) const {
    int n = 0;
    for (const SoundRecord& r : played_)
        if (r.name == effect && r.time >= since - 1e-9) ++n;
    return n;
}

}  // namespace engine
