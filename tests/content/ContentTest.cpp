/*
 * Checks the content loader from two sides: the shipped files must load and meet the game's rules
 * on order, difficulty and variety, and files broken on purpose must be refused with the right
 * message. The shipped tests load the real directory and, where pairs matter, the knowledge base,
 * which needs the loaded picture catalog. The broken cases start from a small valid set built in
 * code by the Base functions; one file is changed, replaced or left out, the set is written to a
 * temporary directory, and the error text is compared. The cases refer to entries of that set by
 * position, so a change to a Base function can change the messages expected further down.
 */
#include "content/Content.h"
#include "content/Knowledge.h"
#include "kinds/LevelKind.h"
#include "levels/drag/HalfKind.h"
#include "levels/drag/RowKind.h"
#include "levels/lines/LinesCheck.h"
#include "levels/lines/LinesKind.h"
#include "levels/tap/ConstructorKind.h"
#include "levels/tap/DrawKind.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

#ifndef FP_CONTENT_DIR
// The two string literals join into one path at compile time, so FP_SOURCE_DIR must itself be a
// literal. A build that defines FP_CONTENT_DIR takes precedence.
#define FP_CONTENT_DIR FP_SOURCE_DIR "/content"
#endif

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// The shipped content

TEST(RealContent, LoadsAndKeepsItsOrder) {
    content::Content c;
    // The assertion does not show the text of the exception, so the lambda loads a second time to
    // fetch it. It runs only when the assertion has failed, so a passing run loads once.
    ASSERT_NO_THROW(c = content::LoadContent(FP_CONTENT_DIR)) << [] {
        try { content::LoadContent(FP_CONTENT_DIR); } catch (const std::exception& e) { return std::string(e.what()); }
        return std::string();
    }();

    EXPECT_EQ(c.pictures.at("dog"), "\xF0\x9F\x90\x95");
    ASSERT_EQ(c.status.size(), 30u);
    EXPECT_EQ(c.status.front(), "status_baby");
    EXPECT_EQ(c.status.back(), "status_smiling");

    // Easy to hard: the first sixty on two columns, growing from three pairs to five, and
    // three columns only after that; the last level is among the largest fields.
    const auto& lines = c.List<content::LinesLevel>();
    // This has to stop the test: the checks below index the first sixty levels and step back sixty
    // from the end without looking at the size again.
    ASSERT_GE(lines.size(), 400u);
    // The first tutorial shows the first level's pictures.
    EXPECT_EQ(lines.front(), (content::LinesLevel{{"rabbit", "gorilla", "dog"}, {"carrot", "banana", "bone"}, {}}));
    // The number of rows may stay the same from one level to the next but never drop, and no third
    // column may appear yet.
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_TRUE(lines[i].t.empty()) << "level " << i + 1;
        if (i > 0) {
            EXPECT_GE(lines[i].f.size(), lines[i - 1].f.size()) << "level " << i + 1;
        }
    }
    // Counts the three-column levels among the last sixty; at least a quarter of them, 15, must be
    // of that kind.
    const auto threeColumns = std::count_if(lines.end() - 60, lines.end(), [](const auto& l) { return !l.t.empty(); });
    EXPECT_GE(threeColumns, 15);
    // The game keeps getting harder: each hundred levels asks, on average, for more pairs than
    // the hundred before, the last hundred nearly five.
    double before = 0;
    // Only whole hundreds are measured. With 450 levels the starts are 0, 100, 200 and 300, and
    // the last fifty levels are in no average.
    for (size_t from = 0; from + 100 <= lines.size(); from += 100) {
        double pairs = 0;
        for (size_t i = from; i < from + 100; ++i) pairs += content::LinesDifficulty(lines[i]);
        pairs /= 100;
        EXPECT_GT(pairs, before) << "levels " << from + 1 << "-" << from + 100;
        // The first hundred has no floor of its own, only an average above the starting value of
        // 0; from the second hundred on the floor is 4.2.
        if (from >= 100) {
            EXPECT_GE(pairs, 4.2) << "levels " << from + 1 << "-" << from + 100;
        }
        before = pairs;
    }
    // After the loop this holds the average of the last whole hundred.
    EXPECT_GE(before, 4.8) << "the last hundred levels";
    for (const LevelKind* k : LevelKinds()) {
        // Kinds with a negative turn are passed over; each of the others must have at least 14
        // levels.
        if (k->bonusTurn >= 0) {
            EXPECT_GE(k->count(c), 14u) << k->name;
        }
    }
}

// Two pairs of one kind on a level must not read two ways: a happy face and a sad one, a hot
// thing and a cold one, a cutlery and a food each go together for the one-answer rule, so the
// checker keeps laughing-crying and smiling-angry (or spoon-ice cream and knife-tomato) apart.
TEST(RealContent, PairsOfOneKindNeverMeetOnALevel) {
    const content::Content c = content::LoadContent(FP_CONTENT_DIR);
    // The catalog is passed in because the knowledge base may speak only of pictures that are in
    // it, so the content has to be loaded first.
    const content::Knowledge k =
        content::LoadKnowledge((std::filesystem::path(FP_CONTENT_DIR) / "knowledge.json").string(), c.pictures);
    const std::pair<const char*, const char*> crossed[] = {
        {"laughing", "angry"},       {"slightly_smiling", "crying"}, {"beaming", "slightly_frowning"},
        {"sun", "ice"},              {"fire", "snowflake"},          {"hot_face", "snowman"},
        {"sun", "night_with_stars"}, {"sunrise", "crescent_moon"},   {"snail", "rabbit"},
        {"turtle", "rocket"},        {"boy", "old_woman"},           {"spoon", "spaghetti"},
        {"fork_and_knife", "soft_ice_cream"}, {"kitchen_knife", "pie"}, {"chopsticks", "bread"},
        // Things one of several could claim: every siren car, every insect eater, every doctor.
        {"police_light", "ambulance"}, {"police_light", "fire_engine"}, {"bat", "fly"},
        {"lab_coat", "stethoscope"},   {"receipt", "credit_card"},      {"beard", "man"},
    };
    // Both directions are asked, since a level may put either picture in the left column and the
    // answer must not depend on it.
    for (const auto& [a, b] : crossed) {
        EXPECT_TRUE(k.GoesWith(a, b)) << a << " and " << b;
        EXPECT_TRUE(k.GoesWith(b, a)) << b << " and " << a;
    }
    // Links a child does not make at a glance stay off the levels' pairs.
    for (const auto& [a, b] : std::vector<std::pair<const char*, const char*>>{
             {"beaver", "water_wave"}, {"tooth", "shark"}, {"nose", "elephant"}, {"gear", "bicycle"},
             {"hot_beverage", "sleepy"}, {"eye", "monocle"}, {"fuel_pump", "tractor"}, {"cinema", "ticket"},
             {"astonished", "fireworks"}, {"ladder", "tree"}, {"ghost", "castle"}, {"envelope", "page"},
             {"magnifying_glass", "books"}, {"petri_dish", "microbe"}, {"envelope", "post_office"},
             {"guard", "saluting"}, {"parachute", "helicopter"}})
        EXPECT_FALSE(k.PairOf(a, b)) << a << " and " << b;
}

// Late levels do not lean on a few busy pictures, and opposites of one kind (young and old,
// happy and sad) or pictures with their look-alike faces do not come back level after level;
// growing up (boy, man, old man) counts with the people's opposites.
TEST(RealContent, PicturesAndOppositesAreSpreadOut) {
    const content::Content c = content::LoadContent(FP_CONTENT_DIR);
    const content::Knowledge k =
        content::LoadKnowledge((std::filesystem::path(FP_CONTENT_DIR) / "knowledge.json").string(), c.pictures);
    const auto& lines = c.List<content::LinesLevel>();
    // The gaps are differences between level numbers: a picture seen on level 10 may come back on
    // level 13 at the earliest, and an opposite of the same kind on level 20.
    constexpr size_t kWindow = 50, kMostInWindow = 5, kPictureGap = 3, kOppositeGap = 10;

    // Levels are visited in rising order, so each list comes out sorted, and the differences taken
    // below cannot go under zero.
    std::map<std::string, std::vector<size_t>> on;       // picture -> levels (0-based)
    std::map<std::string, std::vector<size_t>> opposite;  // kind of opposite -> levels
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        // Pointers spare copying the columns. An empty third column is left out altogether,
        // because the pair loop reads every listed column at each row of the first one.
        const std::vector<const std::vector<std::string>*> cols =
            l.t.empty() ? std::vector{&l.f, &l.s} : std::vector{&l.f, &l.s, &l.t};
        for (const auto* col : cols)
            for (const auto& p : *col) on[p].push_back(i);
        // Only neighbouring columns form pairs: a three-column row gives first with second and
        // second with third, but not first with third.
        for (size_t c2 = 0; c2 + 1 < cols.size(); ++c2) {
            for (size_t r = 0; r < l.f.size(); ++r) {
                const std::string& a = (*cols[c2])[r];
                const std::string& b = (*cols[c2 + 1])[r];
                const content::Link* link = k.PairOf(a, b);
                if (!link) continue;
                // The kind is the first theme the two sides share (people: young and old).
                std::string kind = a;
                // The order of the knowledge base's theme list decides which shared theme wins.
                // When the two sides share none, the kind stays the name of the first picture.
                for (const auto& theme : k.themes) {
                    // A picture without an entry in the knowledge base makes this lookup throw and
                    // fails the test.
                    const auto& ta = k.pictures.at(a).themes;
                    const auto& tb = k.pictures.at(b).themes;
                    if (std::count(ta.begin(), ta.end(), theme) && std::count(tb.begin(), tb.end(), theme)) {
                        kind = theme;
                        break;
                    }
                }
                // A picture with its look-alike face (cat, cat face; laughing cat, laughing face)
                // is a kind of its own. A chain (boy, man, old man) tells one story: its level
                // counts once.
                if (link->relation == "same") kind = "same " + kind;
                // The lookup makes an entry even for a kind that gets no level added. Such an
                // empty list passes the gap check below without a comparison.
                auto& at = opposite[kind];
                // Comparing with the last level stored is enough to count a level once per kind,
                // because levels come in order. Boy, man, old man gives two links on one level,
                // but the second finds that level already at the back.
                if ((link->relation == "opposite" || link->relation == "same" ||
                     (link->relation == "becomes" && kind == "people")) &&
                    (at.empty() || at.back() != i))
                    at.push_back(i);
            }
        }
    }
    for (const auto& [picture, levels] : on) {
        // Adding to the index rather than subtracting from the size keeps the condition right for
        // short lists, as an unsigned size minus one would wrap round at zero.
        for (size_t j = 0; j + 1 < levels.size(); ++j) {
            EXPECT_GE(levels[j + 1] - levels[j], kPictureGap)
                << picture << " on levels " << levels[j] + 1 << " and " << levels[j + 1] + 1;
        }
        // Compares each appearance with the fifth one after it, so six appearances never fall
        // within fifty levels in a row. Appearances on levels 1 and 50 are 49 apart and would
        // fail; 1 and 51 pass.
        for (size_t j = 0; j + kMostInWindow < levels.size(); ++j) {
            EXPECT_GE(levels[j + kMostInWindow] - levels[j], kWindow)
                << picture << " on " << kMostInWindow + 1 << " levels from level " << levels[j] + 1 << " to "
                << levels[j + kMostInWindow] + 1;
        }
    }
    // The gap check says nothing about a kind that hardly occurs, so these two lines make sure
    // there is something to measure. A kind that was never found reads as an empty list and fails
    // here.
    EXPECT_GE(opposite["people"].size(), 3u) << "young and old pairs";
    EXPECT_GE(opposite["same feelings"].size(), 3u) << "cat faces with their feelings";
    for (const auto& [kind, levels] : opposite) {
        for (size_t j = 0; j + 1 < levels.size(); ++j) {
            EXPECT_GE(levels[j + 1] - levels[j], kOppositeGap)
                << kind << " pairs on levels " << levels[j] + 1 << " and " << levels[j + 1] + 1;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Codepoint strings

TEST(HexToUtf8, EncodesEveryUtf8Length) {
    // One, two, three and four bytes in turn. The second line shows lower-case digits and the
    // split into bits: E9 shifted right by six is 3, giving C3, and its low six bits are 29,
    // giving A9.
    EXPECT_EQ(content::HexToUtf8("41"), "A");
    EXPECT_EQ(content::HexToUtf8("e9"), "\xC3\xA9");
    EXPECT_EQ(content::HexToUtf8("2600"), "\xE2\x98\x80");
    EXPECT_EQ(content::HexToUtf8("1F415"), "\xF0\x9F\x90\x95");
    // The highest codepoint there is; the next one, 110000, is among the rejected texts below.
    EXPECT_EQ(content::HexToUtf8("10FFFF"), "\xF4\x8F\xBF\xBF");
    // Hyphens separate codepoints and leave nothing in the result: four, three and four bytes
    // simply follow each other.
    EXPECT_EQ(content::HexToUtf8("1F468-200D-1F373"), "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x8D\xB3");
    EXPECT_EQ(content::ParseCodepoints("1F468-200D-1F373"), (std::vector<char32_t>{0x1F468, 0x200D, 0x1F373}));
}

// The texts cover empty parts at either end and in the middle, characters that are no hex digits,
// both ends of the surrogate range, the first value past the last codepoint, a seven-digit number
// and zero.
TEST(HexToUtf8, RejectsWhatIsNoCodepoint) {
    for (const char* bad : {"", "-", "1F415-", "-1F415", "1F415--2600", "1F4G5", "0x1F415", " 1F415",
                            "D800", "DFFF", "110000", "0000001", "0"})
        EXPECT_THROW(content::ParseCodepoints(bad), std::invalid_argument) << '"' << bad << '"';
}

// ---------------------------------------------------------------------------------------------
// Broken content: each case breaks one file of a small valid set and expects the exact message.

json BaseCatalog() {
    json c = json::object();
    const char* names[] = {"dog", "bone", "cat", "fish", "cow", "milk", "egg", "chick", "hen", "sun",
                           "moon", "star", "apple", "pear", "plum", "lime", "car", "bus", "ship", "kite"};
    // Codepoints are handed out one after another, so dog is 1F400, bone is 1F401 and the
    // twentieth name, kite, is 1F413. The pictures stand for nothing; they only have to differ and
    // be valid.
    char32_t cp = 0x1F400;
    auto hex = [](char32_t v) {
        char buf[16];
        // The format expects an unsigned int, hence the cast. Eight hex digits and the closing
        // zero fit the buffer with room to spare.
        std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
        return std::string(buf);
    };
    for (const char* n : names) c[n] = hex(cp++);
    // The faces take 1F601 to 1F61E, well past the twenty names, so no two entries share a
    // codepoint.
    for (int i = 1; i <= 30; ++i) c["face_" + std::to_string(i)] = hex(0x1F600 + i);
    return c;
}

// Exactly the thirty titles the ladder needs, each one different, so taking one away is already a
// fault.
json BaseStatus() {
    json s = json::array();
    for (int i = 1; i <= 30; ++i) s.push_back("face_" + std::to_string(i));
    return s;
}

// One level of each layout: the first has two columns, the second three. Every row here needs its
// links in BaseKnowledge, for the third column too, or the valid set would not load.
json BaseLines() {
    return json::parse(R"({"levels": [
        {"f": ["dog", "cat", "cow"], "s": ["bone", "fish", "milk"]},
        {"f": ["egg", "sun", "apple"], "s": ["chick", "moon", "pear"], "t": ["hen", "star", "plum"]}
    ]})");
}

// What the small set's pictures go with: its level pairs and a few more.
json BaseKnowledge() {
    // There are eleven links and two near pairs, and the cases that append one expect to be named
    // entry 12 and entry 3. The near pair of ship and fish is also what gives the LinesTwoAnswers
    // case its second answer.
    json k = json::parse(R"({"themes": ["animals", "things"], "relations": ["eats", "becomes", "goes_with", "alike"],
        "links": [["dog", "eats", "bone"], ["cat", "eats", "fish"], ["cow", "eats", "milk", 1], ["egg", "becomes", "chick"],
                  ["chick", "becomes", "hen"], ["egg", "becomes", "hen", 3], ["sun", "goes_with", "moon"],
                  ["moon", "goes_with", "star"], ["apple", "goes_with", "pear"], ["pear", "goes_with", "plum"],
                  ["ship", "goes_with", "kite"]],
        "near": [["car", "alike", "bus"], ["ship", "goes_with", "fish"]]})");
    // The inner braces round the theme make a list of one, which is what lets the next loop add a
    // second theme to it.
    for (const char* p : {"dog", "bone", "cat", "fish", "cow", "milk", "egg", "chick", "hen", "sun", "moon", "star",
                          "apple", "pear", "plum", "lime", "car", "bus", "ship", "kite"})
        k["pictures"][p] = {{"means", std::string("a ") + p}, {"themes", {"things"}}};
    // Added after the shared theme, so entry 0 of every list is "things" and a case that
    // overwrites entry 0 does not touch this one.
    for (const char* p : {"dog", "cat", "cow", "hen"}) k["pictures"][p]["themes"].push_back("animals");
    return k;
}

// In each row the first three pictures are shown and the fourth is the answer. In the family
// "days" the rows go 0, 1, 2 to 3, then 0, 2, 4 to 6, then 2, 1, 0 and round to 9, the moon. The
// last one works only because that family is a cycle.
json BaseDrag() {
    return json::parse(R"({
        "shadow": [{"pictures": ["dog", "cat", "cow"]}, {"pictures": ["car", "bus", "ship"]}],
        "half": [{"pictures": ["car", "bus", "ship"]}],
        "sort": [{"group1": ["apple", "pear", "plum", "lime"], "group2": ["dog", "cat", "cow", "hen"]}],
        "families": [{"name": "days", "cycle": true,
                      "pictures": ["apple", "pear", "plum", "lime", "car", "bus", "ship", "kite", "sun", "moon"]},
                     {"name": "growth", "cycle": false, "pictures": ["egg", "chick", "hen", "star"]}],
        "row": [{"rows": [["apple", "pear", "plum", "lime"], ["apple", "plum", "car", "ship"], ["plum", "pear", "apple", "moon"]]}]
    })");
}

// Where the halves of the half level's pictures are drawn, in a 136 px square.
json BaseHalves() {
    // The cut runs down the middle at x = 68. Boxes are left, top, right, bottom; each left box
    // ends at the cut and each right box starts there. The table must hold every picture of the
    // half level in BaseDrag.
    return json::parse(R"({
        "square": 136, "whole": 0.9,
        "pictures": {"car": {"left": [5, 40, 68, 120], "right": [68, 40, 131, 120]},
                     "bus": {"left": [8, 20, 68, 128], "right": [68, 20, 128, 128]},
                     "ship": {"left": [10, 10, 68, 126], "right": [68, 10, 126, 126]}}
    })");
}

// Answers are positions in the list of pieces counted from 0, so 0 is the egg and 1 the chick, and
// 4 is the last valid one. The main picture must not be among the pieces.
json BaseTap() {
    return json::parse(R"({
        "memo": [{"pictures": ["dog", "cat", "cow"]}],
        "constructor": [{"main": "hen", "pieces": ["egg", "chick", "sun", "moon", "star"], "answer1": 0, "answer2": 1}],
        "draw": [{"name": "house", "strokes": 4}]
    })");
}

// The small valid set, by file: a kind that adds a file adds it here.
std::map<std::string, json> BaseFiles() {
    // Each call builds the files anew, so a case can edit its set without touching that of another
    // case.
    return {{"emoji.json", BaseCatalog()}, {"status.json", BaseStatus()}, {"lines.json", BaseLines()},
            {"drag.json", BaseDrag()},     {"tap.json", BaseTap()},      {"knowledge.json", BaseKnowledge()},
            {"halves.json", BaseHalves()}};
}

// What the small set holds: two line levels, one of each bonus kind, each pair at most twice,
// in levels side by side.
constexpr content::Volume kSmall{2, 1, 2, 1};

// The order of the fields matters, since the cases are written as plain lists of values; the last
// two may be left out and then take their defaults.
struct BrokenCase {
    const char* label;     // test name
    const char* file;      // the file that is broken
    std::function<void(json&)> change;  // edits the file's valid JSON...
    const char* raw;       // ...or replaces its text (nullptr: use change; "": delete the file)
    const char* expected;  // the message after "<dir>/<file>: "
    bool prefix = false;   // expected is only the start of it (parser wording follows)
    // A case can ask for more than the small set holds. PairBackTooSoon sets the last number, the
    // distance between uses of a pair, to 50, and TooFewHalfLevels asks for two levels of each
    // bonus kind.
    content::Volume volume = kSmall;
};

// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as
// BrokenCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.label; }

// SetUp only prepares an empty directory and the valid set in memory. Nothing is written until the
// test body has made its change, so a file to be missing is never there at all.
class BrokenContent : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override {
        // Labels differ from case to case, and with the process id they give each case its own
        // directory even when cases run side by side.
        dir_ = fs::temp_directory_path() /
               ("content_test_" + std::to_string(::getpid()) + "_" + GetParam().label);
        // A directory left by a run that was cut off could still hold the very file a case needs
        // to be missing.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        files_ = BaseFiles();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the loader opens the file.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    fs::path dir_;
    std::map<std::string, json> files_;
};

// The ground the broken cases stand on: the set loads when nothing is changed, so an error in a
// case comes from its own change.
TEST(BrokenContentBase, TheValidSetLoads) {
    fs::path dir = fs::temp_directory_path() / ("content_test_" + std::to_string(::getpid()) + "_base");
    fs::create_directories(dir);
    const std::map<std::string, json> files = BaseFiles();
    for (auto& [name, j] : files) std::ofstream(dir / name) << j.dump(2);
    content::Content c = content::LoadContent(dir.string(), kSmall);
    // The content is held in memory by now, so the directory can go before the checks, and a
    // failed check leaves nothing behind.
    fs::remove_all(dir);

    // The first codepoint handed out by BaseCatalog, 1F400, which differs from the dog of the
    // shipped catalog.
    EXPECT_EQ(c.pictures.at("dog"), "\xF0\x9F\x90\x80");
    EXPECT_EQ(c.List<content::LinesLevel>()[1].t, (std::vector<std::string>{"hen", "star", "plum"}));
    EXPECT_EQ(c.List<content::RowLevel>()[0].rows[2][3], "moon");
    EXPECT_EQ(c.List<content::RowFamily>()[1].pictures[2], "hen");
    const content::ConstructorLevel& k = c.List<content::ConstructorLevel>()[0];
    // The stored answer is used as an index straight away: it is 1, and piece 1 is the chick.
    EXPECT_EQ(k.pieces[k.answer2], "chick");
    EXPECT_EQ(c.List<content::DrawLevel>()[0].strokes, 4);
    // Each half picture with its halves' boxes, as shares of the square's side.
    const content::HalfLevel& half = c.List<content::HalfLevel>()[0];
    // Stops the test when cuts are missing, as the lines below index up to the third.
    ASSERT_EQ(half.cuts.size(), 3u);
    // The car's left box is 5, 40, 68, 120 in a square of 136, and 68 / 136 is 0.5, the cut. The
    // cuts keep the order of the level's pictures, so index 2 below is the ship.
    EXPECT_EQ(half.cuts[0].left, (std::array<float, 4>{5 / 136.f, 40 / 136.f, 0.5f, 120 / 136.f}));
    EXPECT_EQ(half.cuts[2].right, (std::array<float, 4>{0.5f, 10 / 136.f, 126 / 136.f, 126 / 136.f}));
    // The one share at the top of the table is found again in each picture's cut; the bus is
    // looked at here.
    EXPECT_FLOAT_EQ(half.cuts[1].whole, 0.9f);
}

// Writes all the files, with one of them broken, loads the directory and compares the whole
// message, path included.
TEST_P(BrokenContent, NamesFileLevelAndFault) {
    const BrokenCase& bc = GetParam();
    for (auto& [name, j] : files_) {
        // The other files are written as they are, so the loader has just one reason to refuse the
        // set.
        if (name != bc.file) {
            Write(name, j.dump(2));
        } else if (bc.raw == nullptr) {
            // Edits the fixture's own copy, which SetUp makes again for every case.
            bc.change(j);
            Write(name, j.dump(2));
        } else if (*bc.raw != '\0') {
            // An empty replacement text writes nothing, and so the file is missing.
            Write(name, bc.raw);
        }
    }
    std::string expected = (dir_ / bc.file).string() + ": " + bc.expected;
    try {
        // The case's own volume is passed, so how many levels are enough can differ from case to
        // case.
        content::LoadContent(dir_.string(), bc.volume);
        FAIL() << "loaded without error; expected: " << expected;
    } catch (const content::ContentError& e) {
        // With the flag set, only the start of the message is compared, as the rest is the JSON
        // parser's own wording. A message shorter than expected still fails, because the cut-out
        // part is then shorter too.
        if (bc.prefix)
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
        else
            EXPECT_EQ(std::string(e.what()), expected);
    }
}

// Most entries make one small edit, so that one rule is broken and the exact text can be foretold.
// Byte counts start at 1: in SyntaxError the first line takes 13 bytes with its newline, and the
// second name ends at column 20 of the next line, which makes byte 33.
const BrokenCase kBroken[] = {
    // Files and syntax
    {"MissingFile", "drag.json", nullptr, "", "cannot open file (No such file or directory)"},
    {"SyntaxError", "lines.json", nullptr, "{\"levels\": [\n  {\"f\": [\"dog\" \"cat\"]}\n]}",
     "JSON syntax error at byte 33: parse error at line 2, column 20:", true},
    {"Truncated", "tap.json", nullptr, "{\"memo\": [", "JSON syntax error at byte 11:", true},
    {"DuplicateCatalogKey", "emoji.json", nullptr, R"({"dog": "1F415", "cat": "1F408", "dog": "1F436"})",
     "duplicate key \"dog\""},
    // Catalog
    {"BadCodepoint", "emoji.json", [](json& j) { j["dog"] = "1F4G5"; }, nullptr,
     "picture \"dog\": bad codepoints \"1F4G5\" (not hexadecimal)"},
    {"SurrogateCodepoint", "emoji.json", [](json& j) { j["dog"] = "D83D"; }, nullptr,
     "picture \"dog\": bad codepoints \"D83D\" (surrogate codepoint)"},
    {"CodepointNotString", "emoji.json", [](json& j) { j["dog"] = 128021; }, nullptr,
     "picture \"dog\": codepoints must be a string such as \"1F415\""},
    {"NameNotSnakeCase", "emoji.json", [](json& j) { j["Hot Dog"] = "1F32D"; }, nullptr,
     "picture \"Hot Dog\": name is not lower_snake_case"},
    // Status ladder
    {"StatusTooShort", "status.json", [](json& j) { j.erase(j.size() - 1); }, nullptr, "needs 30 titles, has 29"},
    {"StatusUnknown", "status.json", [](json& j) { j[2] = "nobody"; }, nullptr,
     "entry 3: unknown picture \"nobody\""},
    {"StatusRepeated", "status.json", [](json& j) { j[4] = "face_1"; }, nullptr,
     "entry 5: repeated picture \"face_1\""},
    // Line-joining levels
    {"LinesUnknownPicture", "lines.json", [](json& j) { j["levels"][1]["s"][2] = "doge"; }, nullptr,
     "level 2: unknown picture \"doge\""},
    {"LinesColumnsDiffer", "lines.json", [](json& j) { j["levels"][0]["s"].push_back("egg"); }, nullptr,
     "level 1: columns of 3, 4 and 0 pictures match no layout (f and s: 3 to 5 each and equal; t: none or as many)"},
    {"LinesTooFewRows", "lines.json",
     [](json& j) { j["levels"][0] = json::parse(R"({"f": ["dog", "cat"], "s": ["bone", "fish"]})"); }, nullptr,
     "level 1: columns of 2, 2 and 0 pictures match no layout (f and s: 3 to 5 each and equal; t: none or as many)"},
    {"LinesTooManyRows", "lines.json",
     [](json& j) {
         // Six rows, one more than allowed. All twelve names are in the catalog and none repeats,
         // so the number of rows is all there is to object to.
         j["levels"][0] = json::parse(
             R"({"f": ["dog", "cat", "cow", "egg", "sun", "car"], "s": ["bone", "fish", "milk", "chick", "moon", "bus"]})");
     },
     nullptr,
     "level 1: columns of 6, 6 and 0 pictures match no layout (f and s: 3 to 5 each and equal; t: none or as many)"},
    {"LinesThirdColumnShort", "lines.json", [](json& j) { j["levels"][1]["t"].erase(2); }, nullptr,
     "level 2: columns of 3, 3 and 2 pictures match no layout (f and s: 3 to 5 each and equal; t: none or as many)"},
    {"LinesRepeatedAcrossColumns", "lines.json", [](json& j) { j["levels"][1]["t"][0] = "egg"; }, nullptr,
     "level 2: repeated picture \"egg\""},
    {"LinesMissingColumn", "lines.json", [](json& j) { j["levels"][0].erase("s"); }, nullptr,
     "level 1: missing field \"s\""},
    {"LinesColumnNotArray", "lines.json", [](json& j) { j["levels"][0]["f"] = "dog"; }, nullptr,
     "level 1: field \"f\" must be an array of picture names"},
    {"LinesNameNotString", "lines.json", [](json& j) { j["levels"][0]["f"][1] = 7; }, nullptr,
     "level 1: field \"f\" must be an array of picture names"},
    {"LinesMisspelledField", "lines.json", [](json& j) { j["levels"][1]["T"] = j["levels"][1]["t"]; }, nullptr,
     "level 2: unknown field \"T\""},
    {"LinesLevelNotObject", "lines.json", [](json& j) { j["levels"][1] = json::array({"dog"}); }, nullptr,
     "level 2: level must be a JSON object"},
    {"LinesNoList", "lines.json", [](json& j) { j = json::object(); }, nullptr, "missing list \"levels\""},
    {"LinesEmptyList", "lines.json", [](json& j) { j["levels"] = json::array(); }, nullptr,
     "list \"levels\" is empty"},
    {"PairUsedThrice", "lines.json",
     [](json& j) {
         // The copy becomes level 3 and uses each pair of level 1 a second time, which is still
         // allowed. Level 4 brings dog and bone a third time, while its other two pairs stay
         // within the limit.
         j["levels"].push_back(j["levels"][0]);
         j["levels"].push_back(json::parse(R"({"f": ["sun", "dog", "egg"], "s": ["moon", "bone", "hen"]})"));
     },
     nullptr, "level 4: pair \"dog\", \"bone\" is used more than 2 times (also in levels 1, 3)"},
    // A chain counts as its two pairs, and a pair the other way round is the same pair.
    {"ChainLinkUsedThrice", "lines.json",
     [](json& j) {
         // The chain of level 2 comes again as level 3, so egg and chick are used twice. Level 4
         // has them the other way round, as chick and egg, and that makes three.
         j["levels"].push_back(j["levels"][1]);
         j["levels"].push_back(json::parse(R"({"f": ["chick", "dog", "cow"], "s": ["egg", "bone", "milk"]})"));
     },
     nullptr, "level 4: pair \"chick\", \"egg\" is used more than 2 times (also in levels 2, 3)"},
    {"PairBackTooSoon", "lines.json", [](json& j) { j["levels"].push_back(j["levels"][0]); }, nullptr,
     "level 3: pair \"dog\", \"bone\" comes back 2 levels after level 1 (at least 50 apart)", false,
     content::Volume{2, 1, 2, 50}},
    {"LinesPairNoChildMakes", "lines.json", [](json& j) { j["levels"][0]["s"][1] = "kite"; }, nullptr,
     "level 1: pair \"cat\", \"kite\" is not a link of the knowledge base, so no child is sure to make it"},
    {"LinesTwoAnswers", "lines.json", [](json& j) { j["levels"][0]["f"][0] = "ship"; j["levels"][0]["s"][0] = "kite"; },
     nullptr, "level 1: two answers: \"ship\" also goes with \"fish\", the partner of \"cat\""},
    // Knowledge base
    {"KnowledgeMissing", "knowledge.json", nullptr, "", "cannot open file (No such file or directory)"},
    {"KnowledgePictureNotInCatalog", "knowledge.json",
     [](json& j) { j["pictures"]["doge"] = j["pictures"]["dog"]; }, nullptr,
     "picture \"doge\": is not in the picture catalog"},
    {"KnowledgeUnknownTheme", "knowledge.json", [](json& j) { j["pictures"]["dog"]["themes"][0] = "pets"; }, nullptr,
     "picture \"dog\": unknown theme \"pets\""},
    {"KnowledgeNoTheme", "knowledge.json", [](json& j) { j["pictures"]["bone"]["themes"] = json::array(); }, nullptr,
     "picture \"bone\": needs \"means\" (a reading of the picture) and \"themes\" (a list), nothing else"},
    {"KnowledgeLinkToUnlisted", "knowledge.json",
     [](json& j) { j["pictures"].erase("lime"); j["links"].push_back({"ship", "goes_with", "lime"}); }, nullptr,
     "links entry 12: picture \"lime\" is not among the pictures"},
    {"KnowledgeUnknownRelation", "knowledge.json", [](json& j) { j["links"][0][1] = "chews"; }, nullptr,
     "links entry 1: unknown relation \"chews\""},
    {"KnowledgePairTwice", "knowledge.json", [](json& j) { j["near"].push_back({"bone", "goes_with", "dog"}); },
     nullptr, "near entry 3: \"bone\" and \"dog\" are already linked in links entry 1"},
    {"KnowledgeBadPlainness", "knowledge.json", [](json& j) { j["links"][0].push_back(4); }, nullptr,
     "links entry 1: plainness must be 1, 2 or 3"},
    {"KnowledgeNearWithPlainness", "knowledge.json", [](json& j) { j["near"][0].push_back(1); }, nullptr,
     "near entry 1: must be [a, relation, b]"},
    {"TooFewLineLevels", "lines.json", [](json& j) { j["levels"].erase(0); }, nullptr,
     "too few line-joining levels: 1, the game needs at least 2"},
    // Drag-and-drop levels
    {"ShadowTooFew", "drag.json", [](json& j) { j["shadow"][1]["pictures"].erase(2); }, nullptr,
     "shadow level 2: needs 3 pictures, has 2"},
    {"HalfRepeated", "drag.json", [](json& j) { j["half"][0]["pictures"][2] = "car"; }, nullptr,
     "half level 1: repeated picture \"car\""},
    {"HalvesMissing", "halves.json", nullptr, "", "cannot open file (No such file or directory)"},
    {"HalvesWithoutAPicture", "halves.json", [](json& j) { j["pictures"].erase("ship"); }, nullptr,
     "no picture \"ship\" of half level 1 (check_emoji --write-halves writes the table)"},
    {"HalfBoxAcrossTheCut", "halves.json", [](json& j) { j["pictures"]["bus"]["left"][2] = 90; }, nullptr,
     "picture \"bus\": \"left\" is no box inside its half of the square"},
    {"HalfBoxEmpty", "halves.json", [](json& j) { j["pictures"]["car"]["right"][3] = 40; }, nullptr,
     "picture \"car\": \"right\" is no box inside its half of the square"},
    {"HalfBoxOfThree", "halves.json", [](json& j) { j["pictures"]["car"]["right"].erase(3); }, nullptr,
     "picture \"car\": \"right\" must be [x0, y0, x1, y1]"},
    {"HalvesWholeShareAboveOne", "halves.json", [](json& j) { j["whole"] = 1.5; }, nullptr,
     "\"whole\" must be a share between 0 and 1"},
    {"SortGroupShort", "drag.json", [](json& j) { j["sort"][0]["group2"].erase(3); }, nullptr,
     "sort level 1: group2 needs 4 pictures, has 3"},
    {"SortSameInBothGroups", "drag.json", [](json& j) { j["sort"][0]["group2"][3] = "pear"; }, nullptr,
     "sort level 1: repeated picture \"pear\""},
    // Two answer pictures alike: the player cannot tell which one the row wants.
    // Three rows need three different answers; a family that does not come round also needs
    // a fourth picture to go on to.
    {"FamilyCycleOfTwo", "drag.json",
     [](json& j) { j["families"].push_back(json::parse(R"({"name": "sides", "cycle": true, "pictures": ["dog", "cat"]})")); },
     nullptr, "family 3: needs at least 3 pictures, has 2"},
    {"FamilyLineOfThree", "drag.json",
     [](json& j) { j["families"].push_back(json::parse(R"({"name": "sides", "cycle": false, "pictures": ["dog", "cat", "cow"]})")); },
     nullptr, "family 3: needs at least 4 pictures, has 3"},
    {"RowAnswerTwice", "drag.json", [](json& j) { j["row"][0]["rows"][2] = json::parse(R"(["sun", "kite", "ship", "lime"])"); },
     nullptr, "row level 1: repeated picture \"lime\""},
    // Apple, pear, plum with apple among the answers: a family that does not come round would
    // be read as starting over as well as going on.
    {"RowStartsOverAmongTheAnswers", "drag.json",
     [](json& j) {
         // Without the cycle the third row of the valid set, which goes round from apple to moon,
         // would be at fault first.
         j["families"][0]["cycle"] = false;
         // The new row steps back through 3, 2, 1 to 0 without going round, so it is even and
         // stays in the family. Its answer, apple, is also the picture row 1 starts with.
         j["row"][0]["rows"][2] = json::parse(R"(["lime", "plum", "pear", "apple"])");
     },
     nullptr,
     "row level 1: row 1 starts with \"apple\", which is also an answer on show, so the row may read as starting "
     "over"},
    {"RowRepeatedInRow", "drag.json", [](json& j) { j["row"][0]["rows"][0][2] = "apple"; }, nullptr,
     "row level 1: repeated picture \"apple\""},
    {"RowUneven", "drag.json", [](json& j) { j["row"][0]["rows"][0][1] = "bus"; }, nullptr,
     "row level 1: row 1 does not step evenly through family \"days\""},
    {"RowOutsideItsFamily", "drag.json", [](json& j) { j["row"][0]["rows"][1][1] = "egg"; }, nullptr,
     "row level 1: row 2: \"egg\" is not of the row's family \"days\""},
    {"RowInNoFamily", "drag.json", [](json& j) { j["row"][0]["rows"][2][0] = "dog"; }, nullptr,
     "row level 1: row 3: \"dog\" is in no family"},
    // An answer of another kind gives its row away: the player need not read the row.
    {"RowsOfTwoFamilies", "drag.json",
     [](json& j) { j["row"][0]["rows"][2] = json::parse(R"(["egg", "chick", "hen", "star"])"); }, nullptr,
     "row level 1: row 1: the answer \"star\" is not of the row's family \"days\", so the row can be answered "
     "without reading it"},
    {"RowAnswerContinuesTwoRows", "drag.json",
     [](json& j) { j["row"][0]["rows"][2] = json::parse(R"(["plum", "apple", "sun", "bus"])"); }, nullptr,
     "row level 1: the answer \"ship\" continues rows 2 and 3"},
    {"RowAnswerSkipsAStep", "drag.json", [](json& j) { j["row"][0]["rows"][0][3] = "bus"; }, nullptr,
     "row level 1: row 1: the answer \"bus\" does not continue the row's step"},
    {"FamilyPictureTwice", "drag.json", [](json& j) { j["families"][1]["pictures"][3] = "kite"; }, nullptr,
     "family 2: picture \"kite\" is already in family \"days\""},
    {"FamiliesMissing", "drag.json", [](json& j) { j.erase("families"); }, nullptr, "missing list \"families\""},
    {"RowTooShort", "drag.json", [](json& j) { j["row"][0]["rows"][1].erase(3); }, nullptr,
     "row level 1: row 2 needs 4 pictures, has 3"},
    {"RowsMissingOne", "drag.json", [](json& j) { j["row"][0]["rows"].erase(2); }, nullptr,
     "row level 1: needs 3 rows, has 2"},
    // Every bonus kind needs as many levels: the bonus levels take one of each kind in turn.
    {"TooFewHalfLevels", "drag.json", [](json&) {}, nullptr, "too few half levels: 1, the game needs at least 2",
     false, {2, 2, 2}},
    {"DragListMissing", "drag.json", [](json& j) { j.erase("half"); }, nullptr, "missing list \"half\""},
    // Tap levels
    {"MemoUnknownPicture", "tap.json", [](json& j) { j["memo"][0]["pictures"][0] = "doge"; }, nullptr,
     "memo level 1: unknown picture \"doge\""},
    {"ConstructorAnswerOutOfRange", "tap.json", [](json& j) { j["constructor"][0]["answer2"] = 5; }, nullptr,
     "constructor level 1: answer2 5 is out of range 0..4"},
    {"ConstructorAnswerNegative", "tap.json", [](json& j) { j["constructor"][0]["answer1"] = -1; }, nullptr,
     "constructor level 1: answer1 -1 is out of range 0..4"},
    {"ConstructorAnswersEqual", "tap.json", [](json& j) { j["constructor"][0]["answer2"] = 0; }, nullptr,
     "constructor level 1: answer1 and answer2 are both 0"},
    {"ConstructorAnswerNotInteger", "tap.json", [](json& j) { j["constructor"][0]["answer1"] = 1.5; }, nullptr,
     "constructor level 1: field \"answer1\" must be an integer"},
    {"ConstructorFourPieces", "tap.json", [](json& j) { j["constructor"][0]["pieces"].erase(4); }, nullptr,
     "constructor level 1: needs 5 pieces, has 4"},
    {"ConstructorMainAmongPieces", "tap.json", [](json& j) { j["constructor"][0]["pieces"][4] = "hen"; }, nullptr,
     "constructor level 1: repeated picture \"hen\""},
    {"ConstructorMainUnknown", "tap.json", [](json& j) { j["constructor"][0]["main"] = "henn"; }, nullptr,
     "constructor level 1: unknown picture \"henn\""},
    {"DrawTooManyStrokes", "tap.json", [](json& j) { j["draw"][0]["strokes"] = 7; }, nullptr,
     "draw level 1: strokes 7 is out of range 3..6"},
    {"DrawNoName", "tap.json", [](json& j) { j["draw"][0]["name"] = ""; }, nullptr,
     "draw level 1: field \"name\" must be a lower_snake_case drawing name"},
};

// The label becomes the last part of the test's name, so each must be unique and made of letters,
// digits or underscores only, which is what GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContent, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.label); });

}  // namespace
