/*
 * Keeps the painting as RGBA bytes in `pixels`, lets touches change those bytes and copies the
 * changed part to the texture on screen. Start picks the material, sizes the buffers, loads the
 * outline into `maskPixels` and clears the canvas; the frame step relies on that setup. In Update,
 * touchIsValid turns the finger's state into `inputPhase`, touchPaint acts on that phase, and
 * applyChanges uploads what markChanged collected, so these three must run in this order. The
 * manager supplies the chosen swatch and tool, and gets its undo, redo and check mark buttons
 * updated in return.
 */
#include "challenges/coloring/pigmora.h"

#include <algorithm>
#include <cmath>

#include "challenges/coloring/coloring_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/world/camera.h"
#include "platform/world/quad_renderer.h"
#include "platform/world/raycast.h"
#include "platform/world/texture_field.h"
#include "state/global_values.h"

namespace zentle {

namespace {
// Length of `pixelUVs` and `pixelUVOlds`, which are indexed by finger id; touchPaint skips ids
// outside 0 to 19, so the two must stay in step.
constexpr int kFingers = 20;

// Four bytes a pixel in the order r, g, b, a, with pixels in the texture's own order. A 1000 x
// 1000 texture gives 4,000,000 bytes.
std::vector<uint8_t> bytesOf(const Texture& t) {
    std::vector<uint8_t> out(static_cast<size_t>(t.width()) * t.height() * 4);
    const auto& px = t.pixels();
    for (size_t i = 0; i < px.size(); ++i) {
        out[i * 4] = px[i].r;
        out[i * 4 + 1] = px[i].g;
        out[i * 4 + 2] = px[i].b;
        out[i * 4 + 3] = px[i].a;
    }
    return out;
}
}  // namespace

void Pigmora::Awake() { instance.reset(this); }

// The check keeps a canvas that has registered itself in the meantime from being wiped out by the
// end of an older one.
void Pigmora::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// Tries the handle that Start stored, then a search by tag, whose result is not stored here. It
// can return null, so callers test it.
ColoringManager* Pigmora::manager() const {
    if (ColoringManager* m = m_manager.get()) return m;
    if (Engine* e = Engine::current())
        if (Object* o = e->findWithTag("ColoringManager")) return o->get<ColoringManager>();
    return nullptr;
}

// Blanks the painting, but reallocates `clearPixels` and `maskPixels` only when their size
// differs. Start depends on this: it fills `clearPixels` with the starting picture before the
// call, and those bytes survive because the size already matches. The outline counts as not loaded
// afterwards, so setOutline has to follow.
void Pigmora::setCanvasSize(int w, int h) {
    settleRedo();
    texWidth = w;
    texHeight = h;
    const size_t n = static_cast<size_t>(w) * h * 4;
    pixels.assign(n, 0);
    if (clearPixels.size() != n) clearPixels.assign(n, 0);
    if (maskPixels.size() != n) maskPixels.assign(n, 0);
    // One entry a pixel, not four: `n` counts bytes, so 1000 x 1000 gives n = 4,000,000 and
    // 1,000,000 entries here.
    lockMaskPixels.assign(n / 4, 0);
    m_outlineLoaded = false;
    ++m_outlineVersion;
    if (!tex || tex->width() != w || tex->height() != h) {
        tex = Texture::create(w, h);
        tex->name = object().name + " painting";
    }
    if (material) material->setTexture(targetTexture, tex);
}

// Takes the outline for display and copies it into `maskPixels` for lookups such as onInk. A null
// outline is accepted: the mask stays all zero, so no pixel counts as ink, yet the outline is
// marked as loaded. Needs the canvas size to be set already.
void Pigmora::setOutline(std::shared_ptr<Texture> outline) {
    m_outline = std::move(outline);
    const size_t n = static_cast<size_t>(texWidth) * texHeight * 4;
    maskPixels.assign(n, 0);
    m_outlineLoaded = true;
    ++m_outlineVersion;
    if (material) material->setTexture("_MaskTex", m_outline);
    if (outlineRenderer) outlineRenderer->texture = m_outline;
    if (!m_outline) return;
    // The outline is drawn at the canvas's size; another size is sampled to it.
    const int ow = m_outline->width(), oh = m_outline->height();
    for (int y = 0; y < texHeight; ++y)
        for (int x = 0; x < texWidth; ++x) {
            // Nearest-pixel sampling in whole numbers. With an outline 500 wide on a canvas 1000
            // wide, x = 999 reads column 999 * 500 / 1000 = 499; since x is below `texWidth`, the
            // result stays below `ow`.
            const Color32 c = m_outline->getPixel(x * ow / texWidth, y * oh / texHeight);
            const size_t o = (static_cast<size_t>(x) + static_cast<size_t>(texWidth) * y) * 4;
            maskPixels[o] = c.r;
            maskPixels[o + 1] = c.g;
            maskPixels[o + 2] = c.b;
            maskPixels[o + 3] = c.a;
        }
    summariseOutline();
}

// The order matters: the scene name decides the picture and the mesh size, the texture found in
// the material decides the canvas size, and the outline is sampled to that size before the first
// clear.
void Pigmora::Start() {
    activeScene = SceneManager::activeSceneName();
    auto* quad = get<QuadRenderer>();
    if (quad) material = quad->material;
    if (!material) {
        material = Material::create(quad ? quad->texture : nullptr);
        if (quad) quad->material = material;
    }
    std::shared_ptr<Texture> outline = material->getTexture("_MaskTex");
    if (activeScene == "Coloring") {
        // The max keeps the upper end at 0 when `pictureCount` is 0, so picture 0 is used instead
        // of a range ending at -1.
        m_picture = Random::range(0, std::max(1, pictureCount) - 1);
        GlobalValues::user_selected_image = m_picture;
        outline = Texture::load(outlinePath + std::to_string(m_picture));
        // Gives this scene a canvas of 1000 x 1000 whatever texture the material came with,
        // because the size is read back from the material below.
        auto painting = Texture::create(1000, 1000);
        painting->name = object().name + " painting";
        material->setTexture(targetTexture, painting);
    }

    if (ColoringManager* m = manager()) m_manager.reset(m);
    if (enableMouse && enableTouch)
        Log::line("You have enabled both Mouse & Touch, that can cause problems. Also UI hiding won't work..");
    pixelUVs.assign(kFingers, Vec2{});
    pixelUVOlds.assign(kFingers, Vec2{});
    if (createCanvasMesh) buildMesh();

    std::shared_ptr<Texture> shown = material->getTexture(targetTexture);
    if (shown) {
        // What the material shows at the start becomes the state that clearing refers to. Dropping
        // `tex` makes setCanvasSize create a new texture even if the old one had the same size.
        clearPixels = bytesOf(*shown);
        tex.reset();
        setCanvasSize(shown->width(), shown->height());
    } else {
        Log::line("Main Texture is null");
        // An emptied buffer has the wrong size, so setCanvasSize refills it with zeros and the
        // clear state is fully transparent.
        clearPixels.clear();
        setCanvasSize(1000, 1000);
    }
    material->setTexture(targetTexture, tex);
    setOutline(outline);
    // While this is set, applyChanges leaves the change count and the check mark alone.
    m_quiet = true;  // the blank start is no change of the player's
    ClearImage();
    m_quiet = false;
}

// Builds a square centred on the object, 500 units wide in "Learning" and 1000 elsewhere.
// Collider, quad and outline must share this size, or paint would land beside the finger. Needs
// `activeScene` to be set.
void Pigmora::buildMesh() {
    const float h = activeScene == "Learning" ? 250.f : 500.f;
    auto* collider = get<MeshCollider>();
    if (!collider) {
        Log::line("MeshCollider is missing, won't be able to raycast to canvas object");
    } else {
        // Corners run bottom left, top left, top right, bottom right, with texture coordinates to
        // match, so rayToPixel only has to multiply by the canvas size. The centre has (0.5, 0.5),
        // which is pixel (500, 500) on a 1000 x 1000 canvas.
        collider->setMesh({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
                          {0, 1, 2, 0, 2, 3});
    }
    if (auto* quad = get<QuadRenderer>()) quad->size = {2 * h, 2 * h};
    else Log::line("Mesh or MeshFilter is missing, won't be able to see the canvas object");
    if (outlineRenderer) outlineRenderer->size = {2 * h, 2 * h};
    if (Object* area = scaleArea.get()) {
        const Vec3 corners[4] = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
        for (size_t k = 0; k < 4 && k < area->childCount(); ++k) area->child(k)->setLocalPosition(corners[k]);
    }
}

// A point off the canvas gives a default Color32 instead of reading past the buffer. Rows follow
// each other without gaps: on a canvas 1000 wide, pixel (3, 2) starts at byte (3 + 2000) * 4 =
// 8012.
Color32 Pigmora::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= texWidth || y >= texHeight) return {};
    const size_t o = (static_cast<size_t>(x) + static_cast<size_t>(texWidth) * y) * 4;
    return {pixels[o], pixels[o + 1], pixels[o + 2], pixels[o + 3]};
}

// ---- Frame step -------------------------------------------------------------------------------

bool Pigmora::uiBlocks() const {
    // Looks at the selected object, not at where the finger is; Update checks the position
    // separately through `m_blocked`. Without an engine or event system nothing blocks.
    Engine* e = Engine::current();
    if (!e) return false;
    auto* es = e->findSystem<EventSystem>();
    return es && es->currentSelected() != nullptr;
}

// Fails without a main camera, or when the ray hits nothing or reports another object; `px` is
// then left as it was. A texture coordinate of exactly 1 gives `texWidth`, one past the last
// column, so users of `px` must check the range, as onInk does.
bool Pigmora::rayToPixel(Vec2 screen, Vec2& px) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    RaycastHit hit;
    if (!Physics::raycast(*cam, screen, hit) || hit.object != &object()) return false;
    px = {hit.textureCoord.x * texWidth, hit.textureCoord.y * texHeight};
    return true;
}

// Ink is a mask pixel at least half opaque: alpha 128 counts, 127 does not. Before an outline is
// loaded, and off the canvas, the answer is no.
bool Pigmora::onInk(Vec2 px) const {
    const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
    if (!m_outlineLoaded || x < 0 || y < 0 || x >= texWidth || y >= texHeight) return false;
    const size_t o = (static_cast<size_t>(x) + static_cast<size_t>(texWidth) * y) * 4;
    return o + 3 < maskPixels.size() && maskPixels[o + 3] >= 128;
}

// Draws a new paint colour when the random swatch (0) is chosen, except with tool 6. It does not
// pick the same swatch twice running if there is a choice.
void Pigmora::randomSwatch() {
    ColoringManager* m = manager();
    if (!m || m->colorIdentifier != 0 || m->brushIdentifier == 6 || !m->colors) return;
    const int n = static_cast<int>(m->colors->childCount());
    if (n < 2) return;
    int k = 1;
    // With n = 2 swatch 1 is the only candidate; the loop would then never end once
    // `previousRandIndex` is 1, so it is entered only from n = 3 on.
    if (n > 2) {
        do k = Random::range(1, n - 1);
        while (k == previousRandIndex);
    }
    if (auto* img = m->colors->child(k)->get<Image>()) paintColor = ColoringManager::toBytes(img->color);
    previousRandIndex = k;
}

bool Pigmora::canUndo() const {
    const int c = currentIndex, s = static_cast<int>(pixelList.size());
    return s > 0 && c > 0 && !isClearImage;
}
bool Pigmora::canRedo() const {
    const int c = currentIndex, s = static_cast<int>(pixelList.size());
    return !isClearImage && s > 0 && c < s - 1;
}

// Sets the buttons from the position `c` in a history of `s` entries. With s = 3: c = 3 or 2
// offers undo only, c = 1 offers both, c = 0 offers redo only. An empty history fails the `s > 0`
// test, falls to the c == 0 case and switches both off.
void Pigmora::updateUndoButtons() {
    ColoringManager* m = manager();
    if (!m || !undoEnabled) return;
    const int c = currentIndex, s = static_cast<int>(pixelList.size());
    if (c == s && s > 0) {
        m->enableUndo();
        m->disableRedo();
    } else if (c == 0) {
        m->disableUndo();
        if (s > 0) m->enableRedo();
        else m->disableRedo();
    } else if (c < s - 1) {
        m->enableUndo();
        m->enableRedo();
    } else if (c == s - 1) {
        m->enableUndo();
        m->disableRedo();
    }
}

// Blocked fingers are noted before anything reads them, and the random colour is drawn before
// painting so that the first dab already has it. The upload comes last, so all dabs of a frame
// share one.
void Pigmora::Update() {
    m_touches.update();
    const auto& touches = m_touches.touches();
    // Fingers that came down on a control never paint.
    for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began) {
            auto* es = Engine::current() ? Engine::current()->findSystem<EventSystem>() : nullptr;
            if (es && es->isPointerOverObject(t.fingerId)) m_blocked.push_back(t.fingerId);
        }
    // Only a lone finger draws a new colour; a second one joining it does not change the colour in
    // mid-touch.
    if (touches.size() == 1 && touches[0].phase == TouchPhase::Began && enableTouch && !uiBlocks() &&
        std::find(m_blocked.begin(), m_blocked.end(), touches[0].fingerId) == m_blocked.end())
        randomSwatch();
    updateUndoButtons();
    touchIsValid();
    if (enableMouse) mousePaint();
    // An open panel switches painting off, however a button turned it on meanwhile.
    const ColoringManager* m = manager();
    if (enableTouch && !uiBlocks() && !(m && m->panelOpen())) touchPaint();
    // Runs after painting, so a blocked finger is still ignored in the frame it lifts. Its id is
    // released then, because a later touch can carry the same id and must start unblocked.
    std::erase_if(m_blocked, [&](int id) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.fingerId == id && t.phase != TouchPhase::Ended; });
    });
    applyChanges();
}

// Sets `inputPhase` for touchPaint: empty means paint nothing, "Began" starts a stroke, stamp or
// fill, and "Moved" continues a stroke. `ThereWasATouch` says that a touch is being followed.
void Pigmora::touchIsValid() {
    const auto& touches = m_touches.touches();
    // A fill needs a clean tap, whichever button put the canvas in fill mode.
    const bool fillTool = drawMode == 2;
    // The touch is dropped for good: when one of the two fingers lifts, the other is past its
    // Began phase and `ThereWasATouch` is false, so it cannot paint until it comes down again.
    if (touches.size() > 1) {  // a second finger: a pinch, not a stroke
        ThereWasATouch = false;
        inputPhase.clear();
        return;
    }
    if (touches.empty()) {
        if (fillTool) {
            inputPhase.clear();
            return;
        }
        // Winds down the phase after the finger has gone. After a tap the next frame turns "Began"
        // into "Moved" and the one after clears it; touchPaint paints nothing meanwhile, as it has
        // no touches to walk through.
        if (!ThereWasATouch) return;
        if (inputPhase.empty()) inputPhase = "Began";
        else if (inputPhase == "Began") inputPhase = "Moved";
        else {
            inputPhase.clear();
            ThereWasATouch = false;
        }
        return;
    }
    if (uiBlocks()) return;
    const Touch& t = touches[0];
    if (std::find(m_blocked.begin(), m_blocked.end(), t.fingerId) != m_blocked.end()) {
        ThereWasATouch = false;
        inputPhase.clear();
        return;
    }
    // Nothing is painted in the frame the finger lands, since it is not yet known whether this is
    // a tap, a stroke or the first finger of a pinch.
    if (t.phase == TouchPhase::Began) {
        m_touchStart = t.downPosition;
        // The picture can still glide after a pan: what lay under the finger is taken now. A finger
        // that went down on a line of the outline takes its area where it first moves off it.
        m_downHit = rayToPixel(t.downPosition, m_downPixel) && !onInk(m_downPixel);
        ThereWasATouch = true;
        inputPhase.clear();
        return;
    }
    if (!ThereWasATouch) return;
    // Measured from where the finger went down, not from the last frame, so a slow drag counts
    // too. With a limit of 10, a move of exactly 10 is still a tap.
    const bool far = Vec2::distance(t.position, m_touchStart) > distanceLimit;
    // A fill gets "Began" only in the frame the finger lifts near its start. Moving too far drops
    // the touch, so dragging back to the start does not fill.
    if (fillTool) {
        if (t.phase == TouchPhase::Ended && !far && inputPhase.empty()) inputPhase = "Began";
        else if (far) ThereWasATouch = false, inputPhase.clear();
        else inputPhase.clear();
        return;
    }
    if (far) {
        if (inputPhase.empty()) inputPhase = "Began";
        else inputPhase = "Moved";
    } else if (t.phase == TouchPhase::Ended && inputPhase.empty()) {
        inputPhase = "Began";  // a tap
    }
}

// Paints for the phase that touchIsValid has just set. `pixelUVs` holds a finger's current canvas
// point and `pixelUVOlds` the one before; the line between them closes gaps, so both must be reset
// wherever a stroke starts or comes back onto the canvas.
void Pigmora::touchPaint() {
    for (const Touch& t : m_touches.touches()) {
        if (t.fingerId < 0 || t.fingerId >= kFingers) continue;
        if (std::find(m_blocked.begin(), m_blocked.end(), t.fingerId) != m_blocked.end()) continue;
        const bool began = inputPhase == "Began";
        Vec2 px;
        // A stroke begins where the finger went down, however far its first move carried it: its
        // first dab goes there, its area is the one under that point, and a line joins it to
        // where the finger is now. A fill is a tap and fills where it lifted.
        Vec2 down;
        const bool fromDown = began && drawMode != 2 && m_downHit;
        if (fromDown) down = m_downPixel;
        if (began) {
            const bool hit = rayToPixel(t.position, px);
            if (fromDown) px = down;
            // A stroke that has a valid starting point is announced even if the finger has already
            // left the canvas. The point passed is where it went down, or for a fill where it
            // lifted.
            if (hit || fromDown) strokeStarts(static_cast<int>(px.x), static_cast<int>(px.y));
            if (useLockArea) {
                if (!hit && !fromDown) {
                    wentOutside = true;
                    continue;
                }
                if (wentOutside) {
                    pixelUVOlds[t.fingerId] = px;
                    wentOutside = false;
                }
            }
            if (fromDown) {
                // With both points at the start, the block below makes the start the old point.
                // Down at (100, 100) and now at (160, 100) gives a dab at each, and with
                // `brushSize` 24 the distance of 60 calls for a line between them.
                pixelUVs[t.fingerId] = pixelUVOlds[t.fingerId] = down;
                paintAt(t, down);
            }
        }
        // One stamp a touch: it went down with the first dab.
        if ((began && !(fromDown && drawMode == 1)) || inputPhase == "Moved") {
            if (rayToPixel(t.position, px)) {
                pixelUVOlds[t.fingerId] = pixelUVs[t.fingerId];
                pixelUVs[t.fingerId] = px;
                if (wentOutside) {
                    // Back on the canvas: the old point is moved to the new one, or a line would
                    // be drawn across the part where the finger was outside.
                    pixelUVOlds[t.fingerId] = px;
                    wentOutside = false;
                }
                paintAt(t, px);
            } else {
                wentOutside = true;
            }
        }
        // Without a starting point of its own, the stroke would otherwise be joined to the last
        // point this finger id painted earlier.
        if (began && !fromDown) pixelUVOlds[t.fingerId] = pixelUVs[t.fingerId];
        // A fast finger leaves gaps between frames: join them with a line.
        if (connectBrushStokes && (drawMode == 0 || drawMode == 3) && !wentOutside &&
            Vec2::distance(pixelUVs[t.fingerId], pixelUVOlds[t.fingerId]) > brushSize) {
            // Only circle and pattern strokes are joined; stamps and fills stay single. A gap no
            // larger than `brushSize` is left to the dabs themselves.
            if (drawMode == 0) DrawLine(pixelUVOlds[t.fingerId], pixelUVs[t.fingerId]);
            else DrawLineWithPattern(pixelUVOlds[t.fingerId], pixelUVs[t.fingerId]);
            pixelUVOlds[t.fingerId] = pixelUVs[t.fingerId];
        }
        // Also reached when the phase was empty and nothing was painted, for instance after a fill
        // tap that slid too far, so strokeEnds cannot assume that a stroke was started.
        if (t.phase == TouchPhase::Ended) strokeEnds();
    }
}

// Dispatches one dab by `drawMode`: 0 circle, 1 stamp, 2 fill, 3 pattern; other values paint
// nothing. The position is cut to whole pixels, and a stamp is limited to "Began" so that dragging
// does not repeat it.
void Pigmora::paintAt(const Touch&, Vec2 px) {
    const int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
    switch (drawMode) {
        case 0: DrawCircle(x, y); break;
        case 1:
            if (inputPhase == "Began") DrawCustomBrush(x, y);
            break;
        case 2: fillAt(x, y); break;
        case 3: DrawPatternCircle(x, y); break;
        default: break;
    }
}

// The desktop mouse arrives as finger 0 and paints through the touch path, so that one stroke
// never paints twice; the pointer path keeps its keyboard shortcut.
void Pigmora::mousePaint() {
    if (uiBlocks()) return;
    if (Input::keyDown("u")) DoUndo();
}

// Records a rectangle, both corners included, of `pixels` that needs uploading; bytes changed
// without this call do not reach the screen by themselves. It is clipped to the canvas and merged
// into a single bounding box: (10, 10)-(20, 20) and (900, 900)-(910, 910) become (10, 10)-(910,
// 910). On a canvas 1000 wide, x from 1005 to 1010 clips to 1005..999 and is dropped.
void Pigmora::markChanged(int x0, int y0, int x1, int y1) {
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(texWidth - 1, x1);
    y1 = std::min(texHeight - 1, y1);
    if (x1 < x0 || y1 < y0) return;
    if (!m_hasChange) {
        m_changed[0] = x0, m_changed[1] = y0, m_changed[2] = x1, m_changed[3] = y1;
    } else {
        m_changed[0] = std::min(m_changed[0], x0);
        m_changed[1] = std::min(m_changed[1], y0);
        m_changed[2] = std::max(m_changed[2], x1);
        m_changed[3] = std::max(m_changed[3], y1);
    }
    m_hasChange = true;
}

// Uploads the collected rectangle, if there is one. Without a texture the flag stays set, so the
// change waits for a later call.
void Pigmora::applyChanges() {
    if (!m_hasChange || !tex) return;
    m_hasChange = false;
    const int x0 = m_changed[0], y0 = m_changed[1], x1 = m_changed[2], y1 = m_changed[3];
    if (x0 == 0 && y0 == 0 && x1 == texWidth - 1 && y1 == texHeight - 1) {
        tex->setPixelsRaw(pixels.data(), pixels.size());
    } else {
        const size_t stride = static_cast<size_t>(texWidth) * 4;
        // Passes the address of the rectangle's first pixel and the length of a whole canvas row
        // to step down by. For x0 = 10, y0 = 2 on a canvas 1000 wide the address is 40 + 4000 * 2
        // = 8040 bytes in. The + 1 is needed because both corners are included.
        tex->setPixelsRaw({x0, y0, x1 - x0 + 1, y1 - y0 + 1}, &pixels[static_cast<size_t>(x0) * 4 + stride * y0], stride);
    }
    tex->apply();
    // The manager remembers this count when it keeps the work, to tell whether the picture has
    // changed since.
    if (!m_quiet) ++m_changeCount;
    if (ColoringManager* m = manager(); m && m->checkMark && !m_quiet) {
        m->checkMark->interactable = true;
        tween::scale(&m->checkMark->object(), Vec3{1, 1, 1}, 1.f).ease("linear");
    }
}

// Replaces the whole painting with a copy of `src`. A buffer of another size, such as one from
// before the canvas was resized, is ignored, since the upload relies on `pixels` matching the
// canvas.
void Pigmora::showBuffer(const std::vector<uint8_t>& src) {
    if (src.size() != pixels.size()) return;
    pixels = src;
    markAllChanged();
}

// ---- Textures into buffers --------------------------------------------------------------------

void Pigmora::ReadCurrentCustomBrush() {
    // The stamp is copied into bytes, so changing `selectedBrush` has no effect on them until this
    // runs again. With a bad index or an empty slot the previously read stamp and its size stay in
    // place.
    if (selectedBrush < 0 || selectedBrush >= static_cast<int>(customBrushes.size()) || !customBrushes[selectedBrush]) {
        Log::line("Problem: No custom brushes assigned on " + object().name);
        return;
    }
    const Texture& t = *customBrushes[selectedBrush];
    customBrushBytes = bytesOf(t);
    customBrushWidth = t.width();
    customBrushHeight = t.height();
}

void Pigmora::ReadCurrentCustomPattern() {
    // As with stamps, a failed read keeps the earlier pattern, and the bytes, width and height are
    // replaced together so that they describe the same texture.
    if (selectedPattern < 0 || selectedPattern >= static_cast<int>(customPatterns.size()) ||
        !customPatterns[selectedPattern]) {
        Log::line("Problem: No custom patterns assigned on " + object().name);
        return;
    }
    const Texture& t = *customPatterns[selectedPattern];
    patternBrushBytes = bytesOf(t);
    customPatternWidth = t.width();
    customPatternHeight = t.height();
}

void Pigmora::ReadCrayonPattern() {
    if (!crayonTexture) {
        Log::line("Problem: No custom patterns assigned on " + object().name);
        return;
    }
    crayonBrushBytes = bytesOf(*crayonTexture);
    crayonWidth = crayonTexture->width();
    crayonHeight = crayonTexture->height();
}

void Pigmora::ReadGlitterPattern() {
    if (!glitterTexture) {
        Log::line("Problem: No custom patterns assigned on " + object().name);
        return;
    }
    glitterBrushBytes = bytesOf(*glitterTexture);
    glitterWidth = glitterTexture->width();
    glitterHeight = glitterTexture->height();
}

void Pigmora::bind(Binder<Pigmora>& b) {
    // The canvas stores colours as bytes while the bound value is a Color, so these two go through
    // a setter that converts. The member pointer is captured by value because the setter outlives
    // this call's parameter.
    auto colorField = [](Color32 Pigmora::*member) {
        return [member](Pigmora& p, const Color& c) { p.*member = ColoringManager::toBytes(c); };
    };
    b.field("enableMouse", &Pigmora::enableMouse)
        .field("enableTouch", &Pigmora::enableTouch)
        .property("paintColor", std::function<void(Pigmora&, const Color&)>(colorField(&Pigmora::paintColor)))
        .property("clearColor", std::function<void(Pigmora&, const Color&)>(colorField(&Pigmora::clearColor)))
        .field("brushSize", &Pigmora::brushSize)
        .field("brushSizeMin", &Pigmora::brushSizeMin)
        .field("brushSizeMax", &Pigmora::brushSizeMax)
        .field("brushAlphaStrength", &Pigmora::brushAlphaStrength)
        .field("useAdditiveColors", &Pigmora::useAdditiveColors)
        .field("drawMode", &Pigmora::drawMode)
        .field("useLockArea", &Pigmora::useLockArea)
        .field("useMaskLayerOnly", &Pigmora::useMaskLayerOnly)
        .field("useThreshold", &Pigmora::useThreshold)
        .field("paintThreshold", &Pigmora::paintThreshold)
        .field("canDrawOnBlack", &Pigmora::canDrawOnBlack)
        .field("connectBrushStokes", &Pigmora::connectBrushStokes)
        .field("undoEnabled", &Pigmora::undoEnabled)
        .field("limit", &Pigmora::limit)
        .field("createCanvasMesh", &Pigmora::createCanvasMesh)
        .field("targetTexture", &Pigmora::targetTexture)
        .field("useCustomBrushes", &Pigmora::useCustomBrushes)
        .field("useCustomBrushAlpha", &Pigmora::useCustomBrushAlpha)
        .field("selectedBrush", &Pigmora::selectedBrush)
        .field("selectedPattern", &Pigmora::selectedPattern)
        .field("useCrayonPattern", &Pigmora::useCrayonPattern)
        .field("useGlitterPattern", &Pigmora::useGlitterPattern)
        .field("distanceLimit", &Pigmora::distanceLimit)
        .field("customBrushes", &Pigmora::customBrushes)
        .field("customPatterns", &Pigmora::customPatterns)
        .field("crayonTexture", &Pigmora::crayonTexture)
        .field("glitterTexture", &Pigmora::glitterTexture)
        .field("scaleArea", &Pigmora::scaleArea)
        .field("outlineRenderer", &Pigmora::outlineRenderer)
        .field("pictureCount", &Pigmora::pictureCount)
        .field("outlinePath", &Pigmora::outlinePath)
        .op("SetDrawModeBrush", &Pigmora::SetDrawModeBrush)
        .op("SetDrawModeShapes", &Pigmora::SetDrawModeShapes)
        .op("SetDrawModeFill", &Pigmora::SetDrawModeFill)
        .op("SetDrawModePattern", &Pigmora::SetDrawModePattern)
        .op("SetBrushSize", &Pigmora::SetBrushSize)
        .op("ReadCurrentCustomBrush", &Pigmora::ReadCurrentCustomBrush)
        .op("ReadCurrentCustomPattern", &Pigmora::ReadCurrentCustomPattern)
        .op("ReadCrayonPattern", &Pigmora::ReadCrayonPattern)
        .op("ReadGlitterPattern", &Pigmora::ReadGlitterPattern)
        .op("DoUndo", &Pigmora::DoUndo)
        .op("DoReDO", &Pigmora::DoReDO)
        .op("ClearImage", &Pigmora::ClearImage);
}

ZENTLE_COMPONENT(Pigmora)

}  // namespace zentle
