#pragma once
// Scene objects: a name, a tag, an active flag, a transform, ordered children and components.
//
// Ownership: a root object is owned by its scene, every other object by its parent, every
// component by its object. Game code holds Handle<> / Ref<> to them, never owning pointers.
// Child order is the sibling index and the drawing order (later siblings draw on top).
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace zentle {

class Component;
class Object;
class Scene;
struct TypeInfo;

/// Layout of a screen-space element, as on a UI canvas: anchors and pivot in 0..1 of the parent's
/// rectangle, the anchored position of the pivot relative to the anchor point, and the size delta.
/// The object's local position stays the source of truth; anchoredPosition is derived from it.
class RectTransform {
public:
    explicit RectTransform(Object& owner) : m_owner(&owner) {}
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{100, 100};

    /// Size of the rectangle: parent size * (anchorMax - anchorMin) + sizeDelta.
    Vec2 size() const;
    void setSize(Vec2 s);  // adjusts sizeDelta so that size() == s
    /// The rectangle in the object's local space (pivot at the origin).
    Rect localRect() const;
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec3 out[4]) const;
    /// A world point (canvas pixels for screen elements) to this rectangle's local space.
    Vec2 worldToLocal(Vec2 world) const;
    bool containsWorldPoint(Vec2 world) const;

private:
    Vec2 anchorReference() const;
    Object* m_owner;
};

/// A node's children at the moment it was asked for, as a range of Object*. The list is a copy,
/// so a loop may add, remove, reparent or destroy children as it goes; the copy lives in a buffer
/// reused from call to call, so asking for and iterating children allocates nothing once the
/// game has run a few frames. Converts to a std::vector<Object*> where one is wanted.
class ChildList {
public:
    explicit ChildList(const std::vector<std::unique_ptr<Object>>& children);
    ChildList(const ChildList& other);
    ChildList(ChildList&& other) noexcept : m_buf(other.m_buf) { other.m_buf = nullptr; }
    ChildList& operator=(const ChildList& other);
    ChildList& operator=(ChildList&& other) noexcept;
    ~ChildList();

    using const_iterator = Object* const*;
    using iterator = const_iterator;
    using value_type = Object*;
    const_iterator begin() const { return m_buf ? m_buf->data() : nullptr; }
    const_iterator end() const { return m_buf ? m_buf->data() + m_buf->size() : nullptr; }
    size_t size() const { return m_buf ? m_buf->size() : 0; }
    bool empty() const { return size() == 0; }
    Object* operator[](size_t i) const { return (*m_buf)[i]; }
    Object* front() const { return (*m_buf).front(); }
    Object* back() const { return (*m_buf).back(); }
    operator std::vector<Object*>() const { return std::vector<Object*>(begin(), end()); }

private:
    std::vector<Object*>* m_buf = nullptr;
};

class Object : public Lifetime {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    std::string name;
    int layer = 0;
    const std::string& tag() const { return m_tag; }
    void setTag(std::string t);
    /// Tag tests: the whole tag, or a part of it (tags such as "Item Ring" group by a shared word).
    bool compareTag(const std::string& t) const { return m_tag == t; }
    bool tagContains(const std::string& part) const { return m_tag.find(part) != std::string::npos; }

    /// Goes up on every change that can alter which object a tag look-up finds: a tag set, an
    /// object made, destroyed, moved in or out of the tree or reordered, (de)activated.
    static uint64_t treeStamp() { return s_treeStamp; }
    static void treeChanged() { ++s_treeStamp; }

    // --- Hierarchy -----------------------------------------------------------------------------
    Object* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    Object* child(size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    ChildList children() const { return ChildList(m_children); }
    int siblingIndex() const;
    void setSiblingIndex(int i);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    /// Moves under a new parent (null: a root of this object's scene). With worldPositionStays the
    /// world position, rotation and scale are kept (scale and rotation as far as an affine allows).
    void setParent(Object* parent, bool worldPositionStays = true);
    bool isChildOf(const Object* ancestor) const;
    /// Child by path relative to this object: "A/B/#2" (names, or #N for child N).
    Object* find(const std::string& path) const;
    /// First descendant (depth-first, this object excluded) with that name, active or not.
    Object* findDeep(const std::string& name) const;
    Object* root();
    /// Slash-joined names from the scene root down to this object.
    std::string path() const;
    Scene* scene() const { return m_scene; }

    // --- Active flag -----------------------------------------------------------------------------
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Components of objects that become active wake (if never woken), then are enabled; those that
    /// become inactive are disabled. Parents are handled before their children.
    void setActive(bool active);

    // --- Transform -------------------------------------------------------------------------------
    Vec3 localPosition() const { return m_localPos; }
    void setLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return m_localEuler; }
    void setLocalEulerAngles(Vec3 e);
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s);
    Vec3 position() const { return localToWorld().translation(); }
    void setPosition(Vec3 world);
    /// World Euler angles: the sum of the local angles up the chain (exact for z-only rotations).
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 world);
    Vec3 lossyScale() const;
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Mat4 localMatrix() const { return Mat4::trs(m_localPos, m_localEuler, m_localScale); }
    void translate(Vec3 d) { setPosition(position() + d); }

    // --- Screen rectangle (UI elements only) -----------------------------------------------------
    RectTransform* rect() const { return m_rect.get(); }
    RectTransform& ensureRect();

    // --- Components ------------------------------------------------------------------------------
    template <class T> T* get() const;
    template <class T> std::vector<T*> getAll() const;
    /// This object, then its descendants depth-first; inactive ones only when asked.
    template <class T> T* findInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> findAllInChildren(bool includeInactive = false) const;
    template <class T> T* findInParent() const;
    template <class T> T* add();
    Component* addComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Calls the named operation on every component of this object that has it; logs one line
    /// and calls nothing when none has it. Returns whether any was called.
    bool sendMessage(const std::string& op, const class Value& arg);
    bool sendMessage(const std::string& op);

    /// True once destroy() has been asked for (the object lives until the end of the frame).
    bool pendingDestroy() const { return m_pendingDestroy; }

    // Engine internals.
    void detachComponentForDestroy(Component* c);
    std::unique_ptr<Object> releaseChild(Object* c);
    void adoptChild(std::unique_ptr<Object> c, int index = -1);
    void setSceneRecursive(Scene* s);
    void setParentPointer(Object* p) { m_parent = p; }
    void markPendingDestroy() { m_pendingDestroy = true; treeChanged(); }
    void recomputeActive(bool parentActive, bool notify);
    void invalidateWorld() const;
    void expireNow() { expire(); treeChanged(); }
    std::vector<std::unique_ptr<Object>>& childStorage() { return m_children; }

private:
    void attach(std::unique_ptr<Component> c, const TypeInfo& type);
    inline static uint64_t s_treeStamp = 0;
    std::string m_tag = "Untagged";
    Object* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::unique_ptr<RectTransform> m_rect;
    Vec3 m_localPos{0, 0, 0}, m_localEuler{0, 0, 0}, m_localScale{1, 1, 1};
    mutable Mat4 m_world;
    mutable bool m_worldDirty = true;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_pendingDestroy = false;
    friend class Engine;
    friend class LoaderBuilder;
};

/// A scene object's transform is the object itself.
using Transform = Object;

}  // namespace zentle

#include "platform/component.h"

namespace zentle {

template <class T>
T* Component::get() const {
    return m_object ? m_object->get<T>() : nullptr;
}

template <class T>
T* componentOf(Object* o) {
    return o->get<T>();
}

template <class T>
T* Object::get() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getAll() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
}

template <class T>
T* Object::findInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto& ch : m_children)
        if (auto* t = ch->findInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::findAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy) return out;
    for (auto* t : getAll<T>()) out.push_back(t);
    for (auto& ch : m_children)
        for (auto* t : ch->findAllInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Object::findInParent() const {
    for (const Object* o = this; o; o = o->parent())
        if (auto* t = o->get<T>()) return t;
    return nullptr;
}

template <class T>
T* Object::add() {
    return static_cast<T*>(addComponent(typeOf<T>()));
}

}  // namespace zentle
