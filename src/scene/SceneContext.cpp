#include "scene/SceneContext.h"

#include <stdexcept>


using namespace engine;

const Sprite* SceneContext::Picture(const std::string& name) const {
    if (const Sprite* s = world.FindSprite(name)) return s;
    auto it = pictures.find(name);
    if (it == pictures.end()) throw std::runtime_error("unknown picture \"" + name + "\"");
    Sprite s;
    s.name = name;
    s.source = Sprite::Source::Emoji;
    s.glyph = it->second;
    return world.AddSprite(s);
}

const Sprite* SceneContext::PictureHalf(const std::string& name, Sprite::Part part) const {
    const std::string key = name + (part == Sprite::Part::Left ? "#L" : "#R");
    if (const Sprite* s = world.FindSprite(key)) return s;
    Sprite s = *Picture(name);
    s.name = key;
    s.part = part;
    s.width = s.width / 2;
    return world.AddSprite(s);
}

const Sprite* SceneContext::Hand() const {
    // The name dumps have always shown for it.
    const std::string key = "shape:finger:128x128";
    if (const Sprite* s = world.FindSprite(key)) return s;
    Sprite s;
    s.name = key;
    s.source = Sprite::Source::Emoji;
    s.glyph = "\U0001F446";
    return world.AddSprite(s);
}

const Sprite* SceneContext::Shape(const std::string& name, float width, float height) const {
    const std::string key = "shape:" + name + ":" + std::to_string(static_cast<int>(width)) + "x" +
                            std::to_string(static_cast<int>(height));
    if (const Sprite* s = world.FindSprite(key)) return s;
    Sprite s;
    s.name = key;
    s.source = Sprite::Source::Shape;
    s.glyph = name;
    s.width = width;
    s.height = height;
    return world.AddSprite(s);
}
