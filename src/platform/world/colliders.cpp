/*
 * Ties colliders and rigid bodies to Physics2DSystem and names the fields that scene files may
 * set. Enabling a component registers it with the system and disabling withdraws it, so the two
 * calls must stay paired.
 */
#include "platform/world/colliders.h"

#include "platform/engine.h"
#include "platform/world/physics2d.h"
#include "platform/world/rigidbody.h"

namespace zentle {

// Looked up afresh on each call, so a body added to or removed from the object later is taken into
// account.
Rigidbody2D* Collider2D::attachedRigidbody() const { return object().get<Rigidbody2D>(); }

void Collider2D::OnEnable() { Engine::get().system<Physics2DSystem>().addCollider(this); }

void Collider2D::OnDisable() {
    // Never creates the system while an engine is torn down.
    if (auto* sys = Engine::get().findSystem<Physics2DSystem>()) sys->removeCollider(this);
}

void BoxCollider2D::bind(Binder<BoxCollider2D>& b) {
    // Adds offset and isTrigger, which both shapes share.
    bindBase(b);
    b.field("size", &BoxCollider2D::size);
}

void CircleCollider2D::bind(Binder<CircleCollider2D>& b) {
    bindBase(b);
    b.field("radius", &CircleCollider2D::radius);
}

Object* Collision2D::otherObject() const { return other ? &other->object() : nullptr; }

void Rigidbody2D::OnEnable() { Engine::get().system<Physics2DSystem>().addBody(this); }

void Rigidbody2D::OnDisable() {
    // findSystem may return null, and then there is nothing to withdraw from.
    if (auto* sys = Engine::get().findSystem<Physics2DSystem>()) sys->removeBody(this);
}

void Rigidbody2D::bind(Binder<Rigidbody2D>& b) {
    b.field("bodyType", &Rigidbody2D::bodyType)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("mass", &Rigidbody2D::mass)
        .field("linearDrag", &Rigidbody2D::linearDrag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("fixedRotation", &Rigidbody2D::fixedRotation)
        .field("simulated", &Rigidbody2D::simulated);
}

ZENTLE_COMPONENT(BoxCollider2D)
ZENTLE_COMPONENT(CircleCollider2D)
ZENTLE_COMPONENT(Rigidbody2D)

}  // namespace zentle
