/*
 * Runs the placeholder ads as a small state machine. The show calls end in start(), which stores
 * the kind, the time left and the callback. AdsSystem then feeds real time into update() after the
 * game's updates, until finish() returns the service to idle and reports the result. A refused
 * request never touches this state and gets its answer at once, before the show call returns.
 */
#include "platform/services/ads.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/ad_overlay.h"
#include "platform/system.h"
#include "platform/time.h"

namespace zentle {
namespace {

std::unique_ptr<Ads>& slot() {
    static std::unique_ptr<Ads> a;
    return a;
}

// Runs the ad countdown on real time, after the game's updates.
class AdsSystem : public System {
public:
    void afterUpdate() override {
        Ads& ads = Ads::get();
        if (ads.isShowing()) ads.update(Time::unscaledDeltaTime());
    }
};

const char* kindName(AdKind k) {
    switch (k) {
        case AdKind::None: return "none";
        case AdKind::AppOpen: return "app-open";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::RewardedInterstitial: return "rewarded interstitial";
    }
    return "none";
}

}  // namespace

Ads& Ads::get() {
    if (!slot()) slot() = std::make_unique<Ads>();
    return *slot();
}

void Ads::set(std::unique_ptr<Ads> a) { slot() = std::move(a); }

void Ads::initialize() { m_initialized = true; }

void Ads::showBanner(bool bottom) {
    m_banner = true;
    m_bannerBottom = bottom;
}

void Ads::hideBanner() { m_banner = false; }

void Ads::showAppOpen() { start(AdKind::AppOpen, nullptr); }
void Ads::showInterstitial() { start(AdKind::Interstitial, nullptr); }

void Ads::showRewarded(RewardCallback onDone) {
    if (!isRewardedReady()) {
        Log::line("Ads: no rewarded video is ready");
        if (onDone) onDone(false);
        return;
    }
    start(AdKind::Rewarded, std::move(onDone));
}

void Ads::showRewardedInterstitial(RewardCallback onDone) {
    if (!isRewardedInterstitialReady()) {
        Log::line("Ads: no rewarded interstitial is ready");
        if (onDone) onDone(false);
        return;
    }
    start(AdKind::RewardedInterstitial, std::move(onDone));
}

void Ads::start(AdKind kind, RewardCallback onDone) {
    // The running ad keeps its kind, time and callback. Only the refused caller hears false, and
    // m_shown does not count the request.
    if (isShowing()) {
        Log::line(std::string("Ads: a ") + kindName(m_showing) + " ad is showing; " + kindName(kind) + " ad skipped");
        if (onDone) onDone(false);
        return;
    }
    m_showing = kind;
    m_remaining = kAdSeconds;
    m_onDone = std::move(onDone);
    ++m_shown;
    // Without an engine the ad still counts as showing, but nothing here advances it, so the
    // caller must call update() or closeEarly() itself.
    if (Engine* e = Engine::current()) {
        e->system<AdsSystem>();
        e->system<AdOverlay>();  // the placeholder's picture
    }
}

void Ads::update(double realDt) {
    if (!isShowing()) return;
    m_remaining -= realDt;
    // Repeated subtraction of frame times can leave a tiny positive rest, for example after thirty
    // steps of 0.1 from 3.0. The tolerance keeps that rest from costing one more frame.
    if (m_remaining <= 1e-9) finish(true);
}

void Ads::closeEarly() {
    if (isShowing()) finish(false);
}

void Ads::finish(bool earned) {
    bool rewarded = m_showing == AdKind::Rewarded || m_showing == AdKind::RewardedInterstitial;
    m_showing = AdKind::None;
    m_remaining = 0;
    // The callback may show another ad, which stores a new callback in m_onDone. So the state is
    // idle and the member cleared before the call; clearing it afterwards would wipe the new ad's
    // callback.
    RewardCallback cb = std::move(m_onDone);
    m_onDone = nullptr;
    if (cb) cb(rewarded && earned);
}

}  // namespace zentle
