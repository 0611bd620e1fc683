#pragma once
// What the fixtures on the game's real scenes share: the build's asset folder while a test runs,
// a data folder of the test's own, objects found by path and a finger on a control's centre.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace zentle::testing {

/// The game's scenes in build order.
inline std::vector<std::string> gameScenes() {
    return {"Loading", "Home", "ZentleLeft", "Spa", "Dress_Up", "Make_Up", "Coloring", "Runner"};
}

/// Points the resources at the build's asset folder (and the scene manager at a build list), or at
/// a folder of test fixtures, until restore() puts back the folder from before the first use.
class BuildAssets {
public:
    void use(std::vector<std::string> buildList = gameScenes()) { useFolder(ZENTLE_TEST_ASSETS, std::move(buildList)); }
    /// Any asset folder; the build list stays as it is without one.
    void useFolder(const std::string& dir, std::optional<std::vector<std::string>> buildList = std::nullopt) {
        if (!m_using) {
            m_previous = Resources::assetDir();
            m_using = true;
        }
        Resources::setAssetDir(dir);
        Resources::clearCache();
        if (buildList) SceneManager::setBuildList(std::move(*buildList));
    }
    void restore() {
        if (!m_using) return;
        m_using = false;
        Resources::setAssetDir(m_previous);
        Resources::clearCache();
    }

private:
    std::string m_previous;
    bool m_using = false;
};

/// A folder of the tests' own fixtures (tests/fixtures/<relative>).
inline std::string fixtureFolder(const std::string& relative) { return std::string(ZENTLE_TEST_FIXTURES) + "/" + relative; }

/// A folder of this test and this process alone under the temporary folder (not created).
inline std::filesystem::path testFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / (prefix + name + "_" + std::to_string(::getpid()));
}

inline Object* findAt(Engine& engine, const std::string& path) {
    Object* o = engine.findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

/// The centre of the element's rectangle on the canvas, whether or not it is shown.
inline Vec2 centreOf(Object& o) {
    Vec3 c[4];
    o.ensureRect().worldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

/// A press and a release at p, a frame each: whatever lies there takes it.
inline void tapAt(Engine& engine, Vec2 p) {
    Input::pushPointer({0, PointerPhase::Down, p});
    engine.step(1.0 / 60);
    Input::pushPointer({0, PointerPhase::Up, p});
    engine.step(1.0 / 60);
}

/// A press and a release on the centre of the element's rectangle, a frame each.
inline void tapCentre(Engine& engine, Object* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->activeInHierarchy()) << o->path();
    tapAt(engine, centreOf(*o));
}

}  // namespace zentle::testing
