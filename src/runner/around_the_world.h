#pragma once
// AroundTheWorld: the runner's game controller, on the world object beside the world's animator.
// Waiting (tap-to-play shown) -> running -> dying (clock stopped, death animation) -> game over
// (panel shown) -> running again after a second chance (score kept), or the result screen / home.
#include <string>

#include "level/transition_effect.h"
#include "platform/animation.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/text.h"
#include "runner/checker_time.h"

namespace zentle {

class AroundTheWorld : public Component {
public:
    int Score = 0;
    bool GameStart = false;
    Ref<Text> bestScore;
    Ref<Text> Scoretxt;
    Ref<Animator> player;
    Ref<CheckerTime> ct;
    Ref<Animator> anim;
    Ref<TransitionEffect> Effects;
    Ref<Object> GameOverPnl;  // its image is the full-screen black veil
    Ref<Object> TapToPlayObj;
    Ref<Animator> animationController;  // the panel's child 0
    /// The coin display (child 0's child 0 is its amount); its child "Reward" shows the coins a
    /// record run earns on the result screen.
    Ref<Transform> CoinCounter;
    Ref<Text> AvailableCoins;

    /// Stored best score ("BestScoreATW").
    static int BestScoreATW();
    static void setBestScoreATW(int value);
    /// Scores as the game shows them: at least two digits, zero-padded ("07", "12", "123").
    static std::string padded(int value);

    void Gameloaded();
    void IncreaseScore();
    void GameOver();
    void openGameOverPanel();
    void closeGameOVerpanel();
    void Back();
    void WatchAd();
    void RewardEarned(bool isdone);
    void FadeAnim(float amount);
    void Deactive_Pnl();
    void refreshCoins();
    /// The record run's coins come in on the counter: it pops and "+5" rises into it.
    void showReward();
    void RewardFade(float amount);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void bind(Binder<AroundTheWorld>& b);

private:
    long m_speedMark = 0;   // the last whole 2-second mark of the physics clock seen
    bool m_closing = false; // the panel is on its way out after a second chance
};

}  // namespace zentle
