// The table of texts: the shipped languages are complete and agree with English, a damaged file
// names itself and its fault, lookups fall back to English once with a log line, and the
// system's language settings pick the right language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "content/Content.h"
#include "content/Texts.h"
#include "services/Language.h"

namespace fs = std::filesystem;

namespace {

// Loaded on first use and kept until the program ends, so the tests share one copy and may hold
// references into it. If a shipped file is damaged, LoadTexts throws in whichever test asks.
const content::Texts& Shipped() {
    static const content::Texts t = content::LoadTexts(std::string(FP_SOURCE_DIR) + "/content/lang");
    return t;
}

// Every text id the code names: Tr("id"), SetText(label, "id" and the ids that tables of ids
// in the code hold ("title.*", "video.*", "guide." + kind).
std::set<std::string> IdsInCode() {
    std::set<std::string> ids;
    // Group 1 is the bare id: Tr("hud.hint") and SetText(label, "hud.hint") both give hud.hint.
    // The optional first argument may hold no comma or parenthesis.
    const std::regex call(R"((?:Tr|SetText)\((?:[^,()]*,\s*)?\"([a-z_]+\.[a-z_0-9]+)\")");
    // Needs at least one character after the dot, so the bare prefix "guide." that gets a kind
    // appended is not taken for an id.
    const std::regex listed(R"(\"((?:title|video|guide)\.[a-z_0-9]+)\")");
    for (const auto& e : fs::recursive_directory_iterator(std::string(FP_SOURCE_DIR) + "/src")) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::stringstream ss;
        ss << std::ifstream(e.path()).rdbuf();
        // Must be a named string, since the regex iterators and their matches point into it.
        const std::string text = ss.str();
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) ids.insert((*it)[1]);
        for (std::sregex_iterator it(text.begin(), text.end(), listed), end; it != end; ++it) ids.insert((*it)[1]);
    }
    return ids;
}

TEST(Texts, EveryShippedLanguageHasEveryTextWithEnglishsPlaceholders) {
    const content::Texts& t = Shipped();
    std::set<std::string> codes;
    for (const auto& l : t.languages) codes.insert(l.code);
    for (const char* needed : {"en", "es", "pt", "fr", "de", "it", "ru", "tr", "ja", "ko", "zh", "ar", "hi"})
        EXPECT_TRUE(codes.count(needed)) << "no " << needed;
    for (const auto& l : t.languages) {
        EXPECT_TRUE(t.table.count(l.code)) << l.code << ".json is missing";
        for (const std::string& fault : content::CheckLanguage(t, l.code)) ADD_FAILURE() << fault;
    }
    // No file beside languages.json that the list leaves out.
    for (const auto& e : fs::directory_iterator(std::string(FP_SOURCE_DIR) + "/content/lang")) {
        if (e.path().filename() == "languages.json") continue;
        EXPECT_TRUE(t.Find(e.path().stem().string())) << e.path().filename() << " is not in languages.json";
    }
}

TEST(Texts, EveryIdTheCodeNamesIsInTheEnglishTable) {
    const auto& english = Shipped().table.at("en");
    const std::set<std::string> ids = IdsInCode();
    // Guards against a search that finds next to nothing, for example after Tr is renamed: the
    // loop below would then pass without checking much.
    ASSERT_GT(ids.size(), 30u) << "the search for ids in the code finds too few";
    for (const std::string& id : ids) EXPECT_TRUE(english.count(id)) << "the code names \"" << id << "\"";
    for (const char* kind : {"lines", "shadow", "half", "sort", "row", "memo", "constructor", "draw"})
        EXPECT_TRUE(english.count("guide." + std::string(kind))) << kind;
}

TEST(Texts, CheckLanguageFindsMissingExtraAndMismatchedTexts) {
    content::Texts t;
    t.languages = {{"en", "English", false, "latin"}, {"xx", "X", false, "latin"}};
    t.table["en"] = {{"a", "A {n}"}, {"b", "B"}, {"c", "C"}};
    t.table["xx"] = {{"a", "Xa {m}"}, {"c", ""}, {"d", "D"}};
    // Against English, "a" has {m} for {n}, "b" is absent, "c" is empty and "d" is extra. The
    // lists are compared whole, so order counts and no text may raise a second fault: the empty
    // "c" is not also reported as missing.
    const std::vector<std::string> faults = content::CheckLanguage(t, "xx");
    const std::vector<std::string> expected = {
        "xx: \"a\" has other placeholders than English (\"Xa {m}\")", "xx: no text for \"b\"", "xx: \"c\" is empty",
        "xx: \"d\" is not an English text id"};
    EXPECT_EQ(faults, expected);
    EXPECT_TRUE(content::CheckLanguage(t, "en").empty());
    EXPECT_EQ(content::Placeholders("{n} of {m}, {n}"), (std::vector<std::string>{"m", "n"}));
}

TEST(Texts, AMissingTextFallsBackToEnglishWithOneLogLine) {
    content::Texts t;
    t.languages = {{"en", "English", false, "latin"}, {"de", "Deutsch", false, "latin"}};
    t.table["en"] = {{"hud.level", "LEVEL {n}"}, {"hud.hint", "HINT"}};
    t.table["de"] = {{"hud.level", "LEVEL {n} (de)"}};
    content::Words w;
    std::vector<std::string> log;
    w.SetReport([&](const std::string& l) { log.push_back(l); });
    w.Load(t);
    EXPECT_FALSE(w.Use("xx"));
    EXPECT_EQ(w.Code(), "en");
    ASSERT_TRUE(w.Use("de"));
    EXPECT_EQ(w.Say("hud.level", {{"n", "12"}}), "LEVEL 12 (de)");
    EXPECT_EQ(w.Say("hud.hint"), "HINT");
    // The repeated calls must give the same text but no further log line, so four fallbacks leave
    // two lines.
    EXPECT_EQ(w.Say("hud.hint"), "HINT");
    EXPECT_EQ(w.Say("no.such"), "no.such");
    EXPECT_EQ(w.Say("no.such"), "no.such");
    EXPECT_EQ(log, (std::vector<std::string>{"no de text for \"hud.hint\"; showing the English one",
                                             "no text for \"no.such\"; showing its id"}));
}

struct BadTexts {
    const char* name;
    const char* languages;
    const char* german;
    const char* file;  // the file the message names
    const char* fault;
};

class BadTextsTest : public ::testing::TestWithParam<BadTexts> {};

TEST_P(BadTextsTest, NamesTheFileAndTheFault) {
    // The process id keeps test runs at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("texts_test_" + std::to_string(::getpid()) + GetParam().name);
    fs::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // LoadTexts reads them.
    std::ofstream(dir / "languages.json") << GetParam().languages;
    std::ofstream(dir / "en.json") << R"({"a": "A"})";
    std::ofstream(dir / "de.json") << GetParam().german;
    try {
        content::LoadTexts(dir.string());
        ADD_FAILURE() << "loaded";
    } catch (const content::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), (dir / GetParam().file).string() + ": " + GetParam().fault);
    }
    // Two cases are named Twice and share this directory within one process, so it has to be gone
    // before the next one starts.
    fs::remove_all(dir);
}

// Macros, because only neighbouring literals join at compile time, which lets a case splice whole
// entries into its JSON.
#define EN R"({"code": "en", "name": "English", "font": "latin"})"
#define DE R"({"code": "de", "name": "Deutsch", "font": "latin"})"

// Messages count entries from 1, test names count cases from 0. The index is needed in the names
// because Twice comes up two times and names must be unique: they become Twice1 and Twice6.
INSTANTIATE_TEST_SUITE_P(
    Case, BadTextsTest,
    ::testing::Values(
        BadTexts{"GermanFirst", "{\"languages\": [" DE ", " EN "]}", "{}", "languages.json",
                 "English (\"en\") must come first"},
        BadTexts{"Twice", "{\"languages\": [" EN ", " DE ", " DE "]}", "{}", "languages.json",
                 "language 3: \"de\" is listed twice"},
        BadTexts{"UpperCode", R"({"languages": [)" EN R"(, {"code": "DE", "name": "D", "font": "latin"}]})", "{}",
                 "languages.json", "language 2: \"code\" must be a lower-case language code such as \"de\""},
        BadTexts{"NoFont", R"({"languages": [)" EN R"(, {"code": "de", "name": "D"}]})", "{}", "languages.json",
                 "language 2: \"font\" must name the font its letters need"},
        BadTexts{"UnknownField", R"({"languages": [)" EN R"(, {"code": "de", "name": "D", "font": "l", "dir": 1}]})",
                 "{}", "languages.json", "language 2: unknown field \"dir\""},
        BadTexts{"NotText", "{\"languages\": [" EN ", " DE "]}", R"({"a": 3})", "de.json", "\"a\" must be a text"},
        BadTexts{"Twice", "{\"languages\": [" EN ", " DE "]}", R"({"a": "x", "a": "y"})", "de.json",
                 "duplicate key \"a\""}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });

TEST(Texts, TheSystemsLanguagesPickOneTheGameSpeaks) {
    const content::Texts& t = Shipped();
    // Region, script, encoding and letter case do not matter: pt_BR.UTF-8 gives pt and JA-jp gives
    // ja. The list is in order of preference, so hi wins over fr, and the unknown xx_YY is passed
    // over. When nothing fits, as with C or an empty list, the answer is English.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"pt_BR.UTF-8"}, "pt"}, {{"de-AT"}, "de"},          {{"zh-Hans-CN"}, "zh"}, {{"ar_EG.UTF-8@latin"}, "ar"},
        {{"C"}, "en"},           {{}, "en"},                {{"xx_YY", "JA-jp"}, "ja"}, {{"hi_IN", "fr"}, "hi"}};
    for (const auto& [preferred, code] : cases) EXPECT_EQ(content::PickLanguage(t, preferred), code) << preferred.size();
}

TEST(Texts, TheStoredChoicePacksTheCodesLetters) {
    for (const char* code : {"en", "de", "zh", "ar", "fil"}) EXPECT_EQ(language::Unpack(language::Pack(code)), code);
    // The first letter takes the higher byte: 100 * 256 + 101 = 25701.
    EXPECT_EQ(language::Pack("de"), 'd' * 256 + 'e');
    for (const char* bad : {"", "zh-hans", "DE", "d1"}) EXPECT_EQ(language::Pack(bad), 0) << bad;
    // Pack gives 0 for a bad code, and 0 unpacks to an empty text, so it never reads as a
    // language. A value with a byte that is no lower-case letter is refused too, such as the one
    // ending in 'E'.
    for (int32_t bad : {0, -5, 1, 'd' * 256 + 'E', 0x7fffffff}) EXPECT_EQ(language::Unpack(bad), "") << bad;
}

}  // namespace
