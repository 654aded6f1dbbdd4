#pragma once
#include <vector>

#include "engine/Sound.h"
#include "presentation/SoundNames.h"

// Synthesises the game's sounds: every effect and the music loop, mono 16-bit at `rate`.
// All are in C major, soft (peaks well below full scale) and end in silence, so they can
// overlap freely. The same input gives the same samples.
// The music loop may be made at another rate (`musicRate`, 0: the same): it has nothing above
// 5 kHz, so half the rate keeps all of it in half the samples.
std::vector<engine::SoundClip> MakeGameSounds(int rate = 44100, int musicRate = 0);
