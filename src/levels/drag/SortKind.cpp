// The sort kind's descriptor and its content: content/drag.json,
// "sort": [{"group1": [4 names], "group2": [4 names]}, ...], entry 0 of a group its sample.
#include "levels/drag/SortKind.h"

#include "automation/Dump.h"
#include "content/ContentCheck.h"
#include "content/PackIo.h"
#include "levels/drag/BonusLevelManager1.h"
#include "levels/drag/DragAutoplay.h"
#include "levels/drag/DragKeys.h"
#include "levels/drag/DragScene.h"

using nlohmann::json;
using namespace content;

namespace {

// Fills, packs and draws the list of sort levels held in Content, and hands those functions to the
// rest of the program through one descriptor. Levels enter the list either from JSON through Load,
// which checks them, or from a pack through Unpack, which reads back what Pack wrote without
// repeating the checks. The other functions only read that list or a live level component. Entry
// order within a group matters throughout, since entry 0 is the sample.
constexpr size_t kGroup = 4;

void Load(Content& c, const Checker& check, const json& root, const Where& where, const Volume&) {
    Levels(root, "sort", "sort ", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"group1", "group2"}, at);
        SortLevel s{check.Names(level, "group1", at), check.Names(level, "group2", at)};
        // The qualified name picks the length check in content, as opposed to this file's own
        // Count, which returns the number of levels.
        content::Count(s.group1, kGroup, "group1 ", at);
        content::Count(s.group2, kGroup, "group2 ", at);
        // Both groups go into one call, so names can be compared across the groups as well as
        // within one.
        Distinct({&s.group1, &s.group2}, at);
        // The move comes last because the checks above still read s.
        c.List<SortLevel>().push_back(std::move(s));
    });
}

size_t Count(const Content& c) { return c.List<SortLevel>().size(); }

// After the count, each level is written as group1 then group2. Unpack has to read them in the
// same order, or the groups would change places.
void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<SortLevel>().size());
    for (const SortLevel& l : c.List<SortLevel>()) {
        w.Texts(l.group1);
        w.Texts(l.group2);
    }
}

void Unpack(Content& c, PackReader& r) {
    std::vector<SortLevel>& levels = c.List<SortLevel>();
    levels.resize(r.Count());
    for (SortLevel& l : levels) {
        l.group1 = r.Texts();
        l.group2 = r.Texts();
    }
}

void Pictures(const Content& c, std::vector<std::string>& out) {
    for (const SortLevel& l : c.List<SortLevel>())
        for (const auto* g : {&l.group1, &l.group2}) out.insert(out.end(), g->begin(), g->end());
}

// The level component; the boards' parts are the drag kinds' in common.
bool Dump(const engine::Component& c, json& out) {
    using namespace automation;
    auto* m = dynamic_cast<const BonusLevelManager1*>(&c);
    // Components other than the level itself go to DragBoardFields, and its result is passed on.
    if (!m) return DragBoardFields(c, out);
    out = {{"emojies1", SpriteNames(m->emojies1)}, {"emojies2", SpriteNames(m->emojies2)}};
    return true;
}

// The two groups, each sample framed.
void Sheet(ReviewSheet& page, const Content& c, size_t i, int y) {
    const SortLevel& l = c.List<SortLevel>()[i];
    // x runs on through both groups: with four names each, the second group starts at 70 + 4 *
    // kCell + 60.
    int x = 70;
    for (const auto* g : {&l.group1, &l.group2}) {
        for (size_t k = 0; k < g->size(); ++k) {
            // The frame starts 3 left of and 3 above the picture and is 6 larger than kPicture,
            // which leaves a margin of 3 on each side.
            if (k == 0)
                page.Frame(x - 3, y + 2, ReviewSheet::kPicture + 6, ReviewSheet::kPicture + 6, 3, ReviewSheet::kAnswerFrame);
            page.Picture(x, y + 5, (*g)[k]);
            x += ReviewSheet::kCell;
        }
        x += 60;
    }
}

}  // namespace

// Both kinds in drag.json name their own field, here "sort". The initializers must stay in the
// member order of LevelKind.
const LevelKind kSortKind{
    .name = "sort",
    .component = "BonusLevelManager1",
    .title = "sort",
    .bonusTurn = 1,
    .guideText = "guide.sort",
    .file = "drag.json",
    .fields = {"sort"},
    .load = FileOnly(Load),
    .count = Count,
    .pack = Pack,
    .unpack = Unpack,
    .pictures = Pictures,
    .build = BuildSortLevels,
    .solve = automation::SolveSort,
    .keyTargets = SortKeyTargets,
    .dump = Dump,
    .sheetPerPage = 14,
    .sheetBand = ReviewSheet::kCell + 10,
    .sheet = FileOnly(Sheet),
};
