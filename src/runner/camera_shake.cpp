/*
 * Shakes the object by moving it to random poses around a saved one, with less reach on each
 * Update until the saved pose is put back. Shake stores the pose and loads the starting strength;
 * Update does nothing while shaking is false. Rotation goes from Euler degrees to a quaternion,
 * gets its four components jittered, and comes back through toEuler.
 */
#include "runner/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/random.h"
#include "platform/world/camera.h"

namespace zentle {
namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
// The runner's world is framed for a 5:8 view on every screen. On the 9:16 canvas that view is
// squeezed sideways, so the scene's "Stage" is widened by the same ratio (10:9) and the little
// world stays round.
constexpr float kRunnerAspect = 0.625f;
}  // namespace

// Z, then X, then Y (the engine's Euler order for the view: only z turns a 2D camera).
Quat Quat::fromEuler(Vec3 e) {
    // Half angles: a turn of 90 about z gives w = z = 0.707, which toEuler reads back as atan2(1,
    // 0), or 90 degrees.
    const float cx = std::cos(e.x * kDeg / 2), sx = std::sin(e.x * kDeg / 2);
    const float cy = std::cos(e.y * kDeg / 2), sy = std::sin(e.y * kDeg / 2);
    const float cz = std::cos(e.z * kDeg / 2), sz = std::sin(e.z * kDeg / 2);
    Quat q;
    q.w = cx * cy * cz + sx * sy * sz;
    q.x = sx * cy * cz - cx * sy * sz;
    q.y = cx * sy * cz + sx * cy * sz;
    q.z = cx * cy * sz - sx * sy * cz;
    return q;
}

Vec3 Quat::toEuler() const {
    // Jittered components no longer have unit length, and the formulas below hold only for a unit
    // quaternion.
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 0) return {0, 0, 0};
    const float qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sinX = std::clamp(2 * (qw * qx - qy * qz), -1.0f, 1.0f);
    Vec3 e;
    e.x = std::asin(sinX) / kDeg;
    e.y = std::atan2(2 * (qw * qy + qx * qz), 1 - 2 * (qx * qx + qy * qy)) / kDeg;
    e.z = std::atan2(2 * (qw * qz + qx * qy), 1 - 2 * (qx * qx + qz * qz)) / kDeg;
    return e;
}

void CameraShake::Awake() {
    canQuit = false;
    Camera* cam = get<Camera>();
    if (!cam) cam = Camera::main();
    if (cam) cam->aspect = kRunnerAspect;
    transformAtOrigin.reset(&object());
}

void CameraShake::Shake() {
    // A second call during a shake renews the strength but keeps the saved pose; saving again
    // would take a jittered pose as the resting one.
    if (!shaking) {
        originPosition = object().localPosition();
        originRotation = Quat::fromEuler(object().localEulerAngles());
    }
    shaking = true;
    shake_decay = shake_decay_start;
    shake_intensity = shake_intensity_start;
}

void CameraShake::Update() {
    if (!shaking) return;
    // With the defaults 0.03 and 0.002 the strength runs out after about 15 updates, and the next
    // one restores the pose. shake_decay must be positive for the shake to end.
    if (shake_intensity > 0) {
        object().setLocalPosition(originPosition + Random::insideUnitSphere() * shake_intensity);
        Quat q = originRotation;
        for (float* c : {&q.x, &q.y, &q.z, &q.w}) *c += Random::range(-shake_intensity, shake_intensity) * 0.2f;
        object().setLocalEulerAngles(q.toEuler());
        shake_intensity -= shake_decay;
    } else {
        shaking = false;
        object().setLocalPosition(originPosition);
        object().setLocalEulerAngles(originRotation.toEuler());
    }
}

void CameraShake::bind(Binder<CameraShake>& b) {
    b.field("shake_decay_start", &CameraShake::shake_decay_start)
        .field("shake_intensity_start", &CameraShake::shake_intensity_start)
        .field("shake_decay", &CameraShake::shake_decay)
        .field("shake_intensity", &CameraShake::shake_intensity)
        .field("originPosition", &CameraShake::originPosition)
        .field("shaking", &CameraShake::shaking)
        .field("transformAtOrigin", &CameraShake::transformAtOrigin)
        .field("gm", &CameraShake::gm)
        .field("canQuit", &CameraShake::canQuit)
        .op("Shake", &CameraShake::Shake);
}

ZENTLE_COMPONENT(CameraShake)

}  // namespace zentle
