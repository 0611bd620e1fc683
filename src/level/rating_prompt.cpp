// The rating prompt of the transition canvas: a panel whose stars light up one after another as it
// comes into view. Rate leads to the store's review flow; Later now and then to a feedback e-mail.
// Either way the result screen behind it plays its show again.
#include <string>

#include "level/transition_effect.h"
#include "services/sounds_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/device.h"
#include "platform/services/links.h"
#include "platform/services/review.h"
#include "platform/services/settings.h"
#include "platform/tween.h"
#include "platform/ui/image.h"
#include "state/global_values.h"

namespace zentle {

namespace {

// Both opening fades end at this alpha and closepanel starts from it; if they differed, the shade
// would jump as a closing begins.
constexpr float kShadeAlpha = 0.75f;

void panelSound() {
    if (SoundsManager* s = SoundsManager::controller.get()) s->panelSound();
}

// A panel's shade is its direct parent, so a panel shows only while its shade is active too.
Object* shadeOf(Object* panel) { return panel ? panel->parent() : nullptr; }

}  // namespace

void TransitionEffect::ChkRate() {
    if (!RateUSPnl) {
        Log::line("There is no rating panel on the transition canvas.");
        return;
    }
    // An earlier showing leaves the stars gold through ScaleDown, so they go back to white before
    // the panel can appear.
    if (rateStars)
        for (Object* star : rateStars->children())
            if (Image* img = star->get<Image>()) img->sprite = WhiteStar;
    OpenPanel(RateUSPnl.get());
    // A star run still waiting from an earlier call is dropped, so two runs never queue up.
    CancelInvoke("RateStarAnim");
    Invoke("RateStarAnim", 0.1f);
}

void TransitionEffect::OpenPanel(Object* panel) {
    if (!panel) return;
    panelSound();
    // Set before any fade starts: ShadeFade, RatePanelOpen and Deactive_Pnl are called by name
    // without a panel and find it through CurPnl.
    CurPnl = panel;
    Object* shade = shadeOf(panel);
    if (!shade) return;
    // The panel itself appears once the shade has faded in.
    panel->setActive(false);
    shade->setActive(true);
    // The shade is already active, so its alpha is cleared now rather than left at its old value
    // until the tween's first update.
    ShadeFade(0);
    tween::value(shade, 0.f, kShadeAlpha, 1.f).ease("linear").onUpdate(this, "ShadeFade").onComplete(this, "RatePanelOpen");
}

void TransitionEffect::RatePanelOpen() {
    Object* panel = CurPnl.get();
    if (!panel) return;
    // Shrunk to half size while still hidden, so the panel is never seen at full size before it
    // springs open.
    panel->setLocalScale(Vec3(0.5f, 0.5f, 0.5f));
    panel->setActive(true);
    // This spring ignores the time scale, so it still plays while game time is slowed or stopped.
    tween::scale(panel, Vec3(1, 1, 1), 0.5f).ease("spring").ignoreTimeScale(true);
}

// The stars' tweens wait while the panel is hidden, so they play as it springs open.
void TransitionEffect::RateStarAnim() {
    if (!rateStars) return;
    int i = 0;
    for (Object* star : rateStars->children()) {
        // Each star starts 0.1 s after the one before: star 3 waits 0.3 s, grows for 0.5 s, and at
        // 0.8 s ScaleDown(3) turns it gold. The index is passed along because the callback looks
        // the star up again.
        tween::scale(star, Vec3(1.1f, 1.1f, 1.1f), 0.5f).delay(0.1f * float(i)).ease("spring").onComplete(this, "ScaleDown", Value(i));
        ++i;
    }
}

void TransitionEffect::ScaleDown(int star) {
    // A negative index is refused before the conversion to size_t, which would turn -1 into a huge
    // child number.
    if (!rateStars || star < 0) return;
    Object* s = rateStars->child(size_t(star));
    if (!s) return;
    if (Image* img = s->get<Image>()) img->sprite = GoldStar;
    tween::scale(s, Vec3(1, 1, 1), 0.5f).delay(0.1f).ease("spring");
}

// Changes the alpha alone and keeps the shade's colour. The target is looked up through CurPnl at
// each update, not taken from the object the tween was started on.
void TransitionEffect::ShadeFade(float alpha) {
    if (Object* shade = shadeOf(CurPnl.get()))
        if (Image* img = shade->get<Image>()) img->color.a = alpha;
}

void TransitionEffect::closepanel(Object* panel) {
    if (!panel) return;
    panelSound();
    CurPnl = panel;
    Object* shade = shadeOf(panel);
    if (!shade) {
        panel->setActive(false);
        return;
    }
    // The panel stays visible while its shade fades; Deactive_Pnl hides both after 0.25 s.
    tween::value(shade, kShadeAlpha, 0.f, 0.25f).ease("linear").onUpdate(this, "ShadeFade").onComplete(this, "Deactive_Pnl");
}

void TransitionEffect::Deactive_Pnl() {
    Object* panel = CurPnl.get();
    if (!panel) return;
    panel->setActive(false);
    // Both objects must end up inactive, because closeCurrentPanel takes an active panel or an
    // active shade as a prompt that is still open.
    if (Object* shade = shadeOf(panel)) shade->setActive(false);
}

// Differs from OpenPanel by more than the capital letter: the panel is active at once, without the
// spring, and appears even when it has no shade.
void TransitionEffect::openPanel(Object* panel) {
    if (!panel) return;
    panelSound();
    CurPnl = panel;
    panel->setActive(true);
    Object* shade = shadeOf(panel);
    if (!shade) return;
    shade->setActive(true);
    ShadeFade(0);
    tween::value(shade, 0.f, kShadeAlpha, 2.f).ease("linear").onUpdate(this, "ShadeFade");
}

void TransitionEffect::RateUS() {
    nativeRating();
    SoundsManager::clickIfAny();
    closepanel(RateUSPnl.get());
    // From 1, the steps of 3 in RateLater give 4, 7, 10 and so on, which are not multiples of 9,
    // so Later no longer opens the feedback e-mail.
    Prefs::setInt("IsRated", 1);
    replayShow();
}

void TransitionEffect::RateLater() {
    SoundsManager::clickIfAny();
    closepanel(RateUSPnl.get());
    const int rated = Prefs::getInt("IsRated", 0);
    // Starting at 0 and adding 3 each time, the values 0, 3, 6, 9 open the e-mail on the first
    // Later and then on every third one.
    if (rated % 9 == 0) {
        const std::string subject = " " + Device::get().productName() + " User Feedback For Google Play Store";
        const std::string body =
            "Share Your Feedback or Idea's To Improve Your Experience or Find a Different Game That You Might "
            "Enjoy More.";
        Links::open(Links::mailto(Settings::feedbackEmail(), subject, body));
    }
    Prefs::setInt("IsRated", GlobalValues::addSaturated(rated, 3));
    replayShow();
}

// The review service reports whether its flow could start; when it cannot, the store page opens.
void TransitionEffect::nativeRating() {
    // The answer may arrive after this component is gone, so the callback keeps a handle and
    // checks it instead of capturing this.
    Handle<TransitionEffect> self(this);
    StoreReview::get().requestReview([self](bool ok) {
        if (ok) return;
        Log::line("The in-app review flow failed; opening the store page.");
        if (TransitionEffect* t = self.get()) t->getRate();
    });
}

// Only the configured store page is ever opened; a phone with the store app installed would take
// the same page through its own link handling.
void TransitionEffect::getRate() {
    // The check only decides whether the line is logged; the page is opened either way.
    if (checkPackageAppIsPresent("com.android.vending") || checkPackageAppIsPresent("com.google.market"))
        Log::line("The store app is installed; opening the store page.");
    Links::open(Settings::storeUrl());
}

bool TransitionEffect::checkPackageAppIsPresent(const std::string& package) {
    return Device::get().isPackageInstalled(package);
}

void TransitionEffect::replayShow() {
    if (!Panel) return;
    Object* result = Panel->child(1);
    // Without a result screen behind the prompt there is no show to replay.
    if (!result || !result->activeSelf()) return;
    // Steps still pending from the interrupted show are cut off before the elements are reset;
    // otherwise they would run into the new one. The fade then matches the one onComplete starts
    // and leads into _LevelScaleAnim.
    stopShowSequence();
    SetProperties();
    _FadeEffect(0);
    m_fade = tween::value(&object(), 0.f, 0.5f, 1.f).ease("linear").onUpdate(this, "_FadeEffect").onComplete(this, "_LevelScaleAnim");
}

// Looks under this object first and only then through the whole engine, so a panel of this canvas
// wins over one elsewhere. Text that matches nothing gives null, which the panel methods ignore.
Object* TransitionEffect::panelFrom(const Value& arg) const {
    if (!arg.isString() || arg.asString().empty()) return nullptr;
    if (Object* o = object().find(arg.asString())) return o;
    if (Object* o = Engine::get().findPath(arg.asString())) return o;
    Log::line("TransitionEffect: no panel \"" + arg.asString() + "\".");
    return nullptr;
}

void TransitionEffect::bindRating(Binder<TransitionEffect>& b) {
    using PanelOp = std::function<void(TransitionEffect&, const Value&)>;
    // Tweens and delayed calls reach these methods by the names given here, so a rename must
    // change both places. The three panel methods take an Object*, so their adapters turn the text
    // argument into one with panelFrom.
    b.op("ChkRate", &TransitionEffect::ChkRate)
        .op("RateUS", &TransitionEffect::RateUS)
        .op("RateLater", &TransitionEffect::RateLater)
        .op("RatePanelOpen", &TransitionEffect::RatePanelOpen)
        .op("RateStarAnim", &TransitionEffect::RateStarAnim)
        .op("ScaleDown", &TransitionEffect::ScaleDown)
        .op("ShadeFade", &TransitionEffect::ShadeFade)
        .op("Deactive_Pnl", &TransitionEffect::Deactive_Pnl)
        .op("nativeRating", &TransitionEffect::nativeRating)
        .op("getRate", &TransitionEffect::getRate)
        .op("OpenPanel", PanelOp([](TransitionEffect& t, const Value& a) { t.OpenPanel(t.panelFrom(a)); }))
        .op("openPanel", PanelOp([](TransitionEffect& t, const Value& a) { t.openPanel(t.panelFrom(a)); }))
        .op("closepanel", PanelOp([](TransitionEffect& t, const Value& a) { t.closepanel(t.panelFrom(a)); }));
}

}  // namespace zentle
