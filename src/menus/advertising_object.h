#pragma once
// The persistent advertising object: starts the advertising service, asks for the bottom banner,
// and shows an app-open ad when the app comes back to the foreground, at most once a minute.
// The desktop never leaves the foreground; a platform layer that can tell calls
// OnApplicationPause(false) on return.
#include "platform/component.h"

namespace zentle {

class AdvertisingObject : public Component {
public:
    static inline Handle<AdvertisingObject> instance;
    /// Shortest gap between two app-open ads, seconds of real time.
    float appOpenInterval = 60.f;

    /// paused false = the app has come back to the foreground.
    void OnApplicationPause(bool paused);
    /// Whether an app-open ad may show at real time `now` (seconds since start-up).
    bool appOpenAllowed(double now) const;

    void Awake() override;
    static void bind(Binder<AdvertisingObject>& b);

private:
    double m_lastAppOpen = -1;  // real time of the last app-open ad; -1 none yet
};

}  // namespace zentle
