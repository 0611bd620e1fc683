/*
 * Checks which clip, volume and channel reach the audio output when the sound manager plays its
 * effects and music, with the sound and music switches on or off. The fixture builds a manager on
 * silent named clips; a test calls a play method and then reads the record that NullAudioOutput
 * keeps, the newest entry through lastPlayed. The switches are preferences held in memory, and the
 * tests write them before the manager is built.
 */
#include <gtest/gtest.h>

#include <set>

#include "services/sounds_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/random.h"

using namespace zentle;

namespace {

std::shared_ptr<AudioClip> clipNamed(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(44100, 0);  // one second
    return c;
}

class SoundsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::inMemory();
        Audio::setOutput(std::make_unique<NullAudioOutput>());
        // A fixed seed makes the random track choice the same in each run.
        Random::seed(7);
    }

    // playOnAwake is off so that activating the object adds nothing to the record:
    // PlayingAgainRestartsTheSource counts exactly two entries. An empty clip name leaves the
    // source without a clip, as for Click, whose sounds come from the manager's own clip fields.
    AudioSource* source(Object* parent, const std::string& name, const std::string& clip = "") {
        Object* o = engine.createObject(name, parent);
        auto* s = o->add<AudioSource>();
        s->playOnAwake = false;
        if (!clip.empty()) s->clip = clipNamed(clip);
        return s;
    }

    // The sound object as the loading scene makes it: fields set first, then it becomes active.
    SoundsManager* makeSoundObject() {
        Object* root = engine.createObject("Sound");
        root->setActive(false);
        auto* m = root->add<SoundsManager>();
        m->BgMusics = {clipNamed("BG"), clipNamed("BG2")};
        m->clickSoundAudioClip = clipNamed("Click");
        m->PanelSoundAudioClip = clipNamed("Panel");
        m->backgroundSource = source(root, "Music", "BG");
        m->clickSource = source(root, "Click");
        m->completionSource = source(root, "Complete", "Complete");
        m->failSource = source(root, "Fail", "Fail");
        m->StarSource = source(root, "Star", "Star");
        m->PickSource = source(root, "Pick", "Pick");
        m->DropSource = source(root, "Drop", "Drop");
        root->setActive(true);
        return m;
    }

    const NullAudioOutput::Played& lastPlayed() {
        auto& p = Audio::nullOutput()->played;
        EXPECT_FALSE(p.empty());
        return p.back();
    }

    Engine engine;
};

}  // namespace

TEST_F(SoundsManagerTest, RecordsItselfAsController) {
    SoundsManager* m = makeSoundObject();
    EXPECT_EQ(SoundsManager::controller.get(), m);
}

TEST_F(SoundsManagerTest, SoundSwitchOffSilencesEffectsButNotMusicOrFailJingle) {
    Prefs::setInt("IsSoundOn", 0);
    SoundsManager* m = makeSoundObject();
    struct Case { const char* clip; void (SoundsManager::*play)(); float volume; };
    const Case cases[] = {
        {"Click", &SoundsManager::click, 0.f},        {"Pick", &SoundsManager::PickSound, 0.f},
        {"Drop", &SoundsManager::DropSound, 0.f},     {"Star", &SoundsManager::StarSound, 0.f},
        {"Complete", &SoundsManager::completionSound, 0.f}, {"Fail", &SoundsManager::LevelFailed, 1.f},
    };
    for (const Case& c : cases) {
        (m->*c.play)();
        // The clip is checked too because a silenced effect is still played, at volume 0, not
        // skipped.
        EXPECT_EQ(lastPlayed().clip, c.clip);
        EXPECT_FLOAT_EQ(lastPlayed().volume, c.volume) << c.clip;
    }
    m->sound_set();
    EXPECT_FLOAT_EQ(lastPlayed().volume, 1.f);  // music still plays
}

TEST_F(SoundsManagerTest, MusicSwitchOffMutesOnlyTheMusic) {
    Prefs::setInt("IsMusicOn", 0);
    SoundsManager* m = makeSoundObject();
    m->sound_set();
    EXPECT_FLOAT_EQ(lastPlayed().volume, 0.f);
    m->click();
    EXPECT_FLOAT_EQ(lastPlayed().volume, 1.f);
    // False does not mean off here: after this call the next track plays at 1 although the
    // preference was 0.
    m->music(false);
    m->sound_set();
    EXPECT_FLOAT_EQ(lastPlayed().volume, 1.f);
}

TEST_F(SoundsManagerTest, PanelSoundLeavesClicksAtSevenTenths) {
    SoundsManager* m = makeSoundObject();
    // The panel sound sets 0.7 and the click after it does not raise it again; with no panel sound
    // before it, a click plays at 1.
    m->panelSound();
    EXPECT_EQ(lastPlayed().clip, "Panel");
    EXPECT_FLOAT_EQ(lastPlayed().volume, 0.7f);
    m->click();
    EXPECT_EQ(lastPlayed().clip, "Click");
    EXPECT_FLOAT_EQ(lastPlayed().volume, 0.7f);
}

TEST_F(SoundsManagerTest, EachNewTrackIsOneOfTheTwoFromItsStart) {
    SoundsManager* m = makeSoundObject();
    std::set<std::string> seen;
    // If both tracks are equally likely, 40 draws miss one of them with a chance of 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        m->sound_set();
        seen.insert(lastPlayed().clip);
        EXPECT_EQ(lastPlayed().channel, m->backgroundSource->channel());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"BG", "BG2"}));
}

TEST_F(SoundsManagerTest, PlayingAgainRestartsTheSource) {
    SoundsManager* m = makeSoundObject();
    m->PickSound();
    // Only 0.1 s of the one-second clip has passed, so the first play is still sounding when the
    // second begins on the same channel.
    engine.step(0.1);
    m->PickSound();
    auto& p = Audio::nullOutput()->played;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].channel, p[1].channel);
    EXPECT_TRUE(m->PickSource->isPlaying());
}
