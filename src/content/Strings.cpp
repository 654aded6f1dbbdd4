/*
 * Loads the guidance lines and holds them to a fixed list of level kinds. One pass over the list
 * demands a line for each kind, and a second over the file's keys turns away names outside it.
 * Faults found here are thrown as a ContentError that starts with the file's name.
 */
#include "content/Strings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "content/Content.h"

namespace content {

const std::vector<std::string>& GuideKinds() {
    static const std::vector<std::string> kinds{"lines", "shadow", "half", "sort", "row", "memo", "constructor", "draw"};
    return kinds;
}

Strings LoadStrings(const std::string& file) {
    auto fault = [&](const std::string& what) { return ContentError(file + ": " + what); };
    std::error_code ec;
    // The error_code form returns false instead of throwing, so a path that cannot be looked up
    // also counts as no file.
    if (!std::filesystem::exists(file, ec)) return {};  // content without words of its own
    const std::string text = ReadContentFile(file);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw fault(std::string("not JSON: ") + e.what());
    }
    if (!j.is_object() || !j.contains("guide") || !j["guide"].is_object())
        throw fault("needs an object \"guide\" with a line for each level kind");
    Strings s;
    for (const std::string& kind : GuideKinds()) {
        const auto it = j["guide"].find(kind);
        if (it == j["guide"].end() || !it->is_string()) throw fault("guide: no line for \"" + kind + "\"");
        const std::string line = it->get<std::string>();
        if (line.empty() || line.size() > 40) throw fault("guide: the line for \"" + kind + "\" must have 1 to 40 characters");
        s.guide[kind] = line;
    }
    // guide now holds exactly the known kinds, so a key missing from it is unknown.
    for (const auto& [key, value] : j["guide"].items())
        if (!s.guide.count(key)) throw fault("guide: unknown level kind \"" + key + "\"");
    return s;
}

}  // namespace content
