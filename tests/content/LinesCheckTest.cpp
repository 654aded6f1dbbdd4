/*
 * Checks whole lists of line-matching levels against a small hand-made knowledge base and pins the
 * exact message each broken rule gives. The levels in a case are in play order, so the repeat,
 * spacing and difficulty rules can look back at earlier ones. A case either passes silently or
 * must throw a ContentError with the expected text. Changing a link in Small() can change which
 * rule a case trips.
 */
#include "levels/lines/LinesCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using content::Knowledge;
using content::LinesLevel;
using content::Link;

// A few pictures and what goes with what: pairs, a near link, and two look-alikes.
Knowledge Small() {
    Knowledge k;
    k.themes = {"all"};
    k.relations = {"eats", "gives", "becomes", "goes_with", "alike"};
    for (const char* p : {"dog", "bone", "cat", "fish", "cow", "milk", "egg", "chick", "hen", "sun", "moon", "star",
                          "ship", "kite", "lime", "apple", "pear", "car", "bus", "corn", "popcorn", "cloud"})
        k.pictures[p] = {p, {"all"}};
    k.links = {{"dog", "eats", "bone"},   {"cat", "eats", "fish"},   {"cow", "gives", "milk"},
               {"egg", "becomes", "chick"}, {"chick", "becomes", "hen"}, {"sun", "goes_with", "moon"},
               {"moon", "goes_with", "star"}, {"ship", "goes_with", "kite"}, {"apple", "goes_with", "pear"},
               {"car", "goes_with", "bus"},  {"corn", "becomes", "popcorn"}, {"lime", "goes_with", "car"},
               {"kite", "goes_with", "cloud"}};
    // PairOf does not find near links, but GoesWith does, so they can make a second answer without
    // being a pair themselves. Look-alikes also take over each other's partners.
    k.near = {{"ship", "goes_with", "fish"}, {"lime", "alike", "apple"}, {"kite", "goes_with", "hen"}};
    k.Index();
    return k;
}

LinesLevel L(std::vector<std::string> f, std::vector<std::string> s, std::vector<std::string> t = {}) {
    return {std::move(f), std::move(s), std::move(t)};
}

// Both stand above kCases because objects in one file are initialised in order, and the table
// copies them.
const LinesLevel kA = L({"dog", "cat", "cow"}, {"bone", "fish", "milk"});
const LinesLevel kChain = L({"egg", "sun", "lime"}, {"chick", "moon", "car"}, {"hen", "star", "bus"});

struct Case {
    const char* label;
    std::vector<LinesLevel> levels;
    const char* expected;  // the message after "lines.json: ", or nullptr: the levels pass
    // The fourth number is the least distance between levels that share a pair, the fifth the
    // percentage of levels that must bring a new pair. The defaults 1 and 0 keep both rules out of
    // the way.
    content::Volume volume{2, 1, 2, 1, 0};
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class LinesRules : public ::testing::TestWithParam<Case> {};

TEST_P(LinesRules, NameTheLevelAndTheRule) {
    const Case& c = GetParam();
    try {
        content::CheckLinesLevels(c.levels, Small(), c.volume, "lines.json");
        EXPECT_EQ(c.expected, nullptr) << "passed; expected: " << c.expected;
    } catch (const content::ContentError& e) {
        // Has to stop the test here: with a null expected, the next line would append a null
        // pointer to a string.
        ASSERT_NE(c.expected, nullptr) << "refused: " << e.what();
        EXPECT_EQ(std::string(e.what()), std::string("lines.json: ") + c.expected);
    }
}

// The numeric rules, traced: cow and milk in levels 1 and 3 are 2 apart and fail a gap of 3, while
// levels 1 and 4 are 3 apart and pass. After five pairs, three plain rows count 3 and fail, but
// kChain counts 3 + 1 = 4 and passes. At 75 percent, 3 of 4 levels must bring something new. One
// new pair is enough for that: the last case reuses car and bus, but corn and popcorn are new.
const Case kCases[] = {
    {"DifferentLevelsPass", {kA, kChain}, nullptr},
    // A pair comes back the other way round: still the same pair to the player.
    {"MirrorUsedThrice",
     {kA, L({"bone", "fish", "milk"}, {"dog", "cat", "cow"}), L({"sun", "bone", "egg"}, {"moon", "dog", "chick"})},
     "level 3: pair \"bone\", \"dog\" is used more than 2 times (also in levels 1, 2)"},
    // Each link of a chain is a pair of its own.
    {"ChainLinkUsedAgainAsAPair",
     {kChain, L({"hen", "dog", "cow"}, {"chick", "bone", "milk"}), L({"chick", "cat", "ship"}, {"hen", "fish", "kite"})},
     "level 3: pair \"chick\", \"hen\" is used more than 2 times (also in levels 1, 2)"},
    {"PairBackTooSoon", {kA, kChain, L({"cow", "car", "ship"}, {"milk", "bus", "kite"})},
     "level 3: pair \"cow\", \"milk\" comes back 2 levels after level 1 (at least 3 apart)", {2, 1, 2, 3, 0}},
    {"PairBackLateEnoughPasses", {kA, kChain, L({"corn", "ship", "apple"}, {"popcorn", "kite", "pear"}), L({"cow", "dog", "cat"}, {"milk", "bone", "fish"})},
     nullptr, {2, 1, 2, 3, 0}},
    {"NotALink", {L({"dog", "cat", "cow"}, {"fish", "bone", "milk"})},
     "level 1: pair \"dog\", \"fish\" is not a link of the knowledge base, so no child is sure to make it"},
    // The ship could claim the cat's fish.
    {"CrossPartner", {L({"cat", "ship", "sun"}, {"fish", "kite", "moon"})},
     "level 1: two answers: \"ship\" also goes with \"fish\", the partner of \"cat\""},
    // The lime passes for an apple, and the apple goes with the pear.
    {"CrossPartnerThroughALookAlike", {L({"lime", "apple", "dog"}, {"car", "pear", "bone"})},
     "level 1: two answers: \"lime\" also goes with \"pear\", the partner of \"apple\""},
    {"CrossPartnerInTheThirdColumn", {L({"egg", "ship", "sun"}, {"chick", "kite", "moon"}, {"hen", "cloud", "star"})},
     "level 1: two answers: \"kite\" also goes with \"hen\", the partner of \"chick\""},
    // Pictures in one column cannot be joined: the ship beside the fish is no second answer.
    {"RelatedPicturesInOneColumnPass", {L({"ship", "fish", "dog"}, {"kite", "cat", "bone"})}, nullptr},
    {"DifficultyDrop",
     {kA, L({"dog", "cat", "cow", "apple", "sun"}, {"bone", "fish", "milk", "pear", "moon"}), L({"egg", "car", "ship"}, {"chick", "bus", "kite"})},
     "level 3: difficulty falls back from 5 pairs to 3 (a level may ask at most one pair less than the hardest before it)"},
    {"DropOfOnePairPasses",
     {kA, L({"dog", "cat", "cow", "apple", "sun"}, {"bone", "fish", "milk", "pear", "moon"}), L({"egg", "car", "ship", "corn"}, {"chick", "bus", "kite", "popcorn"})},
     nullptr},
    // A third column counts one pair more: a chain of three rows after five pairs is one less.
    {"ChainAfterFivePairsPasses",
     {kA, L({"dog", "cat", "cow", "apple", "sun"}, {"bone", "fish", "milk", "pear", "moon"}), kChain}, nullptr},
    {"TooManyLevelsWithoutANewPair", {kA, kChain, kA, kChain},
     "2 of 4 levels bring no pair the player has not met, at most 1 may (levels 3, 4)", {2, 1, 2, 1, 75}},
    {"OneLevelWithoutANewPairIsAllowed", {kA, kChain, kA, L({"car", "corn", "ship"}, {"bus", "popcorn", "kite"})}, nullptr,
     {2, 1, 2, 1, 75}},
};

// Labels become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LinesRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LinesDifficulty, CountsRowsAndOneMoreForAThirdColumn) {
    EXPECT_EQ(content::LinesDifficulty(kA), 3);
    EXPECT_EQ(content::LinesDifficulty(kChain), 4);
    // Five rows and a third column give 5 + 1 = 6. The letters need not be known pictures, as only
    // the level is passed.
    EXPECT_EQ(content::LinesDifficulty(L({"a", "b", "c", "d", "e"}, {"f", "g", "h", "i", "j"}, {"k", "l", "m", "n", "o"})), 6);
}

TEST(KnowledgeLookups, PairsAreUnorderedAndLookAlikesStandInForEachOther) {
    const Knowledge k = Small();
    ASSERT_NE(k.PairOf("bone", "dog"), nullptr);
    EXPECT_EQ(k.PairOf("bone", "dog")->relation, "eats");
    EXPECT_EQ(k.PairOf("ship", "fish"), nullptr) << "a near link is never a pair";
    EXPECT_TRUE(k.GoesWith("fish", "ship"));
    EXPECT_TRUE(k.GoesWith("lime", "pear")) << "lime is alike apple, apple goes with pear";
    EXPECT_TRUE(k.GoesWith("pear", "lime"));
    EXPECT_TRUE(k.GoesWith("apple", "car")) << "apple is alike lime, lime goes with car";
    EXPECT_FALSE(k.GoesWith("dog", "fish"));
    // Apple reaches car by swapping in lime and following one link. Pear would have to follow a
    // link to apple first, then swap, then follow another.
    EXPECT_FALSE(k.GoesWith("pear", "car")) << "only one step through a look-alike";
}

}  // namespace
