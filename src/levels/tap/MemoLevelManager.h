#pragma once
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"

// The memory level: three pictures dealt face down in pairs onto the shared field "Memo3_3"; two
// turned cards with the same picture vanish, two different ones turn back. Never fails.
class MemoLevelManager : public engine::ComponentT<MemoLevelManager> {
public:
    const char* TypeName() const override { return "MemoLevelManager"; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The field may stand otherwise on a turned screen: the tutorial's pointer follows.
    void AfterScreenResize() override;

    // The three pictures of this level, one pair of cards each (scene data).
    std::vector<const engine::Sprite*> emojies;

    // State.
    bool checking = false;
    engine::ObjRef currentField;
    std::vector<int32_t> perm;  // picture index of each card, by the card's child place
    bool tutor = false;
    int32_t lost = 0;
    engine::ObjRef tutorP1;
    engine::ObjRef tutorP2;
    engine::ObjRef curSmile1;
    engine::ObjRef curSmile2;

    // Hides the field and forgets the deal.
    void Clear();
    // Shows the field, deals, and starts the tutorial when due.
    void Init();
    void Restart();
    void InitPlaces();
    // Cyclic shuffle in place: every entry leaves its place.
    static void Shuffle(std::vector<int32_t>& a);
    void DoTutor();
    // Compares the two turned cards (0.7 s after the second was turned).
    void Check();
    // The vanishing animation of a card of a found pair.
    void Jump(engine::GameObject* smile);

private:
    // Whether the two cards show the same picture, by their places in the field.
    bool SamePicture(const engine::GameObject* c1, const engine::GameObject* c2) const;
};
