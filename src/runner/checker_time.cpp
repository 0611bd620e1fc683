/*
 * Keeps isOut in step with trigger events: entering a collider whose object's name contains
 * "CheckerTime" clears it, leaving one sets it, and other colliders are ignored.
 */
#include "runner/checker_time.h"

#include "platform/object.h"
#include "platform/world/colliders.h"

namespace zentle {
namespace {
bool isZone(Collider2D* c) { return c && c->object().name.find("CheckerTime") != std::string::npos; }
}  // namespace

void CheckerTime::OnTriggerEnter2D(Collider2D* other) {
    if (isZone(other)) isOut = false;
}

void CheckerTime::OnTriggerExit2D(Collider2D* other) {
    if (isZone(other)) isOut = true;
}

void CheckerTime::bind(Binder<CheckerTime>& b) { b.field("isOut", &CheckerTime::isOut); }

ZENTLE_COMPONENT(CheckerTime)

}  // namespace zentle
