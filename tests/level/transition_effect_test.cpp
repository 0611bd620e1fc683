// The result screen and the scene changes of the transition canvas, on the real transition canvas
// and sound object of the game, with the small game scene of the test fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "level/game_controller.h"
#include "level/transition_effect.h"
#include "services/sounds_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services/analytics.h"
#include "state/global_values.h"

using namespace zentle;

namespace {

float scaleOf(const Object* o) { return o->localScale().x; }

// Each test gets its own engine with the persistent canvas and sound object already in it, and
// then loads small fixture scenes under them. Tests call the effect directly and move time on by
// hand, so a check falls at a known moment of the show.
class TransitionEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        GlobalValues::resetForTests();
        Log::clear();
        // The raw pointer is taken before the move, since Audio owns the output from then on. The
        // tests read the recorded plays through m_audio.
        auto out = std::make_unique<NullAudioOutput>();
        m_audio = out.get();
        Audio::setOutput(std::move(out));
        Analytics::get().clearEvents();
        Random::seed(5);
        // Kept so that TearDown can put back the directory that was set before the test.
        m_previousAssets = Resources::assetDir();
        // The persistent objects come from the game's own assets, the scenes from the fixtures.
        Resources::setAssetDir(ZENTLE_TEST_ASSETS);
        // Goes with the change of directory: without it a resource cached under the same path from
        // the former directory could be served again.
        Resources::clearCache();
        SceneManager::setBuildList({"Loading", "Home", "ZentleLeft"});
        Object* canvas = Loader::instantiate("Persistent/TransitionCanvas", nullptr);
        // A fatal failure in SetUp keeps the test body from running, so tests may use effect
        // without a null check.
        ASSERT_NE(canvas, nullptr);
        // The canvas has to outlive the scene loads in the tests; effect points into it and is
        // fetched once.
        engine.dontDestroyOnLoad(canvas);
        Object* sound = Loader::instantiate("Persistent/SoundObject", nullptr);
        ASSERT_NE(sound, nullptr);
        engine.dontDestroyOnLoad(sound);
        effect = canvas->get<TransitionEffect>();
        ASSERT_NE(effect, nullptr);
        // Comes last, because the two persistent objects above have to be read from the game's
        // assets before the directory changes.
        useFixtures(std::string(ZENTLE_TEST_FIXTURES) + "/game");
    }

    // Restores the former directory and empties the cache before the temporary copy is deleted.
    // m_tempAssets is empty unless fixturesWithLevelPicture ran, and then there is nothing to
    // delete.
    void TearDown() override {
        Resources::setAssetDir(m_previousAssets);
        Resources::clearCache();
        if (!m_tempAssets.empty()) std::filesystem::remove_all(m_tempAssets);
    }

    void useFixtures(const std::string& dir) {
        Resources::setAssetDir(dir);
        Resources::clearCache();
    }

    /// The fixture scenes plus a finished-level picture for that model number.
    void fixturesWithLevelPicture(int model) {
        // The process id keeps test processes running side by side out of each other's copies.
        m_tempAssets = (std::filesystem::temp_directory_path() / ("zentle_te_" + std::to_string(::getpid()))).string();
        // Clears a copy left by an earlier process with the same id; the recursive copy below has
        // no overwrite option and would fail on files already there.
        std::filesystem::remove_all(m_tempAssets);
        std::filesystem::copy(std::string(ZENTLE_TEST_FIXTURES) + "/game", m_tempAssets, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(m_tempAssets + "/Vantrel");
        ASSERT_TRUE(Texture::create(8, 8, {10, 200, 30, 255})->savePng(m_tempAssets + "/Vantrel/" + std::to_string(model) + ".png"));
        useFixtures(m_tempAssets);
    }

    // Runs up to an absolute time since startClock: after runTo(0.5), runTo(1.2) runs 0.7 s. A
    // time already passed runs nothing. Time spent through engine.run or frame is not counted
    // here, so a test should not mix them with runTo.
    void runTo(double t) {
        if (t > m_clock) engine.run(t - m_clock);
        m_clock = std::max(m_clock, t);
    }
    // Call this right after the action being timed, before any time runs, so that runTo counts
    // from that action.
    void startClock() { m_clock = 0; }

    // Found by position: the loading panel is child 0 of Panel and the result screen child 1, so
    // reordering them in the canvas breaks these helpers.
    Object* result() const { return effect->Panel->child(1); }
    Object* loadingPanel() const { return effect->Panel->child(0); }
    std::vector<Object*> stars() const { return effect->Stars->children(); }
    Object* title() const { return effect->LevelObj.get(); }
    Object* picture() const { return &effect->emoji->object(); }
    std::string titleText() const { return title()->child(0)->get<Text>()->text; }

    // Counts the star sounds since SetUp, over all showings in the test, by a part of the clip
    // name. It is not reset between showings.
    int starPlays() const {
        return int(std::count_if(m_audio->played.begin(), m_audio->played.end(),
                                 [](const NullAudioOutput::Played& p) { return p.clip.find("StarPop") != std::string::npos; }));
    }

    // Loads at once rather than on the next frame and returns the new scene's controller. Take the
    // pointer afresh after each load, as the callers do.
    GameController* enterGameScene() {
        EXPECT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
        return GameController::Instance.get();
    }
    // One step at 60 frames a second. The tests use it after restart, LoadNext and GoHome, whose
    // scene change is looked for one frame later.
    void frame() { engine.step(1.0 / 60); }

    Engine engine;
    TransitionEffect* effect = nullptr;
    NullAudioOutput* m_audio = nullptr;

private:
    std::string m_previousAssets, m_tempAssets;
    double m_clock = 0;
};

TEST_F(TransitionEffectTest, CanvasIsWiredAndHiddenAtStart) {
    EXPECT_EQ(TransitionEffect::instance.get(), effect);
    EXPECT_FALSE(loadingPanel()->activeSelf());
    EXPECT_FALSE(result()->activeSelf());
    ASSERT_EQ(stars().size(), 3u);
    ASSERT_GE(effect->emojiImages.size(), 6u);
    // Entries 0 to 3 are the ones a success outside the game scene picks from, and 5 is the
    // failure picture. Entry 4 is left out of the check.
    for (size_t i : {0, 1, 2, 3, 5}) EXPECT_TRUE(effect->emojiImages[i]) << i;
    EXPECT_TRUE(effect->GoldStar && effect->GrayStar);
    EXPECT_EQ(effect->appreciationText.size(), 5u);
    EXPECT_EQ(effect->CurPnl.get(), effect->RateUSPnl.get());
    // The log was cleared in SetUp before the canvas was loaded, so this covers the loading of the
    // canvas and the sound object too.
    EXPECT_FALSE(Log::contains("no sprite"));
}

// The effect names must match exactly: other case, a trailing space, a shortened name or an empty
// text starts no show, pays no coins and leaves the stored counters alone.
TEST_F(TransitionEffectTest, OtherTextsChangeNothing) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    for (const char* text : {"onstart", "OnComplete ", "ONCOMPLETE", "", "Start"}) {
        effect->EffectType(text);
        engine.run(0.5);
        EXPECT_FALSE(result()->activeSelf()) << text;
        EXPECT_FALSE(effect->SkipBtn->activeSelf()) << text;
        EXPECT_FALSE(effect->IsInvoking("SkipBtn_InOUt")) << text;
    }
    // 25 is the coin count a fresh profile starts with, which the other coin checks in this
    // fixture build on.
    EXPECT_EQ(GlobalValues::Coins(), 25);
    EXPECT_FALSE(Prefs::hasKey("GameStartLevel"));
    EXPECT_EQ(GlobalValues::gameStarted, 0);
    EXPECT_TRUE(Analytics::get().events().empty());
}

TEST_F(TransitionEffectTest, ShowRunsInItsOrderAndTiming) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    const int coins = GlobalValues::Coins();
    effect->EffectType("OnComplete");
    startClock();
    EXPECT_TRUE(result()->activeSelf());
    // The coins are paid in the call itself, before any time runs, so dismissing the show early
    // cannot lose them.
    EXPECT_EQ(GlobalValues::Coins(), coins + 5);
    EXPECT_EQ(titleText(), "Level Complete");
    EXPECT_EQ(Prefs::getInt("GameStartLevel", 0), 1);

    runTo(0.5);
    // Halfway through a fade of about one second to 0.5, hence 0.25; the tolerance allows for a
    // frame or so.
    EXPECT_NEAR(effect->CompletionPnl->color.a, 0.25f, 0.03f);
    EXPECT_EQ(scaleOf(title()), 0.f);
    // Nothing shows on the empty card before the title: the greeting and Restart come in the show.
    EXPECT_EQ(scaleOf(&effect->greetingText->object()), 0.f);
    EXPECT_EQ(scaleOf(effect->RestartBtn.get()), 0.f);
    runTo(1.2);  // the fade is done; the title waits out its delay
    EXPECT_NEAR(effect->CompletionPnl->color.a, 0.5f, 0.001f);
    EXPECT_EQ(scaleOf(title()), 0.f);
    runTo(1.7);
    EXPECT_GT(scaleOf(title()), 0.f);
    EXPECT_EQ(effect->EmojiCanvas->alpha, 0.f);
    for (Object* s : stars()) EXPECT_EQ(scaleOf(s), 0.f);
    runTo(1.85);  // starAnim at 1.75 s: the picture fades in; the first star waits 0.5 s
    EXPECT_GT(effect->EmojiCanvas->alpha, 0.f);
    EXPECT_EQ(scaleOf(stars()[0]), 0.f);
    // The first star is due at 1.75 + 0.5 = 2.25 s, so it is still at zero here and has begun to
    // grow, with its sound, at 2.35 s.
    runTo(2.2);
    EXPECT_EQ(scaleOf(stars()[0]), 0.f);
    EXPECT_EQ(starPlays(), 0);
    runTo(2.35);
    EXPECT_GT(scaleOf(stars()[0]), 0.f);
    EXPECT_EQ(scaleOf(stars()[1]), 0.f);
    EXPECT_EQ(starPlays(), 1);
    runTo(2.45);  // _ButtonAnim at 2 s: Home after 0.5 s, Next after 0.75 s
    EXPECT_EQ(scaleOf(effect->HomeBtn.get()), 0.f);
    // Home is due at 2 + 0.5 = 2.5 s and Next at 2 + 0.75 = 2.75 s, so this moment lies between
    // the two and 2.85 s lies after both.
    runTo(2.6);
    EXPECT_GT(scaleOf(effect->HomeBtn.get()), 0.f);
    EXPECT_GT(scaleOf(&effect->greetingText->object()), 0.f);  // with the first star
    EXPECT_EQ(scaleOf(effect->RestartBtn.get()), 0.f);
    EXPECT_EQ(scaleOf(effect->NextBtn.get()), 0.f);
    runTo(2.85);
    EXPECT_GT(scaleOf(effect->NextBtn.get()), 0.f);
    EXPECT_GT(scaleOf(effect->RestartBtn.get()), 0.f);
    EXPECT_GT(scaleOf(stars()[1]), 0.f);
    EXPECT_EQ(scaleOf(stars()[2]), 0.f);
    EXPECT_EQ(starPlays(), 2);
    runTo(3.4);
    EXPECT_EQ(starPlays(), 3);

    // Long after the last star, so the checks below see the resting state: the title at its target
    // place and the picture enlarged to 1.5.
    runTo(6);
    EXPECT_NEAR(scaleOf(title()), 1.f, 0.01f);
    const Vec3 at = title()->position(), want = effect->LevelPos->position();
    EXPECT_NEAR(at.x, want.x, 0.5f);
    EXPECT_NEAR(at.y, want.y, 0.5f);
    for (Object* s : stars()) {
        EXPECT_NEAR(scaleOf(s), 1.f, 0.01f);
        EXPECT_EQ(s->get<Image>()->sprite, effect->GoldStar);
    }
    EXPECT_NEAR(scaleOf(effect->HomeBtn.get()), 1.f, 0.01f);
    EXPECT_NEAR(scaleOf(effect->NextBtn.get()), 1.f, 0.01f);
    EXPECT_TRUE(effect->RestartBtn->activeSelf());
    EXPECT_NEAR(scaleOf(effect->RestartBtn.get()), 1.f, 0.01f);
    EXPECT_NEAR(scaleOf(&effect->greetingText->object()), 1.f, 0.01f);
    EXPECT_NEAR(effect->EmojiCanvas->alpha, 1.f, 0.001f);
    EXPECT_NEAR(scaleOf(picture()), 1.5f, 0.02f);
    EXPECT_EQ(starPlays(), 3);
}

TEST_F(TransitionEffectTest, SuccessOutsideTheGameSceneShowsASuccessEmojiAndAGreeting) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    // Several rounds, because picture and greeting may differ from one showing to the next; each
    // result must belong to the allowed set.
    for (int round = 0; round < 8; ++round) {
        const int coins = GlobalValues::Coins();
        effect->EffectType("OnComplete");
        EXPECT_EQ(GlobalValues::Coins(), coins + 5);
        const auto& e = effect->emojiImages;
        // The search covers the first four entries and returns their end when nothing matches, so
        // a failure picture at index 5 would fail here.
        EXPECT_NE(std::find(e.begin(), e.begin() + 4, effect->emoji->sprite), e.begin() + 4);
        const auto& g = effect->appreciationText;
        EXPECT_NE(std::find(g.begin(), g.end(), effect->greetingText->text), g.end()) << effect->greetingText->text;
        effect->ResetValue();
        // Lets the dismissal finish before the next showing starts on the same objects.
        engine.run(1.1);
    }
}

TEST_F(TransitionEffectTest, FailureShowsGrayStarsAndAddsNoCoins) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    // Must be set before the call, which settles title, greeting, picture and coins at once.
    effect->isGameOver = true;
    effect->EffectType("OnComplete");
    EXPECT_EQ(GlobalValues::Coins(), 25);
    EXPECT_EQ(titleText(), "Level Failed");
    EXPECT_EQ(effect->greetingText->text, "Almost There");
    EXPECT_EQ(effect->emoji->sprite, effect->emojiImages[5]);
    engine.run(4);
    for (Object* s : stars()) {
        EXPECT_EQ(s->get<Image>()->sprite, effect->GrayStar);
        EXPECT_NEAR(scaleOf(s), 1.f, 0.01f);
    }
    // The stars sound on a failure as well; only their sprite differs.
    EXPECT_EQ(starPlays(), 3);
    // The next showing starts gold again.
    effect->ResetValue();
    EXPECT_FALSE(effect->isGameOver);
    engine.run(1.1);
    effect->EffectType("OnComplete");
    EXPECT_EQ(titleText(), "Level Complete");
    engine.run(4);
    for (Object* s : stars()) EXPECT_EQ(s->get<Image>()->sprite, effect->GoldStar);
    // 25 at the start, nothing for the failure and 5 for the success make 30.
    EXPECT_EQ(GlobalValues::Coins(), 30);
}

TEST_F(TransitionEffectTest, DismissalCutsTheShowOff) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    // The moments fall in different stages: during the fade, around the title's delay, while the
    // picture fades in, once the first star has started, and after both buttons have started.
    for (double dismissAt : {0.5, 1.3, 1.9, 2.4, 2.9}) {
        effect->EffectType("OnComplete");
        engine.run(dismissAt);
        effect->ResetValue();
        EXPECT_FALSE(result()->activeSelf()) << dismissAt;
        EXPECT_FALSE(loadingPanel()->activeSelf());
        EXPECT_TRUE(effect->isValueReset);
        engine.run(1.05);
        std::vector<Object*> all = stars();
        all.insert(all.end(), {title(), effect->HomeBtn.get(), effect->NextBtn.get()});
        for (Object* o : all) EXPECT_EQ(scaleOf(o), 0.f) << dismissAt << " " << o->name;
        EXPECT_EQ(effect->EmojiCanvas->alpha, 0.f);
        // Nothing left over grows again, and the picture is never enlarged.
        for (int i = 0; i < 240; ++i) {
            // 240 frames are 4 s, longer than what was left of the show at any of these moments,
            // so a step that was not cancelled would show up here.
            frame();
            for (Object* o : all) ASSERT_EQ(scaleOf(o), 0.f) << dismissAt << " " << o->name;
            ASSERT_LE(scaleOf(picture()), 1.001f) << dismissAt;
        }
    }
}

TEST_F(TransitionEffectTest, PictureWobblesThenGrows) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    // The wobble is called without EffectType, so the test puts the screen into its showing state
    // by hand; ResetValue is what turns this flag on.
    effect->isValueReset = false;
    result()->setActive(true);  // the wobble belongs to a showing result screen
    effect->emojiRightRotate();
    float most = 0, least = 0;
    double reachedRight = -1, reachedLeft = -1;
    for (int i = 0; i < 60; ++i) {  // three swings of 0.3 s
        frame();
        const float z = picture()->localEulerAngles().z;
        if (z > most) most = z;
        if (z < least) least = z;
        // Notes the first frame within 0.01 degrees of the full swing. The time is the frame's
        // index, one frame short of the time run: a peak after 18 steps is noted as 17 / 60 =
        // 0.283 s, well inside the tolerance of 0.05.
        if (reachedRight < 0 && z >= 6.99f) reachedRight = i / 60.0;
        if (reachedLeft < 0 && z <= -6.99f) reachedLeft = i / 60.0;
    }
    EXPECT_NEAR(most, 7.f, 0.01f);
    EXPECT_NEAR(least, -7.f, 0.01f);
    EXPECT_NEAR(reachedRight, 0.3, 0.05);
    EXPECT_NEAR(reachedLeft, 0.6, 0.05);
    EXPECT_NEAR(picture()->localEulerAngles().z, 0.f, 0.01f);
    // After the three swings, 0.9 s in all, the picture grows to its final size.
    engine.run(1.2);
    EXPECT_NEAR(scaleOf(picture()), 1.5f, 0.02f);
}

TEST_F(TransitionEffectTest, LoadingBarCoversForItsTime) {
    effect->LoadingAnim(1);
    EXPECT_TRUE(loadingPanel()->activeSelf());
    EXPECT_EQ(effect->LoadingBar->fillAmount(), 0.f);
    engine.run(0.5);
    EXPECT_NEAR(effect->LoadingBar->fillAmount(), 0.5f, 0.05f);
    // 1.05 s in all, just past the one second asked for, by which time the panel must have hidden
    // itself.
    engine.run(0.55);
    EXPECT_FALSE(loadingPanel()->activeSelf());
}

TEST_F(TransitionEffectTest, GameSceneShowsTheFinishedLevelsPicture) {
    fixturesWithLevelPicture(0);
    Prefs::setInt("ZentleTutorial", 1);
    GameController* gc = enterGameScene();
    ASSERT_NE(gc, nullptr);
    ASSERT_EQ(gc->Cur_level, 0);
    EXPECT_EQ(effect->IconIndex, 0);
    gc->OnComplete();
    ASSERT_TRUE(effect->emoji->sprite);
    EXPECT_EQ(effect->emoji->sprite, Sprite::load("Vantrel/0"));
    EXPECT_EQ(GlobalValues::Coins(), 30);
}

// The first entry in a run of the game shows no loading cover; the second does, and the cover is
// gone again 4.1 s later.
TEST_F(TransitionEffectTest, OnlyLaterEntriesOfTheGameSceneAreCovered) {
    Prefs::setInt("ZentleTutorial", 1);
    GameController* gc = enterGameScene();
    EXPECT_FALSE(gc->loadingCanvas->child(0)->activeSelf());
    EXPECT_TRUE(effect->SkipBtn->activeSelf());
    EXPECT_TRUE(effect->IsInvoking("SkipBtn_InOUt"));
    gc = enterGameScene();
    EXPECT_TRUE(gc->loadingCanvas->child(0)->activeSelf());
    engine.run(4.1);
    EXPECT_FALSE(gc->loadingCanvas->child(0)->activeSelf());
}

// Restart replays the level whose result screen shows, whatever the stored progress says.
TEST_F(TransitionEffectTest, RestartReplaysTheLevelOnTheResultScreen) {
    Prefs::setInt("ZentleTutorial", 1);
    // level is the one expected to be played and replayed. stored is the saved progress, which
    // matters when the level was picked and otherwise equals level.
    struct Case { bool picked; int level, stored; };
    const Case cases[] = {
        {false, 0, 0}, {false, 3, 3}, {false, 50, 50},
        {true, 5, 20},   // picked in the grid below the stored progress
        {true, 30, 12},  // picked above it
        {true, 50, 50},
    };
    for (const Case& c : cases) {
        // Set anew for each case, since these values outlive the scene and the previous case has
        // moved them on.
        GlobalValues::isLevelSelected = c.picked;
        GlobalValues::CurLevelSelected = c.level;
        Prefs::setInt("ZentleLevel", c.picked ? c.stored : c.level);
        GameController* gc = enterGameScene();
        ASSERT_EQ(gc->level_index, c.level);
        gc->OnComplete();
        engine.run(3);
        effect->restart();
        EXPECT_FALSE(result()->activeSelf());
        frame();
        gc = GameController::Instance.get();
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->level_index, c.level) << c.picked << " " << c.level;
        // The replay has used up the request; if it stayed set, a later entry could be taken for a
        // restart too.
        EXPECT_FALSE(GlobalValues::islevelRestart);
        // The replay is a normal level: its own completion moves on as usual.
        gc->OnComplete();
        effect->LoadNext();
        frame();
        // There are 51 levels, 0 to 50, and the last leads back to the first: 5 gives 6, and 50
        // gives 51 % 51 = 0.
        EXPECT_EQ(GameController::Instance->level_index, (c.level + 1) % 51) << c.picked << " " << c.level;
        effect->ResetValue();
    }
}

TEST_F(TransitionEffectTest, RestartOutsideTheGameSceneLeavesNoRestartPending) {
    Prefs::setInt("ZentleTutorial", 1);
    Prefs::setInt("ZentleLevel", 7);
    Prefs::setInt("next_index", 7);
    ASSERT_TRUE(SceneManager::loadSceneNow("Home"));
    // Makes sure there is no controller, so restart has no current level to replay.
    ASSERT_FALSE(GameController::Instance);
    effect->EffectType("OnStart");
    effect->EffectType("OnComplete");
    effect->restart();
    EXPECT_FALSE(GlobalValues::islevelRestart);
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    GameController* gc = enterGameScene();
    EXPECT_EQ(gc->level_index, 7);  // not the level before it
}

TEST_F(TransitionEffectTest, NextAndHomeLeaveTheResultScreen) {
    Prefs::setInt("ZentleTutorial", 1);
    GameController* gc = enterGameScene();
    gc->OnComplete();
    engine.run(2);
    effect->LoadNext();
    EXPECT_FALSE(result()->activeSelf());
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    EXPECT_EQ(GameController::Instance->level_index, 1);
    GameController::Instance->OnComplete();
    effect->GoHome();
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_FALSE(effect->SkipBtn->activeSelf());
}

TEST_F(TransitionEffectTest, SkipControlSlidesInAndOut) {
    Prefs::setInt("ZentleTutorial", 1);
    ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
    effect->EffectType("OnStart");
    Object* skip = effect->SkipBtn.get();
    // Entry 0 marks the place on screen and entry 1 the hidden one.
    const float hidden = effect->SkinBt_InOut[1]->position().x, shown = effect->SkinBt_InOut[0]->position().x;
    EXPECT_NEAR(skip->position().x, hidden, 0.01f);
    // Still short of the earliest slide at 10 s, so the control has not moved.
    engine.run(9.5);
    EXPECT_NEAR(skip->position().x, hidden, 0.01f);
    // 9.5 + 11 = 20.5 s, past the latest start at 19 s with time left for the slide itself.
    engine.run(11);  // the first slide comes 10 .. 19 s after the start
    EXPECT_NEAR(skip->position().x, shown, 0.5f);
    effect->ResetValue();
    EXPECT_FALSE(skip->activeSelf());
    // Checked with no time run in between: the reset puts the control back at once instead of
    // sliding it out.
    EXPECT_NEAR(skip->position().x, hidden, 0.01f);
    EXPECT_FALSE(effect->IsInvoking("SkipBtn_InOUt"));
}

}  // namespace
