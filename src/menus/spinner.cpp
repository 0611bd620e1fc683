/*
 * Each frame adds the rate times the frame time to an angle copied from the object in Start and
 * writes all three angles back, so a rotation set elsewhere afterwards is overwritten. Idle frames
 * add nothing.
 */
#include "menus/spinner.h"

#include "platform/idle.h"
#include "platform/object.h"
#include "platform/time.h"

namespace zentle {

void Rotate::Start() { eulerAngles = object().localEulerAngles(); }

void Rotate::Update() {
    if (Idle::resting()) return;  // nobody playing: it holds where it is
    eulerAngles.y += kDegreesPerSecond * Time::deltaTime();
    object().setLocalEulerAngles(eulerAngles);
}

void RotateSelf::Start() { eulerAngles = object().localEulerAngles(); }

void RotateSelf::Update() {
    if (Idle::resting()) return;
    eulerAngles.z += kDegreesPerSecond * Time::deltaTime();
    object().setLocalEulerAngles(eulerAngles);
}

ZENTLE_COMPONENT(Rotate)
ZENTLE_COMPONENT(RotateSelf)

}  // namespace zentle
