// Which fields a state dump shows for each component type. The components stay plain game code;
// this one table knows them from outside, by type.
#include <string>
#include <vector>

#include "automation/Dump.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "input/CanvasFingerGo.h"
#include "input/FingerGo.h"
#include "levels/lines/LevelManager.h"
#include "progression/MainManager.h"
#include "progression/StarCount.h"
#include "progression/Status.h"
#include "services/VideoScript.h"

#include "levels/drag/BonusLevelManager1.h"
#include "levels/drag/BonusLevelManager2.h"
#include "levels/drag/DragDrop.h"
#include "levels/drag/HalfLevelManager.h"
#include "levels/drag/ItemSlot.h"
#include "levels/drag/ShadowLevelManager.h"
#include "levels/tap/ConstructorLevelManager.h"
#include "levels/tap/DrawScript.h"
#include "levels/tap/MemoLevelManager.h"

using namespace engine;
using nlohmann::json;

namespace automation {

namespace {

// A null sprite keeps its place as a JSON null, so an index in the dump is the same index in the
// vector. Starting from json::array() makes an empty vector print as [] and not as null.
json Names(const std::vector<const Sprite*>& sprites) {
    json a = json::array();
    for (const Sprite* s : sprites) a.push_back(s ? json(s->name) : json(nullptr));
    return a;
}
json Name(const Sprite* s) { return s ? json(s->name) : json(nullptr); }
json Name(const GameObject* o) { return o ? json(o->name) : json(nullptr); }
// Resolves the reference first and leaves the null case to the pointer overload, so a reference
// that yields no object is dumped as null.
json Name(ObjRef r) { return Name(r.Get()); }
json Path(const GameObject* o) { return o ? json(o->Path()) : json(nullptr); }
// Zero gives an empty string. The cast keeps a single byte, so the codes are expected to be ASCII.
std::string Char(char16_t c) { return c ? std::string(1, static_cast<char>(c)) : std::string(); }

json LineLevel(const LevelManager& m) {
    json lines = json::array();
    // The two vectors are paired by index and the loop ends with the shorter one: with three
    // entries in points1 and two in points2, two pairs are dumped.
    for (size_t i = 0; i < m.points1.size() && i < m.points2.size(); ++i)
        lines.push_back(json::array({Name(m.points1[i]), Name(m.points2[i])}));
    // The JSON library makes an object of a braced list when each element is a pair that starts
    // with a string. An element of another shape would turn the whole result into an array, which
    // DumpObject could not merge by field name.
    return {{"emojies1", Names(m.emojies1)},
            {"emojies2", Names(m.emojies2)},
            {"emojies3", Names(m.emojies3)},
            {"perm1", m.perm1},
            {"perm2", m.perm2},
            {"perm3", m.perm3},
            {"currentField", Name(m.currentField)},
            {"lines", lines},
            {"markedF", m.markedF},
            {"markedS", m.markedS},
            {"markedT", m.markedT},
            {"ended", m.ended},
            {"selection", Name(m.currentSmile1)},
            {"curType", Char(m.curType)},
            {"withLine", m.withLine},
            {"tutorOn", m.tutorOn},
            {"tutor3On", m.tutor3On},
            {"hintIn", m.hintIn}};
}

}  // namespace

// Tries the known types in turn and returns at the first cast that succeeds. A dynamic_cast to a
// base class succeeds for its derived classes too, so a type derived from another one listed here
// has to be tested before its base. A new case must not use the keys "type" and "enabled", which
// DumpObject has already set in the entry.
json ComponentFields(const Component& c) {
    if (auto* m = dynamic_cast<const LevelManager*>(&c)) return LineLevel(*m);
    // The current level is given by path, not by name, so that it can be matched with the "path"
    // of an entry in "objects", where names may repeat.
    if (auto* m = dynamic_cast<const MainManager*>(&c))
        return {{"levelNumer", m->levelNumer},
                {"bonusLevelNumer", m->bonusLevelNumer},
                {"christmasNumer", m->christmasNumer},
                {"fullNumer", m->GetFullNumer()},
                {"curLevelObj", Path(m->curLevelObj)},
                {"isBonusNow", m->isBonusNow},
                {"haveRate", m->haveRate}};
    if (auto* v = dynamic_cast<const VideoScript*>(&c))
        return {{"isRevardedAvailable", v->isRevardedAvailable},
                {"revardType", v->revardType},
                {"cntProcents", v->cntProcents}};
    if (auto* s = dynamic_cast<const StarCount*>(&c)) return {{"stars", s->stars}, {"shown", s->Shown()}};
    if (auto* s = dynamic_cast<const Status*>(&c)) return {{"newStatus", s->newStatus}};
    // This type and CanvasFingerGo give the same keys; a reader tells them apart by the entry's
    // "type".
    if (auto* f = dynamic_cast<const FingerGo*>(&c)) return {{"f", f->f}, {"stop", f->stop}};
    if (auto* f = dynamic_cast<const CanvasFingerGo*>(&c)) return {{"f", f->f}, {"stop", f->stop}};
    if (auto* s = dynamic_cast<const ItemSlot*>(&c)) return {{"slotType", Char(s->type)}};  // "type" names the component
    // clone is null in the dump while there is no such object.
    if (auto* d = dynamic_cast<const DragDrop*>(&c)) return {{"stoped", d->stoped}, {"clone", Name(d->clone)}};
    if (auto* m = dynamic_cast<const ShadowLevelManager*>(&c)) return {{"emojies", Names(m->emojies)}};
    if (auto* m = dynamic_cast<const HalfLevelManager*>(&c))
        return {{"fullEmojis", Names(m->fullEmojis)},
                {"firstHalfs", Names(m->firstHalfs)},
                {"lastHalfs", Names(m->lastHalfs)}};
    if (auto* m = dynamic_cast<const BonusLevelManager1*>(&c))
        return {{"emojies1", Names(m->emojies1)}, {"emojies2", Names(m->emojies2)}};
    if (auto* m = dynamic_cast<const BonusLevelManager2*>(&c))
        return {{"emojies1", Names(m->emojies1)}, {"emojies2", Names(m->emojies2)}, {"emojies3", Names(m->emojies3)}};
    if (auto* m = dynamic_cast<const MemoLevelManager*>(&c))
        return {{"emojies", Names(m->emojies)}, {"perm", m->perm}, {"checking", m->checking}, {"tutor", m->tutor}};
    if (auto* m = dynamic_cast<const ConstructorLevelManager*>(&c))
        return {{"mainEmoji", Name(m->mainEmoji)},
                {"emojies", Names(m->emojies)},
                {"answer1", m->answer1},
                {"answer2", m->answer2},
                {"checking", m->checking},
                {"tutor", m->tutor}};
    if (auto* m = dynamic_cast<const DrawScript*>(&c)) return {{"cnt", m->cnt}, {"tutor", m->tutor}};
    if (auto* b = dynamic_cast<const Button*>(&c))
        return {{"action", b->action}, {"interactable", b->interactable}};
    // Points and colours are written unrounded, unlike the object's own "color" in DumpObject. A
    // float 0.1 widened to double prints as 0.10000000149011612, so compare these numbers with a
    // tolerance.
    if (auto* l = dynamic_cast<const LineRenderer*>(&c)) {
        json pts = json::array();
        for (const Vector3& p : l->positions) pts.push_back(json::array({p.x, p.y, p.z}));
        return {{"points", pts},
                {"startColor", json::array({l->startColor.r, l->startColor.g, l->startColor.b, l->startColor.a})},
                {"endColor", json::array({l->endColor.r, l->endColor.g, l->endColor.b, l->endColor.a})},
                {"material", l->material ? json(l->material->name) : json(nullptr)}};
    }
    // This is the group's own alpha; the "alpha" beside the object's "color" is a separate value.
    if (auto* g = dynamic_cast<const CanvasGroup*>(&c))
        return {{"alpha", g->alpha}, {"blocksRaycasts", g->blocksRaycasts}};
    if (auto* p = dynamic_cast<const ParticleSystem*>(&c)) return {{"playCount", p->playCount}, {"playing", p->IsPlaying()}};
    // Together with the screen height this gives the pixels per world unit, as SpriteScreenSize
    // computes them.
    if (auto* cam = dynamic_cast<const Camera*>(&c)) return {{"orthographicSize", cam->orthographicSize}};
    // Merging an empty object adds nothing, so the entry keeps its type and, for a disabled
    // component, "enabled": false.
    return json::object();
}

}  // namespace automation
