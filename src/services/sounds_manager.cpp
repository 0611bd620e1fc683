/*
 * Plays effects and background music through the bound AudioSources and mutes them according to
 * the stored switches. Awake records the component in controller, which clickIfAny uses so that
 * callers need no reference of their own. The play methods skip a source that is not set. The
 * click and the panel sound share clickSource and swap its clip, while the other effects each have
 * their own source.
 */
#include "services/sounds_manager.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace zentle {

namespace {
void playOn(AudioSource* s) {
    if (s) s->play();
}
void muteOn(AudioSource* s, bool mute) {
    if (s) s->setMute(mute);
}
}  // namespace

// Runs when the sound object first becomes active.
void SoundsManager::Awake() {
    controller.reset(this);
    if (backgroundSource) backgroundSource->object().setActive(true);
    // The argument means "mute", so true silences. A missing key reads as 1, which counts as on;
    // only a stored 0 mutes here.
    if (Prefs::getInt("IsMusicOn", 1) == 0) music(true);
    if (Prefs::getInt("IsSoundOn", 1) == 0) sound(true);
}

void SoundsManager::click() {
    if (!clickSource) return;
    // Set again on each click, because panelSound leaves its own clip on this source.
    clickSource->setClip(clickSoundAudioClip);
    clickSource->play();
}

// The volume change is kept: clicks after the first panel sound also play at 0.7.
void SoundsManager::panelSound() {
    if (!clickSource) return;
    clickSource->setVolume(0.7f);
    clickSource->setClip(PanelSoundAudioClip);
    clickSource->play();
}

// These five set no clip: each plays whatever its source already carries.
void SoundsManager::PickSound() { playOn(PickSource); }
void SoundsManager::DropSound() { playOn(DropSource); }
void SoundsManager::completionSound() { playOn(completionSource); }
void SoundsManager::StarSound() { playOn(StarSource); }
void SoundsManager::LevelFailed() { playOn(failSource); }

// Changes only the source's mute flag. The "IsMusicOn" key is read in Awake but not written here,
// so a caller that wants the choice to last must store it.
void SoundsManager::music(bool mute) { muteOn(backgroundSource, mute); }

// The failure jingle is left out on purpose: the switch only covers the everyday effects.
void SoundsManager::sound(bool mute) {
    // This silences the panel sound too, since it plays on the same source.
    muteOn(clickSource, mute);
    muteOn(completionSource, mute);
    muteOn(StarSource, mute);
    muteOn(PickSource, mute);
    muteOn(DropSource, mute);
}

void SoundsManager::sound_set() {
    if (!backgroundSource) return;
    if (BgMusics.empty()) {
        Log::line("The sound object has no background tracks.");
        return;
    }
    // The highest index to draw: 1 with two or more tracks, 0 with a single one. With three tracks
    // last is still 1, so entry 2 is not picked.
    const int last = BgMusics.size() >= 2 ? 1 : 0;
    backgroundSource->setClip(BgMusics[size_t(Random::range(0, last))]);
    backgroundSource->play();
}

void SoundsManager::clickIfAny() {
    if (SoundsManager* s = controller.get()) s->click();
}

void SoundsManager::bind(Binder<SoundsManager>& b) {
    b.field("BgMusics", &SoundsManager::BgMusics)
        .field("PanelSoundAudioClip", &SoundsManager::PanelSoundAudioClip)
        .field("clickSoundAudioClip", &SoundsManager::clickSoundAudioClip)
        .field("backgroundSource", &SoundsManager::backgroundSource)
        .field("clickSource", &SoundsManager::clickSource)
        .field("completionSource", &SoundsManager::completionSource)
        .field("failSource", &SoundsManager::failSource)
        .field("StarSource", &SoundsManager::StarSource)
        .field("PickSource", &SoundsManager::PickSource)
        .field("DropSource", &SoundsManager::DropSource)
        .field("Spa", &SoundsManager::Spa)
        .field("MakeUp", &SoundsManager::MakeUp)
        .field("DressUp", &SoundsManager::DressUp);
    b.op("click", &SoundsManager::click)
        .op("panelSound", &SoundsManager::panelSound)
        .op("PickSound", &SoundsManager::PickSound)
        .op("DropSound", &SoundsManager::DropSound)
        .op("completionSound", &SoundsManager::completionSound)
        .op("StarSound", &SoundsManager::StarSound)
        .op("LevelFailed", &SoundsManager::LevelFailed)
        .op("music", &SoundsManager::music)
        .op("sound", &SoundsManager::sound)
        .op("sound_set", &SoundsManager::sound_set);
}

ZENTLE_COMPONENT(SoundsManager)

}  // namespace zentle
