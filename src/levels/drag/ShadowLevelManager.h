#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace engine {
struct Sprite;
}

// The shadow-matching level: three pictures as pieces and their dark silhouettes in the three
// shared slots in another order; each picture dropped on its own silhouette lights it up.
// Won when all three are matched; it cannot be lost.
class ShadowLevelManager : public engine::ComponentT<ShadowLevelManager> {
public:
    const char* TypeName() const override { return "ShadowLevelManager"; }
    bool UsesUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // Deals the pictures onto the shared pieces and slots and rewrites everything in them.
    void InitItems();
    // Whether piece y belongs on slot x (both 1 to 3).
    bool Check(int x, int y);
    // Piece x was matched: its container goes, and the third match wins.
    void Found(int x);
    void Init();

    // Scene data: the first three are the level's pictures.
    std::vector<const engine::Sprite*> emojies;

private:
    void Shuffle(std::vector<int>& a);
    void DoTutor();

    std::vector<int> perm;  // slot J shows emojies[perm[J-1]]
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
