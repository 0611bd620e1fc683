#pragma once
// Where the window opens: the size and place it had when it was last closed, kept in the profile
// ("<dataDir>/window.json", apart from the game's preferences), fitted into the usable area of
// the screens there are now.
#include <optional>
#include <string>
#include <vector>

namespace zentle {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

struct WindowPlace {
    WindowRect rect;
    bool fullscreen = false;
    bool operator==(const WindowPlace&) const = default;
};

/// Reads "<dataDir>/window.json". nullopt when there is none; a malformed file is nullopt with
/// *error naming the file and what is wrong (the window then opens at its default place).
std::optional<WindowPlace> loadWindowPlace(const std::string& dataDir, std::string* error);
/// Writes it through a temporary file and a rename, so a kill never leaves half a file.
bool saveWindowPlace(const std::string& dataDir, const WindowPlace& place, std::string* error);

/// Fits a window into the usable areas of the displays (desktop coordinates, the first is the
/// primary one). Never larger than the usable area of the display it lands on (shrunk keeping
/// its shape); when it shows less than a quarter of itself on every display (a monitor is gone,
/// or the desktop shrank) it is centred on the primary display. Without displays it is unchanged.
WindowRect fitWindow(WindowRect want, const std::vector<WindowRect>& usable);

}  // namespace zentle
