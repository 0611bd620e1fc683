// Sharing pictures: the file in the data folder, the share sheet's request, the desktop share
// panel, and the save-only variant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "services/sharing.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/services/device.h"
#include "platform/services/settings.h"
#include "platform/services/launcher.h"
#include "platform/services/share.h"
#include "platform/texture.h"

using namespace zentle;

namespace {

// The data folder is whatever the test passes in, so the picture is written where the test can
// look for it and remove it afterwards.
class FolderDevice : public Device {
public:
    explicit FolderDevice(std::string dir) : m_dir(std::move(dir)) {}
    std::string dataDir() const override { return m_dir; }

private:
    std::string m_dir;
};

class SharingTest : public ::testing::Test {
protected:
    // These services are static and outlive a test, so they are put into a known state here. Share
    // counts are compared exactly, so none may carry over from an earlier test.
    void SetUp() override {
        Prefs::inMemory();
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        Settings::set(AppSettings{});
        Screen::reset();
        ShareSheet::set(nullptr);
        // The process id keeps test processes running at the same time out of each other's folder.
        // Ids are reused, so a folder left under the same name is removed before a new one is
        // made.
        dir = (std::filesystem::temp_directory_path() / ("zentle_share_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Device::set(std::make_unique<FolderDevice>(dir));
        m_previousAssets = Resources::assetDir();
        Resources::setAssetDir(ZENTLE_TEST_ASSETS);
        Resources::clearCache();
    }

    void TearDown() override {
        Device::set(nullptr);
        ShareSheet::set(nullptr);
        // An opener set by a test captures that test's local vector by reference, so it must not
        // stay behind once the test is over.
        SharePanel::setFolderOpener(nullptr);
        Screen::reset();
        Resources::setAssetDir(m_previousAssets);
        Resources::clearCache();
        std::filesystem::remove_all(dir);
    }

    Sharing* makeSharing() {
        Sharing* s = engine.createObject("Sharing")->add<Sharing>();
        engine.run(0.02);  // Start records it
        return s;
    }

    // The test pictures are one flat colour, so pixel 0,0 stands for the whole file. A picture
    // that cannot be loaded gives transparent black, so a check for a non-zero channel fails
    // instead of following a null pointer.
    Color32 savedColour() const {
        auto t = Texture::loadPng(dir + "/screenshot.png");
        return t ? t->getPixel(0, 0) : Color32{0, 0, 0, 0};
    }

    Engine engine;
    std::string dir;

private:
    std::string m_previousAssets;
};

TEST_F(SharingTest, SharingTwiceReplacesThePictureAndTheSheetGetsTheLatest) {
    Sharing* s = makeSharing();
    ASSERT_EQ(Sharing::sharing.get(), s);

    // Red first, then blue: only a replaced file can read r 0 and b 255 at the end. The run after
    // each call gives the wait for the file time to finish, so the first share is done before the
    // second begins.
    s->ShareScreenshotWithText(Texture::create(4, 4, {255, 0, 0, 255}), false);
    engine.run(0.1);
    EXPECT_EQ(savedColour().r, 255);
    s->ShareScreenshotWithText(Texture::create(4, 4, {0, 0, 255, 255}), false);
    engine.run(0.1);

    const Color32 c = savedColour();
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.b, 255);
    ShareSheet& sheet = ShareSheet::get();
    EXPECT_EQ(sheet.shareCount(), 2);
    ASSERT_TRUE(sheet.lastShare());
    EXPECT_EQ(sheet.lastShare()->filePath, dir + "/screenshot.png");
    EXPECT_EQ(sheet.lastShare()->subject, Device::get().productName());
    EXPECT_EQ(sheet.lastShare()->text, "Explore and release your Inner artist as did I\n" + Settings::storeUrl() + "\n");
    EXPECT_EQ(s->url, Settings::storeUrl());

    // The desktop's face of the share sheet shows the picture and where it is.
    SharePanel* panel = SharePanel::instance.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->object().activeInHierarchy());
    ASSERT_TRUE(panel->PathText);
    EXPECT_NE(panel->PathText->text.find(dir + "/screenshot.png"), std::string::npos);
    ASSERT_TRUE(panel->Picture && panel->Picture->sprite);
    EXPECT_EQ(panel->Picture->sprite->texture->getPixel(0, 0).b, 255);
}

TEST_F(SharingTest, TheOpenFolderButtonOpensOnlyTheDataFolder) {
    Sharing* s = makeSharing();
    std::vector<std::string> folders;
    SharePanel::setFolderOpener([&](const std::string& f) { folders.push_back(f); });
    s->ShareScreenshotWithText(Texture::create(2, 2, {1, 2, 3, 255}), false);
    engine.run(0.1);
    ASSERT_NE(SharePanel::instance.get(), nullptr);
    SharePanel::instance->OpenFolder();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0], dir);
    SharePanel::instance->Close();
    EXPECT_FALSE(SharePanel::instance->object().activeSelf());
}

TEST_F(SharingTest, HeadlessTheOpenFolderButtonOnlyRecordsTheFolder) {
    Sharing* s = makeSharing();
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // An xdg-open that would leave a note if it were ever started.
    std::filesystem::create_directories(dir + "/bin");
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before it is made executable.
    std::ofstream(dir + "/bin/xdg-open") << "#!/bin/sh\ntouch '" << dir << "/started'\n";
    std::filesystem::permissions(dir + "/bin/xdg-open", std::filesystem::perms::owner_all);
    // Put first so that this xdg-open is found before an installed one.
    setenv("PATH", (dir + "/bin:" + oldPath).c_str(), 1);
    Launcher::clearRecords();
    s->ShareScreenshotWithText(Texture::create(2, 2, {1, 2, 3, 255}), false);
    engine.run(0.1);
    ASSERT_NE(SharePanel::instance.get(), nullptr);
    SharePanel::instance->OpenFolder();
    auto records = Launcher::records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back(), (LaunchRecord{"folder", dir, false}));
    // A started program would run beside the test, so it gets 0.3 s to create its note; an
    // immediate check could pass too early.
    usleep(300000);
    EXPECT_FALSE(std::filesystem::exists(dir + "/started")) << "a headless game started xdg-open";
    setenv("PATH", oldPath.c_str(), 1);
    Launcher::clearRecords();
}

TEST_F(SharingTest, TestSavesThePictureOnly) {
    // The namespace is needed: inside a fixture, plain Test names the googletest base class.
    zentle::Test* t = engine.createObject("Camera")->add<zentle::Test>();
    t->ShareScreenshotWithText(Texture::create(3, 3, {0, 200, 0, 255}));
    engine.run(0.1);
    EXPECT_TRUE(t->saved());
    EXPECT_EQ(savedColour().g, 200);
    EXPECT_EQ(ShareSheet::get().shareCount(), 0);
    EXPECT_EQ(SharePanel::instance.get(), nullptr);
}

TEST_F(SharingTest, WithoutAPictureTheCurrentFrameIsShared) {
    // The hook is the only source of the colour 9, 8, 7, so finding 9 in the file proves that a
    // null picture led to a capture.
    Screen::setCaptureHook([] { return Texture::create(5, 5, {9, 8, 7, 255}); });
    Sharing* s = makeSharing();
    s->ShareScreenshotWithText(nullptr, false);
    engine.run(0.1);
    EXPECT_EQ(savedColour().r, 9);
    EXPECT_EQ(ShareSheet::get().shareCount(), 1);
}

TEST_F(SharingTest, AFileThatNeverAppearsIsNeverShared) {
    // No picture and no way to capture the screen: the wait goes on, the sheet stays shut.
    Sharing* s = makeSharing();
    s->ShareScreenshotWithText(nullptr, false);
    // Ten times the 0.1 s in which the other tests see their share finish.
    engine.run(1.0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/screenshot.png"));
    EXPECT_EQ(ShareSheet::get().shareCount(), 0);
}

}  // namespace
