#pragma once
// Audio clips (16-bit PCM from WAV files, or Ogg Vorbis files) and the output they are played
// through. The desktop output is SDL_mixer (one channel per audio source); without a device, or
// in tests, the null output records what played.
//
// Long files (music) are not decoded into memory: the clip keeps the file and its length, and
// the output streams it while it plays. Short WAVs (effects) are decoded whole. An Ogg Vorbis
// file is checked at load and its length read from its pages; the output decodes it (SDL_mixer),
// streaming it when its samples would take kStreamBytes or more.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentle {

struct AudioClip {
    AudioClip();
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved; empty for a clip played from its file
    /// A clip played from its file (a streamed WAV, or any Ogg Vorbis file): the file, and its
    /// length in frames (checked at load).
    std::string streamFile;
    size_t streamFrames = 0;
    /// Played through the output's music stream rather than decoded whole.
    bool stream = false;
    /// Unique for the life of the process (outputs key their converted copies by it).
    uint64_t id;
    bool streamed() const { return stream; }
    bool fromFile() const { return !streamFile.empty(); }
    /// The file is Ogg Vorbis: only the output decodes it.
    bool vorbis() const { return streamFile.size() > 4 && streamFile.compare(streamFile.size() - 4, 4, ".ogg") == 0; }
    float length() const {
        const double frames = fromFile() ? double(streamFrames) : double(samples.size()) / double(channels);
        return float(frames / double(sampleRate));
    }
    /// Files at least this long are streamed rather than decoded.
    static constexpr size_t kStreamBytes = 512 * 1024;
    /// A sound by resource path ("Sounds/BG"): "<path>.ogg", else "<path>.wav"; cached; null and
    /// one log line when missing or bad.
    static std::shared_ptr<AudioClip> load(const std::string& resourcePath);
    /// Parses a RIFF/WAVE PCM file; null and *error (file and reason) on failure. With headerOnly
    /// the file is checked the same way but no samples are decoded (streamFrames holds the length).
    static std::shared_ptr<AudioClip> decodeWav(const uint8_t* data, size_t size, const std::string& name, std::string* error,
                                                bool headerOnly = false);
    /// Checks an Ogg Vorbis file page by page (capture patterns, page sizes, one logical stream
    /// ending in an end-of-stream page) and reads its rate, channels and length (the last page's
    /// granule position) into a clip without samples; null and *error (file and reason) on failure.
    static std::shared_ptr<AudioClip> decodeOggHeader(const uint8_t* data, size_t size, const std::string& name,
                                                      std::string* error);
    /// The samples of a streamed WAV clip, decoded from its file (for an output that cannot stream
    /// it now); null and one log line when the file went bad, or for an Ogg Vorbis clip.
    std::shared_ptr<AudioClip> decodedCopy() const;
    /// Every cached clip alive now, held through a scene swap (see Texture::holdCached).
    static std::vector<std::shared_ptr<void>> holdCached();
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Channels are handed out by audio sources, one each.
    virtual int openChannel() = 0;
    virtual void closeChannel(int channel) = 0;
    /// Restarts the channel with this clip.
    virtual void play(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;  // 0..1, mute is volume 0
    virtual bool isPlaying(int channel) const = 0;
};

/// Records every play for tests and for machines without sound.
class NullAudioOutput : public AudioOutput {
public:
    struct Played { int channel; std::string clip; float volume; bool loop; };
    std::vector<Played> played;
    int openChannel() override;
    void closeChannel(int channel) override;
    void play(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    bool isPlaying(int channel) const override;
    /// Advances the pretend playback so that non-looping clips end.
    void advance(double seconds);
    /// The channel's current volume (0 when muted) and clip name ("" when none); for tests.
    float volume(int channel) const;
    std::string clipName(int channel) const;
    int openChannels() const;

private:
    struct Chan { std::shared_ptr<AudioClip> clip; bool loop = false; bool playing = false; double pos = 0; bool open = false; float volume = 1; };
    Chan* chan(int channel);
    const Chan* chan(int channel) const;
    std::vector<Chan> m_channels;
};

class Audio {
public:
    /// The output every audio source plays through; a NullAudioOutput until one is set.
    static AudioOutput& output();
    static void setOutput(std::unique_ptr<AudioOutput> out);
    /// The null output, when that is what is in use (tests read what played).
    static NullAudioOutput* nullOutput();
    /// Counts setOutput calls: channels opened on an earlier output are reopened on the new one.
    static uint64_t generation();
};

}  // namespace zentle
