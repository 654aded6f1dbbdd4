/*
 * Hands out sprites by name, making each on first request. The methods share one pattern: look the
 * key up in the world, and only on a miss fill in a sprite and add it, so the world's own sprites
 * serve as the cache.
 */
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

const Sprite* SceneContext::PictureHalf(const std::string& name, Sprite::Part part, const ArtBox& box, float span) const {
    const std::string key = name + (part == Sprite::Part::Left ? "#L" : "#R");
    if (const Sprite* s = world.FindSprite(key)) return s;
    // Works on a copy, so that the whole picture keeps its own name and size.
    Sprite s = *Picture(name);
    s.name = key;
    s.part = part;
    if (span > 0) {
        s.box[0] = box.x0, s.box[1] = box.y0, s.box[2] = box.x1, s.box[3] = box.y1;
        s.span = span;
    }
    // Measured after part and box are set, since both belong to the cut. A drawn box from 0 to 0.5
    // across turns a width of 128 into 64.
    const ArtBox drawn = DrawnBox(s);
    s.width *= drawn.x1 - drawn.x0;
    s.height *= drawn.y1 - drawn.y0;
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
    // The size is part of the key, so a 64x64 star and a 128x128 one are separate sprites.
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
