#pragma once
#include <map>
#include <string>
#include <vector>

namespace content {

// Words the game shows, kept in content/strings.json so that other languages can follow.
struct Strings {
    // The guidance line over the field, by level kind (GuideKinds()).
    std::map<std::string, std::string> guide;

    bool operator==(const Strings&) const = default;
};

// The level kinds as strings.json names them: lines, shadow, half, sort, row, memo,
// constructor, draw.
const std::vector<std::string>& GuideKinds();

// Loads a strings file; no file gives no lines (the guidance line stays empty). Throws
// ContentError ("<file>: <fault>") when it cannot be read, is not the expected JSON, lacks a
// line for a kind or names an unknown one. A line is one short text: 1 to 40 characters.
Strings LoadStrings(const std::string& file);

}  // namespace content
