#pragma once
// The base of every behaviour attached to an object.
//
// Lifecycle, called by the engine only (never chain to a base implementation):
//   Awake      once, when the object is created (inside the scene load or template copy) if it is
//              active, otherwise when it first becomes active; components of a parent wake before
//              those of its children, and each component's OnEnable follows its own Awake at once.
//   OnEnable   every time the component becomes enabled and its object active in the hierarchy.
//   Start      once, before the component's first Update and before the first pointer event it
//              receives.
//   Update / LateUpdate  every frame while enabled and active; only types that override them are
//              in the engine's per-frame lists.
//   OnDisable  when it stops being enabled-and-active, and before OnDestroy.
//   OnDestroy  when the object or component is destroyed (at the end of the frame of the request).
//   OnApplicationQuit  once, when the game closes (every way out: the window closed, a quit signal,
//              the end of a headless script), on every enabled component of an active object,
//              before any scene is torn down; what must outlive the run is written here.
#include <string>

#include "platform/handle.h"
#include "platform/registry.h"

namespace zentle {

class Object;
class Collider2D;
struct Collision2D;
class Value;
class Routine;
class RoutineHandle;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *m_object; }
    Object* transform() const { return m_object; }
    const TypeInfo& type() const { return *m_type; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return m_destroyed; }

    template <class T> T* get() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Physics callbacks, called after the physics step on every component of the object.
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}

    // Delayed and repeating calls of one of this component's operations, by name.
    // Scheduling the same name twice schedules two calls. They die with the component.
    void Invoke(const std::string& op, float delaySeconds);
    void InvokeRepeating(const std::string& op, float delaySeconds, float repeatSeconds);
    void CancelInvoke(const std::string& op);
    void CancelInvoke();
    bool IsInvoking(const std::string& op) const;

    /// Starts a routine owned by this component; it stops when the component is destroyed or its
    /// object becomes inactive.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& h);
    void StopAllCoroutines();

    /// Calls one of this component's operations by name; logs and does nothing when absent.
    bool call(const std::string& op, const Value& arg);
    bool call(const std::string& op);

    // Engine internals.
    struct EngineState {
        bool awoken = false, started = false, enabledNotified = false;
        int updateSlot = -1, lateSlot = -1;
    };
    EngineState& engineState() { return m_state; }
    void bindOwner(Object* o, const TypeInfo* t) { m_object = o; m_type = t; }
    void markDestroyed() { m_destroyed = true; }
    void expireNow() { expire(); }
    void m_enabledFromLoader(bool on) { m_enabled = on; }

private:
    Object* m_object = nullptr;
    const TypeInfo* m_type = nullptr;
    bool m_enabled = true;
    bool m_destroyed = false;
    EngineState m_state;
};

}  // namespace zentle
