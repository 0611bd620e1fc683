#pragma once
// CameraShake: the main camera's jolt when the runner hits an obstacle. It counts frames, not
// seconds, so it plays out while the game clock is stopped for the death animation.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace zentle {

/// A rotation as a quaternion (x, y, z, w), the form the shake jitters.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static Quat fromEuler(Vec3 degrees);
    Vec3 toEuler() const;  // degrees; the quaternion need not be normalised
};

class CameraShake : public Component {
public:
    float shake_decay_start = 0.002f;
    float shake_intensity_start = 0.03f;
    float shake_decay = 0;
    float shake_intensity = 0;
    Vec3 originPosition;
    Quat originRotation;
    bool shaking = false;
    Ref<Object> transformAtOrigin;
    std::vector<Ref<Object>> gm;
    bool canQuit = false;

    /// Starts a shake from the current pose; a shake already running goes on as it is.
    void Shake();

    void Awake() override;
    void Update() override;
    static void bind(Binder<CameraShake>& b);
};

}  // namespace zentle
