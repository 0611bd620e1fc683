#pragma once
// The level controller of the game scene "ZentleLeft", on the main camera. It picks the level,
// loads its template, runs the intro, counts the objects put in place and completes the level.
// Mechanics reach it through `Instance` (or as the main camera's component) and report through
// SetObjs / OnComplete / itemsAnimation.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "level/model_info.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zentle {

class Animator;
class TransitionEffect;

class GameController : public Component {
public:
    static inline Handle<GameController> Instance;
    /// Whether a loose item is held by the player right now; set by the drag mechanic. Unset,
    /// no item counts as held.
    static inline std::function<bool(Object&)> isItemDragged;

    // Level flow.
    Ref<Transform> mainCanvas;
    Ref<Transform> Background;
    Ref<Transform> LvlRefPos;
    Ref<Object> CurrentLevel;
    Ref<Transform> LevelReference;
    Ref<Transform> ChildReference;
    int sequenceTack = 0;
    int TotalObj = 0;
    int Objcount = 0;
    Ref<ModelInfo> modelInfo;
    std::vector<std::string> Taken;
    int level_index = 0;
    int Cur_level = 0;
    bool islvlPlaying = true;
    Ref<Animator> animator;
    bool isAnimStarted = false;
    Ref<TransitionEffect> Effect;
    std::vector<Ref<Object>> DisplacedObjList;
    int next_index = 0;
    Ref<Object> loadingCanvas;

    // Progress bar.
    Ref<Transform> Progressbar;
    Ref<Transform> BarRefPos;
    Ref<Image> Progress;
    Ref<Text> ProgressTxt;

    // Hints and coins.
    bool isHintUse = false;
    Ref<Object> HintBtn;
    Ref<Object> HintPnl;
    Ref<Text> HintCounter;
    std::vector<Ref<Transform>> hintPnlPos;  // 0: shown, 1: hidden
    Ref<Object> CoinCounter;
    Ref<Text> AvailableCoins;

    /// The home control of the top bar: Back, shown wherever back is taken as leaving (not in
    /// the tutorial, under the loading cover, or while a video plays).
    Ref<Object> HomeBtn;
    Ref<Object> shakeObject;
    bool isShaked = false;

    // Intro, challenge levels and tutorial.
    Ref<Object> Challange_Pnl;
    Ref<Object> TutorialObj;
    std::string TutorialLevel;  // template resource path of the tutorial level

    /// Objects placed so far. Writing completes the level when the value equals TotalObj.
    int SetObjs() const { return Objcount; }
    void SetObjs(int value);

    void Lvl_initialization();
    void OnComplete();
    void Completed();
    void Back();
    void SetLevelPref(int level);
    void loadLoading();
    void loadingReset();
    void levelProgress(float value);
    void ProgressFillAnim(float amount);

    // Hints and coins.
    void GetHint();
    void ResetHint();
    void UpdateCoinCounter();
    Routine StartShakingObject();

    // Intro.
    void itemsAnimation();
    void On_Challange_Start();
    void slider_animate();
    void itemsAnimationforChallenge();
    void Movement();
    void chl_pnl_anim();
    void ShowTutorial();
    void skipTutorial();
    void activeskip();

    void Awake() override;
    void Update() override;
    static void bind(Binder<GameController>& b);

    /// Shows or hides a control of the game canvas. While the loading cover is up the choice is
    /// also what the cover's end restores, so a control hidden on purpose stays hidden.
    void showOnCanvas(Object* o, bool on);

private:
    void hintSetUp();
    void showHomeWhereBackLeaves();
    void slideProgressBar();
    Routine stripDemonstration(Handle<Object> strip);

    // The game canvas's children as they are to be shown when the loading cover lifts; empty
    // while no cover is up.
    std::vector<std::pair<Handle<Object>, bool>> m_shownUnderCover;
    bool m_covered = false;
};

/// Whether a component of that registered type name sits on the object.
bool hasComponentNamed(const Object& o, const std::string& typeName);

}  // namespace zentle
