/*
 * Hooks the browser into the game's device services. The gallery and share sheet do their ordinary
 * work in the base class first, then pass the resulting file to the page as a download, while
 * links go from Launcher straight to the page. Each page call answers 1 or 0, which becomes a log
 * line here and, for links, the return value as well.
 */
#include "platform/backend/web/web_services.h"

#include <emscripten.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/services/device.h"
#include "platform/services/gallery.h"
#include "platform/services/launcher.h"
#include "platform/services/share.h"

// A file of the page's memory (the profile) handed to the browser as a download.
EM_JS(int, zentle_page_download, (const char* path, const char* name), {
    return Module.zentlePage.download(UTF8ToString(path), UTF8ToString(name)) ? 1 : 0;
});
// A link in a new tab; only web and mail addresses are opened.
EM_JS(int, zentle_page_open, (const char* url), { return Module.zentlePage.openLink(UTF8ToString(url)) ? 1 : 0; });

namespace zentle {
namespace {

// An empty path means there is no file to hand over, so it ends silently. The browser gets the
// last path part as the name: "a/b/pic.png" is offered as "pic.png".
void offerDownload(const std::string& path) {
    if (path.empty()) return;
    const std::string name = std::filesystem::path(path).filename().string();
    if (zentle_page_download(path.c_str(), name.c_str())) Log::line("Page: offered " + name + " as a download");
    else Log::line("Page: could not offer " + path + " as a download");
}

class WebDevice : public Device {
public:
    bool hasFileManager() const override { return false; }
};

class WebGallery : public Gallery {
public:
    // The caller gets the base class's path whether or not the page took the download; a refusal
    // shows only in the log.
    std::string saveImage(const Texture& picture, const std::string& name) override {
        std::string path = Gallery::saveImage(picture, name);  // kept in the profile too
        offerDownload(path);
        return path;
    }
};

class WebShareSheet : public ShareSheet {
protected:
    void present(const ShareRequest& r) override {
        ShareSheet::present(r);
        offerDownload(r.filePath);
    }
};

}  // namespace

void installWebServices() {
    Device::set(std::make_unique<WebDevice>());
    Gallery::set(std::make_unique<WebGallery>());
    ShareSheet::set(std::make_unique<WebShareSheet>());
}

// Anything but a "link" is refused before the page is asked, so callers must expect false for
// other kinds.
bool Launcher::startOpener(const std::string& kind, const std::string& target) {
    if (kind != "link") {
        Log::line("Page: a " + kind + " cannot be opened in the browser: " + target);
        return false;
    }
    if (!zentle_page_open(target.c_str())) {
        Log::line("Page: the link " + target + " was not opened (not a web or mail address, or the browser refused)");
        return false;
    }
    return true;
}

}  // namespace zentle
