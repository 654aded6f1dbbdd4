// The shadow kind's descriptor and its content: content/drag.json, "shadow": [{"pictures": [a, b, c]}, ...].
#include "levels/drag/ShadowKind.h"

#include "automation/Dump.h"
#include "content/ContentCheck.h"
#include "content/PackIo.h"
#include "levels/drag/DragAutoplay.h"
#include "levels/drag/DragKeys.h"
#include "levels/drag/DragScene.h"
#include "levels/drag/ShadowLevelManager.h"

using nlohmann::json;
using namespace content;

namespace {

// Three slots, three pieces.
constexpr size_t kPictures = 3;

// Appends one ShadowLevel for each call Levels makes of the lambda, so list order is the order of
// those calls, and Sheet's index i counts in it. Nothing is cleared first: levels already in c
// stay in front.
void Load(Content& c, const Checker& check, const json& root, const Where& where, const Volume&) {
    Levels(root, "shadow", "shadow ", where, [&](const json& level, const Where& at) {
        c.List<ShadowLevel>().push_back(ShadowLevel{PictureLevel(check, level, kPictures, at)});
    });
}

size_t Count(const Content& c) { return c.List<ShadowLevel>().size(); }

// The layout is the level count, then one text list per level. Unpack reads in exactly this order,
// so a field added to ShadowLevel needs a matching step at the same place in both.
void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<ShadowLevel>().size());
    for (const ShadowLevel& l : c.List<ShadowLevel>()) w.Texts(l.pictures);
}

void Unpack(Content& c, PackReader& r) {
    std::vector<ShadowLevel>& levels = c.List<ShadowLevel>();
    // Sets the list to the packed length before filling, so unlike Load this replaces the levels
    // already held.
    levels.resize(r.Count());
    for (ShadowLevel& l : levels) l.pictures = r.Texts();
}

// Adds to the end of out and keeps what is there; a picture used by two levels is listed twice.
void Pictures(const Content& c, std::vector<std::string>& out) {
    for (const ShadowLevel& l : c.List<ShadowLevel>()) out.insert(out.end(), l.pictures.begin(), l.pictures.end());
}

// The level component; the boards' parts are the drag kinds' in common.
bool Dump(const engine::Component& c, json& out) {
    auto* m = dynamic_cast<const ShadowLevelManager*>(&c);
    // Any other component is left to DragBoardFields, whose result then says whether out was
    // filled.
    if (!m) return DragBoardFields(c, out);
    out = {{"emojies", automation::SpriteNames(m->emojies)}};
    return true;
}

// The pictures over their silhouettes.
void Sheet(ReviewSheet& page, const Content& c, size_t i, int y) {
    // Each picture and its silhouette share an x, one kCell apart in height. The next pair starts
    // kCell + 40 further right, so the second stands at 70 + kCell + 40.
    int x = 70;
    for (const auto& n : c.List<ShadowLevel>()[i].pictures) {
        page.Picture(x, y + 5, n);
        page.Silhouette(x, y + 5 + ReviewSheet::kCell, n);
        x += ReviewSheet::kCell + 40;
    }
}

}  // namespace

// Load and Unpack are two ways to fill the same list. Designated initializers must keep the member
// order of LevelKind.
const LevelKind kShadowKind{
    .name = "shadow",
    .component = "ShadowLevelManager",
    .title = "shadow",
    .bonusTurn = 2,
    .guideText = "guide.shadow",
    .file = "drag.json",
    .fields = {"shadow"},
    .load = FileOnly(Load),
    .count = Count,
    .pack = Pack,
    .unpack = Unpack,
    .pictures = Pictures,
    .build = BuildShadowLevels,
    .solve = automation::SolveShadow,
    .keyTargets = ShadowKeyTargets,
    .dump = Dump,
    .sheetPerPage = 14,
    .sheetBand = 2 * ReviewSheet::kCell + 10,
    .sheet = FileOnly(Sheet),
};
