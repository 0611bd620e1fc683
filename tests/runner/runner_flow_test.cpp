// A player's whole visit to the runner: from the home screen's mini-game grid into the runner,
// a tap to play, a jump, a crash, the game-over panel, the result screen and back home.
#include "runner/runner_fixture.h"

#include "menus/home.h"
#include "menus/level_selection.h"
#include "platform/ui/text.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

class RunnerFlowTest : public RunnerFixture {};

TEST_F(RunnerFlowTest, FromTheMiniGameGridToTheResultAndHome) {
    makePersistent();
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    run(2.1);  // the grids are built
    tap("HomeCanvas/SafeArea/MiniGamesButton");
    run(2.1);
    Object* content = at("HomeCanvas/MiniShade/MiniPnl/MiniContent");
    ASSERT_GE(content->childCount(), 3u);
    Object* cell = content->child(2)->child(0);
    ASSERT_EQ(LevelSelection::instance->Mini_Scene.at(size_t(std::stoi(cell->name))), "Runner");
    tapAt(centreOf(cell));
    run(0.5);
    ASSERT_EQ(SceneManager::activeSceneName(), "Runner");
    gm = at("Stage/World")->get<AroundTheWorld>();
    player = at("Stage/Player")->get<Player>();
    ASSERT_NE(gm, nullptr);

    // Tap to play, then one good jump over the first obstacle.
    tap("Canvas/TapToPlay");
    EXPECT_FALSE(at("Canvas/TapToPlay")->activeSelf());
    ASSERT_TRUE(runUntil([&] { return nextObstacleAhead() < 1.2f * gm->anim->speed; }, 5));
    tapSky();
    EXPECT_FALSE(player->canJump) << "in the air";
    ASSERT_TRUE(runUntil([&] { return gm->Score == 1; }, 3)) << "the first obstacle is behind";
    EXPECT_EQ(at("Canvas/Hud/ScorePlate/Score")->get<Text>()->text, "01");
    EXPECT_EQ(Prefs::getInt("BestScoreATW", 0), 1);

    // No more jumps: the next obstacle ends the run and the panel comes up.
    ASSERT_TRUE(runUntil([&] { return !gm->GameStart; }, 8));
    ASSERT_TRUE(runUntil([&] { return at("Canvas/GameOverPnl")->activeSelf(); }, 3));
    run(2);
    tap("Canvas/GameOverPnl/Card/Continue");
    EXPECT_FALSE(effect->isGameOver) << "a new best is a success";
    run(4);  // the result screen's buttons have popped in
    Object* result = at("TransitionCanvas/Panel/Result");
    EXPECT_TRUE(result->activeInHierarchy());
    EXPECT_EQ(effect->LevelObj->child(0)->get<Text>()->text, "Level Complete");
    tap("TransitionCanvas/Panel/Result/HomeBtn");
    run(0.5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_FALSE(result->activeInHierarchy());
    EXPECT_EQ(Prefs::getInt("BestScoreATW", 0), 1) << "the best stays stored";
}

}  // namespace
