#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Input.h"
#include "engine/Object.h"

// The one place where the game asks about touches and the primary button. The queries are
// static; an enabled instance in the scene broadcasts every touch through OnTouch each frame.
class InputController : public engine::ComponentT<InputController> {
public:
    using TouchPhase = engine::TouchPhase;
    using Handler = std::function<void(TouchPhase, int32_t, engine::Vector2)>;

    const char* TypeName() const override { return "InputController"; }
    void Update() override;

    // Whether input in the phase is on the game field (a UI selection excludes it unless includeUI).
    static bool IsTouchOnScreen(TouchPhase touchPhase, bool includeUI = false, int touchIndex = -1);
    static bool IsTouchUI();
    static bool IsTouchUIObject(const engine::GameObject* gameObject);
    static int32_t GetTouchIndex(TouchPhase touchPhase);
    static std::vector<int32_t> GetTouchIndexes(TouchPhase touchPhase);
    static engine::Vector2 GetPosition(int index = 0);
    static bool IsHasTouch(int index = 0);
    static bool IsEscapeClicked();

    // Subscribers, invoked in subscription order; Subscribe returns a token for Unsubscribe.
    static int Subscribe(Handler h);
    static void Unsubscribe(int token);
    static void ClearSubscribers();

private:
    static void FindTouch(TouchPhase phase);
};
