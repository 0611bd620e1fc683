/*
 * Starts the ads and the banner on waking, then turns a return to the foreground into an app-open
 * ad if enough real time has passed and no other ad is up.
 */
#include "menus/advertising_object.h"

#include "platform/services/ads.h"
#include "platform/time.h"

namespace zentle {

void AdvertisingObject::Awake() {
    instance.reset(this);
    Ads& ads = Ads::get();
    ads.initialize();
    ads.showBanner(true);
}

bool AdvertisingObject::appOpenAllowed(double now) const {
    return m_lastAppOpen < 0 || now - m_lastAppOpen >= double(appOpenInterval);
}

void AdvertisingObject::OnApplicationPause(bool paused) {
    if (paused) return;
    const double now = Time::realtimeSinceStartup();
    if (!appOpenAllowed(now)) return;
    Ads& ads = Ads::get();
    if (ads.isShowing()) return;  // coming back from a full-screen ad is not a return to the app
    // Stamped only past both checks, so a refused return leaves the gap running from the last
    // request.
    m_lastAppOpen = now;
    ads.showAppOpen();
}

void AdvertisingObject::bind(Binder<AdvertisingObject>& b) {
    b.field("appOpenInterval", &AdvertisingObject::appOpenInterval);
    b.op("OnApplicationPause", &AdvertisingObject::OnApplicationPause);
}

ZENTLE_COMPONENT(AdvertisingObject)

}  // namespace zentle
