/*
 * Drives a cleaning stage from its first tool to the moment it is hidden. Awake publishes the
 * stage through a static instance and schedules the opening animation, which activates the first
 * tool. Drag events and Update advance the active tool, by texture erasing counted in
 * TexturePainter or by raising a picture's alpha. Both routes end in ObjDOne, which hands the
 * tool's sibling index back to ToolActive; that number selects the next tool or, at 0, schedules
 * OnCleaned.
 */
#include "mechanics/cleaning.h"
#include "mechanics/mechanics_common.h"

#include <algorithm>
#include <cmath>

#include "level/game_controller.h"
#include "level/model_info.h"
#include "mechanics/drag_drop.h"
#include "services/sounds_manager.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/world/colliders.h"
#include "state/global_values.h"

namespace zentle {

namespace {
// Half-sizes: ApplyBrush runs from -r to r - 1, so 20 gives a square of 40 by 40 texels and 26 one
// of 52 by 52.
constexpr int kBrush = 20;
constexpr int kLargeBrush = 26;
constexpr int kLargeBrushModel = 48;  // the foggy window is wiped with a wider cloth

// Clamping comes first so the narrowing to a byte cannot wrap; 0.5 becomes 127.5 and rounds to
// 128.
Color32 toBytes(Color c) {
    auto b = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

/// ToolActive is named from files with [tool, delay] (or just the tool, 1 s).
template <class T>
void toolActiveByName(T& stage, const Value& v) {
    // [3, 0.5] grows tool 3 in after half a second. A value that is neither a number nor an array
    // of at least two counts as tool 0, which ends the stage.
    if (v.isArray() && v.size() >= 2) stage.ToolActive(v[0].asInt(), static_cast<float>(v[1].asNumber()));
    else stage.ToolActive(v.isNumber() ? v.asInt() : 0, 1.f);
}
}  // namespace

// ---- TexturePainter ---------------------------------------------------------------------------

void TexturePainter::InitializeTexture(Image* image, bool isAlpha) {
    std::shared_ptr<Texture> source = image && image->sprite ? image->sprite->texture : nullptr;
    // Returning before any member changes leaves a painter that was never set up without a
    // texture, and Paint and ApplyBrush then do nothing.
    if (!source || !source->readable) {
        Log::line("Please assign a valid UI Image with a readable texture.");
        return;
    }
    targetImage = image;
    rectTransform = &image->object();
    gameController = findGameController();
    paintedPixels = 0;
    // Alpha 0 makes brushed texels transparent, which erases; otherwise the brush leaves opaque
    // white.
    drawColor = isAlpha ? Color{1, 1, 1, 0} : Color{1, 1, 1, 1};
    const int w = source->width(), h = source->height();
    texture = Texture::create(w, h);
    texture->name = source->name + " (being cleaned)";
    texture->setPixels(source->pixels());
    texture->apply();
    const float ppu = image->sprite->pixelsPerUnit;
    // Keeping the source's pixels per unit stops the new sprite from changing its natural size.
    image->sprite = Sprite::create(texture, IntRect{0, 0, w, h}, {0.5f, 0.5f}, ppu);
    paintedMask.assign(static_cast<size_t>(w) * static_cast<size_t>(h), false);
    totalPixels = w * h;
}

// Maps the pointer to the rectangle's local space, then to a 0..1 fraction, then to a texel. With
// a rectangle from -50 to 50 and a texture 200 wide, local x 25 gives u = 0.75 and texel 150.
void TexturePainter::Paint(const PointerEventData& e) {
    if (!texture || !rectTransform || !rectTransform->rect()) return;
    RectTransform* rt = rectTransform->rect();
    const Vec2 local = rt->worldToLocal(e.position);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;  // a rectangle scaled to nothing
    const Rect r = rt->localRect();
    const float u = r.w != 0 ? std::clamp((local.x - r.x) / r.w, 0.f, 1.f) : 0.f;
    const float v = r.h != 0 ? std::clamp((local.y - r.y) / r.h, 0.f, 1.f) : 0.f;
    const int w = texture->width(), h = texture->height();
    // At the far edge u is 1 and the floor gives w, one past the last column, so the index is
    // clamped again.
    const int x = std::clamp(static_cast<int>(std::floor(u * float(w))), 0, w - 1);
    const int y = std::clamp(static_cast<int>(std::floor(v * float(h))), 0, h - 1);
    ApplyBrush(x, y);
}

int TexturePainter::brushRadius() const {
    const GameController* gc = gameController ? gameController.get() : findGameController();
    return gc && gc->Cur_level == kLargeBrushModel ? kLargeBrush : kBrush;
}

// Brush cells beyond the border fold onto the edge texels. At x = 0 with r = 20 the 40 steps cover
// just columns 0 to 19, many of them landing on column 0.
void TexturePainter::ApplyBrush(int x, int y) {
    if (!texture) return;
    const int w = texture->width(), h = texture->height();
    const int r = brushRadius();
    const Color32 c = toBytes(drawColor);
    for (int i = -r; i < r; ++i)
        for (int j = -r; j < r; ++j) {
            const int tx = std::clamp(x + i, 0, w - 1), ty = std::clamp(y + j, 0, h - 1);
            const size_t cell = static_cast<size_t>(tx) + static_cast<size_t>(ty) * static_cast<size_t>(w);
            // The mask counts a texel once however often it is brushed, so paintedPixels cannot
            // exceed totalPixels and progress stays within 0..1.
            if (!paintedMask[cell]) {
                paintedMask[cell] = true;
                ++paintedPixels;
            }
            texture->setPixel(tx, ty, c);
        }
    // Only the changed square goes up, once this frame; the picture already shows this texture.
    texture->apply();
}

float TexturePainter::ShowProgress() const {
    return totalPixels > 0 ? float(paintedPixels) / float(totalPixels) : 0.f;
}

void TexturePainter::bind(Binder<TexturePainter>& b) {
    b.field("targetImage", &TexturePainter::targetImage).field("drawColor", &TexturePainter::drawColor);
}
ZENTLE_COMPONENT(TexturePainter)

// ---- Stage controllers ------------------------------------------------------------------------

void CleaningStage::startStage() {
    if (!GameControl) GameControl = findGameController();
    Invoke("OnstartScaleAnim", 1.75f);
}

// Tool numbers are one-based, so the child count names the last child: three tools start with
// number 3, child 2. A missing or empty group gives 0 and goes straight to the end of the stage.
// Dust pieces follow in steps of 0.2 s, child 2 after 0.4 s and child 3 after 0.6 s.
void CleaningStage::OnstartScaleAnim() {
    const int tools = Tools ? static_cast<int>(Tools->childCount()) : 0;
    ToolActive(tools, 1.75f);
    if (Object* dust = DustParticles.get())
        for (size_t i = 2; i < dust->childCount(); ++i)
            tween::scale(dust->child(i), Vec3(1, 1, 1), 0.75f).delay(0.2f * float(i)).ease("spring");
}

void CleaningStage::swapPictures(int tool) {
    if (tool != 1 || !DustParticles) return;
    if (Object* a = DustParticles->child(0)) a->setActive(true);
    if (Object* b = DustParticles->child(1)) b->setActive(false);
}

// A finished tool passes its zero-based sibling index, which read as a one-based number means the
// child before it: child 2 passes 2, which selects child 1, and child 0 passes 0. Reordering the
// tool group therefore changes the sequence.
void CleaningStage::ToolActive(int tool, float delay) {
    if (tool <= 0) {
        Invoke("OnCleaned", 1.f);
        return;
    }
    swapPictures(tool);
    const size_t k = static_cast<size_t>(tool - 1);
    // Clips are matched to tools by child index; a tool without one keeps the clip set before.
    if (ToolSound && k < ToolClips.size()) ToolSound->setClip(ToolClips[k]);
    Object* t = Tools ? Tools->child(k) : nullptr;
    if (!t) return;
    t->setActive(true);
    t->setLocalScale({0, 0, 0});
    tween::scale(t, Vec3(1, 1, 1), 1.f).delay(delay).ease("spring");
}

void CleaningStage::OnCleaned() {
    if (Object* dust = DustParticles.get())
        if (Object* stageRoot = dust->parent()) stageRoot->setActive(false);
    afterCleaned();
}

void CleaningStage::ToolSoundPlay(bool play) {
    if (!ToolSound) return;
    if (play) {
        // The isPlaying check keeps a repeated call from restarting the loop.
        if (GlobalValues::isSound() && !ToolSound->isPlaying()) ToolSound->play();
    } else if (ToolSound->isPlaying()) {
        // The tool sounds loop: whatever the setting is now, one that plays must end.
        ToolSound->stop();
    }
}

void Cleaner::Awake() {
    instance = this;
    startStage();
}

void Cleaner::afterCleaned() {
    GameController* gc = GameControl ? GameControl.get() : findGameController();
    if (!gc) return;
    // Both flags are set before itemsAnimation starts; without a ModelInfo the items still
    // animate.
    if (ModelInfo* info = gc->modelInfo ? gc->modelInfo.get() : ModelInfo::Instance.get()) {
        info->isProgress = true;
        info->isscaling = true;
    }
    gc->itemsAnimation();
}

void Cleaner::bind(Binder<Cleaner>& b) {
    bindBase(b);
    b.op("ToolActive", std::function<void(Cleaner&, const Value&)>(toolActiveByName<Cleaner>));
}
ZENTLE_COMPONENT(Cleaner)

void KeyboardCleaner::Awake() {
    instance = this;
    startStage();
}

// Adds a second swap, of children 2 and 3, when tool 3 comes in; the base handles tool 1.
void KeyboardCleaner::swapPictures(int tool) {
    CleaningStage::swapPictures(tool);
    if (tool != 3 || !DustParticles) return;
    if (Object* a = DustParticles->child(2)) a->setActive(true);
    if (Object* b = DustParticles->child(3)) b->setActive(false);
}

// Makes the same swap as tool 1, without activating a tool.
void KeyboardCleaner::CleanSpray() {
    if (!DustParticles) return;
    if (Object* a = DustParticles->child(0)) a->setActive(true);
    if (Object* b = DustParticles->child(1)) b->setActive(false);
}

void KeyboardCleaner::afterCleaned() {
    if (Object* key = Key.get()) tween::scale(key, Vec3(1, 1, 1), 0.2f).delay(0.1f).ease("spring");
}

void KeyboardCleaner::bind(Binder<KeyboardCleaner>& b) {
    bindBase(b);
    b.field("Key", &KeyboardCleaner::Key)
        .op("CleanSpray", &KeyboardCleaner::CleanSpray)
        .op("ToolActive", std::function<void(KeyboardCleaner&, const Value&)>(toolActiveByName<KeyboardCleaner>));
}
ZENTLE_COMPONENT(KeyboardCleaner)

// ---- Tools ------------------------------------------------------------------------------------

Image* CleaningTool::ownImage() const { return get<Image>(); }

void CleaningTool::Awake() {
    objectRect = &object();
    if (auto* canvas = object().findInParent<Canvas>()) canvasRect = &canvas->object();
    pos = object().position().xy();
    // The level may still be sliding in when a tool first shows; home is kept relative to the
    // tool group so that it stays where the template put it.
    m_homeLocal = object().localPosition();
    if (isAlpha) {
        if (TexturePainter* p = Paint.get()) p->InitializeTexture(ImageTexture.get(), true);
        if (Object* icon = object().child(0)) DustIcon = icon->get<Image>();
    } else if (ImageTexture) {
        // The fade starts from the picture's present alpha, so a half-visible picture needs half
        // the time.
        imgColor = ImageTexture->color;
    }
}

// Position is restored in the parent's space, and pos is then read again because the parent may
// have moved since Awake.
void CleaningTool::goHome() {
    object().setLocalPosition({m_homeLocal.x, m_homeLocal.y, 0});
    pos = object().position().xy();
    object().setLocalEulerAngles({0, 0, 0});
}

void CleaningTool::OnBeginDrag(PointerEventData& e) {
    if (isDone) return;
    if (auto* s = SoundsManager::controller.get()) s->PickSound();
    mech::followFinger(object(), e.position);
    // The grab offset is the finger's own place on the tool after the move. Taken from where the
    // finger first went down, a quick flick (the drag begins far from the press) would leave the
    // tool hanging that far away from the finger for the rest of the drag.
    if (object().rect()) pointerOffset = object().rect()->worldToLocal(e.position);
    if (isAlpha && Paint) Paint->Paint(e);
}

void CleaningTool::OnDrag(PointerEventData& e) {
    if (isDone) return;
    Object& tool = object();
    if (const auto at = canvasRect ? mech::clampedCanvasPoint(*canvasRect, tool, e.position, pointerOffset) : std::nullopt) {
        tool.rect()->setAnchoredPosition(*at);
    } else {
        mech::followFinger(tool, e.position);
    }
    // With its own picture out of raycasts, the tool does not catch the pointer while it is
    // dragged. OnEndDrag turns this back on, or Update does when a fade completes.
    if (Image* img = ownImage()) img->raycastTarget = false;
    if (!isAlpha || !Paint) return;
    Paint->Paint(e);
    Progress = Paint->ShowProgress();
    if (DustIcon) DustIcon->color = Color{1, 1, 1, Progress};
    // At the default 0.9, a texture of 200 by 100 is done at 18000 brushed texels. From then on
    // isDone makes the drag handlers return early, so the tool shrinks where it is instead of
    // going home.
    if (Progress >= ProgressCheck) ObjDOne();
}

void CleaningTool::OnEndDrag(PointerEventData&) {
    if (isDone) return;
    goHome();
    if (Image* img = ownImage()) img->raycastTarget = true;
}

void CleaningTool::OnTriggerEnter2D(Collider2D* other) {
    if (isDone || !other || other->object().name != object().name) return;
    istriggered = true;
    if (CleaningStage* s = stage()) s->ToolSoundPlay(true);
}

void CleaningTool::OnTriggerExit2D(Collider2D*) {
    if (isDone) return;
    istriggered = false;
    object().setLocalEulerAngles({0, 0, 0});
    if (CleaningStage* s = stage()) s->ToolSoundPlay(false);
}

void CleaningTool::Update() {
    if (isDone || !istriggered) return;
    // Wobbles the tool by up to 2 degrees either way while it is over its zone.
    object().setLocalEulerAngles({0, 0, 2.f * std::sin(100.f * static_cast<float>(Time::time()))});
    if (isAlpha || !ImageTexture) return;
    // A full fade from alpha 0 takes 5 s over the zone. imgColor keeps its value when the tool
    // leaves, so the time adds up across visits.
    imgColor.a = std::min(1.f, imgColor.a + Time::deltaTime() / 5.f);
    ImageTexture->color = imgColor;
    if (imgColor.a >= 1.f) {
        ObjDOne();
        // ObjDOne has set isDone, so OnEndDrag will skip its own reset; going home and restoring
        // raycasts must happen here.
        goHome();
        if (Image* img = ownImage()) img->raycastTarget = true;
    }
}

void CleaningTool::ObjDOne() {
    if (isDone) return;  // a tool finishes once, whichever way it got there
    isDone = true;
    istriggered = false;
    // The sound stops before ToolActive below can put the next tool's clip on the shared source.
    if (CleaningStage* s = stage()) s->ToolSoundPlay(false);
    tween::scale(&object(), Vec3(0, 0, 0), 1.f).delay(0.25f).ease("spring").onComplete(this, "DeavtiveObje");
    if (CleaningStage* s = stage()) s->ToolActive(object().siblingIndex(), 1.f);
}

// Hiding the picture also removes whatever the threshold left unerased, up to a tenth of it at the
// default 0.9.
void CleaningTool::DeavtiveObje() {
    if (ImageTexture) ImageTexture->object().setActive(false);
    object().setActive(false);
}

// Looked up on each call, so a tool's Awake does not depend on the stage having woken first;
// callers check for null.
CleaningStage* CleaningToolDrag::stage() const { return Cleaner::instance.get(); }
void CleaningToolDrag::bind(Binder<CleaningToolDrag>& b) { bindBase(b); }
ZENTLE_COMPONENT(CleaningToolDrag)

CleaningStage* ToolDrag::stage() const { return KeyboardCleaner::instance.get(); }
void ToolDrag::bind(Binder<ToolDrag>& b) { bindBase(b); }
ZENTLE_COMPONENT(ToolDrag)

}  // namespace zentle
