#pragma once
// Start-up shared by the window and the headless backends: finds the assets, reads the build
// list, opens the player's profile, makes the engine and loads the first scene. The backend then
// runs frames through engine() and draws buildFrame().
//
// Order in start(): asset folder -> engine -> profile (log file, preferences) -> build list ->
// screen size and capture hook -> first scene. The engine lives as long as the host.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace zentle {

class Texture;
class ProfileLock;
struct PixelImage;

struct AppOptions {
    std::string profileDir;  // "" = the platform's per-user folder
    uint64_t seed = 0;       // 0 = from the clock
    int width = 540, height = 960;
    bool sizeGiven = false;  // --size: the window opens at it, not where it was last closed
    std::string scene;       // "" = build index 0
    bool headless = false;
    std::optional<Rect> safeArea;
    std::string recordFile;  // --record: the window writes the session as a headless script
};

class AppHost {
public:
    explicit AppHost(AppOptions options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    /// False and *error (what is missing or wrong, and where) when the game cannot start.
    bool start(std::string* error);
    Engine& engine() { return *m_engine; }
    const AppOptions& options() const { return m_options; }
    const std::string& dataDir() const { return m_dataDir; }

    /// The frame as a player sees it, in canvas units.
    void buildFrame(DrawList& out);
    /// The window's size in pixels changed (also tells Screen).
    void setSize(int width, int height);
    int width() const { return m_options.width; }
    int height() const { return m_options.height; }
    /// The backend's way to picture the current frame at the window's size; by default a one-off
    /// software render.
    void setGrabber(std::function<PixelImage()> grab) { m_grab = std::move(grab); }
    PixelImage grab();

    /// $ZENTLE_ASSETS when set; otherwise the first of assetDirCandidates() that holds a
    /// build.json (the first candidate when none does).
    static std::string defaultAssetDir();
    /// Where the assets are looked for, from the executable's own location: "<exe dir>/assets"
    /// (the build folder), then "<exe dir>/../share/zentle" (an install under any prefix).
    static std::vector<std::string> assetDirCandidates();

private:
    AppOptions m_options;
    std::string m_dataDir;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<ProfileLock> m_profileLock;
    std::function<PixelImage()> m_grab;
};

/// Reads "<assetDir>/build.json" ({"scenes": ["Loading", "Home", ...]}). False and *error on a
/// missing or malformed file.
bool readBuildList(const std::string& assetDir, std::vector<std::string>& out, std::string* error);

}  // namespace zentle
