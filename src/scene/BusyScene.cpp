/*
 * Sets up a world that shows one message and a way to dismiss it. StartBusyLanguage gives the
 * world a copy of the stored settings and selects the language; BuildBusyScene then creates the
 * camera, the canvas and a card with the message and its button. The button and the key listener
 * run the same callback, which the caller supplies.
 */
#include "scene/BusyScene.h"

#include <utility>

#include "engine/Camera.h"
#include "engine/SqliteSettings.h"
#include "engine/UI.h"
#include "presentation/Words.h"
#include "scene/Palette.h"
#include "services/Language.h"

using namespace engine;

namespace {

// The keys that answer the message, as its control does.
class CloseOnKey : public ComponentT<CloseOnKey> {
public:
    const char* TypeName() const override { return "CloseOnKey"; }
    void Update() override {
        const InputState& in = world().input;
        // The tests are joined in one condition, so two of these keys pressed in the same frame
        // still give one call. An empty callback is skipped.
        if (onClose && (in.KeyDown("escape") || in.KeyDown("return") || in.KeyDown("keypad enter") || in.KeyDown("space")))
            onClose();
    }
    std::function<void()> onClose;
};

GameObject* Ui(World& w, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* o = w.Create(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->sizeDelta = size;
    r->SetAnchoredPosition(pos);
    return o;
}

Text* Label(GameObject* o, const char* id, float size, Color c) {
    auto* t = o->AddComponent<Text>();
    t->fontSize = size;
    t->color = c;
    // Lets a press on the text reach the button beneath it.
    t->raycastTarget = false;
    SetText(t, id);
    return t;
}

}  // namespace

void StartBusyLanguage(World& world, const content::Texts& texts, const std::string& chosen,
                       const std::vector<std::string>& preferred, const std::string& dataDir) {
    // The running copy may be writing: a moment's wait for it, no more, before the message shows.
    constexpr int kWaitMs = 250;
    // Has to precede language::Start, which looks for the player's chosen language in the world's
    // settings.
    world.SetSettings(SqliteSettings::ReadOnlyCopy(dataDir, kWaitMs));
    language::Start(world, texts, chosen, preferred);
}

BusyScene BuildBusyScene(World& world, std::function<void()> onClose) {
    BusyScene s;
    world.BeginBuild();
    GameObject* camera = world.Create("Main Camera");
    camera->tag = "MainCamera";
    camera->SetLocalPosition({0, 0, -10});
    auto* cam = camera->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->background = Color::Rgb255(118, 196, 255);

    GameObject* canvasObj = world.Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {640, 360};
    canvas->FitScreen(world.screenWidth, world.screenHeight);

    // On the 640 by 360 reference canvas this leaves a margin of 20 on each side.
    GameObject* card = Ui(world, "Card", canvasObj, {0, 0}, {600, 320});
    auto* back = card->AddComponent<Image>();
    back->color = palette::kWhite;
    back->cornerRadius = 40;
    back->raycastTarget = false;
    s.message = Ui(world, "Message", card, {0, 55}, {540, 150});
    Label(s.message, "busy.open", 38, palette::kInk);

    // The button spans -138 to -42 vertically and the message above it -20 to 130, which leaves 22
    // between them and 22 to the card's lower edge at -160.
    s.close = Ui(world, "Close", card, {0, -90}, {260, 96});
    auto* face = s.close->AddComponent<Image>();
    face->color = palette::kGreen;
    face->cornerRadius = 34;
    auto* button = s.close->AddComponent<Button>();
    button->action = "close";
    // Copied here and moved into the key listener below; moving it first would leave the button
    // with an empty callback.
    button->onClick = onClose;
    Label(Ui(world, "Label", s.close, {0, 0}, {240, 90}), "busy.ok", 44, palette::kWhite);

    world.Create("Keys")->AddComponent<CloseOnKey>()->onClose = std::move(onClose);
    world.EndBuild();
    return s;
}
