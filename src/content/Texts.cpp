/*
 * Loads the language list and a table of texts for each language, compares tables with English,
 * and finds the text to show. LoadTexts stops at a malformed file but lets a table have gaps;
 * CheckLanguage lists them, and Words::Say bridges them with the English text or, failing that,
 * the id. The free Say goes through the one Words object of the process, which answers with bare
 * ids until Load has given it texts.
 */
#include "content/Texts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "content/ContentCheck.h"

namespace content {

namespace {

using json = nlohmann::json;

// tolower is undefined for negative values, which a plain char above 127 can have, hence the cast.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The code becomes a file name in LoadTexts, so only a to z and '-' are let in: no dots, slashes
// or capitals.
bool IsCode(const std::string& s) {
    return !s.empty() && s.size() <= 8 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

std::vector<Language> LoadLanguages(const std::string& file) {
    const json j = ReadJson(Where{file, ""});
    auto fault = [&](const std::string& what) { return ContentError(file + ": " + what); };
    if (!j.is_object() || !j.contains("languages") || !j["languages"].is_array() || j.size() != 1)
        throw fault("needs one field \"languages\": a list of {\"code\", \"name\", \"rtl\", \"font\"}");
    std::vector<Language> out;
    std::set<std::string> codes;
    for (const json& l : j["languages"]) {
        // Counts from 1. It matches the place in the list because an entry is either added to out
        // or ends the load.
        const std::string at = "language " + std::to_string(out.size() + 1);
        if (!l.is_object()) throw fault(at + ": not an object");
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it.key() != "code" && it.key() != "name" && it.key() != "rtl" && it.key() != "font")
                throw fault(at + ": unknown field \"" + it.key() + "\"");
        Language lang;
        if (!l.contains("code") || !l["code"].is_string() || !IsCode(l["code"].get<std::string>()))
            throw fault(at + ": \"code\" must be a lower-case language code such as \"de\"");
        lang.code = l["code"].get<std::string>();
        if (!l.contains("name") || !l["name"].is_string() || l["name"].get<std::string>().empty())
            throw fault(at + ": \"name\" must be the language's name for itself");
        lang.name = l["name"].get<std::string>();
        if (l.contains("rtl") && !l["rtl"].is_boolean()) throw fault(at + ": \"rtl\" must be true or false");
        // A missing "rtl" means false. The type check has to come first, as value() throws the
        // library's own exception for a value that is no boolean.
        lang.rtl = l.value("rtl", false);
        if (!l.contains("font") || !l["font"].is_string() || l["font"].get<std::string>().empty())
            throw fault(at + ": \"font\" must name the font its letters need");
        lang.font = l["font"].get<std::string>();
        if (!codes.insert(lang.code).second) throw fault(at + ": \"" + lang.code + "\" is listed twice");
        out.push_back(std::move(lang));
    }
    // English is the fallback in Say and PickLanguage and the language Words starts with, so a
    // list without it is refused.
    if (out.empty() || out.front().code != "en") throw fault("English (\"en\") must come first");
    return out;
}

std::map<std::string, std::string> LoadTable(const std::string& file) {
    const json j = ReadJson(Where{file, ""});
    if (!j.is_object()) throw ContentError(file + ": needs an object of text id to text");
    std::map<std::string, std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it->is_string()) throw ContentError(file + ": \"" + it.key() + "\" must be a text");
        out[it.key()] = it->get<std::string>();
    }
    return out;
}

}  // namespace

const Language* Texts::Find(std::string_view code) const {
    for (const Language& l : languages)
        if (l.code == code) return &l;
    return nullptr;
}

Texts LoadTexts(const std::string& dir) {
    Texts t;
    const std::filesystem::path base(dir);
    std::error_code ec;
    if (!std::filesystem::exists(base / "languages.json", ec)) return t;
    t.languages = LoadLanguages((base / "languages.json").string());
    for (const Language& l : t.languages) {
        const std::string file = (base / (l.code + ".json")).string();
        // A language skipped here stays in the list without a table: Words::Use still accepts it,
        // and Say then takes each text from English. English itself is not skipped, since there is
        // nothing to fall back to.
        if (l.code != "en" && !std::filesystem::exists(file, ec)) continue;  // falls back to English
        t.table[l.code] = LoadTable(file);
    }
    return t;
}

// "{n} of {max}, {n}" gives "max" and "n". An opening brace that is never closed ends the search.
std::vector<std::string> Placeholders(std::string_view text) {
    std::set<std::string> names;
    for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        const size_t close = text.find('}', at);
        if (close == std::string_view::npos) break;
        names.insert(std::string(text.substr(at + 1, close - at - 1)));
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> CheckLanguage(const Texts& texts, const std::string& code) {
    std::vector<std::string> faults;
    // An empty table with a lasting address, so that english can refer to it when there is no
    // English table.
    static const std::map<std::string, std::string> none;
    const auto en = texts.table.find("en");
    const auto& english = en == texts.table.end() ? none : en->second;
    const auto it = texts.table.find(code);
    // One line stands for the whole missing table instead of one for each id.
    if (it == texts.table.end()) {
        faults.push_back(code + ": no texts at all");
        return faults;
    }
    for (const auto& [id, text] : english) {
        const auto own = it->second.find(id);
        if (own == it->second.end()) {
            faults.push_back(code + ": no text for \"" + id + "\"");
            continue;
        }
        if (own->second.empty()) faults.push_back(code + ": \"" + id + "\" is empty");
        // Compares sets of names, so a translation may reorder or repeat placeholders. An empty
        // text is reported here as well if the English one has any.
        if (Placeholders(own->second) != Placeholders(text))
            faults.push_back(code + ": \"" + id + "\" has other placeholders than English (\"" + own->second + "\")");
    }
    for (const auto& [id, text] : it->second)
        if (!english.count(id)) faults.push_back(code + ": \"" + id + "\" is not an English text id");
    return faults;
}

std::string PickLanguage(const Texts& texts, const std::vector<std::string>& preferred) {
    for (const std::string& p : preferred) {
        // "pt_BR.UTF-8", "pt-BR", "zh-Hans-CN": the part before the first separator.
        const std::string lang = Lower(p.substr(0, p.find_first_of("-_.@")));
        // "C" and "POSIX" are locales that name no language; "C.UTF-8" has been cut to "c" by now.
        // The next preference is tried instead.
        if (lang.empty() || lang == "c" || lang == "posix") continue;
        if (texts.Find(lang)) return lang;
    }
    return "en";
}

Words& Words::Active() {
    static Words words;
    return words;
}

// The language in use is kept if the new texts list it, else English takes over. Clearing
// reported_ lets gaps in the new texts be logged even if the same ones were logged before.
void Words::Load(Texts texts) {
    texts_ = std::move(texts);
    reported_.clear();
    if (!texts_.Find(code_)) code_ = "en";
}

bool Words::Use(std::string_view code) {
    if (!texts_.Find(code)) return false;
    code_ = std::string(code);
    return true;
}

// Without a current language, as before Load, the text runs left to right.
bool Words::Rtl() const {
    const Language* l = Current();
    return l && l->rtl;
}

std::string Words::Say(std::string_view id, const TextArgs& args) const {
    const std::string key(id);
    const std::string* text = nullptr;
    auto look = [&](const std::string& code) -> const std::string* {
        const auto t = texts_.table.find(code);
        if (t == texts_.table.end()) return nullptr;
        const auto it = t->second.find(key);
        return it == t->second.end() ? nullptr : &it->second;
    };
    text = look(code_);
    if (!text && code_ != "en") {
        text = look("en");
        // The count is 0 only the first time, so each gap is logged once per language. report_ is
        // tested first: while no log is set nothing is counted, and the gap can still be reported
        // later.
        if (text && report_ && !reported_[code_ + ":" + key]++)
            report_("no " + code_ + " text for \"" + key + "\"; showing the English one");
    }
    if (!text) {
        // The key has no language before the colon, so an id without any text is logged once,
        // whatever language is in use.
        if (report_ && !reported_[":" + key]++) report_("no text for \"" + key + "\"; showing its id");
        return key;
    }
    std::string out = *text;
    for (const auto& [name, value] : args) {
        const std::string mark = "{" + name + "}";
        // The search goes on after the inserted value; with the value "{n}" for n, starting again
        // at the same place would never end. A placeholder without an argument stays in the text
        // as written.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value.size()))
            out.replace(at, mark.size(), value);
    }
    return out;
}

std::string Say(std::string_view id, const TextArgs& args) { return Words::Active().Say(id, args); }

}  // namespace content
