#pragma once
// The device's photo gallery. The desktop keeps it as "<dataDir>/Gallery/<name>.png".
#include <memory>
#include <string>

namespace zentle {

class Texture;

class Gallery {
public:
    virtual ~Gallery() = default;
    static Gallery& get();
    /// Installs an implementation (tests); null restores the desktop one.
    static void set(std::unique_ptr<Gallery> g);

    /// Saves the picture as a PNG named after name (letters, digits, blank, '-', '_' and '.'
    /// kept, anything else becomes '_'; ".png" added when missing), replacing an older file of
    /// that name. Returns the file's path, or "" (and one log line) when it could not be saved.
    virtual std::string saveImage(const Texture& picture, const std::string& name);
    /// The file name saveImage() would use.
    static std::string fileNameFor(const std::string& name);
};

}  // namespace zentle
