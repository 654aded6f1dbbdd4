// Stored values come from a file anyone can edit: every one is brought into its range as it is
// read, with one log line, and no counter can overflow.
#include <climits>
#include <functional>

#include "ProgressionFixture.h"
#include "engine/Render.h"
#include "progression/StarCount.h"
#include "progression/Status.h"
#include "progression/StoredKeys.h"

namespace {

// Starts the game on stored values that are out of range or at their limit, and checks both what
// the game makes of them and what it writes back. Each RangeCase seeds the store, the program
// restarts on it, and the case's own check plays or inspects the result. The shared loop then
// counts the log lines, compares the stored keys with their declared ranges, and restarts once
// more to see that nothing is left to report. A second test plays a run of wins and requires a
// declared range for whatever keys end up in the store.
class StoredRangesTest : public ProgressionFixture {
protected:
    Status* St() const { return mm->status->GetComponent<Status>(); }
    std::string Title() const { return TextOf(mm->status->Find("StatusTitle")); }
    int RangeLines() const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // The log belongs to the world, so the count starts again with each restart.
        for (const auto& l : world().log.Lines())
            if (l.rfind("stored \"", 0) == 0) ++n;
        return n;
    }
    // A win, its win screen (with the IQ raise and any promotion) and the next level.
    void WinAndGoOn() {
        WinCurrent();
        GoOn();
        if (Shown(mm->ratingPanel)) Click("ratingPanel/Card/Close");
    }
};

struct RangeCase {
    const char* name;
    std::map<std::string, int> stored;
    int badKeys;  // how many of them are outside their range
    // Runs after the restart and reads mm through the fixture at that moment, so it sees the scene
    // built from this case's values.
    std::function<void()> check;
};

TEST_F(StoredRangesTest, EveryStoredValueIsReadInRange) {
    const std::vector<RangeCase> cases = {
        {"title index below the ladder, about to be promoted",
         {{"numStatus", -5}, {"perCurStatus", 100}},
         1,
         [this] {
             // The index -5 is read as 0, and the stored 100 is already a full fill, so this win
             // promotes to title 1.
             WinAndGoOn();
             EXPECT_EQ(Stored("numStatus"), 1);
             mm->status->SetActive(true);
             St()->ShowStatus();
             EXPECT_EQ(Title(), "Newbie");
         }},
        {"title index that would wrap",
         {{"numStatus", INT_MAX}, {"perCurStatus", 99}},
         1,
         [this] {
             // The index is brought down to 29, the last title. The win fills 99 up to 100, and
             // the promotion empties the bar without moving the index on.
             WinAndGoOn();
             EXPECT_EQ(Stored("numStatus"), 29);
             EXPECT_EQ(Stored("perCurStatus"), 0);
         }},
        {"percentage far above 100",
         {{"numStatus", 3}, {"perCurStatus", INT_MAX}},
         1,
         [this] {
             // The percentage is read as 100, so adding the win's raise cannot overflow, and the
             // full fill promotes title 3 to 4.
             WinAndGoOn();
             EXPECT_EQ(Stored("numStatus"), 4);
             EXPECT_EQ(Stored("perCurStatus"), 0);
         }},
        {"negative percentage",
         {{"perCurStatus", -40}},
         1,
         [this] {
             WinAndGoOn();
             EXPECT_EQ(Stored("perCurStatus"), 10);
         }},
        {"stars at the largest value stay there",
         {{"STARS", INT_MAX}},
         0,
         [this] {
             // INT_MAX is a valid star count, hence no bad key. The stars a win adds must stop at
             // the limit, in the store and in StarCount alike.
             WinAndGoOn();
             EXPECT_EQ(Stored("STARS"), INT_MAX);
             EXPECT_EQ(StarCount::_instance->stars, INT_MAX);
         }},
        {"negative stars",
         {{"STARS", -7}},
         1,
         [this] {
             // -7 is read as 0, and the win then adds its 10 stars.
             WinAndGoOn();
             EXPECT_EQ(Stored("STARS"), 10);
         }},
        {"level counters that would wrap",
         {{"SAVELEVEL", INT_MAX}, {"SAVEBONUSLEVEL", INT_MAX}, {"SAVEVALENTINE", INT_MAX}},
         3,
         [this] {
             // The full number draws on several counters; with the raw values such a sum would
             // overflow int, so a positive result shows that they were limited before being used.
             EXPECT_GT(mm->GetFullNumer(), 0);
             WinAndGoOn();
             EXPECT_EQ(Stored("SAVELEVEL"), stored::kMaxLevelCounter);
             EXPECT_EQ(mm->levelNumer, stored::kMaxLevelCounter);
             EXPECT_EQ(LabelText(), "LEVEL " + std::to_string(3 * stored::kMaxLevelCounter));
         }},
        {"negative level counters",
         {{"SAVELEVEL", -3}, {"SAVEBONUSLEVEL", -1}, {"SAVEVALENTINE", INT_MIN}},
         3,
         [this] {
             EXPECT_EQ(LabelText(), "LEVEL 1");
             EXPECT_EQ(Cur(), mm->levels->GetChild(0));
         }},
        {"haptics switch of 7 means off", {{"Vibro", 7}}, 1,
         [this] {
             EXPECT_FALSE(services().haptics.on);
             EXPECT_EQ(Stored("Vibro"), 0);
         }},
        {"haptics switch of -2 means off", {{"Vibro", -2}}, 1,
         [this] { EXPECT_FALSE(services().haptics.on); }},
        {"rated with an odd value still counts", {{"haveRate", 99}}, 1,
         [this] { EXPECT_TRUE(mm->haveRate); }},
        {"owed raise with an odd value is paid once",
         {{"pendingWinIQ", -4}, {"perCurStatus", 20}},
         1,
         [this] {
             // Any stored value counts as an owed raise, even -4. It is paid during the start
             // itself, 20 + 10 = 30, with no win played here.
             EXPECT_EQ(Stored("perCurStatus"), 30);
             EXPECT_FALSE(HasStored("pendingWinIQ"));
         }},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        store->values = c.stored;
        RestartProgram(TestLevelOptions());
        c.check();
        // Counted after the check, so values that are first read during a win or when the panel is
        // shown are included.
        EXPECT_EQ(RangeLines(), c.badKeys);
        for (const stored::Key& k : stored::AllKeys()) {
            // Keys the case never caused to be stored have no value to compare.
            if (!HasStored(k.name)) continue;
            EXPECT_GE(Stored(k.name), k.min) << k.name;
            EXPECT_LE(Stored(k.name), k.max) << k.name;
        }
        // The value was mended in the store: the next run reads it without a word.
        RestartProgram(TestLevelOptions());
        // Showing the panel makes the second run read the title and percentage too, so a value
        // left unmended there would be logged.
        mm->status->SetActive(true);
        St()->ShowStatus();
        EXPECT_EQ(RangeLines(), 0);
    }
}

// A key the game stores without a range would escape the checks above.
TEST_F(StoredRangesTest, EveryKeyTheGameStoresHasARange) {
    BootTest();
    // The first promotion comes with the tenth win, so twelve wins also cover the writes that go
    // with a new title.
    for (int win = 0; win < 12; ++win) WinAndGoOn();
    // Guards the loop below, which would pass without checking anything on an empty store.
    ASSERT_GE(store->values.size(), 6u);
    for (const auto& [key, value] : store->values) EXPECT_NE(stored::FindKey(key.c_str()), nullptr) << key;
}

}  // namespace
