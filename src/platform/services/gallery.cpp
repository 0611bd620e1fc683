/*
 * Saves pictures as PNG files in a folder below the device's data folder. saveImage() turns the
 * picture's name into a file name with fileNameFor(), and reports each failure by an empty path
 * and a log line.
 */
#include "platform/services/gallery.h"

#include <filesystem>

#include "platform/log.h"
#include "platform/services/device.h"
#include "platform/texture.h"

namespace zentle {
namespace {

std::unique_ptr<Gallery>& slot() {
    static std::unique_ptr<Gallery> g;
    return g;
}

}  // namespace

Gallery& Gallery::get() {
    if (!slot()) slot() = std::make_unique<Gallery>();
    return *slot();
}

void Gallery::set(std::unique_ptr<Gallery> g) { slot() = std::move(g); }

std::string Gallery::fileNameFor(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Works byte by byte, so a two-byte UTF-8 letter becomes "__". A '/' becomes '_', so a
        // name cannot point into another folder.
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '-' || c == '_' || c == '.';
        out += keep ? c : '_';
    }
    // No hidden files and no "." or ".." names.
    while (!out.empty() && out.front() == '.') out.front() = '_';
    // Only a leading dot was changed above, so ".." arrives here as "_." and ends as "_..png".
    if (out.empty()) out = "picture";
    // The test is case-sensitive: "a.PNG" becomes "a.PNG.png".
    if (out.size() < 4 || out.compare(out.size() - 4, 4, ".png") != 0) out += ".png";
    return out;
}

std::string Gallery::saveImage(const Texture& picture, const std::string& name) {
    std::string dir = Device::get().dataDir();
    if (dir.empty()) {
        Log::line("Gallery: no data folder; \"" + name + "\" not saved");
        return {};
    }
    std::filesystem::path folder = std::filesystem::path(dir) / "Gallery";
    std::error_code ec;
    // With the error code this call does not throw; a folder that could not be made shows up as a
    // failed savePng() below.
    std::filesystem::create_directories(folder, ec);
    std::string file = (folder / fileNameFor(name)).string();
    if (!picture.savePng(file)) {
        Log::line("Gallery: cannot write " + file);
        return {};
    }
    return file;
}

}  // namespace zentle
