#include "level/transition_effect.h"

#include "level/game_controller.h"
#include "menus/sounds_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/tween.h"
#include "state/global_values.h"

namespace zentle {

void TransitionEffect::Awake() {
    instance.reset(this);
    GlobalValues::islevelRestart = false;
}

void TransitionEffect::EffectType(std::string Case) {
    if (Case == "OnStart") onStart();
    else if (Case == "OnComplete") onComplete();
}

void TransitionEffect::onStart() {
    loadedScene = SceneManager::activeSceneName();
    islvlskiped = false;
    isValueReset = false;
    InOut_Index = 0;
    if (SkipBtn) {
        if (SkinBt_InOut.size() > 1 && SkinBt_InOut[1]) SkipBtn->setPosition(SkinBt_InOut[1]->position());
        SkipBtn->setActive(true);
    }
    // Every entry of a playable scene after the first is covered while it settles; scenes
    // without a level controller have nothing to cover.
    if (GlobalValues::gameStarted != 0) {
        if (GameController* gc = GameController::Instance.get()) gc->loadLoading();
    }
    GlobalValues::gameStarted = 1;
    const Device& d = Device::get();
    Analytics::get().designEvent(d.productName() + ":" + d.version() + ":GameSceneLoaded:" +
                                 std::to_string(Prefs::getInt("GameStartLevel", 0)) + " " + loadedScene);
}

// The level has ended: for now the outcome is booked and the run goes on with the next level.
void TransitionEffect::onComplete() {
    Prefs::setInt("GameStartLevel", Prefs::getInt("GameStartLevel", 0) + 1);
    if (isGameOver) {
        Log::line("Level Failed");
    } else {
        GlobalValues::Coins(GlobalValues::Coins() + 5);
        Log::line("Level Complete");
    }
    if (SoundsManager* s = SoundsManager::controller.get()) s->sound_set();
    if (SkipBtn) SkipBtn->setActive(false);
    Invoke("LoadNext", 2.0f);
}

void TransitionEffect::setPanel(int child, bool on) {
    if (!Panel) return;
    if (Object* p = Panel->child(size_t(child))) p->setActive(on);
}

void TransitionEffect::LoadingAnim(float time) {
    if (LoadingBar) LoadingBar->setFillAmount(0);
    setPanel(0, true);
    tween::value(&object(), 0.f, 1.f, time).ease("linear").onUpdate(this, "LoadingEffect").onComplete(this, "AfterLoading");
}

void TransitionEffect::LoadingEffect(float amount) {
    if (LoadingBar) LoadingBar->setFillAmount(amount);
}

void TransitionEffect::AfterLoading() { setPanel(0, false); }

void TransitionEffect::GoHome() {
    SoundsManager::clickIfAny();
    if (SoundsManager* s = SoundsManager::controller.get()) s->sound_set();
    SceneManager::loadScene(1);
    ResetValue();
}

void TransitionEffect::LoadNext() {
    SoundsManager::clickIfAny();
    SceneManager::loadScene(DefaultScene.empty() ? std::string("ZentleLeft") : DefaultScene);
    ResetValue();
}

void TransitionEffect::restart() {
    if (GameController* gc = GameController::Instance.get())
        Analytics::get().designEvent("ZentleLevel:Restart_Btn_Used: " + std::to_string(gc->level_index));
    GlobalValues::islevelRestart = true;
    ResetValue();
    SceneManager::loadScene(SceneManager::activeSceneName());
}

void TransitionEffect::ResetValue() {
    isValueReset = true;
    isGameOver = false;
    setPanel(0, false);
    setPanel(1, false);
    CancelInvoke("LoadNext");
    if (SkipBtn) {
        SkipBtn->setActive(false);
        if (SkinBt_InOut.size() > 1 && SkinBt_InOut[1]) SkipBtn->setPosition(SkinBt_InOut[1]->position());
    }
}

void TransitionEffect::bind(Binder<TransitionEffect>& b) {
    b.field("Panel", &TransitionEffect::Panel)
        .field("LoadingBar", &TransitionEffect::LoadingBar)
        .field("loadedScene", &TransitionEffect::loadedScene)
        .field("DefaultScene", &TransitionEffect::DefaultScene)
        .field("SkipBtn", &TransitionEffect::SkipBtn)
        .field("SkinBt_InOut", &TransitionEffect::SkinBt_InOut)
        .field("islvlskiped", &TransitionEffect::islvlskiped)
        .field("InOut_Index", &TransitionEffect::InOut_Index)
        .field("isGameOver", &TransitionEffect::isGameOver)
        .field("IconIndex", &TransitionEffect::IconIndex);
    b.op("EffectType", &TransitionEffect::EffectType)
        .op("LoadingAnim", &TransitionEffect::LoadingAnim)
        .op("LoadingEffect", &TransitionEffect::LoadingEffect)
        .op("AfterLoading", &TransitionEffect::AfterLoading)
        .op("GoHome", &TransitionEffect::GoHome)
        .op("LoadNext", &TransitionEffect::LoadNext)
        .op("restart", &TransitionEffect::restart)
        .op("ResetValue", &TransitionEffect::ResetValue);
}

ZENTLE_COMPONENT(TransitionEffect)

}  // namespace zentle
