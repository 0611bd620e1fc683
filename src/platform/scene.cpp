/*
 * Answers questions about a scene's root objects and gives the game a static front for scene
 * loading. Most SceneManager calls forward to the current Engine, which holds the build list, the
 * load queue and the scenes. The before-load hook is the exception: it is kept here, once per
 * process.
 */
#include "platform/scene.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace zentle {

// Returns a copy of the list, so roots may be added or removed while a caller walks it. The
// pointers do not own their objects.
std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    for (auto& r : m_roots) out.push_back(r.get());
    return out;
}

Object* Scene::findRoot(const std::string& n) const {
    for (auto& r : m_roots)
        if (r->name == n) return r.get();
    return nullptr;
}

void SceneManager::setBuildList(std::vector<std::string> names) { Engine::get().buildList() = std::move(names); }
const std::vector<std::string>& SceneManager::buildList() { return Engine::get().buildList(); }

// Gives the first match when a name is listed twice, and -1 when it is absent.
int SceneManager::buildIndexOf(const std::string& name) {
    auto& l = buildList();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::loadScene(const std::string& name, bool additive) {
    Engine::get().queueSceneLoad(name, additive, nullptr);
}

void SceneManager::loadScene(int buildIndex, bool additive) {
    auto& l = buildList();
    // With five scenes listed, indexes 0 to 4 pass; anything else logs a line and queues nothing.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(l.size())) {
        Log::line("No scene at build index " + std::to_string(buildIndex) + ".");
        return;
    }
    loadScene(l[buildIndex], additive);
}

// The returned record starts at progress 0 and not done; the same shared record goes into the
// queue with the request.
std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name) {
    auto p = std::make_shared<AsyncLoad>();
    Engine::get().queueSceneLoad(name, false, p);
    return p;
}

bool SceneManager::loadSceneNow(const std::string& name, bool additive) {
    return Engine::get().loadSceneImmediately(name, additive);
}

void SceneManager::reloadActiveScene() {
    if (Scene* s = activeScene()) loadScene(s->name());
}

Scene* SceneManager::activeScene() { return Engine::get().activeScenePtr(); }

std::string SceneManager::activeSceneName() {
    Scene* s = activeScene();
    return s ? s->name() : "";
}

// The kept scene is skipped in the loop and added afterwards, so it comes last and appears once.
std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : Engine::get().sceneStorage())
        if (s.get() != &Engine::get().keptScene()) out.push_back(s.get());
    out.push_back(&Engine::get().keptScene());
    return out;
}

int SceneManager::onSceneLoaded(std::function<void(Scene&)> fn) { return Engine::get().sceneLoadedListen(std::move(fn)); }
void SceneManager::removeSceneLoaded(int id) { Engine::get().sceneLoadedUnlisten(id); }

namespace {
// A function-local static is built on first use, so the hook can be set during static
// initialisation elsewhere.
std::function<void(const std::string&)>& beforeLoadHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void SceneManager::setBeforeLoad(std::function<void(const std::string&)> fn) { beforeLoadHook() = std::move(fn); }

void SceneManager::runBeforeLoad(const std::string& name) {
    if (auto& hook = beforeLoadHook()) hook(name);
}

}  // namespace zentle
