/*
 * Checks the desktop services (analytics, ads, links, settings, sharing, review, gallery, device)
 * through their shared static entry points. A fixture resets those services before each test and
 * gives it a headless engine on a temporary data folder, so files, log lines and opened links can
 * be compared exactly. Ads move only when a test runs the engine, while links go to a recording
 * opener. Two tests remove that opener to reach the launcher behind it, and these also change
 * PATH, which belongs to the whole process and must be put back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/gallery.h"
#include "platform/services/launcher.h"
#include "platform/services/links.h"
#include "platform/services/review.h"
#include "platform/services/settings.h"
#include "platform/services/share.h"
#include "platform/texture.h"
#include "platform/time.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

fs::path makeTempDir() {
    std::string tmpl = (fs::temp_directory_path() / "zentle-services-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test gets fresh services, an engine with its own data folder and a recording link opener.
class ServicesTest : public ::testing::Test {
protected:
    // The final true makes the engine headless; the test that needs a window passes false there.
    ServicesTest() : dir(makeTempDir()), engine(EngineConfig{"", dir.string(), 1, true}) {}
    // The services and the log are shared by the whole process, so whatever one test sets would
    // otherwise still be there in the next.
    void SetUp() override {
        Log::clear();
        Analytics::set(nullptr);
        Ads::set(nullptr);
        ShareSheet::set(nullptr);
        StoreReview::set(nullptr);
        Gallery::set(nullptr);
        Device::set(nullptr);
        Settings::set(AppSettings{});
        // The opener captures this fixture, so it must be taken out again in TearDown before the
        // fixture is destroyed.
        Links::setOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        Links::setOpener(nullptr);
        Settings::set(AppSettings{});
        Time::setTimeScale(1);
        // The error code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Must stay declared before engine: members are built in declaration order, and the engine's
    // configuration reads this path.
    fs::path dir;
    Engine engine;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(ServicesTest, AnalyticsKeepsEventsAndAppendsThemToTheDataFolder) {
    Analytics& a = Analytics::get();
    a.initialize();
    a.designEvent("LevelStart:4");
    a.designEvent("Zentle:0.1.0:Open Level:3");
    a.progressionEvent(ProgressionStatus::Complete, "ZentleLevel12", 1);
    a.progressionEvent(ProgressionStatus::Fail, "ZentleLevel12", 0);
    ASSERT_EQ(a.events().size(), 4u);
    EXPECT_EQ(a.events()[0].name, "LevelStart:4");
    EXPECT_EQ(a.events()[2].kind, AnalyticsEvent::Kind::Progression);
    EXPECT_EQ(a.events()[2].status, ProgressionStatus::Complete);
    EXPECT_EQ(a.events()[2].score, 1);
    // The file is read while the service is still in use, so each event must have reached the disk
    // by then. Fields are split by tabs, and a progression line adds its status and score around
    // the name.
    EXPECT_EQ(readText(dir / "analytics.log"),
              "design\tLevelStart:4\n"
              "design\tZentle:0.1.0:Open Level:3\n"
              "progression\tComplete\tZentleLevel12\t1\n"
              "progression\tFail\tZentleLevel12\t0\n");
}

TEST_F(ServicesTest, RewardedAdGrantsTheRewardOnceAfterItsCountdownInRealTime) {
    Ads& ads = Ads::get();
    std::vector<bool> results;
    ASSERT_TRUE(ads.isRewardedReady());
    Time::setTimeScale(0);  // a paused game does not pause the ad
    ads.showRewarded([&](bool earned) { results.push_back(earned); });
    EXPECT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.kind(), AdKind::Rewarded);
    // Stops half a second before the end, where the countdown must read about 0.5; the tolerance
    // leaves room for whole frames. The next run of 1.0 passes the end by half a second, and a
    // single true in the results shows that the callback ran once.
    engine.run(Ads::kAdSeconds - 0.5);
    EXPECT_TRUE(ads.isShowing());
    EXPECT_NEAR(ads.countdownRemaining(), 0.5, 0.05);
    EXPECT_TRUE(results.empty());
    engine.run(1.0);
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ServicesTest, AdsThatCannotPlayReportNoRewardAtOnce) {
    Ads& ads = Ads::get();
    std::vector<std::string> results;
    // The name is captured by value because the returned callback outlives this call, while
    // results is shared by reference so that all callbacks write to one list in the order they
    // run.
    auto record = [&](const char* what) { return [&, what](bool earned) { results.push_back(std::string(what) + (earned ? "+" : "-")); }; };

    ads.setReady(false);
    EXPECT_FALSE(ads.isRewardedReady());
    EXPECT_FALSE(ads.isRewardedInterstitialReady());
    ads.showRewarded(record("video"));
    ads.showRewardedInterstitial(record("inter"));
    EXPECT_FALSE(ads.isShowing());
    EXPECT_TRUE(Log::contains("no rewarded video is ready"));

    // Makes only the interstitial kind ready, so the two kinds are shown to be tracked apart.
    ads.setRewardedInterstitialReady(true);
    ads.showRewardedInterstitial(record("closed"));
    ads.showRewarded(record("busy"));  // video not ready
    ads.setRewardedReady(true);
    ads.showRewarded(record("second"));  // one ad at a time
    // The order of the results follows from here: "closed" was shown first but reports only now,
    // after "busy" and "second" were turned away at once. Closing early earns nothing, hence
    // "closed-".
    ads.closeEarly();
    ads.showInterstitial();
    engine.run(Ads::kAdSeconds + 0.1);
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(results, (std::vector<std::string>{"video-", "inter-", "busy-", "second-", "closed-"}));
    // The two are the rewarded interstitial that was closed and the plain interstitial after it;
    // refused requests do not count.
    EXPECT_EQ(ads.shownCount(), 2);
}

TEST_F(ServicesTest, ARewardCallbackMayShowTheNextAd) {
    Ads& ads = Ads::get();
    int rewards = 0;
    // The second ad is asked for inside the first one's callback, so the first must already count
    // as finished by then, or the request would be refused as one ad too many. Each ad takes its
    // full time, so the run covers two of them plus 0.2 seconds of slack.
    ads.showRewarded([&](bool earned) {
        rewards += earned;
        ads.showRewarded([&](bool e2) { rewards += e2; });
    });
    engine.run(2 * Ads::kAdSeconds + 0.2);
    EXPECT_EQ(rewards, 2);
}

TEST_F(ServicesTest, BannerStateIsKept) {
    Ads& ads = Ads::get();
    // False asks for the banner at the top, which is why bannerAtBottom() is false while the
    // banner is shown.
    ads.showBanner(false);
    EXPECT_TRUE(ads.bannerShown());
    EXPECT_FALSE(ads.bannerAtBottom());
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerShown());
}

TEST_F(ServicesTest, LinksOpenOnlyTheConfiguredAddresses) {
    const std::string store = Settings::storeUrl();
    const std::string mail = Links::mailto(Settings::feedbackEmail(), "Hi there", "Body");
    struct Case { std::string url; bool ok; };
    // Web addresses must match a configured one exactly, so an added parameter or a plain http
    // scheme (substr(5) drops "https") is refused. For mail, the scheme and address match in
    // either case and a subject or body may follow, but a cc field or an unencoded space is
    // refused.
    const Case cases[] = {
        {store, true},
        {Settings::socialUrl(), true},
        {mail, true},
        {"mailto:" + Settings::feedbackEmail(), true},
        {"MAILTO:FEEDBACK@ZENTLE.EXAMPLE.COM?subject=x", true},
        {store + "&extra=1", false},
        {"http" + store.substr(5), false},
        {"https://evil.example.net/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@else.example.com", false},
        {"mailto:" + Settings::feedbackEmail() + "?cc=someone@else.example.com", false},
        {"mailto:" + Settings::feedbackEmail() + "?subject=a b", false},
        {"--help", false},
        {"", false},
    };
    // Both records are emptied for each case, so a refusal must leave exactly one log line and
    // never reach the opener.
    for (const Case& c : cases) {
        opened.clear();
        Log::clear();
        EXPECT_EQ(Links::open(c.url), c.ok) << c.url;
        EXPECT_EQ(opened.size(), c.ok ? 1u : 0u) << c.url;
        if (!c.ok) {
            ASSERT_EQ(Log::lines().size(), 1u) << c.url;
            EXPECT_NE(Log::lines()[0].find("refused"), std::string::npos);
        }
    }
}

TEST_F(ServicesTest, MailtoPercentEncodesSubjectAndBody) {
    // Encoding goes byte by byte: the accented letter is two bytes in UTF-8 and becomes %C3%A9,
    // and a space becomes %20, not a plus sign.
    EXPECT_EQ(Links::mailto("a@b.example", " Zentle User Feedback", "Idea's & more?\nYes=1 caf\xc3\xa9"),
              "mailto:a@b.example?subject=%20Zentle%20User%20Feedback"
              "&body=Idea%27s%20%26%20more%3F%0AYes%3D1%20caf%C3%A9");
    // Empty parts are left out altogether, and whichever part comes first takes the question mark,
    // so a body alone follows "?" and not "&".
    EXPECT_EQ(Links::mailto("a@b.example", "", ""), "mailto:a@b.example");
    EXPECT_EQ(Links::mailto("a@b.example", "", "x"), "mailto:a@b.example?body=x");
}

TEST_F(ServicesTest, SettingsComeFromTheAssetFileWithDefaultsForBadFields) {
    AppSettings defaults;
    // Fields are judged one by one: the good store address is kept while the http address and the
    // number each fall back to their default with a log line. Text that is not JSON at all gives
    // every default and one line.
    AppSettings s = Settings::parse(R"({"storeUrl": "https://store.example.com/app?id=com.zentle.game",
        "socialUrl": "http://insecure.example.com/", "feedbackEmail": 5})", "assets/settings.json");
    EXPECT_EQ(s.storeUrl, "https://store.example.com/app?id=com.zentle.game");
    EXPECT_EQ(s.socialUrl, defaults.socialUrl);
    EXPECT_EQ(s.feedbackEmail, defaults.feedbackEmail);
    EXPECT_TRUE(Log::contains("assets/settings.json: field \"socialUrl\""));
    EXPECT_TRUE(Log::contains("assets/settings.json: field \"feedbackEmail\": expected text"));

    Log::clear();
    s = Settings::parse("{ not json", "assets/settings.json");
    EXPECT_EQ(s.storeUrl, defaults.storeUrl);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find("assets/settings.json"), std::string::npos);

    // The file next to the assets is read by reload().
    std::string oldAssets = Resources::assetDir();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before reload() reads it.
    std::ofstream(dir / "settings.json") << R"({"feedbackEmail": "help@zentle.example.org"})";
    Resources::setAssetDir(dir.string());
    Settings::reload();
    EXPECT_EQ(Settings::feedbackEmail(), "help@zentle.example.org");
    EXPECT_EQ(Settings::storeUrl(), defaults.storeUrl);
    EXPECT_TRUE(Links::open("mailto:help@zentle.example.org"));
    // The asset folder is shared by the process and TearDown does not restore it, so it is put
    // back here.
    Resources::setAssetDir(oldAssets);
}

TEST_F(ServicesTest, ReviewOnTheDesktopOpensTheStorePage) {
    bool result = false;
    // The callback has to run before requestReview returns, as the result is checked straight
    // after.
    StoreReview::get().requestReview([&](bool ok) { result = ok; });
    EXPECT_TRUE(result);
    EXPECT_EQ(opened, std::vector<std::string>{Settings::storeUrl()});
}

TEST_F(ServicesTest, ShareRecordsTheRequestAndTellsWhereTheFileIs) {
    std::string file = (dir / "screenshot.png").string();
    std::ofstream(file) << "x";
    ShareSheet::get().share(file, "Zentle", "Explore\nhttps://x\n");
    ASSERT_TRUE(ShareSheet::get().lastShare());
    EXPECT_EQ(ShareSheet::get().lastShare()->filePath, file);
    EXPECT_EQ(ShareSheet::get().lastShare()->text, "Explore\nhttps://x\n");
    EXPECT_TRUE(Log::contains(file));
}

TEST_F(ServicesTest, GallerySavesPngsInsideItsFolder) {
    auto t = Texture::create(3, 2, {10, 20, 30, 255});
    struct Case { const char* name; const char* file; };
    // Slashes, backslashes and a leading dot become underscores, so "../../escape" turns into
    // "_._.._escape" and stays a plain file name in the folder. The ending is added only when
    // absent, and an empty name becomes "picture".
    const Case cases[] = {{"makeup 1", "makeup 1.png"}, {"look.png", "look.png"},
                          {"../../escape", "_._.._escape.png"}, {"", "picture.png"}, {"a/b\\c", "a_b_c.png"}};
    for (const Case& c : cases) {
        std::string path = Gallery::get().saveImage(*t, c.name);
        EXPECT_EQ(path, (dir / "Gallery" / c.file).string()) << c.name;
        auto back = Texture::loadPng(path);
        ASSERT_NE(back, nullptr) << path;
        EXPECT_EQ(back->width(), 3);
        EXPECT_EQ(back->getPixel(1, 1), (Color32{10, 20, 30, 255}));
    }
    // The services follow the engine made last, so this one takes the place of the fixture's and
    // its data folder.
    Engine noData;  // no data folder: nothing is written
    Log::clear();
    EXPECT_EQ(Gallery::get().saveImage(*t, "x"), "");
    EXPECT_EQ(Log::lines().size(), 1u);
}

TEST_F(ServicesTest, DeviceTellsWhoTheAppIsAndWhereItsDataLives) {
    Device& d = Device::get();
    EXPECT_EQ(d.productName(), "Zentle");
    EXPECT_EQ(d.identifier(), "com.zentle.game");
    EXPECT_EQ(d.version(), ZENTLE_VERSION);
    EXPECT_TRUE(d.installedPackages().empty());
    EXPECT_FALSE(d.isPackageInstalled("com.android.vending"));
    EXPECT_EQ(d.dataDir(), dir.string());

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards oldXdg only tells
    // whether the variable was set at all. If it was not, the unsetenv below already leaves things
    // as they were.
    std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(Device::defaultDataDir(), "/tmp/xdg-data/zentle");
    unsetenv("XDG_DATA_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(Device::defaultDataDir(), std::string(home) + "/.local/share/zentle");
    }
    if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);

    EXPECT_FALSE(d.backKeyPressed());
    Input::pushKey("back");
    Input::beginFrame();
    EXPECT_TRUE(d.backKeyPressed());

    EXPECT_FALSE(engine.quitRequested());
    // Quitting only raises a request on the engine, so the test process carries on and can check
    // it.
    d.quit();
    EXPECT_TRUE(engine.quitRequested());
}

// A stand-in for xdg-open on PATH that notes every start in a file.
struct FakeXdgOpen {
    // Puts its own folder in front of PATH, so this script is found before an installed xdg-open
    // while the shell tools stay reachable. The destructor restores the old value, even when an
    // assertion leaves the test early.
    explicit FakeXdgOpen(const fs::path& dir) : marker(dir / "started.txt"), oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
        fs::create_directories(dir / "bin");
        std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << marker.string() << "'\n";
        fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
        setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    ~FakeXdgOpen() { setenv("PATH", oldPath.c_str(), 1); }
    // Whether anything was started; a started program gets a moment to write its note.
    bool started() const {
        // Polls up to 50 times, 10 ms apart, and stops as soon as the note appears. An answer of
        // false therefore costs about half a second.
        for (int i = 0; i < 50 && !fs::exists(marker); ++i) usleep(10000);
        return fs::exists(marker);
    }
    fs::path marker;
    std::string oldPath;
};

TEST_F(ServicesTest, HeadlessLinksReviewsAndSharesAreRecordedAndNothingIsStarted) {
    Links::setOpener(nullptr);
    // The fixture does not reset the launcher's records, so they are cleared here before the
    // comparison and again at the end.
    Launcher::clearRecords();
    FakeXdgOpen xdg(dir);
    ASSERT_TRUE(Launcher::recordsOnly()) << "the test engine has no window";
    const std::string mail = Links::mailto(Settings::feedbackEmail(), "Hi", "");
    EXPECT_TRUE(Links::open(Settings::socialUrl()));
    EXPECT_TRUE(Links::open(mail));
    EXPECT_FALSE(Links::open("https://elsewhere.example/"));
    bool reviewed = false;
    StoreReview::get().requestReview([&](bool ok) { reviewed = ok; });
    EXPECT_TRUE(reviewed);
    ShareSheet::get().share((dir / "screenshot.png").string(), "Zentle", "text\n");
    // The third link comes from the review request, which opens the store page; the refused
    // address leaves no record.
    const std::vector<LaunchRecord> want = {{"link", Settings::socialUrl(), false},
                                            {"link", mail, false},
                                            {"link", Settings::storeUrl(), false},
                                            {"share", (dir / "screenshot.png").string(), false}};
    EXPECT_EQ(Launcher::records(), want);
    int said = 0;
    for (const std::string& l : Log::lines()) said += l.find("Launcher (headless): link") == 0;
    EXPECT_EQ(said, 3) << "each opened link is in the log";
    EXPECT_FALSE(xdg.started()) << "a headless game started xdg-open";
    Launcher::clearRecords();
}

TEST_F(ServicesTest, AMissingXdgOpenIsOneLogLine) {
    Links::setOpener(nullptr);
    // Only a game with a window starts programs.
    Engine window(EngineConfig{"", dir.string(), 1, false});
    ASSERT_FALSE(Launcher::recordsOnly());
    const char* oldPath = std::getenv("PATH");
    std::string keep = oldPath ? oldPath : "";
    setenv("PATH", dir.string().c_str(), 1);  // a folder without xdg-open
    // True means the address was accepted, even though no program could be started for it.
    EXPECT_TRUE(Links::open(Settings::storeUrl()));
    // PATH is restored before the assertions, since a failing ASSERT returns at once and would
    // leave later tests with the wrong one.
    setenv("PATH", keep.c_str(), 1);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find("xdg-open is not installed"), std::string::npos) << Log::lines()[0];
}
