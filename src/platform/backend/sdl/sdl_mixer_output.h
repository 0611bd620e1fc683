#pragma once
// Audio through SDL_mixer: one mixer channel per audio source. Decoded clips are converted to the
// device's format once and kept while the clip is alive or its chunk still plays; streamed clips
// (music) play through SDL_mixer's one music stream, owned by one channel at a time. A second
// channel asking for a stream while the first still plays gets the clip decoded instead.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace zentle {

class SdlMixerOutput : public AudioOutput {
public:
    /// Opens the default device; null and *error when there is none (servers, CI).
    static std::unique_ptr<SdlMixerOutput> open(std::string* error);
    ~SdlMixerOutput() override;

    int openChannel() override;
    void closeChannel(int channel) override;
    void play(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    bool isPlaying(int channel) const override;

    /// Converted clips held now (for tests of the release rules).
    size_t cachedChunks() const { return m_chunks.size(); }

private:
    SdlMixerOutput() = default;
    Mix_Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip);
    bool playStream(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop);
    void stopStream();
    void releaseUnused();
    std::vector<bool> m_used;
    struct Cached {
        std::weak_ptr<AudioClip> clip;
        std::shared_ptr<AudioClip> decoded;  // a streamed clip's samples, when it had to be decoded
        Mix_Chunk* chunk = nullptr;
        std::vector<unsigned char> data;
    };
    std::map<uint64_t, Cached> m_chunks;  // by AudioClip::id
    std::vector<uint64_t> m_channelClip;  // the clip id each channel last played
    Mix_Music* m_music = nullptr;
    int m_musicChannel = -1;
    std::shared_ptr<AudioClip> m_musicClip;
    int m_freq = 44100, m_channels = 2;
    unsigned short m_format = 0;
};

}  // namespace zentle
