#pragma once
// 2D colliders: boxes and circles, solid or triggers, simulated by the physics system.
//
// A collider joins the simulation when it becomes enabled on an active object and leaves it when
// it is disabled, destroyed or its object deactivated (ongoing trigger overlaps then end with
// OnTriggerExit2D at once). It belongs to the body of its own object: that object's Rigidbody2D,
// or, without one, a static body that follows the object wherever game code moves it.
// Sizes are in the object's local units and follow its world scale.
#include "platform/component.h"
#include "platform/math.h"

namespace zentle {

class Rigidbody2D;

/// What a collider's shape is, in its object's local units (scale not applied).
struct ColliderShape {
    enum Kind { Box, Circle } kind = Box;
    Vec2 size{1, 1};
    float radius = 0.5f;
    Vec2 offset{0, 0};
    bool isTrigger = false;
    bool operator==(const ColliderShape&) const = default;
};

class Collider2D : public Component {
public:
    Vec2 offset{0, 0};
    bool isTrigger = false;

    /// The Rigidbody2D of this collider's object, or null (a static collider).
    Rigidbody2D* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;
    /// Exact test against the simulated shape, in world units of this collider's space.
    bool overlapPoint(Vec2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void bindBase(B& b) {
        b.field("offset", &Collider2D::offset).field("isTrigger", &Collider2D::isTrigger);
    }

    // Physics system internals.
    uint32_t physicsId = 0;     // 0 = not in the simulation
    void* physicsFixture = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    ColliderShape shape() const override { return {ColliderShape::Box, size, 0, offset, isTrigger}; }
    static void bind(Binder<BoxCollider2D>& b);
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return {ColliderShape::Circle, {0, 0}, radius, offset, isTrigger}; }
    static void bind(Binder<CircleCollider2D>& b);
};

/// A solid contact, as seen by one of the two objects: `collider` is that object's own collider,
/// `other` the one it touched; `normal` points from the other collider towards this one (up when
/// landing on the ground); `point` is a contact point in world units.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* other = nullptr;
    Vec2 point;
    Vec2 normal;
    Object* otherObject() const;
};

}  // namespace zentle
