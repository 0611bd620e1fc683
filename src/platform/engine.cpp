/*
 * Drives the game one frame at a time and owns everything that lives in it: scenes hold the root
 * objects, and systems run at fixed points around the component callbacks. Each component carries
 * flags and list slots in engineState, and the update lists, start queue and destroy queues refer
 * to components and objects through handles, because nearly every callback may add, disable or
 * destroy something. Work that would disturb a running pass is queued: starts run before updates,
 * while destruction and scene loads wait for the end of the step. Changes to the tree bump a stamp
 * that the remembered tag lookups depend on.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/texture.h"
#include "platform/time.h"

namespace zentle {
namespace {
// The newest living engine, null when there is none. Each engine saves the one before it and puts
// it back when destroyed, so nested engines must be destroyed in reverse order.
Engine* g_current = nullptr;
// Bounds the catch-up after a slow frame; without it, fixed steps that cost more than the time
// they simulate would make each frame longer than the last.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine(EngineConfig config) : m_config(std::move(config)) {
    m_previous = g_current;
    g_current = this;
    Time::reset();
    Input::reset();
    // An empty assetDir leaves the directory Resources already uses.
    if (!m_config.assetDir.empty()) Resources::setAssetDir(m_config.assetDir);
    // The kept scene is a normal entry of m_scenes, so searches and teardown cover it. It comes
    // first and non-additive loads spare it, which keeps m_kept valid for the engine's whole life.
    m_scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    m_kept = m_scenes.back().get();
    m_scenes.push_back(std::make_unique<Scene>("Untitled"));
    m_active = m_scenes.back().get();
}

Engine::~Engine() {
    // Objects go first (their OnDestroy may still reach the systems), then the systems.
    for (auto& s : m_scenes) {
        // The systems are copied to a plain list for each scene, since sceneUnloading may add a
        // system and so reallocate m_systems.
        for (System* sys : [&] {
                 std::vector<System*> v;
                 for (auto& x : m_systems) v.push_back(x.get());
                 return v;
             }())
            sys->sceneUnloading(*s);
        unloadScene(*s);
    }
    m_scenes.clear();
    m_systems.clear();
    m_systemIndex.clear();
    // Restored last, so callbacks during the teardown still reach this engine through current().
    g_current = m_previous;
}

void Engine::applicationQuit() {
    if (m_quitNotified) return;
    m_quitNotified = true;
    // Handles, taken first: a component's quit work may change the tree.
    std::vector<Handle<Component>> targets;
    std::vector<Object*> stack;
    for (auto& s : m_scenes)
        for (auto& r : s->rootStorage()) stack.push_back(r.get());
    // Walks with an explicit stack. An inactive object is skipped along with everything below it,
    // since nothing under it can be active.
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (c->enabled() && !c->isDestroyed()) targets.emplace_back(c.get());
        for (Object* child : o->children()) stack.push_back(child);
    }
    // A component destroyed by an earlier one's quit work reads null here and is skipped.
    for (Handle<Component>& h : targets)
        if (Component* c = h.get()) c->OnApplicationQuit();
}

// Needs a living engine; code that may run without one should use current(), which can return
// null.
Engine& Engine::get() { return *g_current; }
Engine* Engine::current() { return g_current; }

void Engine::addSystem(std::unique_ptr<System> s) {
    System* raw = s.get();
    // Keyed by the object's dynamic type, so findSystem matches that exact class and not a base of
    // it. The raw pointer stays good through the sort below, which moves only the owning pointers.
    m_systemIndex.emplace_back(std::type_index(typeid(*raw)), raw);
    m_systems.push_back(std::move(s));
    // Stable, so systems with equal order() run in the order they were added.
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const std::unique_ptr<System>& a, const std::unique_ptr<System>& b) { return a->order() < b->order(); });
}

// ---- Frame ---------------------------------------------------------------------------------

void Engine::step(double dt) {
    // Preferences changed during the frame are written once, when it ends (also when a
    // component throws out of it).
    struct PrefsBatch {
        PrefsBatch() { Prefs::beginBatch(); }
        ~PrefsBatch() { Prefs::endBatch(); }
    } prefsBatch;
    m_inFrame = true;
    Time::advance(dt);
    Input::beginFrame();
    // Systems may be added while a phase runs (a first tween, say): iterate over a snapshot.
    auto forEach = [this](auto fn) {
        std::vector<System*> snap;
        snap.reserve(m_systems.size());
        for (auto& s : m_systems) snap.push_back(s.get());
        for (System* s : snap) fn(*s);
    };
    forEach([](System& s) { s.frameStart(); });
    runPendingStarts();
    forEach([](System& s) { s.input(); });

    double& accumulator = m_fixedAccumulator;
    accumulator += Time::deltaTime();
    int steps = 0;
    const double fdt = Time::fixedDeltaTime();
    // Runs as many whole fixed steps as the saved time covers and carries the rest over. With a
    // fixed step of 0.02 and 0.05 saved, two steps run and 0.01 stays for the next frame. The 1e-9
    // keeps rounding error from delaying a step that is due.
    while (accumulator + 1e-9 >= fdt && steps < kMaxFixedStepsPerFrame) {
        forEach([](System& s) { s.fixedStep(); });
        Time::advanceFixed();
        accumulator -= fdt;
        ++steps;
    }
    // At the cap the backlog is dropped. With 0.5 saved and a step of 0.02, eight steps use 0.16
    // and the other 0.34 is never simulated.
    if (steps == kMaxFixedStepsPerFrame) accumulator = 0;

    // Catches components enabled by input or the fixed steps, so that they get Start before Update
    // in this same frame.
    runPendingStarts();
    runUpdates(false);
    forEach([](System& s) { s.afterUpdate(); });
    runUpdates(true);
    forEach([](System& s) { s.lateUpdate(); });
    forEach([](System& s) { s.render(); });
    forEach([](System& s) { s.endOfFrame(); });

    const double now = Time::time();
    for (auto it = m_delayedDestroys.begin(); it != m_delayedDestroys.end();) {
        // The object was already destroyed some other way before its delay ran out.
        if (!it->obj) { it = m_delayedDestroys.erase(it); continue; }
        if (it->due <= now) {
            m_destroyQueue.push_back(it->obj);
            it = m_delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // Destruction comes after render and endOfFrame, so an object passed to destroy() during
    // Update still exists for them. Scene loads follow, when no pass over the update lists is
    // running.
    flushDestroys();
    processSceneLoads();

    // Compact the frame lists.
    for (auto* list : {&m_update, &m_late}) {
        auto& l = *list;
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            Component* c = l[r].get();
            if (!c) continue;
            auto& st = c->engineState();
            int& slot = (list == &m_update) ? st.updateSlot : st.lateSlot;
            // Keeps an entry only if its component still names this position, then gives it its
            // new one. In [A, null, C], C has slot 2 and moves to 1. Slots must be rewritten along
            // with the moves, because notifyDisable uses them to find the entry to clear.
            if (slot != static_cast<int>(r)) continue;
            slot = static_cast<int>(w);
            l[w++] = l[r];
        }
        l.resize(w);
    }
    m_inFrame = false;
}

void Engine::run(double seconds, double dt) {
    // Rounds to the nearest whole frame: 0.03 s at 1/60 s is 1.8 frames, so two are run.
    const long frames = static_cast<long>(seconds / dt + 0.5);
    for (long i = 0; i < frames; ++i) step(dt);
}

void Engine::runPendingStarts() {
    // Starts may enable more components: keep going until none are pending.
    for (int round = 0; round < 16 && !m_pendingStart.empty(); ++round) {
        // The queue is moved out because Start may append to it. After 16 rounds anything still
        // pending waits for the next call, so components that keep enabling others cannot hang the
        // frame.
        auto pending = std::move(m_pendingStart);
        m_pendingStart.clear();
        for (auto& h : pending)
            if (Component* c = h.get()) ensureStarted(c);
    }
}

void Engine::ensureStarted(Component* c) {
    auto& st = c->engineState();
    // A component disabled before its turn is passed over; notifyEnable queues it again when it is
    // next enabled, because started is still false.
    if (st.started || !st.enabledNotified || !c->isActiveAndEnabled()) return;
    // Set before the call, so a Start that leads back here does not run twice.
    st.started = true;
    c->Start();
}

void Engine::runUpdates(bool late) {
    auto& list = late ? m_late : m_update;
    // The count is fixed up front, so entries appended by a callback wait for the next pass.
    // Access is by index because appending may reallocate the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i].get();
        if (!c) continue;
        auto& st = c->engineState();
        // A component enabled for the first time during Update is not started yet, so its
        // LateUpdate is held back too; one that was started earlier and is re-enabled gets
        // LateUpdate in this same frame.
        if (!st.enabledNotified || !st.started || (late ? st.lateSlot : st.updateSlot) != static_cast<int>(i)) continue;
        if (late) c->LateUpdate();
        else c->Update();
    }
}

// ---- Lifecycle -------------------------------------------------------------------------------

void Engine::notifyEnable(Component* c) {
    auto& st = c->engineState();
    if (st.enabledNotified) return;
    // The flag, slots and start queue are all set before OnEnable runs, so a component that
    // disables itself there is taken out properly.
    st.enabledNotified = true;
    if (c->type().hasUpdate) {
        st.updateSlot = static_cast<int>(m_update.size());
        m_update.emplace_back(c);
    }
    if (c->type().hasLateUpdate) {
        st.lateSlot = static_cast<int>(m_late.size());
        m_late.emplace_back(c);
    }
    if (!st.started) m_pendingStart.emplace_back(c);
    c->OnEnable();
}

void Engine::notifyDisable(Component* c) {
    auto& st = c->engineState();
    if (!st.enabledNotified) return;
    st.enabledNotified = false;
    // The entry is emptied, not erased: erasing would shift the entries after it and make their
    // slots wrong, possibly in the middle of runUpdates. The end of step() removes the gaps.
    if (st.updateSlot >= 0 && st.updateSlot < static_cast<int>(m_update.size())) m_update[st.updateSlot].reset();
    if (st.lateSlot >= 0 && st.lateSlot < static_cast<int>(m_late.size())) m_late[st.lateSlot].reset();
    st.updateSlot = st.lateSlot = -1;
    c->OnDisable();
}

// Walks a subtree parents first. On activation each component gets Awake, once in its life, and
// then OnEnable if it is enabled, before the next component's turn. Handles and repeated checks
// are needed because either callback may destroy or deactivate the object.
void Engine::collectLifecycle(Object* o, bool activating) {
    Handle<Object> self(o);
    if (activating) {
        if (!o->activeInHierarchy()) return;
        std::vector<Handle<Component>> comps;
        for (auto& c : o->components()) comps.emplace_back(c.get());
        for (auto& h : comps) {
            Component* c = h.get();
            if (!c || c->isDestroyed() || !self || !o->activeInHierarchy()) continue;
            auto& st = c->engineState();
            // Awake does not depend on enabled(): a disabled component on an active object is
            // still awoken.
            if (!st.awoken) {
                st.awoken = true;
                c->Awake();
            }
            if (h && self && o->activeInHierarchy() && c->enabled() && !c->isDestroyed()) notifyEnable(c);
        }
    } else {
        std::vector<Handle<Component>> comps;
        for (auto& c : o->components()) comps.emplace_back(c.get());
        for (auto& h : comps)
            if (Component* c = h.get()) notifyDisable(c);
    }
    if (!self) return;
    std::vector<Handle<Object>> kids;
    for (Object* k : o->children()) kids.emplace_back(k);
    // A child that a callback moved to another parent is left out here.
    for (auto& k : kids)
        if (Object* ko = k.get(); ko && ko->parent() == o) collectLifecycle(ko, activating);
}

void Engine::awaken(Object* root) {
    const bool parentActive = root->parent() ? root->parent()->activeInHierarchy() : true;
    // The active flags must be refreshed before the walk, which reads them to decide whom to wake.
    root->recomputeActive(parentActive, false);
    collectLifecycle(root, true);
}

void Engine::activationChanged(Object* root, bool nowActive) {
    const bool parentActive = root->parent() ? root->parent()->activeInHierarchy() : true;
    root->recomputeActive(parentActive, false);
    // Switching on an object under an inactive parent wakes nothing yet: the walk stops at its
    // root, and runs again when the parent is activated.
    collectLifecycle(root, nowActive);
}

void Engine::componentAdded(Component* c) {
    Object& o = c->object();
    // On an inactive object even Awake waits, until collectLifecycle reaches the component on
    // activation.
    if (!o.activeInHierarchy()) return;
    auto& st = c->engineState();
    if (!st.awoken) {
        st.awoken = true;
        c->Awake();
    }
    // Everything is tested again because Awake may have disabled or destroyed the component or
    // deactivated its object.
    if (!c->isDestroyed() && c->enabled() && o.activeInHierarchy()) notifyEnable(c);
}

void Engine::componentEnabledChanged(Component* c) {
    auto& st = c->engineState();
    if (c->enabled()) {
        // Before Awake the change is only a setting; the code that later runs Awake reads it and
        // sends OnEnable, which keeps the two in order.
        if (st.awoken && c->object().activeInHierarchy() && !c->isDestroyed()) notifyEnable(c);
    } else {
        notifyDisable(c);
    }
}

// ---- Objects ---------------------------------------------------------------------------------

Object* Engine::createObject(const std::string& name, Object* parent) {
    auto own = std::make_unique<Object>(name);
    Object* raw = own.get();
    if (parent) {
        parent->adoptChild(std::move(own));
    } else {
        raw->setSceneRecursive(m_active);
        m_active->rootStorage().push_back(std::move(own));
        Object::treeChanged();
    }
    awaken(raw);
    return raw;
}

void Engine::destroy(Object* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        // Not marked as pending, so until it falls due the object can still be found by name or
        // destroyed sooner. Zero or negative delays take the path below.
        m_delayedDestroys.push_back({Handle<Object>(o), Time::time() + delay});
        return;
    }
    // Stops a second request from queuing the object again.
    if (o->pendingDestroy()) return;
    o->markPendingDestroy();
    m_destroyQueue.emplace_back(o);
}

void Engine::destroy(Component* c) {
    if (!c || c->isDestroyed()) return;
    m_destroyComponents.emplace_back(c);
}

void Engine::destroyImmediate(Object* o) {
    if (o) destroyNow(o);
}

void Engine::flushDestroys() {
    // OnDestroy may ask for more destruction: keep flushing.
    for (int round = 0; round < 16 && (!m_destroyQueue.empty() || !m_destroyComponents.empty()); ++round) {
        auto comps = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (auto& h : comps)
            if (Component* c = h.get()) destroyComponentNow(c);
        auto objs = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (auto& h : objs)
            if (Object* o = h.get()) destroyNow(o);
    }
}

static void collectSubtree(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Object* c : o->children()) collectSubtree(c, out);
}

// Works in passes over the whole subtree: every component is disabled before the first OnDestroy,
// so no OnDestroy runs while a neighbour in the subtree is still enabled. The memory is freed only
// at the end.
void Engine::destroyNow(Object* o) {
    Handle<Object> rootHandle(o);
    std::vector<Object*> all;
    collectSubtree(o, all);
    std::vector<Handle<Object>> handles(all.begin(), all.end());
    for (auto& h : handles)
        if (Object* x = h.get())
            for (auto& c : x->components()) notifyDisable(c.get());
    for (auto& h : handles) {
        Object* x = h.get();
        if (!x) continue;
        std::vector<Handle<Component>> comps;
        for (auto& c : x->components()) comps.emplace_back(c.get());
        for (auto& hc : comps) {
            Component* c = hc.get();
            if (!c || c->isDestroyed()) continue;
            // Marked before OnDestroy so that a nested destroy request skips it. Handles are
            // expired only afterwards, so they still resolve during the callback.
            c->markDestroyed();
            // A component that never had Awake gets no OnDestroy either.
            if (c->engineState().awoken) c->OnDestroy();
            c->expireNow();
        }
    }
    if (!rootHandle) return;  // already gone through a nested destroyImmediate
    for (Object* x : all) x->expireNow();
    // Detach and free.
    if (Object* p = o->parent()) {
        // A child is owned by its parent and a root by its scene's storage, so the owner to remove
        // it from depends on which it is.
        p->releaseChild(o);
    } else if (Scene* s = o->scene()) {
        auto& store = s->rootStorage();
        for (auto it = store.begin(); it != store.end(); ++it)
            if (it->get() == o) { store.erase(it); break; }
    }
    Object::treeChanged();
}

void Engine::destroyComponentNow(Component* c) {
    notifyDisable(c);
    c->markDestroyed();
    if (c->engineState().awoken) c->OnDestroy();
    c->expireNow();
    // Detaching comes last, since the component must stay owned by its object until its callbacks
    // are done.
    c->object().detachComponentForDestroy(c);
}

void Engine::dontDestroyOnLoad(Object* o) {
    if (!o) return;
    if (o->parent()) {
        Log::line("Only root objects can be kept across scene loads: " + o->path());
        return;
    }
    Scene* s = o->scene();
    if (s == m_kept || !s) return;
    auto& store = s->rootStorage();
    for (auto it = store.begin(); it != store.end(); ++it)
        if (it->get() == o) {
            // Ownership is taken out before the erase, which would otherwise free the object. No
            // callbacks run: the object only changes scene.
            auto own = std::move(*it);
            store.erase(it);
            own->setSceneRecursive(m_kept);
            m_kept->rootStorage().push_back(std::move(own));
            Object::treeChanged();
            return;
        }
}

static Object* findActiveByName(Object* o, const std::string& name) {
    if (!o->activeInHierarchy()) return nullptr;
    // An object waiting for destruction is not returned, but its children are still searched.
    if (o->name == name && !o->pendingDestroy()) return o;
    for (Object* c : o->children())
        if (auto* f = findActiveByName(c, name)) return f;
    return nullptr;
}

static void findActiveByTag(Object* o, const std::string& tag, std::vector<Object*>& out, bool first) {
    // With first set, a hit anywhere ends the whole search, including the siblings still to come.
    if (!o->activeInHierarchy() || (first && !out.empty())) return;
    if (o->tag() == tag) {
        out.push_back(o);
        if (first) return;
    }
    for (Object* c : o->children()) findActiveByTag(c, tag, out, first);
}

Object* Engine::find(const std::string& name) const {
    if (name.find('/') != std::string::npos) {
        // For a path the first match decides: if it is inactive the answer is null, with no search
        // for another.
        Object* o = findPath(name);
        return (o && o->activeInHierarchy()) ? o : nullptr;
    }
    for (auto& s : m_scenes)
        for (auto& r : s->rootStorage())
            if (auto* f = findActiveByName(r.get(), name)) return f;
    return nullptr;
}

Object* Engine::findWithTag(const std::string& tag) const {
    const uint64_t stamp = Object::treeStamp();
    auto it = m_tagAnswers.find(tag);
    if (it != m_tagAnswers.end() && it->second.stamp == stamp) {
        Object* o = it->second.object.get();
        // A remembered object that is gone means a change went unnoticed: never answer with it.
        if (o || !it->second.object.rawUnchecked()) {
            // Builds with assertions on repeat the walk for each remembered answer, so code that
            // changes the tree without calling Object::treeChanged shows up here.
            assert(o == walkForTag(tag) && "a change to the object tree did not bump its stamp");
            return o;
        }
    }
    ++m_tagWalks;
    Object* found = walkForTag(tag);
    if (it != m_tagAnswers.end()) it->second = {Handle<Object>(found), stamp};
    else m_tagAnswers.emplace(tag, TagAnswer{Handle<Object>(found), stamp});
    return found;
}

Object* Engine::walkForTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (auto& s : m_scenes)
        for (auto& r : s->rootStorage()) {
            findActiveByTag(r.get(), tag, out, true);
            if (!out.empty()) return out[0];
        }
    return nullptr;
}

std::vector<Object*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (auto& s : m_scenes)
        for (auto& r : s->rootStorage()) findActiveByTag(r.get(), tag, out, false);
    return out;
}

Object* Engine::findPath(const std::string& path) const {
    // "Root/Child/#2" splits into "Root" and "Child/#2". A name without a slash leaves the rest
    // empty, and the root itself is the answer.
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    // Scenes first, kept objects last.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& s : m_scenes) {
            // Pass 0 skips the kept scene and pass 1 takes only that one.
            if ((s.get() == m_kept) != (pass == 1)) continue;
            for (auto& r : s->rootStorage())
                if (r->name == first) {
                    if (rest.empty()) return r.get();
                    // If this root lacks the rest of the path, the search goes on to other roots
                    // of the same name.
                    if (Object* f = r->find(rest)) return f;
                }
        }
    return nullptr;
}

// ---- Scenes ----------------------------------------------------------------------------------

namespace {
// Once a second: what a scene left behind in the heap goes back to the system.
class ReturnFreedMemory : public System {
public:
    void endOfFrame() override {
        if (++m_frames % 60 == 0) Memory::returnFreedIfMuch();
    }

private:
    uint64_t m_frames = 0;
};
}  // namespace

void Engine::unloadScene(Scene& s) {
    // Handles, because one root's OnDestroy may destroy another root.
    std::vector<Handle<Object>> roots;
    for (auto& r : s.rootStorage()) roots.emplace_back(r.get());
    for (auto& h : roots)
        if (Object* o = h.get()) destroyNow(o);
    s.rootStorage().clear();
    Object::treeChanged();
}

void Engine::queueSceneLoad(std::string name, bool additive, std::shared_ptr<AsyncLoad> progress) {
    const int framesLeft = progress ? 1 : 0;  // read before progress is moved from
    m_loads.push_back({std::move(name), additive, std::move(progress), framesLeft});
}

void Engine::processSceneLoads() {
    if (m_loads.empty()) return;
    // Moved out first, so a load requested while a scene is being loaded waits for a later frame.
    auto loads = std::move(m_loads);
    m_loads.clear();
    bool held = false;
    for (auto& l : loads) {
        // One load held by the gate holds all those behind it, even if their files are ready, so
        // they cannot overtake it.
        if (held || (m_loadGate && !m_loadGate(l.name))) {
            // Still on its way: this load and those after it wait for a later frame.
            held = true;
            m_loads.push_back(l);
            continue;
        }
        // With framesLeft at 1, the first frame only sets progress to 0.9 and the next one loads
        // the scene.
        if (l.framesLeft > 0) {
            // An asynchronous load reports progress for a frame before it lands.
            if (l.progress) l.progress->progress = 0.9f;
            --l.framesLeft;
            m_loads.push_back(l);
            continue;
        }
        loadSceneImmediately(l.name, l.additive);
        if (l.progress) {
            l.progress->progress = 1;
            // Set whether or not the scene could be loaded; the result is not passed on to whoever
            // is waiting.
            l.progress->isDone = true;
        }
    }
}

bool Engine::loadSceneImmediately(const std::string& name, bool additive) {
    // Looked up before anything is torn down, so a missing scene leaves the current ones running.
    auto file = Resources::loadTemplate("Scenes/" + name);
    if (!file) {
        Log::line("Scene \"" + name + "\" cannot be loaded.");
        return false;
    }
    SceneManager::runBeforeLoad(name);
    // What the old scene and the new one share stays loaded through the swap; the rest of the old
    // scene's pictures and sounds is freed when the hold ends, after the new scene is in.
    auto carried = Texture::holdCached();
    auto carriedSounds = AudioClip::holdCached();
    if (!additive) {
        std::vector<Scene*> old;
        for (auto& s : m_scenes)
            if (s.get() != m_kept) old.push_back(s.get());
        // The old scenes are listed beforehand and erased only after the loop and the flush, so
        // systems and OnDestroy callbacks still have valid scenes to refer to.
        for (Scene* s : old) {
            std::vector<System*> snap;
            for (auto& x : m_systems) snap.push_back(x.get());
            for (System* sys : snap) sys->sceneUnloading(*s);
            unloadScene(*s);
        }
        // Objects destroyed during unloading may have queued more destruction.
        flushDestroys();
        std::erase_if(m_scenes, [this](const std::unique_ptr<Scene>& s) { return s.get() != m_kept; });
        Object::treeChanged();
    }
    // Stays -1 for a scene that is not in the build list; if a name is listed twice, the last
    // position counts.
    int index = -1;
    for (size_t i = 0; i < m_buildList.size(); ++i)
        if (m_buildList[i] == name) index = static_cast<int>(i);
    m_scenes.push_back(std::make_unique<Scene>(name, index));
    Scene* scene = m_scenes.back().get();
    // Switched before the loader runs, so a root object created during loading goes into the new
    // scene.
    if (!additive) m_active = scene;
    LoadResult r = Loader::loadScene(*file, *scene);
    Object::treeChanged();
    for (auto& e : r.errors) Log::line(e);
    // A copy, because a listener may add or remove listeners; one added now first hears of the
    // next load.
    auto listeners = m_sceneListeners;
    for (auto& [id, fn] : listeners) fn(*scene);
    carried.clear();
    carriedSounds.clear();
    Resources::sceneLoaded();
    Memory::returnFreed();
    // Asking for the system creates it on the first successful lookup of a scene file; later loads
    // find the same one.
    system<ReturnFreedMemory>();
    // False when the loader reported errors, though the scene stays loaded and the listeners have
    // been told.
    return r.ok();
}

int Engine::sceneLoadedListen(std::function<void(Scene&)> fn) {
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    m_sceneListeners.emplace_back(m_nextListener, std::move(fn));
    return m_nextListener++;
}

void Engine::sceneLoadedUnlisten(int id) {
    std::erase_if(m_sceneListeners, [id](auto& p) { return p.first == id; });
}

}  // namespace zentle
