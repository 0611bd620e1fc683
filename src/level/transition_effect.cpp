// The transition canvas's entry points: scene start and end, the loading bar, and the scene
// changes that follow the result screen.
#include "level/transition_effect.h"

#include <algorithm>

#include "level/game_controller.h"
#include "services/sounds_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/tween.h"
#include "platform/ui/sprite_field.h"
#include "state/global_values.h"

namespace zentle {

void TransitionEffect::Awake() {
    instance.reset(this);
    GlobalValues::islevelRestart = false;
    CurPnl = RateUSPnl;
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
    // The skip control belongs to the puzzle levels of the game scene; the runner, which also
    // reports its start here, has nothing to skip to.
    if (SkipBtn && loadedScene == DefaultScene) {
        if (SkinBt_InOut.size() > 1 && SkinBt_InOut[1]) SkipBtn->setPosition(SkinBt_InOut[1]->position());
        SkipBtn->setActive(true);
        CancelInvoke("SkipBtn_InOUt");
        Invoke("SkipBtn_InOUt", float(Random::range(10, 19)));
    } else {
        hideSkip();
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

void TransitionEffect::onComplete() {
    SetProperties();
    Prefs::setInt("GameStartLevel", GlobalValues::addSaturated(Prefs::getInt("GameStartLevel", 0), 1));

    // The level controller calls this before it moves on to the next index, so this is the
    // level a Restart from this result screen replays.
    GameController* gc = GameController::Instance.get();
    m_resultLevel = gc ? gc->level_index : -1;

    Text* title = nullptr;
    if (LevelObj)
        if (Object* t = LevelObj->child(0)) title = t->findInChildren<Text>(true);
    std::shared_ptr<Sprite> picture;
    std::string greeting;
    if (isGameOver) {
        if (title) title->text = "Level Failed";
        greeting = "Almost There";
        if (emojiImages.size() > 5) picture = emojiImages[5];
    } else {
        if (title) title->text = "Level Complete";
        GlobalValues::addCoins(5);
        // The level's coin counter stays in sight above the result screen: it shows the reward.
        if (gc) gc->UpdateCoinCounter();
        const int success = int(std::min<size_t>(emojiImages.size(), 4));
        if (SceneManager::activeSceneName() == "ZentleLeft") {
            picture = Sprite::load("Vantrel/" + std::to_string(IconIndex));
            // A level without its finished picture still gets a friendly face.
            if (!picture && success > 0) picture = emojiImages[size_t(Random::range(0, success - 1))];
        } else if (success > 0) {
            picture = emojiImages[size_t(Random::range(0, success - 1))];
        }
        if (!appreciationText.empty())
            greeting = appreciationText[size_t(Random::range(0, int(appreciationText.size()) - 1))];
    }
    if (greetingText) greetingText->text = greeting;
    if (emoji && picture) emoji->sprite = picture;

    if (SoundsManager* s = SoundsManager::controller.get()) s->sound_set();
    if (SkipBtn) SkipBtn->setActive(false);

    // The show: the dimming fades in on the empty card, then _LevelScaleAnim brings in the title,
    // the stars with the greeting and the picture, and the buttons, Restart among them.
    setPanel(1, true);
    if (RestartBtn) RestartBtn->setActive(true);
    _FadeEffect(0);
    m_fade = tween::value(&object(), 0.f, 0.5f, 1.f).ease("linear").onUpdate(this, "_FadeEffect").onComplete(this, "_LevelScaleAnim");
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
    closeCurrentPanel();
    if (SoundsManager* s = SoundsManager::controller.get()) s->sound_set();
    SceneManager::loadScene(1);
    ResetValue();
}

bool TransitionEffect::resultShown() const {
    Object* result = Panel ? Panel->child(1) : nullptr;
    if (result && result->activeInHierarchy()) return true;
    return CurPnl && CurPnl->activeInHierarchy();
}

void TransitionEffect::LoadNext() {
    SoundsManager::clickIfAny();
    SceneManager::loadScene(DefaultScene.empty() ? std::string("ZentleLeft") : DefaultScene);
    ResetValue();
}

// Only the game scene has a level to replay; any other scene (a challenge, the runner) simply
// loads again, so no restart is left pending for a later game-scene entry.
void TransitionEffect::restart() {
    GameController* gc = GameController::Instance.get();
    if (gc) {
        Analytics::get().designEvent("ZentleLevel:Restart_Btn_Used: " + std::to_string(gc->level_index));
        GlobalValues::islevelRestart = true;
        m_restartLevel = m_resultLevel;
    } else {
        GlobalValues::islevelRestart = false;
        m_restartLevel = -1;
    }
    ResetValue();
    SceneManager::loadScene(SceneManager::activeSceneName());
}

int TransitionEffect::takeRestartLevel() {
    const int level = m_restartLevel;
    m_restartLevel = -1;
    return level;
}

void TransitionEffect::ResetValue() {
    isValueReset = true;
    isGameOver = false;
    setPanel(0, false);
    setPanel(1, false);
    stopShowSequence();
    hideSkip();
    CancelInvoke("SetProperties");
    Invoke("SetProperties", 1.f);
}

void TransitionEffect::hideSkip() {
    CancelInvoke("SkipBtn_InOUt");
    if (!SkipBtn) return;
    tween::stopAll(SkipBtn.get());
    SkipBtn->setActive(false);
    if (SkinBt_InOut.size() > 1 && SkinBt_InOut[1]) SkipBtn->setPosition(SkinBt_InOut[1]->position());
}

// The rating prompt counts as open from the moment its shade starts to fade in: its panel only
// appears when the fade ends, and that must not happen on the next scene.
void TransitionEffect::closeCurrentPanel() {
    if (!CurPnl) return;
    Object* shade = CurPnl->parent();
    if (!CurPnl->activeSelf() && !(shade && shade->activeSelf())) return;
    CancelInvoke("RateStarAnim");
    if (rateStars)
        for (Object* star : rateStars->children()) tween::stopAll(star);
    tween::stopAll(CurPnl.get());
    CurPnl->setActive(false);
    if (shade) {
        tween::stopAll(shade);
        shade->setActive(false);
    }
}

void TransitionEffect::bind(Binder<TransitionEffect>& b) {
    b.field("Panel", &TransitionEffect::Panel)
        .field("LoadingBar", &TransitionEffect::LoadingBar)
        .field("loadedScene", &TransitionEffect::loadedScene)
        .field("DefaultScene", &TransitionEffect::DefaultScene)
        .field("emojiImages", &TransitionEffect::emojiImages)
        .field("emoji", &TransitionEffect::emoji)
        .field("emojiPos", &TransitionEffect::emojiPos)
        .field("appreciationText", &TransitionEffect::appreciationText)
        .field("greetingText", &TransitionEffect::greetingText)
        .field("SkipBtn", &TransitionEffect::SkipBtn)
        .field("SkinBt_InOut", &TransitionEffect::SkinBt_InOut)
        .field("islvlskiped", &TransitionEffect::islvlskiped)
        .field("InOut_Index", &TransitionEffect::InOut_Index)
        .field("isGameOver", &TransitionEffect::isGameOver)
        .field("Stars", &TransitionEffect::Stars)
        .field("GrayStar", &TransitionEffect::GrayStar)
        .field("CompletionPnl", &TransitionEffect::CompletionPnl)
        .field("LevelPos", &TransitionEffect::LevelPos)
        .field("LevelObj", &TransitionEffect::LevelObj)
        .field("HomeBtn", &TransitionEffect::HomeBtn)
        .field("NextBtn", &TransitionEffect::NextBtn)
        .field("RestartBtn", &TransitionEffect::RestartBtn)
        .field("EmojiCanvas", &TransitionEffect::EmojiCanvas)
        .field("isValueReset", &TransitionEffect::isValueReset)
        .field("IconIndex", &TransitionEffect::IconIndex)
        .field("GoldStar", &TransitionEffect::GoldStar)
        .field("scaleMultiplier", &TransitionEffect::scaleMultiplier)
        .field("emoijVector", &TransitionEffect::emoijVector)
        .field("RateUSPnl", &TransitionEffect::RateUSPnl)
        .field("rateStars", &TransitionEffect::rateStars)
        .field("WhiteStar", &TransitionEffect::WhiteStar)
        .field("CurPnl", &TransitionEffect::CurPnl);
    b.op("EffectType", &TransitionEffect::EffectType)
        .op("LoadingAnim", &TransitionEffect::LoadingAnim)
        .op("LoadingEffect", &TransitionEffect::LoadingEffect)
        .op("AfterLoading", &TransitionEffect::AfterLoading)
        .op("GoHome", &TransitionEffect::GoHome)
        .op("LoadNext", &TransitionEffect::LoadNext)
        .op("restart", &TransitionEffect::restart)
        .op("ResetValue", &TransitionEffect::ResetValue)
        .op("SetProperties", &TransitionEffect::SetProperties)
        .op("_FadeEffect", &TransitionEffect::_FadeEffect)
        .op("_LevelScaleAnim", &TransitionEffect::_LevelScaleAnim)
        .op("starAnim", &TransitionEffect::starAnim)
        .op("_ButtonAnim", &TransitionEffect::_ButtonAnim)
        .op("StarSound", &TransitionEffect::StarSound)
        .op("EmojiFade", &TransitionEffect::EmojiFade)
        .op("emojiAnimation", &TransitionEffect::emojiAnimation)
        .op("emojiRightRotate", &TransitionEffect::emojiRightRotate)
        .op("emojiLeftRotate", &TransitionEffect::emojiLeftRotate)
        .op("emojiZeroRotate", &TransitionEffect::emojiZeroRotate);
    bindSkip(b);
    bindRating(b);
}

ZENTLE_COMPONENT(TransitionEffect)

}  // namespace zentle
