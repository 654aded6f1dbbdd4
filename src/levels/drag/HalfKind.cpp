// The half kind's descriptor and its content: content/drag.json, "half": [{"pictures": [a, b, c]}, ...].
#include "levels/drag/HalfKind.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>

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

// The table of halves.json: picture name -> its cut.
std::map<std::string, HalfCut> LoadCuts(const Where& where) {
    // The code after each Fail uses the value just checked, even through a pointer that may be
    // null, so these checks rely on Fail not returning.
    const json root = ReadJson(where);
    Object(root, "the file", where);
    const json* square = root.contains("square") ? &root["square"] : nullptr;
    if (!square || !square->is_number_integer() || square->get<int>() <= 0) where.Fail("\"square\" must be a size in pixels");
    const float side = static_cast<float>(square->get<int>());
    if (!root.contains("whole") || !root["whole"].is_number() || root["whole"].get<double>() <= 0 ||
        root["whole"].get<double>() > 1)
        where.Fail("\"whole\" must be a share between 0 and 1");
    const float whole = root["whole"].get<float>();
    if (!root.contains("pictures") || !root["pictures"].is_object()) where.Fail("missing object \"pictures\"");
    std::map<std::string, HalfCut> cuts;
    for (auto it = root["pictures"].begin(); it != root["pictures"].end(); ++it) {
        const Where at = where.At("picture \"" + it.key() + "\"");
        HalfCut cut;
        cut.whole = whole;
        // Each side is checked against its own half of the square, left from 0 to 0.5 and right
        // from 0.5 to 1. Pixels are divided by the side: with a square of 128, a left box [8, 16,
        // 64, 120] becomes [0.0625, 0.125, 0.5, 0.9375] and passes, since touching the middle is
        // allowed. A right box starting at pixel 63 gives about 0.492 and fails.
        for (auto [field, box, lo, hi] : {std::tuple{"left", &cut.left, 0.f, 0.5f}, std::tuple{"right", &cut.right, 0.5f, 1.f}}) {
            const json* v = it->is_object() && it->contains(field) ? &(*it)[field] : nullptr;
            if (!v || !v->is_array() || v->size() != 4) at.Fail(std::string("\"") + field + "\" must be [x0, y0, x1, y1]");
            for (size_t k = 0; k < 4; ++k) {
                if (!(*v)[k].is_number_integer()) at.Fail(std::string("\"") + field + "\" must be whole pixels");
                (*box)[k] = static_cast<float>((*v)[k].get<int>()) / side;
            }
            // A box inside its own half of the square, drawing something.
            const auto& b = *box;
            // The strict comparisons at the end refuse a box with no width or no height.
            if (!(b[0] >= lo && b[2] <= hi && b[1] >= 0 && b[3] <= 1 && b[0] < b[2] && b[1] < b[3]))
                at.Fail(std::string("\"") + field + "\" is no box inside its half of the square");
        }
        cuts.emplace(it.key(), cut);
    }
    return cuts;
}

// The cut table is read before any level, so a bad table fails the load whatever the levels hold.
// Each level then gets one cut per picture in the same order, and BuildHalfLevels and Sheet pair
// the two lists by index.
void Load(Content& c, const Checker& check, const json& root, const Where& where, const Volume&) {
    const Where table{c.File("halves.json"), ""};
    const std::map<std::string, HalfCut> cuts = LoadCuts(table);
    Levels(root, "half", "half ", where, [&](const json& level, const Where& at) {
        HalfLevel l{PictureLevel(check, level, kPictures, at), {}};
        for (const std::string& n : l.pictures) {
            auto it = cuts.find(n);
            // The failure is reported against the table, because that is where the entry is
            // absent; the message still names the level that asked for it.
            if (it == cuts.end())
                table.Fail("no picture " + Quote(n) + " of " + at.place + " (check_emoji --write-halves writes the table)");
            l.cuts.push_back(it->second);
        }
        c.List<HalfLevel>().push_back(std::move(l));
    });
}

size_t Count(const Content& c) { return c.List<HalfLevel>().size(); }

// A cut's nine numbers as the bits of their floats, so they come back exactly.
uint32_t Bits(float v) {
    // Copies the bits and not the value: 0.5 becomes 1056964608, where a plain conversion to an
    // integer would give 0.
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
float FromBits(uint32_t u) {
    float v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// The order written here is the format: level count, then for each level its texts, its cut count,
// and for each cut four left numbers, four right numbers and the whole share. Unpack reads in
// exactly this order, so a change to one needs the same change in the other.
void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<HalfLevel>().size());
    for (const HalfLevel& l : c.List<HalfLevel>()) {
        w.Texts(l.pictures);
        w.Count(l.cuts.size());
        for (const HalfCut& cut : l.cuts) {
            for (float v : cut.left) w.Number(Bits(v));
            for (float v : cut.right) w.Number(Bits(v));
            w.Number(Bits(cut.whole));
        }
    }
}

void Unpack(Content& c, PackReader& r) {
    std::vector<HalfLevel>& levels = c.List<HalfLevel>();
    // Both lists are sized from the stored counts before they are filled, so whatever the level
    // list held before is overwritten.
    levels.resize(r.Count());
    for (HalfLevel& l : levels) {
        l.pictures = r.Texts();
        l.cuts.resize(r.Count());
        for (HalfCut& cut : l.cuts) {
            for (float& v : cut.left) v = FromBits(r.Number());
            for (float& v : cut.right) v = FromBits(r.Number());
            cut.whole = FromBits(r.Number());
        }
    }
}

void Pictures(const Content& c, std::vector<std::string>& out) {
    // Names are appended as they come, so a picture used in two levels is listed twice.
    for (const HalfLevel& l : c.List<HalfLevel>()) out.insert(out.end(), l.pictures.begin(), l.pictures.end());
}

// The level component; the boards' parts are the drag kinds' in common.
bool Dump(const engine::Component& c, json& out) {
    using namespace automation;
    // The cast picks out this kind's manager; anything else goes to the shared boards' dump, whose
    // false means that the component isn't known there either.
    auto* m = dynamic_cast<const HalfLevelManager*>(&c);
    if (!m) return DragBoardFields(c, out);
    out = {{"fullEmojis", SpriteNames(m->fullEmojis)},
           {"firstHalfs", SpriteNames(m->firstHalfs)},
           {"lastHalfs", SpriteNames(m->lastHalfs)}};
    return true;
}

// The halves as the level shows them, each in its tile, then the whole pictures.
void Sheet(ReviewSheet& page, const Content& c, size_t i, int y) {
    const HalfLevel& level = c.List<HalfLevel>()[i];
    int x = 70;
    for (size_t k = 0; k < level.pictures.size(); ++k) {
        // A level with fewer cuts than pictures falls back to a default cut here, so the index
        // never runs past the list.
        const HalfCut cut = k < level.cuts.size() ? level.cuts[k] : HalfCut{};
        page.Half(x, y + 5, level.pictures[k], cut.left, cut.Span());
        page.Half(x + ReviewSheet::kCell, y + 5, level.pictures[k], cut.right, cut.Span());
        // Each pair takes two cells and a gap of 40. Three pairs from 70 end at 190 plus six
        // cells, and the further 40 below starts the whole pictures at 230 plus six cells.
        x += 2 * ReviewSheet::kCell + 40;
    }
    x += 40;
    for (const auto& n : level.pictures) page.Picture(x, y + 5, n), x += ReviewSheet::kCell;
}

}  // namespace

// The file and field named here hold only the levels; Load fetches halves.json by itself. Sheet
// draws 5 below the top of its band, so the band's extra 10 leaves the same margin under a picture
// one cell high.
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
