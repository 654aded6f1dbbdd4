#pragma once
#include <functional>

#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

// Fades and crossfades of UI images, each through a temporary child image laid over the image
// and removed when its tween ends.
class ImageDOCrossfade {
public:
    // Fades the image out after delay, then destroys o (if any) and calls OnComplete.
    static engine::TweenRef DOFadeEEE(engine::Image* image, float duration, engine::GameObject* o, float delay,
                                      std::function<void()> OnComplete);
    // Blends the image from its sprite to `to` after a fixed 0.4 s wait.
    static engine::TweenRef DOCrossfadeImage(engine::Image* image, const engine::Sprite* to, float duration,
                                             std::function<void()> OnComplete);
    static float GetAlpha(const engine::Image* image);
    static void SetAlpha(engine::Image* image, float alpha);

private:
    static engine::Image* CreateTempChildImage(engine::Image* image);
    static void RemoveTempChildImage(engine::ObjRef childImage);
};
