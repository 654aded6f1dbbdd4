#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "progression/LevelInterfaces.h"

// The constructor level: a main picture on the shared field "Constuctor" and candidate pieces; the
// player picks two, and wins when they are the two answer pieces in either order. Fails otherwise
// and is restarted in place.
class ConstructorLevelManager : public engine::ComponentT<ConstructorLevelManager>, public IRestartableLevel {
public:
    // True at program start; false once the first constructor tutorial has started, so the first
    // constructor level of every run shows it. Tests set it back.
    static bool isFirst;

    const char* TypeName() const override { return "ConstructorLevelManager"; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The field may stand otherwise on a turned screen: the tutorial's pointer follows.
    void AfterScreenResize() override;

    // A pick's ring says only "chosen"; green is kept for the verdict, as everywhere else.
    static constexpr engine::Color kPickedColor = engine::Color::Rgb255(186, 164, 255);
    static constexpr engine::Color kRightColor = engine::Color::Rgb255(120, 222, 96);

    // Scene data.
    const engine::Sprite* mainEmoji = nullptr;
    std::vector<const engine::Sprite*> emojies;  // one per piece, in the field's child order
    std::string answer1;                          // names of the two answer pieces
    std::string answer2;

    // State.
    engine::ObjRef currentField;
    bool tutor = false;
    engine::ObjRef tutorP1;
    engine::ObjRef curSmile1;
    engine::ObjRef curSmile2;
    bool checking = false;

    // Hides the field.
    void Clear();
    // Dresses the field and starts the tutorial when due.
    void Init();
    void Restart() override;
    void InitTutor();
    // After a first pick, leads the pointer to the other answer piece.
    void UpdateTutor();
    // The pick animation of a piece.
    void Jump(engine::GameObject* smile);
    // Win or fail after the second pick.
    void Check();
};
