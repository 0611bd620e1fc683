// The loading scene of the game's own assets: the persistent objects, the bar, the game scene.
#include <gtest/gtest.h>

#include "level/transition_effect.h"
#include "menus/advertising_object.h"
#include "menus/loading_screen.h"
#include "services/sounds_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/time.h"
#include "state/global_values.h"

using namespace zentle;

namespace {

// Runs the loading scene on the test assets and checks that the transition canvas, advertising and
// sound objects are each made once, in that order, before the game scene opens. The fixture gives
// each test fresh preferences, log, audio, analytics and ads, and its own engine, whose kept scene
// holds the objects that outlive a scene change. The tests step that engine frame by frame,
// because one object is made a frame, and then compare the bar, the kept roots and the active
// scene. The last tests cover scenes asked for early or without the loading scene, and the limit
// on app-open ads.
class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        // Clears isPersistentObjectsCreated, which is static and would otherwise carry over from
        // an earlier test, whose objects went with its engine.
        GlobalValues::resetForTests();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Analytics::set(nullptr);
        Ads::set(nullptr);
        // Read before the directory is switched, since TearDown puts this value back.
        m_previousAssets = Resources::assetDir();
        Resources::setAssetDir(ZENTLE_TEST_ASSETS);
        // Cleared after the switch, so that nothing cached from the previous directory is served
        // here; TearDown clears again for the same reason.
        Resources::clearCache();
        SceneManager::setBuildList({"Loading", "Home", "ZentleLeft"});
    }
    void TearDown() override {
        Resources::setAssetDir(m_previousAssets);
        Resources::clearCache();
    }

    template <class T>
    int countKept() {
        // Sums over all kept roots, so a second copy counts whether it sits under its own root or
        // inside another.
        int n = 0;
        for (Object* root : engine.keptScene().roots())
            n += int(root->findAllInChildren<T>(true).size());
        return n;
    }

    // As a fixture member it is destroyed only after TearDown, when the asset directory has
    // already been put back.
    Engine engine;

private:
    std::string m_previousAssets;
};

TEST_F(LoadingScreenTest, FirstPassCreatesThePersistentObjectsThenOpensTheGameScene) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Loading"));
    Loading* loading = Loading::Instance.get();
    ASSERT_NE(loading, nullptr);
    // The first frame only shows the loading scene; the objects follow, one a frame.
    engine.step(1.0 / 60);
    EXPECT_FALSE(GlobalValues::isPersistentObjectsCreated);
    EXPECT_EQ(engine.keptScene().roots().size(), 0u);
    EXPECT_EQ(loading->LoadingBar->fillAmount(), 0.f);
    // Frames two to four make one object each, so all three exist after this.
    engine.run(3.0 / 60);
    EXPECT_TRUE(GlobalValues::isPersistentObjectsCreated);
    EXPECT_EQ(countKept<TransitionEffect>(), 1);
    EXPECT_EQ(countKept<AdvertisingObject>(), 1);
    EXPECT_EQ(countKept<SoundsManager>(), 1);
    EXPECT_TRUE(TransitionEffect::instance && SoundsManager::controller && AdvertisingObject::instance);
    EXPECT_TRUE(Analytics::get().initialized());
    EXPECT_TRUE(Ads::get().initialized());
    EXPECT_TRUE(Ads::get().bannerShown());
    EXPECT_TRUE(Ads::get().bannerAtBottom());
    // Creation order: transition canvas, advertising, sound.
    const auto roots = engine.keptScene().roots();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_TRUE(roots[0]->get<TransitionEffect>());
    EXPECT_TRUE(roots[1]->get<AdvertisingObject>());
    EXPECT_TRUE(roots[2]->get<SoundsManager>());

    // Four frames have already run, so this brings the total to 2 s, half of the 4 s bar: a fill
    // of about 0.5. The 2.1 s further down pass the end.
    engine.run(2 - 4.0 / 60);
    EXPECT_NEAR(loading->LoadingBar->fillAmount(), 0.5f, 0.03f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
    engine.run(2.1);
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    EXPECT_FALSE(Log::contains("could not be created"));
}

TEST_F(LoadingScreenTest, TheBarNeverRunsAheadOfTheWorkAndAMissingObjectIsLoggedAndSkipped) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Loading"));
    Loading* loading = Loading::Instance.get();
    ASSERT_NE(loading, nullptr);
    // Must be set before the first step, because the objects are made from the second frame on.
    loading->Ads = "Persistent/NoSuchObject";
    float last = 0;
    bool sawWorkLeft = false;
    // At most 250 frames, a little over the bar's 4 s, so a bar that stalls ends the loop instead
    // of hanging the test.
    for (int frame = 0; frame < 60 * 4 + 10 && SceneManager::activeSceneName() == "Loading"; ++frame) {
        engine.step(1.0 / 60);
        // The step may have changed the scene and destroyed the loading object, so check Instance
        // before the raw pointer is used again.
        if (!Loading::Instance) break;
        const float fill = loading->LoadingBar->fillAmount();
        EXPECT_LE(fill, loading->workDone() + 1e-6f) << frame;
        EXPECT_GE(fill, last) << frame;
        sawWorkLeft |= loading->workDone() < 1.f;
        last = fill;
    }
    // Without this the comparison with workDone() would prove nothing if the work had counted as
    // finished from the first frame.
    EXPECT_TRUE(sawWorkLeft);
    engine.run(0.1);
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    EXPECT_TRUE(Log::contains("The advertising object \"Persistent/NoSuchObject\" could not be created."));
    EXPECT_EQ(countKept<TransitionEffect>(), 1);
    EXPECT_EQ(countKept<SoundsManager>(), 1);
    EXPECT_EQ(countKept<AdvertisingObject>(), 0);
}

TEST_F(LoadingScreenTest, LaterPassesOnlyRunTheBar) {
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(SceneManager::loadSceneNow("Loading"));
        // About six frames: enough to make all three objects on the first pass, and to reveal a
        // second set on the later ones.
        engine.run(0.1);
        EXPECT_EQ(countKept<TransitionEffect>(), 1) << pass;
        EXPECT_EQ(countKept<AdvertisingObject>(), 1) << pass;
        EXPECT_EQ(countKept<SoundsManager>(), 1) << pass;
        engine.run(4.1);
        EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft") << pass;
    }
}

// A scene asked for in the loading scene's first frames (a script's first line, a tap) finds the
// persistent objects: those still to make are made before it loads, each once, in their order.
TEST_F(LoadingScreenTest, ASceneAskedForBeforeThePersistentObjectsAreAllMadeGetsTheRestFirst) {
    const auto keep = Loading::keepObjectsBeforeOtherScenes();
    // Frame one makes nothing, so 0 and 1 leave all three objects to make, 2 leaves two and 3
    // leaves only the last.
    for (int framesFirst : {0, 1, 2, 3}) {
        SCOPED_TRACE(framesFirst);
        // The fixture's engine stays unused here, so the kept roots are read from this one and not
        // through countKept.
        Engine fresh;
        GlobalValues::resetForTests();
        ASSERT_TRUE(SceneManager::loadSceneNow("Loading"));
        for (int i = 0; i < framesFirst; ++i) fresh.step(1.0 / 60);
        size_t keptWhenLoaded = 0;
        // Counts at the moment of loading; a count taken after the step could not tell objects
        // made before the scene from those made after it.
        const int listen = SceneManager::onSceneLoaded([&](Scene& s) {
            if (s.name() == "ZentleLeft") keptWhenLoaded = fresh.keptScene().roots().size();
        });
        SceneManager::loadScene("ZentleLeft");
        fresh.step(1.0 / 60);
        // The listener refers to locals of this pass, so it has to go before they do.
        SceneManager::removeSceneLoaded(listen);
        EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
        EXPECT_EQ(keptWhenLoaded, 3u);
        EXPECT_TRUE(GlobalValues::isPersistentObjectsCreated);
        const auto roots = fresh.keptScene().roots();
        ASSERT_EQ(roots.size(), 3u);
        EXPECT_TRUE(roots[0]->get<TransitionEffect>());
        EXPECT_TRUE(roots[1]->get<AdvertisingObject>());
        EXPECT_TRUE(roots[2]->get<SoundsManager>());
        EXPECT_TRUE(Analytics::get().initialized());
    }
}

// A game started in another scene (--scene) has them too, and a later pass through the loading
// scene makes no second set.
TEST_F(LoadingScreenTest, AStartInAnotherSceneMakesThePersistentObjectsBeforeItLoads) {
    const auto keep = Loading::keepObjectsBeforeOtherScenes();
    ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
    // No frame has been stepped yet, so the objects must come from the load call itself.
    EXPECT_EQ(countKept<TransitionEffect>(), 1);
    EXPECT_EQ(countKept<AdvertisingObject>(), 1);
    EXPECT_EQ(countKept<SoundsManager>(), 1);
    ASSERT_TRUE(SceneManager::loadSceneNow("Loading"));
    engine.run(4.5);
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
    EXPECT_EQ(engine.keptScene().roots().size(), 3u);
}

// Without the guard (the unit tests' own scenes) nothing is made behind a test's back.
TEST_F(LoadingScreenTest, WithoutTheGuardAStartElsewhereMakesNothing) {
    { const auto keep = Loading::keepObjectsBeforeOtherScenes(); }
    // The guard was destroyed at the end of its block, so this also shows that its effect ends
    // with it.
    ASSERT_TRUE(SceneManager::loadSceneNow("ZentleLeft"));
    EXPECT_EQ(engine.keptScene().roots().size(), 0u);
}

TEST_F(LoadingScreenTest, AppOpenAdAtMostOnceAMinute) {
    ASSERT_TRUE(SceneManager::loadSceneNow("Loading"));
    engine.run(0.1);
    AdvertisingObject* ads = AdvertisingObject::instance.get();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->appOpenAllowed(0));
    ads->OnApplicationPause(true);  // going to the background shows nothing
    EXPECT_EQ(Ads::get().shownCount(), 0);
    // Taken just before the ad is shown, as the start of the minute measured below.
    const double shownAt = Time::realtimeSinceStartup();
    ads->OnApplicationPause(false);
    EXPECT_EQ(Ads::get().shownCount(), 1);
    // Waits until the ad is over, so that the next refusal comes from the minute's limit and not
    // from an ad still on screen.
    engine.run(Ads::kAdSeconds + 0.5);
    ads->OnApplicationPause(false);  // back again within the minute
    EXPECT_EQ(Ads::get().shownCount(), 1);
    EXPECT_FALSE(ads->appOpenAllowed(shownAt + 59.9));
    // The limit is inclusive: 59.9 s is refused, 60.0 s allowed. The refused return above did not
    // restart the minute.
    EXPECT_TRUE(ads->appOpenAllowed(shownAt + 60.0));
}

}  // namespace
