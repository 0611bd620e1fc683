// Brushes and lenses in the player's hand, the camera zoom that goes with them, and the three
// painters that reveal the chosen item's finished picture wherever the brush tip passes.
#include <algorithm>
#include <cstdlib>

#include "challenges/makeup/makeup.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/world/colliders.h"
#include "platform/world/quad_renderer.h"
#include "platform/world/raycast.h"
#include "platform/world/sprite_renderer.h"

namespace zentle {

namespace {

constexpr const char* kLensTag = "Eye Ball";
constexpr const char* kBrushTag = "Brush";

// Accepts null, so timer callbacks can pass a handle's result straight in. Switching the component
// off also ends a drag in progress, because BrushMovement::OnDisable drops its hold.
void enableMovement(Object* o, bool on) {
    if (auto* bm = o ? o->get<BrushMovement>() : nullptr) bm->setEnabled(on);
}

void enableImageOfParent(Object* o, bool on) {
    Object* p = o ? o->parent() : nullptr;
    if (auto* sr = p ? p->get<SpriteRenderer>() : nullptr) sr->setEnabled(on);
}

}  // namespace

// --- Camera zoom ---------------------------------------------------------------------------------

void MakeUp::zoom(float size, float seconds) {
    // One value tween per camera, each starting from that camera's present size and feeding it
    // back through the setter named by the string. The names must match the setters below; a
    // camera left unset by the scene is skipped.
    struct Cam {
        Camera* cam;
        const char* op;
    };
    const Cam cams[] = {{hairsCam.get(), "HairsCam"},
                        {mostfront.get(), "mostFrontCam"},
                        {paintCam.get(), "PaintCamGetValue"},
                        {object().get<Camera>(), "GetValue"}};
    for (const Cam& c : cams) {
        if (!c.cam) continue;
        tween::value(&object(), c.cam->orthographicSize, size, seconds).ease("easeOutExpo").onUpdate(this, c.op);
    }
}

void MakeUp::HairsCam(float size) {
    if (hairsCam) hairsCam->orthographicSize = size;
}
void MakeUp::mostFrontCam(float size) {
    if (mostfront) mostfront->orthographicSize = size;
}
void MakeUp::PaintCamGetValue(float size) {
    if (paintCam) paintCam->orthographicSize = size;
}
void MakeUp::GetValue(float size) {
    if (auto* cam = object().get<Camera>()) cam->orthographicSize = size;
}

// --- Lenses --------------------------------------------------------------------------------------

void MakeUp::BeginDragEyeBall(Object* lens) {
    m_holding = true;
    // The way home is shared by lenses and brushes, so it must be stored before the drag moves the
    // object and stay untouched until the return tween has read it.
    initialPos = lens->position();
    // Tweens already running on the lens stop fighting the finger here; afterEyeBallDrag resumes
    // them. The straightening rotation is started after the pause.
    tween::pause(lens);
    tween::rotate(lens, Vec3{0, 0, 0}, 0.3f).ease("linear");
    DontBlickEyes(true);
    lens->setLocalScale({1.1f, 1.1f, 1.1f});
    zoom(3, 0.2f);
}

// Reached two ways: the finger lets go, or the lens lands on an eye in EyeBall::OnTriggerEnter2D.
// In both cases it undoes BeginDragEyeBall and sends the lens home.
void MakeUp::afterEyeBallDrag(Object* lens) {
    m_holding = false;
    DontBlickEyes(false);
    lens->setLocalScale({0, 0, 0});
    // No grabbing during the flight home: a new drag would store a point along the way as
    // initialPos, and the lens would settle there.
    enableMovement(lens, false);
    zoom(5, 0.5f);
    tween::move(lens, initialPos, 0.5f).ease("linear");
    tween::rotate(lens, Vec3{-30, 0, 0}, 0.5f).ease("linear");
    tween::resume(lens);
    Handle<Object> h(lens);
    // Used purely as a timer; the values 0 to 1 go nowhere. It lasts as long as the move, so the
    // lens can be taken again once it is back. The handle covers a lens destroyed in the meantime.
    tween::value(lens, 0, 1, 0.5f).onComplete([h] { enableMovement(h.get(), true); });
}

void EyeBall::OnTriggerEnter2D(Collider2D* other) {
    MakeUp* mu = MakeUp::instance.get();
    if (!mu || !other || other->object().compareTag(kLensTag)) return;
    Object& eye = other->object();
    // An eye is recognised by identity with an entry of modelEyeBalls, not by its tag, so other
    // triggers on the face are ignored.
    const bool isEye = std::any_of(mu->modelEyeBalls.begin(), mu->modelEyeBalls.end(),
                                   [&](const Ref<Object>& r) { return r.get() == &eye; });
    // Only a lens in the player's hand lands; one flying back to the case passes over the eyes.
    auto* bm = object().get<BrushMovement>();
    if (!isEye || !bm || !bm->isActiveAndEnabled() || !other->enabled()) return;

    auto* lensPicture = object().get<SpriteRenderer>();
    if (auto* sr = eye.get<SpriteRenderer>(); sr && lensPicture) sr->sprite = lensPicture->sprite;
    // With its collider off, this eye fails the enabled check above and takes no further lens
    // until the collider is switched on again.
    other->setEnabled(false);
    if (lensPicture) lensPicture->setEnabled(false);
    if (auto* col = object().get<Collider2D>()) col->setEnabled(false);
    // Also disables the lens's BrushMovement, which clears its hold, so the later OnEndDrag
    // returns early and the return home is not started twice.
    mu->afterEyeBallDrag(&object());
    mu->BlinkEyesFastly();
    mu->CallLipsAnimation();
}

void EyeBall::bind(Binder<EyeBall>&) {}

ZENTLE_COMPONENT(EyeBall)

// --- Brushes -------------------------------------------------------------------------------------

void MakeUp::BeginDragBrush(Object* brush) {
    m_holding = true;
    initialPos = brush->position();
    brush->setLocalScale({1.1f, 1.1f, 1.1f});
    tween::rotateZ(brush, brushAngleToDrag, 0.3f).ease("linear");
    zoom(3, 0.2f);
    // The drag angle doubles as the choice of painter: exactly 0 is eye shade, exactly 85 mascara,
    // anything else blush. Shade and blush are painted on closed eyes, while mascara needs them
    // open and not blinking. Raising isusingbrush makes that painter work in each Update.
    if (brushAngleToDrag == 0) {
        ClosedEyes(true);
        if (EyeShadePaint::Instance) EyeShadePaint::Instance->isusingbrush = true;
    } else if (brushAngleToDrag == 85) {
        DontBlickEyes(true);
        if (MakeupPaint::Instance) MakeupPaint::Instance->isusingbrush = true;
    } else {
        ClosedEyes(true);
        if (BlushPaint::Instance) BlushPaint::Instance->isusingbrush = true;
    }
    enableImageOfParent(brush, false);
}

void MakeUp::EndDragBrush(Object* brush) {
    m_holding = false;
    brush->setLocalScale({1, 1, 1});
    enableMovement(brush, false);
    zoom(5, 0.2f);
    tween::move(brush, initialPos, 0.3f).ease("linear");
    tween::rotateZ(brush, brushAngle, 0.3f).ease("linear");
    // Must take the same branch as BeginDragBrush, so brushAngleToDrag may not change during a
    // drag; otherwise the wrong painter is stopped and the first one goes on painting.
    if (brushAngleToDrag == 0) {
        ClosedEyes(false);
        if (EyeShadePaint::Instance) EyeShadePaint::Instance->isusingbrush = false;
    } else if (brushAngleToDrag == 85) {
        DontBlickEyes(false);
        if (MakeupPaint::Instance) MakeupPaint::Instance->isusingbrush = false;
    } else {
        ClosedEyes(false);
        if (BlushPaint::Instance) BlushPaint::Instance->isusingbrush = false;
    }
    enableImageOfParent(brush, true);
    Handle<Object> h(brush);
    Handle<MakeUp> self(this);
    // The brush is home after 0.3 s, but it can be taken again, and the lips move, only after 0.5
    // s. Both handles are checked because the brush or the controller may be gone by then.
    tween::value(brush, 0, 1, 0.5f).onComplete([h, self] {
        enableMovement(h.get(), true);
        if (MakeUp* m = self.get()) m->CallLipsAnimation();
    });
}

// --- Pointer events ------------------------------------------------------------------------------

void BrushMovement::OnBeginDrag(PointerEventData& e) {
    MakeUp* mu = MakeUp::instance.get();
    if (!mu) return;
    // A brush still sliding in with its tray is not taken yet: let go, it would return to a
    // point along the way instead of its slot.
    if (!object().compareTag(kLensTag)) {
        Object* tray = object().parent();
        if (tween::isRunning(&object()) || (tray && tween::isRunning(tray))) return;
    }
    // Set only once the press is accepted. OnDrag, LateUpdate and OnEndDrag all test it, so a
    // refused press has no effect for the rest of the gesture.
    m_held = true;
    // LateUpdate may run before the first OnDrag and needs a valid finger position by then.
    mPosition = {e.position.x, e.position.y, 0};
    if (object().compareTag(kLensTag)) {
        mu->BeginDragEyeBall(&object());
    } else {
        // The tip paints from the first frame: where it is now, not where it was last let go.
        updateTip();
        mu->BeginDragBrush(&object());
    }
}

void BrushMovement::OnDrag(PointerEventData& e) {
    if (m_held) follow({e.position.x, e.position.y, 0});
}

void BrushMovement::LateUpdate() {
    // A finger held still while the camera zooms in or out: the brush stays under it and the
    // tip keeps painting where it now is on the screen.
    if (m_held) follow(mPosition);
}

void BrushMovement::follow(Vec3 screenPoint) {
    Camera* cam = Camera::main();
    if (!cam) return;
    mPosition = screenPoint;
    const Vec3 w = cam->screenToWorldPoint(mPosition);
    worldPosition = {w.x, w.y};
    // The depth is forced to 0, since the converted point carries the camera's depth rather than
    // the scene's.
    object().setPosition({w.x, w.y, 0});
    updateTip();
}

// Stores the tip (the brush's child 0) in screen coordinates, which PaintAt turns back into a
// world ray. Lenses have no tip and are filtered out by the tag.
void BrushMovement::updateTip() {
    Camera* cam = Camera::main();
    if (!cam || !object().compareTag(kBrushTag)) return;
    if (Object* tip = object().child(0); tip && MakeUp::instance)
        MakeUp::instance->brushTipPos = cam->worldToScreenPoint(tip->position());
}

void BrushMovement::OnEndDrag(PointerEventData&) {
    // Covers a press that was refused and a lens that already landed during the drag.
    if (!m_held) return;
    m_held = false;
    MakeUp* mu = MakeUp::instance.get();
    if (!mu) return;
    if (object().compareTag(kLensTag)) mu->afterEyeBallDrag(&object());
    else mu->EndDragBrush(&object());
}

void BrushMovement::bind(Binder<BrushMovement>& b) {
    b.field("worldPosition", &BrushMovement::worldPosition).field("mPosition", &BrushMovement::mPosition);
}

ZENTLE_COMPONENT(BrushMovement)

// --- Painters ------------------------------------------------------------------------------------

void FacePainter::ensureMaterials() {
    // Materials given by the scene are kept, so repeated calls are harmless.
    for (QuadRenderer* mr : {texMR.get(), referenceTexMR.get()})
        if (mr && !mr->material) mr->material = Material::create(mr->texture);
}

void FacePainter::Update() {
    if (!isusingbrush || !MakeUp::instance) return;
    PaintAt(MakeUp::instance->brushTipPos);
}

// Casts a ray through the tip, turns the hit's texture coordinate into a layer pixel, and copies a
// square of the reference there. On a layer 512 pixels wide, a coordinate of 0.25 gives column
// 128. When the ray misses, neither the layer nor the left and right marks change.
void FacePainter::PaintAt(Vec3 screenPoint) {
    mousePos = screenPoint;
    Camera* cam = Camera::main();
    if (!cam || !texMR || !referenceTexMR) return;
    ensureMaterials();
    // The camera looks along +z: the ray starts on its near side and goes straight in.
    const Vec3 origin = cam->screenToWorldPoint({mousePos.x, mousePos.y, 0});
    RaycastHit hit;
    if (!Physics::raycast(origin, {0, 0, 1}, hit)) return;
    // Read again at each step because the materials may have been given other pictures. A non-null
    // tex also tells CompleteRemainingPixel that painting has taken place.
    tex = texMR->material->mainTexture();
    referenceTex = referenceTexMR->material->mainTexture();
    if (!tex || !referenceTex) return;
    const int x = (int)(hit.textureCoord.x * (float)tex->width());
    const int y = (int)(hit.textureCoord.y * (float)tex->height());
    const Color tint = referenceTexMR->material->color;
    texMR->material->color = {tint.r, tint.g, tint.b, 1};
    const int half = halfAt(x, y, tex->width());
    if (half < 0) {
        // One touch marks the half as done, however little of it is covered.
        left = true;
        copySquare(x, y, true);
    } else if (half > 0) {
        right = true;
        copySquare(x, y, false);
    }
    tex->apply();
}

void FacePainter::copySquare(int x, int y, bool leftHalf) {
    const int w = tex->width(), h = tex->height();
    // One square for both halves: 19 pixels either side of the tip.
    const int reach = 19;
    // The square is cut at the middle so one half never spills into the other. With w = 512 and
    // the tip at x = 250, the left half copies columns 231 to 255, not up to 269.
    const int i0 = leftHalf ? 0 : w / 2, i1 = leftHalf ? w / 2 - 1 : w - 1;
    const int j0 = std::max(0, y - 20), j1 = std::min(h - 1, y + 20);
    for (int j = j0; j <= j1; ++j) {
        if (std::abs(j - y) > reach) continue;
        // Both textures are addressed with the same pixel, so layer and reference need matching
        // sizes. Transparent reference pixels are copied too and erase what was there.
        for (int i = std::max(i0, x - reach); i <= std::min(i1, x + reach); ++i)
            tex->setPixel(i, j, referenceTex->getPixel(i, j));
    }
}

void FacePainter::CompleteRemainingPixel() {
    if (!tex || !referenceTex) return;
    ensureMaterials();
    tex = texMR->material->mainTexture();
    referenceTex = referenceTexMR->material->mainTexture();
    if (!tex || !referenceTex) return;
    beforeComplete();
    for (int j = 0; j < referenceTex->height(); ++j)
        for (int i = 0; i < referenceTex->width(); ++i) tex->setPixel(i, j, referenceTex->getPixel(i, j));
    // White leaves the copied picture's colours as they are, replacing the tint set by PaintAt.
    texMR->material->color = Color::white();
    tex->apply();
}

// Eye shade: over the lids.
void EyeShadePaint::Awake() {
    Instance.reset(this);
    ensureMaterials();
}

void EyeShadePaint::OnEnable() {
    // Clears on the first enabling only, so shade already painted survives the object being
    // switched off and on.
    if (m_cleared) return;
    m_cleared = true;
    ClearTexture();
}

void EyeShadePaint::ClearTexture() {
    ensureMaterials();
    auto t = texMR && texMR->material ? texMR->material->mainTexture() : nullptr;
    if (!t) return;
    t->fill({0, 0, 0, 0});
    t->apply();
}

int EyeShadePaint::halfAt(int x, int y, int) const {
    // Fixed pixel bounds, tied to the layer's size and layout. At row 250, column 150 is left, 230
    // falls in the gap and 300 is right. They limit the tip, not the square, which may reach 19
    // pixels beyond them.
    if (y < 198 || y > 308) return 0;
    if (x >= 85 && x <= 219) return -1;
    if (x >= 241 && x <= 399) return 1;
    return 0;
}

void EyeShadePaint::bind(Binder<EyeShadePaint>& b) {
    bindBase(b);
    b.op("ClearTexture", &EyeShadePaint::ClearTexture);
}

ZENTLE_COMPONENT(EyeShadePaint)

// Mascara: along the upper lashes. A new mascara paints over the old one.
void MakeupPaint::Awake() {
    Instance.reset(this);
    ensureMaterials();
}

void MakeupPaint::beforeComplete() { Log::line("Remaining Pixel"); }

int MakeupPaint::halfAt(int x, int y, int) const {
    // Taller than the eye-shade band and nearly without a gap: column 239 is left, 240 neither,
    // 241 right.
    if (y < 198 || y > 318) return 0;
    if (x >= 85 && x <= 239) return -1;
    if (x >= 241 && x <= 409) return 1;
    return 0;
}

void MakeupPaint::bind(Binder<MakeupPaint>& b) { bindBase(b); }

ZENTLE_COMPONENT(MakeupPaint)

// Blush: the cheeks, split at the middle column.
void BlushPaint::Awake() {
    Instance.reset(this);
    ensureMaterials();
    ClearTexture();
}

void BlushPaint::ClearTexture() {
    ensureMaterials();
    auto t = texMR && texMR->material ? texMR->material->mainTexture() : nullptr;
    if (!t) {
        Log::line("Main texture is not a Texture2D!");
        return;
    }
    if (!t->readable) {
        Log::line("The texture is not readable. Make sure to set the texture's 'Read/Write Enabled' property in the inspector.");
        return;
    }
    t->setPixels(std::vector<Color32>((size_t)t->width() * (size_t)t->height(), Color32{0, 0, 0, 0}));
    t->apply();
}

int BlushPaint::halfAt(int x, int, int width) const {
    // The middle column counts for neither side: at width 512, column 255 is left, 256 gives 0 and
    // 257 is right. Column 256 still gets painted, as part of the right half's square. Rows are
    // not limited.
    if (x < width / 2) return -1;
    if (x > width / 2) return 1;
    return 0;
}

void BlushPaint::bind(Binder<BlushPaint>& b) {
    bindBase(b);
    b.op("ClearTexture", &BlushPaint::ClearTexture);
}

ZENTLE_COMPONENT(BlushPaint)

}  // namespace zentle
