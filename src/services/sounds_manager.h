#pragma once
// Every sound effect and the background music. Lives on the persistent sound object, so the music
// keeps playing across scene loads; reached through `controller`.
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/component.h"

namespace zentle {

class SoundsManager : public Component {
public:
    static inline Handle<SoundsManager> controller;

    std::vector<std::shared_ptr<AudioClip>> BgMusics;  // entries 0 and 1 are the background tracks
    std::shared_ptr<AudioClip> PanelSoundAudioClip;
    std::shared_ptr<AudioClip> clickSoundAudioClip;
    Ref<AudioSource> backgroundSource;
    Ref<AudioSource> clickSource;
    Ref<AudioSource> completionSource;
    Ref<AudioSource> failSource;
    Ref<AudioSource> StarSource;
    Ref<AudioSource> PickSource;
    Ref<AudioSource> DropSource;
    // Challenge tracks; the challenges put them into backgroundSource themselves.
    std::shared_ptr<AudioClip> Spa, MakeUp, DressUp;

    void click();
    void panelSound();
    void PickSound();
    void DropSound();
    void completionSound();
    void StarSound();
    void LevelFailed();
    void music(bool mute);
    void sound(bool mute);
    void sound_set();

    void Awake() override;
    static void bind(Binder<SoundsManager>& b);

    /// click() through the controller, when there is one.
    static void clickIfAny();
};

}  // namespace zentle
