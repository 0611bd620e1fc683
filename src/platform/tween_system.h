#pragma once
// The engine side of tweens (see tween.h for the rules). Private to the tween sources.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/system.h"
#include "platform/tween.h"

namespace zentle {

enum class TweenProp : uint8_t { Position, LocalPosition, Rotation, Scale, Value, PunchPosition, PunchScale, ShakePosition, ShakeRotation };

/// A callback naming a component's operation, an object's message, or a function.
struct TweenCall {
    Handle<Component> component;
    Handle<Object> object;
    std::string op;
    Value arg;
    std::function<void()> fn;
    std::function<void(float)> fnValue;
    bool set = false;
    bool hasOp() const { return set && !op.empty(); }
    void run() const;
    void run(float v) const;
};

struct TweenCallbacks {
    TweenCall start, update, complete;
};

struct TweenRec {
    uint32_t generation = 1;
    bool alive = false;
    bool begun = false, paused = false, ignoreTimeScale = false, reverse = false, stopAfterSwing = false;
    bool ambient = true;  // an endless loop that holds its pose while the game is idle
    TweenProp prop = TweenProp::Position;
    uint8_t axes = 7;  // bit 0 = x, 1 = y, 2 = z
    EaseType ease = EaseType::OutExpo;
    LoopType loop = LoopType::None;
    float duration = 1, delayLeft = 0, elapsed = 0;
    float fromF = 0, toF = 0;
    Vec3 from, to, lastOffset;
    uint32_t rng = 1;
    long createdFrame = 0, beganFrame = 0;
    uint64_t seq = 0;  // creation order
    Handle<Object> target;
    std::shared_ptr<TweenCallbacks> calls;  // only when a callback is set; held while one runs
};

class TweenSystem : public System {
public:
    TweenSystem();
    int order() const override { return 100; }
    void afterUpdate() override;

    TweenId add(Object* o, TweenProp prop, uint8_t axes, Vec3 to, float seconds);
    TweenRec* find(TweenId id);
    void kill(uint32_t index);
    template <class Fn> void forObject(Object* o, Fn fn) {
        for (uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].alive && m_slots[i].target.rawUnchecked() == o) fn(i, m_slots[i]);
    }
    int count() const { return m_alive; }
    static TweenId idOf(uint32_t index, uint32_t generation) {
        return TweenId{(static_cast<uint64_t>(generation) << 32) | (index + 1)};
    }

private:
    /// Returns false when the tween lost to a newer one that began in the same frame.
    bool begin(uint32_t i);
    void apply(TweenRec& r, float t);
    bool conflicts(const TweenRec& a, const TweenRec& b) const;

    std::vector<TweenRec> m_slots;
    std::vector<uint32_t> m_free;
    int m_alive = 0;
    uint64_t m_seq = 0;
};

/// The current engine's tween system (made on first use).
TweenSystem& tweens();

}  // namespace zentle
