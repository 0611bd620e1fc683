/*
 * Turns a string into a cached texture and draws that texture as one quad inside the element's
 * rectangle. The accessors and draw() go through refresh() first, which compares the current
 * settings with the m_key fields and calls Font::render again only on a difference. Callers can
 * therefore change the public fields freely, without announcing it.
 */
#include "platform/ui/text.h"

#include <cmath>

namespace zentle {
namespace {

TextAlign horizontal(TextAnchor a) {
    // Anchors are numbered row by row, three to a row, so the remainder is the column: LowerCenter
    // is 7, and 7 % 3 = 1 gives Center.
    const int col = static_cast<int>(a) % 3;
    return col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
}

}  // namespace

void Text::bind(Binder<Text>& b) {
    bindBase(b);
    b.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("font", &Text::font)
        .field("bestFit", &Text::bestFit);
}

void Text::refresh() {
    const Rect r = rectTransform().localRect();
    const int wrap = r.w > 0 ? static_cast<int>(std::floor(r.w)) : 0;
    const int height = bestFit ? static_cast<int>(std::floor(r.h)) : -1;
    // m_keyWrap starts at -1, which wrap can't be, so the first call gets past this test. Without
    // bestFit the height stays -1, so a change of height alone renders nothing again.
    if (m_keySize == fontSize && m_keyWrap == wrap && m_keyHeight == height && m_keyAlign == alignment &&
        m_keyBestFit == bestFit && m_keyText == text && m_keyFont == font)
        return;
    m_keyText = text;
    m_keyFont = font;
    m_keySize = fontSize;
    m_keyWrap = wrap;
    m_keyHeight = height;
    m_keyAlign = alignment;
    m_keyBestFit = bestFit;
    const TextAlign align = horizontal(alignment);
    int size = fontSize;
    m_tex = Font::render(font, size, text, wrap, align);
    if (bestFit && height > 0) {
        // Shrink in steps of about a tenth until the block fits (words never break mid-word, so
        // the width can overflow too when a single word is wider than the box).
        while (m_tex && size > 4 && (m_tex->height() > height || m_tex->width() > wrap)) {
            // The inner max keeps the loop moving once size / 10 reaches 0: 40 goes to 36, 33, 30,
            // but 9 goes to 8.
            size = std::max(4, size - std::max(1, size / 10));
            m_tex = Font::render(font, size, text, wrap, align);
        }
    }
    m_usedSize = size;
}

const std::shared_ptr<Texture>& Text::texture() {
    refresh();
    return m_tex;
}

int Text::renderedFontSize() {
    refresh();
    return m_usedSize;
}

Vec2 Text::preferredSize() {
    refresh();
    return m_tex ? Vec2{static_cast<float>(m_tex->width()), static_cast<float>(m_tex->height())} : Vec2{};
}

void Text::draw(DrawList& out, const Mat4& toCanvas, float alpha) {
    refresh();
    if (!m_tex) return;
    const Rect r = rectTransform().localRect();
    const float w = static_cast<float>(m_tex->width()), h = static_cast<float>(m_tex->height());
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    // y points up, so row 0 subtracts the picture's height from the rectangle's top edge.
    const float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
    // Whole canvas units keep the glyphs crisp when the element is not transformed.
    const float x0 = std::round(x), y0 = std::round(y);
    const Mat4 m = toCanvas * object().localToWorld();
    const Vec2 corners[4] = {m.transformPoint({x0, y0, 0}).xy(), m.transformPoint({x0, y0 + h, 0}).xy(),
                             m.transformPoint({x0 + w, y0 + h, 0}).xy(), m.transformPoint({x0 + w, y0, 0}).xy()};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Color c = color;
    c.a *= alpha;
    out.addQuad(m_tex, corners, uvs, c);
}

ZENTLE_COMPONENT(Text)

}  // namespace zentle
