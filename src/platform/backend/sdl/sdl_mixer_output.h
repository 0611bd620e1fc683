#pragma once
// Audio through SDL_mixer: one mixer channel per audio source. Clips are converted to the device's
// format once and kept for the life of the output (a chunk may still be playing when its source
// goes away).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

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

private:
    SdlMixerOutput() = default;
    Mix_Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip);
    std::vector<bool> m_used;
    struct Cached { std::shared_ptr<AudioClip> clip; Mix_Chunk* chunk = nullptr; std::vector<unsigned char> data; };
    std::map<const AudioClip*, Cached> m_chunks;
    int m_freq = 44100, m_channels = 2;
    unsigned short m_format = 0;
};

}  // namespace zentle
