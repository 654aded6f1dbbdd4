#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/Texts.h"
#include "engine/Object.h"
#include "progression/DailyRecord.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

// The daily puzzle: one level a day, beside the main sequence, chosen from the date (DailyRule.h)
// and the player's place in the game, and its HUD control, which shows whether today's is done
// and the streak, opens the puzzle and, while it is played, leads back to the main level.
//
// Which level: the kind of the day in the table of kinds, and of that kind's levels the one
// Step(day) levels on from the next the main sequence would start (a little harder than the
// level being played). It is fixed in the store when it is first opened, so a try again later
// that day, after progress in the main sequence or a restart, meets the same level.
class DailyPuzzle : public engine::ComponentT<DailyPuzzle> {
public:
    static DailyPuzzle* _instance;

    const char* TypeName() const override { return "DailyPuzzle"; }
    ~DailyPuzzle() override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The control's action: opens today's puzzle while a level is being played; when it is done
    // says so; while the puzzle is on screen goes back to the main level.
    void Tap();
    void Open();
    void Back();

    // Called by the outcome flow: the puzzle on screen was won (stores the day, once).
    void Won();
    // Called once the main level is back.
    void Returned();

    // Today's level object, or null when the scene has no level.
    engine::GameObject* Level();
    // The level chosen so far, without choosing (for dumps, which never write the store).
    const engine::GameObject* ChosenLevel() const { return level_; }
    int32_t Today();
    daily::Standing Standing();
    // The kind (its level component's type) and the 1-based number of the level among its kind.
    std::string KindName();
    int LevelNumber();
    bool Playing() const;

    // Scene data.
    int32_t today = -1;               // the day number given (--today); < 0: the local date
    std::vector<std::string> kinds;   // the table of kinds, in its order
    std::function<std::string(const engine::GameObject*)> kindOf;  // a level object's kind
    engine::GameObject* control = nullptr;
    engine::Image* icon = nullptr;
    const engine::Sprite* dailySprite = nullptr;
    const engine::Sprite* backSprite = nullptr;
    engine::GameObject* doneBadge = nullptr;
    engine::GameObject* streakBadge = nullptr;
    engine::Text* streakText = nullptr;
    engine::GameObject* winStreak = nullptr;  // the line under the win banner
    engine::Text* winStreakText = nullptr;
    engine::GameObject* note = nullptr;       // a short message at the top of the field
    engine::Text* noteText = nullptr;

private:
    engine::GameObject* Choose();
    void Pin(engine::GameObject* level);
    void ShowNote(const std::string& id, content::TextArgs args = {});
    void Refresh();

    engine::GameObject* level_ = nullptr;
    std::array<int64_t, 4> chosenFrom_{};
    int32_t openedDay_ = -1;
    int32_t localDay_ = -1;
    double localCheckedAt_ = 0;
    double noteUntil_ = -1;
    double switchedAt_ = -1;  // when the control last opened the puzzle or led back
    bool wonNow_ = false;
};
