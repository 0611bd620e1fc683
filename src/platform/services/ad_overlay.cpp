/*
 * Shows a countdown panel over the game while Ads reports an ad as showing. refresh has to be
 * called repeatedly: it polls Ads, builds the object tree when first needed, switches it on or off
 * and rewrites the number when the whole second changes. The tree is hidden between ads rather
 * than destroyed, and m_shown remembers the text last written.
 */
#include "platform/services/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/services/ads.h"
#include "platform/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zentle {
namespace {

constexpr Vec2 kPanelSize{760, 620};
constexpr int kPanelTexW = 380, kPanelTexH = 310;  // half the panel: a phone-sized window shows it 1:1
// In texture pixels: the panel shows the texture at twice its size, so the corner radius comes to
// 80 canvas units.
constexpr float kCornerPx = 40;

// A white rounded rectangle with soft edges, tinted by the panel's image colour.
std::shared_ptr<Sprite> roundedPanel() {
    auto tex = Texture::create(kPanelTexW, kPanelTexH);
    tex->name = "AdOverlay/panel";
    for (int y = 0; y < kPanelTexH; ++y)
        for (int x = 0; x < kPanelTexW; ++x) {
            // Distance from the pixel centre to the rectangle shrunk by the corner radius.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // 0 between the left and right corner columns, so along a straight edge the distance
            // comes from one axis alone.
            const float dx = std::max({kCornerPx - px, px - (kPanelTexW - kCornerPx), 0.f});
            const float dy = std::max({kCornerPx - py, py - (kPanelTexH - kCornerPx), 0.f});
            // The edge fades over one pixel around radius 40: a centre 39.5 away is opaque, 40
            // gives 0.5 and alpha 128, 40.5 is clear. Pixel (0, 0) is about 55.9 away and clamps
            // to 0.
            const float coverage = clamp01(kCornerPx + 0.5f - std::sqrt(dx * dx + dy * dy));
            tex->setPixel(x, y, {255, 255, 255, static_cast<unsigned char>(std::lround(coverage * 255))});
        }
    tex->apply();
    return Sprite::create(tex);
}

Object* element(Object* parent, const char* name, Vec2 anchoredPos, Vec2 size) {
    Object* o = Engine::get().createObject(name, parent);
    RectTransform& r = o->ensureRect();
    r.sizeDelta = size;
    r.setAnchoredPosition(anchoredPos);
    return o;
}

Text* label(Object* parent, const char* name, Vec2 pos, Vec2 size, int fontSize, Color color) {
    Text* t = element(parent, name, pos, size)->add<Text>();
    t->fontSize = fontSize;
    t->color = color;
    // Labels take no taps, leaving them to the shade behind.
    t->raycastTarget = false;
    return t;
}

}  // namespace

bool AdOverlay::visible() const {
    Object* r = m_root.get();
    return r && r->activeInHierarchy();
}

void AdOverlay::refresh() {
    Ads& ads = Ads::get();
    if (!ads.isShowing()) {
        if (Object* r = m_root.get(); r && r->activeSelf()) r->setActive(false);
        m_shown.clear();
        return;
    }
    if (!m_root) build();
    Object* r = m_root.get();
    if (!r->activeSelf()) r->setActive(true);
    // 4.2 seconds left shows 5. The small subtraction keeps 3.0000001 from showing 4, and the
    // lower limit of 1 means 0 is not shown while the ad is still up.
    const int seconds = std::max(1, static_cast<int>(std::ceil(ads.countdownRemaining() - 1e-6)));
    const std::string text = std::to_string(seconds);
    if (text != m_shown) {
        m_shown = text;
        if (Object* s = m_seconds.get())
            if (Text* t = s->get<Text>()) t->text = text;
    }
}

void AdOverlay::build() {
    Engine& engine = Engine::get();
    Object* root = engine.createObject(kObjectName);
    engine.dontDestroyOnLoad(root);
    root->add<Canvas>()->sortingOrder = kSortingOrder;
    // A game's canvas group that turns off hits must not turn off the overlay's: it has its own.
    root->add<CanvasGroup>();

    Object* dim = element(root, "Dim", {0, 0}, {0, 0});
    RectTransform& dr = dim->ensureRect();
    // Anchored to opposite corners with no extra size, the shade stretches with its parent
    // whatever the window's shape.
    dr.anchorMin = {0, 0};
    dr.anchorMax = {1, 1};
    dr.setAnchoredPosition({0, 0});
    Image* shade = dim->add<Image>();
    shade->color = Color{0.05f, 0.05f, 0.1f, 0.78f};
    shade->raycastTarget = true;  // every tap lands here, not on the game

    Object* panel = element(root, "Panel", {0, 0}, kPanelSize);
    Image* back = panel->add<Image>();
    back->sprite = roundedPanel();
    back->color = Color{0.98f, 0.96f, 0.92f, 1};
    back->raycastTarget = false;

    label(panel, "Title", {0, 205}, {700, 110}, 64, Color{0.23f, 0.2f, 0.33f, 1})->text = "Advertisement";
    Text* seconds = label(panel, "Seconds", {0, -40}, {500, 300}, 240, Color{0.94f, 0.28f, 0.44f, 1});
    label(panel, "Note", {0, -245}, {700, 70}, 36, Color{0.45f, 0.42f, 0.5f, 1})->text = "The game goes on in a moment";

    m_root.reset(root);
    m_seconds.reset(&seconds->object());
    // The new label has no number yet; if m_shown still held the same text from before, refresh
    // would skip writing it.
    m_shown.clear();
}

}  // namespace zentle
