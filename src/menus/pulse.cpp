/*
 * Starts one endless tween when the component first runs; scaleMultiplier is handed over as the
 * target on each axis, without reading the object's own scale.
 */
#include "menus/pulse.h"

#include "platform/object.h"
#include "platform/tween.h"

namespace zentle {

void ScaleUpDown::Start() {
    tween::scale(&object(), Vec3{scaleMultiplier, scaleMultiplier, scaleMultiplier}, time)
        .ease("linear")
        .loop(LoopType::PingPong);
}

void ScaleUpDown::bind(Binder<ScaleUpDown>& b) {
    b.field("scaleMultiplier", &ScaleUpDown::scaleMultiplier).field("time", &ScaleUpDown::time);
}

ZENTLE_COMPONENT(ScaleUpDown)

}  // namespace zentle
