#include "menus/loading_screen.h"

#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/services/analytics.h"
#include "platform/tween.h"
#include "state/global_values.h"

namespace zentle {

// Runs when the loading scene first becomes active.
void Loading::Awake() {
    Instance.reset(this);
    // The flag is process-wide: a second pass through this scene in the same run creates nothing.
    if (!GlobalValues::isPersistentObjectsCreated) {
        createPersistent(TransCanvas, "transition canvas");
        Analytics::get().initialize();
        createPersistent(Ads, "advertising object");
        createPersistent(Sound, "sound object");
        GlobalValues::isPersistentObjectsCreated = true;
    }
    if (LoadingBar) LoadingBar->setFillAmount(0);
    tween::value(&object(), 0.f, 1.f, kFillSeconds).ease("linear").onUpdate(this, "LoadingEffect").onComplete(this, "AfterLoading");
}

void Loading::createPersistent(const std::string& path, const char* what) {
    if (path.empty()) {
        Log::line(std::string("The loading scene names no ") + what + ".");
        return;
    }
    Object* o = Loader::instantiate(path, nullptr);
    if (!o) {
        Log::line(std::string("The ") + what + " \"" + path + "\" could not be created.");
        return;
    }
    Engine::get().dontDestroyOnLoad(o);
}

void Loading::LoadingEffect(float amount) {
    if (LoadingBar) LoadingBar->setFillAmount(amount);
}

void Loading::AfterLoading() { SceneManager::loadScene("ZentleLeft"); }

void Loading::bind(Binder<Loading>& b) {
    b.field("LoadingBar", &Loading::LoadingBar)
        .field("Ads", &Loading::Ads)
        .field("Sound", &Loading::Sound)
        .field("TransCanvas", &Loading::TransCanvas);
    b.property<int>("gameStarted", [](Loading&, int v) { GlobalValues::gameStarted = v; });
    b.op("LoadingEffect", &Loading::LoadingEffect).op("AfterLoading", &Loading::AfterLoading);
}

ZENTLE_COMPONENT(Loading)

void LoadinScreen::Awake() { Instance.reset(this); }

void LoadinScreen::OnEnable() {
    if (loading)
        if (Object* picture = loading->child(0)) picture->setActive(true);
    Invoke("ActivateCanvas", 4.f);
}

// The picture's moment is over; the scene that shows it takes it from here.
void LoadinScreen::ActivateCanvas() {}

void LoadinScreen::bind(Binder<LoadinScreen>& b) {
    b.field("loading", &LoadinScreen::loading);
    b.op("ActivateCanvas", &LoadinScreen::ActivateCanvas);
}

ZENTLE_COMPONENT(LoadinScreen)

}  // namespace zentle
