// The row kind's descriptor and its content: content/drag.json, "families" (the pictures rows
// step through, in order) and "row": [{"rows": [[a, b, c, d], [...], [...]]}, ...], the 4th
// picture of a row the one that continues it.
#include "levels/drag/RowKind.h"

#include "automation/Dump.h"
#include "content/ContentCheck.h"
#include "content/PackIo.h"
#include "levels/drag/BonusLevelManager2.h"
#include "levels/drag/DragAutoplay.h"
#include "levels/drag/DragKeys.h"
#include "levels/drag/DragScene.h"

using nlohmann::json;
using namespace content;

namespace {

constexpr size_t kRows = 3;
constexpr size_t kRowLength = 4;

// The families that rows step through: {"name": ..., "cycle": bool, "pictures": [...]}.
void LoadFamilies(Content& c, const Checker& check, const json& root, const Where& where) {
    std::vector<RowFamily>& families = c.List<RowFamily>();
    std::map<std::string, std::string> familyOf;
    auto list = root.find("families");
    if (list == root.end()) where.Fail("missing list \"families\"");
    if (!list->is_array() || list->empty()) where.Fail("list \"families\" must be an array of families");
    for (size_t i = 0; i < list->size(); ++i) {
        const Where at = where.At("family " + std::to_string(i + 1));
        const json& entry = Object((*list)[i], "family", at);
        OnlyFields(entry, {"name", "cycle", "pictures"}, at);
        const json& name = Field(entry, "name", at);
        if (!name.is_string() || !IsSnakeCase(name.get<std::string>()))
            at.Fail("field \"name\" must be a lower_snake_case family name");
        const json& cycle = Field(entry, "cycle", at);
        if (!cycle.is_boolean()) at.Fail("field \"cycle\" must be true or false");
        RowFamily f{name.get<std::string>(), cycle.get<bool>(), check.Names(entry, "pictures", at)};
        // A row shows three different pictures and three rows need three different answers;
        // a family that does not come round must also hold the fourth picture of a row.
        const size_t least = f.cycle ? kRows : kRowLength;
        if (f.pictures.size() < least)
            at.Fail("needs at least " + std::to_string(least) + " pictures, has " + std::to_string(f.pictures.size()));
        for (const std::string& p : f.pictures)
            if (auto [it, fresh] = familyOf.emplace(p, f.name); !fresh)
                at.Fail("picture " + Quote(p) + " is already in family " + Quote(it->second));
        families.push_back(std::move(f));
    }
}

// Where a picture stands in its family, or none.
struct Place {
    const RowFamily* family = nullptr;
    int index = -1;
};

Place PlaceOf(const Content& c, const std::string& picture) {
    for (const RowFamily& f : c.List<RowFamily>())
        for (size_t i = 0; i < f.pictures.size(); ++i)
            if (f.pictures[i] == picture) return {&f, static_cast<int>(i)};
    return {};
}

// The step from a to b in their family: around a cycle the short way (ties forward).
int Step(const RowFamily& f, int a, int b) {
    const int n = static_cast<int>(f.pictures.size());
    if (!f.cycle) return b - a;
    int d = ((b - a) % n + n) % n;
    return d > n / 2 ? d - n : d;
}

// Every row steps evenly through one family, every answer on show is of that family (so the
// row must be read), and each answer continues exactly one row.
void CheckRowSteps(const Content& c, const RowLevel& r, const Where& at) {
    std::vector<Place> next(kRows);  // what each row's step leads to
    for (size_t i = 0; i < kRows; ++i) {
        const std::string label = "row " + std::to_string(i + 1);
        const Place first = PlaceOf(c, r.rows[i][0]);
        if (!first.family) at.Fail(label + ": " + Quote(r.rows[i][0]) + " is in no family");
        std::vector<int> index;
        for (const std::string& p : r.rows[i]) {
            const Place place = PlaceOf(c, p);
            if (place.family != first.family)
                at.Fail(label + ": " + Quote(p) + " is not of the row's family " + Quote(first.family->name));
            index.push_back(place.index);
        }
        const RowFamily& f = *first.family;
        const int step = Step(f, index[0], index[1]);
        if (step == 0 || Step(f, index[1], index[2]) != step)
            at.Fail(label + " does not step evenly through family " + Quote(f.name));
        // Where the family does not come round, its first picture among the answers reads as
        // the row starting over: a second answer.
        if (!f.cycle)
            for (size_t j = 0; j < kRows; ++j)
                if (r.rows[j][3] == r.rows[i][0])
                    at.Fail(label + " starts with " + Quote(r.rows[i][0]) +
                            ", which is also an answer on show, so the row may read as starting over");
        const int n = static_cast<int>(f.pictures.size());
        const int to = f.cycle ? ((index[2] + step) % n + n) % n : index[2] + step;
        next[i] = {&f, to >= 0 && to < n ? to : -1};
        for (size_t j = 0; j < kRows; ++j) {
            const std::string& answer = r.rows[j][3];
            if (PlaceOf(c, answer).family != &f)
                at.Fail(label + ": the answer " + Quote(answer) + " is not of the row's family " + Quote(f.name) +
                        ", so the row can be answered without reading it");
        }
    }
    for (size_t j = 0; j < kRows; ++j) {
        const Place answer = PlaceOf(c, r.rows[j][3]);
        std::vector<size_t> continues;
        for (size_t i = 0; i < kRows; ++i)
            if (next[i].family == answer.family && next[i].index == answer.index) continues.push_back(i + 1);
        if (continues.size() > 1)
            at.Fail("the answer " + Quote(r.rows[j][3]) + " continues rows " + std::to_string(continues[0]) +
                    " and " + std::to_string(continues[1]));
        if (continues != std::vector<size_t>{j + 1})
            at.Fail("row " + std::to_string(j + 1) + ": the answer " + Quote(r.rows[j][3]) +
                    " does not continue the row's step");
    }
}

void Load(Content& c, const Checker& check, const json& root, const Where& where, const Volume&) {
    LoadFamilies(c, check, root, where);
    Levels(root, "row", "row ", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"rows"}, at);
        const json& rows = Field(level, "rows", at);
        if (!rows.is_array()) at.Fail("field \"rows\" must be an array of rows");
        if (rows.size() != kRows) at.Fail("needs 3 rows, has " + std::to_string(rows.size()));
        RowLevel r;
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string label = "row " + std::to_string(i + 1) + " ";
            if (!rows[i].is_array()) at.Fail(label + "must be an array of picture names");
            std::vector<std::string> row;
            for (const json& item : rows[i]) row.push_back(check.Name(item, "rows", at));
            content::Count(row, kRowLength, label, at);
            r.rows.push_back(std::move(row));
        }
        // What is on show at once: one row's three pictures and the three answers below it.
        // A short cycle (day, evening, night) shows most of its family in every row, so a row's
        // pictures may be among the answers; the rows come one after another, so a picture may
        // also come back in a later row.
        std::vector<std::string> answers{r.rows[0][3], r.rows[1][3], r.rows[2][3]};
        Distinct({&answers}, at);
        for (const auto& row : r.rows) {
            std::vector<std::string> shown(row.begin(), row.end() - 1);
            Distinct({&shown}, at);
        }
        CheckRowSteps(c, r, at);
        c.List<RowLevel>().push_back(std::move(r));
    });
}

size_t Count(const Content& c) { return c.List<RowLevel>().size(); }

void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<RowLevel>().size());
    for (const RowLevel& l : c.List<RowLevel>()) {
        w.Count(l.rows.size());
        for (const auto& r : l.rows) w.Texts(r);
    }
    w.Count(c.List<RowFamily>().size());
    for (const RowFamily& f : c.List<RowFamily>()) {
        w.Text(f.name);
        w.Number(f.cycle ? 1 : 0);
        w.Texts(f.pictures);
    }
}

void Unpack(Content& c, PackReader& r) {
    std::vector<RowLevel>& levels = c.List<RowLevel>();
    levels.resize(r.Count());
    for (RowLevel& l : levels) {
        l.rows.resize(r.Count());
        for (auto& row : l.rows) row = r.Texts();
    }
    std::vector<RowFamily>& families = c.List<RowFamily>();
    families.resize(r.Count());
    for (RowFamily& f : families) {
        f.name = r.Text();
        f.cycle = r.Number() != 0;
        f.pictures = r.Texts();
    }
}

void Pictures(const Content& c, std::vector<std::string>& out) {
    for (const RowLevel& l : c.List<RowLevel>())
        for (const auto& row : l.rows) out.insert(out.end(), row.begin(), row.end());
}

// The level component; the boards' parts are the drag kinds' in common.
bool Dump(const engine::Component& c, json& out) {
    using namespace automation;
    auto* m = dynamic_cast<const BonusLevelManager2*>(&c);
    if (!m) return DragBoardFields(c, out);
    out = {{"emojies1", SpriteNames(m->emojies1)},
           {"emojies2", SpriteNames(m->emojies2)},
           {"emojies3", SpriteNames(m->emojies3)}};
    return true;
}

// Each row with its answer framed, and the three answers as they are shown together.
void Sheet(ReviewSheet& page, const Content& c, size_t i, int y) {
    constexpr int cell = ReviewSheet::kCell;
    const RowLevel& r = c.List<RowLevel>()[i];
    for (size_t k = 0; k < r.rows.size(); ++k) {
        int x = 70;
        const int ry = y + 5 + static_cast<int>(k) * cell;
        for (size_t j = 0; j < r.rows[k].size(); ++j) {
            if (j == 3)
                page.Frame(x - 3, ry - 3, ReviewSheet::kPicture + 6, ReviewSheet::kPicture + 6, 3, ReviewSheet::kAnswerFrame);
            page.Picture(x, ry, r.rows[k][j]);
            x += cell;
        }
    }
    int x = 70 + 5 * cell;
    page.Text(x, y + 5, "answers on show:");
    for (const auto& row : r.rows) page.Picture(x, y + 5 + cell, row[3]), x += cell;
}

}  // namespace

const LevelKind kRowKind{
    .name = "row",
    .component = "BonusLevelManager2",
    .title = "row",
    .bonusTurn = 0,
    .guideText = "guide.row",
    .file = "drag.json",
    .fields = {"families", "row"},
    .load = FileOnly(Load),
    .count = Count,
    .pack = Pack,
    .unpack = Unpack,
    .pictures = Pictures,
    .build = BuildRowLevels,
    .solve = automation::SolveRow,
    .keyTargets = RowKeyTargets,
    .dump = Dump,
    .sheetPerPage = 7,
    .sheetBand = 3 * ReviewSheet::kCell + 20,
    .sheet = FileOnly(Sheet),
};
