/*
 * Sets the main camera's orthographic size from the screen's aspect ratio.
 */
#include "presentation/CameraSize.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/World.h"

void CameraSize::SetCameraSize() {
    engine::Camera* cam = world().MainCamera();
    if (!cam) return;
    GameAspect = GameWidth / GameHeight;
    const float a = cam->Aspect();
    ScreenWidth = GameWidth;
    ScreenHeight = GameWidth / a;
    ScreenAspect = a;
    // A width of 3 at aspect 0.5625 gives 3 / 0.75 = 4.
    cam->orthographicSize = ScreenWidth / std::sqrt(a);
}
