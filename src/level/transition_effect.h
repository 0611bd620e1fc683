#pragma once
// The shared screen layer on the persistent transition canvas: the loading bar that covers a scene
// while it settles, the result screen that closes a level or a challenge, and the scene changes
// after it (next level, restart, home). Reached through `instance`.
//
// The result screen's show runs on tweens and delayed calls of this component; ResetValue cuts
// every pending step off, and one second later SetProperties leaves each element at scale 0 for
// the next showing.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/texture.h"
#include "platform/tween.h"
#include "platform/value.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zentle {

class TransitionEffect : public Component {
public:
    static inline Handle<TransitionEffect> instance;

    Ref<Transform> Panel;      // child 0: the loading panel; child 1: the result panel
    Ref<Image> LoadingBar;     // fill image of the loading panel
    std::string loadedScene = "ZentleLeft";
    std::string DefaultScene = "ZentleLeft";  // the scene Next loads
    std::vector<std::shared_ptr<Sprite>> emojiImages;  // 0..3 success, 5 failure
    Ref<Image> emoji;          // the picture of the result screen
    Ref<Transform> emojiPos;   // the picture's rest position and angle
    std::vector<std::string> appreciationText;
    Ref<Text> greetingText;

    // The skip control.
    Ref<Object> SkipBtn;
    std::vector<Ref<Transform>> SkinBt_InOut;  // 0: shown position, 1: hidden position
    bool islvlskiped = false;
    int InOut_Index = 0;

    bool isGameOver = false;   // the next "OnComplete" reports a failure
    Ref<Transform> Stars;      // its children are the star images
    std::shared_ptr<Sprite> GrayStar;
    Ref<Image> CompletionPnl;  // dimming image behind the result panel
    Ref<Transform> LevelPos;   // where the title slides to
    Ref<Object> LevelObj;      // the title; its child 0 holds the title text
    Ref<Object> HomeBtn, NextBtn;
    Ref<Object> RestartBtn;
    Ref<CanvasGroup> EmojiCanvas;
    bool isValueReset = false; // the result screen was dismissed; pending picture animations stop
    int IconIndex = 0;         // model number of the level being played
    std::shared_ptr<Sprite> GoldStar;
    float scaleMultiplier = 1.5f;
    Vec3 emoijVector{1, 1, 1};

    // The rating prompt.
    Ref<Object> RateUSPnl;
    Ref<Transform> rateStars;
    std::shared_ptr<Sprite> WhiteStar;
    Ref<Object> CurPnl;        // the panel opened last

    /// "OnStart" or "OnComplete" (exact case); any other text does nothing.
    void EffectType(std::string Case);
    /// Covers the scene with the loading panel for `time` seconds.
    void LoadingAnim(float time);
    void LoadingEffect(float amount);
    void AfterLoading();
    void GoHome();
    void LoadNext();
    /// The result screen (or the rating prompt over it) is up: the back key should do what its
    /// Home button does, whatever scene is under it.
    bool resultShown() const;
    void restart();
    void ResetValue();
    void SetProperties();

    // Steps of the result screen's show, called by name from tweens and delayed calls.
    void _FadeEffect(float alpha);
    void _LevelScaleAnim();
    void starAnim();
    void _ButtonAnim();
    void StarSound();
    void EmojiFade(float alpha);
    void emojiAnimation();
    void emojiRightRotate();
    void emojiLeftRotate();
    void emojiZeroRotate();

    // The skip control (level_skip.cpp).
    void SkipBtn_InOUt();
    void SkipLevelByWatchAd();
    /// The advertising service's report: a granted reward moves on to the next level.
    void Reward(bool isDone);
    /// Stores the next level to play as "ZentleLevel", passing over finished levels.
    void setLvl(int level);
    /// Takes the skip control off the screen and cancels its slides until the next "OnStart":
    /// a level that has ended (or any scene that is not a puzzle level) has nothing to skip.
    void hideSkip();

    // The rating prompt (rating_prompt.cpp).
    void ChkRate();
    void RateUS();
    void RateLater();
    void OpenPanel(Object* panel);   // shade fades in, then the panel springs open
    void openPanel(Object* panel);   // panel and shade at once, slow fade
    void closepanel(Object* panel);
    void RatePanelOpen();
    void RateStarAnim();
    void ScaleDown(int star);
    void ShadeFade(float alpha);
    void Deactive_Pnl();
    void nativeRating();
    /// Opens the store page of this app.
    void getRate();
    bool checkPackageAppIsPresent(const std::string& package);

    /// The level index a pending Restart replays (the level whose result screen was showing), or
    /// -1; cleared by the read. The level controller asks for it when it starts a restart.
    int takeRestartLevel();

    void Awake() override;
    static void bind(Binder<TransitionEffect>& b);
    static void bindSkip(Binder<TransitionEffect>& b);    // level_skip.cpp
    static void bindRating(Binder<TransitionEffect>& b);  // rating_prompt.cpp

private:
    void onStart();
    void onComplete();
    void setPanel(int child, bool on);
    void closeCurrentPanel();
    void stopShowSequence();
    void replayShow();         // the result screen's show from its start (after the rating prompt)
    Object* panelFrom(const Value& arg) const;

    int m_resultLevel = -1;   // level index of the result screen on show (game scene only)
    int m_restartLevel = -1;  // handed to the next game scene by Restart
    TweenId m_fade;           // the dimming fade that starts the show
};

}  // namespace zentle
