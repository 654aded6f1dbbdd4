#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sound.h"

namespace engine {

// Sound clips in one file, for builds that get their sounds made beforehand instead of making
// them at start (the web build: making them there holds up the page for a moment it cannot
// spare). Little-endian: "FPSOUND1", the clip count, then each clip's name length and name, rate,
// loop flag (one byte) and sample count and samples.
std::string PackSounds(const std::vector<SoundClip>& clips);

// The clips of a pack; false, with the reason in `error`, for a pack that is cut short, has bytes
// to spare or is of another format. `clips` is left alone then.
bool UnpackSounds(std::string_view pack, std::vector<SoundClip>& clips, std::string& error);

}  // namespace engine
