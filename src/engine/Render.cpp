#include "engine/Render.h"

#include "engine/World.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= positions.size()) positions.resize(static_cast<size_t>(index) + 1);
    positions[static_cast<size_t>(index)] = p;
}

void ParticleSystem::Play() {
    ++playCount;
    playTime = world().timeExact();
}

bool ParticleSystem::IsPlaying() const {
    return playTime >= 0 && world().timeExact() - playTime < duration;
}

}  // namespace engine
