// Saving and sharing pictures, and the desktop share panel.
#include "services/sharing.h"

#include <filesystem>

#include "services/sounds_manager.h"
#include "platform/backend/script_verbs.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/services/device.h"
#include "platform/services/launcher.h"
#include "platform/services/settings.h"
#include "platform/services/share.h"

namespace zentle {

namespace {

// Both waits use this pause, counted in real seconds, so the file is looked for at most about
// twenty times a second.
constexpr float kCheckSeconds = 0.05f;

// The error_code overload reports trouble through ec instead of throwing. A path that cannot be
// examined therefore reads as "not there", and a waiting routine simply looks again.
bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The holder is a function-local static, built on first use, so it does not depend on the order in
// which other statics are initialised. It returns a reference because setFolderOpener assigns
// through it; an empty function means the Launcher is used.
std::function<void(const std::string&)>& folderOpener() {
    static std::function<void(const std::string&)> f;
    return f;
}

}  // namespace

std::string sharedPicturePath(const std::string& name) {
    const std::string dir = Device::get().dataDir();
    if (dir.empty()) return {};
    return dir + "/" + name;
}

// The older file must go first. The waiting routines take the file's existence as the sign that
// the save is done, so a leftover picture would end the wait at once and pass for the new one. An
// error from remove is ignored because having no older file is normal.
bool saveSharedPicture(const std::string& path, const std::shared_ptr<Texture>& texture) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::shared_ptr<Texture> picture = texture ? texture : Screen::capture();
    if (!picture) {
        Log::line("There is no picture to share: the screen cannot be captured here.");
        return false;
    }
    // An error here is not reported separately: if the folder is still missing, savePng fails and
    // that failure is logged.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!picture->savePng(path)) {
        Log::line("Cannot write the shared picture " + path + ".");
        return false;
    }
    return true;
}

// ---- Sharing

void Sharing::Start() { sharing.reset(this); }

std::string Sharing::shareText(const std::string& link) {
    return "Explore and release your Inner artist as did I\n" + link + "\n";
}

// The link goes into the member url before the routine starts, because shareWhenSaved builds the
// share text from it only after the wait.
void Sharing::ShareScreenshotWithText(std::shared_ptr<Texture> texture, bool /*isFB*/) {
    url = Settings::storeUrl();
    const std::string path = sharedPicturePath(ScreenshotName);
    if (path.empty()) {
        Log::line("There is no data folder to save the shared picture in.");
        return;
    }
    saveSharedPicture(path, texture);
    // The routine takes its path by value: this local string is gone once the function returns,
    // while the routine may still be waiting.
    StartCoroutine(shareWhenSaved(path));
}

// Waits as long as the component lives when the file never appears.
Routine Sharing::shareWhenSaved(std::string path) {
    while (!fileExists(path)) co_await wait::realSeconds(kCheckSeconds);
    // The request goes to the share sheet before the panel opens. The panel's picture is loaded
    // back from the saved file, so it shows what was written rather than the texture passed in.
    ShareSheet::get().share(path, Device::get().productName(), shareText(url));
    if (!sharePanel.empty()) SharePanel::show(sharePanel, path, Texture::loadPng(path));
}

void Sharing::bind(Binder<Sharing>& b) {
    b.field("ScreenshotName", &Sharing::ScreenshotName).field("url", &Sharing::url).field("sharePanel", &Sharing::sharePanel);
    b.op("ShareScreenshotWithText", std::function<void(Sharing&, const Value&)>(
                                        [](Sharing& s, const Value&) { s.ShareScreenshotWithText(nullptr, false); }));
}

ZENTLE_COMPONENT(Sharing)

// ---- Test

void Test::ShareScreenshotWithText(std::shared_ptr<Texture> texture) {
    // Cleared before the save, so that a true left by an earlier picture is not read as the result
    // of this one.
    m_saved = false;
    const std::string path = sharedPicturePath(ScreenshotName);
    if (path.empty()) {
        Log::line("There is no data folder to save the picture in.");
        return;
    }
    saveSharedPicture(path, texture);
    StartCoroutine(waitSaved(path));
}

Routine Test::waitSaved(std::string path) {
    while (!fileExists(path)) co_await wait::realSeconds(kCheckSeconds);
    m_saved = true;
}

void Test::bind(Binder<Test>& b) {
    b.field("ScreenshotName", &Test::ScreenshotName).field("url", &Test::url);
    b.op("ShareScreenshotWithText", std::function<void(Test&, const Value&)>(
                                        [](Test& t, const Value&) { t.ShareScreenshotWithText(nullptr); }));
}

ZENTLE_COMPONENT(Test)

// ---- SharePanel

void SharePanel::Awake() { instance.reset(this); }

// Uses the panel that registered itself in Awake, if there is one, and otherwise instantiates the
// template. Returns null, after logging, when the template gives no object or the object has no
// SharePanel.
SharePanel* SharePanel::show(const std::string& templatePath, const std::string& file, std::shared_ptr<Texture> picture) {
    SharePanel* panel = instance.get();
    if (!panel) {
        Object* o = Loader::instantiate(templatePath, nullptr);
        panel = o ? o->get<SharePanel>() : nullptr;
        if (!panel) {
            Log::line("The share panel " + templatePath + " could not be opened.");
            return nullptr;
        }
    }
    // Close only deactivates the object, so a panel used again has to be switched on here.
    panel->object().setActive(true);
    if (panel->Picture && picture) panel->Picture->sprite = Sprite::create(picture);
    // For "/data/screenshot.png" the first branch shows the whole path, the second only
    // "screenshot.png".
    if (Device::get().hasFileManager()) {
        if (panel->PathText) panel->PathText->text = "Saved to\n" + file;
    } else {
        // The picture was offered as a download: there is no folder to show or open.
        if (panel->PathText) panel->PathText->text = "Saved to your downloads as\n" + std::filesystem::path(file).filename().string();
        if (panel->FolderButton) panel->FolderButton->setActive(false);
        if (panel->Note) panel->Note->setActive(false);
    }
    if (SoundsManager* s = SoundsManager::controller.get()) s->panelSound();
    return panel;
}

void SharePanel::OpenFolder() {
    SoundsManager::clickIfAny();
    const std::string folder = Device::get().dataDir();
    if (folder.empty()) {
        Log::line("There is no data folder to open.");
        return;
    }
    // A replacement set through setFolderOpener takes precedence over the Launcher.
    if (folderOpener()) folderOpener()(folder);
    else Launcher::open("folder", folder);
}

void SharePanel::Close() {
    SoundsManager::clickIfAny();
    object().setActive(false);
}

// A closed panel still exists, so finding the instance is not enough. activeInHierarchy also gives
// false when a parent is inactive, and the back press is then left for others.
bool SharePanel::closeOnBack() {
    SharePanel* panel = instance.get();
    if (!panel || !panel->object().activeInHierarchy()) return false;
    panel->Close();
    return true;
}

void SharePanel::setFolderOpener(std::function<void(const std::string&)> opener) { folderOpener() = std::move(opener); }

void SharePanel::bind(Binder<SharePanel>& b) {
    b.field("Picture", &SharePanel::Picture).field("PathText", &SharePanel::PathText);
    b.field("FolderButton", &SharePanel::FolderButton).field("Note", &SharePanel::Note);
    b.op("OpenFolder", &SharePanel::OpenFolder).op("Close", &SharePanel::Close);
}

ZENTLE_COMPONENT(SharePanel)

namespace {

// Script verb "share": shares the current frame the way the home screen's share button would.
const bool kShareVerb = ScriptVerbs::add(
    "share",
    [](ScriptCall& c) {
        Sharing* s = Sharing::sharing.get();
        if (!s) return ScriptResult::failed("there is no sharing component");
        s->ShareScreenshotWithText(nullptr, false);
        // The share carries on in its own routine. An ok result means the request was made, with
        // one frame advanced after it.
        c.host.advanceFrames(1);
        return ScriptResult::ok();
    },
    [](const std::vector<std::string>& args, const std::string&) -> std::string {
        return args.empty() ? "" : "share takes no arguments";
    });

}  // namespace

}  // namespace zentle
