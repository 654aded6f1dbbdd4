/*
 * Tries the kind solvers in turn until one recognises the level's component, and turns two world
 * points into the four-point screen path of a drag.
 */
#include "automation/AutoplayKinds.h"
#include "automation/ScreenSpace.h"
#include "engine/Camera.h"
#include "engine/World.h"

using namespace engine;

namespace automation {

SolveResult SolveLevel(World& world, GameObject* level, bool wrong, Random& rng, AutoMove& move) {
    using Solver = SolveResult (*)(World&, GameObject*, bool, Random&, AutoMove&);
    static const Solver solvers[] = {SolveLines, SolveDrag, SolveTap};
    for (Solver s : solvers) {
        const SolveResult r = s(world, level, wrong, rng, move);
        // Wait also ends the search, since only Unknown says that the level belongs to another
        // kind.
        if (r != SolveResult::Unknown) return r;
    }
    return SolveResult::Unknown;
}

std::vector<Vector2> WorldPath(World& world, Vector3 a, Vector3 b) {
    const Camera* cam = world.MainCamera();
    auto screen = [&](Vector3 p) {
        const Vector2 s = cam ? cam->WorldToScreenPoint(p) : p.xy();
        return FromEngineScreen(s, world.screenHeight);
    };
    // For a at (-2, 1) and b at (2, -1) midX is 0, so the corners are (0, 1) and (0, -1).
    const float midX = (a.x + b.x) / 2;
    return {screen(a), screen({midX, a.y, 0}), screen({midX, b.y, 0}), screen(b)};
}

}  // namespace automation
