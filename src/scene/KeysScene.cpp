/*
 * Builds the layer for keyboard focus and mouse hover, and gives both the same way of asking the
 * current level for its targets. The focus also gets a callback that sorts targets into reading
 * parts 0, 1 and 2. These callbacks capture pointers to the world and its objects rather than the
 * context, which is shared only during the build.
 */
#include "scene/KeysScene.h"

#include "content/Texts.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "input/KeyFocus.h"
#include "presentation/ScreenFit.h"
#include "kinds/LevelKind.h"
#include "progression/MainManager.h"
#include "scene/GameScene.h"
#include "scene/UiBuilder.h"
#include "services/PictureAlbum.h"

using namespace engine;

namespace {

// Draws above everything, the video overlay included: its controls take the focus too.
constexpr int kFocusSortingOrder = 2000;

// The dark bars are made before the light ones, so that the light band draws over the dark edge.
// None is a raycast target, so the ring does not catch the pointer itself.
GameObject* Ring(const UiBuilder& ui, GameObject* parent, const std::string& name, Color light) {
    GameObject* ring = ui.Rect(name, parent, {0, 0}, {100, 100});
    const Color dark = Color::Rgb255(20, 24, 48);
    for (int layer = 0; layer < 2; ++layer)
        for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
            GameObject* bar = ui.Rect(std::string(side) + (layer == 0 ? "Edge" : "Band"), ring, {0, 0}, {10, 10});
            ui.Panel(bar, layer == 0 ? dark : light, 0)->raycastTarget = false;
        }
    ring->SetActive(false);
    return ring;
}

}  // namespace

void BuildKeyFocus(SceneContext& ctx) {
    const UiBuilder ui{ctx};
    GameObject* holder = ui.FullScreen("KeyFocus", ctx.canvas);
    auto* sorting = holder->AddComponent<Canvas>();
    sorting->overrideSorting = true;
    sorting->sortingOrder = kFocusSortingOrder;

    // Captured by value below: if it is null at this point, the level never gives any targets.
    MainManager* mm = ctx.main;
    World* world = &ctx.world;
    LevelKeyTargets level = [mm, world](std::vector<KeyTarget>& out) {
        GameObject* on = mm ? mm->curLevelObj : nullptr;
        if (!on || !on->ActiveInHierarchy() || (mm->darkPanel && mm->darkPanel->ActiveInHierarchy())) return;
        const LevelKind* kind = LevelKindOfComponent(LevelKindOf(on));
        if (kind && kind->keyTargets) kind->keyTargets(*world, on, out);
    };
    auto* focus = holder->AddComponent<KeyFocus>();
    focus->levelTargets = level;
    // Sideways, the HUD stands in a column each side of the field: the column a reader starts
    // from is read first, then the field (and whatever stands over it), then the other column.
    focus->readingPart = [world](const KeyTarget& t) {
        const Camera* camera = world->MainCamera();
        const ScreenFit* fit = camera ? camera->gameObject()->GetComponent<ScreenFit>() : nullptr;
        if (!fit || !fit->layout.landscape || !fit->hud || !t.object) return 1;
        bool inHud = false;
        for (const GameObject* o = t.object; o && !inHud; o = o->Parent()) inHud = o == fit->hud;
        if (!inHud) return 1;
        // The safe centre is an offset from the middle of the screen: 20 at scale 1.5 on a screen
        // 2400 wide gives 30 + 1200 = 1230.
        const float middle = fit->layout.safeCentre.x * fit->layout.scale + static_cast<float>(world->screenWidth) / 2;
        const bool left = t.center.x < middle;
        // Left to right, a left target gives 0 and a right one 2; a right-to-left language swaps
        // them.
        return left != content::Words::Active().Rtl() ? 0 : 2;
    };
    focus->heldRing = Ring(ui, holder, "Held", Color::Rgb255(255, 190, 40));
    focus->ring = Ring(ui, holder, "Ring", Color::Rgb255(255, 255, 255));
    // The album turns its pages with the left and right keys.
    GameObject* albumKeeper = world->FindPath("PictureAlbum");
    // Looked up once, so the album must already exist here; otherwise arrowsTaken is left as it
    // was.
    if (auto* album = albumKeeper ? albumKeeper->GetComponent<PictureAlbum>() : nullptr)
        focus->arrowsTaken = [album] { return album->panel && album->panel->ActiveInHierarchy(); };
    holder->AddComponent<HoverLift>()->levelTargets = level;
}
