#pragma once
// The shared screen layer on the persistent transition canvas: the loading bar, the result screen
// and the scene changes after it. Reached through `instance`.
//
// This holds the part the level flow relies on (scene start, level end, loading bar, home, next,
// restart); the full result screen and the skip control's slides grow here later.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/image.h"

namespace zentle {

class TransitionEffect : public Component {
public:
    static inline Handle<TransitionEffect> instance;

    Ref<Transform> Panel;      // child 0: the loading panel; child 1: the result panel
    Ref<Image> LoadingBar;     // fill image of the loading panel
    std::string loadedScene = "ZentleLeft";
    std::string DefaultScene = "ZentleLeft";
    Ref<Object> SkipBtn;       // the skip control
    std::vector<Ref<Transform>> SkinBt_InOut;  // 0: shown position, 1: hidden position
    bool islvlskiped = false;
    int InOut_Index = 0;
    bool isGameOver = false;   // the next "OnComplete" reports a failure
    bool isValueReset = false;
    int IconIndex = 0;         // model number of the level being played

    /// "OnStart" or "OnComplete" (exact case); any other text does nothing.
    void EffectType(std::string Case);
    void LoadingAnim(float time);
    void LoadingEffect(float amount);
    void AfterLoading();
    void GoHome();
    void LoadNext();
    void restart();
    void ResetValue();

    void Awake() override;
    static void bind(Binder<TransitionEffect>& b);

private:
    void onStart();
    void onComplete();
    void setPanel(int child, bool on);
};

}  // namespace zentle
