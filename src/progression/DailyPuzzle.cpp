#include "progression/DailyPuzzle.h"

#include <array>

#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/Words.h"
#include "progression/DailyRule.h"
#include "progression/MainManager.h"
#include "progression/StoredKeys.h"

using namespace engine;

DailyPuzzle* DailyPuzzle::_instance = nullptr;

namespace {
// How long a note stays up.
constexpr double kNoteSeconds = 2.5;
// The control turns into the way back under the finger that opened the puzzle: a press this soon
// after it changed is the rest of a double tap or click, not a wish to leave.
constexpr double kSwitchGuardSeconds = 0.5;

void Show(GameObject* o, bool v) {
    if (o && o->ActiveSelf() != v) o->SetActive(v);
}
}  // namespace

DailyPuzzle::~DailyPuzzle() {
    if (_instance == this) _instance = nullptr;
}

void DailyPuzzle::Awake() {
    if (!_instance) _instance = this;
}

void DailyPuzzle::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

int32_t DailyPuzzle::Today() {
    if (today >= 0) return today;
    // The local date, looked at once a second: it moves on at midnight while the game runs.
    const double now = world().timeExact();
    if (localDay_ < 0 || now >= localCheckedAt_ + 1 || now < localCheckedAt_) {
        localDay_ = daily::LocalToday();
        localCheckedAt_ = now;
    }
    return localDay_;
}

daily::Standing DailyPuzzle::Standing() { return daily::Read(world(), Today()); }

bool DailyPuzzle::Playing() const {
    const MainManager* mm = MainManager::_instance;
    return mm && mm->aside && level_ && mm->curLevelObj == level_;
}

GameObject* DailyPuzzle::Choose() {
    MainManager* mm = MainManager::_instance;
    if (!mm || kinds.empty() || !kindOf) return nullptr;
    const int32_t day = Today();
    const std::string& kind = kinds[static_cast<size_t>(daily::KindSlot(day, static_cast<int>(kinds.size())))];
    const int step = daily::Step(day);
    struct Source {
        GameObject* container;
        int32_t next;  // the child the main sequence starts next
        int offset;    // where its children start in the index over all level objects
    };
    const int simple = mm->levels ? mm->levels->ChildCount() : 0;
    const Source sources[] = {{mm->levels, mm->levelNumer, 0}, {mm->bonusLevels, mm->bonusLevelNumer, simple}};

    // A pin of today that still names a level of today's kind stands.
    if (stored::Present(world(), stored::kDailyDay) && stored::Read(world(), stored::kDailyDay) == day &&
        stored::Present(world(), stored::kDailyLevel)) {
        const int32_t pinned = stored::Read(world(), stored::kDailyLevel);
        for (const Source& src : sources) {
            if (!src.container) continue;
            const int at = pinned - src.offset;
            if (at >= 0 && at < src.container->ChildCount() && kindOf(src.container->GetChild(at)) == kind)
                return src.container->GetChild(at);
        }
    }
    for (const Source& src : sources) {
        const int n = src.container ? src.container->ChildCount() : 0;
        if (n == 0) continue;
        const int start = static_cast<int>(((src.next % n) + n) % n);
        int seen = 0, last = -1;
        for (int k = 0; k < n * 3 && seen < step; ++k) {
            const int at = (start + k) % n;
            if (kindOf(src.container->GetChild(at)) != kind) continue;
            ++seen;
            last = at;
        }
        if (last < 0) continue;
        return src.container->GetChild(last);
    }
    return nullptr;
}

void DailyPuzzle::Pin(GameObject* l) {
    MainManager* mm = MainManager::_instance;
    if (!mm || !l) return;
    int index = l->SiblingIndex();
    if (l->Parent() == mm->bonusLevels) index += mm->levels ? mm->levels->ChildCount() : 0;
    else if (l->Parent() != mm->levels) return;
    Settings& s = world().settings();
    s.Set(stored::kDailyDay.name, Today());
    s.Set(stored::kDailyLevel.name, index);
}

GameObject* DailyPuzzle::Level() {
    // Chosen again only when what it is chosen from changes: the day, the player's place, the pin.
    const MainManager* mm = MainManager::_instance;
    const std::array<int64_t, 4> from{Today(), mm ? mm->levelNumer : 0, mm ? mm->bonusLevelNumer : 0,
                                      world().settings().Get(stored::kDailyLevel.name) +
                                          int64_t{world().settings().Get(stored::kDailyDay.name)} * 2'000'000};
    if (!level_ || from != chosenFrom_) {
        level_ = Choose();
        chosenFrom_ = from;
    }
    return level_;
}

std::string DailyPuzzle::KindName() {
    const GameObject* l = level_;
    return l && kindOf ? kindOf(l) : "";
}

int DailyPuzzle::LevelNumber() {
    const GameObject* l = level_;
    if (!l || !l->Parent() || !kindOf) return 0;
    const std::string kind = kindOf(l);
    int n = 0;
    for (GameObject* c : l->Parent()->Children()) {
        if (kindOf(c) == kind) ++n;
        if (c == l) return n;
    }
    return 0;
}

void DailyPuzzle::Tap() {
    const double now = world().timeExact();
    if (switchedAt_ >= 0 && now >= switchedAt_ && now < switchedAt_ + kSwitchGuardSeconds) return;
    if (Playing()) Back();
    else Open();
}

void DailyPuzzle::Open() {
    MainManager* mm = MainManager::_instance;
    if (!mm || Playing() || !mm->Playing()) return;
    const daily::Standing st = Standing();
    if (st.done) {
        ShowNote(st.streak > 1 ? "daily.done_streak" : "daily.done", {{"n", std::to_string(st.streak)}});
        return;
    }
    GameObject* l = Level();
    if (!l) {
        ShowNote("daily.none");
        return;
    }
    wonNow_ = false;
    openedDay_ = Today();
    Pin(l);
    Show(note, false);
    mm->PlayAside(l);
    if (Playing()) switchedAt_ = world().timeExact();
    Refresh();
}

void DailyPuzzle::Back() {
    MainManager* mm = MainManager::_instance;
    // Only from the level itself: a win or fail screen goes on through its own controls.
    if (!mm || !Playing() || !mm->Playing()) return;
    mm->ReturnFromAside();
    switchedAt_ = world().timeExact();
}

void DailyPuzzle::Won() {
    // The day the puzzle was opened for, should midnight have passed while it was played.
    const int32_t day = openedDay_ >= 0 ? openedDay_ : Today();
    wonNow_ = daily::MarkWon(world(), day);
    const daily::Standing st = daily::Read(world(), day);
    const char* id = !wonNow_ ? "daily.again" : st.streak > 1 ? "daily.streak" : "daily.won";
    SetText(winStreakText, id, {{"n", std::to_string(st.streak)}});
}

void DailyPuzzle::Returned() {
    Show(winStreak, false);
    Refresh();
}

void DailyPuzzle::ShowNote(const std::string& id, content::TextArgs args) {
    if (!note) return;
    SetText(noteText, id, std::move(args));
    Show(note, true);
    noteUntil_ = world().timeExact() + kNoteSeconds;
}

void DailyPuzzle::Refresh() {
    const daily::Standing st = Standing();
    const bool playing = Playing();
    if (icon) icon->sprite = playing ? backSprite : dailySprite;
    Show(doneBadge, st.done && !playing);
    Show(streakBadge, st.streak > 0 && !playing);
    if (streakText) streakText->text = std::to_string(st.streak);
    if (control)
        if (auto* b = control->GetComponent<Button>()) {
            MainManager* mm = MainManager::_instance;
            b->interactable = mm && mm->Playing();
        }
}

void DailyPuzzle::Update() {
    Level();
    Refresh();
    MainManager* mm = MainManager::_instance;
    // The streak line stands under the win banner while the daily win screen shows.
    Show(winStreak, Playing() && mm && mm->greenWin && mm->greenWin->ActiveSelf());
    if (note && note->ActiveSelf() && world().timeExact() >= noteUntil_) Show(note, false);
}
