#pragma once
// The window as the game sees it: its size in pixels, the safe area (the part not covered by a
// notch or rounded corners) and a way to capture the current frame.
//
// Backends set these; game code only reads them. All state is process-wide and survives engines;
// reset() puts it back to the defaults (a 1080 x 1920 window, safe area = whole window, no
// capture hook).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/math.h"

namespace zentle {

class Texture;

class Screen {
public:
    static int width();
    static int height();
    /// Called by the backend when the window opens or is resized.
    static void setSize(int width, int height);

    /// The safe area in window pixels, origin at the bottom-left (like Rect). The override when
    /// one is set, else the backend's value, else the whole window.
    static Rect safeArea();
    /// The platform's own safe area (nullopt = the whole window).
    static void setPlatformSafeArea(std::optional<Rect> area);
    /// Forced from the command line (--safe-area X,Y,W,H); nullopt removes it.
    static void setSafeAreaOverride(std::optional<Rect> area);
    /// Parses "X,Y,W,H" (non-negative numbers, W and H above 0). On failure returns nullopt and
    /// sets *error to what was wrong.
    static std::optional<Rect> parseRect(const std::string& text, std::string* error);

    /// The scale a canvas of reference size refW x refH gets in this window, blending the width
    /// and the height ratios logarithmically: match 0 = follow the width, 1 = follow the height.
    static float canvasScale(float refW = 1080, float refH = 1920, float match = 0.5f);

    /// The backend installs a function that renders the current frame into a new texture.
    static void setCaptureHook(std::function<std::shared_ptr<Texture>()> hook);
    /// The current frame as a texture; null when no backend renders.
    static std::shared_ptr<Texture> capture();

    static void reset();
};

}  // namespace zentle
