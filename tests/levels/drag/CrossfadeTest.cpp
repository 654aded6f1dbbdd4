/*
 * Runs image fades in a stepped scene and checks them at chosen moments. Each fade lays a
 * temporary child over the image, and the tests count these children by name to see that none is
 * left, whether a fade finishes, is killed or overlaps another.
 */
#include <gtest/gtest.h>

#include "engine/Render.h"
#include "levels/drag/ImageDOCrossfade.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
class CrossfadeTest : public SceneFixture {
protected:
    CrossfadeTest() {
        a.name = "a";
        b.name = "b";
        c.name = "c";
        obj = MakeUiImage("pic", {300, 300}, {100, 100});
        image = obj->GetComponent<Image>();
        image->sprite = &a;
    }
    int TempChildren() const {
        int n = 0;
        for (auto* ch : obj->Children()) n += ch->name == "TempCloneChild";
        return n;
    }
    Sprite a, b, c;
    GameObject* obj;
    Image* image;
};
}  // namespace

TEST_F(CrossfadeTest, CrossfadeWaits0_4SecondsThenBlendsAndCleansUp) {
    int done = 0;
    ImageDOCrossfade::DOCrossfadeImage(image, &b, 0.8f, [&] { ++done; });
    Step();
    ASSERT_EQ(TempChildren(), 1);
    GameObject* child = obj->GetChild(0);
    EXPECT_EQ(child->Rect()->ScreenSize(), obj->Rect()->ScreenSize()) << "laid exactly over the image";
    // The 0.4 s wait and the 0.8 s blend end at 1.2 s. The checks fall just before 0.4 s, near 0.8
    // s in mid-blend, and near 1.3 s, when all is done.
    StepSeconds(0.38f);
    EXPECT_EQ(image->color.a, 1.f) << "nothing changes during the wait";
    StepSeconds(0.4f);
    EXPECT_GT(image->color.a, 0.f);
    EXPECT_LT(image->color.a, 1.f);
    EXPECT_NEAR(child->GetComponent<Image>()->color.a, 1 - image->color.a, 1e-5);
    StepSeconds(0.5f);
    EXPECT_EQ(image->sprite, &b);
    EXPECT_EQ(image->color.a, 1.f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(TempChildren(), 0);
}

TEST_F(CrossfadeTest, FadeDestroysItsObjectAndKillingEarlyOnlyRemovesTheChild) {
    GameObject* victim = world.Create("victim");
    ImageDOCrossfade::DOFadeEEE(image, 0.1f, victim, 0, nullptr);
    StepSeconds(0.15f);
    EXPECT_EQ(image->color.a, 0.f);
    EXPECT_EQ(TempChildren(), 0);
    EXPECT_EQ(world.FindPath("victim"), nullptr);

    // The first fade left the alpha at 0, so it is set back to give the second something to fade.
    image->color.a = 1;
    GameObject* kept = world.Create("kept");
    int done = 0;
    TweenRef t = ImageDOCrossfade::DOFadeEEE(image, 1.f, kept, 0, [&] { ++done; });
    StepSeconds(0.5f);
    const float mid = image->color.a;
    t.Kill();
    StepSeconds(1.f);
    EXPECT_EQ(image->color.a, mid);
    EXPECT_EQ(TempChildren(), 0);
    EXPECT_NE(world.FindPath("kept"), nullptr);
    EXPECT_EQ(done, 0);
}

TEST_F(CrossfadeTest, TwoCrossfadesHalfASecondApartEachOwnAChildAndTheLaterDecides) {
    // The first blends from 0.4 to 1.2 s, the second from 0.9 to 1.7 s, so they overlap and both
    // are over by the last check.
    ImageDOCrossfade::DOCrossfadeImage(image, &b, 0.8f, nullptr);
    StepSeconds(0.5f);
    ImageDOCrossfade::DOCrossfadeImage(image, &c, 0.8f, nullptr);
    Step();
    EXPECT_EQ(TempChildren(), 2);
    StepSeconds(2.f);
    EXPECT_EQ(image->sprite, &c);
    EXPECT_EQ(TempChildren(), 0);
}
