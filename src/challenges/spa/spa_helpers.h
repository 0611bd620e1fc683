#pragma once
// Small steps the spa controller and its tools repeat on scene objects.
#include "challenges/spa/spa.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/world/colliders.h"
#include "platform/world/sprite_renderer.h"

namespace zentle::spa {

/// The attention pulse: marks the tool (or holder) to take next.
inline void pulse(Object* o) {
    if (o) tween::scale(o, Vec3{1.1f, 1.1f, 1.1f}, 1).ease("linear").loop(LoopType::PingPong);
}

/// Switches a tool's dragging on or off.
inline void setDragging(Object* o, bool on) {
    if (!o) return;
    if (auto* m = o->get<ObjectMovement>()) m->setEnabled(on);
}

inline void setCollider(Object* o, bool on) {
    if (!o) return;
    if (auto* c = o->get<Collider2D>()) c->setEnabled(on);
}

inline void setSpriteColor(Object* o, Color c) {
    if (!o) return;
    if (auto* s = o->get<SpriteRenderer>()) s->color = c;
}

inline void setActive(Object* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace zentle::spa
