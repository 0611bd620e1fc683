#pragma once
// Constant spinners. Rotate turns the object about its vertical axis at 100 degrees a second,
// RotateSelf in the screen plane at 40 degrees a second, both from the object's own angles.
// Ambient: while the game is idle (platform/idle.h) they hold where they are.
#include "platform/component.h"
#include "platform/math.h"

namespace zentle {

class Rotate : public Component {
public:
    static constexpr float kDegreesPerSecond = 100;
    Vec3 eulerAngles;

    void Start() override;
    void Update() override;
};

class RotateSelf : public Component {
public:
    static constexpr float kDegreesPerSecond = 40;
    Vec3 eulerAngles;

    void Start() override;
    void Update() override;
};

}  // namespace zentle
