#pragma once
#include <string>
#include <vector>

#include "engine/Sound.h"

namespace engine {

// The game's sound through the page's Web Audio: clips become audio buffers once, effects and
// the music loop are buffer sources. The page starts its audio at the player's first touch, as
// browsers allow, and silences it while the page is hidden.
class WebSound : public SoundOutput {
public:
    void Load(const std::vector<SoundClip>& clips) override;
    void PlayEffect(const std::string& name) override;
    void StartMusic(const std::string& name) override;
    void StopMusic() override;
};

}  // namespace engine
