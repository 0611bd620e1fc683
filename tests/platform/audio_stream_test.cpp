// Music streams from its file instead of being decoded into memory; what played before the audio
// device opened plays again through it; the mixer lets go of clips nobody holds.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio_source.h"
#include "platform/backend/sdl/sdl_mixer_output.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

// WAV numbers are little-endian. Shifting the bytes out gives that order on any machine.
void put16(std::vector<uint8_t>& v, uint16_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
void put32(std::vector<uint8_t>& v, uint32_t x) {
    v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
}

/// A 16-bit mono WAV of `frames` frames (a quiet saw), or with a data chunk that claims more
/// bytes than the file has.
std::vector<uint8_t> wav(size_t frames, int rate, bool truncated = false) {
    // The four zeros after RIFF hold the place of the file size, which is known only at the end.
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // The format chunk: 16 bytes long, PCM, one channel, the rate, then bytes per second and bytes
    // per frame, which follow from 2 bytes per mono frame.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate * 2));
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // Only the claimed size changes when truncated; the samples written below are the same.
    put32(out, uint32_t(frames * 2 + (truncated ? 1000 : 0)));
    // Climbs from -2000 to 1980 in steps of 20, then starts over every 200 frames.
    for (size_t i = 0; i < frames; ++i) put16(out, uint16_t(int16_t((i % 200) * 20 - 2000)));
    // The size leaves out the tag and the size field itself: 100 frames make a file of 244 bytes
    // and a value of 236.
    const uint32_t riff = uint32_t(out.size() - 8);
    std::memcpy(&out[4], &riff, 4);
    return out;
}

// Runs the sources against an output without a device, whose clock the tests move by hand, and
// loads from sound files written for each test.
class AudioStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        // Installed before any source exists, so no test of this fixture starts on an output left
        // by another.
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        m_dir = fs::temp_directory_path() / ("zentle_audio_stream_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Sounds");
        m_oldAssets = Resources::assetDir();
        Resources::setAssetDir(m_dir.string());
        write("Click", wav(2205, 44100));        // 0.05 s: an effect
        write("BG", wav(441000, 44100));         // 10 s: music (about 880 KB)
        write("Spa", wav(300000, 44100));        // another track
        // Claims 1000 bytes more than it holds, so the loader has to compare the claim with the
        // real file size.
        write("Broken", wav(300000, 44100, true));
    }
    // The engine is a member of the fixture and is destroyed only after this, so it is still alive
    // when the output is taken away.
    void TearDown() override {
        Audio::setOutput(nullptr);
        Resources::setAssetDir(m_oldAssets);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Binary mode keeps sample bytes that look like line ends unchanged, and the temporary
        // stream is closed before the function returns.
        std::ofstream(m_dir / "Sounds" / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    Engine engine;
    fs::path m_dir;
    std::string m_oldAssets;
};

}  // namespace

// Follows one loader through its three outcomes. The two good files have the same format and
// differ only in length, so length alone decides between decoding and streaming.
TEST_F(AudioStreamTest, LongFilesStreamShortOnesAreDecodedBrokenOnesAreLoggedAndSkipped) {
    struct Case {
        const char* path;
        bool loads, streamed;
        float seconds;
    };
    const Case cases[] = {
        {"Sounds/Click", true, false, 0.05f},
        {"Sounds/BG", true, true, 10.f},
        {"Sounds/Broken", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, so the log checks see the messages of this file only.
        Log::clear();
        auto clip = AudioClip::load(c.path);
        ASSERT_EQ(bool(clip), c.loads);
        if (!clip) {
            EXPECT_TRUE(Log::contains("Broken.wav")) << "the bad file is named";
            EXPECT_TRUE(Log::contains("truncated"));
            // The remaining checks need a clip, and there is none for the broken file.
            continue;
        }
        EXPECT_EQ(clip->streamed(), c.streamed);
        EXPECT_EQ(clip->samples.empty(), c.streamed) << "a streamed clip holds no samples";
        EXPECT_NEAR(clip->length(), c.seconds, 0.001f);
        EXPECT_TRUE(Log::lines().empty());
    }
    // The samples of a streamed clip can still be had, equal to a plain decode of the file.
    auto bg = AudioClip::load("Sounds/BG");
    // Returns a separate clip with the samples in it. The file is mono, so its 441000 frames are
    // also 441000 samples.
    auto decoded = bg->decodedCopy();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->samples.size(), 441000u);
    EXPECT_EQ(decoded->name, "BG");
}

TEST_F(AudioStreamTest, AStreamedClipPlaysForItsLengthOnTheNullOutput) {
    Object* o = engine.createObject("Music");
    auto* src = o->add<AudioSource>();
    // Switched off so that the only start is the explicit play() below.
    src->playOnAwake = false;
    src->setClip(AudioClip::load("Sounds/BG"));
    src->play();
    EXPECT_TRUE(src->isPlaying());
    // 9.9 s of a 10 s clip is still playing, and 0.2 s more passes its end. The length has to come
    // from the file, as a streamed clip has no samples to count.
    Audio::nullOutput()->advance(9.9);
    EXPECT_TRUE(src->isPlaying());
    Audio::nullOutput()->advance(0.2);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioStreamTest, WhatPlaysWhenTheOutputIsReplacedPlaysAgainOnTheNewOne) {
    // As the window does when it opens the device after the first frame.
    auto make = [&](const char* name, const char* clip, bool loop, bool play) {
        // Makes a source that stays silent unless play is true, so one with a clip that was never
        // started can be told apart from the two that were.
        auto* s = engine.createObject(name)->add<AudioSource>();
        s->playOnAwake = false;
        s->setClip(AudioClip::load(clip));
        s->setLoop(loop);
        if (play) s->play();
        return s;
    };
    AudioSource* music = make("Music", "Sounds/BG", true, true);
    AudioSource* click = make("Click", "Sounds/Click", false, true);
    AudioSource* idle = make("Idle", "Sounds/Spa", false, false);
    engine.step(1.0 / 60);  // the click (0.05 s) is still sounding
    // Has to be taken before the output is replaced, since afterwards no source reports that it is
    // playing.
    const auto playing = AudioSource::playingNow();
    ASSERT_EQ(playing.size(), 2u);

    auto fresh = std::make_unique<NullAudioOutput>();
    // The raw pointer is kept because setOutput takes over the ownership, and the test still wants
    // to read what was played.
    NullAudioOutput* next = fresh.get();
    Audio::setOutput(std::move(fresh));
    EXPECT_FALSE(music->isPlaying()) << "a new output starts silent";
    // Each handle is tested first, as a source may be gone by the time this runs. The replay
    // follows the order of the list, so the music comes out first.
    for (const auto& h : playing)
        if (h) h->play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FALSE(idle->isPlaying());
    // Exactly two entries: the idle source has a clip but was not playing, so it must not start
    // now.
    ASSERT_EQ(next->played.size(), 2u);
    EXPECT_EQ(next->played[0].clip, "BG");
    EXPECT_TRUE(next->played[0].loop);
    EXPECT_EQ(next->played[1].clip, "Click");
}

TEST_F(AudioStreamTest, TheMixerStreamsOneTrackDecodesASecondAndLetsGoOfClipsNobodyHolds) {
    // The dummy driver mixes in real time without a sound card.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = SdlMixerOutput::open(&error);
    // A machine without the dummy driver skips the test instead of failing it.
    if (!mixer) GTEST_SKIP() << "no audio through the dummy driver: " << error;
    SdlMixerOutput& m = *mixer;
    const int a = m.openChannel(), b = m.openChannel(), c = m.openChannel();
    auto bg = AudioClip::load("Sounds/BG"), spa = AudioClip::load("Sounds/Spa");
    auto click = AudioClip::load("Sounds/Click");
    ASSERT_TRUE(bg && spa && click);

    // The number of cached chunks shows how a clip is played: a streamed one adds none, a decoded
    // one adds one.
    m.play(a, bg, 1, true);
    EXPECT_TRUE(m.isPlaying(a));
    EXPECT_EQ(m.cachedChunks(), 0u) << "the first track streams";
    m.play(b, spa, 1, false);  // the stream is taken: this one is decoded
    EXPECT_TRUE(m.isPlaying(a));
    EXPECT_TRUE(m.isPlaying(b));
    EXPECT_EQ(m.cachedChunks(), 1u);
    m.setVolume(a, 0);  // mute keeps it playing
    EXPECT_TRUE(m.isPlaying(a));
    // The streamed track and the decoded one stop independently, although both are music.
    m.stop(a);
    EXPECT_FALSE(m.isPlaying(a));
    EXPECT_TRUE(m.isPlaying(b));

    // The decoded track stays while it plays, even when nobody holds the clip any more; once
    // stopped, the next play lets it go.
    spa.reset();
    // With the test's own pointer reset and the resource cache empty, the mixer is the last one to
    // keep this track.
    Resources::clearCache();
    // The click adds its own chunk, and the other track cannot be dropped yet because it is still
    // playing on b.
    m.play(c, click, 1, false);
    EXPECT_EQ(m.cachedChunks(), 2u);
    m.stop(b);
    // Stopping alone frees nothing; the clean-up happens inside play(). One chunk is left, the
    // click, which the test still holds.
    m.play(c, click, 1, false);
    EXPECT_EQ(m.cachedChunks(), 1u);
    m.closeChannel(a);
    m.closeChannel(b);
    m.closeChannel(c);
}

// ---- Ogg Vorbis: the long sounds of the build ------------------------------------------------

namespace {

// Reads the file whole and unchanged. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The frames of a synthesised WAV (the build's source of the Ogg file).
size_t wavFrames(const fs::path& file) {
    // A source that does not decode gives 0 frames, so a missing WAV shows up as a mismatch with
    // the built clip.
    const auto bytes = readBytes(file);
    std::string err;
    auto clip = AudioClip::decodeWav(bytes.data(), bytes.size(), file.string(), &err, true);
    return clip ? clip->streamFrames : 0;
}

// Both folders come from the build: the Ogg files that are shipped, and the WAV files they were
// encoded from, used as the reference for length.
const fs::path kBuiltSounds = fs::path(ZENTLE_TEST_ASSETS) / "Sounds";
const fs::path kSynthesised = fs::path(ZENTLE_BINARY_DIR) / "synthesised" / "Sounds";

}  // namespace

TEST(OggHeader, TheBuiltMusicAndJinglesLoadWithTheLengthOfTheirSourceAndTheMusicStreams) {
    struct Case {
        const char* name;
        bool streamed;
    };
    // All five are Ogg files, but only the three long tracks stream. The two jingles are left for
    // the output to decode whole.
    const Case cases[] = {{"BG", true}, {"Spa", true}, {"Coloring", true}, {"Complete", false}, {"Fail", false}};
    const std::string old = Resources::assetDir();
    Resources::setAssetDir(ZENTLE_TEST_ASSETS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fs::exists(kBuiltSounds / (std::string(c.name) + ".ogg")));
        EXPECT_FALSE(fs::exists(kBuiltSounds / (std::string(c.name) + ".wav"))) << "one form only";
        Log::clear();
        auto clip = AudioClip::load(std::string("Sounds/") + c.name);
        ASSERT_TRUE(clip) << Log::lines().size();
        EXPECT_TRUE(clip->vorbis());
        EXPECT_TRUE(clip->samples.empty()) << "the output decodes an Ogg file";
        EXPECT_EQ(clip->streamed(), c.streamed);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, 1);
        // Vorbis keeps the exact length: the loops and jingles last as long as they were made.
        EXPECT_EQ(clip->streamFrames, wavFrames(kSynthesised / (std::string(c.name) + ".wav")));
        // Unlike a streamed WAV, an Ogg clip offers no decoded copy, so callers have to handle
        // null here.
        EXPECT_EQ(clip->decodedCopy(), nullptr);
    }
    // The effects stay WAV, decoded whole.
    auto click = AudioClip::load("Sounds/Click");
    ASSERT_TRUE(click);
    EXPECT_FALSE(click->fromFile());
    EXPECT_FALSE(click->samples.empty());
    Resources::setAssetDir(old);
}

TEST(OggHeader, DamagedFilesNameTheFileAndWhatIsWrong) {
    // The damaged inputs are made from a real built file, so each differs from a valid one in a
    // single way.
    const auto good = readBytes(kBuiltSounds / "Complete.ogg");
    ASSERT_GT(good.size(), 4096u);
    std::string err;
    // The untouched file must pass first; otherwise the failures below would say nothing about the
    // damage.
    ASSERT_TRUE(AudioClip::decodeOggHeader(good.data(), good.size(), "good.ogg", &err)) << err;

    // Works on a copy, so the changes do not add up from case to case.
    auto with = [&](auto change) {
        auto b = good;
        change(b);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The first Ogg page has a 27-byte header and one byte of segment table, so its packet starts
    // at 28. Byte 29 is the first letter of the "vorbis" mark, and the channel count lies 11 bytes
    // into the packet.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), "truncated"},
        {"last byte missing", std::vector<uint8_t>(good.begin(), good.end() - 1), "truncated"},
        {"a WAV", wav(100, 8000), "capture pattern"},
        {"not Vorbis", with([](auto& b) { b[29] = 'X'; }), "identification header"},
        {"three channels", with([](auto& b) { b[28 + 11] = 3; }), "3 channels"},
        {"garbage after the end", with([](auto& b) { b.insert(b.end(), 40, 0); }), "follows the end-of-stream page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The string is shared by all cases, so an old message must not satisfy the next check.
        err.clear();
        EXPECT_EQ(AudioClip::decodeOggHeader(c.bytes.data(), c.bytes.size(), "bad.ogg", &err), nullptr);
        EXPECT_EQ(err.rfind("bad.ogg: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

// The counterpart of the WAV mixer test: here the choice between streaming and decoding depends on
// the clip, not on whether the stream is taken.
TEST(OggHeader, TheMixerStreamsOggMusicAndDecodesAnOggJingle) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = SdlMixerOutput::open(&error);
    if (!mixer) GTEST_SKIP() << "no audio through the dummy driver: " << error;
    const std::string old = Resources::assetDir();
    Resources::setAssetDir(ZENTLE_TEST_ASSETS);
    Log::clear();
    auto bg = AudioClip::load("Sounds/BG"), complete = AudioClip::load("Sounds/Complete");
    ASSERT_TRUE(bg && complete);
    const int a = mixer->openChannel(), b = mixer->openChannel();
    mixer->play(a, bg, 1, true);
    EXPECT_TRUE(mixer->isPlaying(a));
    EXPECT_EQ(mixer->cachedChunks(), 0u) << "the music streams";
    mixer->play(b, complete, 1, false);
    EXPECT_TRUE(mixer->isPlaying(b));
    EXPECT_EQ(mixer->cachedChunks(), 1u) << "the jingle is decoded whole";
    // Neither loading nor playing reported a problem, which a silent fallback in the mixer could
    // otherwise hide.
    EXPECT_TRUE(Log::lines().empty());
    mixer->closeChannel(a);
    mixer->closeChannel(b);
    Resources::setAssetDir(old);
}
