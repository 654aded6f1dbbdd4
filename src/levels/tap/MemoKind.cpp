// The memory kind's descriptor and its content: content/tap.json,
// "memo": [{"pictures": [a, b, c]}, ...].
#include "levels/tap/MemoKind.h"

#include "automation/Dump.h"
#include "content/ContentCheck.h"
#include "content/PackIo.h"
#include "levels/tap/TapKeys.h"
#include "levels/tap/MemoLevelManager.h"
#include "levels/tap/TapAutoplay.h"
#include "levels/tap/TapScene.h"

using nlohmann::json;
using namespace content;

namespace {

// Six cards.
constexpr size_t kPictures = 3;

// The callback only appends to the list, and kPictures is passed along because a board of six
// cards takes three pairs.
void Load(Content& c, const Checker& check, const json& root, const Where& where, const Volume&) {
    Levels(root, "memo", "memo ", where, [&](const json& level, const Where& at) {
        c.List<MemoLevel>().push_back(MemoLevel{PictureLevel(check, level, kPictures, at)});
    });
}

size_t Count(const Content& c) { return c.List<MemoLevel>().size(); }

// Writes the number of levels first, then the picture names of each one; Unpack reads in this same
// order, so change the two together.
void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<MemoLevel>().size());
    for (const MemoLevel& l : c.List<MemoLevel>()) w.Texts(l.pictures);
}

// The stored count sizes the list up front, and each level is then filled in place in the order
// Pack wrote it.
void Unpack(Content& c, PackReader& r) {
    std::vector<MemoLevel>& levels = c.List<MemoLevel>();
    levels.resize(r.Count());
    for (MemoLevel& l : levels) l.pictures = r.Texts();
}

// Adds to what out already holds and keeps repeats, so a picture used in two levels is listed
// twice.
void Pictures(const Content& c, std::vector<std::string>& out) {
    for (const MemoLevel& l : c.List<MemoLevel>()) out.insert(out.end(), l.pictures.begin(), l.pictures.end());
}

// Returns false and leaves out untouched when the component is not a MemoLevelManager.
bool Dump(const engine::Component& c, json& out) {
    auto* m = dynamic_cast<const MemoLevelManager*>(&c);
    if (!m) return false;
    out = {{"emojies", automation::SpriteNames(m->emojies)}, {"perm", m->perm}, {"checking", m->checking}, {"tutor", m->tutor}};
    return true;
}

// The three pictures.
void Sheet(ReviewSheet& page, const Content& c, size_t i, int y) {
    // The 5 added to y is half of the 10 that sheetBand has beyond a cell.
    int x = 70;
    for (const auto& n : c.List<MemoLevel>()[i].pictures) page.Picture(x, y + 5, n), x += ReviewSheet::kCell;
}

}  // namespace

// The extern declaration in the header gives this const object external linkage; without it the
// name would be local to this file.
const LevelKind kMemoKind{
    .name = "memo",
    .component = "MemoLevelManager",
    .title = "memo",
    .bonusTurn = 3,
    .guideText = "guide.memo",
    .file = "tap.json",
    .fields = {"memo"},
    .load = FileOnly(Load),
    .count = Count,
    .pack = Pack,
    .unpack = Unpack,
    .pictures = Pictures,
    .build = BuildMemoLevels,
    .solve = automation::SolveMemo,
    .keyTargets = MemoKeyTargets,
    .dump = Dump,
    .sheetPerPage = 14,
    .sheetBand = ReviewSheet::kCell + 10,
    .sheet = FileOnly(Sheet),
};
