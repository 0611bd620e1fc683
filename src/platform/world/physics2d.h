#pragma once
// The 2D physics world (Box2D underneath) and its queries.
//
// Two spaces are simulated side by side and never touch: world objects, where one world unit is
// one metre, and objects under a screen canvas, measured in canvas pixels at 100 pixels to the
// metre (so a falling button drops 981 px/s^2 and Box2D keeps its comfortable sizes). A body
// picks its space when it is created, from whether its object sits under a CanvasRoot.
//
// Each fixed step (the engine's fixedStep phase):
//   1. objects -> bodies: shapes rebuilt if their size, offset, trigger flag or scale changed;
//      every body whose object was moved by game code (tweens too) is moved there;
//   2. the simulation advances one fixed step;
//   3. bodies -> objects for dynamic and kinematic bodies;
//   4. trigger overlaps are found (any trigger against any collider of another body, whatever
//      the body types) and compared with the previous step;
//   5. events go out, after the step, so handlers may move, disable or destroy anything:
//      OnCollisionEnter2D for new solid contacts, then OnTriggerExit2D for ended overlaps (so a
//      sensor passing from one zone into the next ends up inside), OnTriggerEnter2D for new ones,
//      OnTriggerStay2D for overlaps that were there the step before too (not on the entering
//      step). Each goes to every component of both objects, enabled or not, with the other
//      collider; objects of a scene being unloaded get none.
// A collider that leaves the simulation (disabled, destroyed, object deactivated, body not
// simulated) ends its overlaps with OnTriggerExit2D right away.
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/system.h"
#include "platform/world/colliders.h"
#include "platform/world/rigidbody.h"

namespace zentle {

class Physics2D {
public:
    /// World-space gravity in units (metres) per second squared; default (0, -9.81).
    static void setGravity(Vec2 g);
    static Vec2 gravity();
    /// The first collider (triggers included) of an object whose layer is in layerMask that
    /// contains the point; the point is a world position (canvas pixels for canvas objects).
    static Collider2D* overlapPoint(Vec2 worldPoint, int layerMask = -1);
    static std::vector<Collider2D*> overlapPointAll(Vec2 worldPoint, int layerMask = -1);
    /// Pushes every object's current transform to its body now (queries do this themselves).
    static void syncTransforms();
};

/// Pixels per metre for bodies of objects under a canvas.
constexpr float kCanvasPixelsPerMetre = 100.0f;

class Physics2DSystem : public System {
public:
    Physics2DSystem();
    ~Physics2DSystem() override;
    int order() const override { return -100; }
    void fixedStep() override;
    void sceneUnloading(Scene& s) override;

    void setGravity(Vec2 g);
    Vec2 gravity() const;
    Collider2D* overlapPoint(Vec2 p, int layerMask);
    void overlapPointAll(Vec2 p, int layerMask, std::vector<Collider2D*>& out);
    void syncTransforms();

    // Components call these.
    void addCollider(Collider2D* c);
    void removeCollider(Collider2D* c);
    void addBody(Rigidbody2D* rb);
    void removeBody(Rigidbody2D* rb);
    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zentle
