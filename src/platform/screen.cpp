/*
 * Holds one process-wide record of the screen size, safe areas and capture hook, and works out
 * values from it. The setters change that record and the getters read it at each call, so a change
 * shows at once. It also parses a safe area from text and computes the scale of a canvas against a
 * reference size.
 */
#include "platform/screen.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/texture.h"
#include "platform/number_text.h"

namespace zentle {
namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    std::optional<Rect> platformSafe;
    std::optional<Rect> overrideSafe;
    std::function<std::shared_ptr<Texture>()> capture;
};

ScreenState& state() {
    static ScreenState s;
    return s;
}

}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }

// Sizes of zero or less become 1, which keeps the logarithms in canvasScale() finite.
void Screen::setSize(int width, int height) {
    state().width = width > 0 ? width : 1;
    state().height = height > 0 ? height : 1;
}

// The override wins over the platform's area; with neither set, the whole screen counts as safe.
Rect Screen::safeArea() {
    const ScreenState& s = state();
    if (s.overrideSafe) return *s.overrideSafe;
    if (s.platformSafe) return *s.platformSafe;
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::setPlatformSafeArea(std::optional<Rect> area) { state().platformSafe = area; }
void Screen::setSafeAreaOverride(std::optional<Rect> area) { state().overrideSafe = area; }

std::optional<Rect> Screen::parseRect(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Rect> {
        if (error) *error = "safe area \"" + text + "\": " + why + " (expected X,Y,W,H, e.g. 0,80,1080,1760)";
        return std::nullopt;
    };
    std::vector<float> parts;
    size_t start = 0;
    static const char* names[] = {"X", "Y", "W", "H"};
    for (;;) {
        size_t comma = text.find(',', start);
        std::string_view field(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        // Tested before the name lookup, which has four entries. A trailing comma opens another
        // field: "1,2,3,4," fails here, while "1,2," fails below with W missing.
        if (parts.size() == 4) return fail("more than four numbers");
        const char* name = names[parts.size()];
        if (field.empty()) return fail(std::string(name) + " is missing");
        float v = 0;
        if (!readFloat(field, v) || !std::isfinite(v))
            return fail(std::string(name) + " = \"" + std::string(field) + "\" is not a number");
        if (v < 0) return fail(std::string(name) + " is negative");
        parts.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4) return fail("only " + std::to_string(parts.size()) + " of four numbers");
    if (parts[2] <= 0 || parts[3] <= 0) return fail("W and H must be above 0");
    return Rect{parts[0], parts[1], parts[2], parts[3]};
}

// Blends the width and height ratios on a log scale: match 0 takes the width's, 1 the height's.
// For 2160 x 1920 against 1080 x 1920 at 0.5, the logs are 1 and 0, giving 2^0.5, about 1.41.
float Screen::canvasScale(float refW, float refH, float match) {
    if (refW <= 0 || refH <= 0) return 1;
    float lw = std::log2(static_cast<float>(width()) / refW);
    float lh = std::log2(static_cast<float>(height()) / refH);
    return std::exp2(lw + (lh - lw) * clamp01(match));
}

void Screen::setCaptureHook(std::function<std::shared_ptr<Texture>()> hook) { state().capture = std::move(hook); }

std::shared_ptr<Texture> Screen::capture() { return state().capture ? state().capture() : nullptr; }

// Drops both safe areas and the capture hook too, and returns the size to 1080 x 1920.
void Screen::reset() { state() = ScreenState{}; }

}  // namespace zentle
