#pragma once
// CheckerTime: a sensor just ahead of the runner. It tells the controller whether an obstacle is
// coming up, so the world never changes speed while the player is lining up a jump.
#include "platform/component.h"

namespace zentle {

class CheckerTime : public Component {
public:
    /// Outside every zone whose collider name contains "CheckerTime".
    bool isOut = true;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    static void bind(Binder<CheckerTime>& b);
};

}  // namespace zentle
