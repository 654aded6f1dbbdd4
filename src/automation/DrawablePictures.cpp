/*
 * Collects art keys into one set, so a picture both registered with the scene and named by the
 * content is listed once.
 */
#include "automation/DrawablePictures.h"

#include <vector>

#include "content/Content.h"
#include "engine/FrameRecord.h"
#include "engine/World.h"
#include "kinds/LevelKind.h"

namespace automation {

std::set<std::string> DrawablePictures(const engine::World& world, const content::Content& content) {
    std::set<std::string> keys;
    for (const auto& [name, sprite] : world.Sprites()) keys.insert(engine::ArtKey(*sprite));
    std::vector<std::string> names = content.status;
    for (const LevelKind* k : LevelKinds())
        if (k->pictures) k->pictures(content, names);
    // A name the catalog lacks is skipped silently, so it adds no key.
    for (const std::string& name : names)
        if (auto it = content.pictures.find(name); it != content.pictures.end()) keys.insert(it->second);
    return keys;
}

}  // namespace automation
