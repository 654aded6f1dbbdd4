// Choosing the language: the settings' list, what is stored, what a new run starts in, and the
// HUD read from the right in a language written right to left.
#include "ServicesFixture.h"
#include "content/Texts.h"
#include "engine/UI.h"
#include "services/Language.h"

namespace {

// Each test boots the game itself, since a stored value or start option has to be in place before
// the language is chosen.
class LanguageTest : public ServicesFixture {
protected:
    void SetUp() override { mode = engine::AdsMode::Never; }
    std::string Label(const std::string& name) const { return TextOf(Find(name)); }
    // Changes the language as a player would, through the settings and the list, with time stepped
    // between presses. The row is found by its code, so "de" presses "Lang_de". The list and its
    // backdrop must both be gone afterwards.
    void Pick(const std::string& code) {
        Click("settingsButton");
        StepSeconds(1.f);
        Click("languageButton");
        ASSERT_TRUE(Shown("languagePanel"));
        StepSeconds(1.f);
        Click("Lang_" + code);
        StepSeconds(0.5f);
        EXPECT_FALSE(Shown("languagePanel"));
        EXPECT_FALSE(Shown("languageBlack"));
    }
    float HintX() const { return ScreenOf(Find("hintButton")).x; }
};

TEST_F(LanguageTest, APickedLanguageRelabelsTheScreenAtOnceAndIsStoredForTheNextRun) {
    BootServices();
    EXPECT_EQ(content::Words::Active().Code(), "en");
    EXPECT_EQ(Label("HUD/LevelPill/levelLabel"), "LEVEL 1");
    EXPECT_EQ(Label("settingsPanel/languageButton/Name"), "English");
    Pick("de");
    // The same words in German, so the settings title below is what proves the change.
    EXPECT_EQ(Label("HUD/LevelPill/levelLabel"), "LEVEL 1");
    EXPECT_EQ(Label("settingsPanel/Title"), "EINSTELLUNGEN");
    EXPECT_EQ(Label("settingsPanel/languageButton/Name"), "Deutsch");
    EXPECT_EQ(Label("status/StatusTitle"), "Baby");
    // The two letters are packed into one integer: 100 * 256 + 101 = 25701 for "de". A missing key
    // makes at() throw, which fails the test.
    EXPECT_EQ(store->values.at(language::kStoredKey), 'd' * 256 + 'e');

    RestartProgram(WithServices(TestLevelOptions(12)));
    EXPECT_EQ(content::Words::Active().Code(), "de");
    EXPECT_EQ(Label("settingsPanel/Title"), "EINSTELLUNGEN");
    // --lang wins over the stored choice for that run, and stores nothing.
    GameSceneOptions o = TestLevelOptions(12);
    o.language = "ja";
    RestartProgram(WithServices(o));
    EXPECT_EQ(Label("settingsPanel/Title"), "設定");
    EXPECT_EQ(store->values.at(language::kStoredKey), 'd' * 256 + 'e');
}

TEST_F(LanguageTest, RightToLeftMirrorsTheHudAndBackWithoutMovingTheField) {
    BootServices();
    const float width = static_cast<float>(world().screenWidth);
    const float hintLtr = HintX(), level = ScreenOf(Find("HUD/LevelPill")).x;
    // A hint at the centre would mirror onto itself and prove nothing. With a width of 1000, x =
    // 100 has to become 900.
    ASSERT_LT(hintLtr, width / 2);
    Pick("ar");
    EXPECT_EQ(Label("HUD/LevelPill/levelLabel"), "المستوى 1");
    EXPECT_NEAR(HintX(), width - hintLtr, 1.f) << "the hint goes to the right";
    EXPECT_NEAR(ScreenOf(Find("HUD/LevelPill")).x, level, 1.f);
    EXPECT_GT(ScreenOf(Find("settingsButton")).x, 0.f);
    EXPECT_LT(ScreenOf(Find("settingsButton")).x, width / 2) << "the settings control goes to the left";
    // Going back in the same run shows that the mirroring is undone, not kept or applied twice.
    Pick("fr");
    EXPECT_NEAR(HintX(), hintLtr, 1.f);
}

TEST_F(LanguageTest, AStoredValueThatIsNoLanguageIsPassedOverForTheSystemsLanguage) {
    // 'x' * 256 + 'x' is 30840, shaped like a code but naming no language; 1 << 30 does not fit in
    // two letters.
    for (int32_t bad : {0, -1, 'x' * 256 + 'x', 1 << 30}) {
        store->values[language::kStoredKey] = bad;
        GameSceneOptions o = TestLevelOptions(12);
        // A full locale name, from which only "it" should remain.
        o.preferredLanguages = {"it_IT.UTF-8"};
        BootWith(o);
        EXPECT_EQ(content::Words::Active().Code(), "it") << bad;
        EXPECT_EQ(Label("HUD/LevelPill/levelLabel"), "LIVELLO 1") << bad;
    }
}

}  // namespace
