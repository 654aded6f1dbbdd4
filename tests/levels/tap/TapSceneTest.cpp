/*
 * Checks what the tap level builder makes of sample content. Through the fixture, the first tests
 * build a world and look up fields and levels in it: one reads the structure of the built objects,
 * the other turns a memory card over and watches its back. The last test does without the
 * fixture's world: for each case it spoils one spot of the content, builds into a fresh world and
 * expects a ContentError naming the level and the fault.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "levels/tap/TapFixture.h"
#include "levels/tap/ConstructorKind.h"
#include "levels/tap/DrawKind.h"
#include "levels/tap/MemoKind.h"

using namespace engine;

namespace {
class TapSceneTest : public TapFixture {};

}  // namespace

TEST_F(TapSceneTest, FieldsAreBuiltAsTheLevelsExpectThem) {
    Build();
    GameObject* memo = Field("Memo3_3");
    ASSERT_TRUE(memo);
    EXPECT_FALSE(memo->ActiveSelf());
    ASSERT_EQ(memo->ChildCount(), 6);
    for (GameObject* card : memo->Children()) {
        EXPECT_EQ(card->tag, "Smile");
        EXPECT_TRUE(card->GetComponent<BoxCollider>());
        EXPECT_TRUE(card->GetComponent<SpriteRenderer>());
        ASSERT_EQ(card->GetChild(0)->name, "Back");
        EXPECT_LT(card->GetChild(0)->GetComponent<SpriteRenderer>()->sortingOrder,
                  card->GetComponent<SpriteRenderer>()->sortingOrder)
            << "the back lies behind the picture";
    }

    GameObject* con = Field("Constuctor");
    ASSERT_TRUE(con);
    EXPECT_FALSE(con->ActiveSelf());
    ASSERT_TRUE(con->Find("Main"));
    EXPECT_FALSE(con->Find("Main")->GetComponent<BoxCollider>()) << "the main picture cannot be picked";
    // The main picture and five pieces.
    EXPECT_EQ(con->ChildCount(), 6);
    for (GameObject* piece : con->Children()) {
        if (piece->name == "Main") continue;
        EXPECT_EQ(piece->tag, "Smile");
        EXPECT_TRUE(piece->GetComponent<BoxCollider>());
        // The order of these children matters as well as their names: the game tests reach the
        // marks as child 0 and child 1.
        EXPECT_EQ(piece->GetChild(0)->name, "Selected");
        EXPECT_EQ(piece->GetChild(1)->name, "Wrong");
    }

    // Memory, constructor and drawing levels, all inactive, one per content level.
    int memoLevels = 0, conLevels = 0, drawLevels = 0;
    for (GameObject* level : main->bonusLevels->Children()) {
        EXPECT_FALSE(level->ActiveSelf());
        // The kind is read from the first component, so a level's manager must come before its
        // other components. Each comparison below adds 0 or 1 to its count.
        const std::string kind = level->Components().front()->TypeName();
        memoLevels += kind == "MemoLevelManager";
        conLevels += kind == "ConstructorLevelManager";
        drawLevels += kind == "DrawScript";
    }
    EXPECT_EQ(memoLevels, 1);
    EXPECT_EQ(conLevels, 2);
    EXPECT_EQ(drawLevels, 6);
}

TEST_F(TapSceneTest, ACardShowsItsQuestionMarkOnlyFaceDown) {
    Build();
    Show(Level("Memo1"), 0);
    GameObject* card = Field("Memo3_3")->GetChild(0);
    const auto* mark = card->Find("Back/Mark")->GetComponent<SpriteRenderer>();
    const auto* face = card->Find("Back/Face")->GetComponent<SpriteRenderer>();
    Step();
    EXPECT_TRUE(mark->IsEnabled());
    EXPECT_FALSE(face->IsEnabled());
    TapObj(card);
    EXPECT_FALSE(mark->IsEnabled());
    EXPECT_TRUE(face->IsEnabled());
}

// TEST instead of TEST_F, and so a suite name of its own, since GoogleTest does not let one suite
// mix the two.
TEST(TapSceneContent, BadContentStopsTheBuildNamingTheLevelAndTheFault) {
    struct Case {
        std::function<void(content::Content&)> spoil;
        std::string where, what;
    };
    // Indices count from 0 and messages from 1, so spoiling entry [2] must name level 3. With five
    // pieces the valid answers are 0 to 4: 5 is just past the end, and an answer equal to the
    // other gives the same message.
    const std::vector<Case> cases = {
        {[](content::Content& c) { c.List<content::MemoLevel>().push_back({{"dog", "cat"}}); }, "memo level 2", "3 pictures"},
        {[](content::Content& c) { c.List<content::ConstructorLevel>()[1].pieces.pop_back(); }, "constructor level 2", "5 pieces"},
        {[](content::Content& c) { c.List<content::ConstructorLevel>()[0].answer2 = 5; }, "constructor level 1", "two different pieces"},
        {[](content::Content& c) { c.List<content::ConstructorLevel>()[0].answer2 = c.List<content::ConstructorLevel>()[0].answer1; }, "constructor level 1",
         "two different pieces"},
        {[](content::Content& c) { c.List<content::DrawLevel>()[2].name = "dragon"; }, "draw level 3", "unknown drawing \"dragon\""},
        {[](content::Content& c) { c.List<content::DrawLevel>()[0].strokes = 9; }, "draw level 1", "not 9"},
    };
    for (const Case& c : cases) {
        // A new sample for each case, so one case's damage does not reach the next.
        content::Content spoilt = TapFixture::SampleContent();
        c.spoil(spoilt);
        World w;
        w.MakeCurrent();
        auto* main = w.Create("MainManager")->AddComponent<MainManager>();
        main->fields = w.Create("fields");
        main->bonusLevels = w.Create("bonusLevels");
        SceneContext ctx{w, spoilt, spoilt.pictures, main, nullptr, nullptr};
        try {
            BuildTapLevels(ctx);
            // Without this, a build that accepts the bad content would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.where;
        } catch (const content::ContentError& e) {
            const std::string msg = e.what();
            // The colon and space after the level close its number, so level 1 does not match a
            // message about level 12.
            EXPECT_NE(msg.find("content/tap.json: " + c.where + ": "), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
        }
    }
}
