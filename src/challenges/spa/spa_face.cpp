// The spa face: the mask painter under the brush and the blinking eyes.
#include "challenges/spa/spa.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui/image.h"
#include "platform/world/camera.h"
#include "platform/world/quad_renderer.h"
#include "platform/world/raycast.h"
#include "platform/world/sprite_renderer.h"

namespace zentle {

// ---- PaintController -----------------------------------------------------------------------------

namespace {

// Transparent and pure black pixels do not count: (0, 0, 0, 255) is left out, while (1, 0, 0, 1)
// is included.
bool counts(Color32 ref) { return ref.a > 0 && (ref.r != 0 || ref.g != 0 || ref.b != 0); }

// The Spa on the main camera is preferred and the shared instance is the fallback; the result can
// still be null, so callers check it.
Spa* spaController() {
    if (Camera* cam = Camera::main())
        if (Spa* s = cam->object().get<Spa>()) return s;
    return Spa::instance.get();
}

}  // namespace

int PaintController::countedPixels(const Texture& reference) {
    int n = 0;
    for (const Color32& c : reference.pixels())
        if (counts(c)) ++n;
    return n;
}

void PaintController::Awake() {
    Instance.reset(this);
    // 7586 fits a mask picture of our usual size; the real count of the scene's own mask wins.
    totalPixel = 7586;
    // A mask that is unreadable or has no countable pixels leaves the default in place, which also
    // keeps the divisor in Paint above zero.
    if (QuadRenderer* r = referenceTexMR.get()) {
        if (!r->material) r->material = Material::create(r->texture, r->color);
        if (auto t = r->material->mainTexture(); t && t->readable && countedPixels(*t) > 0)
            totalPixel = float(countedPixels(*t));
    }
}

// A texture 256 wide gives 30.72, rounded to 31 pixels; one 20 wide would give 2 and is raised to
// 4.
int PaintController::brushRadius(int textureWidth) { return std::max(4, int(std::lround(0.12 * textureWidth))); }

float PaintController::dabWeight(float d) {
    constexpr float kCore = 0.55f;  // fully painted inside this part of the radius
    if (d <= kCore) return 1;
    if (d >= 1) return 0;
    // The rim is remapped to 0..1 and eased with a smoothstep, so the fade has no visible edge at
    // either end. At distance 0.775, t is 0.5 and the weight is 0.5.
    const float t = (d - kCore) / (1 - kCore);
    return 1 - t * t * (3 - 2 * t);
}

void PaintController::Update() {
    Spa* spa = spaController();
    if (!spa || spa->brushUsed) {
        // Ending the stroke here, and when the ray misses, makes the next dab start fresh;
        // otherwise a line would be drawn from where the brush last touched.
        m_stroking = false;
        return;
    }
    mousePos = spa->brushTipPos;
    Camera* cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::raycast(*cam, mousePos.xy(), hit)) {
        m_stroking = false;
        return;
    }
    tex = texMR && texMR->material ? texMR->material->mainTexture() : nullptr;
    std::shared_ptr<Texture> ref =
        referenceTexMR && referenceTexMR->material ? referenceTexMR->material->mainTexture() : nullptr;
    // Counting walks the whole picture, so it is done only when the mask has changed, not on every
    // frame.
    if (ref != referenceTex && ref && ref->readable && countedPixels(*ref) > 0) totalPixel = float(countedPixels(*ref));
    referenceTex = ref;
    if (!tex) return;
    // The hit's texture coordinate becomes a pixel: 0.5 on a width of 256 gives 128. A coordinate
    // of exactly 1 gives 256, one past the edge, which Paint's bounds test allows for.
    const int x = int(hit.textureCoord.x * float(tex->width()));
    const int y = int(hit.textureCoord.y * float(tex->height()));
    if (!referenceTex) {
        Log::line("Texture is NUll");
        return;
    }
    // Dabs a third of the radius apart along the way from the last one.
    const float step = std::max(1.0f, float(brushRadius(tex->width())) / 3);
    // With radius 31 the step is about 10.3, so a move of 40 pixels gives 3 dabs between, at
    // quarters of the way and 10 pixels apart. The first dab of a stroke has no earlier point and
    // gets none.
    const int steps = m_stroking ? int(std::hypot(float(x - m_lastX), float(y - m_lastY)) / step) : 0;
    for (int i = 1; i <= steps; ++i) {
        const float f = float(i) / float(steps + 1);
        Paint(tex.get(), referenceTex.get(), m_lastX + int(std::lround(f * float(x - m_lastX))),
              m_lastY + int(std::lround(f * float(y - m_lastY))));
    }
    Paint(tex.get(), referenceTex.get(), x, y);
    m_stroking = true;
    m_lastX = x;
    m_lastY = y;
}

void PaintController::Paint(Texture* t, Texture* reference, int x, int y) {
    Spa* spa = spaController();
    Image* bar = spa ? spa->barImage() : nullptr;
    // Nearly full is taken as full, so the player need not hunt for the last pixels: with 7586 in
    // total, 7435 are enough. From then on each call returns here, without painting, until the bar
    // is lowered.
    if (bar && bar->fillAmount() > 0.98f) {
        bar->setFillAmount(1);
        return;
    }
    if (texMR && texMR->material && referenceTexMR && referenceTexMR->material) {
        // Only the tint is taken from the finished mask. Alpha is fixed at 1 so that the texture's
        // own alpha alone decides how much mask shows.
        const Color c = referenceTexMR->material->color;
        texMR->material->color = Color{c.r, c.g, c.b, 1};
    }
    // The bar is set before this dab is painted, so it shows the count up to the previous dab.
    if (bar) bar->setFillAmount(float(counter) / totalPixel);
    if (!t || !reference) return;
    const int w = t->width(), h = t->height();
    const int r = brushRadius(w);
    for (int dx = -r; dx <= r; ++dx) {
        for (int dy = -r; dy <= r; ++dy) {
            const float d = std::sqrt(float(dx * dx + dy * dy)) / float(r);
            const float weight = dabWeight(d);
            if (weight <= 0) continue;
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            const Color32 old = t->getPixel(px, py);
            const Color32 ref = reference->getPixel(px, py);
            // Never less than was already painted there, never more than the finished mask.
            const uint8_t a = std::min(ref.a, std::max(old.a, uint8_t(std::lround(float(ref.a) * weight))));
            t->setPixel(px, py, Color32{ref.r, ref.g, ref.b, a});
            // The count rises only on the dab that lifts a pixel to the reference alpha. With a
            // reference of 200, a rim dab of weight 0.5 gives 100 and does not count, a core dab
            // gives 200 and does, and later dabs find 200 already there.
            if (counts(ref) && old.a < ref.a && a == ref.a) ++counter;
        }
    }
    // Applied once for the whole dab, after all its pixels are set, rather than for each pixel.
    t->apply();
}

void PaintController::bind(Binder<PaintController>& b) {
    b.field("texMR", &PaintController::texMR)
        .field("referenceTexMR", &PaintController::referenceTexMR)
        .field("totalPixel", &PaintController::totalPixel);
}

ZENTLE_COMPONENT(PaintController)

// ---- EyesBlink -----------------------------------------------------------------------------------

void EyesBlink::Awake() {
    if (!Instance) Instance.reset(this);
}

void EyesBlink::OnDestroy() {
    // Only the registered component clears the handle, so destroying a duplicate leaves the first
    // one reachable.
    if (Instance.get() == this) Instance.reset();
}

void EyesBlink::OnEnable() {
    // The flag keeps a second enabling from adding another repeating timer beside the first.
    if (m_scheduled) return;
    m_scheduled = true;
    InvokeRepeating("BlinkEyeStart", float(Random::range(3, 4)), 7);
}

// Open pictures are switched as whole objects, closed ones only through their renderer, which is
// why eyesClosed looks at renderers. Each group may have empty entries.
void EyesBlink::show(bool open) {
    for (auto& o : openEyeItems)
        if (o) o->setActive(open);
    for (auto& o : closeEyeItems)
        if (o)
            if (auto* s = o->get<SpriteRenderer>()) s->setEnabled(!open);
}

bool EyesBlink::eyesClosed() const {
    for (auto& o : closeEyeItems)
        if (o)
            if (auto* s = o->get<SpriteRenderer>(); s && s->enabled()) return true;
    return false;
}

Routine EyesBlink::blink() {
    show(false);
    co_await wait::seconds(0.2f);
    show(true);
}

void EyesBlink::BlinkEyeStart() {
    // The timer, OpanEyes and CloseEyes all arrive here, so a running blink is stopped first;
    // otherwise its delayed show(true) could open eyes that have just been told to stay closed.
    StopCoroutine(m_blink);
    if (canEyeBlink) {
        m_blink = StartCoroutine(blink());
    } else {
        m_blink = {};
        show(false);
    }
}

void EyesBlink::OpanEyes() {
    canEyeBlink = true;
    // Opening goes through a blink, so the eyes show closed for another 0.2 s before they open.
    BlinkEyeStart();
}

void EyesBlink::CloseEyes() {
    canEyeBlink = false;
    BlinkEyeStart();
}

void EyesBlink::DontBlickEyes(bool isUsingLens) {
    if (!isUsingLens) {
        InvokeRepeating("BlinkEyeStart", float(Random::range(3, 4)), 7);
        return;
    }
    // This also stops the timer begun in OnEnable, and m_scheduled stays set, so enabling the
    // component again does not bring it back; a call with false does. canEyeBlink is left as it
    // was.
    CancelInvoke();
    show(true);
}

void EyesBlink::bind(Binder<EyesBlink>& b) {
    b.field("openEyeItems", &EyesBlink::openEyeItems)
        .field("closeEyeItems", &EyesBlink::closeEyeItems)
        .field("canEyeBlink", &EyesBlink::canEyeBlink)
        .op("BlinkEyeStart", &EyesBlink::BlinkEyeStart)
        .op("OpanEyes", &EyesBlink::OpanEyes)
        .op("CloseEyes", &EyesBlink::CloseEyes)
        .op("DontBlickEyes", &EyesBlink::DontBlickEyes);
}

ZENTLE_COMPONENT(EyesBlink)

}  // namespace zentle
