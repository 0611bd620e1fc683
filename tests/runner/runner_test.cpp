// The runner on its real scene: jumping, scoring, the end of a run, the best score, the second
// chance, the result and the way home.
#include "runner/runner_fixture.h"

#include <set>
#include <vector>

#include "services/toast.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world/camera.h"
#include "platform/world/colliders.h"
#include "platform/world/rigidbody.h"
#include "platform/world/sprite_renderer.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

// Short names for what the tests read. The helpers that start from a path look it up again on each
// call, so they still hold after enterRunner() has loaded the scene a second time. The lookup also
// finds inactive objects, which is how a test can ask whether the hidden panel is active.
class RunnerTest : public RunnerFixture {
protected:
    Object* panel() { return at("Canvas/GameOverPnl"); }
    float veil() { return panel()->get<Image>()->color.a; }
    float planetAngle() { return at("Stage/World/Planet")->localEulerAngles().z; }
    float playerY() { return at("Stage/Player")->position().y; }
    Animator* character() { return at("Stage/Player")->get<Animator>(); }
    CameraShake* shake() { return Camera::main()->get<CameraShake>(); }
    std::string scoreText() { return gm->Scoretxt->text; }
    std::string bestText() { return gm->bestScore->text; }

    /// Starts a run and lets it go, without jumping, until the first obstacle ends it.
    void startAndCrash() {
        tap("Canvas/TapToPlay");
        // Checked before the wait, because the wait ends on GameStart being false and would
        // succeed at once if the tap had not started a run.
        ASSERT_TRUE(gm->GameStart);
        ASSERT_TRUE(runUntil([&] { return !gm->GameStart; }, 8)) << "the first obstacle ends a run without jumps";
    }
    /// From a crash to the game-over panel (the death animation plays in real time).
    void crashToPanel() {
        startAndCrash();
        // runUntil counts engine frames, not scaled seconds, so its limit still works while the
        // crash holds the time scale at 0.
        ASSERT_TRUE(runUntil([&] { return panel()->activeSelf(); }, 3));
    }
    /// The result screen's title text.
    std::string resultTitle() { return effect->LevelObj->child(0)->get<Text>()->text; }
};

TEST_F(RunnerTest, SceneStartsWaitingWithTheStoredBestPadded) {
    // Stored before the scene loads, because the padded best must already be on display when
    // enterRunner() returns.
    Prefs::setInt("BestScoreATW", 7);
    enterRunner();
    EXPECT_FALSE(gm->GameStart);
    EXPECT_EQ(gm->Score, 0);
    EXPECT_EQ(bestText(), "07");
    EXPECT_EQ(scoreText(), "00");
    EXPECT_TRUE(at("Canvas/TapToPlay")->activeSelf());
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_FALSE(Input::multiTouchEnabled());
    EXPECT_FLOAT_EQ(Camera::main()->aspect, 0.625f);
    EXPECT_EQ(effect->loadedScene, "Runner") << "the runner reports its start to the transition canvas";
    // The world stands still until the first tap on the prompt.
    const float a = planetAngle();
    run(1);
    EXPECT_FLOAT_EQ(planetAngle(), a);
}

TEST_F(RunnerTest, ScoresShowAtLeastTwoDigits) {
    // The pairs sit on both sides of each change of width: 9 still gets a zero and 10 does not,
    // and from 100 on the text grows instead of being cut.
    const std::vector<std::pair<int, std::string>> cases{{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {99, "99"}, {100, "100"}, {1234, "1234"}};
    for (const auto& [v, s] : cases) EXPECT_EQ(AroundTheWorld::padded(v), s) << v;
}

TEST_F(RunnerTest, TapBeforeTheRunDoesNothing) {
    enterRunner();
    const float y = playerY();
    tapSky();  // the prompt covers the sky: this tap starts the run, it does not jump
    EXPECT_TRUE(gm->GameStart);
    EXPECT_TRUE(player->canJump);
    // Some eighteen frames, so that a jump would have time to show in the height and in the
    // animator state.
    run(0.3);
    EXPECT_NEAR(playerY(), y, 0.01f);
    EXPECT_EQ(character()->currentStateName(), "Player");
    EXPECT_EQ(gm->anim->currentStateName(), "Earth");
}

TEST_F(RunnerTest, TapJumpsOnlyFromTheGround) {
    enterRunner();
    tap("Canvas/TapToPlay");
    const float ground = playerY();
    tapSky();
    EXPECT_FALSE(player->canJump);
    EXPECT_EQ(character()->currentStateName(), "PlayerJump");
    // Sampling starts only after the second tap, roughly sixteen frames after the first press: two
    // for each tap and about twelve for the run between them.
    float apex = ground;
    // A second tap in the air: no double jump, the arc is that of one jump.
    run(0.2);
    tapSky();
    EXPECT_EQ(character()->currentStateName(), "PlayerJump");
    // The condition also does the measuring: it is called once before each frame, raises apex to
    // the current height and ends the wait on landing.
    ASSERT_TRUE(runUntil([&] {
        apex = std::max(apex, playerY());
        return player->canJump;
    }, 2));
    EXPECT_GT(apex - ground, 1.5f) << "a jump clears the obstacles";
    EXPECT_LT(apex - ground, 3.0f) << "one jump, not two";
    EXPECT_NEAR(playerY(), ground, 0.05f) << "back on the ground";
    run(0.2);
    tapSky();
    EXPECT_FALSE(player->canJump) << "from the ground it jumps again";
}

TEST_F(RunnerTest, PassingObstaclesScoresAndBeatsTheBestAtOnce) {
    Prefs::setInt("BestScoreATW", 2);
    enterRunner();
    tap("Canvas/TapToPlay");
    std::vector<std::pair<int, std::string>> seen;  // (score, best text) whenever the score moves
    int last = 0;
    const long frames = static_cast<long>(16 / kFrame);
    // playWell(kFrame) plays one frame, or two when it taps to jump, so the score is compared
    // right after it moves. A longer slice could hide an intermediate score and the best text that
    // went with it.
    for (long i = 0; i < frames && gm->GameStart; ++i) {
        playWell(kFrame);
        if (gm->Score != last) {
            last = gm->Score;
            seen.emplace_back(last, bestText());
        }
    }
    ASSERT_TRUE(gm->GameStart) << "the careful player survives";
    ASSERT_GE(gm->Score, 5);
    for (const auto& [score, best] : seen) {
        // With 2 stored, scores 1 and 2 leave the text at "02", and score 3 turns it into "03".
        EXPECT_EQ(best, AroundTheWorld::padded(std::max(score, 2))) << "score " << score;
    }
    EXPECT_EQ(scoreText(), AroundTheWorld::padded(gm->Score));
    // The run is still going here, so the value cannot have been written by the end of the run.
    EXPECT_EQ(Prefs::getInt("BestScoreATW", 0), gm->Score) << "stored the moment it is beaten";
}

TEST_F(RunnerTest, TouchingAnObstacleShakesStopsTheClockAndPlaysTheDeath) {
    enterRunner();
    startAndCrash();
    EXPECT_FALSE(player->canJump);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(shake()->shaking);
    EXPECT_EQ(character()->currentStateName(), "Dead");
    // The clock is stopped, so an animator on scaled time would stand still and the death would
    // never play through to the panel.
    EXPECT_EQ(character()->updateMode, AnimatorUpdateMode::UnscaledTime);
    const float angle = planetAngle();
    const Vec3 origin = shake()->originPosition;
    // The shake counts frames: fifteen jolts with the defaults of the scene, then rest.
    int jolts = 0;
    // The limit of 100 keeps a shake that never ends from hanging the test; the count below would
    // then fail.
    while (shake()->shaking && jolts < 100) {
        engine.step(kFrame);
        // The frame that ends the shake is not counted. One jolt falls in the frame of the hit,
        // fourteen are counted here, and the next frame puts the camera back.
        if (shake()->shaking) ++jolts;
    }
    EXPECT_EQ(jolts, 15 - 1) << "the first jolt came in the frame of the hit";
    // Exact comparison on purpose: the camera has to return to the saved position itself, not to a
    // place near it that would drift from crash to crash.
    EXPECT_EQ(Camera::main()->object().localPosition().x, origin.x);
    EXPECT_EQ(Camera::main()->object().localEulerAngles().z, 0.0f);
    EXPECT_FLOAT_EQ(planetAngle(), angle) << "the world stops with the clock";
    EXPECT_FALSE(panel()->activeSelf()) << "the death animation plays first";
}

TEST_F(RunnerTest, ShakeWithTheDefaultsLastsFifteenFramesWhileTheClockIsStopped) {
    enterRunner();
    CameraShake* s = shake();
    // Set here so that the count does not depend on the scene's values: 0.03 worn down by 0.002 a
    // frame gives 0.03 / 0.002 = 15 frames.
    s->shake_intensity_start = 0.03f;
    s->shake_decay_start = 0.002f;
    Time::setTimeScale(0);
    s->Shake();
    int frames = 0;
    while (s->shaking && frames < 100) {
        // Shake() was called between frames, so all fifteen jolts fall inside this loop, unlike
        // after a real hit, where the first one is already over.
        engine.step(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 16) << "fifteen frames of shake, then the frame that puts the camera back";
    EXPECT_EQ(s->object().localPosition().z, -10.0f);
}

TEST_F(RunnerTest, ASecondObstacleDuringTheDeathChangesNothing) {
    enterRunner();
    startAndCrash();
    run(0.3);
    // Taken partway through the death. No frame runs between this reading and the comparison, so a
    // restarted animation is the only thing that could change it.
    const float t = character()->currentStateNormalizedTime();
    Collider2D* other = at("Stage/World/Planet/Rock")->get<BoxCollider2D>();
    // Called by hand because the world stands still with the clock, so no second obstacle would
    // arrive by itself.
    player->OnTriggerEnter2D(other);
    EXPECT_FLOAT_EQ(character()->currentStateNormalizedTime(), t) << "the death is not played again";
    EXPECT_FALSE(gm->GameStart);
}

TEST_F(RunnerTest, DeathEndsInTheGameOverPanel) {
    enterRunner();
    // Fetched before the crash, while it is still to be hidden; the check further down is about
    // this same object.
    Object* skip = effect->SkipBtn.get();
    ASSERT_NE(skip, nullptr);
    crashToPanel();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(skip->activeSelf()) << "the skip control is out of the way";
    EXPECT_EQ(gm->anim->currentStateName(), "Idle");
    EXPECT_EQ(character()->currentStateName(), "Idle");
    // The shade darkens evenly to 0.75 over two seconds, or 0.375 a second. A frame adds 0.00625,
    // so the 0.02 allowed here is about three frames and the 0.03 below about five.
    EXPECT_NEAR(veil(), 0, 0.02f);
    run(1);
    EXPECT_NEAR(veil(), 0.375f, 0.03f);
    run(1.1);
    EXPECT_NEAR(veil(), 0.75f, 1e-4);
    // The world's controller must refer to the card's own animator, the one on which the second
    // chance sets ClosePanel.
    EXPECT_EQ(gm->animationController.get(), at("Canvas/GameOverPnl/Card")->get<Animator>());
}

// One ending of a run. It fails when the score is 0 or below the stored best; equalling the best
// is a success. Equality matters because the best is raised during play, so a real record reaches
// Continue with score and best already the same.
struct CloseCase {
    int storedBest;
    int score;
    bool failed;
    const char* title;
};

// Only the parameter interface is added, since RunnerTest already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class RunnerCloseTest : public RunnerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(RunnerCloseTest, ContinueShowsTheResultFailedBelowTheBest) {
    const CloseCase c = GetParam();
    Prefs::setInt("BestScoreATW", c.storedBest);
    enterRunner();
    crashToPanel();
    // Assigning the field bypasses the counting that raises the best, so the stored best stays at
    // the value of the case.
    gm->Score = c.score;  // as if it had scored this many before the crash
    Prefs::setInt("Coins", 10);
    // Lets the shade and the card finish opening before the button is tapped.
    run(2);
    tap("Canvas/GameOverPnl/Card/Continue");
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(effect->isGameOver, c.failed);
    EXPECT_EQ(resultTitle(), c.title);
    // A success pays 5 coins, 10 to 15, and a failure leaves the 10 untouched.
    EXPECT_EQ(Prefs::getInt("Coins", 0), c.failed ? 10 : 15);
    // The coins of a record run show on the runner's counter, in sight over the result screen.
    EXPECT_EQ(at("Canvas/Hud/CoinCounter/Pill/Amount")->get<Text>()->text, c.failed ? "10" : "15");
    Object* reward = at("Canvas/Hud/CoinCounter/Reward");
    EXPECT_EQ(reward->activeSelf(), !c.failed);
    run(2.5);
    EXPECT_FALSE(reward->activeSelf()) << "the +5 has risen into the counter and gone";
}

INSTANTIATE_TEST_SUITE_P(Results, RunnerCloseTest,
                         ::testing::Values(CloseCase{5, 3, true, "Level Failed"}, CloseCase{0, 0, true, "Level Failed"},
                                           CloseCase{3, 0, true, "Level Failed"}, CloseCase{0, 1, false, "Level Complete"},
                                           CloseCase{4, 4, false, "Level Complete"}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             // Gives names such as best5_score3. GoogleTest needs them unique and
                             // made of letters, digits and underscores, so two cases may not share
                             // both numbers.
                             return "best" + std::to_string(info.param.storedBest) + "_score" +
                                    std::to_string(info.param.score);
                         });

TEST_F(RunnerTest, SecondChanceKeepsTheScoreAndRunsOn) {
    enterRunner();
    tap("Canvas/TapToPlay");
    playWell(5);
    ASSERT_TRUE(gm->GameStart);
    ASSERT_TRUE(runUntil([&] { return !gm->GameStart; }, 8));
    // Read after the crash, because a jump begun in playWell may still clear an obstacle before
    // the run ends.
    const int scored = gm->Score;
    ASSERT_GE(scored, 1);
    ASSERT_TRUE(runUntil([&] { return panel()->activeSelf(); }, 3));
    run(2);
    tap("Canvas/GameOverPnl/Card/SecondChance");
    EXPECT_TRUE(Ads::get().isShowing());
    ASSERT_TRUE(runUntil([&] { return !Ads::get().isShowing(); }, Ads::kAdSeconds + 0.5));
    Animator* card = at("Canvas/GameOverPnl/Card")->get<Animator>();
    // The card starts to close and the prompt returns as soon as the video is over, while the
    // panel is still active and fading.
    EXPECT_TRUE(card->getBool("ClosePanel"));
    EXPECT_TRUE(at("Canvas/TapToPlay")->activeSelf());
    run(0.5);
    EXPECT_EQ(card->currentStateName(), "Close");
    // The shade fades out twice as fast as it came: half of 0.75 is left after half a second, and
    // the panel is off by 1.1 seconds.
    EXPECT_NEAR(veil(), 0.375f, 0.05f);
    run(0.6);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(gm->Score, scored) << "the score stays";
    EXPECT_EQ(scoreText(), AroundTheWorld::padded(scored));
    tap("Canvas/TapToPlay");
    EXPECT_TRUE(gm->GameStart);
    playWell(4);
    EXPECT_GT(gm->Score, scored) << "and counts on from there";
}

TEST_F(RunnerTest, ARunWithoutAJumpFailsAndPaysNothingOnAFreshProfile) {
    enterRunner();
    Prefs::setInt("Coins", 10);
    crashToPanel();
    // Nothing is written into Score here, unlike in the parameterised 0 and 0 case: the zero comes
    // from a real run without a jump.
    ASSERT_EQ(gm->Score, 0);
    run(2);
    tap("Canvas/GameOverPnl/Card/Continue");
    EXPECT_TRUE(effect->isGameOver);
    EXPECT_EQ(resultTitle(), "Level Failed");
    EXPECT_EQ(Prefs::getInt("Coins", 0), 10);
}

TEST_F(RunnerTest, TheFirstTapOnThePromptAfterASecondChanceStartsTheRun) {
    enterRunner();
    crashToPanel();
    run(2);
    tap("Canvas/GameOverPnl/Card/SecondChance");
    ASSERT_TRUE(runUntil([&] { return !Ads::get().isShowing(); }, Ads::kAdSeconds + 0.5));
    ASSERT_TRUE(at("Canvas/TapToPlay")->activeSelf());
    // At once, with the shade still fading, and again when it is nearly gone.
    for (double wait : {0.0, 0.8}) {
        SCOPED_TRACE(wait);
        run(wait);
        // Without the shade still over the scene, the tap would prove nothing about the prompt
        // receiving it through the fade.
        ASSERT_TRUE(panel()->activeSelf()) << "the shade is still fading";
        tap("Canvas/TapToPlay");
        EXPECT_TRUE(gm->GameStart) << "the prompt takes the tap";
        EXPECT_FALSE(at("Canvas/TapToPlay")->activeSelf());
        if (gm->GameStart) break;
    }
    run(1);
    EXPECT_FALSE(panel()->activeSelf());
    // The next game over catches taps again: its buttons work.
    ASSERT_TRUE(runUntil([&] { return !gm->GameStart; }, 8));
    ASSERT_TRUE(runUntil([&] { return panel()->activeSelf(); }, 3));
    run(2);
    tap("Canvas/GameOverPnl/Card/Continue");
    EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(RunnerTest, SecondChanceWithoutAVideoSaysSoAndKeepsThePanel) {
    enterRunner();
    crashToPanel();
    run(2);
    // Leaves no kind of video to show, whereas setRewardedReady(false) in the next test still
    // leaves the rewarded interstitial.
    Ads::get().setReady(false);
    tap("Canvas/GameOverPnl/Card/SecondChance");
    ASSERT_NE(Toast::instance.get(), nullptr);
    EXPECT_EQ(Toast::instance->message, "Ad Not Available");
    EXPECT_FLOAT_EQ(Toast::instance->toastDuration, 1);
    run(1);
    // A second chance that had been granted would have brought the prompt back by now.
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_FALSE(at("Canvas/TapToPlay")->activeSelf());
}

TEST_F(RunnerTest, SecondChanceFallsBackToTheRewardedInterstitial) {
    enterRunner();
    crashToPanel();
    run(2);
    Ads::get().setRewardedReady(false);
    tap("Canvas/GameOverPnl/Card/SecondChance");
    EXPECT_EQ(Ads::get().kind(), AdKind::RewardedInterstitial);
}

// Closed early by the video itself or by the back key (a phone's back closes a full-screen video
// first): no reward, and the player stays on the game-over panel with the score kept.
TEST_F(RunnerTest, AVideoClosedEarlyGrantsNothing) {
    for (const bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "the back key" : "the video");
        // On the second pass this reloads the scene but keeps the persistent canvas, because
        // effect is already set.
        enterRunner();
        crashToPanel();
        // Above 0 and not below the best, so that Continue at the end of the pass must give "Level
        // Complete".
        gm->Score = 7;
        run(2);
        tap("Canvas/GameOverPnl/Card/SecondChance");
        ASSERT_TRUE(Ads::get().isShowing());
        if (byBack) {
            // The same key leads home when no video is showing, hence the check of the active
            // scene below.
            Input::pushKey("back");
            engine.step(kFrame);
        } else {
            Ads::get().closeEarly();
        }
        EXPECT_FALSE(Ads::get().isShowing());
        // Longer than the 1.1 seconds within which a granted second chance would have switched the
        // panel off.
        run(1.5);
        EXPECT_EQ(SceneManager::activeSceneName(), "Runner");
        EXPECT_TRUE(panel()->activeSelf());
        EXPECT_NEAR(veil(), 0.75f, 1e-4);
        EXPECT_FALSE(at("Canvas/TapToPlay")->activeSelf());
        EXPECT_EQ(gm->Score, 7);
        // The panel still works: Continue shows the result.
        tap("Canvas/GameOverPnl/Card/Continue");
        EXPECT_FALSE(panel()->activeSelf());
        EXPECT_EQ(resultTitle(), "Level Complete");
        // The transition canvas outlives the scene, so its result screen has to be cleared before
        // the next pass.
        effect->ResetValue();
    }
}

TEST_F(RunnerTest, WorldSpeedChangesOnlyAtTwoSecondMarksAndNeverNearAnObstacle) {
    enterRunner();
    tap("Canvas/TapToPlay");
    std::set<float> speeds;
    bool changedInsideZone = false, changedOffMark = false, sensorWentIn = false;
    float speed = gm->anim->speed;
    // The sensor's state at the end of the previous step. A change of speed is judged against this
    // one, because the obstacle may enter or leave the zone during the very step that changes it.
    bool wasOut = gm->ct->isOut;
    const long frames = static_cast<long>(30 / kFrame);
    for (long i = 0; i < frames && gm->GameStart; ++i) {
        const double before = Time::fixedTime();
        playWell(kFrame);
        // Shows that zones really passed the sensor; otherwise the check for changes inside a zone
        // could hold without having tested anything.
        sensorWentIn |= !gm->ct->isOut;
        if (gm->anim->speed != speed) {
            speeds.insert(gm->anim->speed);
            // A mark was crossed when the count of whole two-second periods differs: from 3.99 to
            // 4.01 it goes from 1 to 2. The small addition makes a time that rounding left just
            // under 4 count as 4.
            const bool crossed = std::floor(Time::fixedTime() / 2 + 1e-6) != std::floor(before / 2 + 1e-6);
            changedOffMark |= !crossed;
            changedInsideZone |= !wasOut;
            speed = gm->anim->speed;
        }
        wasOut = gm->ct->isOut;
    }
    ASSERT_TRUE(gm->GameStart);
    EXPECT_TRUE(sensorWentIn) << "the obstacles' zones pass the sensor";
    EXPECT_FALSE(changedOffMark);
    EXPECT_FALSE(changedInsideZone);
    for (float s : speeds) EXPECT_TRUE(s == 1 || s == 2) << s;
    // SetUp seeds the random generator, so the draws are the same on each run and this does not
    // depend on luck.
    EXPECT_TRUE(speeds.count(2)) << "half a minute sees the world speed up";
}

TEST_F(RunnerTest, HomeButtonLeadsHomeAndRestartsTheClock) {
    enterRunner();
    startAndCrash();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    tap("Canvas/HomeButton");
    // Checked before further frames run: the clock restarts with the tap, ahead of the change of
    // scene.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    run(0.2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

TEST_F(RunnerTest, BackKeyLeadsHome) {
    enterRunner();
    Input::pushKey("back");
    run(0.3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

TEST_F(RunnerTest, LeavingDuringTheCrashRestartsTheClock) {
    enterRunner();
    startAndCrash();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Leaves without the home button, so the clock has to be restarted by the leaving itself;
    // otherwise Home would open with time standing still.
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    run(0.1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RunnerTest, CharacterSoundsFollowTheSoundSwitch) {
    // Set before the scene loads, so the source is already muted on entry.
    Prefs::setInt("IsSoundOn", 0);
    enterRunner();
    EXPECT_TRUE(at("Stage/Player")->get<AudioSource>()->mute);
}

TEST_F(RunnerTest, JumpAndCrashPlayTheirSounds) {
    enterRunner();
    AudioSource* src = at("Stage/Player")->get<AudioSource>();
    // Both clips must exist, or the comparisons below could succeed with null on both sides.
    ASSERT_NE(player->jump, nullptr);
    ASSERT_NE(player->dead, nullptr);
    tap("Canvas/TapToPlay");
    tapSky();
    EXPECT_EQ(src->clip, player->jump);
    ASSERT_TRUE(runUntil([&] { return player->canJump; }, 2));
    ASSERT_TRUE(runUntil([&] { return !gm->GameStart; }, 8));
    EXPECT_EQ(src->clip, player->dead);
    EXPECT_FALSE(src->mute);
}

TEST_F(RunnerTest, TappingHomeDuringARunGoesHomeWithoutAJump) {
    enterRunner();
    tap("Canvas/TapToPlay");
    run(0.3);
    ASSERT_TRUE(gm->GameStart);
    const float ground = playerY();
    // The press is sent without its release, so that the state in between can be checked; the
    // button acts only on the release further down.
    Input::pushPointer({0, PointerPhase::Down, centreOf(at("Canvas/HomeButton"))});
    engine.step(kFrame);
    EXPECT_TRUE(player->canJump) << "the press on the button is not a jump";
    EXPECT_EQ(character()->currentStateName(), "Player");
    run(0.2);
    EXPECT_NEAR(playerY(), ground, 0.01f);
    Input::pushPointer({0, PointerPhase::Up, centreOf(at("Canvas/HomeButton"))});
    run(0.3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

TEST_F(RunnerTest, TheShadowStaysOnTheGroundAndShrinksDuringAJump) {
    enterRunner();
    Object* shadow = at("Stage/Shadow");
    ASSERT_NE(shadow, nullptr);
    auto alpha = [&] { return shadow->get<SpriteRenderer>()->color.a; };
    tap("Canvas/TapToPlay");
    // Measured on the ground during the run, so the later limits are relative to the scene's own
    // size and opacity.
    const float restY = shadow->position().y, restScale = shadow->localScale().x, restAlpha = alpha();
    EXPECT_NEAR(restY, at("Stage/Ground")->position().y + 0.25f, 0.05f) << "it lies at the character's feet";
    tapSky();
    float lowest = restScale;
    float apex = 0;
    ASSERT_TRUE(runUntil([&] {
        EXPECT_NEAR(shadow->position().y, restY, 0.02f) << "it never leaves the ground";
        // The shadow follows the Body child, not the player's root object.
        EXPECT_NEAR(shadow->position().x, at("Stage/Player/Body")->position().x, 1e-3f);
        // Runs only at a new highest point, so lowest ends as the scale at the top of the jump.
        // The alpha check holds from the first sample because the tap has already taken two
        // frames.
        if (playerY() > apex) {
            apex = playerY();
            lowest = shadow->localScale().x;
            EXPECT_LT(alpha(), restAlpha);
        }
        return player->canJump;
    }, 2));
    EXPECT_LT(lowest, restScale * 0.7f) << "smaller under a character high in the air";
    run(0.1);
    EXPECT_NEAR(shadow->localScale().x, restScale, 0.05f * restScale) << "full size again on the ground";
    EXPECT_NEAR(alpha(), restAlpha, 0.05f);
}

TEST_F(RunnerTest, ARunStartedAfterASecondChanceKeepsItsSpeedUntilTheNextMark) {
    enterRunner();
    crashToPanel();
    run(2);
    tap("Canvas/GameOverPnl/Card/SecondChance");
    // The time after the video leaves room for the fade of about a second.
    ASSERT_TRUE(runUntil([&] { return !at("Canvas/GameOverPnl")->activeSelf(); }, Ads::kAdSeconds + 2));
    // Wait on the prompt past a mark, then start between two marks.
    run(2.2);
    ASSERT_TRUE(runUntil([&] { return std::fmod(Time::fixedTime(), 2.0) > 0.6; }, 2.5));
    gm->anim->setSpeed(1.5f);  // neither of the drawn speeds
    tap("Canvas/TapToPlay");
    ASSERT_TRUE(gm->GameStart);
    run(0.2);
    // A draw gives 1 or 2, so any draw since the start would have replaced the 1.5.
    EXPECT_FLOAT_EQ(gm->anim->speed, 1.5f) << "no draw before the next mark";
}

}  // namespace
