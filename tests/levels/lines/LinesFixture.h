#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Render.h"
#include "engine/platform/Services.h"
#include "input/FingerGo.h"
#include "input/Pointing.h"
#include "input/InputController.h"
#include "levels/lines/LevelManager.h"
#include "progression/MainManager.h"
#include "scene/SceneContext.h"
#include "services/VideoScript.h"
#include "support/SceneFixture.h"
#include "levels/lines/LinesKind.h"

// A small scene for the line-joining level: MainManager with its fields, levels, pointer and
// hint control, a VideoScript, and the line-joining part of the scene built by the game's own
// builder from test content. Column f shows pictures "a0".., column s "b0".., column t "c0"..,
// so index k of every list is the set that belongs together.
class LinesFixture : public SceneFixture {
protected:
    ~LinesFixture() override { InputController::ClearSubscribers(); }

    static content::LinesLevel Level(int rows, int columns) {
        content::LinesLevel l;
        for (int k = 0; k < rows; ++k) {
            l.f.push_back("a" + std::to_string(k));
            l.s.push_back("b" + std::to_string(k));
            if (columns == 3) l.t.push_back("c" + std::to_string(k));
        }
        return l;
    }
    static content::LinesLevel Sized(int a, int b, int c) {
        content::LinesLevel l;
        for (int k = 0; k < a; ++k) l.f.push_back("a" + std::to_string(k));
        for (int k = 0; k < b; ++k) l.s.push_back("b" + std::to_string(k));
        for (int k = 0; k < c; ++k) l.t.push_back("c" + std::to_string(k));
        return l;
    }

    // Builds the scene with these levels and runs start-up, which activates child
    // savedLevel mod count with levelNumer = savedLevel (0 starts the first-level tutorial).
    void Build(const std::vector<content::LinesLevel>& levels, int savedLevel = 1) {
        for (char col : {'a', 'b', 'c'})
            for (int k = 0; k < 5; ++k) content.pictures[std::string(1, col) + std::to_string(k)] = "\xF0\x9F\x98\x80";
        content.List<content::LinesLevel>() = levels;
        world.BeginBuild();
        GameObject* mainObj = world.Create("MainManager");
        mm = mainObj->AddComponent<MainManager>();
        mm->fields = world.Create("fields");
        mm->levels = world.Create("levels");
        hintButton = world.Create("hintButton");
        hintButton->SetActive(false);
        mm->hintButton = hintButton;
        finger = world.Create("finger");
        finger->AddComponent<FingerGo>();
        finger->AddComponent<engine::SpriteRenderer>();
        mm->finger = finger;
        mm->video = world.Create("VideoScript")->AddComponent<VideoScript>()->gameObject()->Ref();
        SceneContext ctx{world, content, content.pictures};
        ctx.main = mm;
        BuildLineLevels(ctx);
        world.EndBuild();
        finger->SetActive(false);
        if (savedLevel > 0) world.settings().Set("SAVELEVEL", savedLevel);
        Step();
    }

    using GameObject = engine::GameObject;

    LevelManager* Lm() const { return mm->curLevelObj ? mm->curLevelObj->GetComponent<LevelManager>() : nullptr; }
    GameObject* Pic(const std::string& name) const { return Lm()->currentField->Find(name); }
    // The sprite index (set) that a picture shows.
    int Shown(const GameObject* pic) const {
        const LevelManager* lm = Lm();
        const auto* sprite = pic->GetComponent<engine::SpriteRenderer>()->sprite;
        const auto& list = pic->name[0] == 'f' ? lm->emojies1 : pic->name[0] == 's' ? lm->emojies2 : lm->emojies3;
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k] == sprite) return static_cast<int>(k);
        return -1;
    }
    // The picture of a column that shows sprite index k.
    GameObject* Showing(char column, int k) const {
        for (GameObject* p : Lm()->currentField->Children())
            if (p->name[0] == column && Shown(p) == k) return p;
        return nullptr;
    }
    GameObject* PartnerOf(const GameObject* pic, char column) const { return Showing(column, Shown(pic)); }

    // An empty place in the world, clear of every picture.
    static constexpr engine::Vector3 kEmpty{0.4f, 4.4f, 0};
    engine::Vector2 At(const std::string& target) const {
        return ScreenOfWorld(target == "*" ? kEmpty : Pic(target)->Position());
    }
    engine::Vector2 At(const GameObject* pic) const { return ScreenOfWorld(pic->Position()); }

    // Plays a script of pointer actions, one frame each: "Pf0" press on f0, "Ms1" move over s1,
    // "Rs1" release over s1, "Tf0" tap (press and release), "*" for an empty place.
    void Play(const std::string& script) {
        std::istringstream in(script);
        std::string tok;
        while (in >> tok) {
            const engine::Vector2 p = At(tok.substr(1));
            switch (tok[0]) {
                case 'P': Press(p); break;
                case 'M': MoveTo(p); break;
                case 'R': Release(p); break;
                case 'T': Tap(p); break;
                default: FAIL() << "bad script token " << tok;
            }
        }
    }
    // Steps until the outcome flow's restart has reached the level (the publishing SDK runs the
    // continuation on a later frame).
    bool StepUntilRestarted(const LevelManager* lm, int maxFrames = 10) {
        for (int i = 0; i < maxFrames && lm->ended; ++i) Step();
        return !lm->ended;
    }
    // Joins two pictures by dragging from a to b and letting go there.
    void Join(const GameObject* a, const GameObject* b) {
        Press(At(a));
        MoveTo(At(b));
        Release(At(b));
    }

    // Committed lines as "f0-s1", the two names in order.
    std::set<std::string> LinePairs() const {
        std::set<std::string> out;
        const LevelManager* lm = Lm();
        for (size_t i = 0; i < lm->points1.size(); ++i) {
            std::string a = lm->points1[i]->name, b = lm->points2[i]->name;
            if (b < a) std::swap(a, b);
            out.insert(a + "-" + b);
        }
        return out;
    }
    std::set<std::string> Highlighted() const {
        std::set<std::string> out;
        for (GameObject* p : Lm()->currentField->Children())
            if (p->GetChild(0)->ActiveSelf()) out.insert(p->name);
        return out;
    }
    static engine::LineRenderer* Strip(engine::ObjRef r) {
        GameObject* o = r.Get();
        return o ? o->GetComponent<engine::LineRenderer>() : nullptr;
    }
    // Level children that are line strips and not being removed.
    int LiveStrips() const {
        int n = 0;
        for (GameObject* c : mm->curLevelObj->Children())
            if (!c->IsDestroyPending() && c->GetComponent<engine::LineRenderer>()) ++n;
        return n;
    }
    // The two world points of a strip.
    static std::pair<engine::Vector3, engine::Vector3> Ends(engine::ObjRef r) {
        auto* lr = Strip(r);
        return {lr->positions.at(0), lr->positions.at(1)};
    }

    // The pointer's fingertip glides from the first picture's tap area to the second's.
    static void ExpectPointerOn(const engine::GameObject* a, const engine::GameObject* b) {
        ASSERT_NE(FingerGo::_instance, nullptr);
        EXPECT_TRUE(pointing::TapArea(a).Contains(FingerGo::_instance->point1.xy())) << a->name;
        EXPECT_TRUE(pointing::TapArea(b).Contains(FingerGo::_instance->point2.xy())) << b->name;
    }

    // A tutorial or hint strip: dashed tutorial material tiled at (3, 1), between the two pictures.
    static void ExpectTiledStripBetween(engine::ObjRef r, const engine::GameObject* a, const engine::GameObject* b) {
        engine::GameObject* o = r.Get();
        ASSERT_NE(o, nullptr);
        auto* lr = o->GetComponent<engine::LineRenderer>();
        ASSERT_NE(lr->material, nullptr);
        EXPECT_EQ(lr->material->texture, "dash");
        EXPECT_EQ(lr->textureMode, engine::LineTextureMode::Tile);
        EXPECT_EQ(lr->material->textureScale, engine::Vector2(3, 1));
        EXPECT_FLOAT_EQ(lr->startWidth * lr->widthMultiplier, 0.08f);
        EXPECT_EQ(lr->sortingLayer, "OnTop");
        EXPECT_EQ(lr->sortingOrder, -2);
        EXPECT_EQ(lr->startColor, LevelManager::kDrawGreen);
        const engine::Vector3 pa = a->Position(), pb = b->Position();
        EXPECT_EQ(lr->positions.at(0), engine::Vector3(pa.x + 0.6f, pa.y, 0));
        EXPECT_EQ(lr->positions.at(1), engine::Vector3(pb.x - 0.6f, pb.y, 0));
    }

    // The three invariants of the field model, derived independently from the committed lines.
    void ExpectInvariants() const {
        const LevelManager* lm = Lm();
        ASSERT_EQ(lm->lines.size(), lm->points1.size());
        ASSERT_EQ(lm->lines.size(), lm->points2.size());
        std::set<std::string> marked, markedS, markedF, markedT, pairs;
        std::map<std::string, int> sides;
        for (size_t i = 0; i < lm->lines.size(); ++i) {
            EXPECT_TRUE(lm->lines[i]) << "committed line " << i << " is gone";
            const std::string a = lm->points1[i]->name, b = lm->points2[i]->name;
            const char ca = a[0], cb = b[0];
            EXPECT_TRUE((ca == 's') != (cb == 's')) << a << "-" << b << " is not a neighbour join";
            marked.insert(a + b);
            marked.insert(b + a);
            EXPECT_TRUE(pairs.insert(std::min(a, b) + std::max(a, b)).second) << "two lines join " << a << " and " << b;
            for (auto [n, other] : {std::pair{a, cb}, std::pair{b, ca}}) {
                if (n[0] == 'f') {
                    EXPECT_TRUE(markedF.insert(n).second) << n << " has two lines";
                }
                if (n[0] == 't') {
                    EXPECT_TRUE(markedT.insert(n).second) << n << " has two lines";
                }
                if (n[0] == 's') {
                    EXPECT_TRUE(markedS.insert(n + other).second) << n << " has two lines to " << other;
                }
            }
        }
        EXPECT_EQ(lm->marked, marked);
        EXPECT_EQ(lm->markedS, markedS);
        EXPECT_EQ(lm->markedF, markedF);
        EXPECT_EQ(lm->markedT, markedT);
    }

    content::Content content;
    MainManager* mm = nullptr;
    GameObject* hintButton = nullptr;
    GameObject* finger = nullptr;
};
