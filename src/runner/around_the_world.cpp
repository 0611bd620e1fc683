#include "runner/around_the_world.h"

#include <cmath>

#include "services/sounds_manager.h"
#include "services/toast.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/services/ads.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "runner/player.h"
#include "state/global_values.h"

namespace zentle {
namespace {
constexpr const char* kBestKey = "BestScoreATW";
constexpr double kSpeedPeriod = 2.0;  // seconds of the physics clock between speed draws

Player* characterOf(const Ref<Animator>& a) { return a ? a->get<Player>() : nullptr; }

// While the panel fades out after a second chance the prompt is already shown under it: the
// fading shade and card must let the player's taps through to it.
void letTapsThrough(Object* panel, bool through) {
    if (!panel) return;
    CanvasGroup* g = panel->get<CanvasGroup>();
    if (!g) g = panel->add<CanvasGroup>();
    g->blocksRaycasts = !through;
}
}  // namespace

int AroundTheWorld::BestScoreATW() { return Prefs::getInt(kBestKey, 0); }
void AroundTheWorld::setBestScoreATW(int value) { Prefs::setInt(kBestKey, value); }

std::string AroundTheWorld::padded(int value) {
    std::string s = std::to_string(value);
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return s;
}

void AroundTheWorld::Awake() {
    Input::setMultiTouchEnabled(false);
    Effects.reset(TransitionEffect::instance.get());
    if (TransitionEffect* t = Effects.get()) t->EffectType("OnStart");
    else Log::line("There is no transition canvas in the runner scene.");
}

void AroundTheWorld::Start() {
    if (!AvailableCoins && CoinCounter)
        if (Object* pill = CoinCounter->child(0))
            if (Object* amount = pill->child(0)) AvailableCoins.reset(amount->get<Text>());
    refreshCoins();
    anim.reset(get<Animator>());
    GameStart = false;
    if (bestScore) bestScore->text = padded(BestScoreATW());
    if (Scoretxt) Scoretxt->text = padded(Score);
    m_speedMark = static_cast<long>(std::floor(Time::fixedTime() / kSpeedPeriod + 1e-6));
}

void AroundTheWorld::Gameloaded() {
    if (GameStart) return;
    if (TapToPlayObj) TapToPlayObj->setActive(false);
    GameStart = true;
    if (Player* p = characterOf(player)) p->canJump = true;
    if (player) player->play("Player");
    if (anim) anim->play("Earth");
}

// The world's speed is drawn anew at each whole 2-second mark of the physics clock, unless an
// obstacle is coming up. The clock counts fixed steps of a float length, so it never lands on a
// mark exactly: the mark counts as reached by the first step at or past it.
void AroundTheWorld::Update() {
    // The back key does what the home button does; while the second-chance video plays it closes
    // the video instead, as a phone's back does: closed early, it grants nothing, and the player
    // stays on the game-over panel.
    if (Input::backPressed()) {
        if (Ads& ads = Ads::get(); ads.isShowing()) ads.closeEarly();
        else Back();
        return;
    }
    // Marks passed while no run is going (the prompt after a second chance) are used up too, so a
    // new run never starts with a draw between two marks.
    const long mark = static_cast<long>(std::floor(Time::fixedTime() / kSpeedPeriod + 1e-6));
    if (mark == m_speedMark) return;
    m_speedMark = mark;
    if (GameStart && ct && ct->isOut && anim) anim->setSpeed(static_cast<float>(Random::range(1, 2)));
}

// Leaving mid-crash (the skip control, a scene change from elsewhere) must not leave the next
// scene with a stopped clock.
void AroundTheWorld::OnDestroy() {
    if (Time::timeScale() == 0) Time::setTimeScale(1);
}

void AroundTheWorld::IncreaseScore() {
    ++Score;
    if (Scoretxt) {
        Scoretxt->text = padded(Score);
        // A little pop of the number for every obstacle cleared.
        Scoretxt->object().setLocalScale(Vec3{1, 1, 1});
        tween::punchScale(&Scoretxt->object(), Vec3{0.25f, 0.25f, 0}, 0.4f);
    }
    if (BestScoreATW() < Score) {
        setBestScoreATW(Score);
        if (bestScore) bestScore->text = padded(Score);
    }
}

void AroundTheWorld::GameOver() {
    if (anim) anim->play("Idle");
    if (player) player->play("Idle");
    Time::setTimeScale(1);
    openGameOverPanel();
}

void AroundTheWorld::openGameOverPanel() {
    if (TransitionEffect* t = Effects.get(); t && t->SkipBtn) t->SkipBtn->setActive(false);
    if (SoundsManager* s = SoundsManager::controller.get()) s->panelSound();
    if (!GameOverPnl) {
        Log::line("The runner has no game-over panel.");
        return;
    }
    if (GameOverPnl->childCount() > 0) animationController.reset(GameOverPnl->child(0)->get<Animator>());
    m_closing = false;
    letTapsThrough(GameOverPnl.get(), false);
    GameOverPnl->setActive(true);
    FadeAnim(0);
    tween::value(GameOverPnl.get(), 0, 0.75f, 2).ease("linear").onUpdate(this, "FadeAnim");
}

void AroundTheWorld::FadeAnim(float amount) {
    if (!GameOverPnl) return;
    if (Image* veil = GameOverPnl->get<Image>()) veil->color = Color{0, 0, 0, amount};
}

void AroundTheWorld::WatchAd() {
    if (m_closing) return;  // already granted; the panel is closing
    SoundsManager::clickIfAny();
    Ads& ads = Ads::get();
    Handle<AroundTheWorld> self(this);
    auto done = [self](bool earned) {
        if (AroundTheWorld* g = self.get()) g->RewardEarned(earned);
    };
    if (ads.isRewardedReady()) ads.showRewarded(done);
    else if (ads.isRewardedInterstitialReady()) ads.showRewardedInterstitial(done);
    else Toast::Show("Ad Not Available", 1);
}

void AroundTheWorld::RewardEarned(bool isdone) {
    if (!isdone || m_closing) return;
    m_closing = true;
    if (SoundsManager* s = SoundsManager::controller.get()) s->panelSound();
    if (animationController) animationController->setBool("ClosePanel", true);
    letTapsThrough(GameOverPnl.get(), true);
    if (GameOverPnl)
        tween::value(GameOverPnl.get(), 0.75f, 0, 1).ease("linear").onUpdate(this, "FadeAnim").onComplete(this, "Deactive_Pnl");
    if (TapToPlayObj) TapToPlayObj->setActive(true);
}

void AroundTheWorld::Deactive_Pnl() {
    m_closing = false;
    if (GameOverPnl) GameOverPnl->setActive(false);
}

void AroundTheWorld::closeGameOVerpanel() {
    if (m_closing) return;
    if (GameOverPnl) GameOverPnl->setActive(false);
    TransitionEffect* t = Effects.get();
    if (!t) {
        Log::line("There is no transition canvas to show the runner's result.");
        return;
    }
    // A run that scored nothing is never a success, even while the best is still 0.
    t->isGameOver = Score <= 0 || Score < BestScoreATW();
    const bool record = !t->isGameOver;
    t->EffectType("OnComplete");
    // The result screen pays a record run; the counter shows it at once, as after a level.
    refreshCoins();
    if (record) showReward();
}

void AroundTheWorld::refreshCoins() {
    if (AvailableCoins) AvailableCoins->text = std::to_string(GlobalValues::Coins());
}

void AroundTheWorld::showReward() {
    if (!CoinCounter) return;
    Object* counter = CoinCounter.get();
    counter->setLocalScale(Vec3{1, 1, 1});
    tween::punchScale(counter, Vec3{0.3f, 0.3f, 0}, 0.6f);
    Object* reward = counter->find("Reward");
    if (!reward) return;
    tween::stopAll(reward);
    RectTransform& r = reward->ensureRect();
    const Vec2 rest{r.anchoredPosition().x, -90};
    r.setAnchoredPosition(rest);
    reward->setActive(true);
    RewardFade(1);
    tween::moveY(reward, reward->position().y + 60, 1.2f).ease("easeOutCubic");
    tween::value(reward, 1, 0, 0.6f).delay(0.8f).ease("linear").onUpdate(this, "RewardFade");
}

void AroundTheWorld::RewardFade(float amount) {
    if (!CoinCounter) return;
    Object* reward = CoinCounter->find("Reward");
    if (!reward) return;
    if (Text* label = reward->get<Text>()) label->color.a = amount;
    if (amount <= 0) reward->setActive(false);
}

void AroundTheWorld::Back() {
    Time::setTimeScale(1);
    if (TransitionEffect* t = Effects.get()) {
        t->GoHome();
        return;
    }
    SoundsManager::clickIfAny();
    SceneManager::loadScene("Home");
}

void AroundTheWorld::bind(Binder<AroundTheWorld>& b) {
    b.field("Score", &AroundTheWorld::Score)
        .field("GameStart", &AroundTheWorld::GameStart)
        .field("bestScore", &AroundTheWorld::bestScore)
        .field("Scoretxt", &AroundTheWorld::Scoretxt)
        .field("player", &AroundTheWorld::player)
        .field("ct", &AroundTheWorld::ct)
        .field("anim", &AroundTheWorld::anim)
        .field("Effects", &AroundTheWorld::Effects)
        .field("GameOverPnl", &AroundTheWorld::GameOverPnl)
        .field("TapToPlayObj", &AroundTheWorld::TapToPlayObj)
        .field("animationController", &AroundTheWorld::animationController)
        .field("CoinCounter", &AroundTheWorld::CoinCounter)
        .field("AvailableCoins", &AroundTheWorld::AvailableCoins)
        .op("Gameloaded", &AroundTheWorld::Gameloaded)
        .op("IncreaseScore", &AroundTheWorld::IncreaseScore)
        .op("GameOver", &AroundTheWorld::GameOver)
        .op("openGameOverPanel", &AroundTheWorld::openGameOverPanel)
        .op("closeGameOVerpanel", &AroundTheWorld::closeGameOVerpanel)
        .op("Back", &AroundTheWorld::Back)
        .op("WatchAd", &AroundTheWorld::WatchAd)
        .op("RewardEarned", &AroundTheWorld::RewardEarned)
        .op("FadeAnim", &AroundTheWorld::FadeAnim)
        .op("Deactive_Pnl", &AroundTheWorld::Deactive_Pnl)
        .op("RewardFade", &AroundTheWorld::RewardFade);
}

ZENTLE_COMPONENT(AroundTheWorld)

}  // namespace zentle
