#pragma once
// Orthographic cameras looking along +z at the world.
//
// A camera shows orthographicSize world units above and below its object's position and
// orthographicSize x aspect to either side, stretched over the whole 1080 x 1920 reference
// canvas (canvas units: origin bottom-left, y up; the camera centre is canvas (540, 960)).
// Cameras draw in ascending depth; the first one clears the frame with its background colour
// when its clearFlags is SolidColor. The camera's z rotation turns the view; its scale is ignored.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace zentle {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };
inline std::vector<const char*> zentleEnumNames(CameraClear) { return {"Skybox", "SolidColor", "Depth", "Nothing"}; }

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;

class Camera : public Component {
public:
    Camera();
    float orthographicSize = 5;
    float depth = 0;
    /// Bit mask of object layers the camera draws (and its ray casts hit); -1 = all.
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClear clearFlags = CameraClear::SolidColor;
    /// Width over height of the view; the reference canvas's by default.
    float aspect = kCanvasWidth / kCanvasHeight;

    /// World point to canvas units; z = distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// Canvas point to world; the input z is the distance in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// World space to canvas units (z: distance in front of the camera).
    Mat4 worldToCanvas() const;
    Mat4 canvasToWorld() const { return worldToCanvas().inverse(); }
    bool seesLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1; }

    /// The first active object tagged "MainCamera" that has an enabled Camera; null when none.
    /// Costs a look at each camera, not a walk of the object tree (unless several qualify).
    static Camera* main();
    /// Every active and enabled camera, in ascending depth (ties: the order they were enabled).
    static std::vector<Camera*> all();
    /// The same, into a caller's vector (no allocation once it has grown).
    static void all(std::vector<Camera*>& out);

    void OnEnable() override;
    void OnDisable() override;
    static void bind(Binder<Camera>& b);
};

}  // namespace zentle
