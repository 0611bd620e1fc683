/*
 * Keeps the window's rectangle and fullscreen flag in a small JSON file between runs, and moves a
 * remembered rectangle onto the screens there are now. Loading checks each field before it hands
 * back a place; saving renames a finished temporary file over the old one. Fitting touches no file
 * and ignores the fullscreen flag.
 */
#include "platform/backend/sdl/window_place.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zentle {
namespace fs = std::filesystem;

namespace {
constexpr int kMinSide = 64;

// Rectangles that only touch give 0. The sides are long long so that the product of two large ones
// does not overflow int.
long long overlap(const WindowRect& a, const WindowRect& b) {
    const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

std::optional<WindowPlace> loadWindowPlace(const std::string& dataDir, std::string* error) {
    const fs::path file = fs::path(dataDir) / "window.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken text comes back as a discarded value, which the check
    // below reports like any other malformed file.
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    auto bad = [&](const std::string& why) -> std::optional<WindowPlace> {
        if (error) *error = file.string() + ": " + why;
        return std::nullopt;
    };
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
    WindowPlace p;
    int* fields[] = {&p.rect.x, &p.rect.y, &p.rect.w, &p.rect.h};
    const char* names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        auto it = j.find(names[i]);
        if (it == j.end() || !it->is_number_integer()) return bad(std::string("field \"") + names[i] + "\": expected a whole number");
        const long long v = it->get<long long>();
        // The limit makes the cast to int lossless and keeps x + w in overlap at 2000000 or less.
        if (v < -1000000 || v > 1000000) return bad(std::string("field \"") + names[i] + "\": out of range");
        *fields[i] = static_cast<int>(v);
    }
    if (p.rect.w < kMinSide || p.rect.h < kMinSide)
        return bad("width and height: expected at least " + std::to_string(kMinSide));
    // Optional: a file without it keeps the default false, but a value of another type rejects the
    // whole file.
    if (auto it = j.find("fullscreen"); it != j.end()) {
        if (!it->is_boolean()) return bad("field \"fullscreen\": expected true or false");
        p.fullscreen = it->get<bool>();
    }
    return p;
}

bool saveWindowPlace(const std::string& dataDir, const WindowPlace& place, std::string* error) {
    const fs::path file = fs::path(dataDir) / "window.json";
    const fs::path tmp = fs::path(dataDir) / "window.json.tmp";
    nlohmann::json j = {{"x", place.rect.x}, {"y", place.rect.y}, {"width", place.rect.w},
                        {"height", place.rect.h}, {"fullscreen", place.fullscreen}};
    const std::string text = j.dump(2) + "\n";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fflush and fclose stand left of && so that they run even after a failed write; an error that
    // shows up only there still counts.
    if (f) ok = std::fflush(f) == 0 && ok, ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, file, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        if (error) *error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

WindowRect fitWindow(WindowRect want, const std::vector<WindowRect>& usable) {
    if (usable.empty()) return want;
    // The display it shows most on, or none worth the name.
    const WindowRect* on = nullptr;
    // Starting at 0 with a strict comparison, a display the window does not touch is not chosen,
    // and a tie keeps the earlier display.
    long long best = 0;
    for (const WindowRect& d : usable)
        if (long long o = overlap(want, d); o > best) best = o, on = &d;
    const long long area = static_cast<long long>(std::max(want.w, 1)) * std::max(want.h, 1);
    const bool lost = !on || best * 4 < area;
    const WindowRect& d = lost ? usable.front() : *on;
    if (want.w > d.w || want.h > d.h) {
        // One factor for both sides keeps the shape: 2000 x 1000 on a 1000 x 900 display gives
        // min(0.5, 0.9), so 1000 x 500.
        const double s = std::min(double(d.w) / want.w, double(d.h) / want.h);
        want.w = std::max(1, static_cast<int>(want.w * s));
        want.h = std::max(1, static_cast<int>(want.h * s));
    }
    if (lost) {
        want.x = d.x + (d.w - want.w) / 2;
        want.y = d.y + (d.h - want.h) / 2;
    } else {
        // Needs the shrink above: std::clamp requires an upper bound that is not below the lower
        // one.
        want.x = std::clamp(want.x, d.x, d.x + d.w - want.w);
        want.y = std::clamp(want.y, d.y, d.y + d.h - want.h);
    }
    return want;
}

}  // namespace zentle
