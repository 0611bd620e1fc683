#pragma once
// A line or block of text on the canvas, rasterised with a real font, word-wrapped within the
// element's width ('\n' breaks lines) and placed in the rectangle by its alignment. The picture is
// rendered again only when the text, size, font, wrap width or alignment changes.
//
// File fields: text, fontSize (canvas units), color, alignment ("UpperLeft" ... "LowerRight",
// default "MiddleCenter"), font (name under "Fonts/", default "Comfortaa-Bold"), bestFit (shrink
// the size until the text fits the rectangle), raycastTarget.
#include <array>
#include <memory>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace zentle {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
inline std::array<const char*, 9> zentleEnumNames(TextAnchor) {
    return {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::string font = "Comfortaa-Bold";
    bool bestFit = false;

    void draw(DrawList& out, const Mat4& toCanvas, float alpha) override;
    static void bind(Binder<Text>& b);

    /// The rendered picture for the current settings (null when there is nothing to draw).
    const std::shared_ptr<Texture>& texture();
    /// The size actually used (smaller than fontSize when bestFit shrank it).
    int renderedFontSize();
    /// Size of the rendered text in canvas units.
    Vec2 preferredSize();

private:
    void refresh();
    std::shared_ptr<Texture> m_tex;
    std::string m_keyText, m_keyFont;
    int m_keySize = -1, m_keyWrap = -1, m_keyHeight = -1, m_usedSize = 0;
    TextAnchor m_keyAlign = TextAnchor::MiddleCenter;
    bool m_keyBestFit = false;
};

}  // namespace zentle
