#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

// One language the game speaks, as content/lang/languages.json lists it.
struct Language {
    std::string code;   // lower-case, as in --lang, ?lang= and content/lang/<code>.json
    std::string name;   // the language's own name for itself, shown in the settings
    bool rtl = false;   // written right to left: the HUD is mirrored
    std::string font;   // which cut of the text font its letters need (tools/cut_fonts.py)

    bool operator==(const Language&) const = default;
};

// Every text a player sees, by text id, in every language; English first and complete.
struct Texts {
    std::vector<Language> languages;
    std::map<std::string, std::map<std::string, std::string>> table;  // code -> id -> text

    const Language* Find(std::string_view code) const;
    bool operator==(const Texts&) const = default;
};

// Loads languages.json and one <code>.json per language from dir (content/lang). No directory
// gives no texts (every lookup then shows the id). Throws ContentError "<file>: <fault>" for a
// file that cannot be read, is not an object of strings, or a list without English first.
// A language may lack texts (they fall back to English) or hold unknown ones; CheckLanguage
// tells, and the content tests hold the shipped files to it.
Texts LoadTexts(const std::string& dir);

// The names of the {placeholders} in a text, sorted, each once.
std::vector<std::string> Placeholders(std::string_view text);

// What is wrong with one language's table against English: ids it lacks, ids English does not
// have, texts whose placeholders differ from English's, empty texts. One line each.
std::vector<std::string> CheckLanguage(const Texts& texts, const std::string& code);

// The best language for a list of preferences (BCP 47 tags or POSIX locales such as
// "pt_BR.UTF-8", most preferred first): the first whose language part is one of ours; else "en".
std::string PickLanguage(const Texts& texts, const std::vector<std::string>& preferred);

using TextArgs = std::vector<std::pair<std::string, std::string>>;

// The texts in use: one table for the process, as the player reads one language at a time.
class Words {
public:
    static Words& Active();
    void Load(Texts texts);
    // Switches to a language of the table; false (and no change) for one it does not have.
    bool Use(std::string_view code);
    const std::string& Code() const { return code_; }
    const Language* Current() const { return texts_.Find(code_); }
    bool Rtl() const;
    const Texts& All() const { return texts_; }
    // The text of id in the language in use with its placeholders filled in. A text the language
    // lacks is taken from English, and one English lacks shows as its id; each once in the log.
    std::string Say(std::string_view id, const TextArgs& args = {}) const;
    // Where the lines about missing texts go (the game's log).
    void SetReport(std::function<void(const std::string&)> report) { report_ = std::move(report); }

private:
    Texts texts_;
    std::string code_ = "en";
    std::function<void(const std::string&)> report_;
    mutable std::map<std::string, int> reported_;
};

// Words::Active().Say(id, args).
std::string Say(std::string_view id, const TextArgs& args = {});

}  // namespace content
