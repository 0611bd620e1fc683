// Tap-to-rotate pieces and drag-to-rotate crooked objects (declared in keys.h).
#include <cmath>

#include "level/game_controller.h"
#include "mechanics/drag_drop.h"
#include "mechanics/keys.h"
#include "services/sounds_manager.h"
#include "platform/input.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/world/camera.h"
#include "platform/world/physics2d.h"
#include "state/global_values.h"

namespace zentle {

namespace {
/// The z angle as the engine reports a rotation: 0 <= a < 360, whatever was written.
float readZ(const Object& o) {
    float z = std::fmod(o.localEulerAngles().z, 360.f);
    if (z < 0) z += 360.f;
    return z;
}

/// Truncated to whole degrees; a hair of rounding noise (29.9999) still reads as 30.
int wholeDegrees(float a) { return static_cast<int>(std::trunc(a + (a >= 0 ? 1e-3f : -1e-3f))); }

bool onCanvas(const Object& o) { return o.findInParent<Canvas>() != nullptr; }
}  // namespace

int shownAngle(const Object& piece) {
    int w = wholeDegrees(readZ(piece));
    if (w >= 181) w -= 360;
    return w;
}

// ---- ClickRotate ------------------------------------------------------------------------------

void ClickRotate::Awake() {
    gameController = findGameController();
    GameController* gc = gameController.get();
    if (gc && gc->ChildReference && object().isChildOf(gc->ChildReference.get())) child_Ref = gc->ChildReference->child(0);
    if (!child_Ref) child_Ref = object().parent();
    isCompleted = false;
}

bool ClickRotate::targetOf(const Object& piece, int& target) const {
    int index = -1;
    if (!parseItemNumber(piece.name, index) || index < 0 || static_cast<size_t>(index) >= Angles.size()) return false;
    target = Angles[static_cast<size_t>(index)];
    return true;
}

bool ClickRotate::allInPlace() const {
    Object* group = child_Ref.get();
    if (!group) return false;
    size_t inPlace = 0;
    const auto pieces = group->children();
    for (size_t i = 0; i < pieces.size(); ++i)
        if (i < Angles.size() && shownAngle(*pieces[i]) == Angles[i]) ++inPlace;
    return inPlace == pieces.size();
}

void ClickRotate::OnPointerClick(PointerEventData&) {
    if (isCompleted) return;
    if (auto* s = SoundsManager::controller.get()) s->PickSound();
    Angle = readZ(object()) + 30.f;
    object().setLocalEulerAngles({0, 0, Angle});
    if (Angle > 180) Angle -= 360;
    int target = 0;
    // A piece whose name is no index into Angles turns but never completes anything.
    if (!targetOf(object(), target) || target != wholeDegrees(Angle)) return;
    if (!allInPlace()) return;
    isCompleted = true;
    Invoke("completion", 1.f);
}

void ClickRotate::completion() {
    if (GameController* gc = gameController ? gameController.get() : findGameController()) gc->OnComplete();
}

void ClickRotate::SolvedLook() {
    Object* group = child_Ref ? child_Ref.get() : object().parent();
    if (!group) return;
    const auto pieces = group->children();
    for (size_t i = 0; i < pieces.size() && i < Angles.size(); ++i)
        pieces[i]->setLocalEulerAngles({0, 0, static_cast<float>(Angles[i])});
}

void ClickRotate::bind(Binder<ClickRotate>& b) {
    b.field("Angle", &ClickRotate::Angle)
        .field("Angles", &ClickRotate::Angles)
        .field("child_Ref", &ClickRotate::child_Ref)
        .op("completion", &ClickRotate::completion)
        .op("SolvedLook", &ClickRotate::SolvedLook);
}
ZENTLE_COMPONENT(ClickRotate)

// ---- RotateTest -------------------------------------------------------------------------------

void RotateTest::Awake() {
    if (Camera* c = Camera::main()) cam = &c->object();
    if (!col) col = get<Collider2D>();
    gameController = findGameController();
}

Vec2 RotateTest::pointerPoint(Vec2 canvasPoint) const {
    if (onCanvas(object())) return canvasPoint;
    Camera* c = cam ? cam->get<Camera>() : Camera::main();
    return c ? c->screenToWorldPoint({canvasPoint.x, canvasPoint.y, 0}).xy() : canvasPoint;
}

Vec3 RotateTest::screenPosition() const {
    if (onCanvas(object())) return object().position();
    Camera* c = cam ? cam->get<Camera>() : Camera::main();
    return c ? c->worldToScreenPoint(object().position()) : object().position();
}

bool RotateTest::underPointer(Vec2 worldPoint) const {
    return col && Physics2D::overlapPoint(worldPoint) == col.get();
}

void RotateTest::Update() {
    if (RotationSet) return;
    // Each change of the finger this frame, in order: a press and a lift can come in one frame.
    for (const PointerInput& p : Input::framePointers()) {
        if (p.finger != 0) continue;
        if (p.phase == PointerPhase::Down && underPointer(pointerPoint(p.position))) {
            m_pressed = true;
            screenPos = screenPosition();
            const Vec3 right = object().localToWorld().transformVector({1, 0, 0});
            initalAngle = (std::atan2(right.y, right.x) - std::atan2(p.position.y - screenPos.y, p.position.x - screenPos.x)) * kRad2Deg;
            // The turn of the press frame itself: the object keeps its angle.
            angle = std::atan2(p.position.y - screenPos.y, p.position.x - screenPos.x) * kRad2Deg;
            finalAngle = angle + initalAngle;
        } else if ((p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel) && m_pressed) {
            m_pressed = false;
            // The angle turned can run past a full turn when the finger circles the object
            // (its bearing jumps from +180 to -180): an object that looks upright is upright.
            if (std::fabs(std::remainder(finalAngle, 360.f)) <= 2.5f && !RotationSet) {
                RotationSet = true;
                tween::punchScale(&object(), {0.1f, 0.1f, 0.1f}, 1.f);
                Invoke("SetFrame", 0.5f);
                return;
            }
        }
    }
    if (!m_pressed || !Input::pointerHeld(0)) return;
    const Vec2 at = Input::pointerPosition(0);
    // Only while the finger is still on the object: leaving it stops the turning.
    if (!underPointer(pointerPoint(at))) return;
    angle = std::atan2(at.y - screenPos.y, at.x - screenPos.x) * kRad2Deg;
    finalAngle = angle + initalAngle;
    object().setEulerAngles({0, 0, finalAngle});
    currentAngle = {0, 0, finalAngle};
}

void RotateTest::SetFrame() {
    if (GameController* gc = gameController ? gameController.get() : findGameController()) gc->SetObjs(gc->Objcount + 1);
}

void RotateTest::SolvedLook() {
    object().setEulerAngles({0, 0, 0});
    RotationSet = true;
}

void RotateTest::bind(Binder<RotateTest>& b) {
    b.field("col", &RotateTest::col)
        .field("cam", &RotateTest::cam)
        .op("SetFrame", &RotateTest::SetFrame)
        .op("SolvedLook", &RotateTest::SolvedLook);
}
ZENTLE_COMPONENT(RotateTest)

}  // namespace zentle
