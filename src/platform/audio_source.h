#pragma once
// A sound player attached to an object: one output channel per source.
//
// Order and ownership: the channel is opened when the source is first enabled (or first played)
// and closed when it is destroyed; disabling the source (or deactivating its object) stops it.
// With playOnAwake it plays its clip every time it becomes enabled. Sources on objects kept
// across scene loads keep playing through the load. Clips are shared and cached by resource path.
//
// Fields changed directly (volume, mute) reach the channel at the end of the frame; the setters
// apply at once.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace zentle {

/// Clip fields in scene files: a resource path ("Sounds/BG") or null. A missing file logs one line
/// naming the file and field and leaves the field empty.
template <>
struct Codec<std::shared_ptr<AudioClip>> {
    static bool read(const Value& v, std::shared_ptr<AudioClip>& out, LoadContext& ctx, std::string& err) {
        if (v.isNull() || (v.isString() && v.asString().empty())) { out.reset(); return true; }
        if (!v.isString()) { err = "expected a sound resource path, found " + describeFound(v); return false; }
        out = AudioClip::load(v.asString());
        if (!out) Log::line(ctx.where() + ": no sound \"" + v.asString() + "\"");
        return true;
    }
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    bool loop = false;
    bool mute = false;  // plays on at volume 0
    bool playOnAwake = true;

    /// Starts the clip from its beginning (a second play cuts the first off). No clip: nothing.
    void play();
    void stop();
    bool isPlaying() const;
    void setClip(std::shared_ptr<AudioClip> c) { clip = std::move(c); }
    void setVolume(float v);
    void setMute(bool m);
    /// Takes effect at the next play.
    void setLoop(bool l) { loop = l; }
    int channel() const { return m_channel; }
    /// The sources of the running engine that are playing now (to start them again when the
    /// output is replaced: the window opens its audio device after the first frame).
    static std::vector<Handle<AudioSource>> playingNow();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void bind(Binder<AudioSource>& b);

    // Audio system: pushes volume and mute changed directly on the fields.
    void syncVolume();

private:
    bool ensureChannel();
    float effectiveVolume() const;
    int m_channel = -1;
    uint64_t m_generation = 0;
    float m_sentVolume = -1;
};

}  // namespace zentle
