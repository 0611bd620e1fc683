#pragma once
// Scenes: a named set of root objects. The build list gives every scene an index (0 is the
// loading scene, 1 the home scene). Loads requested during a frame happen at its end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace zentle {

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1) : m_name(std::move(name)), m_buildIndex(buildIndex) {}
    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    std::vector<Object*> roots() const;
    Object* findRoot(const std::string& name) const;
    size_t rootCount() const { return m_roots.size(); }

    // Engine internals.
    std::vector<std::unique_ptr<Object>>& rootStorage() { return m_roots; }

private:
    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<Object>> m_roots;
};

/// Progress of a scene load started with loadSceneAsync.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
};

class SceneManager {
public:
    /// Scene names in build order; files are "Scenes/<name>" under the asset folder.
    static void setBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& buildList();
    static int buildIndexOf(const std::string& name);

    /// Queued until the end of the frame. An unknown name logs a line and loads nothing.
    static void loadScene(const std::string& name, bool additive = false);
    static void loadScene(int buildIndex, bool additive = false);
    static std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    /// Loads now, outside the frame (start-up and tests).
    static bool loadSceneNow(const std::string& name, bool additive = false);
    static void reloadActiveScene();
    static Scene* activeScene();
    static std::string activeSceneName();
    /// Every loaded scene, the kept-objects scene included (last).
    static std::vector<Scene*> loadedScenes();
    /// Called after every scene load, with the new scene.
    static int onSceneLoaded(std::function<void(Scene&)> fn);
    static void removeSceneLoaded(int id);
    /// Run before every scene load, with the new scene's name, while the old scene is still in
    /// (the game makes the objects it keeps across scenes there when they are not all made yet).
    /// One hook per process; an empty function removes it.
    static void setBeforeLoad(std::function<void(const std::string&)> fn);
    static void runBeforeLoad(const std::string& name);  // engine internal
};

}  // namespace zentle
