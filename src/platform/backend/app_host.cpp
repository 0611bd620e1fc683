/*
 * Takes a game run from its options to a loaded first scene and shuts it down again.
 * AppHost::start() works through its steps in order and stops at the first fatal failure with a
 * message; the destructor releases whatever was opened by then. While the game runs, buildFrame()
 * fills a draw list for the backend, and grab() turns the frame into pixels, which the capture
 * hook installed by start() copies into a texture.
 */
#include "platform/backend/app_host.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/log.h"
#include "platform/memory.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render/sdl_renderer.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/services/device.h"
#include "platform/services/profile_lock.h"
#include "platform/texture.h"
#include "platform/value.h"
#include "platform/world/world_render.h"

#if __has_include("platform/render/scene_renderer.h")
#include "platform/render/scene_renderer.h"
// Decides at compile time which function buildFrame() calls: buildDrawList() when the header
// exists, drawWorld() otherwise.
#define ZENTLE_HAVE_SCENE_RENDERER 1
#endif

namespace zentle {
namespace fs = std::filesystem;

namespace {
// The folder of the running executable, symlinks resolved ("" when it cannot be told).
fs::path executableDir() {
    // SDL hands over ownership of the string, so it is copied into a path before being freed.
    if (char* base = SDL_GetBasePath()) {
        fs::path dir = base;
        SDL_free(base);
        return dir;
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}
}  // namespace

std::vector<std::string> AppHost::assetDirCandidates() {
    const fs::path exe = executableDir();
    // Without a known executable folder the assets are looked for relative to the working
    // directory.
    if (exe.empty()) return {"assets"};
    // The build folder keeps them beside the game; an install (any prefix, or a staging tree moved
    // elsewhere) keeps them in <prefix>/share/zentle beside <prefix>/bin.
    return {(exe / "assets").lexically_normal().string(),
            (exe / ".." / "share" / "zentle").lexically_normal().string()};
}

std::string AppHost::defaultAssetDir() {
    // A set ZENTLE_ASSETS wins without any check here; start() reports it if the folder does not
    // exist. An empty value counts as unset.
    if (const char* env = std::getenv("ZENTLE_ASSETS"); env && *env) return env;
    const std::vector<std::string> candidates = assetDirCandidates();
    for (const std::string& dir : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(dir) / "build.json", ec)) return dir;
    }
    // The candidate list has at least one entry, so front() is valid. A folder without build.json
    // can still serve when the options name a scene.
    return candidates.front();
}

bool readBuildList(const std::string& assetDir, std::vector<std::string>& out, std::string* error) {
    const std::string file = (fs::path(assetDir) / "build.json").string();
    std::string text;
    if (!Resources::readFile(file, text)) {
        *error = file + ": missing (the build list of scenes; is the asset folder right? set ZENTLE_ASSETS)";
        return false;
    }
    std::string perr;
    Value root = Value::parseJson(text, &perr);
    if (!perr.empty()) {
        *error = file + ": " + perr;
        return false;
    }
    const Value* scenes = root.find("scenes");
    if (!scenes || !scenes->isArray()) {
        *error = file + ": field \"scenes\": expected a list of scene names";
        return false;
    }
    // From here on a failure leaves out partly filled: ["Loading", 5] gives the error for
    // scenes[1] with "Loading" already stored. Callers must go by the result, not by the contents.
    out.clear();
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Value& v = (*scenes)[i];
        if (!v.isString() || v.asString().empty()) {
            *error = file + ": scenes[" + std::to_string(i) + "]: expected a scene name";
            return false;
        }
        out.push_back(v.asString());
    }
    if (out.empty()) {
        *error = file + ": field \"scenes\": the list is empty";
        return false;
    }
    return true;
}

// Only stores the options; engine() may not be called until start() has made the engine.
AppHost::AppHost(AppOptions options) : m_options(std::move(options)) {}

AppHost::~AppHost() {
    // The hook captures this host, so it is removed before anything it uses goes away.
    Screen::setCaptureHook(nullptr);
    // Every way out ends here: the game writes what must outlive the run first.
    if (m_engine) m_engine->applicationQuit();
    // The engine goes before the preferences and log are closed, so that its teardown can still
    // write to both.
    m_engine.reset();
    // Writes what the last frame changed; later code (the next run in a test) starts clean.
    if (!m_dataDir.empty()) {
        Prefs::close();
        Log::setFile("");
    }
    m_profileLock.reset();  // only once nothing more is written to the profile
}

bool AppHost::start(std::string* error) {
    Memory::configureAllocator();
    const std::string assetDir = defaultAssetDir();
    std::error_code ec;
    // The error_code overload makes a failed lookup count as no folder instead of throwing.
    if (!fs::is_directory(assetDir, ec)) {
        std::string looked;
        for (const std::string& dir : assetDirCandidates()) looked += (looked.empty() ? "" : ", ") + dir;
        *error = std::getenv("ZENTLE_ASSETS") && *std::getenv("ZENTLE_ASSETS")
                     ? "asset folder " + assetDir + " (from ZENTLE_ASSETS) does not exist"
                     : "no asset folder found (looked in " + looked + "; set ZENTLE_ASSETS to the built assets)";
        return false;
    }
    m_dataDir = m_options.profileDir.empty() ? Device::defaultDataDir() : m_options.profileDir;
    if (m_dataDir.empty()) {
        *error = "no data folder: pass --profile DIR (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    // A folder that already exists is not an error here; the check below also catches a path that
    // is not a folder.
    fs::create_directories(m_dataDir, ec);
    if (ec || !fs::is_directory(m_dataDir, ec)) {
        *error = "profile folder " + m_dataDir + " cannot be created";
        return false;
    }
    // Before anything of the profile is read or written: a second game on it stops here.
    std::string lockError;
    m_profileLock = ProfileLock::take(m_dataDir, &lockError);
    if (!m_profileLock) {
        *error = lockError;
        return false;
    }

    EngineConfig cfg;
    cfg.assetDir = assetDir;
    cfg.dataDir = m_dataDir;
    cfg.seed = m_options.seed;
    cfg.headless = m_options.headless;
    m_engine = std::make_unique<Engine>(cfg);
    Random::seed(m_options.seed);
    Log::setFile((fs::path(m_dataDir) / "log.txt").string());
    Prefs::open(m_dataDir);

    std::vector<std::string> build;
    std::string berr;
    // A bad build list is fatal only when it is needed to choose the first scene; with a scene
    // given in the options it is just logged.
    if (readBuildList(assetDir, build, &berr)) {
        SceneManager::setBuildList(build);
    } else if (m_options.scene.empty()) {
        *error = berr;
        return false;
    } else {
        Log::line(berr + "; starting in scene " + m_options.scene + " with an empty build list.");
    }

    setSize(m_options.width, m_options.height);
    if (m_options.safeArea) Screen::setSafeAreaOverride(m_options.safeArea);
    // Gives null when there is no picture. Rows are flipped while copying: in a 540 x 960 image,
    // row 0 lands in texture row 959, starting at index 959 * 540 = 517860.
    Screen::setCaptureHook([this]() -> std::shared_ptr<Texture> {
        PixelImage img = grab();
        if (img.width <= 0) return nullptr;
        auto tex = Texture::create(img.width, img.height);
        auto& px = tex->mutablePixels();
        for (int y = 0; y < img.height; ++y)  // textures run bottom-up
            for (int x = 0; x < img.width; ++x) px[static_cast<size_t>(img.height - 1 - y) * img.width + x] = img.at(x, y);
        tex->apply();
        return tex;
    });

    // build.front() is valid because an empty scene option gets this far only after
    // readBuildList() succeeded, and that requires at least one name.
    const std::string first = m_options.scene.empty() ? build.front() : m_options.scene;
    // Looking for the file first separates a mistyped scene name from a scene that exists but
    // fails to load.
    if (!Resources::findFile("Scenes/" + first, {".json"}).size()) {
        *error = "scene \"" + first + "\": no file " + (fs::path(assetDir) / "Scenes" / (first + ".json")).string();
        return false;
    }
    if (!SceneManager::loadSceneNow(first)) {
        *error = "scene \"" + first + "\" failed to load (see the log: " + (fs::path(m_dataDir) / "log.txt").string() + ")";
        return false;
    }
    return true;
}

// The default render in grab() takes its size from m_options, so both copies must change together.
void AppHost::setSize(int width, int height) {
    m_options.width = width;
    m_options.height = height;
    Screen::setSize(width, height);
}

void AppHost::buildFrame(DrawList& out) {
    out.clear();
#ifdef ZENTLE_HAVE_SCENE_RENDERER
    buildDrawList(out);
#else
    drawWorld(out);
#endif
}

PixelImage AppHost::grab() {
    // A backend's own grabber replaces the software render entirely; no draw list is built here in
    // that case.
    if (m_grab) return m_grab();
    DrawList list;
    buildFrame(list);
    return renderToImage(list, m_options.width, m_options.height);
}

}  // namespace zentle
