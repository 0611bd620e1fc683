/*
 * Connects a component to one channel of the current audio output. A channel number counts only
 * while m_generation matches Audio::generation(), so replacing the output cuts a source off until
 * play() or OnEnable() opens a new channel through ensureChannel(). That call also registers the
 * source with AudioSystem, which after each update drops dead handles and sends changed volumes.
 */
#include "platform/audio_source.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/time.h"

namespace zentle {

namespace {

// Keeps the null output's pretend playback moving with the frame clock, once a frame (so short
// clips end in headless runs and in a window whose device is not open yet), and pushes volume
// and mute set directly on the fields. The only place the null output is advanced.
class AudioSystem : public System {
public:
    std::vector<Handle<AudioSource>> sources;
    void add(AudioSource* s) {
        // A source comes back here when it reopens its channel on a new output, so it may already
        // be listed.
        if (std::find(sources.begin(), sources.end(), s) == sources.end()) sources.emplace_back(s);
    }
    void afterUpdate() override {
        if (auto* n = Audio::nullOutput()) n->advance(Time::unscaledDeltaTime());
        // Handles of destroyed sources test false; they must go before the loop below dereferences
        // each one.
        std::erase_if(sources, [](const Handle<AudioSource>& h) { return !h; });
        for (auto& h : sources) h->syncVolume();
    }
};

}  // namespace

void AudioSource::bind(Binder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake);
    b.op("Play", &AudioSource::play).op("Stop", &AudioSource::stop).op("play", &AudioSource::play).op("stop", &AudioSource::stop);
}
ZENTLE_COMPONENT(AudioSource)

std::vector<Handle<AudioSource>> AudioSource::playingNow() {
    // isPlaying() is false once the output has been replaced, so this list has to be taken before
    // Audio::setOutput().
    std::vector<Handle<AudioSource>> out;
    if (Engine* e = Engine::current())
        for (auto& h : e->system<AudioSystem>().sources)
            if (h && h->isPlaying()) out.push_back(h);
    return out;
}

float AudioSource::effectiveVolume() const { return mute ? 0.f : std::clamp(volume, 0.f, 1.f); }

bool AudioSource::ensureChannel() {
    if (m_channel >= 0 && m_generation == Audio::generation()) return true;
    m_channel = Audio::output().openChannel();
    m_generation = Audio::generation();
    if (auto* e = Engine::current()) e->system<AudioSystem>().add(this);
    return m_channel >= 0;
}

void AudioSource::play() {
    if (!ensureChannel()) return;
    if (!clip) {
        Log::line("AudioSource on \"" + object().path() + "\" has no clip to play.");
        return;
    }
    // Remembering the volume sent with the clip keeps the next syncVolume() from sending it again.
    m_sentVolume = effectiveVolume();
    Audio::output().play(m_channel, clip, m_sentVolume, loop);
}

void AudioSource::stop() {
    if (m_channel >= 0 && m_generation == Audio::generation()) Audio::output().stop(m_channel);
}

bool AudioSource::isPlaying() const {
    return m_channel >= 0 && m_generation == Audio::generation() && Audio::output().isPlaying(m_channel);
}

void AudioSource::setVolume(float v) {
    volume = v;
    syncVolume();
}

void AudioSource::setMute(bool m) {
    mute = m;
    syncVolume();
}

void AudioSource::syncVolume() {
    if (m_channel < 0 || m_generation != Audio::generation()) return;
    float v = effectiveVolume();
    // Compares clamped values: raising volume from 1 to 1.5 sends nothing.
    if (v == m_sentVolume) return;
    m_sentVolume = v;
    Audio::output().setVolume(m_channel, v);
}

void AudioSource::OnEnable() {
    ensureChannel();
    if (playOnAwake && clip) play();
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::OnDestroy() {
    // After an output change the old number may belong to another source, so it is not closed.
    if (m_channel >= 0 && m_generation == Audio::generation()) Audio::output().closeChannel(m_channel);
    m_channel = -1;
}

}  // namespace zentle
