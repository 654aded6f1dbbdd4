#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Words the game shows, kept in content/strings.json so that other languages can follow.
struct Strings {
    // The guidance line over the field, by level kind (GuideKinds()).
    std::map<std::string, std::string> guide;

    // The text of a text id: "guide.<kind>" is entry <kind> of strings.json's "guide"; nullptr
    // for an id without a text.
    const std::string* Text(std::string_view id) const;

    bool operator==(const Strings&) const = default;
};

// The level kinds as strings.json's "guide" names them: those of the kinds' guide text ids
// (LevelKind::guideText, "guide.sort" -> "sort").
const std::vector<std::string>& GuideKinds();

// Loads a strings file; no file gives no lines (the guidance line stays empty). Throws
// ContentError ("<file>: <fault>") when it cannot be read, is not the expected JSON, lacks a
// line for a kind or names an unknown one. A line is one short text: 1 to 40 characters.
Strings LoadStrings(const std::string& file);

}  // namespace content
