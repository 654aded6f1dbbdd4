// The drawing kind's descriptor and its content: content/tap.json,
// "draw": [{"name": "house", "strokes": 4}, ...], a drawing of levels/tap/Drawings.cpp with 3 to
// 6 hidden parts.
#include "levels/tap/DrawKind.h"

#include "automation/Dump.h"
#include "levels/tap/DrawScript.h"
#include "content/ContentCheck.h"
#include "content/PackIo.h"
#include "levels/tap/TapAutoplay.h"
#include "levels/tap/TapScene.h"

using nlohmann::json;
using namespace content;

namespace {

constexpr int kMinStrokes = 3;
constexpr int kMaxStrokes = 6;

void Load(Content& c, const Checker&, const json& root, const Where& where, const Volume&) {
    Levels(root, "draw", "draw ", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"name", "strokes"}, at);
        const json& name = Field(level, "name", at);
        if (!name.is_string() || !IsSnakeCase(name.get<std::string>()))
            at.Fail("field \"name\" must be a lower_snake_case drawing name");
        DrawLevel d{name.get<std::string>(), Integer(level, "strokes", at)};
        if (d.strokes < kMinStrokes || d.strokes > kMaxStrokes)
            at.Fail("strokes " + std::to_string(d.strokes) + " is out of range 3..6");
        c.List<DrawLevel>().push_back(std::move(d));
    });
}

size_t Count(const Content& c) { return c.List<DrawLevel>().size(); }

void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<DrawLevel>().size());
    for (const DrawLevel& l : c.List<DrawLevel>()) {
        w.Text(l.name);
        w.Number(static_cast<uint32_t>(l.strokes));
    }
}

void Unpack(Content& c, PackReader& r) {
    std::vector<DrawLevel>& levels = c.List<DrawLevel>();
    levels.resize(r.Count());
    for (DrawLevel& l : levels) {
        l.name = r.Text();
        l.strokes = static_cast<int>(r.Number());
    }
}

// Drawings are strokes, not catalog pictures.
void Pictures(const Content&, std::vector<std::string>&) {}

bool Dump(const engine::Component& c, json& out) {
    auto* m = dynamic_cast<const DrawScript*>(&c);
    if (!m) return false;
    out = {{"cnt", m->cnt}, {"tutor", m->tutor}};
    return true;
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
    .load = Load,
    .count = Count,
    .pack = Pack,
    .unpack = Unpack,
    .pictures = Pictures,
    .build = BuildDrawLevels,
    .solve = automation::SolveDraw,
    .dump = Dump,
};
