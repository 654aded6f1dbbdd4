/*
 * Hands the game's sound calls to the page's script, which does the playing. No state is kept
 * here: clips are passed by name and samples in Load, and later calls refer to them by name.
 */
#include "engine/web/WebSound.h"

#include <emscripten.h>

// The page's side is FacePuzzleHost.sound, web/sound.js.
EM_JS(void, fp_sound_load, (const char* name, const int16_t* samples, int count, int rate), {
    FacePuzzleHost.sound.load(UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
EM_JS(void, fp_sound_play, (const char* name, int loop), { FacePuzzleHost.sound.play(UTF8ToString(name), loop !== 0); });
EM_JS(void, fp_sound_stop_music, (), { FacePuzzleHost.sound.stopMusic(); });

namespace engine {

void WebSound::Load(const std::vector<SoundClip>& clips) {
    // The page gets a view into the program's own memory, indexed in 16-bit samples (hence the
    // shift by one), so the pointers hold only while clips is alive.
    for (const SoundClip& c : clips) fp_sound_load(c.name.c_str(), c.samples.data(), static_cast<int>(c.samples.size()), c.rate);
}

void WebSound::PlayEffect(const std::string& name) { fp_sound_play(name.c_str(), 0); }
void WebSound::StartMusic(const std::string& name) { fp_sound_play(name.c_str(), 1); }
void WebSound::StopMusic() { fp_sound_stop_music(); }

}  // namespace engine
