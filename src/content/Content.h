#pragma once

// The game's level content: the picture catalog and, for every level kind, which pictures each
// level shows. It is plain data read from the JSON files in content/ (see content/README.md)
// and checked as a whole before the first frame, so that a bad file stops start-up with a
// message naming the file, the level and the fault, instead of a level that cannot be played.
// No engine dependency: the scene builder turns these names into sprites.

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/Strings.h"

namespace content {

// A content file that cannot be used. The message reads "<file>: <where>: <fault>", e.g.
// "content/lines.json: level 7: unknown picture \"doge\"", with levels counted from 1 in their list.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A line-joining level: entry k of f, s and t belong together. t is empty for two columns.
// f and s hold 3, 4 or 5 names each, t none or as many as f (the six field layouts).
struct LinesLevel {
    std::vector<std::string> f;
    std::vector<std::string> s;
    std::vector<std::string> t;

    bool operator==(const LinesLevel&) const = default;
};

// A shadow-matching level: three pictures, each dragged onto its own silhouette.
struct ShadowLevel {
    std::vector<std::string> pictures;

    bool operator==(const ShadowLevel&) const = default;
};

// A half-matching level: three pictures, each cut into its left and right half.
struct HalfLevel {
    std::vector<std::string> pictures;

    bool operator==(const HalfLevel&) const = default;
};

// The first bonus level: two groups of four; entry 0 of each is the sample shown in its place.
struct SortLevel {
    std::vector<std::string> group1;
    std::vector<std::string> group2;

    bool operator==(const SortLevel&) const = default;
};

// The second bonus level: three rows of four; entry 3 of a row is the picture that continues it.
// All three rows step evenly through one family, so the three answers, shown together, are all
// of the row's kind and only reading the row tells which one comes next.
struct RowLevel {
    std::vector<std::vector<std::string>> rows;

    bool operator==(const RowLevel&) const = default;
};

// Pictures in order (clock faces by the hour, moon phases); a cycle wraps from last to first.
struct RowFamily {
    std::string name;
    bool cycle = false;
    std::vector<std::string> pictures;

    bool operator==(const RowFamily&) const = default;
};

// The memory level: three pictures, each dealt onto a pair of cards.
struct MemoLevel {
    std::vector<std::string> pictures;

    bool operator==(const MemoLevel&) const = default;
};

// The constructor level: the main picture is made of pieces[answer1] and pieces[answer2].
struct ConstructorLevel {
    std::string main;
    std::vector<std::string> pieces;  // exactly 5
    int answer1 = 0;
    int answer2 = 0;

    bool operator==(const ConstructorLevel&) const = default;
};

// The drawing level: which drawing, and how many hidden strokes it has (3 to 6).
struct DrawLevel {
    std::string name;
    int strokes = 0;

    bool operator==(const DrawLevel&) const = default;
};

// Everything in content/, checked.
struct Content {
    std::map<std::string, std::string> pictures;                // picture name -> UTF-8 text of its emoji
    std::map<std::string, std::vector<char32_t>> codepoints;    // picture name -> its codepoints
    std::vector<std::string> status;                            // the 30 pictures of the IQ title ladder, in order
    std::vector<LinesLevel> lines;
    std::vector<ShadowLevel> shadow;
    std::vector<HalfLevel> half;
    std::vector<SortLevel> sort;
    std::vector<RowLevel> row;
    std::vector<RowFamily> families;
    std::vector<MemoLevel> memo;
    std::vector<ConstructorLevel> constructor;
    std::vector<DrawLevel> draw;
    Strings strings;  // strings.json
    std::string dir;  // where the files were read from

    // The path of one of the content files, for messages about it.
    std::string File(const char* name) const;

    bool operator==(const Content&) const = default;
};

// The bytes of a content file: a regular file of bounded size, opened without blocking; throws
// ContentError "<file>: <why>" for anything else.
std::string ReadContentFile(const std::string& file);

// Parses a catalog code string: hex codepoints joined by '-' ("1F415", "1F468-200D-1F373").
// Throws std::invalid_argument for anything else, surrogates and values above U+10FFFF included.
std::vector<char32_t> ParseCodepoints(std::string_view hex);

// UTF-8 encoding of the given codepoints, which must be valid scalar values.
std::string EncodeUtf8(const std::vector<char32_t>& codepoints);

// ParseCodepoints followed by EncodeUtf8: "1F415" -> "\xF0\x9F\x90\x95".
std::string HexToUtf8(std::string_view hex);

// How much content the game needs: the line-joining levels and each bonus kind, and how often
// one pair or chain of pictures may come back in all the line-joining levels.
struct Volume {
    size_t lines = 180;
    size_t bonusEach = 14;  // per kind: 7 kinds, so every seven bonus levels hold one of each
    int pairUses = 2;
};

// Loads emoji.json, status.json, lines.json, drag.json, tap.json and strings.json from dir and
// checks them all; throws ContentError on the first fault found.
Content LoadContent(const std::string& dir, const Volume& volume = {});

}  // namespace content
