#pragma once
#include <set>
#include <string>

namespace content {
struct Content;
}
namespace engine {
class World;
}

namespace automation {

// Every picture the game can draw, named as the painters name them (engine::ArtKey): each
// picture registered with the scene and each catalog picture the content names. The web build
// bakes exactly these into its atlas, so a picture first registered after the scene was built
// (or one no level names) would be missing there.
std::set<std::string> DrawablePictures(const engine::World& world, const content::Content& content);

}  // namespace automation
