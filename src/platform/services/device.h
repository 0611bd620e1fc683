#pragma once
// What the game asks of the device: who the app is, which apps are installed, quitting, the data
// folder and the back key. Device::get() is the current implementation (the desktop one unless a
// test installed another with set()).
#include <memory>
#include <string>
#include <vector>

namespace zentle {

class Device {
public:
    virtual ~Device() = default;
    static Device& get();
    /// Installs an implementation (tests); null restores the desktop one.
    static void set(std::unique_ptr<Device> d);

    virtual std::string productName() const { return "Zentle"; }
    /// The build's version ("0.1.0").
    virtual std::string version() const;
    virtual std::string identifier() const { return "com.zentle.game"; }
    /// Package names of the installed apps (the desktop has none).
    virtual std::vector<std::string> installedPackages() const { return {}; }
    bool isPackageInstalled(const std::string& name) const;
    /// Asks the engine to stop after this frame.
    virtual void quit();
    /// The player's data folder of this run ("" when the engine stores nothing).
    virtual std::string dataDir() const;
    /// $XDG_DATA_HOME/zentle, else ~/.local/share/zentle ("" when neither is known).
    static std::string defaultDataDir();
    /// The back key (Escape on the desktop) was pressed this frame.
    virtual bool backKeyPressed() const;
    /// The player can open the data folder in a file manager (not in a browser, where saved
    /// pictures arrive as downloads).
    virtual bool hasFileManager() const { return true; }
};

}  // namespace zentle
