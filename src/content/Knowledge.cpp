/*
 * Reads knowledge.json into a Knowledge and answers from it which pictures are linked.
 * LoadKnowledge parses the text and checks themes and relations first, then pictures, then links,
 * because each part is checked against the ones before it; the first fault ends the load with a
 * ContentError. Index then derives two lookups from the lists, and PairOf and GoesWith search only
 * those. Code that changes links or near must therefore call Index again before asking.
 */
#include "content/Knowledge.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "content/Content.h"

namespace content {

namespace {

using nlohmann::json;

// Thrown by the parser callback to carry a repeated key out of json::parse. It is no
// json::exception, so Parse can tell it from a syntax error and name the key.
struct DuplicateKey {
    std::string key;
};

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& fault) {
    throw ContentError(file + ": " + (where.empty() ? "" : where + ": ") + fault);
}

std::string Q(const std::string& s) { return "\"" + s + "\""; }

// Puts the lesser name first, so that (dog, bone) and (bone, dog) both become (bone, dog) and one
// map entry serves both orders.
std::pair<std::string, std::string> Key(const std::string& a, const std::string& b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

json Parse(const std::string& file) {
    const std::string text = ReadContentFile(file);
    // One set of keys for each object still open, the innermost last. The same key may stand in
    // two objects but not twice in one; without this check the library would quietly keep just one
    // of the two values.
    std::vector<std::set<std::string>> keys;
    json::parser_callback_t callback = [&keys](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        else if (event == json::parse_event_t::object_end) keys.pop_back();
        else if (event == json::parse_event_t::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second)
            throw DuplicateKey{parsed.get<std::string>()};
        // True keeps the element just parsed; false would drop it from the result.
        return true;
    };
    try {
        return json::parse(text, callback);
    } catch (const json::exception& e) {
        Fail(file, "", std::string("JSON error: ") + e.what());
    } catch (const DuplicateKey& d) {
        Fail(file, "", "duplicate key " + Q(d.key));
    }
}

// Keeps the order of the file, which for themes is the album order. A missing, empty or non-list
// field is refused like a wrong entry.
std::vector<std::string> NameList(const json& root, const char* key, const std::string& file) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array() || it->empty()) Fail(file, "", Q(key) + " must be a list of names");
    std::vector<std::string> out;
    for (const json& v : *it) {
        if (!v.is_string()) Fail(file, key, "entries must be names");
        if (std::find(out.begin(), out.end(), v.get<std::string>()) != out.end())
            Fail(file, key, Q(v.get<std::string>()) + " is listed twice");
        out.push_back(v.get<std::string>());
    }
    return out;
}

}  // namespace

// Looks in pair_, which is built from links alone, so two pictures joined only by a near link give
// nullptr. The result points into links and is void once that list changes.
const Link* Knowledge::PairOf(const std::string& a, const std::string& b) const {
    auto it = pair_.find(Key(a, b));
    return it == pair_.end() ? nullptr : &links[it->second];
}

bool Knowledge::GoesWith(const std::string& a, const std::string& b) const { return goes_.count({a, b}) > 0; }

void Knowledge::Index() {
    pair_.clear();
    goes_.clear();
    // Should a hand-filled list name a pair twice, emplace keeps the first index.
    for (size_t i = 0; i < links.size(); ++i) pair_.emplace(Key(links[i].a, links[i].b), i);
    // Direct links first; then each picture stands in for what is alike or the same as it.
    std::map<std::string, std::set<std::string>> with, standIns;
    // Near links count here just as links do, though they were left out of pair_ above.
    for (const auto* list : {&links, &near})
        for (const Link& l : *list) {
            with[l.a].insert(l.b);
            with[l.b].insert(l.a);
            if (l.relation == "alike" || l.relation == "same") {
                standIns[l.a].insert(l.b);
                standIns[l.b].insert(l.a);
            }
        }
    for (const auto& [a, partners] : with)
        for (const std::string& b : partners) {
            goes_.insert({a, b});
            for (const std::string& a2 : standIns[a])
                if (a2 != b) {
                    goes_.insert({a2, b});
                    goes_.insert({b, a2});
                }
        }
}

Knowledge LoadKnowledge(const std::string& file, const std::map<std::string, std::string>& catalog) {
    const json root = Parse(file);
    if (!root.is_object()) Fail(file, "", "expected an object with themes, relations, pictures, links and near");
    // A misspelled field is refused here by its name instead of being ignored.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "themes" && it.key() != "relations" && it.key() != "pictures" && it.key() != "links" &&
            it.key() != "near")
            Fail(file, "", "unknown field " + Q(it.key()));
    Knowledge k;
    k.themes = NameList(root, "themes", file);
    k.relations = NameList(root, "relations", file);

    auto pics = root.find("pictures");
    if (pics == root.end() || !pics->is_object() || pics->empty()) Fail(file, "", "\"pictures\" must be an object");
    for (auto it = pics->begin(); it != pics->end(); ++it) {
        const std::string where = "picture " + Q(it.key());
        if (!catalog.count(it.key())) Fail(file, where, "is not in the picture catalog");
        const json& p = *it;
        // The order of the tests matters: p is const, so p["means"] may be read only once contains
        // has found it. With both fields present, a size of 2 means there is no third.
        if (!p.is_object() || !p.contains("means") || !p["means"].is_string() || p["means"].get<std::string>().empty() ||
            !p.contains("themes") || !p["themes"].is_array() || p["themes"].empty() || p.size() != 2)
            Fail(file, where, "needs \"means\" (a reading of the picture) and \"themes\" (a list), nothing else");
        PictureFacts facts{p["means"].get<std::string>(), {}};
        for (const json& t : p["themes"]) {
            // The type is tested first, since get<std::string> on another type would throw the
            // library's exception instead of a ContentError.
            if (!t.is_string() || std::find(k.themes.begin(), k.themes.end(), t.get<std::string>()) == k.themes.end())
                Fail(file, where, "unknown theme " + (t.is_string() ? Q(t.get<std::string>()) : t.dump()));
            facts.themes.push_back(t.get<std::string>());
        }
        k.pictures.emplace(it.key(), std::move(facts));
    }

    // Shared by both lists, so a pair in links cannot come again in near, in either order and
    // whatever its relation.
    std::map<std::pair<std::string, std::string>, std::string> listed;  // pair -> where it was listed
    for (const char* list : {"links", "near"}) {
        auto it = root.find(list);
        if (it == root.end() || !it->is_array()) Fail(file, "", Q(list) + " must be a list of [a, relation, b]");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& l = (*it)[i];
            const std::string where = std::string(list) + " entry " + std::to_string(i + 1);
            // Only links may carry a fourth item. A near entry of four leaves this false and fails
            // the size test below.
            const bool plain = l.is_array() && l.size() == 4 && std::string(list) == "links";
            if (!l.is_array() || (l.size() != 3 && !plain) || !l[0].is_string() || !l[1].is_string() || !l[2].is_string())
                Fail(file, where, std::string("must be [a, relation, b]") + (std::string(list) == "links" ? " or [a, relation, b, plainness]" : ""));
            Link link{l[0].get<std::string>(), l[1].get<std::string>(), l[2].get<std::string>()};
            if (plain) {
                if (!l[3].is_number_integer() || l[3].get<int>() < 1 || l[3].get<int>() > 3)
                    Fail(file, where, "plainness must be 1, 2 or 3");
                link.plain = l[3].get<int>();
            }
            for (const std::string* p : {&link.a, &link.b})
                if (!k.pictures.count(*p)) Fail(file, where, "picture " + Q(*p) + " is not among the pictures");
            if (link.a == link.b) Fail(file, where, "links " + Q(link.a) + " with itself");
            if (std::find(k.relations.begin(), k.relations.end(), link.relation) == k.relations.end())
                Fail(file, where, "unknown relation " + Q(link.relation));
            // On a repeat emplace leaves the map as it was, so seen->second still names the
            // earlier entry, such as "links entry 3".
            auto [seen, fresh] = listed.emplace(Key(link.a, link.b), where);
            if (!fresh) Fail(file, where, Q(link.a) + " and " + Q(link.b) + " are already linked in " + seen->second);
            (std::string(list) == "links" ? k.links : k.near).push_back(std::move(link));
        }
    }
    // Must follow the last push_back: the lookups hold nothing until now, and pair_ stores
    // positions in links.
    k.Index();
    return k;
}

}  // namespace content
