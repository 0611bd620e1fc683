/*
 * Registers tweens and adjusts them; the motion itself happens later, in the TweenSystem's
 * afterUpdate pass. The creating functions add a record to that system at once, and the chained
 * setters edit it. A Builder holds just the id, so each setter looks the record up again, and an
 * id that is stale or 0 makes it do nothing. Stopping, pausing and querying reach records the same
 * way, or through the object that owns them.
 */
#include "platform/tween.h"

#include "platform/component.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/tween_system.h"

namespace zentle::tween {
namespace {

// Bit a stands for component a of a Vec3: begin() and apply() test it with 1 << a. apply() also
// compares the mask with a literal 7, so kAll must keep that value.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kAll = 7;

// Without an object the Builder carries id 0, which find() rejects, so the rest of the chain has
// no effect and its callbacks never run.
Builder make(Object* o, TweenProp prop, uint8_t axes, Vec3 to, float seconds, const char* what) {
    if (!o) {
        Log::line(std::string("Tween ") + what + " has no object; nothing moves.");
        return Builder();
    }
    return Builder(tweens().add(o, prop, axes, to, seconds));
}

// Callback storage is allocated on first use. The slot is wiped before it is handed out because
// run() prefers a function to a component and a component to an object: a leftover from an earlier
// setter could win over the new target. So the last setter of each kind in a chain replaces the
// earlier ones.
TweenCall& callSlot(TweenRec& r, int which) {
    if (!r.calls) r.calls = std::make_shared<TweenCallbacks>();
    TweenCall& c = which == 0 ? r.calls->start : which == 1 ? r.calls->update : r.calls->complete;
    c = TweenCall{};
    c.set = true;
    return c;
}

}  // namespace

// A length of 0 or less ends the swing on the first frame it moves. Progress is elapsed /
// duration, so a change midway shifts the pose: 0.5 s into 1 s is 0.5, and after time(2) it is
// 0.25.
Builder& Builder::time(float seconds) {
    if (TweenRec* r = tweens().find(m_id)) r->duration = std::max(0.0f, seconds);
    return *this;
}

Builder& Builder::delay(float seconds) {
    if (TweenRec* r = tweens().find(m_id); r && !r->begun) r->delayLeft = std::max(0.0f, seconds);
    return *this;
}

Builder& Builder::ease(const std::string& name) {
    TweenRec* r = tweens().find(m_id);
    if (!r) return *this;
    bool ok = false;
    r->ease = easeByName(name, &ok);
    if (!ok) {
        Object* o = r->target.get();
        Log::line("Unknown ease curve \"" + name + "\" on a tween of \"" + (o ? o->path() : std::string("?")) +
                  "\"; using easeOutExpo.");
    }
    return *this;
}

Builder& Builder::ease(EaseType type) {
    if (TweenRec* r = tweens().find(m_id)) r->ease = type;
    return *this;
}

Builder& Builder::loop(LoopType type) {
    if (TweenRec* r = tweens().find(m_id)) r->loop = type;
    return *this;
}

Builder& Builder::ignoreTimeScale(bool on) {
    if (TweenRec* r = tweens().find(m_id)) r->ignoreTimeScale = on;
    return *this;
}

Builder& Builder::ambient(bool on) {
    if (TweenRec* r = tweens().find(m_id)) r->ambient = on;
    return *this;
}

// begin() runs once per tween, so a start call set after that is stored but not run.
Builder& Builder::onStart(Component* target, const std::string& op, Value arg) {
    if (TweenRec* r = tweens().find(m_id)) {
        TweenCall& c = callSlot(*r, 0);
        c.component.reset(target);
        c.op = op;
        c.arg = std::move(arg);
    }
    return *this;
}

Builder& Builder::onStart(Object* target, const std::string& op, Value arg) {
    if (TweenRec* r = tweens().find(m_id)) {
        TweenCall& c = callSlot(*r, 0);
        c.object.reset(target);
        c.op = op;
        c.arg = std::move(arg);
    }
    return *this;
}

Builder& Builder::onStart(std::function<void()> fn) {
    if (TweenRec* r = tweens().find(m_id)) callSlot(*r, 0).fn = std::move(fn);
    return *this;
}

// For value tweens the name also decides replacement: conflicts() compares op, so two on one
// object with the same op cannot both keep running.
Builder& Builder::onUpdate(Component* target, const std::string& op) {
    if (TweenRec* r = tweens().find(m_id)) {
        TweenCall& c = callSlot(*r, 1);
        c.component.reset(target);
        c.op = op;
    }
    return *this;
}

Builder& Builder::onUpdate(Object* target, const std::string& op) {
    if (TweenRec* r = tweens().find(m_id)) {
        TweenCall& c = callSlot(*r, 1);
        c.object.reset(target);
        c.op = op;
    }
    return *this;
}

Builder& Builder::onUpdate(std::function<void(float)> fn) {
    if (TweenRec* r = tweens().find(m_id)) callSlot(*r, 1).fnValue = std::move(fn);
    return *this;
}

Builder& Builder::onComplete(Component* target, const std::string& op, Value arg) {
    if (TweenRec* r = tweens().find(m_id)) {
        TweenCall& c = callSlot(*r, 2);
        c.component.reset(target);
        c.op = op;
        c.arg = std::move(arg);
    }
    return *this;
}

Builder& Builder::onComplete(Object* target, const std::string& op, Value arg) {
    if (TweenRec* r = tweens().find(m_id)) {
        TweenCall& c = callSlot(*r, 2);
        c.object.reset(target);
        c.op = op;
        c.arg = std::move(arg);
    }
    return *this;
}

Builder& Builder::onComplete(std::function<void()> fn) {
    if (TweenRec* r = tweens().find(m_id)) callSlot(*r, 2).fn = std::move(fn);
    return *this;
}

Builder move(Object* o, Vec3 to, float s) { return make(o, TweenProp::Position, kAll, to, s, "move"); }
Builder moveLocal(Object* o, Vec3 to, float s) { return make(o, TweenProp::LocalPosition, kAll, to, s, "moveLocal"); }
// The zeros are placeholders: begin() overwrites the unmasked axes with the object's current
// values.
Builder moveX(Object* o, float x, float s) { return make(o, TweenProp::Position, kX, {x, 0, 0}, s, "moveX"); }
Builder moveY(Object* o, float y, float s) { return make(o, TweenProp::Position, kY, {0, y, 0}, s, "moveY"); }
Builder moveZ(Object* o, float z, float s) { return make(o, TweenProp::Position, kZ, {0, 0, z}, s, "moveZ"); }
Builder moveLocalX(Object* o, float x, float s) { return make(o, TweenProp::LocalPosition, kX, {x, 0, 0}, s, "moveLocalX"); }
Builder moveLocalY(Object* o, float y, float s) { return make(o, TweenProp::LocalPosition, kY, {0, y, 0}, s, "moveLocalY"); }
Builder moveLocalZ(Object* o, float z, float s) { return make(o, TweenProp::LocalPosition, kZ, {0, 0, z}, s, "moveLocalZ"); }
Builder rotate(Object* o, Vec3 to, float s) { return make(o, TweenProp::Rotation, kAll, to, s, "rotate"); }
Builder rotateZ(Object* o, float z, float s) { return make(o, TweenProp::Rotation, kZ, {0, 0, z}, s, "rotateZ"); }
Builder scale(Object* o, Vec3 to, float s) { return make(o, TweenProp::Scale, kAll, to, s, "scale"); }
Builder scale(Object* o, float u, float s) { return make(o, TweenProp::Scale, kAll, {u, u, u}, s, "scale"); }
Builder scaleX(Object* o, float x, float s) { return make(o, TweenProp::Scale, kX, {x, 0, 0}, s, "scaleX"); }
Builder scaleY(Object* o, float y, float s) { return make(o, TweenProp::Scale, kY, {0, y, 0}, s, "scaleY"); }
Builder punchPosition(Object* o, Vec3 a, float s) { return make(o, TweenProp::PunchPosition, kAll, a, s, "punchPosition"); }
Builder punchScale(Object* o, Vec3 a, float s) { return make(o, TweenProp::PunchScale, kAll, a, s, "punchScale"); }
Builder shakePosition(Object* o, Vec3 a, float s) { return make(o, TweenProp::ShakePosition, kAll, a, s, "shakePosition"); }
Builder shakeRotation(Object* o, Vec3 a, float s) { return make(o, TweenProp::ShakeRotation, kAll, a, s, "shakeRotation"); }

// The plain numbers have their own fields, fromF and toF, filled in once the record exists. With a
// null o the id is 0 and nothing is stored.
Builder value(Object* o, float from, float to, float s) {
    Builder b = make(o, TweenProp::Value, 0, {}, s, "value");
    if (TweenRec* r = tweens().find(b.id())) {
        r->fromF = from;
        r->toF = to;
    }
    return b;
}

// The id's low 32 bits hold the slot index plus 1, so 6 means slot 5. find() must come first: it
// checks the generation, without which a stale id would kill the slot's next tween.
void stop(TweenId id) {
    TweenSystem& sys = tweens();
    if (sys.find(id)) sys.kill(static_cast<uint32_t>(id.value & 0xffffffffu) - 1);
}

void stopAll(Object* o) {
    if (!o) return;
    TweenSystem& sys = tweens();
    sys.forObject(o, [&](uint32_t i, TweenRec&) { sys.kill(i); });
}

// A paused tween that has begun can still be replaced by a conflicting one.
void pause(Object* o) {
    if (o) tweens().forObject(o, [](uint32_t, TweenRec& r) { r.paused = true; });
}

void resume(Object* o) {
    if (o) tweens().forObject(o, [](uint32_t, TweenRec& r) { r.paused = false; });
}

void pause(TweenId id) {
    if (TweenRec* r = tweens().find(id)) r->paused = true;
}

void resume(TweenId id) {
    if (TweenRec* r = tweens().find(id)) r->paused = false;
}

bool isRunning(Object* o) {
    if (!o) return false;
    bool any = false;
    tweens().forObject(o, [&](uint32_t, TweenRec& r) { any = any || r.target; });
    return any;
}

bool isRunning(TweenId id) {
    TweenRec* r = tweens().find(id);
    // A record outlives its destroyed object until the next afterUpdate() frees it, hence the test
    // of the target.
    return r && r->target;
}

// The loop type stays as it is, so a PingPong tween on its way back ends at its start value. The
// flag also lifts the idle hold, which lets the swing finish.
void setLoopNone(Object* o) {
    if (o) tweens().forObject(o, [](uint32_t, TweenRec& r) { r.stopAfterSwing = true; });
}

void setLoopNone(TweenId id) {
    if (TweenRec* r = tweens().find(id)) r->stopAfterSwing = true;
}

int count() { return tweens().count(); }

}  // namespace zentle::tween
