/*
 * Runs tweens from a pool of reusable slots. add() fills a slot; once per frame afterUpdate()
 * counts down its delay, has begin() read the start value and end rival tweens, has apply() write
 * the pose, then runs callbacks and ends or restarts the swing. An id pairs a slot with its
 * generation, so ids from an earlier use of the slot no longer match. Callbacks may add or stop
 * tweens, which can move the records or free slots, so a record must be looked up again after one
 * has run.
 */
#include <cmath>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/idle.h"
#include "platform/object.h"
#include "platform/time.h"
#include "platform/tween_system.h"

namespace zentle {

TweenSystem& tweens() { return Engine::get().system<TweenSystem>(); }

void TweenCall::run() const {
    if (!set) return;
    if (fn) { fn(); return; }
    if (Component* c = component.get()) c->call(op, arg);
    else if (Object* o = object.get()) o->sendMessage(op, arg);
}

// A named operation receives the produced number here; the stored arg is not used.
void TweenCall::run(float v) const {
    if (!set) return;
    if (fnValue) { fnValue(v); return; }
    if (Component* c = component.get()) c->call(op, Value(v));
    else if (Object* o = object.get()) o->sendMessage(op, Value(v));
}

TweenSystem::TweenSystem() { m_slots.reserve(256); }

TweenId TweenSystem::add(Object* o, TweenProp prop, uint8_t axes, Vec3 to, float seconds) {
    uint32_t i;
    if (!m_free.empty()) {
        i = m_free.back();
        m_free.pop_back();
    } else {
        i = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    TweenRec& r = m_slots[i];
    // Saved across the wipe below: a generation that started again from 0 could make old ids match
    // the new tween.
    const uint32_t gen = r.generation;
    r = TweenRec{};
    r.generation = gen;
    r.alive = true;
    r.prop = prop;
    r.axes = axes;
    r.to = to;
    r.duration = std::max(0.0f, seconds);
    r.target.reset(o);
    r.createdFrame = Time::frameCount();
    r.seq = ++m_seq;
    r.rng = 0x9E3779B9u ^ (i * 2654435761u) ^ gen;
    // random11() maps a state of 0 to 0, so a shake seeded with it would get -1 on every draw.
    if (r.rng == 0) r.rng = 1;
    ++m_alive;
    return idOf(i, gen);
}

// An id with high word 3 and low word 6 means generation 3 of slot 5. The pointer holds only until
// add() next grows m_slots.
TweenRec* TweenSystem::find(TweenId id) {
    if (!id) return nullptr;
    const uint32_t index = static_cast<uint32_t>(id.value & 0xffffffffu) - 1;
    const uint32_t gen = static_cast<uint32_t>(id.value >> 32);
    if (index >= m_slots.size()) return nullptr;
    TweenRec& r = m_slots[index];
    return (r.alive && r.generation == gen) ? &r : nullptr;
}

// Raising the generation makes existing ids stale. The alive test keeps a slot from entering the
// free list twice, which would hand it to two tweens.
void TweenSystem::kill(uint32_t i) {
    TweenRec& r = m_slots[i];
    if (!r.alive) return;
    r.alive = false;
    ++r.generation;
    r.target.reset();
    r.calls.reset();
    m_free.push_back(i);
    --m_alive;
}

// World and local moves count as one family, so moveX (1) and moveLocal (7) overlap in 1 & 7 = 1,
// while moveX and moveY give 1 & 2 = 0. Punches and shakes reach the default case, where the same
// kind is enough.
bool TweenSystem::conflicts(const TweenRec& a, const TweenRec& b) const {
    auto family = [](TweenProp p) { return p == TweenProp::LocalPosition ? TweenProp::Position : p; };
    if (family(a.prop) != family(b.prop)) return false;
    switch (family(a.prop)) {
        case TweenProp::Position:
        case TweenProp::Rotation:
        case TweenProp::Scale: return (a.axes & b.axes) != 0;
        case TweenProp::Value: {
            const TweenCall* ua = a.calls ? &a.calls->update : nullptr;
            const TweenCall* ub = b.calls ? &b.calls->update : nullptr;
            return ua && ub && ua->hasOp() && ub->hasOp() && ua->op == ub->op;
        }
        default: return true;
    }
}

static Vec3 readProp(const Object& o, TweenProp p) {
    switch (p) {
        case TweenProp::Position: return o.position();
        case TweenProp::LocalPosition: return o.localPosition();
        case TweenProp::Rotation: return o.localEulerAngles();
        case TweenProp::Scale: return o.localScale();
        default: return {};
    }
}

// Needs a live target. Returns false when a newer tween that began this frame wins and this one is
// killed.
bool TweenSystem::begin(uint32_t i) {
    TweenRec& r = m_slots[i];
    r.begun = true;
    r.beganFrame = Time::frameCount();
    Object* o = r.target.get();
    if (r.prop != TweenProp::Value) {
        r.from = readProp(*o, r.prop);
        // Single-axis tweens keep the other axes' targets at the start, for overlapping reads.
        for (int a = 0; a < 3; ++a)
            if (!(r.axes & (1 << a))) r.to[a] = r.from[a];
    }
    for (uint32_t j = 0; j < m_slots.size(); ++j) {
        if (j == i) continue;
        TweenRec& other = m_slots[j];
        if (!other.alive || !other.begun || other.target.rawUnchecked() != o || !conflicts(r, other)) continue;
        // Of two that begin in the same frame the newer one wins, whatever order their slots are in.
        if (other.beganFrame == r.beganFrame && other.seq > r.seq) {
            // Say slot 3 holds seq 12 and slot 9 holds seq 10. Slot 3 begins first; when slot 9
            // begins it finds the higher seq and gives way.
            kill(i);
            return false;
        }
        kill(j);
    }
    if (r.calls && r.calls->start.set) {
        // Held: the callback may stop this tween, which lets go of its callbacks.
        std::shared_ptr<TweenCallbacks> calls = r.calls;
        // The callback may add tweens and so move the records: r must not be used after this call.
        calls->start.run();
    }
    return true;
}

static float random11(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The low 24 bits give 0..2 before the subtraction: 0 becomes -1, 0x800000 becomes 0, and
    // 0xffffff lands just below 1.
    return static_cast<float>(s & 0xffffff) / static_cast<float>(0x800000) - 1.0f;
}

void TweenSystem::apply(TweenRec& r, float t) {
    Object* o = r.target.rawUnchecked();
    switch (r.prop) {
        case TweenProp::Position:
        case TweenProp::LocalPosition:
        case TweenProp::Rotation:
        case TweenProp::Scale: {
            // A partial mask starts from the current value, so the other axes keep what other
            // tweens or game code gave them.
            Vec3 v = r.axes == 7 ? Vec3{} : readProp(*o, r.prop);
            for (int a = 0; a < 3; ++a)
                if (r.axes & (1 << a)) v[a] = ::zentle::ease(r.ease, r.from[a], r.to[a], t);
            if (r.prop == TweenProp::Position) o->setPosition(v);
            else if (r.prop == TweenProp::LocalPosition) o->setLocalPosition(v);
            else if (r.prop == TweenProp::Rotation) o->setLocalEulerAngles(v);
            else o->setLocalScale(v);
            break;
        }
        case TweenProp::Value: break;
        case TweenProp::PunchPosition:
        case TweenProp::PunchScale:
        case TweenProp::ShakePosition:
        case TweenProp::ShakeRotation: {
            Vec3 off;
            if (r.prop == TweenProp::PunchPosition || r.prop == TweenProp::PunchScale) {
                off = r.to * punchCurve(t);
            } else if (t < 1) {
                const float fade = 1 - t;
                off = {r.to.x * random11(r.rng) * fade, r.to.y * random11(r.rng) * fade, r.to.z * random11(r.rng) * fade};
            }
            // Only the change in offset is added, so other motion survives: with a last offset of
            // 4 and a new one of 1, the property moves by -3 from wherever it is now.
            const Vec3 delta = off - r.lastOffset;
            r.lastOffset = off;
            if (r.prop == TweenProp::PunchScale) o->setLocalScale(o->localScale() + delta);
            else if (r.prop == TweenProp::ShakeRotation) o->setLocalEulerAngles(o->localEulerAngles() + delta);
            else o->setLocalPosition(o->localPosition() + delta);
            break;
        }
    }
}

void TweenSystem::afterUpdate() {
    const long frame = Time::frameCount();
    const float scaledDt = Time::deltaTime(), realDt = Time::unscaledDeltaTime();
    // Tweens made by callbacks during this pass land past n (or in freed slots, where their
    // creation frame keeps them waiting until the next frame).
    const uint32_t n = static_cast<uint32_t>(m_slots.size());
    for (uint32_t i = 0; i < n; ++i) {
        if (!m_slots[i].alive || m_slots[i].createdFrame == frame) continue;
        Object* o = m_slots[i].target.get();
        if (!o) { kill(i); continue; }
        if (m_slots[i].paused || !o->activeInHierarchy()) continue;
        const uint32_t gen = m_slots[i].generation;
        float dt = m_slots[i].ignoreTimeScale ? realDt : scaledDt;
        if (!m_slots[i].begun) {
            m_slots[i].delayLeft -= dt;
            if (m_slots[i].delayLeft > 0) continue;
            // Time left over after the delay goes into the motion: 0.010 s of delay and a 0.016 s
            // frame start the tween 0.006 s in.
            dt = -m_slots[i].delayLeft;
            m_slots[i].delayLeft = 0;
            if (!begin(i)) continue;
            // The start callback may have stopped this tween, let the slot be reused or destroyed
            // the object, which apply() dereferences unchecked.
            if (!m_slots[i].alive || m_slots[i].generation != gen || !m_slots[i].target) continue;
        }
        TweenRec* r = &m_slots[i];
        // Nobody is playing: an endless loop holds the pose it is in until the next input.
        if (r->loop != LoopType::None && r->ambient && !r->stopAfterSwing && Idle::resting()) continue;
        r->elapsed += dt;
        // The tolerance absorbs float rounding in the summed steps. A duration of 0 counts as done
        // here, so the division below is not reached with it.
        const bool swingDone = r->elapsed >= r->duration - 1e-6f;
        const float p = swingDone ? 1.0f : r->elapsed / r->duration;
        const float t = r->reverse ? 1 - p : p;
        apply(*r, t);
        if (r->calls && r->calls->update.set) {
            const float v = r->prop == TweenProp::Value ? ::zentle::ease(r->ease, r->fromF, r->toF, t)
                                                        : ::zentle::ease(r->ease, 0.0f, 1.0f, t);
            std::shared_ptr<TweenCallbacks> calls = r->calls;
            calls->update.run(v);
            if (!m_slots[i].alive || m_slots[i].generation != gen) continue;
            r = &m_slots[i];
        }
        if (!swingDone) continue;
        if (r->loop == LoopType::None || r->stopAfterSwing) {
            // The callbacks are moved out because kill() drops them. Killing first means the
            // complete callback sees the tween as ended and can start another, even in the same
            // slot.
            std::shared_ptr<TweenCallbacks> calls = std::move(r->calls);
            kill(i);
            if (calls) calls->complete.run();
            continue;
        }
        // Keep the overshoot so that loops do not drift, but never skip a whole swing.
        r->elapsed = std::min(r->elapsed - r->duration, r->duration);
        // The tolerance can end a swing slightly early and leave a negative overshoot. Normally
        // 1.05 s of a 1 s swing carries over 0.05 s; 3.5 s is capped to 1 s.
        if (r->elapsed < 0) r->elapsed = 0;
        if (r->loop == LoopType::PingPong) r->reverse = !r->reverse;
        else r->lastOffset = {};  // punches and shakes end at zero offset: start afresh
    }
}

}  // namespace zentle
