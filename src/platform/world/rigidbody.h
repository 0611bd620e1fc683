#pragma once
// A 2D rigid body: makes its object's colliders move under gravity, forces and velocity.
//
// Dynamic bodies are moved by the simulation (the object follows after every fixed step, unless
// game code moved the object since, in which case the body jumps there). Kinematic bodies move
// only by their velocity or by game code moving the object; static ones only by game code.
// Rotation is about z only. Velocities are in world units per second of the body's space.
#include "platform/component.h"
#include "platform/math.h"

namespace zentle {

enum class BodyType { Dynamic, Kinematic, Static };
inline std::vector<const char*> zentleEnumNames(BodyType) { return {"Dynamic", "Kinematic", "Static"}; }

enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    /// Off: the body and its colliders leave the simulation (overlaps end) until it is on again.
    bool simulated = true;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degPerSecond);
    /// Force: applied over the next fixed step (units x kg / s^2). Impulse: changes the
    /// velocity at once (units x kg / s).
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    Vec2 position() const;

    void OnEnable() override;
    void OnDisable() override;
    static void bind(Binder<Rigidbody2D>& b);
};

}  // namespace zentle
