/*
 * Decides which language the active content::Words speaks and keeps the world's font, stored
 * setting and labels in step with it. Start runs the choice once from the command line, the store
 * and the system's preferences, then sets the font; Choose handles a later change and also stores
 * it and refreshes the labels. LanguageList is the panel over Choose, and its controls are matched
 * to languages by object name.
 */
#include "services/Language.h"

#include <cstdlib>

#include "content/Texts.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/Words.h"

using namespace engine;

namespace language {

// Treats the letters as base-256 digits, first letter highest: "de" is 100 * 256 + 101 = 25701.
// Three letters stay well inside int32_t. An empty code, or one with a character outside a to z,
// gives 0.
int32_t Pack(const std::string& code) {
    if (code.empty() || code.size() > 3) return 0;
    int32_t v = 0;
    for (char c : code) {
        if (c < 'a' || c > 'z') return 0;
        v = v * 256 + c;
    }
    return v;
}

// Takes the letters off from the last to the first, hence the insert at the front: 25701 leaves
// 101 ('e'), then 100 ('d'). Zero and negative values skip the loop and give "".
std::string Unpack(int32_t value) {
    std::string code;
    for (; value > 0; value /= 256) {
        const int c = value % 256;
        if (c < 'a' || c > 'z') return "";
        code.insert(code.begin(), static_cast<char>(c));
    }
    // Four letter bytes still fit a positive int32_t, so the length needs its own check to match
    // Pack.
    return code.size() > 3 ? "" : code;
}

std::vector<std::string> FromEnvironment() {
    std::vector<std::string> out;
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        // getenv returns null for an unset variable, which std::string must not be built from;
        // unset and empty are treated alike from here on.
        return std::string(v ? v : "");
    };
    std::string locale = env("LC_ALL");
    if (locale.empty()) locale = env("LC_MESSAGES");
    if (locale.empty()) locale = env("LANG");
    // GNU's list of languages counts unless the locale is the plain C one.
    if (locale != "C" && locale != "POSIX") {
        const std::string list = env("LANGUAGE");
        // Splits at the colons and skips empty entries. For "de:en" the ends are 2 and 5; the last
        // one puts at to 6, past the size, which ends the loop.
        for (size_t at = 0; at <= list.size();) {
            const size_t end = std::min(list.find(':', at), list.size());
            if (end > at) out.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    // Added last, so the list's entries come before it, and added as it stands, with any territory
    // or encoding, as in "de_DE.UTF-8".
    if (!locale.empty()) out.push_back(locale);
    return out;
}

namespace {
// Every way out of Start and Choose: the world draws in the face the language needs.
void UseFace(World& world) {
    const content::Language* l = content::Words::Active().Current();
    world.textFont = l ? l->font : "latin";
}

void Pick(World& world, const content::Texts& texts, const std::string& chosen,
          const std::vector<std::string>& preferred);
}  // namespace

void Start(World& world, const content::Texts& texts, const std::string& chosen,
           const std::vector<std::string>& preferred) {
    // Pick returns from several places, so the font is set here, after it, from whichever language
    // became current.
    Pick(world, texts, chosen, preferred);
    UseFace(world);
}

namespace {
void Pick(World& world, const content::Texts& texts, const std::string& chosen,
          const std::vector<std::string>& preferred) {
    content::Words& words = content::Words::Active();
    // The callback stays with the active Words after this call, so it asks for the current world
    // each time instead of capturing this one, and drops the line when there is none.
    words.SetReport([](const std::string& line) {
        if (World* w = World::Current()) w->log.Write(line);
    });
    if (!(words.All() == texts)) words.Load(texts);
    if (!chosen.empty()) {
        if (words.Use(chosen)) return;
        world.log.Write("the game does not speak \"" + chosen + "\"; choosing as if none was asked for");
    }
    // Nothing in Start writes the store, so a language given by chosen lasts for this run and
    // leaves the player's stored choice as it was.
    if (world.settings().Has(kStoredKey)) {
        const int32_t stored = world.settings().Get(kStoredKey);
        if (words.Use(Unpack(stored))) return;
        world.log.Write("stored \"Language\" = " + std::to_string(stored) + " is no language the game speaks; passed over");
    }
    words.Use(content::PickLanguage(texts, preferred));
}
}  // namespace

void Choose(World& world, const std::string& code) {
    content::Words& words = content::Words::Active();
    // A refused code changes nothing: not the store, the font or the labels.
    if (!words.Use(code)) return;
    world.settings().Set(kStoredKey, Pack(code));
    UseFace(world);
    // Comes last, so the labels are redone with the new language and font already in place.
    RefreshTexts(world);
}

}  // namespace language

void LanguageList::OnEnable() {
    if (black) black->SetActive(true);
    const std::string& current = content::Words::Active().Code();
    // The match is by object name, so a control not named "Lang_" plus its code would stay faded
    // even when its language is in use.
    for (GameObject* o : choices) {
        // The language in use is marked by its frame.
        const bool on = o->name == "Lang_" + current;
        if (auto* img = o->GetComponent<Image>()) img->color.a = on ? 1.f : 0.35f;
    }
}

void LanguageList::Pick(const std::string& code) {
    language::Choose(world(), code);
    // Has to follow Choose, since it reads the language now active; if the code was refused it
    // simply writes the old name again.
    ShowCurrent();
    Close();
}

void LanguageList::ShowCurrent() {
    const content::Language* l = content::Words::Active().Current();
    if (current) current->text = l ? l->name : std::string();
}

void LanguageList::Close() {
    gameObject()->SetActive(false);
    // The dimming is a separate object, so hiding the list alone would leave it on screen;
    // OnEnable brings it back.
    if (black) black->SetActive(false);
}
