#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace engine {
struct Sprite;
}

// The half-matching level: the slots show the left halves of three pictures, the pieces their
// right halves in another order; a right half dropped on its left half completes the picture.
// Won when all three are matched; it cannot be lost.
class HalfLevelManager : public engine::ComponentT<HalfLevelManager> {
public:
    const char* TypeName() const override { return "HalfLevelManager"; }
    bool UsesUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // Deals the halves onto the shared pieces and slots and rewrites everything in them.
    void InitItems();
    // Whether piece y completes slot x (both 1 to 3).
    bool Check(int x, int y);
    // The whole picture for slot x.
    const engine::Sprite* Replacement(int x);
    // Piece x was matched: its container goes, and the third match wins.
    void Found(int x);
    void Init();

    // Scene data, aligned by index: fullEmojis[i] is made of firstHalfs[i] and lastHalfs[i].
    std::vector<const engine::Sprite*> fullEmojis;
    std::vector<const engine::Sprite*> firstHalfs;
    std::vector<const engine::Sprite*> lastHalfs;

private:
    void Shuffle(std::vector<int>& a);
    void DoTutor();

    std::vector<int> perm;  // slot J shows firstHalfs[perm[J-1]]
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
