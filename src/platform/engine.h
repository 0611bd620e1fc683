#pragma once
// The engine: owns the scenes, the subsystems and the frame. One engine is current at a time
// (the game has one; every test makes its own).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/system.h"

namespace zentle {

struct EngineConfig {
    std::string assetDir;   // "" = the assets folder next to the executable
    std::string dataDir;    // "" = no stored files (tests that do not care)
    uint64_t seed = 0;      // 0 = seeded from the clock
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();
    static Engine* current();
    const EngineConfig& config() const { return m_config; }

    // --- Frame -----------------------------------------------------------------------------------
    /// Runs one frame of dt unscaled seconds (see System for the phase order).
    void step(double dt);
    /// Runs frames of 1/60 s for that many seconds of unscaled time.
    void run(double seconds, double dt = 1.0 / 60.0);
    void requestQuit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }
    /// The game is closing: OnApplicationQuit on every enabled component of an active object in
    /// every loaded scene, once per engine (the app's close path calls it before the teardown).
    void applicationQuit();

    template <class S> S& system();
    template <class S> S* findSystem();
    void addSystem(std::unique_ptr<System> s);

    // --- Objects ---------------------------------------------------------------------------------
    /// A new empty object under parent (null: a root of the active scene). It is active; components
    /// added to it wake at once.
    Object* createObject(const std::string& name, Object* parent = nullptr);
    /// Destroyed at the end of this frame, or after delay seconds of game time.
    void destroy(Object* o, float delaySeconds = 0);
    void destroy(Component* c);
    /// Destroyed now, with OnDisable and OnDestroy, and every handle to it reads null.
    void destroyImmediate(Object* o);
    /// Keeps a root object (and its subtree) alive across scene loads.
    void dontDestroyOnLoad(Object* o);

    /// Active objects only, in every loaded scene (kept objects included).
    Object* find(const std::string& name) const;
    /// The first active object with that tag (scenes in load order, depth-first). The answer is
    /// remembered per tag until the object tree changes (Object::treeStamp).
    Object* findWithTag(const std::string& tag) const;
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    /// "Root/Child/#2": a root object's name in any loaded scene, then names or #N child indexes.
    /// Inactive objects are found too.
    Object* findPath(const std::string& path) const;
    /// The active object tagged "MainCamera".
    Object* mainCameraObject() const { return findWithTag("MainCamera"); }
    template <class T> T* findObjectOfType(bool includeInactive = false) const;

    // --- Engine internals (objects, components and scene loads call these) ------------------------
    void componentAdded(Component* c);
    void activationChanged(Object* root, bool nowActive);
    void componentEnabledChanged(Component* c);
    void ensureStarted(Component* c);
    Scene& keptScene() { return *m_kept; }
    std::vector<std::unique_ptr<Scene>>& sceneStorage() { return m_scenes; }
    Scene* activeScenePtr() const { return m_active; }
    void setActiveScene(Scene* s) { m_active = s; }
    void queueSceneLoad(std::string name, bool additive, std::shared_ptr<struct AsyncLoad> progress);
    /// Scene loads wait, queued in order, while ready(name) says the scene's files have not all
    /// arrived (a browser fetching them); null: every scene is ready.
    void setSceneLoadGate(std::function<bool(const std::string& name)> ready) { m_loadGate = std::move(ready); }
    bool loadSceneImmediately(const std::string& name, bool additive);
    /// Wakes and enables a freshly built subtree (parents first).
    void awaken(Object* root);
    int sceneLoadedListen(std::function<void(Scene&)> fn);
    void sceneLoadedUnlisten(int id);
    std::vector<std::string>& buildList() { return m_buildList; }
    /// How many times findWithTag has walked the tree (tests check the remembered answers).
    uint64_t tagWalks() const { return m_tagWalks; }

private:
    void notifyEnable(Component* c);
    void notifyDisable(Component* c);
    void runPendingStarts();
    void runUpdates(bool late);
    void flushDestroys();
    void destroyNow(Object* o);
    void destroyComponentNow(Component* c);
    void collectLifecycle(Object* o, bool activating);
    void unloadScene(Scene& s);
    void processSceneLoads();
    Object* walkForTag(const std::string& tag) const;

    EngineConfig m_config;
    std::vector<std::unique_ptr<System>> m_systems;
    std::vector<std::pair<std::type_index, System*>> m_systemIndex;
    std::vector<std::unique_ptr<Scene>> m_scenes;  // loaded scenes
    Scene* m_kept = nullptr;
    Scene* m_active = nullptr;
    std::vector<std::string> m_buildList;

    std::vector<Handle<Component>> m_update, m_late, m_pendingStart;
    std::vector<Handle<Object>> m_destroyQueue;
    std::vector<Handle<Component>> m_destroyComponents;
    struct DelayedDestroy { Handle<Object> obj; double due; };
    std::vector<DelayedDestroy> m_delayedDestroys;
    struct PendingLoad { std::string name; bool additive; std::shared_ptr<AsyncLoad> progress; int framesLeft; };
    std::vector<PendingLoad> m_loads;
    std::function<bool(const std::string&)> m_loadGate;
    std::vector<std::pair<int, std::function<void(Scene&)>>> m_sceneListeners;
    int m_nextListener = 1;
    double m_fixedAccumulator = 0;
    bool m_quit = false;
    bool m_quitNotified = false;
    bool m_inFrame = false;
    Engine* m_previous = nullptr;
    struct TagAnswer { Handle<Object> object; uint64_t stamp; };
    mutable std::unordered_map<std::string, TagAnswer> m_tagAnswers;  // misses too (null object)
    mutable uint64_t m_tagWalks = 0;
};

template <class S>
S* Engine::findSystem() {
    for (auto& [idx, sys] : m_systemIndex)
        if (idx == std::type_index(typeid(S))) return static_cast<S*>(sys);
    return nullptr;
}

template <class S>
S& Engine::system() {
    if (auto* s = findSystem<S>()) return *s;
    addSystem(std::make_unique<S>());
    return *findSystem<S>();
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (auto& s : m_scenes)
        for (auto& r : s->rootStorage())
            if (auto* t = r->findInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace zentle
