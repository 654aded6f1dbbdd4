/*
 * Runs image fades as tweens that move a progress value from 0 to 1 and turn it into alpha. Each
 * call creates one FadeRecord, shared by the tween's callbacks, and a temporary child that those
 * callbacks remove. Images and objects can vanish while a tween waits or runs, so the callbacks
 * check an ObjRef before they touch them.
 */
#include "levels/drag/ImageDOCrossfade.h"

#include <memory>

#include "engine/UI.h"
#include "engine/World.h"

using namespace engine;

namespace {
// What one running fade or crossfade shares between its tween steps.
struct FadeRecord {
    float progress = 0;
    // A bare pointer, so the callbacks use it only after the reference to its game object has
    // proved alive.
    Image* image = nullptr;
    ObjRef childImage;
    ObjRef o;
    const Sprite* to = nullptr;
    std::function<void()> OnComplete;
};

Image* ChildImage(const FadeRecord& r) {
    GameObject* c = r.childImage.Get();
    return c ? c->GetComponent<Image>() : nullptr;
}
}  // namespace

float ImageDOCrossfade::GetAlpha(const Image* image) { return image->color.a; }

void ImageDOCrossfade::SetAlpha(Image* image, float alpha) { image->color.a = alpha; }

Image* ImageDOCrossfade::CreateTempChildImage(Image* image) {
    World& w = *World::Current();
    GameObject* child = w.Create("TempCloneChild", image->gameObject());
    auto* rect = child->AddComponent<RectTransform>();
    child->SetLocalScale({1, 1, 1});
    // Anchors at the parent's corners with no extra size stretch the child over the whole image,
    // and it follows when the image is resized.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->SetAnchoredPosition({0, 0});
    auto* img = child->AddComponent<Image>();
    // Both pictures must fit their area by the same rule, or the shape would jump when the child
    // is removed.
    img->preserveAspect = image->preserveAspect;
    return img;
}

// Called on completion and on kill alike; going through the reference lets it skip a child that is
// already gone.
void ImageDOCrossfade::RemoveTempChildImage(ObjRef childImage) {
    if (GameObject* c = childImage.Get()) World::Current()->Destroy(c);
}

TweenRef ImageDOCrossfade::DOFadeEEE(Image* image, float duration, GameObject* o, float delay,
                                     std::function<void()> OnComplete) {
    // The record must outlive this call, so the callbacks hold it by shared pointer.
    auto rec = std::make_shared<FadeRecord>();
    rec->image = image;
    Image* child = CreateTempChildImage(image);
    SetAlpha(child, 0);
    rec->childImage = child->gameObject()->Ref();
    rec->o = o ? o->Ref() : ObjRef{};
    rec->OnComplete = std::move(OnComplete);
    ObjRef imageObj = image->gameObject()->Ref();
    TweenRef t = TweenFloat(
        rec.get(), image->gameObject(), [rec] { return rec->progress; },
        [rec, imageObj](float v) {
            rec->progress = v;
            if (imageObj.Get()) SetAlpha(rec->image, 1 - v);
        },
        1.f, duration);
    t.SetDelay(delay)
        .OnComplete([rec, imageObj] {
            if (imageObj.Get()) SetAlpha(rec->image, 0);
            RemoveTempChildImage(rec->childImage);
            // The target may have been destroyed during the fade by its owner, such as a level
            // being cleared.
            if (GameObject* target = rec->o.Get()) World::Current()->Destroy(target);
            if (rec->OnComplete) rec->OnComplete();
        })
        .OnKill([rec] { RemoveTempChildImage(rec->childImage); });
    return t;
}

TweenRef ImageDOCrossfade::DOCrossfadeImage(Image* image, const Sprite* to, float duration,
                                            std::function<void()> OnComplete) {
    auto rec = std::make_shared<FadeRecord>();
    rec->image = image;
    rec->to = to;
    Image* child = CreateTempChildImage(image);
    // Transparent from the start, or the new picture would cover the old one during the wait.
    SetAlpha(child, 0);
    child->sprite = to;
    rec->childImage = child->gameObject()->Ref();
    rec->OnComplete = std::move(OnComplete);
    ObjRef imageObj = image->gameObject()->Ref();
    TweenRef t = TweenFloat(
        rec.get(), image->gameObject(), [rec] { return rec->progress; },
        [rec, imageObj](float v) {
            rec->progress = v;
            if (!imageObj.Get()) return;
            // The two alphas add up to 1: at v = 0.25 the old picture has 0.75 and the new one
            // 0.25.
            SetAlpha(rec->image, 1 - v);
            if (Image* c = ChildImage(*rec)) SetAlpha(c, v);
        },
        1.f, duration);
    t.SetDelay(0.4f)
        .OnComplete([rec, imageObj] {
            if (imageObj.Get()) {
                // The image takes over the new sprite and the child's alpha before the child is
                // removed, so the change cannot be seen. If the child is already gone, the image
                // becomes fully opaque.
                rec->image->sprite = rec->to;
                Image* c = ChildImage(*rec);
                SetAlpha(rec->image, c ? GetAlpha(c) : 1.f);
            }
            RemoveTempChildImage(rec->childImage);
            if (rec->OnComplete) rec->OnComplete();
        })
        .OnKill([rec] { RemoveTempChildImage(rec->childImage); });
    return t;
}
