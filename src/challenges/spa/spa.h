#pragma once
// The spa challenge: a face close-up treated with tools taken from a panel at the bottom, in a
// fixed order — two masks painted on and showered off, cucumber slices on the closed eyes while a
// clock runs, stray eyebrow hairs plucked, seven pimples removed, then a tick that ends the visit
// through the result screen.
//
// Spa (on the main camera) owns the order: it unlocks the next tool, slides the panel, the bar
// and the clock, zooms the camera and tells the eyes when to close. ObjectMovement makes each
// tool draggable and reports to Spa by the tool's tag; the small contact components land the
// cucumbers, pluck hairs and pop pimples. PaintController paints the mask under the brush tip and
// drives the bar; EyesBlink swaps open and closed eye pictures.
//
// The face, the tools and the panel live in the world (the camera zooms on the face); the bar,
// the clock, the flash, the tick and the buttons live on a screen canvas above it.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/texture.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class Image;
class QuadRenderer;
class SpriteRenderer;
class Collider2D;
struct RaycastHit;
class Camera;

/// A mask as the scene describes it: the finished picture and the colour it is tinted with.
struct MaskMaterial {
    std::shared_ptr<Texture> texture;
    Color color = Color::white();
    std::shared_ptr<Material> make() const { return Material::create(texture, color); }
    static void bind(Binder<MaskMaterial>& b);
};

class Spa : public Component {
public:
    static inline Handle<Spa> instance;

    // Set by the scene.
    std::vector<Ref<Object>> lowerPanel;   // [0] the tool panel (pages), [1] where it hides
    Vec3 brushTipPos{0, 0, 0};             // screen point of the dragged brush's tip
    std::shared_ptr<Texture> paintingSprite;
    std::vector<Ref<Object>> progressBar;  // [0] the bar (child 0 the fill), [1] shown x, [2] gone
    Ref<QuadRenderer> maskMat;             // the painted mask on the face
    bool brushUsed = false;
    Ref<Object> dust;
    std::vector<std::shared_ptr<Material>> maskmaterials;
    int usedMaskBrushes = 0;
    Ref<Object> frackles;
    std::shared_ptr<Sprite> cocumberSP;
    Ref<Object> darkEyes;
    std::vector<Ref<Object>> clock;        // [0] the clock (child 0 its hand), [1] shown position
    int eyeBrowRemoving = 0;
    int pimplesCount = 0;
    Ref<Object> fireCrackers;
    Ref<Object> flash;
    Ref<Object> Eye_brow;
    Ref<Object> backPanel;
    Vec3 lowerPanelpos{0, 0, 0};
    int canUsePanel = 0;
    int useableMaskMat = 0;
    std::shared_ptr<Sprite> cocumberSp;
    Vec3 clockPos{0, 0, 0};
    int collidedCocumbers = 0;
    Ref<Object> lastCocumber;
    Vec3 tweez{0, 0, 0};
    Ref<Object> tweezObj;
    Vec3 pimpleCleaner{0, 0, 0};
    Ref<Object> pimpleClreanerObj;
    Ref<Object> tick;
    /// A marker at the chin: a falling hair has faded out by the time it is this low, so none
    /// drops across the shirt.
    Ref<Object> hairsGone;

    // Called by the tools with the tool's object.
    void EnableBrushMasking(Object* brush);
    void YellowBrushUsed(Object* brush);
    void DisableBrush(Object* brush);
    void EnableShower(Object* shower);
    void UsingShowerForMask(Object* shower);
    void DisableMaskShower(Object* shower);
    void DisableShower(Object* shower);
    void EnableCocumber(Object* cucumber);
    void CocumberCollided(Object* eye, Object* cucumber);
    void DisableCocumber(Object* cucumber);
    void Eye_brow_Collider();
    void EnableTweezer(Object* tweezer);
    void DisableTweezer(Object* tweezer);
    void PimpleRemover(Object* remover);
    void DisablePimpleRemover(Object* remover);
    void SelectedObjectPS(Object* at);

    // Called by name from tweens and delays.
    void LowerPanelObjectsSelection();
    void LowerPanelAnimation();
    void ScalingObject();
    void ClockMovement();
    void ClockUsed();
    void HideCocumber();
    void EnableTweezerScript();
    void ChackPimple();
    void TickAnimation();
    void GetValue(float size);
    void TextureClearing();
    void All_EyeBrow_remove();
    void Tick();
    void Flash();

    // Buttons.
    void NextScene();
    void Go_Home();
    void YesToExit();
    void NoToExit();

    /// The bar's fill amount (0 without a bar).
    float barFill() const;
    void setBarFill(float f);
    Image* barImage() const;
    /// Whether the flash is running.
    bool flashing() const { return m_flashing; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    static void bind(Binder<Spa>& b);

private:
    void zoom(float size);
    /// Rinses the painted mask off around where the water hits the face.
    void rinse(const RaycastHit& hit);
    void leaveForHome();
    Object* page(int i) const;
    Routine showerBack(Handle<Object> shower);
    Routine flashRoutine();
    bool m_flashing = false;
    bool m_enabledOnce = false;
    RoutineHandle m_flash;
};

/// Makes a tool draggable and tells Spa what it is doing, by the tool's tag.
class ObjectMovement : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Vec2 worldPosition{0, 0};
    Vec3 objectRef{0, 0, 0};  // home, saved at the first pick-up
    Vec3 mPosition{0, 0, 0};
    bool isPositioonSaved = false;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    /// A brush held by a still finger keeps its tip under it while it turns in the hand.
    void LateUpdate() override;
    void OnDisable() override;

    // Completions of the return trips.
    void yellowBrush();
    void ShowerDisabled();
    void Cocumber();
    void Tweezer();
    void PimpleCleaner();
    void Twzr();
    void PimpleCleanerPS();

    static void bind(Binder<ObjectMovement>& b);

private:
    void goHome(float seconds, const char* then);
    /// Puts the tool under the finger: a brush with its tip there, where it paints.
    void follow(Camera& cam);
    bool m_held = false;
};

/// A cucumber slice: lands on the first free eye it touches.
class Cocumber : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    static void bind(Binder<Cocumber>&) {}
};

/// The tweezer's tip: plucks the hairs it touches.
class Tweezer : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    static void bind(Binder<Tweezer>&) {}
};

/// A stray eyebrow hair; counts once, then twirls and falls away, fading out as it falls past
/// the lower face so that it is gone before the chin.
class EyeBrow : public Component {
public:
    /// How far above the spa's hairsGone line a falling hair starts to fade (world units).
    static constexpr float kFadeSpan = 1.5f;

    /// Whether the tweezer has taken this hair already.
    bool plucked() const { return m_plucked; }
    void EyeBrowRemove();
    void EyeBrowMove();
    void EyeBrowRotating();
    void LateUpdate() override;
    static void bind(Binder<EyeBrow>& b);

private:
    bool m_plucked = false;
};

/// The pimple remover's tip: pops the pimples it touches.
class PimpleCleaner : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    static void bind(Binder<PimpleCleaner>&) {}
};

/// A pimple: counts once, shows its little sparkle (child 0) and goes.
class Pimple : public Component {
public:
    void PimpleClearing();
    void DestroyObject();
    static void bind(Binder<Pimple>& b);
};

/// Reveals the mask under the brush tip: copies the finished mask's pixels into the painting
/// texture and shows the share of mask pixels revealed on the spa bar.
class PaintController : public Component {
public:
    static inline Handle<PaintController> Instance;

    Ref<QuadRenderer> texMR;           // the painted surface
    Ref<QuadRenderer> referenceTexMR;  // the finished mask (its colour tints the painted surface)
    std::shared_ptr<Texture> tex;
    std::shared_ptr<Texture> referenceTex;
    Vec3 mousePos{0, 0, 0};
    float totalPixel = 7586;
    int counter = 0;

    /// Paints one round, soft dab of the mask around pixel (x, y) of tex from referenceTex: the
    /// middle copies the reference, the rim fades out. A pixel counts once, when it is first
    /// shown as fully as the reference.
    void Paint(Texture* tex, Texture* referenceTex, int x, int y);
    /// The reference pixels that count towards a whole mask: opaque enough to show, not black.
    static int countedPixels(const Texture& reference);
    /// The dab's radius in pixels of a painting texture of that width.
    static int brushRadius(int textureWidth);
    /// How much of the reference a dab shows at a distance from its middle (0 .. 1 of the radius).
    static float dabWeight(float distance);

    void Awake() override;
    void Update() override;
    static void bind(Binder<PaintController>& b);

private:
    // The last dab of the stroke: the next frame's dabs fill the way from there, so a quick
    // stroke leaves a line, not a row of spots.
    bool m_stroking = false;
    int m_lastX = 0, m_lastY = 0;
};

/// Open and closed eye pictures: a blink now and then, held closed while a tool works nearby.
class EyesBlink : public Component {
public:
    static inline Handle<EyesBlink> Instance;

    std::vector<Ref<Object>> openEyeItems;
    std::vector<Ref<Object>> closeEyeItems;  // each with a SpriteRenderer
    bool canEyeBlink = true;

    void BlinkEyeStart();
    void OpanEyes();
    void CloseEyes();
    void DontBlickEyes(bool isUsingLens);
    static EyesBlink* GetInstance() { return Instance.get(); }
    /// Whether the closed pictures are the ones showing.
    bool eyesClosed() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    static void bind(Binder<EyesBlink>& b);

private:
    void show(bool open);
    Routine blink();
    RoutineHandle m_blink;
    bool m_scheduled = false;
};

/// Opens or closes the spa's eyes as the tools do: the flag, then one BlinkEyeStart.
void spaEyes(bool open);

}  // namespace zentle
