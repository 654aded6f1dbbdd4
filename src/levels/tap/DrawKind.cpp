// The drawing kind's descriptor and its content: content/tap.json,
// "draw": [{"name": "house", "strokes": 4}, ...], a drawing of levels/tap/Drawings.cpp with 3 to
// 6 hidden parts.
#include "levels/tap/DrawKind.h"

#include "automation/Dump.h"
#include "content/ContentCheck.h"
#include "content/PackIo.h"
#include "levels/tap/TapKeys.h"
#include "levels/tap/DrawScript.h"
#include "levels/tap/Drawings.h"
#include "levels/tap/TapAutoplay.h"
#include "levels/tap/TapScene.h"

using nlohmann::json;
using namespace content;

namespace {

// Load's message repeats these two limits as "3..6" and has to be kept in step.
constexpr int kMinStrokes = 3;
constexpr int kMaxStrokes = 6;

// Checks the form of the name and the number of strokes, but does not look the drawing up; Sheet
// copes with a name that drawings::Find does not know.
void Load(Content& c, const Checker&, const json& root, const Where& where, const Volume&) {
    Levels(root, "draw", "draw ", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"name", "strokes"}, at);
        const json& name = Field(level, "name", at);
        // The type is tested first because get<std::string> throws on a value that is not a
        // string.
        if (!name.is_string() || !IsSnakeCase(name.get<std::string>()))
            at.Fail("field \"name\" must be a lower_snake_case drawing name");
        DrawLevel d{name.get<std::string>(), Integer(level, "strokes", at)};
        if (d.strokes < kMinStrokes || d.strokes > kMaxStrokes)
            at.Fail("strokes " + std::to_string(d.strokes) + " is out of range 3..6");
        c.List<DrawLevel>().push_back(std::move(d));
    });
}

size_t Count(const Content& c) { return c.List<DrawLevel>().size(); }

// Writes the name and then the stroke count, the order in which Unpack reads them.
void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<DrawLevel>().size());
    for (const DrawLevel& l : c.List<DrawLevel>()) {
        w.Text(l.name);
        // Load has kept the count within 3..6, so it passes through the unsigned type unchanged.
        w.Number(static_cast<uint32_t>(l.strokes));
    }
}

void Unpack(Content& c, PackReader& r) {
    std::vector<DrawLevel>& levels = c.List<DrawLevel>();
    // The entries are created first and then filled in place.
    levels.resize(r.Count());
    for (DrawLevel& l : levels) {
        l.name = r.Text();
        l.strokes = static_cast<int>(r.Number());
    }
}

// Drawings are strokes, not catalog pictures.
void Pictures(const Content&, std::vector<std::string>&) {}

// Returns false for a component that is not a DrawScript, with out unchanged.
bool Dump(const engine::Component& c, json& out) {
    auto* m = dynamic_cast<const DrawScript*>(&c);
    if (!m) return false;
    out = {{"cnt", m->cnt}, {"tutor", m->tutor}};
    return true;
}

// The paper about 5 x 5.4 world units, drawn at 36 px a unit: the outline in grey, the hidden
// parts in colour over their tap areas, and beside it the drawing as the level starts.
constexpr float kSheetUnit = 36;
// 5.6 * 36 is 201.6, cut to 201 pixels. The paper itself is 5.5 units or 198 pixels high, so it
// fits with a little to spare.
constexpr int kSheetPaper = static_cast<int>(5.6f * kSheetUnit);

void Sheet(ReviewSheet& page, const Content& c, size_t i, int y) {
    using Rgba = ReviewSheet::Rgba;
    const float unit = kSheetUnit;
    const DrawLevel& dl = c.List<DrawLevel>()[i];
    const drawings::Drawing* d = drawings::Find(dl.name);
    page.Text(70, y + 8, dl.name + ", " + std::to_string(dl.strokes) + " hidden");
    // The title is already on the page by now, so a level whose drawing is not found still shows
    // its name and count.
    if (!d) return;
    const float cx = 460, cy = y + 8 + kSheetPaper / 2.f;
    const Rgba paper{255, 248, 225, 255}, grey{150, 150, 150, 255};
    page.FillRect(static_cast<int>(cx - 2.65f * unit), static_cast<int>(cy - 2.75f * unit), static_cast<int>(5.3f * unit),
                  static_cast<int>(5.5f * unit), paper);
    // World y grows upwards and page y downwards, hence the minus. The point (1, 1) lands 36
    // pixels right of the centre and 36 above it.
    auto to = [&](engine::Vector2 p) { return std::pair<float, float>{cx + p.x * unit, cy - p.y * unit}; };
    const auto color = [](engine::Color k) {
        return Rgba{static_cast<uint8_t>(k.r * 255), static_cast<uint8_t>(k.g * 255), static_cast<uint8_t>(k.b * 255), 255};
    };
    // Ranks start at 1, so a level with 4 strokes shades the areas of ranks 1 to 4. The low alpha
    // keeps the paper visible through them.
    for (int rank = 1; rank <= dl.strokes; ++rank) {
        std::vector<std::pair<float, float>> area;
        for (const auto& p : d->TapArea(rank)) area.push_back(to(p));
        Rgba shade = color(d->color);
        shade.a = 50;
        page.Polygon(area, shade);
    }
    for (const auto& s : d->strokes) {
        // A stroke of rank 0 belongs to the outline on any level. With 4 hidden strokes, rank 4 is
        // hidden, while rank 5 is drawn in grey like the outline.
        const bool hidden = s.rank > 0 && s.rank <= dl.strokes;
        const Rgba ink = hidden ? color(d->color) : grey;
        // Each point is joined to the one before it, so a stroke with fewer than two points draws
        // nothing.
        for (size_t k = 1; k < s.points.size(); ++k) {
            auto [x0, y0] = to(s.points[k - 1]);
            auto [x1, y1] = to(s.points[k]);
            // The width is given in world units as well: 0.16 * 36 is about 5.8 pixels.
            page.Line(x0, y0, x1, y1, 0.16f * unit, ink);
        }
    }
    // The second paper is centred 6 units, or 216 pixels, to the right. A paper is 5.3 units wide,
    // which leaves a gap of 0.7 units, about 25 pixels.
    const float lx = cx + 6 * unit;
    page.FillRect(static_cast<int>(lx - 2.65f * unit), static_cast<int>(cy - 2.75f * unit), static_cast<int>(5.3f * unit),
                  static_cast<int>(5.5f * unit), paper);
    for (const auto& s : d->strokes) {
        // The same test as for the hidden ink above, used here to leave those strokes out.
        if (s.rank > 0 && s.rank <= dl.strokes) continue;
        for (size_t k = 1; k < s.points.size(); ++k) {
            auto [x0, y0] = to(s.points[k - 1]);
            auto [x1, y1] = to(s.points[k]);
            // The helper to() places points around the first paper, so both ends are moved by the
            // same 6 units as the second one.
            page.Line(x0 + 6 * unit, y0, x1 + 6 * unit, y1, 0.16f * unit, grey);
        }
    }
}

}  // namespace

const LevelKind kDrawKind{
    .name = "draw",
    .component = "DrawScript",
    .title = "draw",
    .bonusTurn = 4,
    .guideText = "guide.draw",
    .file = "tap.json",
    .fields = {"draw"},
    .load = FileOnly(Load),
    .count = Count,
    .pack = Pack,
    .unpack = Unpack,
    .pictures = Pictures,
    .build = BuildDrawLevels,
    .solve = automation::SolveDraw,
    .keyTargets = DrawKeyTargets,
    .dump = Dump,
    .sheetPerPage = 7,
    .sheetBand = kSheetPaper + 16,
    .sheet = FileOnly(Sheet),
};
