// The level intro, the challenge-level intro and the tutorial's start and end.
#include "level/game_controller.h"
#include "level/transition_effect.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/analytics.h"
#include "platform/tween.h"

namespace zentle {

void GameController::slideProgressBar() {
    if (Progressbar && BarRefPos)
        tween::move(Progressbar.get(), BarRefPos->position(), 0.5f).delay(0.65f).ease("spring");
}

void GameController::itemsAnimation() {
    if (!modelInfo) return;
    if (modelInfo->isProgress) slideProgressBar();
    if (!modelInfo->isscaling) return;

    Object* source = modelInfo->isSecondObj ? LevelReference.get() : ChildReference.get();
    if (source) {
        // Groups start together; within a group the items follow each other at 0.1 s steps.
        for (Object* group : source->children()) {
            const auto items = group->children();
            for (size_t j = 0; j < items.size(); ++j) {
                tween::scale(items[j], Vec3(1, 1, 1), 0.2f).delay(0.1f * float(j)).ease("spring");
                if (hasComponentNamed(*items[j], "DragManager")) DisplacedObjList.emplace_back(items[j]);
            }
        }
    }
    if (!modelInfo->isDrawer && modelInfo->isReferenceSet && !modelInfo->isCleaning) StartCoroutine(StartShakingObject());
}

void GameController::On_Challange_Start() {
    if (CurrentLevel && LvlRefPos) tween::move(CurrentLevel.get(), LvlRefPos->position(), 1.f).ease("spring");
    Invoke("slider_animate", 1.f);
}

namespace {
// Challenge template: item root child 0 = groups of places, child 1 = slider, its child 0 = strip.
Object* stripOf(Object* itemRoot) {
    Object* slider = itemRoot ? itemRoot->child(1) : nullptr;
    return slider ? slider->child(0) : nullptr;
}
}  // namespace

void GameController::slider_animate() {
    Object* strip = stripOf(ChildReference.get());
    if (!strip) {
        Log::line("The challenge level has no item strip.");
        return;
    }
    if (!strip->activeInHierarchy()) {
        // Tweens wait for an inactive object; a hidden strip grows unseen, so the steps after it
        // keep their timing.
        strip->setLocalScale(Vec3(1, 1, 1));
        Invoke("itemsAnimationforChallenge", 0.5f);
        return;
    }
    tween::scale(strip, Vec3(1, 1, 1), 0.5f).ease("linear").onComplete(this, "itemsAnimationforChallenge");
}

void GameController::itemsAnimationforChallenge() {
    if (!modelInfo) return;
    if (modelInfo->isProgress) slideProgressBar();
    if (!modelInfo->isscaling) return;
    Object* strip = stripOf(ChildReference.get());
    if (!strip) return;
    strip->setActive(true);
    Object* places = ChildReference->child(0);
    const auto items = strip->children();
    for (size_t j = 0; j < items.size(); ++j) {
        tween::scale(items[j], Vec3(1, 1, 1), 0.2f).delay(0.1f * float(j)).ease("spring");
        if (Object* group = places ? places->child(j) : nullptr)
            tween::scale(group, Vec3(1, 1, 1), 0.5f).delay(0.2f * float(j)).ease("spring");
    }
    Movement();
}

// Shows the player once that the strip slides: out for 1 s, rest 1 s, back for 1 s.
void GameController::Movement() {
    Object* strip = stripOf(ChildReference.get());
    if (strip) StartCoroutine(stripDemonstration(strip));
}

Routine GameController::stripDemonstration(Handle<Object> strip) {
    if (!strip) co_return;
    const Vec3 home = strip->localPosition();
    tween::moveLocal(strip.get(), Vec3(0.25f * home.x, home.y, home.z), 1.f).ease("linear");
    co_await wait::seconds(2.f);
    if (!strip) co_return;
    tween::moveLocal(strip.get(), home, 1.f).ease("linear");
}

void GameController::chl_pnl_anim() {
    if (!Challange_Pnl) return;
    Object* p = Challange_Pnl.get();
    Object* slide = p->child(0);
    Object* marker = p->child(3);
    if (slide && marker) tween::move(slide, marker->position(), 1.f).delay(0.5f).ease("spring");
    if (Object* c = p->child(1)) tween::scale(c, Vec3(1, 1, 1), 1.5f).ease("spring");
    if (Object* c = p->child(2)) tween::scale(c, Vec3(1.1f, 1.1f, 1.1f), 0.5f).ease("linear").loop(LoopType::PingPong);
}

void GameController::ShowTutorial() {
    islvlPlaying = false;
    Analytics::get().designEvent("LevelStart:Tutorial");
    if (Effect && Effect->SkipBtn) Effect->SkipBtn->setActive(false);
    showOnCanvas(TutorialObj.get(), true);
    showOnCanvas(HintBtn.get(), false);
    if (TutorialLevel.empty() || !TutorialObj) {
        Log::line("There is no tutorial level in the scene.");
        return;
    }
    Loader::instantiate(TutorialLevel, TutorialObj.get());
}

void GameController::skipTutorial() {
    Lvl_initialization();
    Analytics::get().designEvent("LevelComplete:Tutorial");
    Prefs::setInt("ZentleTutorial", 1);
    if (Effect) {
        if (Effect->Panel)
            if (Object* loading = Effect->Panel->child(0)) loading->setActive(true);
        Effect->LoadingAnim(1);
    }
    islvlPlaying = true;
    showOnCanvas(TutorialObj.get(), false);
    showOnCanvas(HintBtn.get(), true);
    Invoke("activeskip", 15.f);
}

void GameController::activeskip() {
    // Fifteen seconds after the tutorial the first level may already be over: the skip control
    // must not come back over its result screen.
    if (!islvlPlaying) return;
    if (Effect && Effect->SkipBtn) Effect->SkipBtn->setActive(true);
}

}  // namespace zentle
