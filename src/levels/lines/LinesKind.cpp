// The line-joining kind's descriptor and its content: content/lines.json,
// {"levels": [{"f": [...], "s": [...], "t": [...]}, ...]}, easy to hard.
#include "levels/lines/LinesKind.h"

#include <filesystem>

#include "automation/Dump.h"
#include "content/ContentCheck.h"
#include "content/Knowledge.h"
#include "levels/lines/LinesCheck.h"
#include "content/PackIo.h"
#include "levels/lines/LinesKeys.h"
#include "levels/lines/LevelManager.h"

using nlohmann::json;
using namespace content;

namespace {

// Field layouts: pictures per column.
constexpr size_t kMinRows = 3;
// A higher limit would also need a layout of that many rows from BuildLineLevels, which makes them
// for 3, 4 and 5 rows only.
constexpr size_t kMaxRows = 5;

// Appends one LinesLevel to the list for each entry of "levels", checking each by itself first and
// the whole list at the end.
void Load(Content& c, const Checker& check, const json& root, const Where& where, const Volume& volume) {
    std::vector<LinesLevel>& levels = c.List<LinesLevel>();
    Levels(root, "levels", "", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"f", "s", "t"}, at);
        LinesLevel l;
        l.f = check.Names(level, "f", at);
        l.s = check.Names(level, "s", at);
        // A level of two columns may leave "t" out; l.t then stays empty, which is how the rest of
        // the kind tells pairs from chains of three.
        if (level.contains("t")) l.t = check.Names(level, "t", at);
        size_t n = l.f.size();
        // Four names in f and in s go with none or four in t. Columns of 4, 4 and 3 are refused,
        // and so are 6, 6 and 0, because 6 is above kMaxRows.
        bool layout = n >= kMinRows && n <= kMaxRows && l.s.size() == n && (l.t.empty() || l.t.size() == n);
        if (!layout)
            at.Fail("columns of " + std::to_string(l.f.size()) + ", " + std::to_string(l.s.size()) + " and " +
                    std::to_string(l.t.size()) +
                    " pictures match no layout (f and s: 3 to 5 each and equal; t: none or as many)");
        Distinct({&l.f, &l.s, &l.t}, at);
        // The move empties l's columns, so the checks that read them have to come before it.
        levels.push_back(std::move(l));
    });
    // The levels as a whole, against what the pictures mean (content/knowledge.json).
    const std::string knowledge = (std::filesystem::path(where.file).parent_path() / "knowledge.json").string();
    // This takes the list as a whole, so it runs after the loop has added the last level.
    CheckLinesLevels(levels, LoadKnowledge(knowledge, c.pictures), volume, where.file);
}

size_t Count(const Content& c) { return c.List<LinesLevel>().size(); }

// Writes the count, then f, s and t of each level. An empty t is written too, so each level has
// three lists and Unpack needs no flag for the two-column case. A change of order here has to be
// made in Unpack as well.
void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<LinesLevel>().size());
    for (const LinesLevel& l : c.List<LinesLevel>()) {
        w.Texts(l.f);
        w.Texts(l.s);
        w.Texts(l.t);
    }
}

void Unpack(Content& c, PackReader& r) {
    std::vector<LinesLevel>& levels = c.List<LinesLevel>();
    // The list gets its full length first, and the loop then fills the entries in place, in the
    // order Pack wrote them.
    levels.resize(r.Count());
    for (LinesLevel& l : levels) {
        l.f = r.Texts();
        l.s = r.Texts();
        l.t = r.Texts();
    }
}

// Adds to what out already holds, column by column. A picture used on two levels is added twice.
void Pictures(const Content& c, std::vector<std::string>& out) {
    for (const LinesLevel& l : c.List<LinesLevel>())
        for (const auto* column : {&l.f, &l.s, &l.t}) out.insert(out.end(), column->begin(), column->end());
}

// Returns false and leaves out untouched when the component is not a LevelManager.
bool Dump(const engine::Component& c, json& out) {
    using namespace automation;
    auto* m = dynamic_cast<const LevelManager*>(&c);
    if (!m) return false;
    json lines = json::array();
    // The two ends are kept in separate lists, so the loop stops at the shorter one: with 2 first
    // ends and 1 second end, one line is reported.
    for (size_t i = 0; i < m->points1.size() && i < m->points2.size(); ++i)
        lines.push_back(json::array({ObjectName(m->points1[i]), ObjectName(m->points2[i])}));
    out = {{"emojies1", SpriteNames(m->emojies1)},
           {"emojies2", SpriteNames(m->emojies2)},
           {"emojies3", SpriteNames(m->emojies3)},
           {"perm1", m->perm1},
           {"perm2", m->perm2},
           {"perm3", m->perm3},
           {"currentField", ObjectName(m->currentField)},
           {"lines", lines},
           {"markedF", m->markedF},
           {"markedS", m->markedS},
           {"markedT", m->markedT},
           {"ended", m->ended},
           {"selection", ObjectName(m->currentSmile1)},
           {"curType", CodeText(m->curType)},
           {"withLine", m->withLine},
           {"tutorOn", m->tutorOn},
           {"tutor3On", m->tutor3On},
           {"hintIn", m->hintIn}};
    return true;
}

// Each pair or chain on the level's row: the answer.
void Sheet(ReviewSheet& page, const Content& c, size_t i, int y) {
    // The index i is not checked here; it has to be below Count.
    const LinesLevel& l = c.List<LinesLevel>()[i];
    int x = 70;
    for (size_t k = 0; k < l.f.size(); ++k) {
        std::vector<std::string> link{l.f[k], l.s[k]};
        if (!l.t.empty()) link.push_back(l.t[k]);
        // Each picture moves x on by one cell, and the 34 pixels added after the link set it apart
        // from the next. The second pair therefore starts at 70 + 2 * kCell + 34.
        for (const auto& n : link) page.Picture(x, y + 5, n), x += ReviewSheet::kCell;
        x += 34;
    }
}

// A level of chains of three says so: "Join the pairs" would leave the player looking for pairs.
const char* GuideOf(const engine::GameObject* level) {
    // BuildLineLevels fills emojies3 from the level's t, so a list that is not empty means chains
    // of three. The level pointer is used unchecked and must not be null.
    const auto* lm = level->GetComponent<LevelManager>();
    return lm && !lm->emojies3.empty() ? "guide.lines3" : "guide.lines";
}

}  // namespace

const LevelKind kLinesKind{
    .name = "lines",
    .component = "LevelManager",
    .title = "line-joining",
    .bonusTurn = -1,
    .guideText = "guide.lines",
    .guideTextOf = GuideOf,
    .file = "lines.json",
    .fields = {"levels"},
    .load = FileOnly(Load),
    .count = Count,
    .pack = Pack,
    .unpack = Unpack,
    .pictures = Pictures,
    .build = BuildLineLevels,
    .solve = automation::SolveLines,
    .keyTargets = LinesKeyTargets,
    .dump = Dump,
    .sheetPerPage = 24,
    .sheetBand = ReviewSheet::kCell + 10,
    .sheet = FileOnly(Sheet),
};
