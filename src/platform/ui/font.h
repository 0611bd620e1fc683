#pragma once
// Text rasterised with a real font. Fonts are resources "Fonts/<name>.ttf" under the asset folder,
// falling back to the system's copy of the game font when the bundled file is missing, cannot be
// opened or draws no letters (one log line says so); opened fonts stay cached for the process.
#include <memory>
#include <string>

#include "platform/texture.h"

namespace zentle {

enum class TextAlign { Left, Center, Right };

class Font {
public:
    /// White text with alpha in a new texture (pixel (0, 0) bottom-left), lines wrapped at
    /// wrapWidth pixels (0: only at '\n') and aligned within the texture. Null when the text is
    /// empty or the font is missing (one log line per missing font).
    static std::shared_ptr<Texture> render(const std::string& fontName, int size, const std::string& text, int wrapWidth,
                                           TextAlign align);
    /// Whether the font can be opened.
    static bool available(const std::string& fontName);
    /// The first file a font name resolves to ("" when none); render() falls back from it when it
    /// is no usable font.
    static std::string fileFor(const std::string& fontName);
    /// Closes every open font and forgets which were reported (tests that swap font files).
    static void closeAll();
};

}  // namespace zentle
