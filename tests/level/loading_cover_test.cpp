// The loading cover of a later game-scene entry: when it lifts, the game canvas shows what the
// scene meant to show, not every control (the tutorial keeps the hint button hidden, and the
// tutorial holder stays hidden once the tutorial is done).
#include "level/game_controller.h"
#include "menus/journey_fixture.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

class LoadingCover : public JourneyFixture {
protected:
    // A press and release where the element is drawn, whether or not it is shown.
    void tapWhere(const std::string& path) {
        Object* o = at(path);
        ASSERT_NE(o, nullptr);
        tapAt(engine, centreOf(*o));
    }
    static bool hintBooked() {
        for (auto& e : Analytics::get().events())
            if (e.name.find(":Hint Use For Level:") != std::string::npos) return true;
        return false;
    }
};

TEST_F(LoadingCover, TheTutorialEnteredAgainKeepsTheHintButtonHidden) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Loading"));  // a fresh install: the tutorial shows
    run(5);
    ASSERT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    ASSERT_TRUE(activeAt("GameCanvas/TutorialObj"));
    goHomeWithBack();
    tap("HomeCanvas/SafeArea/PlayBtn");
    run(1);
    ASSERT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    ASSERT_TRUE(activeAt("LoadingCanvas/Cover"));
    run(4);
    ASSERT_FALSE(activeAt("LoadingCanvas/Cover"));
    EXPECT_TRUE(activeAt("GameCanvas/TutorialObj"));
    EXPECT_FALSE(activeAt("GameCanvas/HintBtn")) << "the tutorial has no hint";
    EXPECT_TRUE(activeAt("GameCanvas/CoinCounter"));
    tapWhere("GameCanvas/HintBtn");
    run(1);
    EXPECT_EQ(GlobalValues::Hints(), 2);
    EXPECT_FALSE(hintBooked());
}

TEST_F(LoadingCover, TheTutorialHolderStaysHiddenOnEveryLaterEntry) {
    startGame();
    run(5);
    for (int entry = 0; entry < 2; ++entry) {
        goHomeWithBack();
        tap("HomeCanvas/SafeArea/PlayBtn");
        run(5);
        ASSERT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
        ASSERT_FALSE(activeAt("LoadingCanvas/Cover"));
        EXPECT_FALSE(activeAt("GameCanvas/TutorialObj")) << "entry " << entry;
        EXPECT_TRUE(activeAt("GameCanvas/HintBtn")) << "entry " << entry;
        EXPECT_TRUE(activeAt("GameCanvas/Progressbar")) << "entry " << entry;
    }
}

// The cover asked for again while it is up (a second scene-start report) still brings the
// canvas back as it was meant to be shown.
TEST_F(LoadingCover, ACoverAskedForTwiceStillLiftsOntoTheLevel) {
    startGame();
    run(5);
    goHomeWithBack();
    tap("HomeCanvas/SafeArea/PlayBtn");
    run(1);
    ASSERT_TRUE(activeAt("LoadingCanvas/Cover"));
    GameController::Instance->loadLoading();
    run(3.5);
    EXPECT_TRUE(activeAt("LoadingCanvas/Cover")) << "4 s from the latest request";
    run(1);
    EXPECT_FALSE(activeAt("LoadingCanvas/Cover"));
    EXPECT_TRUE(activeAt("GameCanvas/HintBtn"));
    EXPECT_TRUE(activeAt("GameCanvas/CoinCounter"));
    EXPECT_TRUE(activeAt("GameCanvas/Progressbar"));
    EXPECT_FALSE(activeAt("GameCanvas/TutorialObj"));
}

}  // namespace
