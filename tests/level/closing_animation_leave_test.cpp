// A level that plays a closing animation once its last item is in is already finished: a player
// who leaves for home during that animation (the top bar's home control, or back) keeps the
// level's coins and progress, as one who leaves from the result screen does.
#include <gtest/gtest.h>

#include "level/game_controller.h"
#include "mechanics/mechanics_fixture.h"
#include "mechanics/solve.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "state/global_values.h"

namespace zentle::testing {
namespace {

struct Leave {
    int model;
    bool homeControl;  // else the back key
    const char* name;
};

class ClosingAnimationLeave : public MechanicsFixture, public ::testing::WithParamInterface<Leave> {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        useBuildAssets();
    }
};

TEST_P(ClosingAnimationLeave, LeavingDuringTheClosingAnimationKeepsTheFinishedLevel) {
    const Leave& c = GetParam();
    openModel(c.model, 4.0);
    if (HasFatalFailure()) return;
    const int coins = GlobalValues::Coins();
    const ScriptResult played = solve::playLevel(host, 60.f, true);
    ASSERT_EQ(played.status, ScriptResult::Status::Ok) << played.message;
    ASSERT_TRUE(gc->isAnimStarted) << "the level plays no closing animation";
    run(0.1);
    ASSERT_TRUE(gc->isAnimStarted) << "the closing animation ended at once";

    if (c.homeControl) {
        ASSERT_TRUE(gc->HomeBtn && gc->HomeBtn->activeInHierarchy());
        host.tap(at(gc->HomeBtn.get()));
    } else {
        Input::pushKey("back");
        host.advanceFrames(1);
    }
    run(2.0);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_EQ(Prefs::getInt("LevelCompleted" + std::to_string(c.model), 0), 1) << "the finished level was not counted";
    EXPECT_EQ(GlobalValues::Coins(), coins + 5) << "the level's coins were lost";
}

INSTANTIATE_TEST_SUITE_P(Levels, ClosingAnimationLeave,
                         ::testing::Values(Leave{46, true, "birthday_home_control"}, Leave{47, false, "aquarium_back"}),
                         [](const ::testing::TestParamInfo<Leave>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zentle::testing
