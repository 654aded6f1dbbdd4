#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
struct Sprite;
}

// The second bonus level: the item slot shows a row of three pictures and the player drags the
// answer picture that continues it into the slot. A right answer joins the row and the row
// blends into the next one; after three rows the level is won. It cannot be lost.
class BonusLevelManager2 : public engine::ComponentT<BonusLevelManager2> {
public:
    const char* TypeName() const override { return "BonusLevelManager2"; }
    void OnEnable() override;
    // The row's "?" hides while an answer copy covers it (it would show through the fading copy).
    void Update() override;
    void OnDisable() override;
    // A turned screen lays the board out anew: a tutorial's pointer shows the same move there.
    void AfterScreenResize() override;

    // Empties the item slot (row invisible, answer copy gone) and hides it.
    void Clear();
    void Init();
    // Shuffles the answers onto the three answer pictures.
    void InitPlaces();
    // Moves to the next row, or wins after the third.
    void UpdateItemSlot();
    // Whether the answer picture of that name continues the row shown now.
    bool CheckName(const std::string& nameS);
    void Restart();

    // Scene data, one list of four per row: entries 0-2 are shown, entry 3 continues them.
    std::vector<const engine::Sprite*> emojies1;
    std::vector<const engine::Sprite*> emojies2;
    std::vector<const engine::Sprite*> emojies3;

    // How long the row blends into the next, and when and how fast the taken answer fades.
    static constexpr float kCrossfade = 0.8f;
    static constexpr float kCopyFadeDelay = 0.3f;
    static constexpr float kCopyFade = 0.8f;

private:
    void FreeSmile();
    void Shuffle(std::vector<int>& a);
    void DoTutor();
    void NextRow(const std::vector<const engine::Sprite*>& row);

    engine::GameObject* bonusField = nullptr;
    std::vector<engine::GameObject*> places;
    engine::GameObject* itemSlot = nullptr;
    std::vector<int> perm;  // answer picture j shows the answer of row perm[j] + 1
    int32_t curIdx = 0;
    bool end = false;
    bool tutor = false;
};
