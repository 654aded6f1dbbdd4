/*
 * Runs BrowserSettings against an in-memory TextStorage that counts successful writes and can
 * refuse them. The tests seed the stored record straight into the map, open settings through the
 * fixture, change values with Set or Delete, and call Commit to carry the changes to storage.
 * Opening a damaged record for writing also writes, so storage is checked there before any Commit.
 * A second object opened on the same storage plays the next page load and shows what was really
 * stored.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/BrowserSettings.h"

using namespace engine;

namespace {

// Local storage as a map, with writes counted and a switch that makes them fail (a full quota).
class FakeStorage : public TextStorage {
public:
    std::optional<std::string> Read(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(const std::string& key, const std::string& value) override {
        if (full) return false;
        auto it = values.find(key);
        // The old entry's bytes are credited back before the quota check, so replacing a record by
        // a shorter one fits even in full storage. With 15 bytes used and a quota of 15, swapping
        // a 5-byte key's 10-byte value for 8 bytes gives 15 - 15 + 5 + 8 = 13.
        const size_t before = it == values.end() ? 0 : key.size() + it->second.size();
        if (Used() - before + key.size() + value.size() > quota) return false;
        values[key] = value;
        ++writes;
        return true;
    }
    size_t Used() const {
        size_t n = 0;
        for (const auto& [k, v] : values) n += k.size() + v.size();
        return n;
    }
    std::map<std::string, std::string> values;
    int writes = 0;
    bool full = false;
    size_t quota = SIZE_MAX;  // bytes of keys and values, as a browser's quota counts them
};

// The callback captures this fixture's address and the settings work on its storage, so the
// fixture has to outlive the objects it opens and stay where it is.
struct Fixture {
    FakeStorage storage;
    std::vector<std::string> reports;
    BrowserSettings Open(bool readOnly = false) {
        return BrowserSettings(storage, readOnly, [this](const std::string& m) { reports.push_back(m); });
    }
};

const std::string kKey = BrowserSettings::kKey;

}  // namespace

TEST(BrowserSettingsTest, StoredTextMustBeAnObjectOfIntegers) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The two 32-bit limits are accepted and 2147483648, one past the upper, is refused. Parse is
    // stricter than opening a record, which salvages the good fields around a fractional one and
    // limits an oversized number.
    const Case cases[] = {
        {"{}", true},
        {R"({"SAVELEVEL": 3, "STARS": -20})", true},
        {R"({"A": 2147483647, "B": -2147483648})", true},
        {"", false},
        {"null", false},
        {"[1, 2]", false},
        {R"({"SAVELEVEL": 3, "STARS": )", false},
        {R"({"A": 1.5})", false},
        {R"({"A": "1"})", false},
        {R"({"A": true})", false},
        {R"({"A": 2147483648})", false},
        {R"({"A": {"B": 1}})", false},
    };
    for (const Case& c : cases) {
        // The entry put in beforehand would reveal a parser that clears or half fills the map
        // before it finds the fault.
        std::map<std::string, int> values{{"kept", 1}};
        EXPECT_EQ(BrowserSettings::Parse(c.text, values), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(values, (std::map<std::string, int>{{"kept", 1}})) << "a refused text changes nothing: " << c.text;
        }
    }
    std::map<std::string, int> back;
    // The quotes inside the last key have to be escaped by Format, otherwise the text would not
    // parse back.
    const std::map<std::string, int> values{{"SAVELEVEL", 12}, {"STARS", 340}, {"odd \"key\"", -1}};
    ASSERT_TRUE(BrowserSettings::Parse(BrowserSettings::Format(values), back));
    EXPECT_EQ(back, values);
}

TEST(BrowserSettingsTest, OneStorageWritePerFrameWithChangesAndNoneWithout) {
    Fixture f;
    BrowserSettings s = f.Open();
    s.Commit();
    EXPECT_EQ(f.storage.writes, 0) << "a frame without changes writes nothing";
    s.Set("SAVELEVEL", 1);
    s.Set("STARS", 10);
    s.Set("STARS", 20);
    EXPECT_EQ(f.storage.writes, 0) << "writes wait for the end of the frame";
    EXPECT_EQ(s.Get("STARS"), 20) << "pending values are read back";
    s.Commit();
    EXPECT_EQ(f.storage.writes, 1);
    s.Set("STARS", 20);  // the value it has already
    s.Commit();
    EXPECT_EQ(f.storage.writes, 1) << "an unchanged value is not written again";
    // A removal counts as a change too, so the next Commit writes although no value was set.
    s.Delete("SAVELEVEL");
    s.Commit();
    EXPECT_EQ(f.storage.writes, 2);
    EXPECT_FALSE(s.Has("SAVELEVEL"));

    // A new page load sees exactly what was committed.
    s.Set("SAVELEVEL", 99);  // never committed
    BrowserSettings again = f.Open();
    EXPECT_EQ(again.All(), (std::map<std::string, int>{{"STARS", 20}}));
    EXPECT_TRUE(f.reports.empty());
}

TEST(BrowserSettingsTest, DamagedDataIsKeptAsideNeverOverwrittenAndTheGameStartsFresh) {
    Fixture f;
    // The text breaks off inside the second key. Nothing is salvaged from it, not even the
    // complete SAVELEVEL, unlike a record with one bad field.
    f.storage.values[kKey] = R"({"SAVELEVEL": 7, "STA)";
    f.storage.values[kKey + ".damaged"] = "an earlier damage";
    BrowserSettings s = f.Open();
    EXPECT_TRUE(s.All().empty());
    EXPECT_EQ(f.storage.values[kKey + ".damaged"], "an earlier damage");
    // The plain .damaged name is taken, so the copy goes to the next free one, and numbering
    // starts at 2.
    EXPECT_EQ(f.storage.values[kKey + ".damaged.2"], R"({"SAVELEVEL": 7, "STA)");
    // This is written while opening, before any Commit, and is why the next opening finds nothing
    // to report.
    EXPECT_EQ(f.storage.values[kKey], "{}") << "the fresh start replaces the damage";
    ASSERT_EQ(f.reports.size(), 1u);
    EXPECT_NE(f.reports[0].find("facepuzzle.settings.damaged.2"), std::string::npos) << f.reports[0];

    f.reports.clear();
    BrowserSettings next = f.Open();
    EXPECT_TRUE(f.reports.empty()) << "the next visit starts without a word";
}

TEST(BrowserSettingsTest, ASecondTabReadsButNeverWrites) {
    Fixture f;
    f.storage.values[kKey] = R"({"SAVELEVEL": 4})";
    BrowserSettings s = f.Open(/*readOnly=*/true);
    EXPECT_TRUE(s.ReadOnly());
    EXPECT_EQ(s.Get("SAVELEVEL"), 4);
    s.Set("SAVELEVEL", 5);
    s.Commit();
    EXPECT_EQ(s.Get("SAVELEVEL"), 5) << "the tab plays on with its own progress";
    EXPECT_EQ(f.storage.writes, 0);
    EXPECT_EQ(f.storage.values[kKey], R"({"SAVELEVEL": 4})");
    EXPECT_EQ(s.SaveTrouble(), Settings::Trouble::OtherTab) << "the game's notice says why nothing is saved";
    EXPECT_FALSE(s.Unsaved()) << "nothing this tab could save is waiting";

    // A tab that owned the saves and lost them to another says the same from then on.
    Fixture o;
    BrowserSettings owner = o.Open();
    EXPECT_EQ(owner.SaveTrouble(), Settings::Trouble::None);
    owner.StopWriting();
    EXPECT_EQ(owner.SaveTrouble(), Settings::Trouble::OtherTab);

    // Damage seen by a second tab is left to the tab that owns the saves.
    Fixture g;
    g.storage.values[kKey] = "garbage";
    BrowserSettings r = g.Open(true);
    // The reader reports the damage but makes neither a copy nor a fresh record, since both would
    // be writes to storage that another tab owns.
    EXPECT_EQ(g.storage.writes, 0);
    EXPECT_EQ(g.storage.values[kKey], "garbage");
    EXPECT_EQ(g.reports.size(), 1u);
}

TEST(BrowserSettingsTest, AFailedWriteKeepsTheFrameAndTriesAgainWithAllOfIt) {
    Fixture f;
    BrowserSettings s = f.Open();
    f.storage.full = true;
    s.Set("SAVELEVEL", 1);
    s.Commit();
    s.Set("STARS", 10);
    s.Commit();
    EXPECT_EQ(f.reports.size(), 1u) << "one line for a run of failures";
    EXPECT_EQ(s.Get("SAVELEVEL"), 1);
    f.storage.full = false;
    // No Set precedes this Commit: the changes from both failed frames are still pending, and a
    // single write carries them together.
    s.Commit();
    ASSERT_EQ(f.storage.writes, 1);
    std::map<std::string, int> stored;
    ASSERT_TRUE(BrowserSettings::Parse(f.storage.values[kKey], stored));
    EXPECT_EQ(stored, (std::map<std::string, int>{{"SAVELEVEL", 1}, {"STARS", 10}}));
}

// One field the game cannot use mends that field alone: the others keep their values, one line
// names it, the record as it was is kept aside and the stored record is mended.
TEST(BrowserSettingsTest, OneBadFieldMendsOnlyThatField) {
    struct Case {
        const char* name;
        std::string record;
        std::map<std::string, int> reads;
    };
    // The varied field sits between two good ones, so numStatus is read only if reading goes on
    // past the bad value.
    const auto with = [](const std::string& stars) {
        return R"({"SAVELEVEL": 40, "STARS": )" + stars + R"(, "numStatus": 7})";
    };
    const std::map<std::string, int> without = {{"SAVELEVEL", 40}, {"numStatus", 7}};
    const auto plus = [&](int stars) {
        auto m = without;
        m["STARS"] = stars;
        return m;
    };
    // A value that is no whole number drops its field, while a number out of range is held at the
    // nearest int limit: 4294967299 is 2^32 + 3 and reads as INT_MAX, not 3. 1E2 reads as 100, yet
    // the record still counts as damaged, so a copy and a report are expected for it as well.
    const std::vector<Case> cases = {
        {"a fraction", with("1.5"), without},
        {"text of a number", with(R"("12")"), without},
        {"null", with("null"), without},
        {"true", with("true"), without},
        {"a list", with("[]"), without},
        {"an object", with(R"({"a": 1})"), without},
        {"a lone surrogate in the value", with(R"("\ud800")"), without},
        {"past any double", with("1e400"), plus(INT_MAX)},
        {"below any double", with("-1e400"), plus(INT_MIN)},
        {"a whole number with an exponent", with("1E2"), plus(100)},
        {"past 32 bits (not its low bits, 3)", with("4294967299"), plus(INT_MAX)},
        {"a lone surrogate in a key", R"({"SAVELEVEL": 40, "ST\udc00": 300, "numStatus": 7})", without},
        {"text after the record", R"({"SAVELEVEL": 40, "STARS": 300, "numStatus": 7} trailing)", plus(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.storage.values[kKey] = c.record;
        BrowserSettings s = f.Open();
        EXPECT_EQ(s.All(), c.reads);
        EXPECT_EQ(s.SaveTrouble(), Settings::Trouble::None);
        ASSERT_EQ(f.reports.size(), 1u);
        EXPECT_NE(f.reports[0].find(kKey + ".damaged"), std::string::npos) << f.reports[0];
        EXPECT_EQ(f.storage.values[kKey + ".damaged"], c.record);
        std::map<std::string, int> stored;
        // The strict Parse has to accept the mended text, so the unusual spellings are gone from
        // storage and the reopening below stays quiet.
        ASSERT_TRUE(BrowserSettings::Parse(f.storage.values[kKey], stored)) << f.storage.values[kKey];
        EXPECT_EQ(stored, c.reads);
        f.reports.clear();
        BrowserSettings next = f.Open();
        EXPECT_EQ(next.All(), c.reads);
        EXPECT_TRUE(f.reports.empty());
    }
}

// With the quota full, the only copy of a damaged record is never written over: saves wait (and
// say why) until it can be kept aside, then go on.
TEST(BrowserSettingsTest, ADamagedRecordIsNeverOverwrittenBeforeItIsKept) {
    Fixture f;
    const std::string damaged = R"({"SAVELEVEL": 40, "STARS": 1.5})";
    f.storage.values[kKey] = damaged;
    // The mended record alone would pass this quota, so the storage does not prevent the loss; the
    // settings must hold that write back until the copy is stored.
    f.storage.quota = f.storage.Used();  // a shorter record fits, a copy does not
    BrowserSettings s = f.Open();
    EXPECT_EQ(s.Get("SAVELEVEL"), 40);
    EXPECT_EQ(s.SaveTrouble(), Settings::Trouble::DiskFull);
    s.Set("SAVELEVEL", 41);
    s.Commit();
    s.Commit();
    EXPECT_EQ(f.storage.values[kKey], damaged);
    EXPECT_TRUE(s.Unsaved());
    EXPECT_EQ(f.reports.size(), 1u);
    f.storage.quota = SIZE_MAX;
    // With room again, one Commit stores both the copy and the record with the pending 41. STARS
    // is absent from the record because 1.5 was dropped at opening.
    s.Commit();
    EXPECT_EQ(f.storage.values[kKey + ".damaged"], damaged);
    EXPECT_EQ(f.storage.values[kKey], R"({"SAVELEVEL":41})");
    EXPECT_FALSE(s.Unsaved());
    EXPECT_EQ(s.SaveTrouble(), Settings::Trouble::None);
}

// However many earlier copies there are, a new one takes a free name.
TEST(BrowserSettingsTest, EarlierCopiesOfDamageAreNeverReplaced) {
    Fixture f;
    f.storage.values[kKey + ".damaged"] = "copy 1";
    // The first copy has no number, so the names up to 1000 leave no gap and 1001 is the first
    // free one. A search that gave up early or reused a name would fail here.
    for (int n = 2; n <= 1000; ++n) f.storage.values[kKey + ".damaged." + std::to_string(n)] = "copy " + std::to_string(n);
    f.storage.values[kKey] = "not a record";
    BrowserSettings s = f.Open();
    EXPECT_EQ(f.storage.values[kKey + ".damaged"], "copy 1");
    for (int n = 2; n <= 1000; ++n)
        ASSERT_EQ(f.storage.values[kKey + ".damaged." + std::to_string(n)], "copy " + std::to_string(n));
    EXPECT_EQ(f.storage.values[kKey + ".damaged.1001"], "not a record");
}
