// The half kind's descriptor and its content: content/drag.json, "half": [{"pictures": [a, b, c]}, ...].
#include "levels/drag/HalfKind.h"

#include "automation/Dump.h"
#include "content/ContentCheck.h"
#include "content/PackIo.h"
#include "levels/drag/DragAutoplay.h"
#include "levels/drag/DragKeys.h"
#include "levels/drag/DragScene.h"
#include "levels/drag/HalfLevelManager.h"

using nlohmann::json;
using namespace content;

namespace {

// Three slots, three pieces.
constexpr size_t kPictures = 3;

void Load(Content& c, const Checker& check, const json& root, const Where& where, const Volume&) {
    Levels(root, "half", "half ", where, [&](const json& level, const Where& at) {
        c.List<HalfLevel>().push_back(HalfLevel{PictureLevel(check, level, kPictures, at)});
    });
}

size_t Count(const Content& c) { return c.List<HalfLevel>().size(); }

void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<HalfLevel>().size());
    for (const HalfLevel& l : c.List<HalfLevel>()) w.Texts(l.pictures);
}

void Unpack(Content& c, PackReader& r) {
    std::vector<HalfLevel>& levels = c.List<HalfLevel>();
    levels.resize(r.Count());
    for (HalfLevel& l : levels) l.pictures = r.Texts();
}

void Pictures(const Content& c, std::vector<std::string>& out) {
    for (const HalfLevel& l : c.List<HalfLevel>()) out.insert(out.end(), l.pictures.begin(), l.pictures.end());
}

// The level component; the boards' parts are the drag kinds' in common.
bool Dump(const engine::Component& c, json& out) {
    using namespace automation;
    auto* m = dynamic_cast<const HalfLevelManager*>(&c);
    if (!m) return DragBoardFields(c, out);
    out = {{"fullEmojis", SpriteNames(m->fullEmojis)},
           {"firstHalfs", SpriteNames(m->firstHalfs)},
           {"lastHalfs", SpriteNames(m->lastHalfs)}};
    return true;
}

// The halves as they are cut, then the whole pictures.
void Sheet(ReviewSheet& page, const Content& c, size_t i, int y) {
    int x = 70;
    for (const auto& n : c.List<HalfLevel>()[i].pictures) {
        page.Half(x, y + 5, n, true);
        page.Half(x + ReviewSheet::kPicture / 2 + 30, y + 5, n, false);
        x += ReviewSheet::kCell + 70;
    }
    x += 40;
    for (const auto& n : c.List<HalfLevel>()[i].pictures) page.Picture(x, y + 5, n), x += ReviewSheet::kCell;
}

}  // namespace

const LevelKind kHalfKind{
    .name = "half",
    .component = "HalfLevelManager",
    .title = "half",
    .bonusTurn = 5,
    .guideText = "guide.half",
    .file = "drag.json",
    .fields = {"half"},
    .load = FileOnly(Load),
    .count = Count,
    .pack = Pack,
    .unpack = Unpack,
    .pictures = Pictures,
    .build = BuildHalfLevels,
    .solve = automation::SolveHalf,
    .keyTargets = HalfKeyTargets,
    .dump = Dump,
    .sheetPerPage = 14,
    .sheetBand = ReviewSheet::kCell + 10,
    .sheet = FileOnly(Sheet),
};
