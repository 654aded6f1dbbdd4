#pragma once
#include <vector>

#include "levels/drag/MatchLevel.h"

// The half-matching level: the slots show the left halves of three pictures, the pieces their
// right halves in another order; a right half dropped on its left half completes the picture.
// Won when all three are matched; it cannot be lost.
class HalfLevelManager : public engine::ComponentT<HalfLevelManager, MatchLevel> {
public:
    const char* TypeName() const override { return "HalfLevelManager"; }

    // The whole picture for slot x.
    const engine::Sprite* Replacement(int x);

    // Scene data, aligned by index: fullEmojis[i] is made of firstHalfs[i] and lastHalfs[i].
    std::vector<const engine::Sprite*> fullEmojis;
    std::vector<const engine::Sprite*> firstHalfs;
    std::vector<const engine::Sprite*> lastHalfs;

protected:
    int TutorBonusLevel() const override { return 5; }
    bool HasPictures() const override {
        return fullEmojis.size() >= 3 && firstHalfs.size() >= 3 && lastHalfs.size() >= 3;
    }
    const engine::Sprite* PieceSprite(int k) const override { return lastHalfs[static_cast<size_t>(k)]; }
    void DressSlot(engine::GameObject& slot, int p) override;
};
