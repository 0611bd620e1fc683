#pragma once
// CameraController: pinch to zoom and drag to move the picture in the colouring scene. It zooms by
// changing the main camera's orthographic size and moves the picture (not the camera), always
// keeping the picture over the frame its corners covered on the screen when the scene started.
// Two fingers moving apart zoom in; one finger moves the picture while the zoom mode is on.
#include "challenges/coloring/touches.h"
#include "platform/component.h"
#include "platform/object.h"

namespace zentle {

class ColoringManager;
class Camera;

class CameraController : public Component {
public:
    bool firsttime = false;
    int vertixVal = 500;  // half the picture's width and height in world units
    int maxZoom = 1000;
    Ref<Transform> ScreenBottomLeft, ScreenUpperLeft, ScreenUpperRight, ScreenBottomRight;
    Vec3 CamLowerLeft, CamUpperLeft, CamUpperRight, CamLowerRight;
    Vec3 cameraPan, CamDefaultPos;
    Ref<ColoringManager> script;
    float lerpZoom = 1000;
    Vec3 lerpPan;
    Vec3 LastPos;
    Ref<Transform> DrawingCanvas, ScaleAble, Bounds, pencil;
    /// Orthographic-size change per wheel notch (the desktop's stand-in for a pinch).
    float wheelStep = 60;

    void defaultPosAssigner();
    /// The frame's corners on the screen (canvas units): bottom-left, upper-left, upper-right,
    /// bottom-right.
    Vec2 frameCorner(int k) const { return m_frame[k]; }

    void Start() override;
    void Update() override;
    static void bind(Binder<CameraController>& b);

private:
    void keepOverFrame();
    void takeFrame(Camera& cam);
    bool m_frameTaken = false;
    TouchTracker m_touches;
    Vec2 m_frame[4];
};

}  // namespace zentle
