/*
 * Runs a level of the game scene from choice to completion. Awake either starts the tutorial,
 * whose end calls Lvl_initialization, or calls it directly; that method settles level_index, maps
 * it to the model number Cur_level and loads the matching template. Each write through SetObjs
 * then moves the progress display, and the write that reaches TotalObj leads through OnComplete to
 * Completed, at once or after a closing animation that Update watches. Completed advances the
 * saved progress, which the next Lvl_initialization reads. The loading cover and the home control
 * share a record of what is visible on the canvas.
 */
#include "level/game_controller.h"

#include "level/transition_effect.h"
#include "services/sounds_manager.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/tween.h"
#include "state/global_values.h"
#include "state/models_tracking_list.h"

namespace zentle {

namespace {
// Joins product and version with a colon; the level start and level completion each send one event
// with this prefix and one without it.
std::string appPrefix() {
    const Device& d = Device::get();
    return d.productName() + ":" + d.version();
}
}  // namespace

// Compares the exact registered name and skips components already destroyed, so an object whose
// only match is on its way out counts as not having it. The intro uses this to collect the items
// that may be nudged later.
bool hasComponentNamed(const Object& o, const std::string& typeName) {
    for (auto& c : o.components())
        if (!c->isDestroyed() && c->type().name == typeName) return true;
    return false;
}

// Scene start: runs as the controller is created with the scene.
void GameController::Awake() {
    Instance.reset(this);
    Input::setMultiTouchEnabled(false);
    Effect = TransitionEffect::instance;
    // Replaces whatever the scene bound to LvlRefPos, so the intro tweens carry the level to the
    // position of Background.
    LvlRefPos = Background;
    UpdateCoinCounter();
    // Needed before Lvl_initialization: its restart branch steps back from this value, or keeps it
    // when no case applies.
    level_index = GlobalValues::storedZentleLevel();
    if (Effect) Effect->EffectType("OnStart");
    else Log::line("There is no transition canvas; the scene start is not reported.");
    if (Prefs::getInt("ZentleTutorial", 0) != 0) Lvl_initialization();
    else ShowTutorial();
}

// Chooses the level in order of precedence: a restart, then a pick from the grid, then the stored
// progress. Expects to run once per level start, after Awake has set Effect. A template that fails
// to load, or lacks ModelInfo, ends the method early, with the restart flag already cleared and
// the unlock already saved.
void GameController::Lvl_initialization() {
    if (GlobalValues::islevelRestart) {
        next_index = Prefs::getInt("next_index", 0);
        const int n = GlobalValues::LeftPuzzleModels;
        // The result screen knows which level it closed; that is the one its Restart replays.
        const int replay = Effect ? Effect->takeRestartLevel() : -1;
        // Without a level from the result screen, the saved next_index tells what was finished
        // last. With n = 40, a saved 40 replays index 39 and a saved 1 replays index 0. For 2 to
        // 39 the stored level is stepped back by one, so a stored 7 replays 6. A saved 0 leaves
        // level_index as Awake read it.
        if (replay >= 0) level_index = GlobalValues::wrapLevel(replay);
        else if (next_index == n) level_index = n - 1;
        else if (next_index == 1) level_index = 0;
        else if (next_index >= 2 && next_index < n) level_index = GlobalValues::wrapLevel(level_index - 1);
    } else if (GlobalValues::isLevelSelected) {
        level_index = GlobalValues::wrapLevel(GlobalValues::CurLevelSelected);
    } else {
        level_index = GlobalValues::storedZentleLevel();
    }

    // From here on two numbers are in play: level_index is the place in the playing order,
    // Cur_level the model found at that place. Templates, hint pictures and the LevelCompleted
    // keys go by model, while the unlock and LevelCount keys go by place.
    Cur_level = ModelsTrackingList::modelOf(level_index);
    // The restart request is used up here; left set, the following level start would replay
    // instead of moving on.
    GlobalValues::islevelRestart = false;
    if (Effect) Effect->IconIndex = Cur_level;
    Prefs::setInt("Unlock Level" + std::to_string(level_index), 1);

    const std::string path = "Zentle Left/" + std::to_string(Cur_level);
    Object* level = Loader::instantiate(path, Background.get());
    if (!level) {
        Log::line("Level template \"" + path + "\" could not be loaded; the level does not start.");
        return;
    }
    CurrentLevel = level;
    modelInfo = level->get<ModelInfo>();
    if (!modelInfo) {
        Log::line("Level template \"" + path + "\" has no ModelInfo; the level does not start.");
        return;
    }
    // The intro scales up the items under one of these two children, so ChildReference and
    // LevelReference must be set before the tween below can call itemsAnimation.
    ChildReference = level->child(0);
    if (modelInfo->isReference) LevelReference = level->child(1);
    TotalObj = modelInfo->objectsToPlace();

    if (ProgressTxt) ProgressTxt->text = std::to_string(Objcount) + "/" + std::to_string(TotalObj);
    if (Background)
        if (Image* bg = Background->get<Image>()) bg->color = modelInfo->Bg_Color;

    // Models 35 to 39, both ends included, take the challenge intro, which does its own move and
    // then unfolds the item strip. Models 34 and 40 take the ordinary one, where the items appear
    // once the 2 s move is over.
    if (Cur_level >= 35 && Cur_level <= 39) {
        On_Challange_Start();
    } else if (LvlRefPos) {
        tween::move(level, LvlRefPos->position(), 2.f).ease("spring").onComplete(this, "itemsAnimation");
    }

    // Reads modelInfo and Cur_level, so it has to follow the loading above.
    hintSetUp();

    const std::string shown = std::to_string(level_index + 1);
    Analytics& a = Analytics::get();
    a.designEvent("LevelStart:" + shown);
    a.designEvent(appPrefix() + ":ZentleLevel:LevelStart:" + shown);
    a.progressionEvent(ProgressionStatus::Start, "ZentleLevel" + std::to_string(Cur_level), 0);
}

// Objcount is stored first because levelProgress builds its label from it. With 12 objects, a
// value of 3 gives 3 / 12 = 0.25 of the bar and the label "3/12". A total of 0 gives an empty bar
// instead of a division by zero.
void GameController::SetObjs(int value) {
    Objcount = value;
    levelProgress(TotalObj != 0 ? float(value) / float(TotalObj) : 0.f);
    // Equality only: a count that overshoots the total does not complete the level.
    if (value == TotalObj) OnComplete();
}

// The argument drives only the bar; the label comes from the two counts and is refreshed even when
// the scene has no bar. The tween starts at the fill now displayed, so a count arriving
// mid-animation does not make the bar jump back.
void GameController::levelProgress(float value) {
    if (ProgressTxt) ProgressTxt->text = std::to_string(Objcount) + "/" + std::to_string(TotalObj);
    if (!Progress) return;
    tween::value(&object(), Progress->fillAmount(), value, 0.5f).ease("spring").onUpdate(this, "ProgressFillAnim");
}

void GameController::ProgressFillAnim(float amount) {
    if (Progress) Progress->setFillAmount(amount);
}

void GameController::OnComplete() {
    // Also read elsewhere: the nudge routine ends at its next wake-up, and a delayed activeskip no
    // longer brings the skip control back.
    islvlPlaying = false;
    // Nothing is left to skip: the control leaves the screen as the level ends, before any
    // closing animation.
    if (Effect) Effect->hideSkip();
    if (!modelInfo || !modelInfo->isLvlAnim) {
        Completed();
        return;
    }
    animator = CurrentLevel ? CurrentLevel->get<Animator>() : nullptr;
    if (!animator) {
        Log::line("The level asks for its closing animation but has no animator.");
        Completed();
        return;
    }
    // Enabling the animator starts the wait: Completed is not called here but from Update when the
    // animation has run through, or from Back if the player leaves sooner.
    animator->setEnabled(true);
    isAnimStarted = true;
}

void GameController::Update() {
    // A normalized time of 1 means the state has played through once. The flag is lowered before
    // Completed, so later frames, where the time is still at or past 1, do not complete the level
    // again.
    if (isAnimStarted && animator && animator->currentStateNormalizedTime(0) >= 1.f) {
        isAnimStarted = false;
        Completed();
    }
    showHomeWhereBackLeaves();
    if (!Input::backPressed()) return;
    // Back while a full-screen video plays closes the video, as a phone's back does: closed
    // early, a rewarded video grants nothing, and the level goes on where it was.
    Ads& ads = Ads::get();
    if (ads.isShowing()) {
        ads.closeEarly();
        return;
    }
    Back();
}

// Books the level that level_index still points at, then moves on to the next. For index 4 the
// events say level 5, and next_index becomes 5. The events must therefore come before the
// increment.
void GameController::Completed() {
    if (SoundsManager* s = SoundsManager::controller.get()) s->completionSound();
    if (Effect) Effect->EffectType("OnComplete");

    const std::string shown = std::to_string(level_index + 1);
    Analytics& a = Analytics::get();
    a.designEvent("LevelComplete:" + shown);
    a.progressionEvent(ProgressionStatus::Complete, "ZentleLevel" + std::to_string(Cur_level), 1);
    a.designEvent(appPrefix() + ":ZentleLevel:Level Complete:" + shown);

    const std::string completedKey = "LevelCompleted" + std::to_string(Cur_level);
    // The key goes by model, so replaying a finished model leaves the count of completed levels
    // unchanged.
    if (Prefs::getInt(completedKey, 0) == 0) {
        GlobalValues::NolvlCompleted(GlobalValues::addSaturated(GlobalValues::NolvlCompleted(), 1));
        Prefs::setInt("LevelCount" + std::to_string(level_index), 1);
        Prefs::setInt(completedKey, 1);
    }

    level_index += 1;
    next_index = level_index;
    // Saved without wrapping on purpose of the restart branch: after the last of 40 levels it
    // holds 40, which that branch recognises as "replay index 39".
    Prefs::setInt("next_index", level_index);
    if (GlobalValues::isLevelSelected) {
        // A level picked in the grid only ever moves the stored progress forward.
        GlobalValues::CurLevelSelected = GlobalValues::wrapLevel(level_index);
        // With 10 stored, finishing a picked index 3 selects 4 and leaves the 10 alone.
        if (GlobalValues::storedZentleLevel() < GlobalValues::CurLevelSelected)
            SetLevelPref(GlobalValues::CurLevelSelected);
    } else {
        SetLevelPref(level_index);
    }
}

void GameController::Back() {
    SoundsManager::clickIfAny();
    if (isAnimStarted) {
        // The last item is in and the closing animation plays: the level is finished, and
        // counts (its coins, its progress) as it would from the result screen.
        isAnimStarted = false;
        Completed();
    } else {
        Analytics::get().progressionEvent(ProgressionStatus::Fail, "ZentleLevel" + std::to_string(Cur_level), 0);
    }
    if (Effect) Effect->GoHome();
    else Log::line("There is no transition canvas; Back cannot go home.");
}

// Runs every frame, since the cover, the tutorial and a video each change without telling this
// control. It acts only on a difference: under the cover a home control already hidden is left
// alone, so the recorded state that the cover's end restores stays intact.
void GameController::showHomeWhereBackLeaves() {
    Object* home = HomeBtn.get();
    if (!home) return;
    const bool tutorial = TutorialObj && TutorialObj->activeInHierarchy();
    const bool shown = !m_covered && !tutorial && !Ads::get().isShowing();
    if (home->activeSelf() != shown) showOnCanvas(home, shown);
}

void GameController::SetLevelPref(int level) { GlobalValues::storeZentleLevel(level); }

void GameController::loadLoading() {
    // A cover asked for while one is up keeps what the first recorded (everything is hidden by
    // now) and lasts 4 s from the latest request.
    if (!m_covered && mainCanvas) {
        m_shownUnderCover.clear();
        for (Object* c : mainCanvas->children()) {
            // The state is read before the child is hidden; the handle lets loadingReset pass over
            // a child destroyed in the meantime.
            m_shownUnderCover.emplace_back(Handle<Object>(c), c->activeSelf());
            c->setActive(false);
        }
    }
    m_covered = true;
    if (loadingCanvas)
        if (Object* cover = loadingCanvas->child(0)) cover->setActive(true);
    CancelInvoke("loadingReset");
    Invoke("loadingReset", 4.f);
}

// Lifting the cover brings back what was shown before it, with the changes made under it (the
// tutorial hides the hint button, a level without hints hides it and its panel), not everything.
void GameController::loadingReset() {
    m_covered = false;
    // The list is taken out before the loop, so a showOnCanvas call set off by an object becoming
    // active cannot alter the entries being walked. The clear makes the moved-from member
    // definitely empty.
    auto shown = std::move(m_shownUnderCover);
    m_shownUnderCover.clear();
    for (auto& [o, on] : shown)
        if (o) o->setActive(on);
    if (loadingCanvas)
        if (Object* cover = loadingCanvas->child(0)) cover->setActive(false);
}

// Accepts null, as callers pass controls the scene may not have. The object changes at once; the
// record is updated only for direct children of mainCanvas, the ones loadLoading lists, and is
// empty when no cover is up.
void GameController::showOnCanvas(Object* o, bool on) {
    if (!o) return;
    o->setActive(on);
    for (auto& [c, shown] : m_shownUnderCover)
        if (c.get() == o) shown = on;
}

// Invoke and the tween callbacks name methods by text, such as "loadingReset" or
// "ProgressFillAnim", and those names are registered here. Renaming a method means changing both
// places.
void GameController::bind(Binder<GameController>& b) {
    b.field("mainCanvas", &GameController::mainCanvas)
        .field("Background", &GameController::Background)
        .field("LvlRefPos", &GameController::LvlRefPos)
        .field("CurrentLevel", &GameController::CurrentLevel)
        .field("LevelReference", &GameController::LevelReference)
        .field("ChildReference", &GameController::ChildReference)
        .field("sequenceTack", &GameController::sequenceTack)
        .field("TotalObj", &GameController::TotalObj)
        .field("Objcount", &GameController::Objcount)
        .field("modelInfo", &GameController::modelInfo)
        .field("Taken", &GameController::Taken)
        .field("level_index", &GameController::level_index)
        .field("Cur_level", &GameController::Cur_level)
        .field("islvlPlaying", &GameController::islvlPlaying)
        .field("animator", &GameController::animator)
        .field("isAnimStarted", &GameController::isAnimStarted)
        .field("Effect", &GameController::Effect)
        .field("DisplacedObjList", &GameController::DisplacedObjList)
        .field("next_index", &GameController::next_index)
        .field("loadingCanvas", &GameController::loadingCanvas)
        .field("Progressbar", &GameController::Progressbar)
        .field("BarRefPos", &GameController::BarRefPos)
        .field("Progress", &GameController::Progress)
        .field("ProgressTxt", &GameController::ProgressTxt)
        .field("isHintUse", &GameController::isHintUse)
        .field("HintBtn", &GameController::HintBtn)
        .field("HomeBtn", &GameController::HomeBtn)
        .field("HintPnl", &GameController::HintPnl)
        .field("HintCounter", &GameController::HintCounter)
        .field("hintPnlPos", &GameController::hintPnlPos)
        .field("CoinCounter", &GameController::CoinCounter)
        .field("AvailableCoins", &GameController::AvailableCoins)
        .field("shakeObject", &GameController::shakeObject)
        .field("isShaked", &GameController::isShaked)
        .field("Challange_Pnl", &GameController::Challange_Pnl)
        .field("TutorialObj", &GameController::TutorialObj)
        .field("TutorialLevel", &GameController::TutorialLevel);
    // Writing this property goes through the setter and can complete the level, whereas writing
    // the plain Objcount field changes the number alone.
    b.property<int>("SetObjs", [](GameController& g, int v) { g.SetObjs(v); });
    // The cast picks the setter, because the getter shares its name. StartShakingObject further
    // down needs a wrapper, since it returns a routine that has to be handed to StartCoroutine.
    b.op("SetObjs", static_cast<void (GameController::*)(int)>(&GameController::SetObjs))
        .op("Lvl_initialization", &GameController::Lvl_initialization)
        .op("OnComplete", &GameController::OnComplete)
        .op("Completed", &GameController::Completed)
        .op("Back", &GameController::Back)
        .op("SetLevelPref", &GameController::SetLevelPref)
        .op("loadLoading", &GameController::loadLoading)
        .op("loadingReset", &GameController::loadingReset)
        .op("levelProgress", &GameController::levelProgress)
        .op("ProgressFillAnim", &GameController::ProgressFillAnim)
        .op("GetHint", &GameController::GetHint)
        .op("ResetHint", &GameController::ResetHint)
        .op("UpdateCoinCounter", &GameController::UpdateCoinCounter)
        .op("StartShakingObject", [](GameController& g, const Value&) { g.StartCoroutine(g.StartShakingObject()); })
        .op("itemsAnimation", &GameController::itemsAnimation)
        .op("On_Challange_Start", &GameController::On_Challange_Start)
        .op("slider_animate", &GameController::slider_animate)
        .op("itemsAnimationforChallenge", &GameController::itemsAnimationforChallenge)
        .op("Movement", &GameController::Movement)
        .op("chl_pnl_anim", &GameController::chl_pnl_anim)
        .op("ShowTutorial", &GameController::ShowTutorial)
        .op("skipTutorial", &GameController::skipTutorial)
        .op("activeskip", &GameController::activeskip);
}

ZENTLE_COMPONENT(GameController)

}  // namespace zentle
