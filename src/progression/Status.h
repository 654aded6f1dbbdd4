#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Settings;
class World;
class Image;
class Text;
struct Sprite;
}  // namespace engine

// The IQ status panel: a title from a ladder of 30 with a percentage within it. The stored
// "numStatus" and "perCurStatus" are the truth; the panel re-reads them at every raise and showing.
class Status : public engine::ComponentT<Status> {
public:
    Status();
    const char* TypeName() const override { return "Status"; }
    void Update() override;
    void Remap(const engine::CloneMap& map) override;

    // Raises the status: by addProcents when revard, else by the win raise of the ladder.
    void AddStatus(int32_t addProcents, bool revard);
    // Shows the stored status without changing it.
    void ShowStatus();
    // The promotion to the next title, started by the frame step when the fill shows 100.
    void NewStatus();
    // A promotion is due (the fill is on its way to full) or being shown (the picture grows, the
    // new title and "New title!" pop in), on a panel that is shown. Controls that leave the
    // panel wait for it, so a quick press never skips the moment.
    bool Promoting() const;
    // The win raise for a title index: 10, 5 or 1 percent.
    static int32_t WinRaise(int32_t titleIndex);
    // A win stores its counters at once but its status raise only with the win screen; this key
    // marks a raise owed in between, so a run that ends there pays it at the next start.
    static constexpr const char* kPendingRaiseKey = "pendingWinIQ";
    static void MarkWinRaiseOwed(engine::Settings& s);
    // Stores a raise that an ended run owed (capped at 100, the promotion follows on showing).
    static void PayOwedWinRaise(engine::World& w);

    // A promotion was already started for the fill now shown; cleared by every raise.
    bool newStatus = false;
    // The last raise reached 100 percent; the outcome flow waits longer before the next control.
    static bool morethan100;

    engine::Image* _curImageStatus = nullptr;
    engine::Text* _curTextStatus = nullptr;
    engine::Text* _curPerStatus = nullptr;
    engine::Image* _curFillInd = nullptr;
    // Announce a promotion (optional): a "New title!" label popping with the new title, and a
    // golden bar drawn over the fill that keeps the bar full under the old title and drains
    // once the new one shows (the fill itself follows the rules: 0 at once).
    engine::GameObject* newTitle = nullptr;
    engine::Image* shine = nullptr;
    static constexpr float kDrainSeconds = 0.4f;
    std::vector<const engine::Sprite*> _emojiStatus;
    std::vector<std::string> _textStatus;  // text ids of the titles

private:
    enum class Moment { None, Due, Showing };
    Moment moment_ = Moment::None;
    int momentRun_ = 0;  // tells a stale tween completion from the promotion now shown
    void MomentOver(int run);
    void Show(int32_t index, int32_t percent);
    void KeepBarFull();
    void Announce(int run);
};
