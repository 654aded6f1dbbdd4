// Judging the line-joining level: all lines at once when the last needed one is drawn, the win
// with a delay of 1 s, the fail with right lines green and wrong lines red.
#include <string>
#include <vector>

#include "levels/lines/LinesFixture.h"

namespace {

std::string N(char column, int row) { return std::string(1, column) + std::to_string(row); }

struct CheckCase {
    const char* name;
    int rows, columns;
    bool wrongFs;  // f rows 0 and 1 swap their partners
    bool wrongSt;  // s partners of rows 0 and 1 swap their t partners
    bool fromMiddle = false;  // every line drawn from the middle picture, so stored middle first
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class Judging : public LinesFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Judging, AllLinesAreJudgedAtOnce) {
    const CheckCase& tc = GetParam();
    Build({Level(tc.rows, tc.columns)});
    LevelManager* lm = Lm();
    const int levelNumer = mm->levelNumer;
    // The lines to draw: f i to its partner (or the partner of the row it swaps with), then the
    // middle pictures on to column t.
    std::vector<std::pair<GameObject*, GameObject*>> joins;
    for (int i = 0; i < tc.rows; ++i) {
        const int from = tc.wrongFs && i < 2 ? 1 - i : i;
        GameObject* f = Pic(N('f', i));
        GameObject* s = PartnerOf(Pic(N('f', from)), 's');
        if (tc.fromMiddle) joins.push_back({s, f});
        else joins.push_back({f, s});
    }
    if (tc.columns == 3)
        for (int k = 0; k < tc.rows; ++k) {
            GameObject* s = Showing('s', k);
            const int to = tc.wrongSt && k < 2 ? 1 - k : k;
            if (tc.fromMiddle) joins.push_back({s, Showing('t', to)});
            else joins.push_back({Showing('t', to), s});
        }
    const size_t needed = joins.size();
    for (size_t i = 0; i < needed; ++i) {
        EXPECT_FALSE(lm->ended) << "judged after " << i << " lines";
        Join(joins[i].first, joins[i].second);
    }
    ASSERT_EQ(lm->lines.size(), needed);
    ASSERT_TRUE(lm->ended);
    const bool win = !tc.wrongFs && !tc.wrongSt;
    if (win) {
        EXPECT_FLOAT_EQ(mm->tdelayWin, 1.0f);
        EXPECT_EQ(world.settings().Get("SAVELEVEL"), levelNumer);
        EXPECT_TRUE(mm->IsInvoking("WinEffects"));
        EXPECT_FALSE(mm->IsInvoking("FailEffect"));
    } else {
        EXPECT_TRUE(mm->IsInvoking("FailEffect"));
        EXPECT_FALSE(mm->IsInvoking("WinEffects"));
    }
    // Lines stay, green where they join a correct pair and red where not.
    for (size_t i = 0; i < lm->lines.size(); ++i) {
        const GameObject* a = lm->points1[i];
        const GameObject* b = lm->points2[i];
        const bool right = Shown(a) == Shown(b);
        auto* strip = Strip(lm->lines[i]);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->startColor, right ? LevelManager::kDrawGreen : LevelManager::kFailRed) << a->name << b->name;
        EXPECT_EQ(strip->endColor, strip->startColor);
    }
    // A decided level ignores input.
    Play("Pf0 M* R*");
    EXPECT_EQ(lm->lines.size(), needed);
    EXPECT_EQ(lm->currentSmile1, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Judging,
                         ::testing::Values(CheckCase{"TwoColumnsOfThreeWin", 3, 2, false, false},
                                           CheckCase{"TwoColumnsOfFourWin", 4, 2, false, false},
                                           CheckCase{"TwoColumnsOfFiveFail", 5, 2, true, false},
                                           CheckCase{"ThreeColumnsOfThreeWin", 3, 3, false, false},
                                           CheckCase{"ThreeColumnsWrongFsFail", 3, 3, true, false},
                                           CheckCase{"ThreeColumnsWrongStFail", 4, 3, false, true},
                                           CheckCase{"FromTheMiddleWin", 4, 2, false, false, true},
                                           CheckCase{"FromTheMiddleFail", 4, 2, true, false, true},
                                           CheckCase{"ThreeColumnsFromTheMiddleWin", 4, 3, false, false, true},
                                           CheckCase{"ThreeColumnsFromTheMiddleWrongFsFail", 3, 3, true, false, true},
                                           CheckCase{"ThreeColumnsFromTheMiddleWrongStFail", 5, 3, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines that cross at one point (row i to row n-1-i) keep their marks apart: each mark on its
// own line, no two discs overlapping, drawn with pictures the scene registered when it was built.
struct CrossingCase {
    int rows, columns;
};

void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.columns << " columns of " << c.rows; }

class CrossingMarks : public LinesFixture, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(CrossingMarks, StandApartOnTheirLines) {
    const CrossingCase& tc = GetParam();
    Build({Level(tc.rows, tc.columns)});
    LevelManager* lm = Lm();
    const size_t sprites = world.Sprites().size();
    for (int i = 0; i < tc.rows; ++i) Join(Pic(N('f', i)), Pic(N('s', tc.rows - 1 - i)));
    if (tc.columns == 3)
        for (int i = 0; i < tc.rows; ++i) Join(Pic(N('s', i)), Pic(N('t', tc.rows - 1 - i)));
    ASSERT_TRUE(lm->ended);
    ASSERT_TRUE(mm->IsInvoking("FailEffect")) << "the crossing deal is a fail here";
    std::vector<std::pair<engine::Vector3, std::string>> marks;
    float across = 0;
    for (engine::ObjRef r : lm->lines) {
        GameObject* line = r.Get();
        ASSERT_NE(line, nullptr);
        GameObject* mark = line->Find("Mark");
        ASSERT_NE(mark, nullptr) << "every line of a failed level is marked";
        const auto* disc = mark->GetComponent<engine::SpriteRenderer>();
        const auto* symbol = mark->GetChild(0)->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(disc->sprite, nullptr);
        ASSERT_NE(symbol->sprite, nullptr);
        across = disc->sprite->WorldSize().x;
        const auto [a, b] = Ends(r);
        const engine::Vector3 p = mark->Position();
        // On the segment, away from its ends.
        const engine::Vector3 ab = b - a, ap = p - a;
        const float t = (ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y);
        EXPECT_GT(t, 0.1f) << line->name;
        EXPECT_LT(t, 0.9f) << line->name;
        EXPECT_LT(engine::Vector3::Distance(a + ab * t, {p.x, p.y, a.z}), 1e-3f) << line->name << " mark off its line";
        marks.push_back({p, lm->points1[marks.size()]->name + "-" + lm->points2[marks.size()]->name});
    }
    ASSERT_GT(across, 0.3f);
    for (size_t i = 0; i < marks.size(); ++i)
        for (size_t j = i + 1; j < marks.size(); ++j)
            EXPECT_GE(engine::Vector3::Distance(marks[i].first, marks[j].first), across)
                << "the marks of " << marks[i].second << " and " << marks[j].second << " overlap";
    EXPECT_EQ(world.Sprites().size(), sprites) << "a mark's picture was made after the scene was built";
}

INSTANTIATE_TEST_SUITE_P(Fields, CrossingMarks,
                         ::testing::Values(CrossingCase{3, 2}, CrossingCase{4, 2}, CrossingCase{5, 2}, CrossingCase{3, 3},
                                           CrossingCase{5, 3}));

// A won two-column level clears the first-level tutorial; a won three-column level keeps its
// tutorial flag and counts "TUTOR3" up to 2.
TEST_F(LinesFixture, WinsClearOrCountTheTutorials) {
    Build({Level(3, 2)}, 0);
    LevelManager* lm = Lm();
    ASSERT_TRUE(lm->tutorOn);
    for (int k = 0; k < 3; ++k) Join(Showing('f', k), Showing('s', k));
    ASSERT_TRUE(lm->ended);
    EXPECT_FALSE(lm->tutorOn);
    EXPECT_FALSE(lm->tutor3On);
}

struct Tutor3Case {
    int stored;   // -1: absent
    int after;    // -1: still absent
    bool tutorial;
};

void PrintTo(const Tutor3Case& c, std::ostream* os) { *os << "TUTOR3 " << c.stored << " -> " << c.after; }

class Tutor3Count : public LinesFixture, public ::testing::WithParamInterface<Tutor3Case> {};

TEST_P(Tutor3Count, WinStoresTheCount) {
    const Tutor3Case& tc = GetParam();
    if (tc.stored >= 0) world.settings().Set("TUTOR3", tc.stored);
    Build({Level(3, 3)});
    LevelManager* lm = Lm();
    EXPECT_EQ(lm->tutor3On, tc.tutorial);
    for (int k = 0; k < 3; ++k) Join(Showing('f', k), Showing('s', k));
    for (int k = 0; k < 3; ++k) Join(Showing('s', k), Showing('t', k));
    ASSERT_TRUE(lm->ended);
    EXPECT_TRUE(mm->IsInvoking("WinEffects"));
    EXPECT_EQ(lm->tutor3On, tc.tutorial);
    if (tc.after < 0)
        EXPECT_FALSE(world.settings().Has("TUTOR3"));
    else
        EXPECT_EQ(world.settings().Get("TUTOR3"), tc.after);
}

INSTANTIATE_TEST_SUITE_P(Keys, Tutor3Count,
                         ::testing::Values(Tutor3Case{-1, 1, true}, Tutor3Case{1, 2, true}, Tutor3Case{2, 2, false},
                                           Tutor3Case{0, 2, true}));

}  // namespace
