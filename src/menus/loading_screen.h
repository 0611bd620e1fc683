#pragma once
// The loading scene (build index 0): on the first pass of a run it creates the persistent
// objects every later scene relies on, then fills the loading bar for four seconds and opens the
// game scene, so a player lands in the current level.
#include <string>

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

    void Awake() override;
    static void bind(Binder<Loading>& b);

private:
    void createPersistent(const std::string& path, const char* what);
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
