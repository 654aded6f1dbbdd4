#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Settings;
}

// The album: every picture the player has joined or found in a won level, grouped by theme.
//
// Stored in the game's store, beside the progress and never mixed with it: a picture is known by
// its emoji's codepoint c, which outlives any renaming or reordering of the content, and key
// "album.<X>" (X = c / 32 in upper-case hex) holds a mask whose bit c % 32 is set once that
// picture is found. The 600 pictures of the catalog fit in a few dozen keys. Any value is a valid
// mask, bits of codepoints the catalog does not hold are ignored, and a key of the family that
// cannot be read is ignored: a damaged album loses at most the pictures of that one key and
// never touches another key.
namespace album {

// A theme of the album, from the content's knowledge of the pictures.
struct Theme {
    std::string id;  // its title is the text "theme.<id>"
    std::vector<std::string> pictures;  // catalog names
};

// How far the player is in a theme.
struct ThemeCount {
    std::string id;
    int found = 0;
    int total = 0;
    bool Complete() const { return total > 0 && found == total; }
};

// The first codepoint of a UTF-8 text (0 for none or a broken sequence).
uint32_t FirstCodepoint(const std::string& utf8);
// The store key of a codepoint's mask, and its bit there.
std::string KeyOf(uint32_t codepoint);
int BitOf(uint32_t codepoint);

class Book {
public:
    // catalog: picture name to its emoji (UTF-8), as the content holds it. Pictures of a theme
    // that the catalog lacks are left out of it; themes left empty are dropped.
    Book(const std::map<std::string, std::string>& catalog, std::vector<Theme> themes);

    // Marks the pictures (catalog names; others are ignored) as found, in the store's pending
    // writes; the names not found before, each once, in the order given.
    std::vector<std::string> Record(engine::Settings& store, const std::vector<std::string>& names) const;
    bool Found(const engine::Settings& store, const std::string& name) const;
    // Every theme in order, with its count.
    std::vector<ThemeCount> Counts(const engine::Settings& store) const;
    const std::vector<Theme>& Themes() const { return themes_; }
    // Pictures of some theme, each once, and how many of them are found.
    int Total() const { return static_cast<int>(inAlbum_.size()); }
    int FoundCount(const engine::Settings& store) const;
    // Whether the name is a picture of some theme.
    bool InAlbum(const std::string& name) const { return inAlbum_.count(name) != 0; }

private:
    uint32_t CodepointOf(const std::string& name) const;

    std::map<std::string, uint32_t> codepoints_;
    std::vector<Theme> themes_;
    std::set<std::string> inAlbum_;
};

}  // namespace album
