#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Text;
class World;
}  // namespace engine
namespace content {
struct Texts;
}

// The language the game speaks: chosen in the settings and kept in the store under "Language"
// as its code's letters packed into a number ("de": 'd' * 256 + 'e').
namespace language {

inline constexpr const char* kStoredKey = "Language";

int32_t Pack(const std::string& code);    // 0 for a code of more than 3 letters
std::string Unpack(int32_t value);        // "" for a value that is no code

// The system's languages on the desktop: $LANGUAGE's list, then $LC_ALL, $LC_MESSAGES or $LANG.
std::vector<std::string> FromEnvironment();

// Loads the texts and picks the language: `chosen` when the texts have it (--lang), else the
// stored choice, else the first of `preferred` the game speaks, else English. A chosen or
// stored code the game does not speak is passed over with a line in the log.
void Start(engine::World& world, const content::Texts& texts, const std::string& chosen,
           const std::vector<std::string>& preferred);

// The player picked a language: it is used from now on, stored, and every label follows.
void Choose(engine::World& world, const std::string& code);

}  // namespace language

// The settings' list of languages: each control names a language in its own words; pressing
// one chooses it and closes the list.
class LanguageList : public engine::ComponentT<LanguageList> {
public:
    const char* TypeName() const override { return "LanguageList"; }
    void OnEnable() override;
    void Pick(const std::string& code);
    void Close();
    // The settings' language control shows the language in use.
    void ShowCurrent();
    engine::Text* current = nullptr;
    // One control per language, in the order of languages.json, named "Lang_<code>".
    std::vector<engine::GameObject*> choices;
    engine::GameObject* black = nullptr;  // the dimming under the list
};
