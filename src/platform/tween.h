#pragma once
// Tweens: timed changes of an object's position (world or local, all axes or one), local Euler
// angles, local scale, or a plain number handed to an update callback; punches and shakes.
//
//   tween::move(obj, to, 2.0f).ease("spring").onComplete(this, "itemsAnimation");
//   tween::value(obj, 0.0f, 0.75f, 0.5f).onUpdate(this, "ProgressFillAnim");
//
// Rules:
// - A builder call registers the tween at once; the chained setters adjust it (they do nothing
//   once it has ended). Defaults: 1 s, no delay, "easeOutExpo", no loop, game (scaled) time.
// - Tweens advance in the engine's afterUpdate phase (after every Update, before LateUpdate),
//   starting with the frame after the one they were made in.
// - A tween begins when its delay is over: it then reads the property's current value as its
//   start, calls onStart, and stops the running tweens that conflict with it (the newer one
//   replaces the older when it begins, not when it is made). Conflicts, on the same object:
//   position tweens (world or local) whose axes overlap (move = x, y, z; moveX = x ...);
//   rotation tweens with overlapping axes; scale tweens with overlapping axes; each punch and
//   shake kind with its own kind; value tweens only when they name the same onUpdate operation.
//   Tweens still waiting out their delay are never replaced.
// - Loop::Loop restarts from the start value; PingPong swings forward then back, endlessly.
//   Endless loops are ambient: while the game is idle (platform/idle.h) they hold the pose they
//   are in, and carry on from it with the next input.
//   setLoopNone lets the current swing finish, then the tween ends where that swing ends.
// - onComplete runs once, when the tween ends by itself (never for stopped tweens, never per
//   loop); onUpdate runs every frame the tween moves, with the number it produced (value
//   tweens) or the eased progress 0..1 (other kinds).
// - Callbacks that name a component call its operation by name; a component or object that is
//   gone is skipped. A tween whose object is destroyed simply ends, with no callbacks. Tweens of
//   an inactive object wait until it is active again. Callbacks may start and stop tweens.
// - Punches and shakes ignore the ease curve and add their offset to the property, so they
//   combine with a move or scale tween running at the same time; they end at offset zero.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ease.h"
#include "platform/math.h"
#include "platform/value.h"

namespace zentle {

class Component;
class Object;

enum class LoopType { None, Loop, PingPong };

/// Names one tween; stale once it has ended (queries then say not running).
struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

namespace tween {

/// Adjusts a registered tween. Cheap to copy; holds only the id.
class Builder {
public:
    explicit Builder(TweenId id = {}) : m_id(id) {}

    Builder& time(float seconds);
    Builder& delay(float seconds);
    Builder& ease(const std::string& name);  // unknown names log a line and use easeOutExpo
    Builder& ease(EaseType type);
    Builder& loop(LoopType type);
    Builder& ignoreTimeScale(bool on = true);
    /// An endless loop is ambient unless told otherwise: ambient(false) keeps it moving while the
    /// game is idle (a guide for a player who does not know what to do next).
    Builder& ambient(bool on);

    Builder& onStart(Component* target, const std::string& op, Value arg = {});
    Builder& onStart(Object* target, const std::string& op, Value arg = {});  // sendMessage
    Builder& onStart(std::function<void()> fn);
    Builder& onUpdate(Component* target, const std::string& op);
    Builder& onUpdate(Object* target, const std::string& op);
    Builder& onUpdate(std::function<void(float)> fn);
    Builder& onComplete(Component* target, const std::string& op, Value arg = {});
    Builder& onComplete(Object* target, const std::string& op, Value arg = {});
    Builder& onComplete(std::function<void()> fn);

    TweenId id() const { return m_id; }
    operator TweenId() const { return m_id; }

private:
    TweenId m_id;
};

// Positions. `move` works in world space, `moveLocal` in the parent's space.
Builder move(Object* o, Vec3 to, float seconds = 1.0f);
Builder moveLocal(Object* o, Vec3 to, float seconds = 1.0f);
Builder moveX(Object* o, float x, float seconds = 1.0f);
Builder moveY(Object* o, float y, float seconds = 1.0f);
Builder moveZ(Object* o, float z, float seconds = 1.0f);
Builder moveLocalX(Object* o, float x, float seconds = 1.0f);
Builder moveLocalY(Object* o, float y, float seconds = 1.0f);
Builder moveLocalZ(Object* o, float z, float seconds = 1.0f);
/// Local Euler angles in degrees, each axis eased on its own (no shortest-path wrapping).
Builder rotate(Object* o, Vec3 eulerTo, float seconds = 1.0f);
Builder rotateZ(Object* o, float z, float seconds = 1.0f);
/// Local scale.
Builder scale(Object* o, Vec3 to, float seconds = 1.0f);
Builder scale(Object* o, float uniform, float seconds = 1.0f);
Builder scaleX(Object* o, float x, float seconds = 1.0f);
Builder scaleY(Object* o, float y, float seconds = 1.0f);
/// A plain number from `from` to `to`, handed to onUpdate every frame; `o` only owns the tween
/// (it ends when o is destroyed, and stopAll(o) stops it).
Builder value(Object* o, float from, float to, float seconds = 1.0f);
/// Damped swings of the local position / local scale by up to `amount`, back to where they were.
Builder punchPosition(Object* o, Vec3 amount, float seconds = 1.0f);
Builder punchScale(Object* o, Vec3 amount, float seconds = 1.0f);
/// Random jitter of the local position / local Euler angles within +-amount, fading out.
Builder shakePosition(Object* o, Vec3 amount, float seconds = 1.0f);
Builder shakeRotation(Object* o, Vec3 amount, float seconds = 1.0f);

/// Ends tweens at once, without their complete callbacks.
void stop(TweenId id);
void stopAll(Object* o);
/// Paused tweens keep their progress (and their remaining delay).
void pause(Object* o);
void resume(Object* o);
void pause(TweenId id);
void resume(TweenId id);
/// Whether the object has a tween, waiting for its delay or moving (paused ones count).
bool isRunning(Object* o);
bool isRunning(TweenId id);
/// Looping tweens of the object (or that one) end after their current swing.
void setLoopNone(Object* o);
void setLoopNone(TweenId id);
/// How many tweens exist (waiting or moving), for tests and benchmarks.
int count();

}  // namespace tween
}  // namespace zentle
