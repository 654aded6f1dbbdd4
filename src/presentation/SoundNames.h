#pragma once
#include <string>
#include <vector>

// The names of the game's sounds, as the game plays them and state dumps list them. The effects
// are listed once, in SoundEffects.def.
namespace sfx {
#define FP_SOUND_EFFECT(constant, name) inline constexpr const char* constant = name;
#include "presentation/SoundEffects.def"
#undef FP_SOUND_EFFECT
inline constexpr const char* kMusic = "music";  // the music loop

// Every effect name, in the list's order (the music loop excluded).
inline const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names{
#define FP_SOUND_EFFECT(constant, name) name,
#include "presentation/SoundEffects.def"
#undef FP_SOUND_EFFECT
    };
    return names;
}
}  // namespace sfx
