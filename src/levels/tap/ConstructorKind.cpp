// The constructor kind's descriptor and its content: content/tap.json, "constructor":
// [{"main": name, "pieces": [5 names], "answer1": i, "answer2": j}, ...], the main picture made
// of pieces[i] and pieces[j].
#include "levels/tap/ConstructorKind.h"

#include <utility>

#include "automation/Dump.h"
#include "content/ContentCheck.h"
#include "content/PackIo.h"
#include "levels/tap/TapKeys.h"
#include "levels/tap/ConstructorLevelManager.h"
#include "levels/tap/TapAutoplay.h"
#include "levels/tap/TapScene.h"

using nlohmann::json;
using namespace content;

namespace {

// The messages in Load spell out the 5 and the range 0..4, so they have to change along with this
// number.
constexpr size_t kPieces = 5;

// Reads each entry of "constructor" into a level of its own and appends it once the checks have
// been made.
void Load(Content& c, const Checker& check, const json& root, const Where& where, const Volume&) {
    Levels(root, "constructor", "constructor ", where, [&](const json& level, const Where& at) {
        OnlyFields(level, {"main", "pieces", "answer1", "answer2"}, at);
        ConstructorLevel k;
        k.main = check.Name(Field(level, "main", at), "main", at);
        k.pieces = check.Names(level, "pieces", at);
        k.answer1 = Integer(level, "answer1", at);
        k.answer2 = Integer(level, "answer2", at);
        // The count is checked before the answers because their range is measured against kPieces,
        // not against the list itself.
        if (k.pieces.size() != kPieces)
            at.Fail("needs 5 pieces, has " + std::to_string(k.pieces.size()));
        // Both answers go through the same test, and the name in the pair lets the message say
        // which one is wrong. 0 and 4 pass, -1 and 5 do not.
        for (auto [name, value] : {std::pair{"answer1", k.answer1}, std::pair{"answer2", k.answer2}})
            if (value < 0 || value >= static_cast<int>(kPieces))
                at.Fail(std::string(name) + " " + std::to_string(value) + " is out of range 0..4");
        // The player has to pick two different pieces: ConstructorLevelManager::Update takes a
        // second tap on the same piece as putting it back.
        if (k.answer1 == k.answer2) at.Fail("answer1 and answer2 are both " + std::to_string(k.answer1));
        // Distinct works on lists of names, so the single main name is wrapped in a list of one to
        // be compared along with the pieces.
        std::vector<std::string> main{k.main};
        Distinct({&main, &k.pieces}, at);
        c.List<ConstructorLevel>().push_back(std::move(k));
    });
}

size_t Count(const Content& c) { return c.List<ConstructorLevel>().size(); }

// Unpack reads the fields in exactly this order, so the two have to be changed together.
void Pack(const Content& c, PackWriter& w) {
    w.Count(c.List<ConstructorLevel>().size());
    for (const ConstructorLevel& l : c.List<ConstructorLevel>()) {
        w.Text(l.main);
        w.Texts(l.pieces);
        // Load keeps the answers within 0..4, so the cast to unsigned loses nothing and Unpack can
        // cast straight back.
        w.Number(static_cast<uint32_t>(l.answer1));
        w.Number(static_cast<uint32_t>(l.answer2));
    }
}

void Unpack(Content& c, PackReader& r) {
    std::vector<ConstructorLevel>& levels = c.List<ConstructorLevel>();
    // Sizing the list first lets the loop fill each level in place through a reference.
    levels.resize(r.Count());
    for (ConstructorLevel& l : levels) {
        l.main = r.Text();
        l.pieces = r.Texts();
        l.answer1 = static_cast<int>(r.Number());
        l.answer2 = static_cast<int>(r.Number());
    }
}

// Appends the main picture and then its pieces for each level. Names shared between levels are
// repeated in out.
void Pictures(const Content& c, std::vector<std::string>& out) {
    for (const ConstructorLevel& l : c.List<ConstructorLevel>()) {
        out.push_back(l.main);
        out.insert(out.end(), l.pieces.begin(), l.pieces.end());
    }
}

// Returns false without touching out when the component is of another type.
bool Dump(const engine::Component& c, json& out) {
    using namespace automation;
    auto* m = dynamic_cast<const ConstructorLevelManager*>(&c);
    if (!m) return false;
    out = {{"mainEmoji", SpriteName(m->mainEmoji)},
           {"emojies", SpriteNames(m->emojies)},
           {"answer1", m->answer1},
           {"answer2", m->answer2},
           {"checking", m->checking},
           {"tutor", m->tutor}};
    return true;
}

// The main picture and the pieces, the two answers framed.
void Sheet(ReviewSheet& page, const Content& c, size_t i, int y) {
    constexpr int picture = ReviewSheet::kPicture;
    const ConstructorLevel& k = c.List<ConstructorLevel>()[i];
    page.Picture(70, y + 8, k.main, 2 * picture);
    // The main picture is drawn at twice the normal size, so the row of pieces starts 60 pixels
    // past its right edge.
    int x = 70 + 2 * picture + 60;
    // The index is a signed int so that it compares directly with answer1 and answer2.
    for (int j = 0; j < static_cast<int>(k.pieces.size()); ++j) {
        // The frame starts 3 pixels up and left of the piece and is 6 larger each way, which
        // leaves a 3 pixel margin on all four sides. It is drawn before the picture, so the
        // picture lies on top.
        if (j == k.answer1 || j == k.answer2)
            page.Frame(x - 3, y + 30 - 3, picture + 6, picture + 6, 3, ReviewSheet::kAnswerFrame);
        page.Picture(x, y + 30, k.pieces[static_cast<size_t>(j)]);
        x += ReviewSheet::kCell + 10;
    }
}

}  // namespace

const LevelKind kConstructorKind{
    .name = "constructor",
    .component = "ConstructorLevelManager",
    .title = "constructor",
    .bonusTurn = 6,
    .guideText = "guide.constructor",
    .file = "tap.json",
    .fields = {"constructor"},
    .load = FileOnly(Load),
    .count = Count,
    .pack = Pack,
    .unpack = Unpack,
    .pictures = Pictures,
    .build = BuildConstructorLevels,
    .solve = automation::SolveConstructor,
    .keyTargets = ConstructorKeyTargets,
    .dump = Dump,
    .sheetPerPage = 14,
    .sheetBand = 2 * ReviewSheet::kCell,
    .sheet = FileOnly(Sheet),
};
