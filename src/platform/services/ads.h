#pragma once
// The advertising service: banner, app-open and interstitial ads, rewarded videos and rewarded
// interstitials. Ads::get() is the current implementation; set() replaces it (tests).
//
// The desktop implementation plays a placeholder: showing a full-screen ad starts a countdown of
// kAdSeconds of real time (isShowing(), countdownRemaining(), kind() let the UI draw an overlay);
// when it runs out the ad closes and a rewarded ad reports earned = true. closeEarly() closes it
// at once and reports earned = false. The countdown advances in the engine's afterUpdate phase by
// unscaled time (a stopped game clock does not stop it), through a system added to the current
// engine when an ad starts. Showing while another ad shows, or a rewarded ad that is not ready,
// reports earned = false at once.
//
// Callbacks run on the game thread, from update() (or at once for a refusal); they may show
// another ad.
#include <functional>
#include <memory>
#include <string>

namespace zentle {

enum class AdKind { None, AppOpen, Interstitial, Rewarded, RewardedInterstitial };

class Ads {
public:
    using RewardCallback = std::function<void(bool earned)>;
    static constexpr double kAdSeconds = 3.0;

    virtual ~Ads() = default;
    static Ads& get();
    /// Installs an implementation (tests); null restores a fresh desktop one.
    static void set(std::unique_ptr<Ads> a);

    virtual void initialize();
    bool initialized() const { return m_initialized; }
    virtual void showBanner(bool bottom);
    virtual void hideBanner();
    bool bannerShown() const { return m_banner; }
    bool bannerAtBottom() const { return m_bannerBottom; }

    virtual void showAppOpen();
    virtual void showInterstitial();
    virtual bool isRewardedReady() const { return m_rewardedReady; }
    virtual void showRewarded(RewardCallback onDone);
    virtual bool isRewardedInterstitialReady() const { return m_rewardedInterstitialReady; }
    virtual void showRewardedInterstitial(RewardCallback onDone);

    /// Readiness of both rewarded kinds (tests, or a debug switch).
    void setReady(bool ready) { m_rewardedReady = m_rewardedInterstitialReady = ready; }
    void setRewardedReady(bool ready) { m_rewardedReady = ready; }
    void setRewardedInterstitialReady(bool ready) { m_rewardedInterstitialReady = ready; }

    bool isShowing() const { return m_showing != AdKind::None; }
    AdKind kind() const { return m_showing; }
    double countdownRemaining() const { return m_remaining; }
    /// How many full-screen ads have been shown (tests).
    int shownCount() const { return m_shown; }
    /// Advances the countdown by realDt seconds (the engine's system calls this every frame).
    virtual void update(double realDt);
    /// Closes the ad now; a rewarded ad reports earned = false.
    virtual void closeEarly();

private:
    void start(AdKind kind, RewardCallback onDone);
    void finish(bool earned);

    bool m_initialized = false;
    bool m_banner = false;
    bool m_bannerBottom = true;
    bool m_rewardedReady = true;
    bool m_rewardedInterstitialReady = true;
    AdKind m_showing = AdKind::None;
    double m_remaining = 0;
    int m_shown = 0;
    RewardCallback m_onDone;
};

}  // namespace zentle
