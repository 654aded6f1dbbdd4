/*
 * Builds a world of pictures and lines with a canvas of panels over it, then leaves three small
 * components to run it. BuildDemoScene creates the objects through Builder, wires the components'
 * pointers between BeginBuild and EndBuild, and returns handles to the main objects. After that,
 * pointer events move the piece, DemoLineDrawer polls the input on each update, and DemoAnimator
 * keeps its tweens going by starting the next one when the last ends. The sky taps and the
 * confetti button share one particle system. A still scene leaves DemoAnimator's pointers null,
 * which switches its work off.
 */
#include "scene/DemoScene.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "input/CanvasFingerGo.h"
#include "input/FingerGo.h"
#include "presentation/ScreenShotMaker.h"

using namespace engine;

namespace {

// Formats exactly two numbers, so f may hold at most two conversions and both must take a double.
// snprintf cuts the text at 95 characters rather than overrunning buf.
std::string Fmt(const char* f, double a, double b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// A canvas piece that follows the pointer while dragged.
class DemoDragPiece : public ComponentT<DemoDragPiece>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    const char* TypeName() const override { return "DemoDragPiece"; }
    bool UsesUpdate() const override { return false; }
    void OnBeginDrag(PointerEventData& e) override {
        // The offset is taken from the press point, so the piece keeps its place under the pointer
        // instead of jumping to centre on it. With the piece at (300, 200) and a press at (310,
        // 190), grab is (-10, 10); a drag to (400, 250) then puts the piece at (390, 260).
        grab = gameObject()->Position().xy() - e.pressPosition;
        gameObject()->SetAsLastSibling();
    }
    void OnDrag(PointerEventData& e) override {
        const Vector2 p = e.position + grab;
        gameObject()->SetPosition({p.x, p.y, 0});
    }
    void OnEndDrag(PointerEventData&) override {
        const Vector2 p = gameObject()->Position().xy();
        world().log.Write(Fmt("DemoPiece dropped at %.0f %.0f", p.x, p.y));
    }
    Vector2 grab;
};

// Dragging on the sky draws a line; a tap there throws confetti.
class DemoLineDrawer : public ComponentT<DemoLineDrawer> {
public:
    const char* TypeName() const override { return "DemoLineDrawer"; }
    void Update() override {
        World& w = world();
        const InputState& in = w.input;
        Camera* cam = w.MainCamera();
        if (!cam) return;
        // A press that hits something on the canvas starts no stroke, so dragging the piece or
        // pressing the button draws nothing. line then stays null and the rest of the update is
        // skipped.
        if (in.buttonDown && !w.events().Hit(in.pointer)) {
            GameObject* o = w.Create("DrawnLine", gameObject());
            line = o->AddComponent<LineRenderer>();
            line->startWidth = line->endWidth = 0.14f;
            line->startColor = line->endColor = demo::kDrawnLineColor;
            line->sortingOrder = 5;
            // The first point goes in at once: the distance test below reads positions.back(),
            // which needs a list that is not empty.
            line->positions.push_back(cam->ScreenToWorldPoint(in.pointer));
            start = in.pointer;
            moved = false;
        }
        if (!line) return;
        const Vector3 p = cam->ScreenToWorldPoint(in.pointer);
        // Points closer than 0.04 world units to the last one are dropped, so a pointer at rest
        // adds none. The frame of the release counts too, so that the stroke reaches the point
        // where it ended.
        if ((in.buttonHeld || in.buttonUp) && Vector3::Distance(p, line->positions.back()) > 0.04f) line->positions.push_back(p);
        // Once set, this holds until the next press: a stroke that loops back to its start is
        // still a drawing, not a tap. The 12 is measured in the pointer's own units, not in world
        // units.
        if ((in.pointer - start).Length() > 12) moved = true;
        if (!in.buttonUp) return;
        // A tap has already made a line object on the press, so that is removed before the
        // confetti is moved to the pointer and played.
        if (!moved) {
            w.Destroy(line->gameObject());
            if (burst) {
                burst->gameObject()->SetPosition({in.pointer.x, in.pointer.y, 0});
                burst->Play();
            }
        } else {
            w.log.Write("DemoLine drawn " + std::to_string(line->positions.size()) + " points" +
                        Fmt(" from %.0f %.0f", start.x, start.y) + Fmt(" to %.0f %.0f", in.pointer.x, in.pointer.y));
            // Keep the last few lines only.
            while (gameObject()->ChildCount() > 6) w.Destroy(gameObject()->GetChild(0));
        }
        // Forgets the finished stroke, which may just have been destroyed; until the next press
        // the update stops at the null test.
        line = nullptr;
    }
    // The stroke in progress, null between strokes. Its object belongs to the world as a child of
    // this component's object.
    LineRenderer* line = nullptr;
    ParticleSystem* burst = nullptr;
    Vector2 start;
    bool moved = false;
};

// The endless animations: the fill bar, the fading group, and the canvas finger's path, which
// follows the window's size.
class DemoAnimator : public ComponentT<DemoAnimator> {
public:
    const char* TypeName() const override { return "DemoAnimator"; }
    // Reads the pointers once, so they must be set before Start runs; a null one leaves that
    // animation off.
    void Start() override {
        if (fill) FillUp();
        if (group) FadeOut();
    }
    void Update() override {
        if (!finger || !from || !to) return;
        World& w = world();
        // width and height start at 0, so the first update with a real window size sets the path,
        // and later ones do so only after a resize. The end positions are read only then: dragging
        // the piece away does not move the path until the size changes again.
        if (w.screenWidth == width && w.screenHeight == height) return;
        width = w.screenWidth;
        height = w.screenHeight;
        finger->Kill();
        finger->SetPoint(from->Position(), to->Position());
    }
    // FillUp and FillDown start each other for ever: 1.8 up, a wait of 0.4, then 0.9 down, so 3.1
    // a round. The callbacks capture this, so the component must still exist when a tween
    // completes.
    void FillUp() { TweenFill(fill, 1, 1.8f).OnComplete([this] { FillDown(); }); }
    void FillDown() { TweenFill(fill, 0.08f, 0.9f).SetDelay(0.4f).OnComplete([this] { FillUp(); }); }
    // The same kind of loop with FadeIn; it turns back at 0.15, so the group never vanishes
    // completely.
    void FadeOut() { TweenAlpha(group, 0.15f, 1.3f).OnComplete([this] { FadeIn(); }); }
    void FadeIn() { TweenAlpha(group, 1, 1.3f).OnComplete([this] { FadeOut(); }); }

    Image* fill = nullptr;
    CanvasGroup* group = nullptr;
    CanvasFingerGo* finger = nullptr;
    GameObject* from = nullptr;
    GameObject* to = nullptr;
    int width = 0, height = 0;
};

// Shorthand for making objects in one world. canvas is null until BuildDemoScene has made the
// canvas, so Ui with a null parent is only for use after that.
struct Builder {
    World& w;
    GameObject* canvas = nullptr;

    // Returns the sprite already stored under the key, if there is one, and then ignores glyph.
    // The halves get keys of their own: "panda" becomes "panda#L" and "panda#R", while the cat and
    // its silhouette share the plain "cat".
    const Sprite* Emoji(const std::string& name, const std::string& glyph, Sprite::Part part = Sprite::Part::Whole) {
        const std::string key = name + (part == Sprite::Part::Left ? "#L" : part == Sprite::Part::Right ? "#R" : "");
        if (const Sprite* s = w.FindSprite(key)) return s;
        Sprite s;
        s.name = key;
        s.glyph = glyph;
        s.part = part;
        // A half covers half the picture, so its width is halved to keep the proportions.
        if (part != Sprite::Part::Whole) s.width /= 2;
        return w.AddSprite(s);
    }
    const Sprite* Shape(const std::string& name) {
        Sprite s;
        // The prefix keeps shapes apart from emoji of the same name, such as a star. The hand
        // emoji is stored as "shape:finger", so a shape called "finger" would clash with it.
        s.name = "shape:" + name;
        s.source = Sprite::Source::Shape;
        s.glyph = name;
        return w.AddSprite(s);
    }
    GameObject* WorldSprite(const std::string& name, const Sprite* sprite, Vector3 pos, float scale = 1, Color c = Color::White()) {
        GameObject* o = w.Create(name);
        o->SetLocalPosition(pos);
        o->SetLocalScale({scale, scale, 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->color = c;
        return o;
    }
    LineRenderer* Line(const std::string& name, std::vector<Vector3> pts, float width, Color a, Color b, Material* m = nullptr) {
        GameObject* o = w.Create(name);
        auto* lr = o->AddComponent<LineRenderer>();
        lr->SetPositions(std::move(pts));
        lr->startWidth = lr->endWidth = width;
        lr->startColor = a;
        lr->endColor = b;
        lr->material = m;
        // The renderer has its own texture mode, so a material's tiling has to be copied over;
        // without a material the renderer keeps its default.
        if (m) lr->textureMode = m->textureMode;
        return lr;
    }
    // A UI element: anchors (both at `anchor`), anchored position and size in canvas units.
    GameObject* Ui(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject* o = w.Create(name, parent ? parent : canvas);
        auto* r = o->AddComponent<RectTransform>();
        // With both anchors on one point the element does not stretch with its parent: sizeDelta
        // is its full size and pos its offset from that point. TopPanel, anchored at {0.5, 1} with
        // y -130, stays 130 units below the canvas's top edge.
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = size;
        r->SetAnchoredPosition(pos);
        return o;
    }
    Image* Panel(GameObject* o, Color c, float radius) {
        auto* img = o->AddComponent<Image>();
        img->color = c;
        img->cornerRadius = radius;
        return img;
    }
    Image* Picture(GameObject* o, const Sprite* s, Color c = Color::White()) {
        auto* img = o->AddComponent<Image>();
        img->sprite = s;
        img->color = c;
        img->preserveAspect = true;
        return img;
    }
    Text* Label(GameObject* o, const std::string& text, float size, Color c, Text::Align align = Text::Align::Center) {
        auto* t = o->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->color = c;
        t->align = align;
        // Labels let the pointer through, so a stroke can start on the hint text and a press on
        // the button's caption reaches the button.
        t->raycastTarget = false;
        return t;
    }
};

}  // namespace

DemoScene BuildDemoScene(World& world, const DemoOptions& options) {
    DemoScene d;
    Builder b{world};
    world.BeginBuild();

    d.camera = world.Create("Main Camera");
    d.camera->tag = "MainCamera";
    d.camera->SetLocalPosition({0, 0, -10});
    auto* cam = d.camera->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->background = Color::Rgb255(118, 196, 255);
    d.camera->AddComponent<ScreenShotMaker>();

    // The world: a row of pictures, a picture beside its silhouette, two halves, three line styles.
    d.smile = b.WorldSprite("Smile", b.Emoji("smile", "\U0001F600"), {-1.7f, 2.9f, 0});
    b.WorldSprite("Dog", b.Emoji("dog", "\U0001F436"), {0, 2.9f, 0});
    b.WorldSprite("Fox", b.Emoji("fox", "\U0001F98A"), {1.7f, 2.9f, 0});
    d.cat = b.WorldSprite("Cat", b.Emoji("cat", "\U0001F431"), {-1.7f, 1.2f, 0});
    d.silhouette = b.WorldSprite("CatShadow", b.Emoji("cat", "\U0001F431"), {0, 1.2f, 0}, 1, Color{0, 0, 0, 0.5f});
    // The halves' centres lie 0.38 to either side of x 1.7, at 1.32 and 2.08, so that they read as
    // one picture.
    b.WorldSprite("PandaLeft", b.Emoji("panda", "\U0001F43C", Sprite::Part::Left), {1.7f - 0.38f, 1.2f, 0});
    b.WorldSprite("PandaRight", b.Emoji("panda", "\U0001F43C", Sprite::Part::Right), {1.7f + 0.38f, 1.2f, 0});

    b.Line("PlainLine", {{-2.4f, -0.15f, 0}, {-1.8f, -0.8f, 0}, {-1.2f, -0.15f, 0}, {-0.6f, -0.8f, 0}}, 0.14f,
           Color::Rgb255(80, 210, 120), Color::Rgb255(40, 120, 255));
    Material dash{"Dash", "dash", LineTextureMode::Tile, {3, 1}, Color::White()};
    Material dot{"Dot", "dot", LineTextureMode::Tile, {3, 1}, Color::White()};
    b.Line("DashLine", {{-0.2f, -0.15f, 0}, {2.4f, -0.15f, 0}}, 0.12f, Color::White(), Color::White(), world.AddMaterial(dash));
    b.Line("DotLine", {{-0.2f, -0.8f, 0}, {2.4f, -0.8f, 0}}, 0.16f, Color{1, 1, 1, 0.95f}, Color{1, 1, 1, 0.95f},
           world.AddMaterial(dot));

    GameObject* fingerObj = b.WorldSprite("Finger", b.Emoji("shape:finger", "\U0001F446"), {-1.5f, -0.5f, 0}, 0.7f);
    // Above the drawn lines, which use order 5, so a stroke never covers the finger.
    fingerObj->GetComponent<SpriteRenderer>()->sortingOrder = 10;
    auto* finger = fingerObj->AddComponent<FingerGo>();

    // The canvas.
    d.canvas = world.Create("Canvas");
    d.canvas->AddComponent<RectTransform>();
    d.canvas->AddComponent<Canvas>()->FitScreen(world.screenWidth, world.screenHeight);
    b.canvas = d.canvas;

    GameObject* top = b.Ui("TopPanel", nullptr, {0.5f, 1}, {0, -130}, {1000, 180});
    b.Panel(top, Color{1, 1, 1, 0.92f}, 60);
    d.title = b.Ui("Title", top, {0.5f, 0.5f}, {0, 0}, {700, 160});
    b.Label(d.title, "LEVEL 1", 96, demo::kTitleColor);
    b.Picture(b.Ui("StarLeft", top, {0.5f, 0.5f}, {-400, 0}, {110, 110}), b.Shape("star"), Color::Rgb255(255, 196, 40));
    b.Picture(b.Ui("StarRight", top, {0.5f, 0.5f}, {400, 0}, {110, 110}), b.Shape("star"), Color::Rgb255(255, 196, 40));
    GameObject* hint = b.Ui("Hint", nullptr, {0.5f, 1}, {0, -262}, {1000, 60});
    auto* hintText = b.Label(hint, "Drag on the sky to draw - S saves a screenshot", 38, Color::White());
    hintText->outline = Color{0.1f, 0.3f, 0.55f, 0.8f};

    GameObject* board = b.Ui("Board", nullptr, {0.5f, 0}, {0, 360}, {1000, 640});
    b.Panel(board, Color{1, 1, 1, 0.9f}, 56);
    b.Label(b.Ui("FillLabel", board, {0.5f, 0.5f}, {-300, 250}, {300, 60}), "IQ", 52, Color::Rgb255(70, 60, 110),
            Text::Align::Left);
    GameObject* barBack = b.Ui("BarBack", board, {0.5f, 0.5f}, {60, 250}, {700, 64});
    b.Panel(barBack, Color::Rgb255(60, 50, 120, 0.18f), 32);
    d.fillBar = b.Ui("BarFill", barBack, {0.5f, 0.5f}, {0, 0}, {700, 64});
    auto* fill = b.Panel(d.fillBar, Color::Rgb255(255, 150, 50), 32);
    fill->filled = true;
    // The level a still scene keeps; otherwise the first FillUp starts from here.
    fill->fillAmount = 0.62f;
    fill->raycastTarget = false;

    // Paired by index with shapeColors; the loop's 5 must match the length of both. The centres
    // run from -360 to 360 in steps of 180, which leaves 70 between pictures 110 wide.
    const char* shapes[] = {"star", "check", "cross", "circle", "ring"};
    const Color shapeColors[] = {Color::Rgb255(255, 196, 40), Color::Rgb255(60, 200, 90), Color::Rgb255(240, 70, 80),
                                 Color::Rgb255(70, 150, 255), Color::Rgb255(170, 90, 230)};
    for (int i = 0; i < 5; ++i)
        b.Picture(b.Ui(std::string("Shape_") + shapes[i], board, {0.5f, 0.5f}, {-360.f + 180.f * i, 110}, {110, 110}),
                  b.Shape(shapes[i]), shapeColors[i]);

    d.fadeGroup = b.Ui("FadeGroup", board, {0.5f, 0.5f}, {0, -40}, {760, 120});
    b.Panel(d.fadeGroup, Color::Rgb255(255, 225, 240), 40);
    // The group sits on the parent, so a single alpha fades the panel, the star and the text
    // together.
    auto* group = d.fadeGroup->AddComponent<CanvasGroup>();
    b.Picture(b.Ui("FadeStar", d.fadeGroup, {0.5f, 0.5f}, {-290, 0}, {96, 96}), b.Emoji("glowing_star", "\U0001F31F"));
    b.Label(b.Ui("FadeText", d.fadeGroup, {0.5f, 0.5f}, {40, 0}, {560, 100}), "A canvas group fading", 46,
            Color::Rgb255(200, 60, 130));

    d.piece = b.Ui("Piece", board, {0.5f, 0.5f}, {-330, -210}, {150, 150});
    b.Picture(d.piece, b.Emoji("strawberry", "\U0001F353"));
    d.piece->AddComponent<DemoDragPiece>();
    b.Label(b.Ui("PieceHint", board, {0.5f, 0.5f}, {-130, -210}, {220, 80}), "drag me", 40, Color::Rgb255(90, 80, 130));

    GameObject* button = b.Ui("ConfettiButton", board, {0.5f, 0.5f}, {250, -210}, {330, 120});
    b.Panel(button, Color::Rgb255(255, 128, 64), 60);
    auto* btn = button->AddComponent<Button>();
    btn->action = "confetti";
    b.Label(b.Ui("ConfettiText", button, {0.5f, 0.5f}, {0, 0}, {300, 110}), "Confetti!", 54, Color::White());

    d.burst = b.Ui("Burst", nullptr, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* burst = d.burst->AddComponent<ParticleSystem>();
    // The button's position is read at the click, not at the build, so the burst is right after a
    // resize as well. Both captured pointers must outlive the button's handler.
    btn->onClick = [burst, button] {
        const Vector3 p = button->Position();
        burst->gameObject()->SetPosition(p);
        burst->Play();
    };

    GameObject* canvasFinger = b.Ui("CanvasFinger", nullptr, {0.5f, 0.5f}, {0, 0}, {120, 120});
    // The finger travels between the piece and the button, and would otherwise take presses meant
    // for them.
    b.Picture(canvasFinger, b.Emoji("shape:finger", "\U0001F446"))->raycastTarget = false;
    auto* cfinger = canvasFinger->AddComponent<CanvasFingerGo>();

    // The strokes become children of this object and the oldest are deleted beyond six, so nothing
    // else should be parented here; DemoAnimator is therefore a component on it, not a child.
    GameObject* drawn = world.Create("DrawnLines");
    auto* drawer = drawn->AddComponent<DemoLineDrawer>();
    drawer->burst = burst;
    auto* anim = drawn->AddComponent<DemoAnimator>();
    if (!options.still) {
        anim->fill = fill;
        anim->group = group;
        anim->finger = cfinger;
        anim->from = d.piece;
        anim->to = button;
    }
    (void)group;

    world.EndBuild();
    if (options.still) {
        // With no path given to either finger, both are placed by hand: one by the lines, one just
        // right of and below the button's centre.
        fingerObj->SetLocalPosition({-1.1f, -0.45f, 0});
        canvasFinger->SetPosition(button->Position() + Vector3{90, -50, 0});
    } else {
        // Only the world finger gets its path here, in fixed world units; the canvas finger's
        // depends on the window and comes from DemoAnimator's first update.
        finger->SetPoint({-2.6f, -0.1f, 0}, {1.0f, -0.1f, 0});
    }
    return d;
}
