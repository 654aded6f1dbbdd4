#include "automation/Autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "automation/Dump.h"
#include "automation/Script.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/platform/Services.h"
#include "progression/DailyPuzzle.h"
#include "progression/MainManager.h"
#include "progression/StoredKeys.h"
#include "scene/GameScene.h"

using namespace engine;

namespace automation {

namespace {

// How often the scene is looked at while there is nothing to do.
constexpr double kWaitSeconds = 0.05;

bool Shown(const GameObject* o) { return o && o->ActiveInHierarchy(); }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsInside(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// The first active object in the subtree (depth first) that satisfies pred.
const GameObject* FindActive(const GameObject* root, const std::function<bool(const GameObject*)>& pred) {
    if (!root || !root->ActiveSelf()) return nullptr;
    if (pred(root)) return root;
    for (const GameObject* c : root->Children())
        if (const GameObject* f = FindActive(c, pred)) return f;
    return nullptr;
}

}  // namespace

Autoplayer::Autoplayer(World& world, Config config) : world_(world), config_(config), rng_(config.seed) {
    startStored_ = StoredLevels();
    CountLevelReports();
    completedAtStart_ = completed_;
    failedAtStart_ = failed_;
    lastProgress_ = world_.timeExact();
}

int Autoplayer::StoredLevels() const {
    // Read as the game reads them, without writing: a bad stored value is the game's to mend.
    Settings& s = world_.settings();
    int sum = 0;
    for (const stored::Key& k : {stored::kSaveLevel, stored::kSaveBonusLevel, stored::kSaveValentine})
        sum += stored::Clamp(k, s.Get(k.name));
    return sum;
}

void Autoplayer::CountLevelReports() {
    const std::vector<ServiceRecord>& calls = world_.services().publishing.calls;
    for (; callsSeen_ < calls.size(); ++callsSeen_) {
        completed_ += calls[callsSeen_].name == "LevelCompleted";
        failed_ += calls[callsSeen_].name == "LevelFailed";
    }
}

bool Autoplayer::Clickable(const GameObject* control) const {
    if (!Shown(control)) return false;
    const Button* b = control->GetComponent<Button>();
    if (!b || !b->interactable || !b->IsLive()) return false;
    // Only what a finger would really hit there: nothing may cover the control.
    return IsInside(world_.events().Hit(control->Position().xy()), control);
}

bool Autoplayer::TapControl(const GameObject* control, AutoMove& move) const {
    if (!Clickable(control)) return false;
    move.kind = AutoMove::Kind::Tap;
    move.points = {ScreenPositionOf(world_, *control)};
    return true;
}

bool Autoplayer::Decide(AutoMove& move) {
    MainManager* mm = MainManager::_instance;
    if (!mm) return false;
    move = AutoMove{};

    // Anything with a close control (settings, the rating prompt, thank-you, a video overlay) is
    // closed first: it may cover the controls below.
    auto closes = [&](const GameObject* o) {
        const Button* b = o->GetComponent<Button>();
        if (!b || !Clickable(o)) return false;
        const std::string name = Lower(o->name), action = Lower(b->action);
        return name.find("close") != std::string::npos || action.find("close") != std::string::npos;
    };
    for (const Canvas* canvas : world_.RootCanvases())  // controls live on the canvases only
        if (const GameObject* c = FindActive(canvas->gameObject(), closes)) return TapControl(c, move);
    if (Shown(mm->ratingPanel)) return false;  // its close control comes with its pop-in

    // The outcome controls: next (or "no, thanks" instead of a video), restart after a fail.
    if (TapControl(mm->nextButton, move) || TapControl(mm->noThanksAd, move)) return true;
    if (Shown(mm->adNextButton) || Shown(mm->adNextButton2)) return false;  // "no, thanks" comes soon
    if (TapControl(mm->restartButton, move)) return true;

    // The bonus offer is declined.
    if (Shown(mm->bonusLevelPanel))
        return TapControl(mm->bonusLevelPanel->Find("NoThanks"), move);

    // The daily puzzle first, through its control, once a level is on screen.
    if (config_.daily && !dailyDone_ && !dailyOpened_) {
        DailyPuzzle* d = DailyPuzzle::_instance;
        if (d && !d->Playing()) return mm->Playing() && TapControl(d->control, move);
    }

    GameObject* level = mm->curLevelObj;
    if (!Shown(level) || Shown(mm->darkPanel)) return false;
    // Its win is stored already (the counters stored equal the ones in play): nothing to add.
    // Counters at their ceiling stay equal; until something is stored there, play on.
    if (StoredLevels() == mm->GetFullNumer() && StoredLevels() != startStored_) return false;
    const bool wrong = config_.mistakes > 0 && rng_.Value() < config_.mistakes;
    switch (SolveLevel(world_, level, wrong, rng_, move)) {
        case SolveResult::Move:
            ++moves_;
            if (move.wrong) ++wrongMoves_;
            return true;
        case SolveResult::Wait: return false;
        case SolveResult::Unknown: {
            const std::string kind = LevelKindOf(level);
            failure_ = "autoplay: cannot play " + (kind.empty() ? level->name : kind) + " levels yet (level " +
                       std::to_string(mm->GetFullNumer()) + ", " + level->Path() + ")";
            return false;
        }
    }
    return false;
}

void Autoplayer::Think(ScriptPlayer& player) {
    if (done_ || Failed() || !enabled) return;
    const double now = world_.timeExact();
    if (!player.Idle()) {
        busy_ = true;
        return;
    }
    if (busy_) {
        busy_ = false;
        readyAt_ = now + config_.thinkSeconds;
    }
    if (now + 1e-6 < readyAt_) return;
    AutoMove move;
    if (!Decide(move)) {
        readyAt_ = now + kWaitSeconds;  // look again a little later
        return;
    }

    ScriptCommand c;
    c.time = 0;  // due at once; the player runs them in order, one pointer event a frame
    if (move.kind == AutoMove::Kind::Tap || move.points.size() < 2) {
        c.kind = ScriptCommand::Kind::Tap;
        c.from = c.to = move.points.at(0);
        player.Add(c);
    } else {
        c.kind = ScriptCommand::Kind::Down;
        c.from = move.points[0];
        player.Add(c);
        c.kind = ScriptCommand::Kind::Move;
        for (size_t i = 1; i < move.points.size(); ++i) {
            const Vector2 a = move.points[i - 1], b = move.points[i];
            const int steps = std::max(3, static_cast<int>(std::ceil((b - a).Length() / config_.dragPixelsPerFrame)));
            for (int k = 1; k <= steps; ++k) {
                c.from = a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
                player.Add(c);
            }
        }
        c.kind = ScriptCommand::Kind::Up;
        c.from = move.points.back();
        player.Add(c);
    }
    busy_ = true;
}

void Autoplayer::Observe() {
    if (done_ || Failed()) return;
    const double now = world_.timeExact();
    // A win counts when its next control is pressed: the level is reported completed then, which
    // also holds when the stored counters are at their ceiling and cannot grow.
    CountLevelReports();
    const int won = completed_ - completedAtStart_;
    if (won > wins_) {
        wins_ = won;
        lastProgress_ = now;
        failedSinceWin_ = failed_;
    }
    MainManager* mm = MainManager::_instance;
    if (config_.daily && !dailyDone_) {
        DailyPuzzle* d = DailyPuzzle::_instance;
        if (!d) {
            failure_ = "autoplay: the scene has no daily puzzle";
            return;
        }
        if (d->Playing()) {
            dailyOpened_ = true;
        } else if (d->Standing().done) {
            // Its win came back to the main level, or today's was won before this run.
            if (!dailyOpened_) world_.log.Write("autoplay: today's daily puzzle is won already");
            dailyDone_ = true;
            lastProgress_ = now;
        } else if (dailyOpened_) {
            dailyOpened_ = false;  // left without a win: open it again
        }
    }
    if ((!config_.daily || dailyDone_) && wins_ >= config_.wins) {
        done_ = true;
        return;
    }
    GameObject* level = mm ? mm->curLevelObj : nullptr;
    auto stuckOn = [&] {
        return "level " + std::to_string(mm ? mm->GetFullNumer() : -1) + " (" +
               (level ? LevelKindOf(level) : std::string("no level")) + ")";
    };
    // Every move wrong: a level with a wrong move to make fails again on every try.
    if (config_.mistakes >= 1 && failed_ - std::max(failedSinceWin_, failedAtStart_) >= 2) {
        failure_ = "autoplay: with every move wrong (--mistakes 1) no level can be won; failed twice on " + stuckOn();
        return;
    }
    if (!enabled) {
        lastProgress_ = now;
        return;
    }
    if (config_.stuckSeconds > 0 && now - lastProgress_ > config_.stuckSeconds)
        failure_ = "autoplay: no level won in " + std::to_string(static_cast<int>(config_.stuckSeconds)) +
                   " s of game time; stuck on " + stuckOn();
}

}  // namespace automation
