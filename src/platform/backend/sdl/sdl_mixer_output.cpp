/*
 * Plays clips through SDL_mixer, keeping one table entry per mixer channel for whether it is taken
 * and which clip id it last played. A play request first silences its channel and drops stale
 * cached chunks, then tries the single music stream for a streamed clip, and otherwise fetches or
 * builds a chunk in the device's format. The remembered clip ids tie the two halves together:
 * cleanup uses them to see whether a chunk is still being heard before freeing it.
 */
#include "platform/backend/sdl/sdl_mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace zentle {

std::unique_ptr<SdlMixerOutput> SdlMixerOutput::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("no audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        *error = std::string("no audio device (") + Mix_GetError() + ")";
        // Undoes the SDL_InitSubSystem above, since no object exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerOutput> out(new SdlMixerOutput());
    // The device may settle on something other than what was requested, so the real rate, format
    // and channel count are read back; chunkFor converts to these.
    Mix_QuerySpec(&out->m_freq, &out->m_format, &out->m_channels);
    Mix_AllocateChannels(16);
    out->m_used.assign(16, false);
    out->m_channelClip.assign(16, 0);
    return out;
}

SdlMixerOutput::~SdlMixerOutput() {
    // Playback stops before any chunk is freed, and chunks are freed while the mixer is still
    // open. The sample buffers go last, with m_chunks itself, after this body has run.
    Mix_HaltChannel(-1);
    stopStream();
    for (auto& [k, c] : m_chunks) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Hands out the lowest free index. When all are taken the table doubles: with 16 in use it grows
// to 32 and returns 16, leaving 17 to 31 free. Both vectors must grow together, because they share
// the channel index.
int SdlMixerOutput::openChannel() {
    for (size_t i = 0; i < m_used.size(); ++i)
        if (!m_used[i]) {
            m_used[i] = true;
            return static_cast<int>(i);
        }
    const size_t n = m_used.size();
    Mix_AllocateChannels(static_cast<int>(n * 2));
    m_used.resize(n * 2, false);
    m_channelClip.resize(n * 2, 0);
    m_used[n] = true;
    return static_cast<int>(n);
}

void SdlMixerOutput::closeChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(m_used.size())) return;
    Mix_HaltChannel(channel);
    if (channel == m_musicChannel) stopStream();
    m_used[channel] = false;
    m_channelClip[channel] = 0;
}

// Harmless when nothing streams, so callers need not check first. Resetting m_musicChannel to -1
// is what marks the stream as free for play.
void SdlMixerOutput::stopStream() {
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
    }
    m_music = nullptr;
    m_musicChannel = -1;
    m_musicClip.reset();
}

// Chunks of clips nobody holds any more, once no channel plays them.
void SdlMixerOutput::releaseUnused() {
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        bool playing = false;
        // A channel keeps its clip id after the sound ends, so the id alone does not prove the
        // chunk is in use; Mix_Playing decides.
        for (size_t ch = 0; ch < m_channelClip.size(); ++ch)
            playing |= m_channelClip[ch] == it->first && Mix_Playing(static_cast<int>(ch));
        if (it->second.clip.expired() && !playing) {
            // Forget the id on idle channels too, so no channel refers to a chunk that is gone. 0
            // stands for no clip.
            for (auto& id : m_channelClip)
                if (id == it->first) id = 0;
            Mix_FreeChunk(it->second.chunk);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlMixerOutput::playStream(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    stopStream();
    m_music = Mix_LoadMUS(clip->streamFile.c_str());
    if (!m_music) {
        Log::line("Audio: cannot stream " + clip->streamFile + " (" + Mix_GetError() + ").");
        return false;
    }
    m_musicChannel = channel;
    m_musicClip = clip;
    Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // On failure the stream is released again, so play can fall back to a chunk without this
    // channel still being listed as the stream's owner.
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) {
        Log::line("Audio: cannot stream " + clip->streamFile + " (" + Mix_GetError() + ").");
        stopStream();
        return false;
    }
    return true;
}

// Returns the cached chunk for the clip id or builds one; null means it could not be made, and
// nothing is cached then, so the next play tries again. The entry holds the clip weakly, otherwise
// the cache itself would keep every clip alive and releaseUnused would never find one expired.
Mix_Chunk* SdlMixerOutput::chunkFor(const std::shared_ptr<AudioClip>& original) {
    if (auto it = m_chunks.find(original->id); it != m_chunks.end()) return it->second.chunk;
    if (original->vorbis()) {
        // SDL_mixer decodes Ogg Vorbis into the device's format itself.
        Cached c;
        c.clip = original;
        c.chunk = Mix_LoadWAV(original->streamFile.c_str());
        if (!c.chunk) {
            Log::line("Audio: cannot decode " + original->streamFile + " (" + Mix_GetError() + ").");
            return nullptr;
        }
        Mix_Chunk* chunk = c.chunk;
        m_chunks.emplace(original->id, std::move(c));
        return chunk;
    }
    // Samples may come from a decoded copy, but the cache key and the weak reference stay with the
    // original, whose lifetime decides when the chunk goes.
    std::shared_ptr<AudioClip> decoded = original->fromFile() ? original->decodedCopy() : nullptr;
    if (original->fromFile() && !decoded) return nullptr;
    const std::shared_ptr<AudioClip>& clip = decoded ? decoded : original;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, m_format,
                          static_cast<Uint8>(m_channels), m_freq) < 0) {
        Log::line("Audio: cannot convert clip " + clip->name + " (" + SDL_GetError() + ").");
        return nullptr;
    }
    Cached c;
    c.clip = original;
    c.decoded = decoded;
    const size_t bytes = clip->samples.size() * sizeof(int16_t);
    // SDL_ConvertAudio works in place and may need room for len * len_mult bytes while it runs, so
    // the buffer is enlarged before the samples are copied in.
    c.data.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    if (bytes) std::memcpy(c.data.data(), clip->samples.data(), bytes);
    cvt.buf = c.data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::line("Audio: cannot convert clip " + clip->name + " (" + SDL_GetError() + ").");
        return nullptr;
    }
    // Cut to the converted length. Mono 16-bit at 22050 Hz going to stereo 16-bit at 44100 Hz
    // turns 1000 bytes into about 4000.
    c.data.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
    // The chunk points into c.data without copying it. Moving c into the map keeps the vector's
    // heap block, so the pointer stays valid; resizing or copying data after this would break it.
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    if (!c.chunk) {
        Log::line("Audio: clip " + clip->name + ": " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = c.chunk;
    m_chunks.emplace(original->id, std::move(c));
    return chunk;
}

void SdlMixerOutput::play(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (channel < 0 || channel >= static_cast<int>(m_used.size()) || !clip) return;
    if (!clip->fromFile() && clip->samples.empty()) return;
    // Halting comes before releaseUnused so that the chunk this channel was playing no longer
    // counts as in use and can be freed now if its clip is gone.
    Mix_HaltChannel(channel);
    if (channel == m_musicChannel) stopStream();
    releaseUnused();
    // The music stream is free, or this channel's own: stream. Otherwise decode (rare: two tracks
    // at once).
    const bool streamFree = m_musicChannel < 0 || !Mix_PlayingMusic();
    // A stream that fails to start falls through to the decoded path.
    if (clip->streamed() && streamFree && playStream(channel, clip, volume, loop)) return;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    setVolume(channel, volume);
    m_channelClip[channel] = clip->id;
    // Mix_PlayChannel counts repeats after the first pass, so 0 plays once and -1 loops without
    // end.
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlMixerOutput::stop(int channel) {
    if (channel < 0 || channel >= static_cast<int>(m_used.size())) return;
    Mix_HaltChannel(channel);
    if (channel == m_musicChannel) stopStream();
}

void SdlMixerOutput::setVolume(int channel, float volume) {
    if (channel < 0 || channel >= static_cast<int>(m_used.size())) return;
    // Maps 0..1 onto 0..MIX_MAX_VOLUME (128), so 0.5 becomes 64; values outside are clamped.
    const int v = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(channel, v);
    if (channel == m_musicChannel) Mix_VolumeMusic(v);
}

bool SdlMixerOutput::isPlaying(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(m_used.size())) return false;
    // A streaming channel has no chunk playing on its mixer channel, so the music has to be asked
    // first.
    if (channel == m_musicChannel && Mix_PlayingMusic()) return true;
    return Mix_Playing(channel) != 0;
}

}  // namespace zentle
