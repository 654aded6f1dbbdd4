/*
 * Gives each level kind its guidance line. The wanted names come from LevelKinds(), and
 * LoadStrings accepts a file only if its "guide" holds a line for each of them and no others.
 * Strings::Text then leads from a full text id back to the loaded line.
 */
#include "content/Strings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "kinds/LevelKind.h"

namespace content {

namespace {

constexpr std::string_view kGuide = "guide.";

}  // namespace

// Built on the first call and kept for the rest of the run. A kind whose text id does not begin
// with "guide." is left out, so no line is asked for it.
const std::vector<std::string>& GuideKinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> out;
        for (const LevelKind* k : LevelKinds()) {
            const std::string_view id = k->guideText;
            if (id.substr(0, kGuide.size()) == kGuide) out.emplace_back(id.substr(kGuide.size()));
        }
        return out;
    }();
    return kinds;
}

// The pointer leads into guide, so it holds only as long as that entry does.
const std::string* Strings::Text(std::string_view id) const {
    if (id.substr(0, kGuide.size()) != kGuide) return nullptr;
    const auto it = guide.find(std::string(id.substr(kGuide.size())));
    return it == guide.end() ? nullptr : &it->second;
}

Strings LoadStrings(const std::string& file) {
    auto fault = [&](const std::string& what) { return ContentError(file + ": " + what); };
    std::error_code ec;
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
    // The loop above has put every known kind into s.guide, so a key not found there is an unknown
    // one.
    for (const auto& [key, value] : j["guide"].items())
        if (!s.guide.count(key)) throw fault("guide: unknown level kind \"" + key + "\"");
    return s;
}

}  // namespace content
