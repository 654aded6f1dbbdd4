#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "progression/LevelInterfaces.h"

namespace engine {
struct Sprite;
}

// The first bonus level: sort pictures into two groups. Each place starts with its group's
// sample; the pictures come one at a time into the item slot in random order and are dragged
// into the place of their group. When both places hold their group's count, the level checks:
// all right wins, a picture in the wrong place fails, and the restart deals afresh.
class BonusLevelManager1 : public engine::ComponentT<BonusLevelManager1>, public IRestartableLevel {
public:
    const char* TypeName() const override { return "BonusLevelManager1"; }
    void OnEnable() override;
    void OnDisable() override;
    // A turned screen lays the board out anew: a tutorial's pointer shows the same move there.
    void AfterScreenResize() override;
    // The completion test.
    void Update() override;

    // Removes the placed pieces and the samples and hides the board.
    void Clear();
    void Init();
    // Builds the queue of pieces to present ("f1", "s2", ...).
    void InitPerms();
    // Puts the two samples into their places.
    void InitPlaces();
    // Presents the next piece in the item slot, if any is left.
    void UpdateItemSlot();
    // Called after a fail: the same level dealt again.
    void Restart() override;

    // Scene data, one list per group: entry 0 is the sample, 1 onward the pictures to sort.
    std::vector<const engine::Sprite*> emojies1;
    std::vector<const engine::Sprite*> emojies2;
    engine::GameObject* BonusField = nullptr;

    // Size of a presented piece and of the area around it that catches the finger.
    static constexpr float kPieceSize = 145;
    static constexpr float kTouchSize = 165;

private:
    void Shuffle(std::vector<std::string>& a);
    void DoTutor();
    void Check();

    engine::GameObject* place1 = nullptr;
    engine::GameObject* place2 = nullptr;
    engine::GameObject* itemSlot = nullptr;
    std::vector<std::string> perm;
    int32_t curIdx = 0;
    bool end = false;
    bool tutor = false;
};
