#pragma once
// The tools a level kind's content reader checks its levels with: where a fault is, the JSON
// shape checks, picture names against the catalog. Every message reads
// "<file>: <where>: <fault>", with levels counted from 1 in their list.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Content.h"

namespace content {

// Longest list of levels a file may hold.
constexpr size_t kMaxLevels = 10000;

// Where a fault is: the file and, inside it, the level or entry ("level 7", "shadow level 2").
struct Where {
    std::string file;
    std::string place;

    [[noreturn]] void Fail(const std::string& fault) const;
    Where At(const std::string& inner) const { return Where{file, inner}; }
};

// Quoted for a one-line message: control characters are shown escaped.
std::string Quote(const std::string& s);
// lower_snake_case: lowercase words of letters and digits joined by single underscores.
bool IsSnakeCase(const std::string& s);

// The parsed file; a bad file, bad JSON or a key given twice in one object fails.
nlohmann::json ReadJson(const Where& where);

// Fails on a field of object that is not in allowed.
void OnlyFields(const nlohmann::json& object, const std::vector<std::string>& allowed, const Where& where);
void OnlyFields(const nlohmann::json& object, std::initializer_list<const char*> allowed, const Where& where);
const nlohmann::json& Field(const nlohmann::json& object, const char* name, const Where& where);
const nlohmann::json& Object(const nlohmann::json& value, const char* what, const Where& where);
// An integer field; values far out of range come back clamped to +-1000000.
int Integer(const nlohmann::json& object, const char* name, const Where& where);

// Picture names checked against the catalog.
class Checker {
public:
    explicit Checker(const Content& content) : content_(content) {}

    // A picture name that the catalog knows.
    std::string Name(const nlohmann::json& v, const char* field, const Where& where) const;
    // The field's array of picture names.
    std::vector<std::string> Names(const nlohmann::json& object, const char* field, const Where& where) const;

private:
    const Content& content_;
};

// No picture twice across the lists.
void Distinct(std::initializer_list<const std::vector<std::string>*> lists, const Where& where);
// Exactly wanted pictures; what prefixes the message ("group1 ").
void Count(const std::vector<std::string>& names, size_t wanted, const std::string& what, const Where& where);

// A level that is {"pictures": [count different picture names]}.
std::vector<std::string> PictureLevel(const Checker& check, const nlohmann::json& level, size_t count, const Where& at);

// The list of levels under `key`, neither missing, empty nor too long; every entry is handed to
// `each` as a JSON object with its place ("<label>level 3").
template <typename Each>
void Levels(const nlohmann::json& root, const char* key, const std::string& label, const Where& where, Each each) {
    auto it = root.find(key);
    if (it == root.end()) where.Fail("missing list " + Quote(key));
    if (!it->is_array()) where.Fail("list " + Quote(key) + " must be an array of levels");
    if (it->empty()) where.Fail("list " + Quote(key) + " is empty");
    if (it->size() > kMaxLevels)
        where.Fail("list " + Quote(key) + " holds " + std::to_string(it->size()) + " levels, more than " +
                   std::to_string(kMaxLevels));
    for (size_t i = 0; i < it->size(); ++i) {
        Where at = where.At(label + "level " + std::to_string(i + 1));
        each(Object((*it)[i], "level", at), at);
    }
}

}  // namespace content
