/*
 * Keeps the object tree: ownership, order, active state, transforms, rectangles and components. A
 * parent's child list or the scene's root list owns each placed object, so moving one means
 * carrying its unique_ptr from list to list. World matrices are cached, marked dirty down the
 * subtree on a change and rebuilt when read, while rectangles are worked out from the parent's on
 * each call. The engine, if there is one, is told of activation changes and added components.
 */
#include "platform/object.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/value.h"

namespace zentle {

// ---- RectTransform ---------------------------------------------------------------------------

static const RectTransform* parentRect(const Object* o) {
    return o->parent() ? o->parent()->rect() : nullptr;
}

// Anchors are fractions of the parent's size, and sizeDelta is added to the span between them.
// With a parent 800 wide, anchors 0.25 and 0.75 and a delta of -20, the width is 400 - 20 = 380.
// Equal anchors leave just sizeDelta.
Vec2 RectTransform::size() const {
    const RectTransform* p = parentRect(m_owner);
    Vec2 ps = p ? p->size() : Vec2{0, 0};
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

// Solves size() for sizeDelta and keeps the anchors, so a stretched rectangle still follows its
// parent: width 380 over a span of 400 is stored as -20.
void RectTransform::setSize(Vec2 s) {
    const RectTransform* p = parentRect(m_owner);
    Vec2 ps = p ? p->size() : Vec2{0, 0};
    sizeDelta = {s.x - ps.x * (anchorMax.x - anchorMin.x), s.y - ps.y * (anchorMax.y - anchorMin.y)};
}

// The pivot is the local origin: size 100 by 40 with pivot 0.5, 0.5 puts the bottom-left corner at
// -50, -20.
Rect RectTransform::localRect() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
    // The point of the parent's rectangle (in the parent's local space) that the anchored position
    // is measured from: between the two anchors, weighted by the pivot.
    const RectTransform* p = parentRect(m_owner);
    if (!p) return {0, 0};
    Rect pr = p->localRect();
    Vec2 amin{pr.x + pr.w * anchorMin.x, pr.y + pr.h * anchorMin.y};
    Vec2 amax{pr.x + pr.w * anchorMax.x, pr.y + pr.h * anchorMax.y};
    return {lerpf(amin.x, amax.x, pivot.x), lerpf(amin.y, amax.y, pivot.y)};
}

Vec2 RectTransform::anchoredPosition() const { return m_owner->localPosition().xy() - anchorReference(); }

// Only the local position is stored, so the result holds for the anchors, pivot and parent size of
// the moment. Set those first; changing them later alters what anchoredPosition() returns.
void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec2 ref = anchorReference();
    m_owner->setLocalPosition({p.x + ref.x, p.y + ref.y, m_owner->localPosition().z});
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    Rect r = localRect();
    const Mat4& m = m_owner->localToWorld();
    out[0] = m.transformPoint({r.x, r.y, 0});
    out[1] = m.transformPoint({r.x, r.y + r.h, 0});
    out[2] = m.transformPoint({r.x + r.w, r.y + r.h, 0});
    out[3] = m.transformPoint({r.x + r.w, r.y, 0});
}

Vec2 RectTransform::worldToLocal(Vec2 world) const {
    return m_owner->worldToLocal().transformPoint({world.x, world.y, 0}).xy();
}

bool RectTransform::containsWorldPoint(Vec2 world) const {
    const Mat4& m = m_owner->localToWorld();
    // A rectangle scaled to nothing has no area to hit.
    Vec3 ax = m.transformVector({1, 0, 0}), ay = m.transformVector({0, 1, 0});
    // This is the determinant of the x and y axes. When it is 0, Mat4::inverse() sends every point
    // to the origin, which is the pivot and usually inside the rectangle, so a flattened rectangle
    // would be hit from anywhere.
    if ((ax.x * ay.y - ax.y * ay.x) == 0) return false;
    return localRect().contains(worldToLocal(world));
}

// ---- Object ----------------------------------------------------------------------------------

Object::Object(std::string n) : name(std::move(n)) { treeChanged(); }

Object::~Object() {
    treeChanged();
    // Children go first so that every component's owner is alive while it is torn down.
    m_children.clear();
    // Cleared here rather than left to the member destructors, so the owner's other fields still
    // exist while components go.
    m_components.clear();
}

void Object::setTag(std::string t) {
    if (t == m_tag) return;
    m_tag = std::move(t);
    treeChanged();
}

// ---- ChildList --------------------------------------------------------------------------------

namespace {
// Buffers of finished child lists, kept with their capacity for the next one. Lists nest (a walk
// down the tree holds one per level), so there are as many as the deepest walk needed. Each
// thread has its own; once a thread's pool is gone (objects torn down at exit), lists use plain
// buffers.
struct ChildBufferPool {
    std::vector<std::unique_ptr<std::vector<Object*>>> spare;
    ~ChildBufferPool();
};
thread_local bool t_poolGone = false;  // trivially destructible: still readable after the pool
ChildBufferPool::~ChildBufferPool() { t_poolGone = true; }
ChildBufferPool& childBufferPool() {
    thread_local ChildBufferPool pool;
    return pool;
}
std::vector<Object*>* takeChildBuffer() {
    if (t_poolGone) return new std::vector<Object*>();
    auto& spare = childBufferPool().spare;
    if (spare.empty()) return new std::vector<Object*>();
    std::vector<Object*>* b = spare.back().release();
    spare.pop_back();
    b->clear();
    return b;
}
void giveChildBuffer(std::vector<Object*>* b) {
    if (!b) return;
    if (t_poolGone) delete b;
    else childBufferPool().spare.emplace_back(b);
}
}  // namespace

// Copies bare pointers, so children can be added, removed or reordered while a caller walks the
// list. It owns nothing: an object destroyed in the meantime leaves a dangling entry.
ChildList::ChildList(const std::vector<std::unique_ptr<Object>>& children) : m_buf(takeChildBuffer()) {
    for (auto& c : children) m_buf->push_back(c.get());
}

ChildList::ChildList(const ChildList& other) : m_buf(takeChildBuffer()) {
    if (other.m_buf) *m_buf = *other.m_buf;
}

ChildList& ChildList::operator=(const ChildList& other) {
    if (this != &other) {
        if (!m_buf) m_buf = takeChildBuffer();
        if (other.m_buf) *m_buf = *other.m_buf;
        else m_buf->clear();
    }
    return *this;
}

ChildList& ChildList::operator=(ChildList&& other) noexcept {
    if (this != &other) {
        giveChildBuffer(m_buf);
        m_buf = other.m_buf;
        other.m_buf = nullptr;
    }
    return *this;
}

ChildList::~ChildList() { giveChildBuffer(m_buf); }

static std::vector<std::unique_ptr<Object>>* siblingStorage(Object* o) {
    if (o->parent()) return &o->parent()->childStorage();
    if (o->scene()) return &o->scene()->rootStorage();
    return nullptr;
}

int Object::siblingIndex() const {
    auto* store = siblingStorage(const_cast<Object*>(this));
    if (!store) return 0;
    for (size_t i = 0; i < store->size(); ++i)
        if ((*store)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::setSiblingIndex(int index) {
    auto* store = siblingStorage(this);
    if (!store) return;
    int cur = siblingIndex();
    // Moved out first, because erasing a filled slot would destroy the object.
    auto own = std::move((*store)[cur]);
    store->erase(store->begin() + cur);
    // Clamped after the removal, so index is the final position. In A, B, C, moving A to 2 leaves
    // B, C and inserts at the end. An index of 9 does the same, and -1 means first.
    index = std::clamp(index, 0, static_cast<int>(store->size()));
    store->insert(store->begin() + index, std::move(own));
    treeChanged();
}

void Object::setAsLastSibling() {
    auto* store = siblingStorage(this);
    if (store) setSiblingIndex(static_cast<int>(store->size()) - 1);
}

bool Object::isChildOf(const Object* ancestor) const {
    for (const Object* p = m_parent; p; p = p->m_parent)
        if (p == ancestor) return true;
    return false;
}

// Passes ownership to the caller, who must place the object, as dropping the result destroys it.
// Its scene and active state stay as they were.
std::unique_ptr<Object> Object::releaseChild(Object* c) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
        if (it->get() == c) {
            auto own = std::move(*it);
            m_children.erase(it);
            own->m_parent = nullptr;
            treeChanged();
            return own;
        }
    return nullptr;
}

// A negative or too large index appends. The scene is set for the whole subtree; activation and
// the world matrix are left to the caller, as in setParent().
void Object::adoptChild(std::unique_ptr<Object> c, int index) {
    c->m_parent = this;
    c->setSceneRecursive(m_scene);
    if (index < 0 || index > static_cast<int>(m_children.size())) m_children.push_back(std::move(c));
    else m_children.insert(m_children.begin() + index, std::move(c));
    treeChanged();
}

void Object::setSceneRecursive(Scene* s) {
    treeChanged();
    m_scene = s;
    for (auto& c : m_children) c->setSceneRecursive(s);
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    // A cycle would cut the subtree off from every root and make upward walks such as root()
    // endless.
    if (newParent == this || (newParent && newParent->isChildOf(this))) {
        Log::line("Cannot parent " + name + " under its own descendant.");
        return;
    }
    // Copied before anything moves: these values come from the old chain of parents, and
    // localToWorld() returns a reference to a cache that is overwritten later.
    const Mat4 world = localToWorld();
    const Vec3 worldEuler = eulerAngles();
    const Vec3 worldScale = lossyScale();

    std::unique_ptr<Object> own;
    if (m_parent) {
        own = m_parent->releaseChild(this);
    } else if (m_scene) {
        auto& roots = m_scene->rootStorage();
        for (auto it = roots.begin(); it != roots.end(); ++it)
            if (it->get() == this) { own = std::move(*it); roots.erase(it); break; }
        treeChanged();
    }
    if (!own) return;  // not owned anywhere: not a live object
    const bool wasActive = m_activeInHierarchy;
    if (newParent) {
        newParent->adoptChild(std::move(own));
    } else {
        Scene* s = m_scene ? m_scene : (Engine::current() ? Engine::get().activeScenePtr() : nullptr);
        setSceneRecursive(s);
        if (s) s->rootStorage().push_back(std::move(own));
        treeChanged();
    }
    // Takes the new parent's share off the world values, per axis: angles are subtracted and
    // scales divided, so world scale 2 under a parent of 4 becomes 0.5. A parent scale of 0 keeps
    // the world value instead of dividing by zero.
    if (worldPositionStays) {
        Vec3 pe = m_parent ? m_parent->eulerAngles() : Vec3{};
        Vec3 ps = m_parent ? m_parent->lossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        m_localEuler = worldEuler - pe;
        m_localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        m_localPos = m_parent ? m_parent->worldToLocal().transformPoint(world.translation()) : world.translation();
    }
    // Needed even when the local values stay, since the parent matrix is a different one; it also
    // covers the direct writes above, which bypass the setters.
    invalidateWorld();
    const bool parentActive = m_parent ? m_parent->m_activeInHierarchy : true;
    // The engine is told only when the effective state flips. Moving an active object under an
    // inactive parent reports false; moving between two active parents reports nothing.
    if (parentActive && m_activeSelf) {
        if (!wasActive && Engine::current()) Engine::get().activationChanged(this, true);
    } else if (wasActive && Engine::current()) {
        Engine::get().activationChanged(this, false);
    }
}

// Walks the path part by part from this object: a name picks the first direct child so named, "#2"
// the child at index 2, ".." the parent. Empty parts and "." stay put, so an empty path gives the
// object itself. One part without a match makes the result null.
Object* Object::find(const std::string& path) const {
    const Object* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && part != ".") {
            const Object* next = nullptr;
            if (part[0] == '#') {
                char* end = nullptr;
                long idx = std::strtol(part.c_str() + 1, &end, 10);
                if (end && *end == 0 && idx >= 0) next = cur->child(static_cast<size_t>(idx));
            } else if (part == "..") {
                next = cur->parent();
            } else {
                for (auto& c : cur->m_children)
                    if (c->name == part) { next = c.get(); break; }
            }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(cur);
}

// Depth first: a match deep inside the first child wins over a direct second child of the same
// name. The object itself is not tested.
Object* Object::findDeep(const std::string& n) const {
    for (auto& c : m_children) {
        if (c->name == n) return c.get();
        if (auto* f = c->findDeep(n)) return f;
    }
    return nullptr;
}

Object* Object::root() {
    Object* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

std::string Object::path() const {
    return m_parent ? m_parent->path() + "/" + name : name;
}

void Object::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    treeChanged();
    const bool parentActive = m_parent ? m_parent->m_activeInHierarchy : (m_scene != nullptr);
    const bool now = parentActive && active;
    if (now != m_activeInHierarchy && Engine::current() && m_scene) Engine::get().activationChanged(this, now);
    else if (!m_scene) m_activeInHierarchy = now;
}

// Works from the top down, each child using its parent's new result. m_activeSelf is untouched, so
// a child switched off on its own stays off when the parent comes back.
void Object::recomputeActive(bool parentActive, bool) {
    treeChanged();
    m_activeInHierarchy = parentActive && m_activeSelf;
    for (auto& c : m_children) c->recomputeActive(m_activeInHierarchy, false);
}

// Stops at the first dirty object, so moving the same object many times between reads walks its
// subtree once.
void Object::invalidateWorld() const {
    // A clean object has clean ancestors, so a dirty one has only dirty descendants.
    if (m_worldDirty) return;
    m_worldDirty = true;
    for (auto& c : m_children) c->invalidateWorld();
}

// Refreshes the parents first, which keeps the rule that a clean object has only clean ancestors;
// invalidateWorld() would otherwise stop too early.
const Mat4& Object::localToWorld() const {
    if (m_worldDirty) {
        Mat4 local = localMatrix();
        m_world = m_parent ? m_parent->localToWorld() * local : local;
        m_worldDirty = false;
    }
    return m_world;
}

void Object::setLocalPosition(Vec3 p) {
    m_localPos = p;
    invalidateWorld();
}
void Object::setLocalEulerAngles(Vec3 e) {
    m_localEuler = e;
    invalidateWorld();
}
void Object::setLocalScale(Vec3 s) {
    m_localScale = s;
    invalidateWorld();
}

void Object::setPosition(Vec3 world) {
    if (m_parent) setLocalPosition(m_parent->worldToLocal().transformPoint(world));
    else setLocalPosition(world);
}

// A plain sum per axis, not wrapped: 350 under a parent at 20 gives 370.
Vec3 Object::eulerAngles() const {
    Vec3 e = m_localEuler;
    for (const Object* p = m_parent; p; p = p->m_parent) e += p->m_localEuler;
    return e;
}

void Object::setEulerAngles(Vec3 world) {
    Vec3 pe = m_parent ? m_parent->eulerAngles() : Vec3{};
    setLocalEulerAngles(world - pe);
}

Vec3 Object::lossyScale() const {
    Vec3 s = m_localScale;
    for (const Object* p = m_parent; p; p = p->m_parent)
        s = {s.x * p->m_localScale.x, s.y * p->m_localScale.y, s.z * p->m_localScale.z};
    return s;
}

// Having a rectangle also matters to the children: from then on their anchors measure from this
// one.
RectTransform& Object::ensureRect() {
    if (!m_rect) m_rect = std::make_unique<RectTransform>(*this);
    return *m_rect;
}

Component* Object::addComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::line("Component type " + type.name + " cannot be created.");
        return nullptr;
    }
    auto c = type.create();
    Component* raw = c.get();
    attach(std::move(c), type);
    if (Engine::current() && m_scene) Engine::get().componentAdded(raw);
    return raw;
}

void Object::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->bindOwner(this, &type);
    m_components.push_back(std::move(c));
}

void Object::detachComponentForDestroy(Component* c) {
    for (auto it = m_components.begin(); it != m_components.end(); ++it)
        if (it->get() == c) { m_components.erase(it); return; }
}

bool Object::sendMessage(const std::string& op, const Value& arg) {
    bool any = false;
    // Copy: an operation may add or remove components.
    std::vector<Handle<Component>> comps;
    for (auto& c : m_components) comps.emplace_back(c.get());
    for (auto& h : comps) {
        Component* c = h.get();
        // An earlier operation in this loop may have destroyed this component; the handle, unlike
        // a bare pointer, can tell.
        if (!c || c->isDestroyed()) continue;
        if (const OpInfo* o = c->type().op(op)) {
            o->call(c->type().cast(c), arg);
            any = true;
        }
    }
    if (!any) Log::line("No operation \"" + op + "\" on object \"" + path() + "\".");
    return any;
}

bool Object::sendMessage(const std::string& op) { return sendMessage(op, Value()); }

}  // namespace zentle
