// The game scene as built: what MainManager is wired to, the controls, the bonus-level order
// and the fallbacks that keep the flow going.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>

#include "engine/Camera.h"
#include "input/CanvasFingerGo.h"
#include "input/FingerGo.h"
#include "progression/StarCount.h"
#include "progression/Status.h"
#include "services/VideoScript.h"
#include "support/GameFixture.h"
#include "../progression/TestLevels.h"

namespace {

using engine::GameObject;

class GameSceneTest : public GameFixture {};

// Each row pairs a MainManager pointer with the exact object name it must have and its own active
// flag at the start. A swapped pointer therefore fails on the name even though it is not null. The
// scene is only built here, because the flags are to be read as they were set up.
TEST_F(GameSceneTest, MainManagerIsWiredToNamedHiddenObjects) {
    Build();
    struct Field {
        const char* name;
        GameObject* obj;
        bool shownAtStart;
    };
    const Field fields[] = {
        {"fields", mm->fields, true},           {"levels", mm->levels, true},
        {"bonusLevels", mm->bonusLevels, true}, {"christmasLevels", mm->christmasLevels, true},
        {"nextButton", mm->nextButton, false},  {"restartButton", mm->restartButton, false},
        {"darkPanel", mm->darkPanel, false},    {"levelLabel", mm->levelLabel, true},
        {"redFail", mm->redFail, false},        {"greenWin", mm->greenWin, false},
        {"fier", mm->fier, true},               {"finger", mm->finger, false},
        {"canvasFinger", mm->canvasFinger, false}, {"status", mm->status, false},
        {"hintButton", mm->hintButton, false},  {"bonusLevelPanel", mm->bonusLevelPanel, false},
        {"ratingPanel", mm->ratingPanel, false}, {"adNextButton", mm->adNextButton, false},
        {"adNextButton2", mm->adNextButton2, false}, {"noThanksAd", mm->noThanksAd, false},
        {"VideoScript", mm->video.Get(), true},
    };
    for (const Field& f : fields) {
        // An assertion rather than an expectation, because the next two lines dereference the
        // pointer. A null one ends the test, and the rows after it go unchecked.
        ASSERT_NE(f.obj, nullptr) << f.name;
        EXPECT_EQ(f.obj->name, f.name);
        EXPECT_EQ(f.obj->ActiveSelf(), f.shownAtStart) << f.name;
    }
    EXPECT_EQ(mm->crossPromo, nullptr);  // the desktop build has no cross-promotion element
    ASSERT_NE(mm->canvas, nullptr);
    EXPECT_EQ(mm->canvas->referenceResolution, engine::Vector2(1080, 1920));
    EXPECT_EQ(mm->fier->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(mm->fier->GetChild(i)->GetComponent<engine::ParticleSystem>(), nullptr);
    ASSERT_NE(mm->bonusLevelPanel->Find("NoThanks"), nullptr);
    EXPECT_NE(mm->levelLabel->GetComponent<engine::Text>(), nullptr);
    ASSERT_NE(mm->status->GetComponent<Status>(), nullptr);
    EXPECT_EQ(mm->status->GetComponent<Status>()->_emojiStatus.size(), 30u);
    // Every level object waits hidden for the level choice.
    for (GameObject* c : {mm->levels, mm->bonusLevels, mm->christmasLevels})
        for (GameObject* level : c->Children()) EXPECT_FALSE(level->ActiveSelf()) << level->Path();
}

TEST_F(GameSceneTest, SingletonsAndPointersAreClaimedAtStart) {
    Build();
    EXPECT_EQ(MainManager::_instance, mm);
    ASSERT_NE(VideoScript::_instance, nullptr);
    ASSERT_NE(StarCount::_instance, nullptr);
    EXPECT_EQ(StarCount::_instance->gameObject()->name, "Stars");
    ASSERT_NE(FingerGo::_instance, nullptr);
    EXPECT_EQ(FingerGo::_instance->gameObject(), mm->finger);
    ASSERT_NE(CanvasFingerGo::_instance, nullptr);
    EXPECT_EQ(CanvasFingerGo::_instance->gameObject(), mm->canvasFinger);
    // Each pointer draws its hand as a child picture around its fingertip.
    ASSERT_NE(mm->finger->Find("hand"), nullptr);
    auto* sr = mm->finger->Find("hand")->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sortingLayer, "OnTop");
    // The name alone would not prove that the hand is drawn over the field. The layer must also
    // rank after the one at index 0.
    EXPECT_GT(world().SortingLayerIndex("OnTop"), 0);
    ASSERT_NE(mm->canvasFinger->Find("hand"), nullptr);
    auto* image = mm->canvasFinger->Find("hand")->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    // Both hands are the pointing-hand emoji, drawn as the pictures are: no backend knows a hand.
    ASSERT_NE(sr->sprite, nullptr);
    EXPECT_EQ(sr->sprite->source, engine::Sprite::Source::Emoji);
    EXPECT_EQ(sr->sprite->glyph, "\U0001F446");
    // Both components must hold the same sprite, not merely two with an equal glyph, so the checks
    // of source and glyph above cover the canvas hand too.
    EXPECT_EQ(image->sprite, sr->sprite);
    // A second world claims its own instances once the first is gone.
    RestartProgram();
    // The instance pointers are class statics and outlive the world that set them. A claim made
    // once per process would still point into the first scene here.
    EXPECT_EQ(MainManager::_instance, mm);
    EXPECT_EQ(FingerGo::_instance->gameObject(), mm->finger);
}

TEST_F(GameSceneTest, TheCameraFitsTheGameWidthToThePortraitScreen) {
    Boot();
    engine::Camera* cam = world().MainCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->tag, "MainCamera");
    EXPECT_FLOAT_EQ(cam->gameObject()->Position().z, -10.f);
    // The orthographic size is half the visible height, so 5 means ten world units from top to
    // bottom. On a 9:16 screen that leaves 5.625 units across.
    EXPECT_NEAR(cam->orthographicSize, 5.f, 1e-4f);
}

// The S key works on the game screen itself, not only in the backend's demo: numbered files from 1.
TEST_F(GameSceneTest, TheScreenshotKeySavesNumberedFilesDuringPlay) {
    Boot();
    // Each press gets a frame of its own, so the two count as separate presses and not as one key
    // held or repeated within a frame.
    for (int i = 0; i < 2; ++i) {
        input.Key("s");
        Step();
    }
    // One more frame passes before the counts are read, so a completion logged on the frame after
    // the key press is still counted.
    Step();
    EXPECT_EQ(world().platform().screenshotsRequested, 2);
    // Numbering starts at 1, so the second press gives 2. The name also shows that the first file
    // is not overwritten by the second.
    EXPECT_EQ(world().platform().lastScreenshot, "Screenshot2.png");
    EXPECT_EQ(world().log.Count("ScreenShotDone"), 2);
}

// Dumps and tests find objects by path, so every object of the scene has a plain name: words,
// digits and a few joining marks, never a C++ type name such as engine::Text.
TEST_F(GameSceneTest, EveryObjectHasAPlainName) {
    Boot();
    std::vector<std::string> bad;
    // A std::function, because the lambda has to call itself by name. Children are visited whether
    // active or not, so hidden panels and waiting levels are checked as well.
    std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
        // The empty name needs its own test, since all_of is true for an empty range.
        const bool plain = !o->name.empty() && std::all_of(o->name.begin(), o->name.end(), [](char ch) {
            // The cast matters for bytes above 127, as in UTF-8 text: isalnum is undefined for
            // negative values. A colon is not among the joining marks, so "engine::Text" fails,
            // and neither is the slash, which separates names in a path.
            return std::isalnum(static_cast<unsigned char>(ch)) || std::string_view(" _-()").find(ch) != std::string_view::npos;
        });
        if (!plain) bad.push_back(o->Path());
        for (const GameObject* c : o->Children()) walk(c);
    };
    for (const GameObject* r : world().Roots()) walk(r);
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

// Each control, pressed where the player sees it, runs its operation.
struct ControlCase {
    const char* path;
    const char* sdkEvent;   // the SDK call it makes, or ""
    const char* placement;  // the video it asks for, or ""
};

// GoogleTest finds this by argument-dependent lookup and shows the path in its messages. Without
// it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.path; }

class SceneControls : public GameFixture, public ::testing::WithParamInterface<ControlCase> {};

// One body serves every control: boot, force the control visible, click it, then compare the SDK
// calls and the videos asked for with the case. An empty string in the case means that nothing of
// that sort may happen.
TEST_P(SceneControls, RunTheirOperations) {
    const ControlCase& c = GetParam();
    InstallScriptedAds();
    Boot(TestLevelOptions());
    SetVideoAvailable(true);
    GameObject* control = Find(c.path);
    ASSERT_NE(control, nullptr);
    // The whole chain up to the root is switched on, because an active control under a hidden
    // panel is still not shown and could not be pressed.
    for (GameObject* o = control; o; o = o->Parent()) o->SetActive(true);
    StepSeconds(2.5f);  // the panels' grow-in effects settle
    // Counted after the boot and the settling time, so calls made by starting the level are not
    // blamed on the click.
    const size_t calls = services().publishing.calls.size();
    Click(control);
    // Tests the first character: an empty string begins with the terminator, which is false.
    if (*c.sdkEvent) EXPECT_EQ(LastSdkEvent(), c.sdkEvent);
    else EXPECT_EQ(services().publishing.calls.size(), calls);
    // The whole list is compared, so a click that asks for the same video twice fails too.
    if (*c.placement) EXPECT_EQ(ads->shows, std::vector<std::string>{c.placement});
    else EXPECT_TRUE(ads->shows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneControls,
    ::testing::Values(ControlCase{"nextButton", "LevelCompleted 1", ""},
                      ControlCase{"noThanksAd", "LevelCompleted 1", ""},
                      ControlCase{"restartButton", "LevelFailed 1", ""},
                      ControlCase{"adNextButton", "", "RV_INCREASE_IQ"},
                      ControlCase{"adNextButton2", "", "Extra_Bonus_IQ"},
                      ControlCase{"hintButton", "", "RV_HINT"},
                      ControlCase{"bonusLevelPanel/Card/Accept", "", "RV_SPECIAL_LEVEL"},
                      ControlCase{"bonusLevelPanel/NoThanks", "LevelStarted 2", ""},
                      ControlCase{"ratingPanel/Card/Close", "LevelStarted 2", ""}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a case name, so
        // "ratingPanel/Card/Close" becomes "ratingPanel_Card_Close".
        std::string n = info.param.path;
        for (char& ch : n)
            if (ch == '/') ch = '_';
        return n;
    });

TEST_F(GameSceneTest, ClosingTheRatingPromptStartsTheNextSimpleLevel) {
    Boot(TestLevelOptions());
    // The prompt's situation is set up by hand: the first level is put away and the panel shown
    // without a level being won.
    mm->curLevelObj->SetActive(false);
    mm->ratingPanel->SetActive(true);
    StepSeconds(1.f);
    Click("ratingPanel/Card/Close");
    EXPECT_FALSE(Shown(mm->ratingPanel));
    // Children count from 0 and labels from 1, so child 1 is the level labelled "LEVEL 2".
    EXPECT_EQ(mm->curLevelObj, mm->levels->GetChild(1));
    EXPECT_TRUE(mm->curLevelObj->ActiveSelf());
    EXPECT_EQ(LabelText(), "LEVEL 2");
}

TEST_F(GameSceneTest, WithoutBonusLevelsABonusTurnGivesASimpleLevel) {
    store->values = {{"SAVELEVEL", 4}};  // level 5 would be a bonus level
    Boot(TestLevelOptions(12, {}));
    ASSERT_EQ(mm->bonusLevels->ChildCount(), 0);
    EXPECT_EQ(mm->curLevelObj, mm->levels->GetChild(4));
    EXPECT_TRUE(mm->curLevelObj->ActiveSelf());
    EXPECT_EQ(LabelText(), "LEVEL 5");
    // Kept in a local so that begin and end below belong to the same container. The event is
    // searched for anywhere in the list, not just at its end.
    const auto events = SdkEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "LevelStarted 5"), events.end());
}

TEST_F(GameSceneTest, SeasonalLevelsAreCopiesOfSimpleLevels) {
    Boot(TestLevelOptions(5, {"ShadowLevelManager"}));
    ASSERT_EQ(mm->christmasLevels->ChildCount(), 2);
    for (GameObject* c : mm->christmasLevels->Children()) EXPECT_NE(c->GetComponent<TestLineLevel>(), nullptr);
    mm->curLevelObj->SetActive(false);
    // Called directly, so the test does not depend on when the flow would choose a seasonal level.
    // The first copy is taken, the seasonal counter stands at 1, and the label carries on the
    // ordinary numbering.
    mm->GetChristmasLevel();
    EXPECT_EQ(mm->curLevelObj, mm->christmasLevels->GetChild(0));
    EXPECT_TRUE(mm->curLevelObj->ActiveSelf());
    EXPECT_EQ(mm->christmasNumer, 1);
    EXPECT_EQ(LabelText(), "LEVEL 2");
}

// Bonus order: one of each kind in the order that lets every kind's tutorial be met, then round
// robin; unknown kinds after the known ones.
struct OrderCase {
    const char* name;
    std::vector<std::string> kinds;     // as built
    std::vector<std::string> expected;  // after ordering
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class BonusOrder : public GameFixture, public ::testing::WithParamInterface<OrderCase> {};

// The kinds are handed over in a scrambled order, and the children of bonusLevels are read back
// after the build, so the ordering is judged by the scene's real child order.
TEST_P(BonusOrder, PutsEveryKindBeforeAnyRepeats) {
    const OrderCase& c = GetParam();
    Build(TestLevelOptions(3, c.kinds));
    std::vector<std::string> got;
    for (GameObject* o : mm->bonusLevels->Children()) got.push_back(LevelKindOf(o));
    EXPECT_EQ(got, c.expected);
}

// In SomeKindsTwice the stock is two Shadow, two Memo and one Draw. The first round takes Shadow,
// Memo, Draw; the second finds Draw used up and takes Shadow, Memo. In UnknownKindLast the unknown
// kind joins each round after the known one, rather than waiting until all known levels are
// placed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BonusOrder,
    ::testing::Values(
        OrderCase{"AllSeven",
                  {"ConstructorLevelManager", "HalfLevelManager", "DrawScript", "MemoLevelManager", "ShadowLevelManager",
                   "BonusLevelManager1", "BonusLevelManager2"},
                  {"BonusLevelManager2", "BonusLevelManager1", "ShadowLevelManager", "MemoLevelManager", "DrawScript",
                   "HalfLevelManager", "ConstructorLevelManager"}},
        OrderCase{"SomeKindsTwice",
                  {"MemoLevelManager", "MemoLevelManager", "ShadowLevelManager", "DrawScript", "ShadowLevelManager"},
                  {"ShadowLevelManager", "MemoLevelManager", "DrawScript", "ShadowLevelManager", "MemoLevelManager"}},
        OrderCase{"UnknownKindLast",
                  {"Mystery", "HalfLevelManager", "Mystery", "HalfLevelManager"},
                  {"HalfLevelManager", "Mystery", "HalfLevelManager", "Mystery"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneTest, TheRealBonusLevelsStartWithOneOfEachKind) {
    Build();
    const std::vector<std::string>& order = BonusKindOrder();
    std::vector<std::string> present;
    for (GameObject* o : mm->bonusLevels->Children()) {
        const std::string k = LevelKindOf(o);
        // Collects the distinct kinds. Its order does not matter, as only its size and membership
        // are used below.
        if (std::find(present.begin(), present.end(), k) == present.end()) present.push_back(k);
    }
    std::vector<std::string> firstKinds;
    // With n distinct kinds, the first n levels must show each of them once; a repeat among them
    // would push some kind out and break the comparison.
    for (int i = 0; i < static_cast<int>(present.size()); ++i)
        firstKinds.push_back(LevelKindOf(mm->bonusLevels->GetChild(i)));
    std::vector<std::string> expected;
    // Filtering the full order by what is present keeps its sequence and skips kinds without a
    // level. A kind that is present but absent from BonusKindOrder makes this list shorter than
    // firstKinds, so the test fails until the kind is given a place.
    for (const std::string& k : order)
        if (std::find(present.begin(), present.end(), k) != present.end()) expected.push_back(k);
    EXPECT_EQ(firstKinds, expected);
}

}  // namespace
