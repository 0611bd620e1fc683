// The Animator component and the system that advances every enabled animator after Update.
#include "platform/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/drawable.h"
#include "platform/engine.h"
#include "platform/idle.h"
#include "platform/log.h"
#include "platform/time.h"

namespace zentle {

namespace {

// Holds a weak list of animators: OnEnable adds them, and entries go once their handle reads null.
// A disabled animator stays listed and is skipped.
class AnimationSystem : public System {
public:
    std::vector<Handle<Animator>> animators;
    void add(Animator* a) {
        // OnEnable runs again on every re-enable, and a second entry would advance the animator
        // twice a frame.
        if (std::find(animators.begin(), animators.end(), a) == animators.end()) animators.emplace_back(a);
    }
    void afterUpdate() override {
        std::erase_if(animators, [](const Handle<Animator>& h) { return !h; });
        // Events may enable or destroy animators: walk a copy, re-checking each.
        auto snap = animators;
        for (auto& h : snap)
            if (h && h->isActiveAndEnabled()) h->advance();
    }
};

// T may be an interface such as HasSprite, hence the dynamic_cast; components already destroyed
// are passed over.
template <class T>
T* firstOf(Object& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
}

// Interpolated numeric value of a track at time t.
Vec3 sampleNumeric(const AnimationTrack& tr, float t, int& count) {
    // The track must have at least one key, since front() is read unchecked. count tells the
    // caller how many components of the result were really given.
    const auto& k = tr.keys;
    count = k.front().count;
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) { count = k.back().count; return k.back().value; }
    // The two returns above leave t strictly between the first and last key, so both neighbours
    // exist. With keys at 0, 1 and 3 and t = 1.5, b is the key at 3, a the key at 1, and u = 0.25.
    auto it = std::upper_bound(k.begin(), k.end(), t, [](float x, const AnimationKey& key) { return x < key.time; });
    const AnimationKey& b = *it;
    const AnimationKey& a = *(it - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.f;
    // If only one of the two keys gave a z, the lower count makes the target keep its own z
    // instead of blending with an unset 0.
    count = std::min(a.count, b.count);
    return Vec3::lerp(a.value, b.value, u);
}

// Before the first key this still gives 0, so the first key also holds earlier: keys at 0.2 and
// 0.6 give 0 at t = 0.1 and 1 at t = 0.7.
int stepIndex(const AnimationTrack& tr, float t) {
    int idx = 0;
    for (size_t i = 0; i < tr.keys.size(); ++i)
        if (tr.keys[i].time <= t) idx = int(i);
    return idx;
}

}  // namespace

void AnimatorState::bind(Binder<AnimatorState>& b) {
    b.field("name", &AnimatorState::name)
        .field("clip", &AnimatorState::clip)
        .field("speed", &AnimatorState::speed)
        .field("next", &AnimatorState::next)
        .field("ambient", &AnimatorState::ambient);
}

void AnimatorTransition::bind(Binder<AnimatorTransition>& b) {
    b.field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to)
        .field("param", &AnimatorTransition::param)
        .field("value", &AnimatorTransition::value);
}

void Animator::bind(Binder<Animator>& b) {
    b.field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("transitions", &Animator::transitions)
        .field("speed", &Animator::speed)
        .field("updateMode", &Animator::updateMode);
    b.op("Play", &Animator::play).op("play", &Animator::play).op("SetSpeed", &Animator::setSpeed);
}
ZENTLE_COMPONENT(Animator)

const AnimationClip* Animator::clipOf(int i) {
    if (i < 0 || size_t(i) >= states.size()) return nullptr;
    // A changed number of states drops the loaded clips, as they are matched to states by index
    // alone.
    if (m_clips.size() != states.size()) {
        m_clips.assign(states.size(), nullptr);
        m_clipTried.assign(states.size(), false);
    }
    // The tried flag is set whether or not the load works, so a missing clip logs once and not on
    // every entry.
    if (!m_clipTried[size_t(i)]) {
        m_clipTried[size_t(i)] = true;
        if (!states[size_t(i)].clip.empty()) m_clips[size_t(i)] = AnimationClip::load(states[size_t(i)].clip);
        if (!m_clips[size_t(i)])
            Log::line("Animator on \"" + object().path() + "\": state \"" + states[size_t(i)].name + "\" has no clip \"" +
                      states[size_t(i)].clip + "\".");
    }
    return m_clips[size_t(i)].get();
}

// Never loads anything: it sees a clip only after enter() has called clipOf for that state.
const AnimationClip* Animator::currentClip() const {
    if (m_state < 0 || size_t(m_state) >= m_clips.size()) return nullptr;
    return m_clips[size_t(m_state)].get();
}

void Animator::enter(int i) {
    m_state = i;
    m_time = 0;
    m_freshPass = true;
    const AnimationClip* c = clipOf(i);
    // clipOf must run before this and before applyPose, which reads the clip through currentClip.
    // The -1 entries match no key index, so every stepped track is applied afresh.
    m_lastStep.assign(c ? c->tracks.size() : 0, -1);
    applyPose();
}

void Animator::play(const std::string& state) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) {
            enter(int(i));
            return;
        }
    Log::line("Animator on \"" + object().path() + "\" has no state \"" + state + "\".");
}

void Animator::setBool(const std::string& name, bool v) {
    for (auto& [n, b] : m_bools)
        if (n == name) { b = v; return; }
    m_bools.emplace_back(name, v);
}

bool Animator::getBool(const std::string& name) const {
    for (auto& [n, b] : m_bools)
        if (n == name) return b;
    // A parameter never set reads false, so a transition with value = false can fire without any
    // setBool call.
    return false;
}

std::string Animator::currentStateName() const {
    return m_state >= 0 && size_t(m_state) < states.size() ? states[size_t(m_state)].name : std::string();
}

float Animator::currentStateNormalizedTime(int) const {
    if (m_state < 0) return 0;
    const AnimationClip* c = currentClip();
    if (!c || c->length <= 0) return 1;
    return float(m_time / double(c->length));
}

bool Animator::isPlaying(const std::string& state) const {
    if (!isActiveAndEnabled() || currentStateName() != state) return false;
    const AnimationClip* c = currentClip();
    return c && (c->loop || m_time < double(c->length));
}

void Animator::OnEnable() {
    if (auto* e = Engine::current()) e->system<AnimationSystem>().add(this);
    if (states.empty()) return;
    int start = 0;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == defaultState) start = int(i);
    if (!defaultState.empty() && states[size_t(start)].name != defaultState)
        Log::line("Animator on \"" + object().path() + "\" has no state \"" + defaultState + "\"; playing \"" +
                  states[0].name + "\".");
    // With no default state named, or an unknown one, start is still 0 and the first state plays.
    enter(start);
}

void Animator::OnDisable() {
    m_bools.clear();
    // -1 makes advance() return at once until OnEnable enters a state again.
    m_state = -1;
}

// Times are seconds within one pass. The start is normally excluded and the end included, so an
// event at 0.5 fires on the step 0.4 to 0.5 and not again on 0.5 to 0.6. includeFrom is for the
// start of a pass, where an event at 0 would otherwise be missed.
void Animator::fireEvents(double from, double to, bool includeFrom) {
    const AnimationClip* c = currentClip();
    if (!c || c->events.empty()) return;
    int state = m_state;
    for (auto& e : c->events) {
        double t = e.time;
        if ((includeFrom ? t >= from : t > from) && t <= to) {
            object().sendMessage(e.op, e.arg);
            // An event may have switched state or disabled the animator: the rest belong to the old pass.
            if (m_state != state || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::advance() {
    if (m_state < 0) return;
    // Transitions: the first whose parameter matches, from this state or any other.
    const std::string cur = currentStateName();
    for (auto& tr : transitions) {
        // Skipping transitions into the current state keeps one whose condition stays true from
        // restarting its target every frame.
        if (tr.to == cur || (tr.from != "*" && tr.from != cur)) continue;
        if (getBool(tr.param) != tr.value) continue;
        play(tr.to);
        break;
    }
    // The state index is used unchecked below, so a state lost while entering the target has to
    // stop here.
    if (m_state < 0) return;

    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double step = double(dt) * double(speed) * double(states[size_t(m_state)].speed);
    const AnimationClip* c = currentClip();
    // A zero or negative step holds the pose, so time never runs backwards. A state without a clip
    // has no end to wait for and goes straight to its next state.
    if (step <= 0 || !c) {
        if (!c && !states[size_t(m_state)].next.empty()) play(states[size_t(m_state)].next);
        return;
    }
    const double len = c->length;
    const double before = m_time;
    const int state = m_state;
    // Nobody is playing: an ambient loop holds the pose it is in until the next input.
    if (c->loop && len > 0 && states[size_t(m_state)].ambient && Idle::resting()) return;
    m_time += step;

    if (c->loop && len > 0) {
        // Pass by pass: the rest of the current pass, then each pass begun up to the new time.
        long pass = long(std::floor(before / len));
        // from is the position inside the current pass. With length 1, before = 0.9 and a step of
        // 0.3, the loop fires events after 0.9 up to 1.0, then those from 0 to 0.2 of the next
        // pass, with 0 included.
        double from = before - double(pass) * len;
        bool fresh = m_freshPass;
        // At most 1000 passes fire events in one frame, which bounds the loop for a very short
        // clip or a huge step.
        for (int guard = 0; guard < 1000; ++guard) {
            double passEnd = double(pass + 1) * len;
            fireEvents(from, std::min(m_time, passEnd) - double(pass) * len, fresh);
            if (m_state != state || !isActiveAndEnabled() || m_time < passEnd) break;
            ++pass;
            from = 0;
            fresh = true;
        }
    } else if (before < len || m_freshPass) {
        // Clamped to the length, so events at the very end fire once. The fresh flag lets a clip
        // of length 0 fire its events too.
        fireEvents(std::min(before, len), std::min(m_time, len), m_freshPass);
    }
    if (m_state != state || !isActiveAndEnabled()) return;  // an event changed the state
    m_freshPass = false;

    // Time past the end is not carried over: the next state starts from 0.
    if (!c->loop && m_time >= len && !states[size_t(m_state)].next.empty()) {
        applyPose();  // land on the last pose before moving on
        play(states[size_t(m_state)].next);
        return;
    }
    applyPose();
}

void Animator::applyPose() {
    const AnimationClip* c = currentClip();
    if (!c) return;
    float t = float(m_time);
    if (c->loop && c->length > 0) t = float(std::fmod(m_time, double(c->length)));
    else t = std::min(t, c->length);
    if (m_lastStep.size() != c->tracks.size()) m_lastStep.assign(c->tracks.size(), -1);

    for (size_t i = 0; i < c->tracks.size(); ++i) {
        const AnimationTrack& tr = c->tracks[i];
        Object* target = object().find(tr.path);
        if (!target) continue;
        if (tr.stepped()) {
            int k = stepIndex(tr, t);
            // A stepped key is written only when the index changes, so a sprite or active flag set
            // by other code lasts until the next key. Numeric tracks are written every frame.
            if (k == m_lastStep[i]) continue;
            m_lastStep[i] = k;
            const AnimationKey& key = tr.keys[size_t(k)];
            if (tr.property == AnimProperty::Active) {
                target->setActive(key.flag);
            } else if (auto* s = firstOf<HasSprite>(*target)) {
                s->setSprite(key.sprite);
            }
            continue;
        }
        int n = 0;
        Vec3 v = sampleNumeric(tr, t, n);
        switch (tr.property) {
            case AnimProperty::Position: {
                Vec3 p = target->position();
                target->setPosition({v.x, v.y, n >= 3 ? v.z : p.z});
                break;
            }
            case AnimProperty::LocalPosition: {
                Vec3 p = target->localPosition();
                target->setLocalPosition({v.x, v.y, n >= 3 ? v.z : p.z});
                break;
            }
            case AnimProperty::Angle: {
                Vec3 e = target->localEulerAngles();
                // A single number is stored in x but means the z angle; the other two angles are
                // kept.
                target->setLocalEulerAngles(n >= 3 ? v : Vec3{e.x, e.y, v.x});
                break;
            }
            case AnimProperty::Scale: {
                Vec3 s = target->localScale();
                if (n == 1) target->setLocalScale({v.x, v.x, s.z});
                else target->setLocalScale({v.x, v.y, n >= 3 ? v.z : s.z});
                break;
            }
            case AnimProperty::Opacity:
                if (auto* o = firstOf<HasOpacity>(*target)) o->setOpacity(v.x);
                break;
            default: break;
        }
    }
}

}  // namespace zentle
