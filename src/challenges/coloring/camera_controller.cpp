/*
 * Turns fingers and the mouse wheel into an orthographic size (lerpZoom) and a picture position
 * (lerpPan), which Update then writes to camera and canvas. The limits are four screen points
 * recorded on the first Update and converted to world space each frame, so they follow the zoom. A
 * drag step that would uncover the frame is refused for that axis; a zoom is applied first and
 * lerpPan corrected afterwards. Code that moves the view by other means has to set both values
 * too, or the next touch brings the old ones back.
 */
#include "challenges/coloring/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "challenges/coloring/coloring_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui/event_system.h"
#include "platform/world/camera.h"
#include "state/global_values.h"

namespace zentle {

void CameraController::Start() {
    if (Object* b = Bounds.get()) {
        // The order of the children matters: bottom-left, upper-left, upper-right, bottom-right,
        // the same order takeFrame uses for m_frame.
        if (b->childCount() > 0) ScreenBottomLeft.reset(b->child(0));
        if (b->childCount() > 1) ScreenUpperLeft.reset(b->child(1));
        if (b->childCount() > 2) ScreenUpperRight.reset(b->child(2));
        if (b->childCount() > 3) ScreenBottomRight.reset(b->child(3));
    }
    if (SceneManager::activeSceneName() == "Learning") {
        vertixVal = 250;
        maxZoom = 500;
    }
    if (Engine* e = Engine::current())
        if (Object* o = e->findWithTag("ColoringManager")) script.reset(o->get<ColoringManager>());
    Camera* cam = get<Camera>();
    if (!cam) cam = Camera::main();
    if (DrawingCanvas) lerpPan = CamDefaultPos = DrawingCanvas->position();
    if (cam) {
        cameraPan = cam->object().position();
        cam->orthographicSize = lerpZoom;
    }
}

// The frame stays where the picture's corners are when the scene starts. Taken on the first frame,
// once the canvas has put its corner markers in place.
void CameraController::takeFrame(Camera& cam) {
    // Set before the corners are read, so this runs once even if ScaleAble or a corner is missing;
    // such a corner keeps its old m_frame entry.
    m_frameTaken = true;
    Object* marker[4] = {ScreenBottomLeft.get(), ScreenUpperLeft.get(), ScreenUpperRight.get(), ScreenBottomRight.get()};
    for (int k = 0; k < 4; ++k) {
        Object* corner = ScaleAble ? ScaleAble->child(static_cast<size_t>(k)) : nullptr;
        if (!corner) continue;
        const Vec3 s = cam.worldToScreenPoint(corner->position());
        m_frame[k] = {s.x, s.y};
        if (marker[k]) marker[k]->setPosition({s.x, s.y, 0});
    }
}

void CameraController::defaultPosAssigner() {
    lerpZoom = 1200;
    lerpPan = {0, 0, 0};
    if (Camera* cam = Camera::main()) cam->orthographicSize = lerpZoom;
    if (DrawingCanvas) DrawingCanvas->setPosition(lerpPan);
}

// Pulls the picture back over the frame after a zoom, one edge at a time.
void CameraController::keepOverFrame() {
    const float V = static_cast<float>(vertixVal);
    // Example with V 500: at lerpPan.x 100 the right edge is at 600; if the frame reaches 650, the
    // picture moves right by 50 to 150.
    if (CamLowerRight.x > lerpPan.x + V) lerpPan.x += std::fabs(std::fabs(lerpPan.x + V) - std::fabs(CamLowerRight.x));
    if (CamLowerLeft.x < lerpPan.x - V) lerpPan.x -= std::fabs(std::fabs(lerpPan.x - V) - std::fabs(CamLowerLeft.x));
    if (CamUpperRight.y > lerpPan.y + V) lerpPan.y += std::fabs(std::fabs(lerpPan.y + V) - std::fabs(CamUpperRight.y));
    if (CamLowerLeft.y < lerpPan.y - V) lerpPan.y -= std::fabs(std::fabs(lerpPan.y - V) - std::fabs(CamLowerLeft.y));
}

void CameraController::Update() {
    m_touches.update();
    Camera* cam = get<Camera>();
    if (!cam) cam = Camera::main();
    if (!cam) return;
    if (!m_frameTaken) takeFrame(*cam);
    auto world = [&](Vec2 s) { return cam->screenToWorldPoint({s.x, s.y, 0}); };
    CamLowerLeft = world(m_frame[0]);
    CamUpperLeft = world(m_frame[1]);
    CamUpperRight = world(m_frame[2]);
    CamLowerRight = world(m_frame[3]);
    cameraPan = cam->object().position();
    const float V = static_cast<float>(vertixVal);

    const auto& touches = m_touches.touches();
    bool apply = false;
    // The wheel counts only while no finger is down. A wheel value of 1 takes lerpZoom from 1000
    // to 940 with the default step, and a smaller size shows the picture larger.
    if (const float wheel = Input::wheelDelta(); wheel != 0 && touches.empty()) {
        lerpZoom = std::clamp(lerpZoom - wheel * wheelStep, 50.f, static_cast<float>(maxZoom));
        keepOverFrame();
        apply = true;
    } else if (!touches.empty()) {
        apply = true;
        auto* es = Engine::current() ? Engine::current()->findSystem<EventSystem>() : nullptr;
        const bool uiSelected = es && es->currentSelected();
        const Touch& t0 = touches[0];
        const bool moved0 = t0.delta.x != 0 || t0.delta.y != 0;
        if (touches.size() == 1 && !uiSelected && moved0 && GlobalValues::canMove) {
            Vec3 p = world(t0.position);
            p.z = 0;
            // The first moving frame of a drag just records where the finger is; otherwise the
            // picture would jump by the distance from the previous drag's last point.
            if ((t0.phase == TouchPhase::Moved || t0.phase == TouchPhase::Stationary) && firsttime) {
                firsttime = false;
                LastPos = p;
            } else {
                const float dx = p.x - LastPos.x, dy = p.y - LastPos.y;
                // Example: V 500, lerpPan.x 0 and a frame from -400 to 400. A step of 80 puts the
                // left edge at -420 and is taken; 120 would put it at -380, inside the frame, and
                // is dropped whole.
                if (lerpPan.x + dx + V >= CamLowerRight.x && lerpPan.x + dx - V <= CamLowerLeft.x) lerpPan.x += dx;
                if (lerpPan.y + dy + V >= CamUpperLeft.y && lerpPan.y + dy - V <= CamLowerLeft.y) lerpPan.y += dy;
                LastPos = p;
            }
        } else if (touches.size() == 2 && touches[0].delta.length() > 0 && touches[1].delta.length() > 0 &&
                   ((touches[0].delta.x > 0 && touches[1].delta.x < 0) || (touches[0].delta.x < 0 && touches[1].delta.x > 0) ||
                    (touches[0].delta.y > 0 && touches[1].delta.y < 0) || (touches[0].delta.y < 0 && touches[1].delta.y > 0))) {
            firsttime = true;
            const Touch& a = touches[0];
            const Touch& b = touches[1];
            // Subtracting the deltas gives the finger distance one frame ago. If it grew from 300
            // to 340, lerpZoom falls by 40, which zooms in.
            const float previous = Vec2::distance(a.position - a.delta, b.position - b.delta);
            const float current = Vec2::distance(a.position, b.position);
            lerpZoom = std::clamp(lerpZoom + previous - current, 50.f, static_cast<float>(maxZoom));
            keepOverFrame();
        } else if (!(touches.size() == 1 && t0.phase == TouchPhase::Stationary)) {
            // A lift, a new finger or anything but a pinch starts the next drag afresh. A finger
            // held still for a frame is still the same drag: a real mouse moves only every few
            // frames.
            firsttime = true;
        }
    }
    // Without input nothing is written, so an animation of the camera or the picture can run
    // undisturbed.
    if (apply) {
        cam->orthographicSize = lerpZoom;
        if (DrawingCanvas) DrawingCanvas->setPosition(lerpPan);
    }
    if (Object* p = pencil.get()) {
        // Grows with the visible area, so the pencil does not shrink away when zoomed out: size
        // 1000 gives a scale near 62, size 50 near 5.
        const float s = lerpZoom / 16.67f + 2;
        p->setLocalScale({s, s, s});
    }
}

void CameraController::bind(Binder<CameraController>& b) {
    b.field("vertixVal", &CameraController::vertixVal)
        .field("maxZoom", &CameraController::maxZoom)
        .field("lerpZoom", &CameraController::lerpZoom)
        .field("DrawingCanvas", &CameraController::DrawingCanvas)
        .field("ScaleAble", &CameraController::ScaleAble)
        .field("Bounds", &CameraController::Bounds)
        .field("pencil", &CameraController::pencil)
        .field("wheelStep", &CameraController::wheelStep)
        .op("defaultPosAssigner", &CameraController::defaultPosAssigner);
}

ZENTLE_COMPONENT(CameraController)

}  // namespace zentle
