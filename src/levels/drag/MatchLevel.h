#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace engine {
struct Sprite;
}

// What the shadow and half levels share: three pieces dropped on the three shared slots, shown
// in a cyclic order so that no slot waits for the piece with its own number. Each level says what
// the pieces and slots show; the dealing, matching, winning and tutorial finger are the same.
class MatchLevel : public engine::Component {
public:
    bool UsesUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    // A turned screen lays the board out anew: a tutorial's pointer shows the same move there.
    void AfterScreenResize() override;

    // Deals the pictures onto the shared pieces and slots and rewrites everything in them.
    void InitItems();
    // Whether piece y belongs on slot x (both 1 to 3).
    virtual bool Check(int x, int y);
    // Piece x was matched: its container goes, and the third match wins.
    void Found(int x);
    void Init();

protected:
    // The bonus level index whose first play shows the tutorial finger.
    virtual int TutorBonusLevel() const = 0;
    // Whether the scene gave the level its three pictures.
    virtual bool HasPictures() const = 0;
    // What piece k (0 to 2) shows.
    virtual const engine::Sprite* PieceSprite(int k) const = 0;
    // Makes a slot wait for picture p (0 to 2).
    virtual void DressSlot(engine::GameObject& slot, int p) = 0;

    std::vector<int> perm;  // slot J waits for picture perm[J-1]

private:
    void Shuffle(std::vector<int>& a);
    void DoTutor();

    engine::GameObject* item1 = nullptr;
    engine::GameObject* item2 = nullptr;
    engine::GameObject* item3 = nullptr;
    engine::GameObject* shadow1 = nullptr;
    engine::GameObject* shadow2 = nullptr;
    engine::GameObject* shadow3 = nullptr;
    engine::GameObject* dragDrop1 = nullptr;
    engine::GameObject* dragDrop2 = nullptr;
    engine::GameObject* dragDrop3 = nullptr;
    int32_t cnt = 0;
    bool IsWin = false;
    bool tutor = false;
};
