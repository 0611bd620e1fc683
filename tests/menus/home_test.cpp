// The home screen on the real home scene: panels one at a time, the back key, the switches.
#include "menus/home_fixture.h"
#include "platform/services/ads.h"

#include "services/sharing.h"
#include "services/sounds_manager.h"
#include "platform/audio_source.h"
#include "platform/loader.h"
#include "platform/services/device.h"
#include "platform/services/links.h"
#include "platform/services/share.h"
#include "platform/services/settings.h"
#include "platform/tween.h"
#include "platform/ui/image.h"

using namespace zentle;
using namespace zentle::testing;

namespace {

// Drives the real home scene with taps and the back key, then checks which panels show, what the
// preferences hold and what reaches the sound, link, share and ad services. Panels are meant to
// show one at a time, and Home's isPnlOpen stays set until a closing panel has finished fading.
// The lengths passed to run() are therefore part of each check: some outlast a fade or tween,
// others stop inside it on purpose. Tests that need the grids enter with the default 2.1 s wait,
// and the others pass false to see the scene from its first moments.
class HomeTest : public HomeFixture {};

TEST_F(HomeTest, EntranceBringsTitlePlayAndBarFromNothing) {
    enterHome(false);
    Home* home = Home::instance.get();
    // enterHome(false) has skipped the wait, so these scales are read before the entrance has
    // moved them.
    EXPECT_FLOAT_EQ(home->PlayBtn->localScale().x, 0);
    EXPECT_FLOAT_EQ(home->Title->localScale().x, 0);
    run(2);
    // Both pulse between 1 and their peak from here on.
    EXPECT_GT(home->PlayBtn->localScale().x, 0.9f);
    EXPECT_GT(home->Title->localScale().x, 0.9f);
    // A tween still running tells the endless pulse apart from an entrance that has merely ended
    // at full size.
    EXPECT_TRUE(tween::isRunning(home->PlayBtn.get()));
    // The bar's buttons do not pulse, so they are held to 1 from both sides, while the two above
    // only have a lower bound.
    for (Object* b : home->lowerBar->children()) EXPECT_NEAR(b->localScale().x, 1, 0.05f) << b->name;
}

TEST_F(HomeTest, LevelGridButtonWaitsForTheGrid) {
    enterHome(false);
    run(1);
    tap(kLevelsButton);
    EXPECT_FALSE(at(kLevelPnl)->activeInHierarchy());
    // Together with the first second this makes 2.2 s, just past the 2 s at which the grids are
    // built, so the same tap now has to work.
    run(1.2);
    tap(kLevelsButton);
    EXPECT_TRUE(at(kLevelPnl)->activeInHierarchy());
    EXPECT_TRUE(Home::instance->isPnlOpen);
}

TEST_F(HomeTest, BackOpensTheExitQuestionAndBackAgainClosesIt) {
    enterHome();
    Object* exitPnl = at(kExitPnl);
    back();
    EXPECT_TRUE(exitPnl->activeInHierarchy());
    // The panel is a child of its shade, so the shade has to switch on with it and, further down,
    // off with it.
    EXPECT_TRUE(exitPnl->parent()->activeSelf());
    run(1);
    back();
    EXPECT_TRUE(exitPnl->activeInHierarchy()) << "it fades out first";
    // Long enough for the whole close fade. Shortening it would catch the panel while it is still
    // active.
    run(0.3);
    EXPECT_FALSE(exitPnl->activeInHierarchy());
    EXPECT_FALSE(exitPnl->parent()->activeSelf());
    EXPECT_FALSE(Home::instance->isPnlOpen);
}

TEST_F(HomeTest, BackClosesTheOpenPanelAndHidesItsCells) {
    enterHome();
    tap(kLevelsButton);
    run(1.6);
    // The row is taken by position (#0) and the cell by its name, which is its level index.
    Object* firstCell = at(std::string(kLevelPnl) + "/ScrollView/Content/#0/0");
    EXPECT_NEAR(firstCell->localScale().x, 1, 0.05f);
    back();
    run(0.3);
    EXPECT_FALSE(at(kLevelPnl)->activeInHierarchy());
    EXPECT_FALSE(at(kExitPnl)->activeInHierarchy()) << "the first back only closes the panel";
    // Closing puts the cells back to scale 0, the same state they have before the panel is first
    // opened.
    EXPECT_FLOAT_EQ(firstCell->localScale().x, 0);
}

TEST_F(HomeTest, PanelButtonDuringAnotherPanelsCloseFadeDoesNothing) {
    enterHome();
    tap(kSettingsButton);
    run(1);
    Home* home = Home::instance.get();
    home->Exitno();  // the settings panel's close
    // Stops inside the close fade. The flag is still set here, and the three open calls below must
    // be refused because of that state.
    run(0.1);
    ASSERT_TRUE(home->isPnlOpen);
    home->OpenLevelPnl();
    home->OpenMiniGamePnl();
    home->OpenSettingPnl();
    EXPECT_FALSE(at(kLevelPnl)->activeInHierarchy());
    EXPECT_FALSE(at(kMiniPnl)->activeInHierarchy());
    // Brings the time since the close to 0.4 s, past the end of the fade, so both the panel and
    // the flag must be cleared.
    run(0.3);
    EXPECT_FALSE(at(kSettingPnl)->activeInHierarchy());
    EXPECT_FALSE(home->isPnlOpen);
    tap(kMiniButton);
    EXPECT_TRUE(at(kMiniPnl)->activeInHierarchy()) << "after the fade the panels open again";
}

TEST_F(HomeTest, OpeningDuringACloseFadeStillHidesTheClosingPanel) {
    enterHome();
    Home* home = Home::instance.get();
    home->openPanel(at(kSettingPnl));
    run(1);
    home->closepanel(at(kSettingPnl));
    run(0.1);
    home->openPanel(at(kExitPnl));  // the generic operation does not wait for the fade
    // No time has passed since openPanel, so the fading panel must be switched off by that call
    // itself and not by the end of its fade.
    EXPECT_FALSE(at(kSettingPnl)->activeInHierarchy());
    EXPECT_TRUE(at(kExitPnl)->activeInHierarchy());
    EXPECT_TRUE(home->isPnlOpen);
    // Waits far past the point where the interrupted fade would have ended, so anything it did
    // late to the exit panel or the flag would show in the checks after the back key.
    run(2.1);
    back();
    run(0.3);
    EXPECT_FALSE(at(kExitPnl)->activeInHierarchy());
    EXPECT_FALSE(home->isPnlOpen);
}

TEST_F(HomeTest, ShadeFadesInOnOpenAndOutOnClose) {
    enterHome();
    tap(kSettingsButton);
    Image* shade = at(kSettingPnl)->parent()->get<Image>();
    ASSERT_NE(shade, nullptr);
    run(1);
    // Halfway check of a slow fade-in: after 1 s the alpha is still well short of kShadeAlpha,
    // which it reaches about 1.1 s later.
    EXPECT_NEAR(shade->color.a, 0.375f, 0.03f);
    run(1.1);
    EXPECT_NEAR(shade->color.a, Home::kShadeAlpha, 0.01f);
    Home::instance->Exitno();
    // Closing is much quicker than opening: 0.125 s is enough to come down to the alpha that took
    // 1 s to reach on the way up. The wider tolerance allows for how much one frame changes at
    // that speed.
    run(0.125);
    EXPECT_NEAR(shade->color.a, 0.375f, 0.06f);
}

// flipped is also used to build object paths such as SoundRow/Switch/SoundOff, so it must be
// exactly "Sound" or "Music", and flippedKey must be the key of that same switch.
struct SwitchCase {
    const char* flipped;  // the switch the player turns off
    const char* flippedKey;
    const char* otherKey;
};

class HomeSwitchTest : public HomeFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(HomeSwitchTest, OneSwitchOffLeavesTheOtherWorkingAcrossARestart) {
    const SwitchCase c = GetParam();
    const std::string other = std::string(c.flipped) == "Sound" ? "Music" : "Sound";
    enterHome();
    tap(kSettingsButton);
    run(1.2);
    const std::string row = std::string(kSettingPnl) + "/";
    tap(row + c.flipped + "Row/Switch");
    // The default is the opposite of the expected value, so a key that was never written reads 1
    // and fails. The next line uses default 1 because an untouched switch counts as on.
    EXPECT_EQ(Prefs::getInt(c.flippedKey, 1), 0);
    EXPECT_EQ(Prefs::getInt(c.otherKey, 1), 1);
    EXPECT_TRUE(at(row + c.flipped + "Row/Switch/" + c.flipped + "Off")->activeSelf());
    EXPECT_FALSE(at(row + c.flipped + "Row/Switch/" + c.flipped + "On")->activeSelf());
    // The other one still turns off and on.
    tap(row + other + "Row/Switch");
    EXPECT_EQ(Prefs::getInt(c.otherKey, 1), 0);
    tap(row + other + "Row/Switch");
    // Here the default turns to 0, so only a 1 really stored by the second tap passes.
    EXPECT_EQ(Prefs::getInt(c.otherKey, 0), 1);

    restartPrefs();
    enterHome(false);
    EXPECT_EQ(Prefs::getInt(c.flippedKey, 1), 0);
    EXPECT_EQ(Prefs::getInt(c.otherKey, 0), 1);
    // The settings panel is closed after the restart, so activeSelf is checked: activeInHierarchy
    // would be false for both pictures.
    EXPECT_TRUE(at(row + c.flipped + "Row/Switch/" + c.flipped + "Off")->activeSelf());
    EXPECT_FALSE(at(row + c.flipped + "Row/Switch/" + c.flipped + "On")->activeSelf());
    EXPECT_TRUE(at(row + other + "Row/Switch/" + other + "On")->activeSelf());
    EXPECT_FALSE(at(row + other + "Row/Switch/" + other + "Off")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Switches, HomeSwitchTest,
                         ::testing::Values(SwitchCase{"Sound", "IsSoundOn", "IsMusicOn"},
                                           SwitchCase{"Music", "IsMusicOn", "IsSoundOn"}),
                         [](const auto& info) { return std::string(info.param.flipped) + "Off"; });

TEST_F(HomeTest, SwitchesMuteTheSoundObjectAtOnce) {
    Object* sound = Loader::instantiate("Persistent/SoundObject", nullptr);
    ASSERT_NE(sound, nullptr);
    // Must come before enterHome, because loading the home scene would otherwise destroy the sound
    // object and leave sm dangling.
    engine.dontDestroyOnLoad(sound);
    SoundsManager* sm = SoundsManager::controller.get();
    ASSERT_NE(sm, nullptr);
    enterHome();
    tap(kSettingsButton);
    run(1.2);
    const std::string row = std::string(kSettingPnl) + "/";
    tap(row + "MusicRow/Switch");
    // The music switch acts on backgroundSource and the sound switch on clickSource. Each step
    // checks both, so a switch that mutes the wrong one is caught.
    EXPECT_TRUE(sm->backgroundSource->mute);
    EXPECT_FALSE(sm->clickSource->mute);
    tap(row + "SoundRow/Switch");
    EXPECT_TRUE(sm->clickSource->mute);
    tap(row + "MusicRow/Switch");
    EXPECT_FALSE(sm->backgroundSource->mute);
    EXPECT_TRUE(sm->clickSource->mute);
}

TEST_F(HomeTest, PlayLoadsTheGameScene) {
    enterHome();
    tap("HomeCanvas/SafeArea/PlayBtn");
    run(0.1);
    EXPECT_EQ(SceneManager::activeSceneName(), "ZentleLeft");
}

TEST_F(HomeTest, ExitYesQuits) {
    enterHome();
    back();
    run(1.2);
    tap(std::string(kExitPnl) + "/Yes");
    // Quitting is only a request recorded by the engine, so the test process carries on and can
    // read it.
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(HomeTest, RateAndLikeOpenTheConfiguredPages) {
    std::vector<std::string> opened;
    Links::setOpener([&](const std::string& url) { opened.push_back(url); });
    enterHome();
    tap("HomeCanvas/SafeArea/LowerBar/Rate");
    tap("HomeCanvas/SafeArea/LowerBar/Like");
    // Reset before the first ASSERT, which returns from the test on failure. The opener captures
    // the local vector by reference and must not outlive it.
    Links::setOpener(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], Settings::storeUrl());
    EXPECT_EQ(opened[1], Settings::socialUrl());
}

TEST_F(HomeTest, ShareSendsTheGamesPictureWithItsText) {
    enterHome();
    // The share sheet is a global that the fixture does not reset, so shares are counted from the
    // number found here.
    const int before = ShareSheet::get().shareCount();
    tap("HomeCanvas/SafeArea/LowerBar/Share");
    run(0.5);
    ASSERT_EQ(ShareSheet::get().shareCount(), before + 1);
    const ShareRequest& r = *ShareSheet::get().lastShare();
    EXPECT_TRUE(r.filePath.ends_with("screenshot.png"));
    EXPECT_TRUE(std::filesystem::exists(r.filePath));
    EXPECT_EQ(r.subject, Device::get().productName());
    EXPECT_TRUE(r.text.ends_with("\n"));
}

TEST_F(HomeTest, ShareWithoutASharingComponentOnlyLogs) {
    enterHome();
    ASSERT_NE(Sharing::sharing.get(), nullptr);
    engine.destroy(Sharing::sharing.get());
    // Gives the engine frames to remove the component before the button looks for it.
    run(0.1);
    const int before = ShareSheet::get().shareCount();
    tap("HomeCanvas/SafeArea/LowerBar/Share");
    run(0.5);
    // The fixture clears the log before each test, so the message can only come from this one.
    EXPECT_TRUE(Log::contains("Sharing component is missing!"));
    EXPECT_EQ(ShareSheet::get().shareCount(), before);
}

}  // namespace

namespace {

// Back closes the topmost panel first: the share panel, then (with nothing open) the exit question.
TEST_F(HomeTest, BackClosesTheSharePanelBeforeAnythingElse) {
    enterHome();
    tap("HomeCanvas/SafeArea/LowerBar/Share");
    run(0.5);
    ASSERT_NE(SharePanel::instance.get(), nullptr);
    ASSERT_TRUE(SharePanel::instance->object().activeInHierarchy());
    back();
    run(0.5);
    EXPECT_FALSE(SharePanel::instance->object().activeInHierarchy());
    EXPECT_FALSE(at(kExitPnl)->activeInHierarchy()) << "the exit question must not open under the share panel";
    // With the share panel gone the same key now reaches the exit question, and the third press
    // closes that.
    back();
    run(1);
    EXPECT_TRUE(at(kExitPnl)->activeInHierarchy());
    back();
    run(1);
    EXPECT_FALSE(at(kExitPnl)->activeInHierarchy());
}

// An ad over the home screen (an app-open ad on a phone) is the topmost thing: back closes it
// and opens nothing under it.
TEST_F(HomeTest, BackClosesAnAdOverHomeAndNothingElse) {
    enterHome();
    Ads::get().showInterstitial();
    ASSERT_TRUE(Ads::get().isShowing());
    back();
    run(1);
    EXPECT_FALSE(Ads::get().isShowing());
    EXPECT_FALSE(at(kExitPnl)->activeInHierarchy());
    // A second press shows that the first was used up by the ad and that the key reaches home
    // again afterwards.
    back();
    run(1);
    EXPECT_TRUE(at(kExitPnl)->activeInHierarchy());
}

}  // namespace
