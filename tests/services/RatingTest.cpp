// The rating prompt after level 2 (and 27), its stars, and where each way out of it leads.
#include <algorithm>
#include <functional>
#include <map>

#include "ServicesFixture.h"
#include "engine/UI.h"
#include "engine/platform/BuildSettings.h"
#include "services/TapStar.h"

// Plays a game up to the rating prompt, leaves it in each possible way and checks what is stored,
// opened and shown next. ReachPrompt replaces the stored values and boots again, so table-driven
// cases do not inherit a rating from one another. From there the tests click stars, then the rate
// or close control, and compare the haveRate entry, the URL counter of the platform, the thank-you
// panel and the level that follows. The level 27 test keeps winning from that point to see whether
// a stored rating suppresses the second prompt.
class RatingTest : public ServicesFixture {
protected:
    // With no rewarded video ready, win screens show the plain next control and no bonus offer
    // appears, so GoOn can carry a test through many levels.
    void SetUp() override { mode = engine::AdsMode::Never; }
    TapStar* Prompt() const { return mm->ratingPanel->GetComponent<TapStar>(); }
    engine::Button* RateControl() const { return Find("RateButton")->GetComponent<engine::Button>(); }
    // Starts a run on level 2 with these stored values and wins it; the prompt follows with no
    // level active.
    void ReachPrompt(std::map<std::string, int> stored = {}) {
        // Replaces the whole map, before the boot that reads it, so a haveRate left by an earlier
        // case is gone.
        store->values = std::move(stored);
        BootServices(2);
        WinCurrent();
        GoOn();
        ASSERT_TRUE(Shown(mm->ratingPanel));
        StepSeconds(1.f);  // the card has grown in
    }
    // Draws the stars as five characters, reading the first child of each star as its lit picture:
    // taps on 5 and then 2 give "**...".
    std::string Lit() const {
        std::string s;
        for (int k = 1; k <= 5; ++k) s += Shown(Find("Star" + std::to_string(k))->GetChild(0)) ? '*' : '.';
        return s;
    }
    int Started(int level) const {
        const auto e = SdkEvents();
        // Compares whole strings, so level 3 does not also count "LevelStarted 30".
        return static_cast<int>(std::count(e.begin(), e.end(), "LevelStarted " + std::to_string(level)));
    }
};

TEST_F(RatingTest, TheOneScenePromptIsTheRealOne) {
    BootServices();
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_EQ(Find("ratingPanel"), mm->ratingPanel);
    // Looking the panel up by name yields just one object, so a second panel beside it is found
    // only by counting the siblings.
    int panels = 0;
    for (auto* c : mm->ratingPanel->Parent()->Children()) panels += c->name == "ratingPanel";
    EXPECT_EQ(panels, 1);
    EXPECT_NE(Prompt()->thanksYou, nullptr);
    // The thank-you panel is on screen while the rating panel is hidden, so it must not hang under
    // it.
    EXPECT_NE(Prompt()->thanksYou->Parent(), mm->ratingPanel);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Prompt()->stars[k], Find("Star" + std::to_string(k + 1)));
}

TEST_F(RatingTest, TheServicePanelsAreBuiltOnceHoweverOftenAsked) {
    GameSceneOptions o = TestLevelOptions();
    // The capture takes the previous addLevels before the assignment replaces it, so the wrapper
    // calls the original builder and not itself. The panels are built here as well as by the
    // fixture.
    o.addLevels = [inner = o.addLevels](SceneContext& ctx) {
        inner(ctx);
        BuildServicePanels(ctx);
    };
    BootWith(o);  // and once more by the fixture
    auto count = [&](const std::string& name) {
        int n = 0;
        // A std::function, because the lambda has to call itself. Walking from the roots finds
        // duplicates under any parent.
        std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* g) {
            n += g->name == name;
            for (auto* c : g->Children()) walk(c);
        };
        for (auto* r : world().Roots()) walk(r);
        return n;
    };
    for (const char* name : {"ratingPanel", "thankYouPanel", "settingsPanel", "settingsButton", "black",
                             "VideoOverlay", "AnalyticsManager"})
        EXPECT_EQ(count(name), 1) << name;
    EXPECT_EQ(services().social.calls.front().name, "Initialize");
    // A second AnalyticsManager would have initialised the service again.
    EXPECT_EQ(services().analytics.calls.size(), 1u);
}

TEST_F(RatingTest, StarTapsLightTheStarsUpToTheLastTap) {
    struct Case {
        std::vector<int> taps;
        std::string lit;
    };
    // The last tap decides, even when it lowers the rating: 2, 4, 3 ends at three stars. Tapping
    // the same star twice keeps it lit instead of switching it off.
    const Case cases[] = {
        {{}, "....."}, {{1}, "*...."}, {{5}, "*****"}, {{5, 2}, "**..."}, {{2, 4, 3}, "***.."}, {{4, 4}, "****."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lit);
        ReachPrompt();
        EXPECT_FALSE(RateControl()->interactable);
        Click("RateButton");  // not yet: nothing happens
        EXPECT_FALSE(HasStored("haveRate"));
        EXPECT_TRUE(Shown(mm->ratingPanel));
        for (int k : c.taps) Click("Star" + std::to_string(k));
        EXPECT_EQ(Lit(), c.lit);
        EXPECT_EQ(RateControl()->interactable, !c.taps.empty());
        // With no taps there is no last one, and back() on an empty vector is undefined.
        if (!c.taps.empty()) {
            EXPECT_EQ(Prompt()->SetStar, c.taps.back());
        }
    }
}

TEST_F(RatingTest, EachWayOutOfThePromptGoesOnToALevel) {
    struct Case {
        const char* name;
        int stars;  // 0: closed without rating
        std::string url;
        bool storeOpened;
        bool thanks;
    };
    const std::string store = engine::build::kStoreUrl;
    // One and three stars lead to the thank-you panel, four and five to the store page. With a
    // plain http link five stars still count as a rating, but nothing is opened and no thanks are
    // shown. Closing stores nothing.
    const Case cases[] = {
        {"one star", 1, store, false, true},      {"three stars", 3, store, false, true},
        {"four stars", 4, store, true, false},    {"five stars", 5, store, true, false},
        {"five stars, plain http link", 5, "http://example.com/app", false, false},
        {"closed", 0, store, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReachPrompt();
        // Set after ReachPrompt, because that boots the game again and this must apply to the
        // prompt now on screen.
        Prompt()->storeUrl = c.url;
        // Taken as a baseline, so that only openings caused by this case are counted.
        const int opened = world().platform().urlsOpened;
        if (c.stars > 0) {
            Click("Star" + std::to_string(c.stars));
            Click("RateButton");
        } else {
            Click("ratingPanel/Card/Close");
        }
        EXPECT_FALSE(Shown(mm->ratingPanel));
        // Closing must leave the key absent, not store a zero.
        EXPECT_EQ(HasStored("haveRate"), c.stars > 0);
        if (c.stars > 0) {
            EXPECT_EQ(Stored("haveRate"), 1);
        }
        EXPECT_EQ(mm->haveRate, c.stars > 0);
        EXPECT_EQ(world().platform().urlsOpened - opened, c.storeOpened ? 1 : 0);
        if (c.storeOpened) {
            EXPECT_EQ(world().platform().lastOpenedUrl, store);
        }
        EXPECT_EQ(Shown("thankYouPanel"), c.thanks);
        if (c.thanks) {
            // No level under the thank-you panel, until it is closed.
            StepSeconds(2.f);
            // The number stays at the won level for as long as the panel is open; Continue is what
            // moves the game on.
            EXPECT_EQ(mm->GetFullNumer(), 2);
            EXPECT_FALSE(Cur()->ActiveSelf());
            Click("thankYouPanel/Card/Continue");
            EXPECT_FALSE(Shown("thankYouPanel"));
        }
        EXPECT_EQ(mm->GetFullNumer(), 3);
        EXPECT_TRUE(Cur()->ActiveSelf());
        EXPECT_TRUE(CurIsSimple());
        // All the ways out meet here, and a path that advanced twice would start level 3 a second
        // time or end on another level.
        EXPECT_EQ(Started(3), 1);
        EXPECT_EQ(LabelText(), "LEVEL 3");
    }
}

TEST_F(RatingTest, ThePromptAfterLevelTwentySevenIsSkippedOnceRated) {
    struct Case {
        const char* name;
        int stars;  // 0: closed without rating
        bool promptAfter27;
    };
    const Case cases[] = {{"rated high", 5, false}, {"rated low", 2, false}, {"closed", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReachPrompt();
        if (c.stars > 0) {
            Click("Star" + std::to_string(c.stars));
            Click("RateButton");
            // Two stars bring up the thank-you panel, which holds back level 3 until it is closed;
            // five stars do not.
            if (Shown("thankYouPanel")) Click("thankYouPanel/Card/Continue");
        } else {
            Click("ratingPanel/Card/Close");
        }
        // Wins levels 3 to 26, none of which may bring the prompt. The assertions also bound the
        // loop: a level that fails to advance ends the test instead of repeating forever.
        while (mm->GetFullNumer() < 27) {
            const int level = mm->GetFullNumer();
            WinCurrent();
            GoOn();
            ASSERT_FALSE(Shown(mm->ratingPanel)) << "after level " << level;
            ASSERT_EQ(mm->GetFullNumer(), level + 1);
        }
        WinCurrent();
        GoOn();
        EXPECT_EQ(Shown(mm->ratingPanel), c.promptAfter27);
        // While the prompt is up the number is still 27; when it is skipped, level 28 follows
        // directly.
        EXPECT_EQ(mm->GetFullNumer(), c.promptAfter27 ? 27 : 28);
    }
}

TEST_F(RatingTest, ThePromptAfterLevelTwoComesEvenWhenRated) {
    // ReachPrompt itself asserts that the panel is shown, so this call is the check that a stored
    // rating does not suppress the prompt after level 2.
    ReachPrompt({{"haveRate", 1}});
    EXPECT_TRUE(mm->haveRate);
    // A star must be tapped before each rating, and the stars stay as last left.
    EXPECT_FALSE(RateControl()->interactable);
}
