/*
 * Builds the scene's UI objects out of plain engine components. Rect creates the object and its
 * transform, and the panel, label, picture and control builders start from it and add an Image,
 * Text or Button. Text comes in two forms: a plain string is written as it stands, while a UiText
 * made by Tr goes through SetText by its id. The builder holds just a reference to the
 * SceneContext, so it can be a short-lived local, but the context has to outlive it.
 */
#pragma once
#include <algorithm>
#include <functional>
#include <string>

#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/SoundNames.h"
#include "presentation/Words.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"

// A text of the game's table of texts (content/lang), by id; labels made from one follow the
// language.
struct UiText {
    std::string id;
    content::TextArgs args;
};
// The separate return type is what selects the Label and Button overloads that look the text up;
// passing the bare id as a string would show the id itself.
inline UiText Tr(std::string id, content::TextArgs args = {}) { return UiText{std::move(id), std::move(args)}; }

// Small builders of the scene's UI pieces (panels, labels, pictures, controls); positions are
// canvas units from the parent's centre.
struct UiBuilder {
    const SceneContext& ctx;

    engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size) const {
        engine::GameObject* o = ctx.world.Create(name, parent);
        auto* r = o->AddComponent<engine::RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(pos);
        return o;
    }
    // Anchors o at a point of its parent (0..1 each way) and places it there, offset by pos.
    void Pin(engine::GameObject* o, engine::Vector2 anchor, engine::Vector2 pos) const {
        engine::RectTransform* r = o->Rect();
        // With both anchors on one point the object hangs from that point instead of stretching.
        // This replaces the position given to Rect: anchor {1, 0.5} with pos {-40, 0} puts it 40
        // units in from the middle of the right edge.
        r->anchorMin = r->anchorMax = anchor;
        r->SetAnchoredPosition(pos);
    }
    engine::GameObject* FullScreen(const std::string& name, engine::GameObject* parent) const {
        // The zero size is a placeholder, since Stretch then fits the object to its parent.
        engine::GameObject* o = Rect(name, parent, {0, 0}, {0, 0});
        o->Rect()->Stretch();
        return o;
    }
    // Adds the Image to an object that already exists. Unlike Label and Picture it leaves
    // raycastTarget alone, so a panel's background can take presses.
    engine::Image* Panel(engine::GameObject* o, engine::Color c, float radius) const {
        auto* img = o->AddComponent<engine::Image>();
        img->color = c;
        img->cornerRadius = radius;
        return img;
    }
    engine::GameObject* RoundedPanel(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size, engine::Color c,
                             float radius) const {
        engine::GameObject* o = Rect(name, parent, pos, size);
        Panel(o, c, radius);
        return o;
    }
    // A full-screen dimming panel that keeps presses from reaching the game under it.
    engine::GameObject* Dim(const std::string& name, engine::GameObject* parent, engine::Color c) const {
        engine::GameObject* o = FullScreen(name, parent);
        Panel(o, c, 0);
        // The Button has no onClick: it is there to take the press, not to act on it.
        o->AddComponent<engine::Button>()->action = "blocks input";
        return o;
    }
    engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size, const std::string& text,
                float fontSize, engine::Color c, engine::Color outline = {0, 0, 0, 0}) const {
        engine::GameObject* o = Rect(name, parent, pos, size);
        auto* t = o->AddComponent<engine::Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->color = c;
        t->outline = outline;
        // Labels lie over the whole face of their control, so they must let presses through to the
        // Button underneath.
        t->raycastTarget = false;
        return t;
    }
    engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size, const UiText& text,
                float fontSize, engine::Color c, engine::Color outline = {0, 0, 0, 0}) const {
        engine::Text* t = Label(name, parent, pos, size, std::string(), fontSize, c, outline);
        // The label is created empty and SetText fills it from the id and arguments.
        SetText(t, text.id, text.args);
        return t;
    }
    engine::Image* Picture(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size, const engine::Sprite* sprite,
                   engine::Color c = engine::Color::White()) const {
        engine::GameObject* o = Rect(name, parent, pos, size);
        auto* img = o->AddComponent<engine::Image>();
        img->sprite = sprite;
        img->color = c;
        // The sprite is fitted inside size without being distorted, so a square picture in a wide
        // box leaves room at the sides.
        img->preserveAspect = true;
        img->raycastTarget = false;
        return img;
    }
    engine::GameObject* Button(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size, engine::Color c,
                       const std::string& text, float fontSize, const std::string& action,
                       std::function<void()> onClick) const {
        // The corner radius follows the shorter side: a 200 by 80 control gets 80 * 0.35 = 28.
        engine::GameObject* o = RoundedPanel(name, parent, pos, size, c, std::min(size.x, size.y) * 0.35f);
        auto* b = o->AddComponent<engine::Button>();
        // Every control answers a press with the same soft click.
        b->onClick = [w = &ctx.world, f = std::move(onClick)] {
            w->sound.Play(sfx::kButton);
            // An empty onClick is allowed and gives a control that just clicks; calling an empty
            // std::function would throw.
            if (f) f();
        };
        b->action = action;
        // Empty text creates no child at all, which the UiText overload and CloseButton rely on.
        // The child's name matters too: PictureAlbum finds it as "Label" to turn its arrows round.
        if (!text.empty()) Label("Label", o, {0, 0}, size, text, fontSize, engine::Color::White(), engine::Color::Rgb255(0, 0, 0, 0.25f));
        return o;
    }
    engine::GameObject* Button(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size, engine::Color c,
                       const UiText& text, float fontSize, const std::string& action,
                       std::function<void()> onClick) const {
        // Passes empty text so that the plain overload adds no label of its own; otherwise the
        // control would have two children named "Label".
        engine::GameObject* o = Button(name, parent, pos, size, c, std::string(), 0, action, std::move(onClick));
        Label("Label", o, {0, 0}, size, text, fontSize, engine::Color::White(), engine::Color::Rgb255(0, 0, 0, 0.25f));
        return o;
    }
    // A round control showing a cross.
    engine::GameObject* CloseButton(const std::string& name, engine::GameObject* parent, engine::Vector2 pos, float size,
                            const std::string& action, std::function<void()> onClick) const {
        engine::GameObject* o = Button(name, parent, pos, {size, size}, palette::kPale, "", 0, action, std::move(onClick));
        // Half the side makes the square a circle, replacing the radius Button chose: for size 60
        // that is 30 instead of 21.
        o->GetComponent<engine::Image>()->cornerRadius = size / 2;
        Picture("Cross", o, {0, 0}, {size * 0.5f, size * 0.5f}, ctx.Shape("cross"), palette::kMuted);
        return o;
    }
    // A catalog picture when the catalog has it, else the given emoji.
    const engine::Sprite* Emoji(const std::string& name, const std::string& utf8) const {
        if (ctx.pictures.count(name)) return ctx.Picture(name);
        // The prefix sets these sprites apart from the catalog's names. The key holds the name but
        // not the glyph, so a second call with the same name gets the first call's sprite even if
        // its utf8 differs.
        const std::string key = "ui:" + name;
        if (const engine::Sprite* s = ctx.world.FindSprite(key)) return s;
        engine::Sprite s;
        s.name = key;
        s.source = engine::Sprite::Source::Emoji;
        s.glyph = utf8;
        return ctx.world.AddSprite(s);
    }
};
