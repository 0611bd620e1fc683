/*
 * Turns sound files into AudioClip objects and passes playback to a replaceable output.
 * AudioClip::load finds the file, asks a mutex-guarded cache of weak pointers, and otherwise reads
 * and checks the whole file: short WAV files are decoded to 16-bit samples, while Ogg files and
 * large WAV files keep only their format, frame count and path. The parsers report a failure as
 * text, which load logs before returning null. Playback goes through Audio::output(), a silent
 * NullAudioOutput until setOutput replaces it; that one only tracks channel state and moves on
 * when advance() is called.
 */
#include "platform/audio.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/log.h"
#include "platform/resources.h"

namespace zentle {

// ---- WAV ----------------------------------------------------------------------------------------

namespace {

// Built byte by byte, so neither the machine's byte order nor the alignment of p matters: 44 AC 00
// 00 in hex gives 44100.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

std::shared_ptr<AudioClip> fail(std::string* error, const std::string& name, const std::string& reason) {
    if (error) *error = name + ": " + reason;
    return nullptr;
}

}  // namespace

namespace {
// Atomic, so clips created on different threads still get different ids; the first id is 1.
std::atomic<uint64_t> g_nextClipId{1};
}  // namespace

AudioClip::AudioClip() : id(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::decodeWav(const uint8_t* data, size_t size, const std::string& name,
                                                std::string* error, bool headerOnly) {
    // 12 bytes cover "RIFF", a size field and "WAVE". The size field is not used: all bounds come
    // from the real size of the data.
    if (!data || size < 12) return fail(error, name, "too short for a RIFF header (" + std::to_string(size) + " bytes)");
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail(error, name, "not a RIFF/WAVE file");

    bool haveFmt = false;
    int channels = 0, rate = 0, bits = 0;
    size_t pos = 12;
    // Each turn needs a full 8-byte chunk header; a shorter tail ends the walk and is ignored.
    while (pos + 8 <= size) {
        std::string id(reinterpret_cast<const char*>(data + pos), 4);
        size_t len = le32(data + pos + 4);
        size_t body = pos + 8;
        size_t remain = size - body;
        if (id == "fmt ") {
            // The fields read below reach up to byte 15 of the chunk, hence the minimum of 16.
            if (len < 16 || len > remain)
                return fail(error, name, "chunk \"fmt \" is " + std::to_string(len) + " bytes, " +
                                             std::to_string(remain) + " remain (need 16)");
            uint16_t format = le16(data + body);
            channels = le16(data + body + 2);
            rate = int(le32(data + body + 4));
            bits = le16(data + body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && len >= 26) format = le16(data + body + 24);
            if (format != 1) return fail(error, name, "chunk \"fmt \": format " + std::to_string(format) + " is not PCM");
            if (channels != 1 && channels != 2)
                return fail(error, name, "chunk \"fmt \": " + std::to_string(channels) + " channels (expected 1 or 2)");
            // With the channel check, this keeps a frame between 1 and 4 bytes, so the division
            // that counts frames never has a zero divisor.
            if (bits != 8 && bits != 16)
                return fail(error, name, "chunk \"fmt \": " + std::to_string(bits) + " bits per sample (expected 8 or 16)");
            if (rate <= 0 || rate > 384000)
                return fail(error, name, "chunk \"fmt \": sample rate " + std::to_string(rate));
            haveFmt = true;
        } else if (id == "data") {
            // The sample layout must be known before the data can be read, so the order of the two
            // chunks matters.
            if (!haveFmt) return fail(error, name, "chunk \"data\" comes before chunk \"fmt \"");
            if (len > remain)
                return fail(error, name, "chunk \"data\" claims " + std::to_string(len) + " bytes, only " +
                                             std::to_string(remain) + " remain (truncated file)");
            size_t frameBytes = size_t(channels) * size_t(bits / 8);
            // An incomplete last frame is dropped: 10 bytes of 4-byte frames give 2 frames.
            size_t frames = len / frameBytes;
            auto clip = std::make_shared<AudioClip>();
            clip->name = name;
            clip->sampleRate = rate;
            clip->channels = channels;
            // The checks above have still run on the whole chunk, so a truncated file is refused
            // even when no samples are unpacked.
            if (headerOnly) {
                clip->streamFrames = frames;
                return clip;
            }
            clip->samples.resize(frames * size_t(channels));
            const uint8_t* p = data + body;
            for (size_t i = 0; i < clip->samples.size(); ++i) {
                // 16-bit samples are signed, 8-bit ones unsigned around 128. Centring and scaling
                // turns 128 into 0, 0 into -32768 and 255 into 32512.
                if (bits == 16) clip->samples[i] = int16_t(le16(p + i * 2));
                else clip->samples[i] = int16_t((int(p[i]) - 128) << 8);
            }
            return clip;
        } else if (len > remain) {
            return fail(error, name, "chunk \"" + id + "\" claims " + std::to_string(len) + " bytes, only " +
                                         std::to_string(remain) + " remain");
        }
        // A chunk of 5 bytes with its body at 44 puts the next header at 50, not 49.
        pos = body + len + (len & 1);  // chunks are padded to an even size
    }
    return fail(error, name, haveFmt ? "no chunk \"data\"" : "no chunk \"fmt \"");
}

// ---- Ogg Vorbis ---------------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::decodeOggHeader(const uint8_t* data, size_t size, const std::string& name,
                                                      std::string* error) {
    // The fixed part of a page header, before its segment table. The function walks every page to
    // the end of the file without decoding any audio.
    constexpr size_t kPageHeader = 27;
    if (!data || size < kPageHeader) return fail(error, name, "too short for an Ogg page (" + std::to_string(size) + " bytes)");
    int channels = 0, rate = 0;
    uint32_t serial = 0;
    int64_t lastGranule = -1;
    bool ended = false;
    size_t pos = 0, page = 0;
    while (pos < size) {
        const std::string where = "page " + std::to_string(page) + " (byte " + std::to_string(pos) + ")";
        if (ended) return fail(error, name, where + " follows the end-of-stream page");
        if (size - pos < kPageHeader) return fail(error, name, where + ": truncated page header");
        const uint8_t* p = data + pos;
        if (std::memcmp(p, "OggS", 4) != 0) return fail(error, name, where + ": no \"OggS\" capture pattern");
        if (p[4] != 0) return fail(error, name, where + ": Ogg version " + std::to_string(p[4]) + " (expected 0)");
        const uint8_t flags = p[5];
        int64_t granule = 0;
        // The position is a little-endian 64-bit number in bytes 6 to 13, so it is put together
        // from the highest byte down.
        for (int i = 7; i >= 0; --i) granule = int64_t(uint64_t(granule) << 8 | p[6 + i]);
        const uint32_t pageSerial = le32(p + 14);
        const size_t segments = p[26];
        // Checked before the table is read. The header check above ensures that the unsigned
        // subtraction cannot wrap.
        if (size - pos - kPageHeader < segments) return fail(error, name, where + ": truncated segment table");
        size_t body = 0;
        // The segment table lists lengths of 0 to 255 that add up to the page body: 255, 255 and
        // 90 make 600 bytes.
        for (size_t i = 0; i < segments; ++i) body += p[kPageHeader + i];
        const size_t bodyAt = pos + kPageHeader + segments;
        if (size - bodyAt < body)
            return fail(error, name, where + ": claims " + std::to_string(body) + " bytes, only " +
                                         std::to_string(size - bodyAt) + " remain (truncated file)");
        if (page == 0) {
            if (!(flags & 0x02)) return fail(error, name, "page 0 does not begin the stream");
            serial = pageSerial;
            // The identification header: packet type 1, "vorbis", version 0, channels, rate.
            const uint8_t* h = data + bodyAt;
            // 16 bytes reach to the end of the sample rate, the last field read from this header.
            if (body < 16 || h[0] != 1 || std::memcmp(h + 1, "vorbis", 6) != 0)
                return fail(error, name, "page 0 holds no Vorbis identification header");
            if (le32(h + 7) != 0) return fail(error, name, "Vorbis version " + std::to_string(le32(h + 7)) + " (expected 0)");
            channels = h[11];
            rate = int(le32(h + 12));
            if (channels != 1 && channels != 2)
                return fail(error, name, std::to_string(channels) + " channels (expected 1 or 2)");
            if (rate <= 0 || rate > 384000) return fail(error, name, "sample rate " + std::to_string(rate));
        } else if (pageSerial != serial) {
            return fail(error, name, where + ": a second logical stream (chained or multiplexed files are not played)");
        }
        if (granule != -1) {  // -1: no packet ends on this page
            // For Vorbis the position counts the sample frames finished by the end of the page, so
            // it may stay equal but never fall.
            if (granule < 0 || granule < lastGranule) return fail(error, name, where + ": granule position runs backwards");
            lastGranule = granule;
        }
        ended = flags & 0x04;
        pos = bodyAt + body;
        ++page;
    }
    if (!ended) return fail(error, name, "no end-of-stream page (truncated file)");
    // lastGranule is still -1 if no page gave a position, and 0 if the stream holds no frames.
    if (lastGranule <= 0) return fail(error, name, "no audio");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->channels = channels;
    // The last position is the length of the whole stream: 441000 at a rate of 44100 is ten
    // seconds.
    clip->streamFrames = size_t(lastGranule);
    return clip;
}

namespace {
// Keyed by file, with weak pointers, so the cache itself never keeps a clip alive.
struct ClipCache {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<AudioClip>> clips;
};
ClipCache& clipCache() {
    static ClipCache c;
    return c;
}
}  // namespace

// Returns owning pointers to every cached clip still alive and clears out expired entries. While
// the caller keeps the list, a load of any of these files finds it in the cache.
std::vector<std::shared_ptr<void>> AudioClip::holdCached() {
    std::vector<std::shared_ptr<void>> out;
    auto& c = clipCache();
    std::lock_guard lock(c.mutex);
    for (auto it = c.clips.begin(); it != c.clips.end();) {
        if (auto clip = it->second.lock()) {
            out.push_back(std::move(clip));
            ++it;
        } else {
            it = c.clips.erase(it);
        }
    }
    return out;
}

// Unpacks a WAV clip that plays from its file into a new clip with all its samples. The copy is
// not put in the cache and belongs to the caller; a Vorbis clip gives null.
std::shared_ptr<AudioClip> AudioClip::decodedCopy() const {
    if (!fromFile() || vorbis()) return nullptr;
    std::string bytes;
    std::string err;
    std::shared_ptr<AudioClip> c;
    if (!Resources::readFile(streamFile, bytes)) err = "Cannot read " + streamFile + ".";
    else c = decodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), streamFile, &err);
    if (!c) {
        Log::line(err);
        return nullptr;
    }
    // decodeWav was given the file path as the name for its error texts, so the clip's own name is
    // put back.
    c->name = name;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& resourcePath) {
    auto& mutex = clipCache().mutex;
    auto& cache = clipCache().clips;
    // The found file, not the resource path, is the cache key, so two paths that lead to the same
    // file share one clip.
    std::string file = Resources::findFile(resourcePath, {".ogg", ".wav"});
    if (file.empty()) {
        Log::line("Resource not found: \"" + resourcePath + "\".");
        return nullptr;
    }
    {
        // The lock covers only the lookup, so other threads can use the cache while this one reads
        // and decodes.
        std::lock_guard lock(mutex);
        if (auto it = cache.find(file); it != cache.end())
            if (auto c = it->second.lock()) return c;
    }
    std::string bytes;
    if (!Resources::readFile(file, bytes)) {
        Log::line("Cannot read " + file + ".");
        return nullptr;
    }
    std::string err;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::shared_ptr<AudioClip> clip;
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0) {
        // Checked now; the output decodes it, and streams it when it is music.
        clip = decodeOggHeader(data, bytes.size(), file, &err);
        if (clip) {
            clip->streamFile = file;
            // Judged by the decoded size, unlike WAV files, which go by file size: ten seconds of
            // stereo at 44100 count as 441000 * 2 * 2 = 1764000 bytes, however small the file is.
            clip->stream = clip->streamFrames * size_t(clip->channels) * sizeof(int16_t) >= kStreamBytes;
        }
    } else {
        // Music is checked now, like everything else, but played from the file.
        const bool stream = bytes.size() >= kStreamBytes;
        clip = decodeWav(data, bytes.size(), file, &err, stream);
        if (clip && stream) {
            clip->streamFile = file;
            clip->stream = true;
        }
    }
    // Failures are not cached: the next load of the same path reads the file again.
    if (!clip) {
        Log::line(err);
        return nullptr;
    }
    size_t slash = resourcePath.find_last_of('/');
    // The path given to the parser for error texts gives way to the last part of the resource
    // path: "Sounds/Click" becomes "Click".
    clip->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    std::lock_guard lock(mutex);
    cache[file] = clip;
    return clip;
}

// ---- Null output --------------------------------------------------------------------------------

NullAudioOutput::Chan* NullAudioOutput::chan(int channel) {
    // The one check of channel numbers: an unknown or closed channel gives null, which the callers
    // treat as nothing to do.
    if (channel < 0 || size_t(channel) >= m_channels.size() || !m_channels[size_t(channel)].open) return nullptr;
    return &m_channels[size_t(channel)];
}

const NullAudioOutput::Chan* NullAudioOutput::chan(int channel) const {
    // Lets both overloads share one check; the result goes out as const again.
    return const_cast<NullAudioOutput*>(this)->chan(channel);
}

// Takes the lowest closed slot before adding one. Slots are never removed, so numbers of open
// channels stay valid: with 0, 1 and 2 open, closing 1 makes the next open return 1.
int NullAudioOutput::openChannel() {
    for (size_t i = 0; i < m_channels.size(); ++i)
        if (!m_channels[i].open) {
            m_channels[i] = Chan{};
            m_channels[i].open = true;
            return int(i);
        }
    m_channels.push_back(Chan{});
    m_channels.back().open = true;
    return int(m_channels.size() - 1);
}

void NullAudioOutput::closeChannel(int channel) {
    if (Chan* c = chan(channel)) *c = Chan{};
}

void NullAudioOutput::play(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    Chan* c = chan(channel);
    if (!c) return;
    // A null clip silences the channel and is not recorded in played.
    if (!clip) {
        c->playing = false;
        return;
    }
    played.push_back({channel, clip->name, volume, loop});
    c->clip = clip;
    c->loop = loop;
    c->volume = volume;
    c->pos = 0;
    c->playing = true;
}

void NullAudioOutput::stop(int channel) {
    // The clip and position stay, so clipName still answers after a stop.
    if (Chan* c = chan(channel)) c->playing = false;
}

void NullAudioOutput::setVolume(int channel, float volume) {
    if (Chan* c = chan(channel)) c->volume = volume;
}

bool NullAudioOutput::isPlaying(int channel) const {
    const Chan* c = chan(channel);
    return c && c->playing;
}

void NullAudioOutput::advance(double seconds) {
    for (auto& c : m_channels) {
        if (!c.open || !c.playing || !c.clip) continue;
        c.pos += seconds;
        double len = c.clip->length();
        if (c.loop) {
            // Wraps within the clip: 1.9 s plus 0.3 s in a 2 s loop gives 0.2 s. A loop of length
            // 0 skips this, as fmod by 0 gives no number, and counts as playing until stopped.
            if (len > 0) c.pos = std::fmod(c.pos, len);
        } else if (c.pos >= len) {
            c.playing = false;
        }
    }
}

float NullAudioOutput::volume(int channel) const {
    const Chan* c = chan(channel);
    return c ? c->volume : 0.f;
}

std::string NullAudioOutput::clipName(int channel) const {
    const Chan* c = chan(channel);
    return c && c->clip ? c->clip->name : std::string();
}

int NullAudioOutput::openChannels() const {
    int n = 0;
    for (auto& c : m_channels) n += c.open ? 1 : 0;
    return n;
}

// ---- The output in use --------------------------------------------------------------------------

namespace {
struct AudioState {
    // Starts with the silent output, so output() has something to refer to before any setOutput
    // call.
    std::unique_ptr<AudioOutput> out = std::make_unique<NullAudioOutput>();
    uint64_t generation = 1;
};
AudioState& audio() {
    static AudioState s;
    return s;
}
}  // namespace

AudioOutput& Audio::output() { return *audio().out; }

void Audio::setOutput(std::unique_ptr<AudioOutput> out) {
    auto& s = audio();
    // Passing null goes back to the silent output, so out is never empty. The old output is
    // destroyed here, which ends references taken from output().
    s.out = out ? std::move(out) : std::make_unique<NullAudioOutput>();
    // Channel numbers belong to one output; a changed generation tells their holders that the
    // output was replaced.
    ++s.generation;
}

// Null when the output in use is of another kind.
NullAudioOutput* Audio::nullOutput() { return dynamic_cast<NullAudioOutput*>(audio().out.get()); }

uint64_t Audio::generation() { return audio().generation; }

}  // namespace zentle
