#pragma once
// The picture of the desktop placeholder ad: while Ads::get().isShowing(), a full-screen dim layer
// over every canvas, a rounded panel, the title "Advertisement" and the whole seconds left in big
// type ("3", "2", "1"). The dim layer catches every pointer hit, so the game below gets none.
//
// Order and ownership: the system is added to the current engine when an ad starts (Ads does
// this). In its lateUpdate phase, after the countdown has advanced in afterUpdate, it builds the
// overlay on first use as a root object "AdOverlay" in the kept-objects scene (its canvas has
// sortingOrder kSortingOrder, above any game canvas), shows it with the seconds left, and
// deactivates it once the ad has closed. The object belongs to the kept scene; the system only
// holds a handle to it, and builds it again if something destroyed it. It runs on unscaled
// time alone, so a stopped game clock does not freeze it.
#include <string>

#include "platform/handle.h"
#include "platform/system.h"

namespace zentle {

class Object;

class AdOverlay : public System {
public:
    static constexpr int kSortingOrder = 30000;
    static constexpr const char* kObjectName = "AdOverlay";

    int order() const override { return 900; }
    void lateUpdate() override { refresh(); }

    /// Brings the overlay in line with the ad service now (lateUpdate does this every frame).
    void refresh();
    /// The overlay's root object, null before the first ad.
    Object* root() const { return m_root.get(); }
    bool visible() const;
    /// The seconds text as shown ("3", "2", "1"; empty while hidden).
    const std::string& secondsShown() const { return m_shown; }

private:
    void build();
    Handle<Object> m_root;
    Handle<Object> m_seconds;
    std::string m_shown;
};

}  // namespace zentle
