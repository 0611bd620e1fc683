// The tutorial template of the game, played with the finger in a small game scene.
#include "mechanics/tutorial.h"

#include "mechanics_fixture.h"

namespace zentle::testing {
namespace {

class TutorialTest : public MechanicsFixture {
protected:
    /// A fresh install in the game scene, with the game's own tutorial template in the holder.
    LeftPuzzleTutorial* openTutorial() {
        EXPECT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
        gc = GameController::Instance.get();
        std::string text;
        const std::string file = std::string(ZENTLE_TEST_FIXTURES) + "/../../assets/Tutorial/Tutorial.json";
        EXPECT_TRUE(Resources::readFile(file, text)) << file;
        std::string err;
        Template t{file, "Tutorial/Tutorial", Value::parseJson(text, &err)};
        EXPECT_EQ(err, "");
        Object* tut = Loader::instantiate(t, gc->TutorialObj.get());
        EXPECT_NE(tut, nullptr);
        return tut ? tut->get<LeftPuzzleTutorial>() : nullptr;
    }
    Object* base(const std::string& n) { return tut->Base->find(n); }
    Object* place(const std::string& n) { return tut->Ref_->find(n); }
    int levelsCreated() {
        int n = 0;
        for (Object* c : gc->Background->children()) n += c->get<ModelInfo>() ? 1 : 0;
        return n;
    }
    LeftPuzzleTutorial* tut = nullptr;
};

TEST_F(TutorialTest, ThreeObjectsPlacedHandOverToTheFirstLevel) {
    tut = openTutorial();
    ASSERT_TRUE(tut);
    EXPECT_FALSE(gc->islvlPlaying);
    EXPECT_EQ(tut->Instructions->text, " Tutorial ");
    // Before the hand moves, the objects cannot be taken.
    run(3.0);
    EXPECT_FALSE(LeftPuzzleTutorial::isStart);
    const Vec3 before = base("5")->position();
    host.drag(at(base("5")), at(place("5")));
    EXPECT_EQ(base("5")->position(), before);
    run(1.5);
    ASSERT_TRUE(LeftPuzzleTutorial::isStart);
    EXPECT_TRUE(tut->Hand->activeSelf());
    EXPECT_EQ(tut->Instructions->text, " Drag item to Place ");
    // The others have gone to their places; the player's three are left.
    EXPECT_EQ(base("Thing 3")->localScale().x, 0.f);
    EXPECT_EQ(place("Thing 3")->localScale().x, 1.f);
    EXPECT_EQ(base("Mug")->localScale().x, 1.f);

    // Pressing another object leaves the hand moving; pressing "5" hides it at once.
    host.tap(at(base("Mug")));
    EXPECT_TRUE(tut->Hand->activeSelf());
    host.pointer(PointerPhase::Down, at(base("5")));
    host.advanceFrames(1);
    EXPECT_FALSE(tut->Hand->activeSelf());
    lift();

    // A wrong place does nothing; the right one counts and brings the skip button.
    host.drag(at(base("Mug")), at(place("Books")));
    EXPECT_EQ(tut->Objcount, 0);
    host.drag(at(base("5")), at(place("5")));
    EXPECT_EQ(tut->Objcount, 1);
    run(1.6);
    EXPECT_EQ(tut->SkipBtn->localScale().x, 1.f);
    EXPECT_NEAR(base("5")->position().y, place("5")->position().y, 1.f);
    // A placed object cannot be picked up again.
    const Vec3 rest = base("5")->position();
    host.drag(at(base("5")), {540, 300});
    EXPECT_EQ(base("5")->position(), rest);

    host.drag(at(base("Mug")), at(place("Mug")));
    host.drag(at(base("Books")), at(place("Books")));
    EXPECT_EQ(tut->Objcount, 3);
    EXPECT_EQ(tut->Instructions->text, "Let Play The Game");
    run(1.0);
    EXPECT_EQ(tut->SkipBtn->localScale().x, 0.f);
    EXPECT_EQ(Prefs::getInt("ZentleTutorial", 0), 0);
    run(0.6);
    EXPECT_EQ(Prefs::getInt("ZentleTutorial", 0), 1);
    EXPECT_TRUE(gc->islvlPlaying);
    EXPECT_FALSE(gc->TutorialObj->activeSelf());
    EXPECT_EQ(levelsCreated(), 1);
}

TEST_F(TutorialTest, SkipPressedTwiceCreatesOneLevel) {
    tut = openTutorial();
    ASSERT_TRUE(tut);
    run(4.5);
    host.drag(at(base("5")), at(place("5")));
    run(1.6);
    ASSERT_EQ(tut->SkipBtn->localScale().x, 1.f);
    const Vec2 skip = at(tut->SkipBtn.get());
    host.tap(skip);
    host.tap(skip);
    // The end of the tutorial asking again changes nothing either.
    tut->SkipTutorial();
    run(2.0);
    EXPECT_EQ(levelsCreated(), 1);
    EXPECT_EQ(Prefs::getInt("ZentleTutorial", 0), 1);
}

}  // namespace
}  // namespace zentle::testing
