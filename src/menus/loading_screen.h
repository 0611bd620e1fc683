#pragma once
// The loading scene (build index 0): on the first pass of a run it creates the persistent
// objects every later scene relies on, then fills the loading bar for four seconds and opens the
// game scene, so a player lands in the current level.
//
// The scene is drawn before anything else is loaded: the persistent objects are created one a
// frame from the second frame on, then the game scene's pictures are read ahead. The bar never
// runs ahead of that work, and when its four seconds are up whatever is left is done at once.
//
// Every other scene relies on the persistent objects from its first moment, so while the game
// runs (keepObjectsBeforeOtherScenes) a scene asked for before they are all made (a start in
// another scene, a load from the first frames) has the rest made at once before it loads.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/image.h"

namespace zentle {

class Loading : public Component {
public:
    static inline Handle<Loading> Instance;

    Ref<Image> LoadingBar;  // fill image of the bar
    // Templates (resource paths) of the persistent objects, created in this order: transition
    // canvas, then (after the analytics service starts) advertising, then sound.
    static constexpr const char* kAdsTemplate = "Persistent/Advertising";
    static constexpr const char* kSoundTemplate = "Persistent/SoundObject";
    static constexpr const char* kTransCanvasTemplate = "Persistent/TransitionCanvas";
    std::string Ads = kAdsTemplate;
    std::string Sound = kSoundTemplate;
    std::string TransCanvas = kTransCanvasTemplate;
    /// Seconds the bar takes to fill.
    static constexpr float kFillSeconds = 4.f;

    void LoadingEffect(float amount);
    void AfterLoading();

    /// The share of the loading work done, 0..1.
    float workDone() const;

    /// Makes whatever of the persistent objects this pass still has to make, now.
    void finishPersistent();

    /// From now until the returned guard goes, every scene load first makes the persistent
    /// objects that are not made yet (the loading scene itself still makes them one a frame).
    struct KeepGuard {
        KeepGuard() = default;
        KeepGuard(KeepGuard&& o) noexcept : m_on(o.m_on) { o.m_on = false; }
        KeepGuard(const KeepGuard&) = delete;
        KeepGuard& operator=(const KeepGuard&) = delete;
        ~KeepGuard();
        bool m_on = false;
    };
    [[nodiscard]] static KeepGuard keepObjectsBeforeOtherScenes();

    void Awake() override;
    void Update() override;
    static void bind(Binder<Loading>& b);

private:
    /// Does the next piece of work; false when there is none left.
    bool workStep();

    int m_framesSeen = 0;
    bool m_persistentDue = false;  // this pass creates the persistent objects
    int m_persistentStep = 0;      // 0..3: transition canvas (and analytics), advertising, sound
    std::vector<std::string> m_readAhead;  // pictures of the game scene, still to read
    size_t m_readAheadTotal = 0;
    std::vector<std::shared_ptr<void>> m_readAheadHeld;  // kept until the game scene takes them
};

/// Shows a loading picture (child 0 of `loading`) for a moment.
class LoadinScreen : public Component {
public:
    static inline Handle<LoadinScreen> Instance;
    Ref<Transform> loading;

    void ActivateCanvas();
    void Awake() override;
    void OnEnable() override;
    static void bind(Binder<LoadinScreen>& b);
};

}  // namespace zentle
