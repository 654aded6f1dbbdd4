// The pending changes both settings stores keep between writes.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/SettingsBuffer.h"

using engine::SettingsBuffer;

namespace {

using Changes = std::map<std::string, std::optional<int>>;
using Values = std::map<std::string, int>;

struct Op {
    const char* key;
    std::optional<int> value;  // none: delete
};

struct Case {
    const char* name;
    std::vector<Op> ops;
    Changes changes;  // what is left to write
    Values all;       // what reads see
};

TEST(SettingsBuffer, ChangesAreReadAtOnceAndOnlyRealChangesWaitToBeWritten) {
    const Values stored{{"stars", 3}, {"level", 7}};
    const Case cases[] = {
        {"nothing", {}, {}, stored},
        {"a new key", {{"wins", 1}}, {{"wins", 1}}, {{"stars", 3}, {"level", 7}, {"wins", 1}}},
        {"the stored value again", {{"stars", 3}}, {}, stored},
        {"changed and changed back", {{"stars", 5}, {"stars", 3}}, {}, stored},
        {"the last of a frame counts", {{"stars", 5}, {"stars", 6}}, {{"stars", 6}}, {{"stars", 6}, {"level", 7}}},
        {"a stored key deleted", {{"level", std::nullopt}}, {{"level", std::nullopt}}, {{"stars", 3}}},
        {"deleting what is not there", {{"gone", std::nullopt}}, {}, stored},
        {"added then deleted", {{"tmp", 4}, {"tmp", std::nullopt}}, {}, stored},
        {"deleted then set back", {{"level", std::nullopt}, {"level", 7}}, {}, stored},
        {"deleted then set anew", {{"level", std::nullopt}, {"level", 8}}, {{"level", 8}}, {{"stars", 3}, {"level", 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from the same stored values, so no case can see another's
        // changes.
        SettingsBuffer b(stored);
        for (const Op& op : c.ops) {
            if (op.value)
                b.Set(op.key, *op.value);
            else
                b.Delete(op.key);
        }
        // Changes is compared with the stored values, not counted per call: stars goes 3, 5, 3 and
        // leaves an empty map, while 3, 5, 6 leaves one entry holding 6.
        EXPECT_EQ(b.Changes(), c.changes);
        EXPECT_EQ(b.Changed(), !c.changes.empty());
        EXPECT_EQ(b.All(), c.all);
        // These are all the keys the cases use. A key that is absent or deleted must read as 0,
        // and at() is reached only after count() because it throws on a missing key.
        for (const char* key : {"stars", "level", "wins", "tmp", "gone"}) {
            EXPECT_EQ(b.Has(key), c.all.count(key) != 0) << key;
            EXPECT_EQ(b.Get(key), c.all.count(key) ? c.all.at(key) : 0) << key;
        }
    }
}

TEST(SettingsBuffer, ChangesStayUntilWrittenAndThenAreWhatIsStored) {
    SettingsBuffer b({{"stars", 3}});
    b.Set("stars", 4);
    b.Set("wins", 1);
    // Not written yet (a write failed): the next frame's changes join them.
    b.Set("level", 2);
    EXPECT_EQ(b.Changes(), (Changes{{"stars", 4}, {"wins", 1}, {"level", 2}}));
    // Written makes the pending values the new base for comparison. Stars was 3 and is now stored
    // as 4, so setting 4 again is no change, while going back to the first value 3 is one.
    b.Written();
    EXPECT_FALSE(b.Changed());
    EXPECT_EQ(b.All(), (Values{{"stars", 4}, {"wins", 1}, {"level", 2}}));
    b.Set("stars", 4);
    EXPECT_FALSE(b.Changed()) << "compared with what was written, not with the first values";
    b.Set("stars", 3);
    EXPECT_EQ(b.Changes(), (Changes{{"stars", 3}}));
}

}  // namespace
