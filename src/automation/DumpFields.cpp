// Which fields a state dump shows for each component type. The components stay plain game code;
// this table knows them from outside, by type; each level kind knows its own (LevelKind::dump).
#include <string>
#include <vector>

#include "automation/Dump.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "input/CanvasFingerGo.h"
#include "input/FingerGo.h"
#include "input/KeyFocus.h"
#include "kinds/LevelKind.h"
#include "progression/MainManager.h"
#include "progression/StarCount.h"
#include "progression/Status.h"
#include "services/VideoScript.h"


using namespace engine;
using nlohmann::json;

namespace automation {

// A null sprite keeps its place as null, so positions in the array match those in the vector.
json SpriteNames(const std::vector<const Sprite*>& sprites) {
    json a = json::array();
    for (const Sprite* s : sprites) a.push_back(s ? json(s->name) : json(nullptr));
    return a;
}
json SpriteName(const Sprite* s) { return s ? json(s->name) : json(nullptr); }
json ObjectName(const GameObject* o) { return o ? json(o->name) : json(nullptr); }
json ObjectName(const ObjRef& r) { return ObjectName(r.Get()); }
json ObjectPath(const GameObject* o) { return o ? json(o->Path()) : json(nullptr); }
// The cast keeps one byte, so this suits ASCII codes: u'A' gives "A".
std::string CodeText(char16_t c) { return c ? std::string(1, static_cast<char>(c)) : std::string(); }

json ComponentFields(const Component& c) {
    // The level kinds are asked before the shared types below, so a kind that answers true decides
    // what is shown. Each kind gets a fresh value, and anything written by one that answers false
    // is dropped.
    for (const LevelKind* kind : LevelKinds())
        if (json fields; kind->dump && kind->dump(c, fields)) return fields;
    // From here on the first type that matches returns. A dynamic_cast also matches derived
    // classes, so a type derived from one in this chain has to be tested before its base.
    if (auto* m = dynamic_cast<const MainManager*>(&c))
        return {{"levelNumer", m->levelNumer},
                {"bonusLevelNumer", m->bonusLevelNumer},
                {"christmasNumer", m->christmasNumer},
                {"fullNumer", m->GetFullNumer()},
                {"curLevelObj", ObjectPath(m->curLevelObj)},
                {"isBonusNow", m->isBonusNow},
                {"haveRate", m->haveRate}};
    if (auto* v = dynamic_cast<const VideoScript*>(&c))
        return {{"isRevardedAvailable", v->isRevardedAvailable},
                {"revardType", v->revardType},
                {"cntProcents", v->cntProcents}};
    if (auto* s = dynamic_cast<const StarCount*>(&c)) return {{"stars", s->stars}, {"shown", s->Shown()}};
    if (auto* s = dynamic_cast<const Status*>(&c)) return {{"newStatus", s->newStatus}};
    if (auto* f = dynamic_cast<const FingerGo*>(&c)) return {{"f", f->f}, {"stop", f->stop}};
    if (auto* f = dynamic_cast<const CanvasFingerGo*>(&c)) return {{"f", f->f}, {"stop", f->stop}};
    if (auto* k = dynamic_cast<const KeyFocus*>(&c)) {
        // Nothing may be focused: then t is null, "focus" is null and "cell" is false.
        const KeyTarget* t = k->Focused();
        return {{"shown", k->Shown()},
                {"focus", ObjectPath(t ? t->object : nullptr)},
                {"cell", t && t->cell},
                {"picked", ObjectPath(k->Picked())},
                {"targets", k->Targets().size()}};
    }
    if (auto* h = dynamic_cast<const HoverLift*>(&c)) return {{"lifted", ObjectPath(h->Lifted())}};
    if (auto* b = dynamic_cast<const Button*>(&c))
        return {{"action", b->action}, {"interactable", b->interactable}};
    // Points and colours are given unrounded here, unlike the rounded values DumpObject writes for
    // the object itself, so small float digits can show up in a dump.
    if (auto* l = dynamic_cast<const LineRenderer*>(&c)) {
        json pts = json::array();
        for (const Vector3& p : l->positions) pts.push_back(json::array({p.x, p.y, p.z}));
        return {{"points", pts},
                {"startColor", json::array({l->startColor.r, l->startColor.g, l->startColor.b, l->startColor.a})},
                {"endColor", json::array({l->endColor.r, l->endColor.g, l->endColor.b, l->endColor.a})},
                {"material", l->material ? json(l->material->name) : json(nullptr)}};
    }
    if (auto* g = dynamic_cast<const CanvasGroup*>(&c))
        return {{"alpha", g->alpha}, {"blocksRaycasts", g->blocksRaycasts}};
    if (auto* p = dynamic_cast<const ParticleSystem*>(&c)) return {{"playCount", p->playCount}, {"playing", p->IsPlaying()}};
    if (auto* cam = dynamic_cast<const Camera*>(&c)) return {{"orthographicSize", cam->orthographicSize}};
    // An unknown type adds no fields, so its entry in DumpObject holds just the type, and
    // "enabled" when it is off. A new shared component shows no state in dumps until it gets a
    // test above.
    return json::object();
}

}  // namespace automation
