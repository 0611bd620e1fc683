#pragma once
// Animation players: keyframed clips read from JSON files, played by an Animator component as
// named states with bool parameters and transitions.
//
// A clip file ("Animations/<name>.json" by resource path):
//   {"length": 1.0, "loop": false,
//    "tracks": [{"path": "Child/Sub", "property": "localPosition", "keys": [[0, [0, 0]], [1, [0, 50]]]}],
//    "events": [{"time": 0.5, "op": "OnDone", "arg": 3}]}
// Track paths are relative to the animator's object ("" is the object itself). Properties:
// position, localPosition ([x, y] keeps z, or [x, y, z]); angle (z degrees, or [x, y, z]);
// scale (a number sets x and y, [x, y] keeps z, or [x, y, z]); opacity (number, the target's
// first HasOpacity component); sprite (resource path, the target's first HasSprite component);
// active (bool). Numbers interpolate linearly between keys and hold before the first and after
// the last; sprite and active step to the last key at or before the time.
//
// Order: animators advance after Update (in the engine's afterUpdate phase), so a pose set by an
// animator wins over one set in Update, and LateUpdate sees this frame's pose. Each frame an
// animator first takes the first transition whose condition holds, then advances, fires the
// events it passed (each once per pass, by sendMessage on the animator's object), then applies
// the pose.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/value.h"

namespace zentle {

struct Sprite;

enum class AnimProperty { Position, LocalPosition, Angle, Scale, Opacity, Sprite, Active };

struct AnimationKey {
    float time = 0;
    Vec3 value;         // numeric properties (unused components 0)
    int count = 0;      // how many numbers the key gave (1..3)
    std::shared_ptr<Sprite> sprite;
    bool flag = false;  // active
};

struct AnimationTrack {
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // sorted by time
    bool stepped() const { return property == AnimProperty::Sprite || property == AnimProperty::Active; }
};

struct AnimationEvent {
    float time = 0;
    std::string op;
    Value arg;
};

struct AnimationClip {
    std::string name;  // resource path
    std::string file;
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    /// By resource path, cached. Null and one log line (file, field, reason) when missing or bad.
    static std::shared_ptr<const AnimationClip> load(const std::string& resourcePath);
    /// Parses a clip; null and *error ("<file>: tracks[1].keys[0]: ...") when bad.
    static std::shared_ptr<AnimationClip> parse(const Value& root, const std::string& file, std::string* error);
    static void clearCache();
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };
inline std::vector<const char*> zentleEnumNames(AnimatorUpdateMode) { return {"Normal", "UnscaledTime"}; }

struct AnimatorState {
    std::string name;
    std::string clip;  // resource path
    float speed = 1;
    std::string next;  // played when a non-looping clip ends ("" = stay on the last pose)
    /// An endless idle loop (a character breathing, a world turning slowly): while the game is idle
    /// (platform/idle.h) it holds the pose it is in, and carries on from it with the next input.
    bool ambient = false;
    static void bind(Binder<AnimatorState>& b);
};

struct AnimatorTransition {
    std::string from = "*";  // a state name, or "*" for any state but the target
    std::string to;
    std::string param;
    bool value = true;
    static void bind(Binder<AnimatorTransition>& b);
};

/// Plays one state at a time. Starts its default state (or the first state) from 0 every time it
/// becomes enabled; a disabled animator does nothing. Disabling it forgets its bool parameters.
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// Starts the state from its beginning (also when it is the current one) and applies its
    /// first pose at once. An unknown state logs one line and changes nothing.
    void play(const std::string& state);
    void setBool(const std::string& name, bool v);
    bool getBool(const std::string& name) const;
    void setSpeed(float s) { speed = s; }
    void setUpdateMode(AnimatorUpdateMode m) { updateMode = m; }
    /// "" when no state plays.
    std::string currentStateName() const;
    /// Seconds into the current state's clip divided by its length: 0..1 through one pass, past 1
    /// after the end of a non-looping clip (and counting passes of a looping one). A clip of length
    /// 0 (or a state whose clip is missing) reads 1.
    float currentStateNormalizedTime(int layer = 0) const;
    /// The state is the current one and has not reached the end of a non-looping clip.
    bool isPlaying(const std::string& state) const;
    const AnimationClip* currentClip() const;

    void OnEnable() override;
    void OnDisable() override;
    static void bind(Binder<Animator>& b);

    // Animation system.
    void advance();

private:
    void enter(int stateIndex);
    void fireEvents(double from, double to, bool includeFrom);
    void applyPose();
    const AnimationClip* clipOf(int stateIndex);

    int m_state = -1;
    double m_time = 0;
    bool m_freshPass = true;  // the next advance may fire events at the very start
    std::vector<std::pair<std::string, bool>> m_bools;
    std::vector<std::shared_ptr<const AnimationClip>> m_clips;  // per state, loaded on first use
    std::vector<bool> m_clipTried;
    std::vector<int> m_lastStep;  // per track of the current clip: last stepped key applied
};

}  // namespace zentle
