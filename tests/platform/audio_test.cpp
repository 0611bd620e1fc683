/*
 * Checks audio from the bytes of a file up to a whole headless run. The first tests decode WAV
 * data built in memory, where wav() lets each test choose channels, bit depth, rate and samples.
 * The fixture then plays a short clip through an audio source on an output without a device, whose
 * clock the test moves with advance(). The last test starts the full application and moves time by
 * frames instead. Output and asset directory are global, so both are set before a clip is loaded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio_source.h"
#include "platform/backend/app_host.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/time.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

// Negative samples arrive here as their two's complement: -100 is 0xFF9C and is stored as 9C FF.
void put16(std::vector<uint8_t>& v, uint16_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
void put32(std::vector<uint8_t>& v, uint32_t x) {
    v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
}
// Byte by byte: a range insert of four chars draws a false overflow warning from GCC 12's
// optimised build.
void tag(std::vector<uint8_t>& v, const char* t) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(t[i]));
}

/// A RIFF/WAVE file with an extra "LIST" chunk of odd size before the data (padding must be skipped).
std::vector<uint8_t> wav(int channels, int bits, int rate, const std::vector<int>& samples) {
    // The samples are encoded first because the data chunk has to state its size in bytes before
    // them.
    std::vector<uint8_t> data;
    for (int s : samples) {
        // 16-bit samples are signed and take two bytes; 8-bit ones are unsigned and take one, with
        // 128 as silence.
        if (bits == 16) put16(data, uint16_t(int16_t(s)));
        else data.push_back(uint8_t(s));
    }
    std::vector<uint8_t> out;
    tag(out, "RIFF");
    put32(out, 0);  // patched below
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, uint16_t(channels));
    put32(out, uint32_t(rate));
    // Bytes per second and, below, bytes per frame follow from the format: 16-bit stereo at 8000
    // Hz has 4 bytes per frame and 32000 per second.
    put32(out, uint32_t(rate * channels * bits / 8));
    put16(out, uint16_t(channels * bits / 8));
    put16(out, uint16_t(bits));
    tag(out, "LIST");
    // The chunk says 3 bytes but takes 4, as chunks are padded to an even size. A reader that
    // skips only 3 would look for the next tag one byte too early.
    put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    tag(out, "data");
    put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // Counts everything after the tag and the size field, which are 8 bytes together.
    uint32_t riff = uint32_t(out.size() - 8);
    std::memcpy(&out[4], &riff, 4);
    return out;
}

}  // namespace

TEST(WavDecode, SixteenAndEightBitMonoAndStereo) {
    std::string err;
    // Four values in two channels are two frames, so the length is 2 / 8000 s and not 4 / 8000 s.
    // The largest and smallest 16-bit values must come through unchanged.
    auto bytes = wav(2, 16, 8000, {100, -100, 32767, -32768});
    auto c = AudioClip::decodeWav(bytes.data(), bytes.size(), "st.wav", &err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->channels, 2);
    EXPECT_EQ(c->sampleRate, 8000);
    EXPECT_EQ(c->samples, (std::vector<int16_t>{100, -100, 32767, -32768}));
    EXPECT_FLOAT_EQ(c->length(), 2.f / 8000.f);

    bytes = wav(1, 8, 11025, {128, 0, 255});
    c = AudioClip::decodeWav(bytes.data(), bytes.size(), "mono8.wav", &err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->channels, 1);
    // An 8-bit value v becomes (v - 128) * 256: 128 gives 0, 0 gives -32768 and 255 gives 32512, a
    // little below the 16-bit maximum.
    EXPECT_EQ(c->samples, (std::vector<int16_t>{0, -32768, 127 << 8}));
}

TEST(WavDecode, BadFilesNameTheFileAndTheChunk) {
    auto good = wav(1, 16, 8000, {1, 2, 3, 4});
    // Takes 3 of the 8 sample bytes away while the chunk still claims all 8.
    auto truncated = std::vector<uint8_t>(good.begin(), good.end() - 3);
    // The format chunk's contents start at byte 20, so only 4 of its 16 bytes are left.
    auto fmtCut = std::vector<uint8_t>(good.begin(), good.begin() + 24);
    // Byte 36 is the end of the format chunk: what remains is valid but has no sound in it.
    auto noData = std::vector<uint8_t>(good.begin(), good.begin() + 36);
    auto floatFmt = good;
    // Bytes 20 and 34 are the low bytes of the format code and of the bits per sample. Everything
    // else stays valid, so the message must come from that one field.
    floatFmt[20] = 3;
    auto bits24 = good;
    bits24[34] = 24;
    auto notRiff = good;
    notRiff[0] = 'X';
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* expect; };
    std::vector<Case> cases = {
        {"empty", {}, "too short"},
        {"not riff", notRiff, "RIFF/WAVE"},
        {"truncated data", truncated, "chunk \"data\""},
        {"cut fmt", fmtCut, "chunk \"fmt \""},
        {"no data", noData, "no chunk \"data\""},
        {"float", floatFmt, "not PCM"},
        {"24 bit", bits24, "24 bits"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_EQ(AudioClip::decodeWav(c.bytes.data(), c.bytes.size(), "bad.wav", &err), nullptr) << c.what;
        // The message must begin with the name that was passed in; a match anywhere else does not
        // count.
        EXPECT_EQ(err.rfind("bad.wav: ", 0), 0u) << c.what << ": " << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
    }
}

// Gives each test a fresh output, an engine and one short clip on disk, "Sounds/Pick".
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        // The output belongs to Audio; this pointer only looks at it, and holds until another
        // output is set.
        out = Audio::nullOutput();
        m_dir = fs::temp_directory_path() / ("zentle_audio_test_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "Sounds");
        // 50 frames at 100 per second. The low rate keeps the file tiny while the length stays
        // handy for the clock.
        auto bytes = wav(1, 16, 100, std::vector<int>(50, 7));  // half a second
        std::ofstream(m_dir / "Sounds" / "Pick.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        m_oldAssets = Resources::assetDir();
        Resources::setAssetDir(m_dir.string());
    }
    void TearDown() override {
        Resources::setAssetDir(m_oldAssets);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    Engine engine;
    NullAudioOutput* out = nullptr;
    fs::path m_dir;
    std::string m_oldAssets;
};

TEST_F(AudioSourceTest, PlayRestartsMuteKeepsPlayingStopStops) {
    Object* o = engine.createObject("Sound");
    auto* src = o->add<AudioSource>();
    src->playOnAwake = false;
    src->setClip(AudioClip::load("Sounds/Pick"));
    ASSERT_TRUE(src->clip);
    EXPECT_EQ(src->clip, AudioClip::load("Sounds/Pick")) << "cached";
    EXPECT_FALSE(src->isPlaying());

    src->volume = 0.8f;
    src->play();
    EXPECT_TRUE(src->isPlaying());
    // 0.3 s before and 0.3 s after the restart add up to more than the clip's 0.5 s, so it still
    // sounds only if the second play() began from zero.
    out->advance(0.3);
    src->play();  // restarts: plays its full length again
    out->advance(0.3);
    EXPECT_TRUE(src->isPlaying());
    ASSERT_EQ(out->played.size(), 2u);
    EXPECT_EQ(out->played[1].clip, "Pick");
    EXPECT_FLOAT_EQ(out->played[1].volume, 0.8f);
    // A restart uses the source's own channel again instead of opening another.
    EXPECT_EQ(out->played[1].channel, src->channel());

    // Mute silences the channel but leaves the source's volume field alone, which is why 0.8 comes
    // back afterwards.
    src->setMute(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(out->volume(src->channel()), 0.f);
    src->setMute(false);
    EXPECT_FLOAT_EQ(out->volume(src->channel()), 0.8f);

    src->stop();
    EXPECT_FALSE(src->isPlaying());

    src->play();
    out->advance(0.6);
    EXPECT_FALSE(src->isPlaying()) << "a non-looping clip ends";
    // Set before play(), which hands the loop flag to the output. 2 s are four lengths of the
    // clip, so only a loop can still be playing.
    src->setLoop(true);
    src->play();
    out->advance(2.0);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(out->played.back().loop);
}

TEST_F(AudioSourceTest, FieldsFromAFileAndChannelLifetime) {
    std::string err;
    Template t;
    t.file = "sound.json";
    t.root = Value::parseJson(R"({"name":"Music","components":[{"type":"AudioSource","clip":"Sounds/Pick",
        "volume":0.5,"loop":true,"playOnAwake":true}]})", &err);
    ASSERT_EQ(err, "");
    // Compared as a difference, so the test does not depend on how many channels are open already.
    int before = out->openChannels();
    Object* o = Loader::instantiate(t, nullptr);
    ASSERT_TRUE(o);
    auto* src = o->get<AudioSource>();
    ASSERT_TRUE(src);
    EXPECT_TRUE(src->isPlaying()) << "playOnAwake";
    EXPECT_EQ(out->openChannels(), before + 1);

    src->volume = 0.25f;  // set directly: reaches the channel within the frame
    engine.step(1.0 / 60);
    EXPECT_FLOAT_EQ(out->volume(src->channel()), 0.25f);

    // Deactivating the object stops the sound but is not what gives the channel back; that is
    // checked after the destroy.
    o->setActive(false);
    EXPECT_FALSE(src->isPlaying()) << "disabled sources stop";
    engine.destroy(o);
    // The count is read after a step, so a removal that waits for the frame has been carried out.
    engine.step(1.0 / 60);
    EXPECT_EQ(out->openChannels(), before);
}

TEST_F(AudioSourceTest, MissingClipLogsAndLeavesFieldEmpty) {
    std::string err;
    Template t;
    t.file = "sound.json";
    // A clip that cannot be found is logged and leaves the field empty. The object and its source
    // are still created, so one missing sound does not break a scene.
    t.root = Value::parseJson(R"({"name":"S","components":[{"type":"AudioSource","clip":"Sounds/Nope"}]})", &err);
    Object* o = Loader::instantiate(t, nullptr);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->get<AudioSource>()->clip);
    EXPECT_TRUE(Log::contains("Sounds/Nope"));
}

TEST_F(AudioSourceTest, KeptSourceKeepsPlayingAcrossASceneLoad) {
    Object* o = engine.createObject("Sound");
    // Has to be set before the scene load, which would otherwise destroy the object.
    engine.dontDestroyOnLoad(o);
    auto* src = o->add<AudioSource>();
    src->setClip(AudioClip::load("Sounds/Pick"));
    // Looping rules out that the clip simply ends during the test.
    src->setLoop(true);
    src->play();
    // The handle turns empty if the source is destroyed, where the raw pointer would dangle. That
    // is why it is checked before it is used below.
    Handle<AudioSource> h(src);
    fs::create_directories(m_dir / "Scenes");
    std::ofstream(m_dir / "Scenes" / "Next.json") << R"({"name":"Next","objects":[{"name":"A"}]})";
    ASSERT_TRUE(SceneManager::loadSceneNow("Next"));
    engine.step(1.0 / 60);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->isPlaying());
}

// In a headless run a clip sounds for as long as it is, on the fixed clock: a one-second clip
// is still playing after 0.9 s of game time and over after 1.1 s.
TEST(HeadlessAudio, AClipLastsItsLengthInGameTime) {
    const fs::path dir = fs::temp_directory_path() / ("zentle_headless_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets" / "Sounds");
    fs::create_directories(dir / "assets" / "Scenes");
    std::ofstream(dir / "assets" / "build.json") << R"({"scenes": ["Start"]})";
    std::ofstream(dir / "assets" / "Scenes" / "Start.json") << R"({"name": "Start", "objects": [
        {"name": "Sound", "components": [{"type": "AudioSource", "clip": "Sounds/Second", "playOnAwake": true}]}]})";
    const auto bytes = wav(1, 16, 1000, std::vector<int>(1000, 7));  // 1.00 s
    std::ofstream(dir / "assets" / "Sounds" / "Second.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Points the application at the temporary assets, so it has to be set before the AppHost is
    // created.
    setenv("ZENTLE_ASSETS", (dir / "assets").c_str(), 1);
    Audio::setOutput(std::make_unique<NullAudioOutput>());
    {
        // The inner block destroys the host and then the application before the variable is
        // cleared and their files are deleted.
        AppOptions options;
        options.headless = true;
        options.profileDir = (dir / "profile").string();
        options.width = 54, options.height = 96;
        AppHost app(options);
        std::string error;
        ASSERT_TRUE(app.start(&error)) << error;
        std::ostringstream out;
        HeadlessHost host(app, out);
        // One source is playing before any frame has been advanced: start() has loaded the scene,
        // and playOnAwake has done its part.
        ASSERT_EQ(AudioSource::playingNow().size(), 1u);
        ASSERT_FLOAT_EQ(AudioSource::playingNow()[0]->clip->length(), 1.0f);
        struct Step { int frames; bool playing; };
        // The steps add up to 30, 54 and 66 frames, at 60 frames per second 0.5 s, 0.9 s and 1.1
        // s, on both sides of the clip's end.
        for (const Step s : {Step{30, true}, Step{24, true}, Step{12, false}}) {
            host.advanceFrames(s.frames);
            EXPECT_EQ(AudioSource::playingNow().size(), s.playing ? 1u : 0u) << "at frame " << Time::frameCount();
        }
    }
    unsetenv("ZENTLE_ASSETS");
    std::error_code ec;
    fs::remove_all(dir, ec);
}
