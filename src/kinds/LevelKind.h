#pragma once
// A level kind as the rest of the game sees it: one descriptor per kind, filled in by the kind's
// own folder (src/levels/<folder>/<Kind>Kind.cpp) and listed in one table
// (src/levels/LevelKinds.cpp). Content loading and packing, the scene builder, the autoplayer,
// the state dump and the content tools loop over the table and never name a kind.
//
// This header is low in the layers on purpose: it names the types the descriptor's functions
// take only by declaration, so every layer that loops over the kinds can include it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Component;
class GameObject;
class Random;
class World;
}  // namespace engine
namespace content {
struct Content;
struct Volume;
struct Where;
class Checker;
class PackReader;
class PackWriter;
}  // namespace content
namespace automation {
struct AutoMove;
enum class SolveResult;
}  // namespace automation
struct SceneContext;
struct KeyTarget;

// What a kind's review page draws with; tools/review_sheet.cpp paints it with the emoji font.
// Coordinates are page pixels, y down.
class ReviewSheet {
public:
    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 255;
    };
    static constexpr int kPicture = 60;  // a picture about as large as on a phone at arm's length
    static constexpr int kGap = 8;
    static constexpr int kCell = kPicture + kGap;
    static constexpr Rgba kAnswerFrame{40, 170, 70, 255};

    virtual ~ReviewSheet() = default;
    // A catalog picture in the square (x, y, size).
    virtual void Picture(int x, int y, const std::string& name, int size = kPicture) = 0;
    // Its shape in one dark colour, as the shadow level shows it.
    virtual void Silhouette(int x, int y, const std::string& name) = 0;
    // A half as the half level shows it: box, the part of the picture's square it draws (x0, y0,
    // x1, y1 as shares of the side), centred in the square (x, y, kPicture), where the square's
    // side is drawn kPicture / span.
    virtual void Half(int x, int y, const std::string& name, const std::array<float, 4>& box, float span) = 0;
    virtual void Text(int x, int y, const std::string& text) = 0;
    virtual void FillRect(int x, int y, int w, int h, Rgba c) = 0;
    virtual void Frame(int x, int y, int w, int h, int thickness, Rgba c) = 0;
    virtual void Line(float x0, float y0, float x1, float y1, float width, Rgba c) = 0;
    virtual void Polygon(const std::vector<std::pair<float, float>>& points, Rgba c) = 0;
};

struct LevelKind {
    // Short name: the kind's list in its content file, its review sheet pages ("sort-01.png").
    const char* name = "";
    // Type name of the level component on its level objects: the game's own component name.
    const char* component = "";
    // The kind as messages name it ("too few sort levels").
    const char* title = "";
    // Where its levels stand: -1 in the main sequence (MainManager's levels), otherwise its turn
    // among the bonus kinds, which is also the bonusLevelNumer its tutorial shows at.
    int bonusTurn = -1;
    // Text id of the guidance line over its field.
    const char* guideText = "";
    // When set, the line for one of its level objects (a kind whose levels ask different things).
    const char* (*guideTextOf)(const engine::GameObject* level) = nullptr;

    // Content: the file in content/ that holds its levels, the top-level fields of that file it
    // reads (up to four, the rest null), and the functions that read, count, pack and list them.
    const char* file = "";
    const char* fields[4] = {};
    // Reads and checks the kind's levels from the parsed file; throws ContentError.
    void (*load)(content::Content& c, const content::Checker& check, const nlohmann::json& root,
                 const content::Where& where, const content::Volume& volume) = nullptr;
    size_t (*count)(const content::Content& c) = nullptr;
    void (*pack)(const content::Content& c, content::PackWriter& out) = nullptr;
    void (*unpack)(content::Content& c, content::PackReader& in) = nullptr;
    // Adds the catalog names of every picture its levels show (the web atlas bakes them).
    void (*pictures)(const content::Content& c, std::vector<std::string>& out) = nullptr;

    // Scene: builds its shared boards or fields and one level object per content level.
    void (*build)(SceneContext& ctx) = nullptr;

    // Autoplay: the next move on its level object (which carries its component).
    automation::SolveResult (*solve)(engine::World& world, engine::GameObject* level, bool wrong,
                                     engine::Random& rng, automation::AutoMove& move) = nullptr;

    // Keyboard: what its level object on screen offers to the focus (kinds/KeyTarget.h), in
    // any order; only what a finger could reach now.
    void (*keyTargets)(engine::World& world, engine::GameObject* level, std::vector<KeyTarget>& out) = nullptr;

    // Dump: fills out with the fields of a component of this kind (its level component and its
    // boards' parts); false for a component it does not know.
    bool (*dump)(const engine::Component& c, nlohmann::json& out) = nullptr;

    // Review sheet: levels per page, the height of one level's band, and how a level is drawn
    // into the band that starts at y.
    int sheetPerPage = 14;
    int sheetBand = ReviewSheet::kCell + 10;
    void (*sheet)(ReviewSheet& page, const content::Content& c, size_t level, int y) = nullptr;
};

// Every level kind, in the order of the content files and the content pack (the table:
// src/levels/LevelKinds.cpp).
const std::vector<const LevelKind*>& LevelKinds();

// The kind of that name; nullptr when none is.
inline const LevelKind* FindLevelKind(std::string_view name) {
    for (const LevelKind* k : LevelKinds())
        if (name == k->name) return k;
    return nullptr;
}

// The kind whose level component has that type name; nullptr when none has.
inline const LevelKind* LevelKindOfComponent(std::string_view component) {
    for (const LevelKind* k : LevelKinds())
        if (component == k->component) return k;
    return nullptr;
}

// The bonus kinds in their turns (bonusTurn): every kind's tutorial is met once, then the kinds
// come round in that order.
inline std::vector<const LevelKind*> BonusKinds() {
    std::vector<const LevelKind*> out;
    for (const LevelKind* k : LevelKinds())
        if (k->bonusTurn >= 0) out.push_back(k);
    std::stable_sort(out.begin(), out.end(), [](const LevelKind* a, const LevelKind* b) { return a->bonusTurn < b->bonusTurn; });
    return out;
}
