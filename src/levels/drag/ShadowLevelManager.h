#pragma once
#include <vector>

#include "levels/drag/MatchLevel.h"

// The shadow-matching level: three pictures as pieces and their dark silhouettes in the three
// shared slots in another order; each picture dropped on its own silhouette lights it up.
// Won when all three are matched; it cannot be lost.
class ShadowLevelManager : public engine::ComponentT<ShadowLevelManager, MatchLevel> {
public:
    const char* TypeName() const override { return "ShadowLevelManager"; }
    bool Check(int x, int y) override;

    // Scene data: the first three are the level's pictures.
    std::vector<const engine::Sprite*> emojies;

protected:
    int TutorBonusLevel() const override { return 2; }
    bool HasPictures() const override { return emojies.size() >= 3; }
    const engine::Sprite* PieceSprite(int k) const override { return emojies[static_cast<size_t>(k)]; }
    void DressSlot(engine::GameObject& slot, int p) override;
};
