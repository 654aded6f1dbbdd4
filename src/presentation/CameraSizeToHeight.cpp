/*
 * Sets the camera's orthographic size, which is half the view's height, once: 100 pixels at 100
 * per unit give 0.5.
 */
#include "presentation/CameraSizeToHeight.h"

#include "engine/Camera.h"

void CameraSizeToHeight::CalculateSize() {
    if (!calculateSize) return;
    auto* cam = gameObject()->GetComponent<engine::Camera>();
    if (!cam) return;
    const float num = spriteHeight * sizeMultiplier;
    const float den = pixelPerUnit + pixelPerUnit;
    cam->orthographicSize = num / den;
    calculateSize = false;
}
