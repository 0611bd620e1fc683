#pragma once
// The loading scene (build index 0): on the first pass of a run it creates the persistent
// objects every later scene relies on, then fills the loading bar for four seconds and opens the
// game scene, so a player lands in the current level.
//
// The scene is drawn before anything else is loaded: the persistent objects are created one a
// frame from the second frame on, then the game scene's pictures are read ahead. The bar never
// runs ahead of that work, and when its four seconds are up whatever is left is done at once.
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
    std::string Ads = "Persistent/Advertising";
    std::string Sound = "Persistent/SoundObject";
    std::string TransCanvas = "Persistent/TransitionCanvas";
    /// Seconds the bar takes to fill.
    static constexpr float kFillSeconds = 4.f;

    void LoadingEffect(float amount);
    void AfterLoading();

    /// The share of the loading work done, 0..1.
    float workDone() const;

    void Awake() override;
    void Update() override;
    static void bind(Binder<Loading>& b);

private:
    void createPersistent(const std::string& path, const char* what);
    /// Does the next piece of work; false when there is none left.
    bool workStep();
    void createAllPersistent();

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
