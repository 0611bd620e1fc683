// The challenges as the player reaches them: from the home screen's mini-game grid, to the shared
// result screen and on through its buttons, with the settings of the home screen carried along.
#include <ostream>
#include <string>

#include "challenges/coloring/coloring_manager.h"
#include "challenges/makeup/makeup.h"
#include "challenges/spa/spa.h"
#include "menus/journey_fixture.h"
#include "runner/around_the_world.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

struct Challenge {
    int cell;           // place in the mini-game grid
    const char* scene;
    const char* track;  // its own music; "" when it keeps the home music
};

const Challenge kChallenges[] = {
    {0, "Spa", "Spa"},         {1, "Dress_Up", "DressUp"}, {2, "Make_Up", "MakeUp"},
    {3, "Coloring", "Coloring"}, {4, "Runner", ""},
};

void PrintTo(const Challenge& c, std::ostream* os) { *os << c.scene; }

std::string nameOf(const ::testing::TestParamInfo<Challenge>& info) { return info.param.scene; }

// Each challenge's own way to its end: the last spa step, the tick, the colouring's done, the
// runner's game-over panel closed after a run that scored (a run of no points is a failure).
void finish(const std::string& scene) {
    if (scene == "Spa") Spa::instance->NextScene();
    else if (scene == "Coloring") ColoringManager::instance->done();
    else if (scene == "Runner") {
        AroundTheWorld* runner = Engine::get().findObjectOfType<AroundTheWorld>();
        runner->IncreaseScore();
        runner->closeGameOVerpanel();
    } else MakeUp::instance->On_tick_Click();
}

// The challenge's own coin counter, where it has one.
const char* coinLabel(const std::string& scene) {
    if (scene == "Make_Up") return "Canvas/UI/Coins/Amount";
    if (scene == "Dress_Up") return "Canvas/UI/Coins/#0/#0";
    if (scene == "Coloring") return "Canvas/Header/CoinCounter/#0/#0";
    if (scene == "Runner") return "Canvas/Hud/CoinCounter/#0/#0";
    return nullptr;
}

bool isHomeTrack(const std::string& clip) { return clip == "BG" || clip == "BG2"; }

class ChallengeJourney : public JourneyFixture, public ::testing::WithParamInterface<Challenge> {
protected:
    // From the game scene home, into the challenge from its cell, to its result screen.
    void playToResult() {
        startGame();
        goHomeWithBack();
        openMiniGame(GetParam().cell);
        ASSERT_EQ(SceneManager::activeSceneName(), GetParam().scene);
        if (*GetParam().track) {
            EXPECT_EQ(music(), GetParam().track);
        } else {
            EXPECT_TRUE(isHomeTrack(music())) << music();
        }
        finish(GetParam().scene);
        run(5);  // the buttons have grown in
        ASSERT_TRUE(activeAt(kResult));
        for (const char* b : {kHomeBtn, kNextBtn, kRestartBtn}) {
            ASSERT_TRUE(activeAt(b)) << b;
            EXPECT_FLOAT_EQ(at(b)->localScale().x, 1) << b;
        }
    }
};

TEST_P(ChallengeJourney, HomeFromTheResultBringsTheHomeMusicBackAndLeavesNothingOver) {
    playToResult();
    EXPECT_EQ(GlobalValues::Coins(), 30);  // 25 to start with, 5 for the challenge
    // A counter of the challenge, in sight above the result screen, shows the reward.
    if (const char* counter = coinLabel(GetParam().scene)) {
        Object* label = at(counter);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->get<Text>()->text, "30") << counter;
    }
    tap(kHomeBtn);
    run(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_TRUE(isHomeTrack(music())) << music();
    EXPECT_FALSE(activeAt(kResult));
    EXPECT_FALSE(activeAt(kSkipBtn));
    EXPECT_FALSE(activeAt("TransitionCanvas/RateShade"));
}

TEST_P(ChallengeJourney, NextFromTheResultOpensALevelShowingTheReward) {
    playToResult();
    tap(kNextBtn);
    run(5);  // past the loading cover
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    EXPECT_TRUE(isHomeTrack(music())) << music();
    EXPECT_FALSE(activeAt(kResult));
    EXPECT_FALSE(activeAt("LoadingCanvas/Cover"));
    Object* amount = at("GameCanvas/CoinCounter/Coin/Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->get<Text>()->text, "30");
}

TEST_P(ChallengeJourney, RestartFromTheResultPlaysTheChallengeAgain) {
    playToResult();
    tap(kRestartBtn);
    run(4);
    EXPECT_EQ(SceneManager::activeSceneName(), GetParam().scene);
    EXPECT_FALSE(activeAt(kResult));
    if (*GetParam().track) {
        EXPECT_EQ(music(), GetParam().track);
    }
    // It can be finished again, to a result screen of its own.
    finish(GetParam().scene);
    run(5);
    EXPECT_TRUE(activeAt(kResult));
    EXPECT_EQ(GlobalValues::Coins(), 35);
}

// The result screen covers the challenge: the back key does what its Home button does, in
// every challenge, instead of opening a leave question nobody can see or reach.
TEST_P(ChallengeJourney, BackOnTheResultGoesHome) {
    playToResult();
    back();
    run(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_FALSE(activeAt(kResult));
    EXPECT_TRUE(isHomeTrack(music())) << music();
}

// With both switches off on the home screen, a challenge is silent from its first frame to its
// result screen: its music plays muted and no effect is heard.
TEST_P(ChallengeJourney, SwitchesOffKeepTheChallengeSilent) {
    Prefs::setInt("IsSoundOn", 0);
    Prefs::setInt("IsMusicOn", 0);
    startGame();
    goHomeWithBack();
    NullAudioOutput* out = Audio::nullOutput();
    const size_t from = out->played.size();
    openMiniGame(GetParam().cell);
    ASSERT_EQ(SceneManager::activeSceneName(), GetParam().scene);
    finish(GetParam().scene);
    run(5);
    for (size_t k = from; k < out->played.size(); ++k) {
        const auto& p = out->played[k];
        EXPECT_EQ(out->volume(p.channel), 0.f) << GetParam().scene << " plays " << p.clip << " aloud";
    }
}

INSTANTIATE_TEST_SUITE_P(Challenges, ChallengeJourney, ::testing::ValuesIn(kChallenges), nameOf);

}  // namespace
