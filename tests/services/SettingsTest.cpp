// The settings panel: opened from the game screen, the haptics switch and its stored value,
// the privacy page and the tracking prompt.
#include "ServicesFixture.h"
#include "engine/UI.h"
#include "engine/platform/BuildSettings.h"
#include "services/SettingScript.h"

class SettingsTest : public ServicesFixture {
protected:
    void SetUp() override { mode = engine::AdsMode::Never; }
    SettingScript* Panel() const { return Find("settingsPanel")->GetComponent<SettingScript>(); }
    const engine::Sprite* SwitchPicture() const { return Panel()->currentImageVibro->sprite; }
    void Open() {
        Click("settingsButton");
        ASSERT_TRUE(Shown("settingsPanel"));
        StepSeconds(1.f);  // grown in
    }
    void Close() {
        Click("SettingsClose");
        EXPECT_FALSE(Shown("settingsPanel"));
        EXPECT_FALSE(Shown("black"));
    }
    // Wins the current level and goes on; returns the light haptic taps that gave.
    int TapsOfALevelChange() {
        const int before = services().haptics.lightImpacts;
        WinCurrent();
        GoOn();
        return services().haptics.lightImpacts - before;
    }
};

TEST_F(SettingsTest, TheControlOnTheGameScreenOpensThePanelOverADimmedScreen) {
    BootServices();
    EXPECT_TRUE(Shown("settingsButton"));
    EXPECT_FALSE(Shown("settingsPanel"));
    EXPECT_FALSE(Shown("black"));
    Open();
    EXPECT_TRUE(Shown("black"));
    EXPECT_EQ(SwitchPicture(), Panel()->spriteVibroOn);
    // Presses on the dimmed screen do not reach the level under it.
    Tap({100, 300});
    EXPECT_NE(world().events().Selected(), nullptr);
    Close();
}

TEST_F(SettingsTest, TheDataSettingsControlOnlyWhileTrackingIsUndecided) {
    BootServices();
    EXPECT_EQ(services().publishing.TrackingAuthorizationStatus(), -1);  // desktop: unsupported
    for (int status : {-1, 0, 1, 2, 3}) {
        services().publishing.trackingStatus = status;
        Open();
        EXPECT_EQ(Shown("dataSettingsButton"), status == 0) << status;
        Close();
    }
    // Asking decides it; the control is gone the next time the panel opens.
    services().publishing.trackingStatus = 0;
    Open();
    Click("dataSettingsButton");
    EXPECT_EQ(services().publishing.calls.back().name, "RequestTrackingPermission");
    EXPECT_EQ(services().publishing.TrackingAuthorizationStatus(), 3);
    Close();
    Open();
    EXPECT_FALSE(Shown("dataSettingsButton"));
}

TEST_F(SettingsTest, ThePrivacyControlOpensTheBuildsHttpsPage) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {{engine::build::kPrivacyUrl, true},
                          {"http://example.com/privacy", false},
                          {"javascript:alert(1)", false}};
    BootServices();
    Open();
    for (const Case& c : cases) {
        services().publishing.privacyUrl = c.url;
        const int before = world().platform().urlsOpened;
        Click("privacyButton");
        EXPECT_EQ(services().publishing.calls.back().name, "OpenPrivacyPage");
        EXPECT_EQ(world().platform().urlsOpened - before, c.opened ? 1 : 0) << c.url;
        if (c.opened) {
            EXPECT_EQ(world().platform().lastOpenedUrl, c.url);
        }
        StepSeconds(SettingScript::kLinkRest);  // a press after the rest is a new press
    }
    EXPECT_EQ(std::string(engine::build::kPrivacyUrl).rfind("https://", 0), 0u);
}

TEST_F(SettingsTest, TheHapticsSwitchIsStoredAndHonouredAfterARestart) {
    BootServices();
    ASSERT_TRUE(services().haptics.on);
    EXPECT_EQ(TapsOfALevelChange(), 1);

    Open();
    Click("vibroSwitch");
    EXPECT_FALSE(services().haptics.on);
    EXPECT_EQ(Stored("Vibro"), 0);
    EXPECT_EQ(SwitchPicture(), Panel()->spriteVibroOff);
    Close();
    EXPECT_EQ(TapsOfALevelChange(), 0);  // the light taps stop

    // The next run of the program starts with haptics off.
    BootServices();
    EXPECT_FALSE(services().haptics.on);
    EXPECT_EQ(TapsOfALevelChange(), 0);
    Open();
    EXPECT_EQ(SwitchPicture(), Panel()->spriteVibroOff);
    Click("vibroSwitch");
    EXPECT_TRUE(services().haptics.on);
    EXPECT_EQ(Stored("Vibro"), 1);
    EXPECT_EQ(SwitchPicture(), Panel()->spriteVibroOn);
    Close();

    BootServices();
    EXPECT_TRUE(services().haptics.on);
    EXPECT_EQ(TapsOfALevelChange(), 1);
}

// The sound and music switches: each is honoured the moment it is pressed, stored, and still
// in force when the program starts again; the other one keeps its own state meanwhile.
struct SoundSwitchCase {
    const char* control;
    const char* key;
    bool effects;  // the effects switch; else the music one
};

class SoundSwitchTest : public SettingsTest, public ::testing::WithParamInterface<SoundSwitchCase> {
protected:
    bool On(bool effects) const { return effects ? world().sound.EffectsOn() : world().sound.MusicOn(); }
    // What a player hears of the switch: a press of a control is heard, the loop sounds.
    bool Heard(bool effects) {
        if (!effects) return world().sound.MusicPlaying() == "music";
        const int before = world().sound.CountSince("button", 0);
        Click("settingsButton");
        const bool heard = world().sound.CountSince("button", 0) > before;
        Close();
        return heard;
    }
};

TEST_P(SoundSwitchTest, IsHonouredAtOnceStoredAndKeptAcrossARestart) {
    const SoundSwitchCase c = GetParam();
    BootServices();
    EXPECT_FALSE(HasStored(c.key)) << "on until the player switches it off";
    EXPECT_TRUE(On(c.effects));
    EXPECT_TRUE(Heard(c.effects));

    Open();
    Click(c.control);
    EXPECT_EQ(Stored(c.key), 0);
    EXPECT_FALSE(On(c.effects));
    EXPECT_TRUE(On(!c.effects)) << "the other switch follows its own";
    Close();
    EXPECT_FALSE(Heard(c.effects));

    BootServices();  // the program starts again on the stored values
    EXPECT_FALSE(On(c.effects));
    EXPECT_FALSE(Heard(c.effects));
    EXPECT_TRUE(On(!c.effects));
    Open();
    Click(c.control);
    EXPECT_EQ(Stored(c.key), 1);
    EXPECT_TRUE(On(c.effects));
    Close();
    EXPECT_TRUE(Heard(c.effects));

    BootServices();
    EXPECT_TRUE(On(c.effects));
    EXPECT_TRUE(Heard(c.effects));
}

INSTANTIATE_TEST_SUITE_P(Switch, SoundSwitchTest,
                         ::testing::Values(SoundSwitchCase{"soundSwitch", "Sound", true},
                                           SoundSwitchCase{"musicSwitch", "Music", false}),
                         [](const auto& info) { return std::string(info.param.key); });
