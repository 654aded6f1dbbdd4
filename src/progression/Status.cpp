/*
 * Paints the IQ panel from two stored numbers, a title index and a percentage, and raises them.
 * AddStatus paints the old values, stores the raised ones at once and lets the fill tween catch
 * up, so the store runs ahead of the picture. Update reads the moving fill back and calls
 * NewStatus when it rounds to 100. NewStatus stores the next title at 0 percent and announces it
 * through a chain of tween completions. moment_ and momentRun_ tie these steps together for
 * Promoting().
 */
#include "progression/Status.h"

#include <algorithm>

#include "engine/Tween.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "progression/MainManager.h"
#include "progression/StoredKeys.h"
#include "presentation/SoundNames.h"
#include "presentation/Words.h"

using namespace engine;

bool Status::morethan100 = false;

// An id's position is the stored title index, so reordering the list would change the title of
// players already on the ladder. The 30 entries match kMaxTitleIndex, 29.
Status::Status()
    : _textStatus{"title.baby",    "title.newbie",   "title.thinker",   "title.student", "title.detective",
                  "title.smart",   "title.cool",     "title.brain",     "title.rock",    "title.king",
                  "title.superstar", "title.lion",   "title.robot",     "title.happy",   "title.crazy",
                  "title.fun",     "title.amazing",  "title.fantastic", "title.lover",   "title.strong",
                  "title.brilliant", "title.alien",  "title.rich",      "title.cowboy",  "title.cheater",
                  "title.hungry",  "title.super",    "title.clap",      "title.fire",    "title.smiling"} {}

// Starting from 0 percent, a title takes 10 wins at index 0 or 1, 20 wins at 2 to 23 and 100 wins
// from 24 on.
int32_t Status::WinRaise(int32_t i) {
    if (i <= 1) return 10;
    if (i <= 23) return 5;
    return 1;
}

bool Status::Promoting() const { return moment_ != Moment::None && IsLive(); }

// Show and NewStatus both advance momentRun_, so a completion carrying run 3 is ignored once the
// counter is at 4 and cannot end a newer moment.
void Status::MomentOver(int run) {
    if (run == momentRun_) moment_ = Moment::None;
}

void Status::Show(int32_t i, int32_t p) {
    // A showing or a raise starts clear of the last promotion's announcement.
    moment_ = p >= 100 ? Moment::Due : Moment::None;
    ++momentRun_;
    if (newTitle) {
        KillTweens(newTitle);
        newTitle->SetActive(false);
    }
    if (shine) {
        KillTweens(shine);
        shine->gameObject()->SetActive(false);
    }
    // An index without a sprite leaves the old picture in place; the title below has its own check
    // because the two lists may differ in length.
    if (_curImageStatus && i >= 0 && i < static_cast<int32_t>(_emojiStatus.size()))
        _curImageStatus->sprite = _emojiStatus[i];
    if (_curPerStatus) {
        SetText(_curPerStatus, "iq.percent", {{"n", std::to_string(p)}});
        // Update may have left the label faded under the golden bar.
        _curPerStatus->color.a = 1;
    }
    if (_curTextStatus && i >= 0 && i < static_cast<int32_t>(_textStatus.size()))
        SetText(_curTextStatus, _textStatus[i]);
    if (_curFillInd) _curFillInd->fillAmount = static_cast<float>(p) / 100.f;
}

void Status::MarkWinRaiseOwed(Settings& s) { s.Set(kPendingRaiseKey, 1); }

// Raises the percentage alone: title 5 at 98 gets 5, is capped at 100 and keeps its index, since
// the step to the next title belongs to NewStatus.
void Status::PayOwedWinRaise(World& w) {
    if (!stored::Present(w, stored::kPendingWinIq)) return;
    const int32_t i = stored::Read(w, stored::kNumStatus);
    const int32_t p = stored::Read(w, stored::kPerCurStatus);
    w.settings().Set("perCurStatus", stored::Add(stored::kPerCurStatus, p, WinRaise(i)));
    w.settings().Delete(kPendingRaiseKey);
}

void Status::AddStatus(int32_t addProcents, bool revard) {
    newStatus = false;
    morethan100 = false;
    Settings& s = world().settings();
    // A win raise settles the owed mark; a reward leaves it, so the win's own raise stays due.
    if (!revard) s.Delete(kPendingRaiseKey);
    const int32_t i = stored::Read(world(), stored::kNumStatus);
    const int32_t p = stored::Read(world(), stored::kPerCurStatus);
    // Has to run before the test below: it sets moment_ from the old percentage and would wipe out
    // the Due set there.
    Show(i, p);
    int32_t q = stored::Add(stored::kPerCurStatus, p, revard ? addProcents : WinRaise(i));
    // Add has already cut the sum at 100, so the excess is dropped: title 0 at 95 plus 10 gives
    // 100, and the next title starts at 0, not 5.
    if (q >= 100) {
        morethan100 = true;
        q = 100;
        moment_ = Moment::Due;
    }
    if (_curFillInd) TweenFill(_curFillInd, static_cast<float>(q) / 100.f, 1.f);
    s.Set("numStatus", i);
    s.Set("perCurStatus", q);
}

void Status::ShowStatus() {
    Show(stored::Read(world(), stored::kNumStatus), stored::Read(world(), stored::kPerCurStatus));
}

void Status::Update() {
    if (!_curFillInd) return;
    // Rounded to the nearest percent, so a fill of 0.996 already counts as 100 and the promotion
    // starts just before the tween ends.
    const int shown = static_cast<int>(_curFillInd->fillAmount * 100.f + 0.5f);
    if (_curPerStatus) {
        SetText(_curPerStatus, "iq.percent", {{"n", std::to_string(shown)}});
        // Over the full bar of a promotion the new title's percentage would read wrong: it comes
        // through as that bar drains.
        const bool over = shine && shine->gameObject()->ActiveSelf();
        _curPerStatus->color.a = over ? std::clamp(1 - shine->fillAmount, 0.f, 1.f) : 1.f;
    }
    if (shown >= 100 && !newStatus) {
        newStatus = true;
        NewStatus();
    }
}

void Status::NewStatus() {
    if (MainManager::_instance) MainManager::_instance->PlayFierStatus();
    world().sound.Play(sfx::kTitle);
    KeepBarFull();
    moment_ = Moment::Showing;
    const int run = ++momentRun_;
    Settings& s = world().settings();
    const int32_t i = stored::Read(world(), stored::kNumStatus);
    // With no further picture j stays at i, so the top title starts again from 0 percent.
    const int32_t j = i + 1 < static_cast<int32_t>(_emojiStatus.size()) ? i + 1 : i;
    if (_curImageStatus) {
        GameObject* pic = _curImageStatus->gameObject();
        Image* image = _curImageStatus;
        TweenLocalScale(pic, {1.5f, 1.5f, 1.5f}, 0.4f).OnComplete([this, pic, image, j, run] {
            if (j >= 0 && j < static_cast<int32_t>(_emojiStatus.size())) image->sprite = _emojiStatus[j];
            if (_curTextStatus && j >= 0 && j < static_cast<int32_t>(_textStatus.size())) SetText(_curTextStatus, _textStatus[j]);
            TweenLocalScale(pic, {1, 1, 1}, 0.2f);
            Announce(run);
        });
    } else {
        Announce(run);
    }
    if (_curFillInd) {
        // A fill tween still running would go on writing values towards 1 over the reset.
        KillTweens(_curFillInd);
        _curFillInd->fillAmount = 0;
    }
    // Stored now rather than in the completion above, so the new title is kept even if the
    // animation never finishes.
    s.Set("numStatus", j);
    s.Set("perCurStatus", 0);
}

void Status::KeepBarFull() {
    // The fill the rules read is 0 from now on; drawn over it, the bar the player filled stays
    // full and golden under the old title, so the promotion never looks like a loss.
    if (!shine) return;
    KillTweens(shine);
    shine->gameObject()->SetActive(true);
    shine->fillAmount = 1;
    shine->color.a = 0.9f;
}

void Status::Announce(int run) {
    // The moment is over once "New title!" has popped in (or at once without it).
    if (newTitle) {
        newTitle->SetActive(true);
        newTitle->SetLocalScale({0.4f, 0.4f, 1});
        // 0.25 s of growing and 0.12 s of settling: the moment ends 0.37 s after this call,
        // slightly before the 0.4 s drain of the golden bar.
        TweenLocalScale(newTitle, {1.15f, 1.15f, 1}, 0.25f).OnComplete([this, o = newTitle, run] {
            TweenLocalScale(o, {1, 1, 1}, 0.12f).OnComplete([this, run] { MomentOver(run); });
        });
    } else {
        MomentOver(run);
    }
    // With the new title shown, the golden bar drains down to the new title's own fill.
    if (shine && shine->gameObject()->ActiveSelf()) {
        GameObject* o = shine->gameObject();
        Image* img = shine;
        const float down = _curFillInd ? _curFillInd->fillAmount : 0.f;
        TweenFill(img, down, kDrainSeconds).OnComplete([o] { o->SetActive(false); });
    }
}

// Points a cloned panel at its own parts: a pointer whose object is in the map moves to the copy,
// one outside the map stays as it was.
void Status::Remap(const CloneMap& map) {
    auto remap = [&map](auto*& c) {
        if (!c) return;
        auto it = map.find(c->gameObject());
        if (it == map.end()) return;
        // decltype(c) is a reference to a pointer; stripping both gives the component type to look
        // up on the copy.
        c = it->second->template GetComponent<std::remove_pointer_t<std::remove_reference_t<decltype(c)>>>();
    };
    remap(_curImageStatus);
    remap(_curTextStatus);
    remap(_curPerStatus);
    remap(_curFillInd);
    remap(shine);
    if (auto it = map.find(newTitle); newTitle && it != map.end()) newTitle = it->second;
}
