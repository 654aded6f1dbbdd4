/*
 * Builds the JSON picture of a running world. DumpState walks the active objects from the roots,
 * and DumpObject describes each one, merging in what ComponentFields says about its components.
 * Settings, service records, sounds and the log follow, while the daily puzzle and album parts
 * appear only when their instances exist. Positions go through ScreenPositionOf, which the
 * Autoplayer also uses for its taps, so a dumped position and a tap on the same object agree.
 */
#include "automation/Dump.h"

#include <cmath>

#include "automation/ScreenSpace.h"
#include "content/Texts.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "kinds/LevelKind.h"
#include "progression/DailyPuzzle.h"
#include "progression/DailyRule.h"
#include "services/PictureAlbum.h"
#include "engine/platform/Services.h"

using namespace engine;
using nlohmann::json;

namespace automation {

namespace {

// Rounded to a whole number of steps, divided (not multiplied) so the result prints short.
double Round(double v, double step) {
    // With a step of 0.001, k is 1000 and 0.12345 becomes 123 / 1000 = 0.123. Rounding k clears
    // any floating-point error in 1 / step, so a step has to be one over a whole number.
    const double k = std::round(1 / step);
    return std::round(v * k) / k;
}
json Vec2(Vector2 v, double step) { return json::array({Round(v.x, step), Round(v.y, step)}); }
json Vec3(Vector3 v, double step) { return json::array({Round(v.x, step), Round(v.y, step), Round(v.z, step)}); }
json Col(Color c) {
    return json::array({Round(c.r, 0.001), Round(c.g, 0.001), Round(c.b, 0.001), Round(c.a, 0.001)});
}

// A recorded call or event: its name, then its data's fields.
json Record(const ServiceRecord& r) {
    json j{{"name", r.name}};
    // The data's fields land beside the name, so a field itself called "name" would replace the
    // record's. Data that is not an object goes under "data" whole, and null data adds nothing.
    if (r.data.is_object())
        for (auto& [k, v] : r.data.items()) j[k] = v;
    else if (!r.data.is_null())
        j["data"] = r.data;
    return j;
}

void Walk(World& world, const GameObject& o, json& out) {
    // Stopping here drops the whole subtree, so a child that is active itself stays out under an
    // inactive parent. Testing only the object's own flag is enough, because the walk reaches it
    // through active parents.
    if (!o.ActiveSelf()) return;
    out.push_back(DumpObject(world, o));
    for (const GameObject* c : o.Children()) Walk(world, *c, out);
}

}  // namespace

Vector2 ScreenPositionOf(World& world, const GameObject& o) {
    const Vector3 pos = o.Position();
    // A UI object's position is already in engine screen pixels, so it must not pass through the
    // camera; only the vertical origin changes. A world object in a scene without a camera is
    // treated the same way.
    if (o.Rect()) return FromEngineScreen(pos.xy(), world.screenHeight);
    if (const Camera* cam = world.MainCamera()) return FromEngineScreen(cam->WorldToScreenPoint(pos), world.screenHeight);
    return FromEngineScreen(pos.xy(), world.screenHeight);
}

Vector2 SpriteScreenSize(World& world, const GameObject& o) {
    const auto* sr = o.GetComponent<SpriteRenderer>();
    const Camera* cam = world.MainCamera();
    if (!sr || !sr->sprite || !cam || cam->orthographicSize <= 0) return {};
    // The orthographic size is half the view's height in world units: a screen 1000 pixels high
    // with size 5 gives 1000 / 10 = 100 pixels per unit. The check above keeps this from dividing
    // by zero.
    const float ppu = static_cast<float>(world.screenHeight) / (2 * cam->orthographicSize);
    const Vector2 size = sr->sprite->WorldSize();
    const Vector3 k = o.LossyScale();
    // A mirrored sprite has a negative scale, hence the absolute values.
    return {std::abs(size.x * k.x) * ppu, std::abs(size.y * k.y) * ppu};
}

json DumpObject(World& world, const GameObject& o) {
    json j;
    j["path"] = o.Path();
    j["name"] = o.name;
    j["tag"] = o.tag;
    const Vector3 pos = o.Position();
    j["world"] = Vec3(pos, 0.001);
    // The key is left out for a world object when there is no camera to project it.
    if (o.Rect() || world.MainCamera()) j["screen"] = Vec2(ScreenPositionOf(world, o), 0.1);
    // A UI object reports its rectangle. Others report their drawn sprite, and a zero width, as
    // when there is no sprite or no camera, leaves the key out.
    if (const RectTransform* r = o.Rect()) j["size"] = Vec2(r->ScreenSize(), 0.1);
    else if (const Vector2 px = SpriteScreenSize(world, o); px.x > 0) j["size"] = Vec2(px, 0.1);
    j["scale"] = Vec3(o.LocalScale(), 0.001);
    // Drawn-only effects (a pop-in, a card turning, a shake), apart from where the object is.
    if (o.drawScale.x != 1 || o.drawScale.y != 1) j["drawn_scale"] = Vec2(o.drawScale, 0.001);
    if (o.drawOffset.x != 0 || o.drawOffset.y != 0) j["drawn_offset"] = Vec2(o.drawOffset, 0.001);

    // An object with both renderers is described by its SpriteRenderer only. The alpha there is
    // the colour's own, while an Image reports its effective alpha.
    if (const auto* sr = o.GetComponent<SpriteRenderer>()) {
        if (sr->sprite) j["sprite"] = sr->sprite->name;
        j["color"] = Col(sr->color);
        j["alpha"] = Round(sr->color.a, 0.001);
        j["renderer_enabled"] = sr->IsEnabled();
    } else if (const auto* img = o.GetComponent<Image>()) {
        if (img->sprite) j["sprite"] = img->sprite->name;
        j["color"] = Col(img->color);
        j["alpha"] = Round(img->EffectiveAlpha(), 0.001);
        if (img->filled) j["fill"] = Round(img->fillAmount, 0.001);
        j["renderer_enabled"] = img->IsEnabled();
    }
    if (const auto* t = o.GetComponent<Text>()) {
        j["text"] = t->text;
        if (!t->textId.empty()) j["text_id"] = t->textId;
        // What the window drew, in its pixels (headless nothing is drawn): the text's width and
        // its lines' height at 1.2 times the size it was drawn at, the box it was drawn in, and
        // that size over the label's own (below 1: drawn smaller to fit).
        if (t->drawnSize.x > 0) {
            j["text_size"] = Vec2(t->drawnSize, 0.1);
            j["text_box"] = Vec2(t->drawnBox, 0.1);
            j["text_scale"] = Round(t->drawnScale, 0.01);
            j["text_word"] = Round(t->drawnWord, 0.1);
        }
        // The colour of a sprite or image on the same object stands; the label's is used only when
        // neither gave one.
        if (!j.contains("color")) {
            j["color"] = Col(t->color);
            j["alpha"] = Round(t->EffectiveAlpha(), 0.001);
        }
    }
    if (const auto* lr = o.GetComponent<LineRenderer>()) {
        if (!j.contains("color")) j["color"] = Col(lr->startColor);
        // Unlike the colour, this replaces the value a sprite or image on the same object wrote.
        j["renderer_enabled"] = lr->IsEnabled();
    }

    json comps = json::array();
    for (const auto& c : o.Components()) {
        json entry{{"type", c->TypeName()}};
        // Written only when off, so a missing "enabled" means the component is on.
        if (!c->IsEnabled()) entry["enabled"] = false;
        json fields = ComponentFields(*c);
        // Copied after the type, so a component field named "type" or "enabled" would overwrite
        // the entry's own.
        for (auto& [k, v] : fields.items()) entry[k] = v;
        comps.push_back(std::move(entry));
    }
    j["components"] = std::move(comps);
    return j;
}

// A kind by its short name in the table of kinds, else by its component.
static std::string KindLabel(const std::string& component) {
    const LevelKind* k = LevelKindOfComponent(component);
    return k ? k->name : component;
}

static json DailyJson(DailyPuzzle& d) {
    const daily::Standing st = d.Standing();
    const GameObject* level = d.ChosenLevel();
    return {{"date", daily::FormatDate(d.Today())},
            {"kind", KindLabel(d.KindName())},
            {"level", d.LevelNumber()},
            {"object", level ? level->Path() : ""},
            {"done", st.done},
            {"streak", st.streak},
            {"playing", d.Playing()}};
}

static json AlbumJson(const PictureAlbum& a) {
    json themes = json::array();
    for (const album::ThemeCount& c : a.Counts())
        themes.push_back({{"id", c.id}, {"found", c.found}, {"total", c.total}, {"complete", c.Complete()}});
    // Without a book both found and total read 0.
    const int found = a.book ? a.book->FoundCount(a.world().settings()) : 0;
    return {{"found", found}, {"total", a.book ? a.book->Total() : 0}, {"themes", std::move(themes)}};
}

json DumpState(World& world, uint64_t seed) {
    json j;
    // The frame last run and the game time it ran at (a dump at T in a script reads T).
    j["time"] = Round(world.frameCount() > 0 ? world.timeExact() - world.deltaTime() : 0.0, 1e-4);
    j["frame"] = world.frameCount();
    j["seed"] = seed;
    j["language"] = content::Words::Active().Code();
    j["direction"] = content::Words::Active().Rtl() ? "rtl" : "ltr";
    j["screen"] = {{"width", world.screenWidth}, {"height", world.screenHeight}};

    json objects = json::array();
    for (const GameObject* r : world.Roots()) Walk(world, *r, objects);
    j["objects"] = std::move(objects);

    json settings = json::object();
    for (const auto& [k, v] : world.settings().All()) settings[k] = v;
    j["settings"] = std::move(settings);

    Services& s = world.services();
    json sdk = json::array();
    for (const ServiceRecord& r : s.publishing.calls) sdk.push_back(Record(r));
    j["sdk"] = std::move(sdk);
    json ads = json::array();
    for (const ServiceRecord& r : s.ads->events) ads.push_back(Record(r));
    j["ads"] = std::move(ads);
    j["haptics"] = s.haptics.lightImpacts;
    json sounds = json::array();
    for (const SoundRecord& r : world.sound.Played()) sounds.push_back({{"name", r.name}, {"time", Round(r.time, 1e-4)}});
    j["sounds"] = std::move(sounds);
    j["music"] = world.sound.MusicPlaying();
    j["log"] = world.log.Lines();
    if (DailyPuzzle* d = DailyPuzzle::_instance) j["daily"] = DailyJson(*d);
    if (const PictureAlbum* a = PictureAlbum::_instance) j["album"] = AlbumJson(*a);
    return j;
}

bool WriteJsonFile(const std::string& file, const json& j, std::string& error) {
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // and lose the dump. Other non-ASCII text is written as it is, not escaped. On failure the
    // file writer's message is kept behind the prefix.
    if (WriteWholeFile(file, j.dump(1, ' ', false, json::error_handler_t::replace) + "\n", error)) return true;
    error = "cannot write the dump to " + error;
    return false;
}

}  // namespace automation
