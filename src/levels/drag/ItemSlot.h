#pragma once
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace engine {
struct Sprite;
}
class BonusLevelManager1;
class BonusLevelManager2;
class ShadowLevelManager;
class HalfLevelManager;

// A drop target of the drag levels. Its type says which level it serves; it reads the numbers
// out of the names of the slot and the dropped piece, asks that level whether the drop is
// right, and then applies the level's success step or plays the refusal mark where the drag
// copy was let go.
class ItemSlot : public engine::ComponentT<ItemSlot>, public engine::IDropHandler {
public:
    const char* TypeName() const override { return "ItemSlot"; }
    bool UsesUpdate() const override { return false; }

    void OnDrop(engine::PointerEventData& e) override;
    // The refusal mark at world position p: grows for 0.4 s, then fades out in 0.1 s and goes.
    void FailedAni(engine::Vector3 p);

    // '3' second bonus level, '4' shadow level, '5' half level, anything else the first bonus level.
    char16_t type = 0;
    const engine::Sprite* failedSprite = nullptr;
    BonusLevelManager1* bonusScript = nullptr;
    BonusLevelManager2* bonusScript2 = nullptr;
    ShadowLevelManager* shadowScript = nullptr;
    HalfLevelManager* halfScript = nullptr;

    // Colour and size of the refusal mark.
    static constexpr engine::Color kFailedColor{0.8784f, 0.0862f, 0.0392f, 1};
    static constexpr float kFailedSize = 150;

private:
    // A drop taken or turned away: heard, and the slot shakes at a refusal.
    void Accept(engine::GameObject* dragged);
    void Refuse(engine::GameObject* dragged);
    void DropSecondBonus(engine::GameObject* dragged, const std::string& pieceName);
    void DropFirstBonus(engine::GameObject* dragged, const std::string& pieceName, const std::string& parentName);
};
