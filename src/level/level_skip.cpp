// The skip control of the transition canvas: it slides in and out during a level, and a granted
// rewarded video moves the player on to the next level without finishing this one (no coins, the
// level does not count as finished, it only becomes unlocked in the grid).
#include <string>

#include "level/game_controller.h"
#include "level/transition_effect.h"
#include "services/sounds_manager.h"
#include "services/toast.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/services/ads.h"
#include "platform/tween.h"
#include "state/global_values.h"

namespace zentle {

// One slide; it alternates between shown and hidden until the result screen is dismissed.
void TransitionEffect::SkipBtn_InOUt() {
    if (!SkipBtn || SkinBt_InOut.size() < 2) return;
    // The level was left for another scene however that happened: its schedule ends here.
    if (SceneManager::activeSceneName() != DefaultScene) {
        hideSkip();
        return;
    }
    if (isValueReset) {
        if (SkinBt_InOut[1]) SkipBtn->setPosition(SkinBt_InOut[1]->position());
        return;
    }
    if (Transform* to = SkinBt_InOut[size_t(InOut_Index & 1)].get())
        tween::move(SkipBtn.get(), to->position(), 0.8f).ease("spring");
    InOut_Index = 1 - InOut_Index;
    Invoke("SkipBtn_InOUt", float(Random::range(20, 29)));
}

void TransitionEffect::SkipLevelByWatchAd() {
    // A level that has ended (its closing animation or result screen under way) is not skipped.
    GameController* gc = GameController::Instance.get();
    if (gc && !gc->islvlPlaying) {
        Log::line("The skip control was pressed after the level ended; nothing is skipped.");
        return;
    }
    SoundsManager::clickIfAny();
    Ads& ads = Ads::get();
    // The callback may outlive nothing: the canvas is persistent, but a handle keeps it honest.
    Handle<TransitionEffect> self(this);
    // The reward is for the level on screen at the press; if that level is no longer being
    // played when the video ends, the reward skips nothing.
    Handle<GameController> level(gc);
    const bool forLevel = gc != nullptr;
    auto done = [self, level, forLevel](bool earned) {
        TransitionEffect* t = self.get();
        if (!t) return;
        if (earned && forLevel && (!level || !level->islvlPlaying)) {
            Log::line("A skip's reward arrived for a level no longer being played; nothing is skipped.");
            return;
        }
        t->Reward(earned);
    };
    if (ads.isRewardedReady()) ads.showRewarded(done);
    else if (ads.isRewardedInterstitialReady()) ads.showRewardedInterstitial(done);
    else Toast::Show("AD Not Available", 1.5f);
}

void TransitionEffect::Reward(bool isDone) {
    if (!isDone) return;
    Prefs::setInt("GameStartLevel", GlobalValues::addSaturated(Prefs::getInt("GameStartLevel", 0), 1));
    if (loadedScene == DefaultScene) {
        int old = 0;
        if (GlobalValues::isLevelSelected) {
            old = GlobalValues::CurLevelSelected;
            GlobalValues::CurLevelSelected = GlobalValues::wrapLevel(old + 1);
            if (Prefs::getInt("ZentleLevel", 0) < old) setLvl(GlobalValues::CurLevelSelected);
        } else {
            old = Prefs::getInt("ZentleLevel", 0);
            setLvl(old + 1);
        }
        Prefs::setInt("Unlock Level" + std::to_string(GlobalValues::wrapLevel(old)), 1);
        Log::line("Level index " + std::to_string(old) + " skipped by a rewarded video.");
    }
    islvlskiped = true;
    LoadNext();
}

void TransitionEffect::setLvl(int level) {
    const int count = GlobalValues::LeftPuzzleModels;
    auto finished = [](int i) { return Prefs::getInt("LevelCount" + std::to_string(i), 0) == 1; };
    level = GlobalValues::wrapLevel(level);
    if (GlobalValues::NolvlCompleted() < count && finished(level)) {
        int next = -1;
        for (int i = level + 1; i < count && next < 0; ++i)
            if (!finished(i)) next = i;
        for (int i = 0; i < level && next < 0; ++i)
            if (!finished(i)) next = i;
        if (next < 0) return;
        level = next;
    }
    GlobalValues::storeZentleLevel(level);
}

void TransitionEffect::bindSkip(Binder<TransitionEffect>& b) {
    b.op("SkipBtn_InOUt", &TransitionEffect::SkipBtn_InOUt)
        .op("SkipLevelByWatchAd", &TransitionEffect::SkipLevelByWatchAd)
        .op("Reward", &TransitionEffect::Reward)
        .op("setLvl", &TransitionEffect::setLvl);
}

}  // namespace zentle
