/*
 * Hands a level to the solver of its kind, and turns a drag between two world points into screen
 * pixels for those solvers.
 */
#include "automation/AutoplayKinds.h"
#include "automation/ScreenSpace.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "kinds/LevelKind.h"
#include "scene/GameScene.h"

using namespace engine;

namespace automation {

SolveResult SolveLevel(World& world, GameObject* level, bool wrong, Random& rng, AutoMove& move) {
    // A null level and a kind without a solver both end as Unknown, which stops the Autoplayer
    // with a failure.
    const LevelKind* kind = level ? LevelKindOfComponent(LevelKindOf(level)) : nullptr;
    if (!kind || !kind->solve) return SolveResult::Unknown;
    return kind->solve(world, level, wrong, rng, move);
}

std::vector<Vector2> WorldPath(World& world, Vector3 a, Vector3 b) {
    const Camera* cam = world.MainCamera();
    auto screen = [&](Vector3 p) {
        const Vector2 s = cam ? cam->WorldToScreenPoint(p) : p.xy();
        return FromEngineScreen(s, world.screenHeight);
    };
    // From x 0 to x 4 the rows change at x 2.
    const float midX = (a.x + b.x) / 2;
    return {screen(a), screen({midX, a.y, 0}), screen({midX, b.y, 0}), screen(b)};
}

}  // namespace automation
