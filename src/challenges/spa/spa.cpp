// The spa controller: start-up, the masks, the panel, the flash and leaving.
#include "challenges/spa/spa.h"
#include "challenges/spa/spa_helpers.h"

#include <algorithm>
#include <cmath>

#include "level/transition_effect.h"
#include "services/sounds_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_field.h"
#include "platform/world/camera.h"
#include "platform/world/colliders.h"
#include "platform/world/physics2d.h"
#include "platform/world/quad_renderer.h"
#include "platform/world/raycast.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/texture_field.h"

namespace zentle {

namespace {

using namespace spa;

/// Every sprite child of a group, set to white with its own alpha less `by`.
void fadeChildren(Object* group, float by) {
    if (!group) return;
    // The tint is written as pure white, so only the alpha carries over from call to call. It
    // stops at 0: at 0.005 a call, a sprite that starts fully opaque is gone after about 200
    // calls.
    for (Object* c : group->children())
        if (auto* s = c->get<SpriteRenderer>()) s->color = Color{1, 1, 1, std::max(0.0f, s->color.a - by)};
}

/// The tool under a canvas point: the topmost 2D collider in the world whose object (or an
/// ancestor) carries ObjectMovement. World tools take pointer events through this.
Object* toolUnder(Vec2 canvasPoint) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vec3 w = cam->screenToWorldPoint({canvasPoint.x, canvasPoint.y, 10});
    Object* best = nullptr;
    // A tool without a SpriteRenderer counts as order 0. The comparison is strict, so of two tools
    // with equal order the one listed first by the overlap query stays chosen.
    int bestOrder = -1000000;
    for (Collider2D* c : Physics2D::overlapPointAll(w.xy())) {
        Object* o = &c->object();
        Object* tool = o;
        while (tool && !tool->get<ObjectMovement>()) tool = tool->parent();
        if (!tool) continue;
        int order = 0;
        if (auto* s = tool->get<SpriteRenderer>()) order = s->sortOrder;
        if (!best || order > bestOrder) {
            // The object returned is the one that owns the collider, which may be a child of the
            // tool, while the order compared comes from the ancestor that carries ObjectMovement.
            best = o;
            bestOrder = order;
        }
    }
    return best;
}

}  // namespace

void MaskMaterial::bind(Binder<MaskMaterial>& b) {
    b.field("texture", &MaskMaterial::texture).field("color", &MaskMaterial::color);
}

// ---- Start-up ---------------------------------------------------------------------------------

void Spa::Awake() {
    instance.reset(this);
    if (auto* t = TransitionEffect::instance.get()) t->LoadingAnim(1);
    else Log::line("Spa: there is no transition controller for the loading cover.");
    // The painting texture is the scene's own copy, so the cached picture is never written.
    int w = 128, h = 160;
    if (paintingSprite) {
        w = paintingSprite->width();
        h = paintingSprite->height();
    }
    paintingSprite = Texture::create(w, h);
    paintingSprite->name = "Spa painting";
    if (QuadRenderer* q = maskMat.get()) {
        // The material takes the quad's current colour, because UsingShowerForMask thins the mask
        // through the material's colour when there is a material.
        q->material = Material::create(paintingSprite, q->color);
        q->texture = paintingSprite;
    }
    // The new texture must start fully transparent, otherwise the quad would show something before
    // the first dab.
    TextureClearing();
    // From here on world tools are found through toolUnder. The hook is global to the event
    // system, so OnDestroy has to take it back.
    Engine::get().system<EventSystem>().setWorldRaycaster(toolUnder);
}

void Spa::OnEnable() {
    // Enabling the object again must neither restart the music nor put a second pulse on the first
    // tool.
    if (m_enabledOnce) return;
    m_enabledOnce = true;
    if (auto* s = SoundsManager::controller.get(); s && s->backgroundSource) {
        s->backgroundSource->setClip(s->Spa);
        s->backgroundSource->play();
    }
    if (Object* p = page(0)) pulse(p->child(0));
}

void Spa::OnDestroy() {
    // Awake of a newly loaded spa may run before this one is destroyed. In that case both the
    // handle and the raycaster belong to the newer one and must stay.
    if (instance.get() && instance.get() != this) return;  // a newer spa already took over
    instance.reset();
    if (auto* es = Engine::get().findSystem<EventSystem>()) es->setWorldRaycaster(nullptr);
}

void Spa::Update() {
    if (!Input::backPressed()) return;
    // Over the result screen the leave question would open out of sight and out of reach.
    if (TransitionEffect* t = TransitionEffect::instance.get(); t && t->resultShown()) {
        t->GoHome();
        return;
    }
    Object* panel = Engine::get().findWithTag("BackPanel");
    // The reference is refreshed at each back press, because NoToExit closes whatever it holds.
    // Without a panel it becomes empty and NoToExit does nothing.
    backPanel.reset(panel);
    if (!panel) {
        Log::line("There is no exit panel in the scene.");
        return;
    }
    // A second back while the question is up answers it with Stay, as on the home screen.
    if (panel->localScale().x > 0.5f) {
        NoToExit();
        return;
    }
    // The shade covers the whole spa from the first frame, so no tool is taken under the
    // question while its card springs in.
    Object* card = panel->child(0);
    if (!card) {
        tween::scale(panel, 1, 1).ease("spring");
        return;
    }
    // A closing tween from NoToExit may still be running below one half. It has to be stopped
    // first, or it would go on shrinking the panel that has just been set to full size.
    tween::stopAll(panel);
    panel->setLocalScale({1, 1, 1});
    // Closing shrinks the panel and not the card, which keeps its full size from the last time. It
    // is put back to 0 here so that it can spring in again.
    card->setLocalScale({0, 0, 1});
    tween::scale(card, 1, 1).ease("spring");
}

Object* Spa::page(int i) const {
    Object* panel = lowerPanel.empty() ? nullptr : lowerPanel[0].get();
    return panel ? panel->child(size_t(i)) : nullptr;
}

Image* Spa::barImage() const {
    Object* bar = progressBar.empty() ? nullptr : progressBar[0].get();
    Object* fill = bar ? bar->child(0) : nullptr;
    return fill ? fill->get<Image>() : nullptr;
}

// The fill is the real progress counter of the mask stage: OnDrag ends painting when it reads
// exactly 1 and ends rinsing when it reads exactly 0.
float Spa::barFill() const {
    Image* i = barImage();
    return i ? i->fillAmount() : 0.0f;
}

void Spa::setBarFill(float f) {
    if (Image* i = barImage()) i->setFillAmount(f);
}

void Spa::TextureClearing() {
    if (!paintingSprite) return;
    paintingSprite->fill({0, 0, 0, 0});
    paintingSprite->apply();
}

void Spa::zoom(float size) {
    Camera* cam = get<Camera>();
    if (!cam) cam = Camera::main();
    if (!cam) return;
    // The tween starts from the present size and hands each step to GetValue by name. Both methods
    // choose the camera in the same way, this object's own first, so the size read and the size
    // written belong to the same camera.
    tween::value(&object(), cam->orthographicSize, size, 0.3f).ease("easeOutExpo").onUpdate(this, "GetValue");
}

void Spa::GetValue(float size) {
    Camera* cam = get<Camera>();
    if (!cam) cam = Camera::main();
    if (cam) cam->orthographicSize = size;
}

void Spa::SelectedObjectPS(Object* at) {
    if (!fireCrackers || !at || fireCrackers->childCount() == 0) return;
    const int r = Random::range(0, 6);
    // The roll is cut to the last child, so fewer bursts than expected still work: with 4 children
    // a roll of 5 plays child 3. The empty group was turned away above, which keeps this index
    // from going below 0.
    Object* burst = fireCrackers->child(size_t(std::min<int>(r, int(fireCrackers->childCount()) - 1)));
    burst->setPosition(at->position());
    if (auto* ps = burst->get<ParticleSystem>()) ps->play();
}

// ---- The flash ---------------------------------------------------------------------------------

void Spa::Flash() {
    if (!flash) return;
    // A flash that is still running is dropped and the new one starts again from transparent. Two
    // routines at once would both write the same image's colour, and the first to finish would
    // hide it.
    if (m_flashing) StopCoroutine(m_flash);
    m_flash = StartCoroutine(flashRoutine());
}

Routine Spa::flashRoutine() {
    m_flashing = true;
    Object* f = flash.get();
    f->setActive(true);
    Image* img = f->get<Image>();
    float a = 0;
    auto apply = [&] {
        if (img) img->color = Color{1, 1, 1, std::clamp(a, 0.0f, 1.0f)};
    };
    apply();
    while (a < 1) {
        co_await wait::nextFrame();
        // The alpha grows by the frame time, so the rise takes about one second whatever the frame
        // rate, and the fall below takes another.
        a += Time::deltaTime();
        apply();
    }
    // The last step usually overshoots, for example to 1.02. Starting again from exactly 1 keeps a
    // long frame from lengthening the fall.
    a = 1;
    while (a > 0) {
        co_await wait::nextFrame();
        a -= Time::deltaTime();
        apply();
    }
    if (flash) flash->setActive(false);
    m_flashing = false;
}

// ---- Masks -------------------------------------------------------------------------------------

void Spa::EnableBrushMasking(Object* brush) {
    Log::line("brush Working");
    spaEyes(false);
    brushUsed = false;
    Object* holder = brush->parent();
    // The attention pulse runs on the holder, not on the brush, so OnBeginDrag does not reach it.
    // It is ended here and the holder's size is restored below.
    if (tween::isRunning(holder)) tween::setLoopNone(holder);
    setSpriteColor(brush, Color::white());
    // Child 0 of the holder is seen while the brush rests and the brush itself only while it is in
    // use. DisableBrush swaps the two back.
    setActive(holder->child(0), false);
    tween::rotateZ(brush, 90, 0.5f).ease("linear");
    holder->setLocalScale({1, 1, 1});
    if (progressBar.size() > 1 && progressBar[0] && progressBar[1])
        tween::moveX(progressBar[0].get(), progressBar[1]->position().x, 0.5f).ease("spring");
}

// Called from OnDrag when the bar is full, while the brush is already on its way home. It locks
// this brush and opens the next step; DisableBrush follows when the trip ends.
void Spa::YellowBrushUsed(Object* brush) {
    spaEyes(true);
    brushUsed = true;
    // A complete mask covers the whole face: the last spots the brush missed fill in too.
    if (PaintController* p = PaintController::Instance.get())
        if (auto ref = p->referenceTex; ref && paintingSprite && ref->width() == paintingSprite->width() &&
                                        ref->height() == paintingSprite->height()) {
            paintingSprite->setPixels(ref->pixels());
            paintingSprite->apply();
        }
    setDragging(brush, false);
    setCollider(brush, false);
    Object* holder = brush->parent();
    setActive(holder->child(2), true);
    Object* pg = holder->parent();
    // The holder's tag decides what comes next. After "Red Cream" each child of the page's child 1
    // is unlocked; after another mask it is the page's child 2, the shower.
    if (holder->compareTag("Red Cream")) {
        if (Object* group = pg->child(1))
            for (Object* c : group->children()) {
                setDragging(c, true);
                pulse(c);
            }
    } else if (Object* shower = pg->child(2)) {
        setDragging(shower, true);
        pulse(shower);
    }
}

// Runs after each trip home, whether the mask is complete or was let go halfway, so it only
// restores the resting look and leaves dragging and collider as they are.
void Spa::DisableBrush(Object* brush) {
    brushUsed = true;
    tween::rotateZ(brush, 0, 0.3f).ease("linear");
    setActive(brush->parent()->child(0), true);
    setSpriteColor(brush, Color{0, 0, 0, 0});
}

void Spa::EnableShower(Object* shower) {
    spaEyes(false);
    // Only the renderer is switched off, since the object has to stay active for its child 0, the
    // water, to show and for the drag to go on. DisableShower reverses both steps.
    if (auto* s = shower->get<SpriteRenderer>()) s->setEnabled(false);
    setActive(shower->child(0), true);
}

// Called once for each drag event while the bar is not empty. One hit takes 0.005 off the bar, so
// a full bar needs about 200 events, and holding the shower still rinses nothing.
void Spa::UsingShowerForMask(Object* shower) {
    Camera* cam = Camera::main();
    Object* water = shower->child(0);
    Object* landing = water ? water->child(1) : nullptr;
    if (!cam || !landing) return;
    const Vec2 screen = cam->worldToScreenPoint(landing->position()).xy();
    RaycastHit hit;
    // The water must land on a collider for anything to change. Beside the face neither the bar
    // nor the mask goes down, so the wash cannot be finished by waving the shower over the
    // background.
    if (!Physics::raycast(*cam, screen, hit)) return;
    // The mask keeps its own colour as it thins (a white tint would bleach it into a film) and
    // the water rinses it off the face where it lands.
    if (QuadRenderer* q = maskMat.get()) {
        Color c = q->material ? q->material->color : q->color;
        c.a -= 0.005f;
        if (q->material) q->material->color = c;
        else q->color = c;
    }
    rinse(hit);
    setBarFill(barFill() - 0.005f);
    // The first wash takes the dust off; the second, the last of the stage, the freckles and the
    // rings under the eyes with them, so that the treatment ends with a clean face.
    if (usedMaskBrushes == 0) {
        fadeChildren(dust.get(), 0.005f);
    } else {
        fadeChildren(frackles.get(), 0.005f);
        fadeChildren(darkEyes.get(), 0.005f);
    }
}

void Spa::rinse(const RaycastHit& hit) {
    if (!paintingSprite) return;
    Texture& t = *paintingSprite;
    const int x = int(hit.textureCoord.x * float(t.width())), y = int(hit.textureCoord.y * float(t.height()));
    // The rinse is half as wide again as the brush dab: a brush radius of 10 pixels gives 15.
    const int r = PaintController::brushRadius(t.width()) * 3 / 2;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= t.width() || py >= t.height()) continue;
            // The brush's own falloff is reused: full strength in the middle, fading towards the
            // rim. Pixels with no weight are skipped and keep their alpha.
            const float keep = 1 - PaintController::dabWeight(std::sqrt(float(dx * dx + dy * dy)) / float(r));
            if (keep >= 1) continue;
            Color32 c = t.getPixel(px, py);
            // A little off with every drop: a spot rinsed a few times is clean.
            c.a = uint8_t(std::max(0.0f, float(c.a) - 40.0f * (1 - keep)));
            t.setPixel(px, py, c);
        }
    // One apply after the loops is enough for the whole dab; calling it for each pixel would
    // repeat that work hundreds of times.
    t.apply();
}

void Spa::DisableMaskShower(Object* shower) {
    spaEyes(true);
    // Counted before the choice below: 1 means the first mask is gone and the second brush is
    // unlocked, 2 means the mask stage is over and the panel moves on to its next page.
    ++usedMaskBrushes;
    setDragging(shower, false);
    if (usedMaskBrushes <= 1) {
        if (Object* holder = shower->parent()->child(1)) {
            pulse(holder);
            setCollider(holder->child(1), true);
            setDragging(holder->child(1), true);
        }
    } else {
        Flash();
        if (progressBar.size() > 2 && progressBar[0] && progressBar[2])
            tween::move(progressBar[0].get(), progressBar[2]->position(), 0.5f).ease("linear");
        setActive(shower->child(1), true);
        Invoke("LowerPanelObjectsSelection", 1.5f);
    }
    // The next mask has to be counted from nothing on an empty texture. Leftover pixels or an old
    // count would make its progress wrong.
    if (PaintController* p = PaintController::Instance.get()) p->counter = 0;
    TextureClearing();
    StartCoroutine(showerBack(Handle<Object>(shower)));
}

Routine Spa::showerBack(Handle<Object> shower) {
    // The wait matches the 0.3 seconds of the trip home that OnDrag starts without a completion.
    // The shower is held by handle because it may be destroyed in the meantime.
    co_await wait::seconds(0.3f);
    if (shower) DisableShower(shower.get());
    PaintController* p = PaintController::Instance.get();
    // Starts at 0 and goes up after each wash, so the first wash brings in entry 0 of the list and
    // the second entry 1. Past the end the present material stays.
    if (useableMaskMat < int(maskmaterials.size())) {
        if (p && p->referenceTexMR) p->referenceTexMR->material = maskmaterials[size_t(useableMaskMat)];
    } else {
        Log::line("No more mask");
    }
    ++useableMaskMat;
}

void Spa::DisableShower(Object* shower) {
    if (auto* s = shower->get<SpriteRenderer>()) s->setEnabled(true);
    setActive(shower->child(0), false);
    // OnEndDrag switches dragging off for the trip home. A shower let go with mask still left is
    // given back here; with an empty bar it stays locked.
    if (barFill() > 0) {
        setDragging(shower, true);
        pulse(shower);
    }
}

// ---- The page of face care ---------------------------------------------------------------------

void Spa::LowerPanelObjectsSelection() {
    Object* panel = lowerPanel.empty() ? nullptr : lowerPanel[0].get();
    if (!panel || lowerPanel.size() < 2 || !lowerPanel[1]) return;
    // The present place is remembered as the one to return to, so this must be called while the
    // panel is at rest. In mid-slide a halfway point would be saved.
    lowerPanelpos = panel->position();
    tween::move(panel, lowerPanel[1]->position(), 0.3f).ease("linear").onComplete(this, "LowerPanelAnimation");
}

void Spa::LowerPanelAnimation() {
    Object* panel = lowerPanel.empty() ? nullptr : lowerPanel[0].get();
    if (!panel) return;
    // The pages are swapped while the panel is at its hiding place: the number goes from 0 to 1 on
    // the first change, every page is hidden, then the new one is shown.
    ++canUsePanel;
    for (Object* p : panel->children()) p->setActive(false);
    setActive(page(canUsePanel), true);
    tween::move(panel, lowerPanelpos, 0.3f).ease("spring").onComplete(this, "ScalingObject");
}

void Spa::ScalingObject() {
    if (Object* p = page(canUsePanel)) pulse(p->child(0));
}

// ---- Leaving -----------------------------------------------------------------------------------

void Spa::NextScene() {
    TransitionEffect* t = TransitionEffect::instance.get();
    if (!t) {
        Log::line("Spa: there is no transition controller for the result screen.");
        return;
    }
    t->EffectType("OnComplete");
    const int r = Random::range(0, 3);
    // The roll is checked against the list, so with too few pictures the emoji keeps the sprite it
    // has.
    if (t->emoji && size_t(r) < t->emojiImages.size()) t->emoji->sprite = t->emojiImages[size_t(r)];
}

void Spa::Go_Home() {
    if (auto* t = TransitionEffect::instance.get()) {
        t->GoHome();
        return;
    }
    // Without a transition controller the click sound and the scene change are done here directly.
    SoundsManager::clickIfAny();
    leaveForHome();
}

void Spa::YesToExit() {
    // The spa is left for the home screen, where the mini-games are picked.
    leaveForHome();
}

void Spa::leaveForHome() {
    // The spa music must not follow the player home: the home screen's own tracks take over.
    if (SoundsManager* s = SoundsManager::controller.get()) s->sound_set();
    SceneManager::loadScene("Home");
}

void Spa::NoToExit() {
    // This shrinks the panel, shade and card together. Update reads the same scale to tell whether
    // the question is open.
    if (backPanel) tween::scale(backPanel.get(), 0, 1).ease("linear");
}

void Spa::bind(Binder<Spa>& b) {
    b.field("lowerPanel", &Spa::lowerPanel)
        .field("paintingSprite", &Spa::paintingSprite)
        .field("progressBar", &Spa::progressBar)
        .field("maskMat", &Spa::maskMat)
        .field("dust", &Spa::dust)
        .property<std::vector<MaskMaterial>>("maskmaterials",
                                             [](Spa& s, std::vector<MaskMaterial> m) {
                                                 // The scene gives plain descriptions, which are
                                                 // turned into materials once, here. The list is
                                                 // emptied first so that setting the property again
                                                 // replaces the entries and does not add to them.
                                                 s.maskmaterials.clear();
                                                 for (auto& x : m) s.maskmaterials.push_back(x.make());
                                             })
        .field("frackles", &Spa::frackles)
        .field("cocumberSP", &Spa::cocumberSP)
        .field("darkEyes", &Spa::darkEyes)
        .field("clock", &Spa::clock)
        .field("fireCrackers", &Spa::fireCrackers)
        .field("flash", &Spa::flash)
        .field("Eye_brow", &Spa::Eye_brow)
        .field("hairsGone", &Spa::hairsGone)
        .op("LowerPanelObjectsSelection", &Spa::LowerPanelObjectsSelection)
        .op("LowerPanelAnimation", &Spa::LowerPanelAnimation)
        .op("ScalingObject", &Spa::ScalingObject)
        .op("ClockMovement", &Spa::ClockMovement)
        .op("ClockUsed", &Spa::ClockUsed)
        .op("HideCocumber", &Spa::HideCocumber)
        .op("EnableTweezerScript", &Spa::EnableTweezerScript)
        .op("ChackPimple", &Spa::ChackPimple)
        .op("TickAnimation", &Spa::TickAnimation)
        .op("GetValue", &Spa::GetValue)
        .op("TextureClearing", &Spa::TextureClearing)
        .op("Eye_brow_Collider", &Spa::Eye_brow_Collider)
        .op("NextScene", &Spa::NextScene)
        .op("Go_Home", &Spa::Go_Home)
        .op("YesToExit", &Spa::YesToExit)
        .op("NoToExit", &Spa::NoToExit);
}

ZENTLE_COMPONENT(Spa)

}  // namespace zentle
