#pragma once
// The make-up challenge: a close-up of a face that takes coloured lenses, lipstick, eye shade,
// mascara and blush, picked from a bar of category buttons. Lenses are dragged onto the eyes,
// the three painted kinds are brushed on, lipstick fades in at once. The face blinks and its
// lips move on their own. The tick ends the challenge through the result screen.
//
// MakeUp sits on the scene's main camera. The dress-up scene carries it too: there it hands the
// scene to the dress-up controller (an "OnDressUp" message on the main camera) and plays the lips
// animation that the dress-up asks for.
//
// Layout the controller relies on (scene data):
// - lowerSelectionPanel: child 0's child 0 holds groups of category buttons (the groups' children).
// - ObjectPanels: a scroll view whose child k is the item panel of category k; its parent is the
//   sliding frame of the panels. In a panel item i is child i, its child 0 the lock mark.
// - modelLips: child 0 lips A, child 1 the lips at rest (child 0 of it: the lipstick overlay),
//   child 2 lips B.
// - brushBase: [0] the tray (children: eye-shade brush, mascara wand, blush brush, rest anchor),
//   [1] its shown position (child 0: the slot of the chosen brush), [2] its hidden position.
// - Brushes and lenses are world objects: pointer events reach them through the world hit-test
//   the controller installs (their 2D colliders under the finger).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/texture.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/text.h"
#include "platform/world/camera.h"

namespace zentle {

class TransitionEffect;
class QuadRenderer;

class MakeUp : public Component {
public:
    static inline Handle<MakeUp> instance;

    // Set by the scene.
    Ref<Object> lowerSelectionPanel;
    Ref<Object> ObjectPanels;
    Ref<Object> LowerButton;
    Ref<Object> Model;
    std::vector<Ref<Object>> modelEyeBalls;
    Ref<Object> modelLips;
    std::vector<Ref<Object>> brushBase;
    Ref<Object> eyeBallsBase;
    Ref<Camera> paintCam, mostfront, hairsCam;
    std::vector<Ref<Object>> openEyeItems;
    std::vector<Ref<Object>> closeEyeItems;
    std::shared_ptr<Texture> refEyeShadeTex, refBlushTex;
    std::vector<std::shared_ptr<Texture>> eyeLashesTex;  // [0] the face's mascara, [1] its blank state
    std::shared_ptr<Texture> transparent;
    std::vector<std::shared_ptr<Sprite>> shadesIcons, lashesIcons, blushIcons;
    std::vector<Color> lipstickColors;
    Ref<Object> lipPS;
    Ref<Object> background;
    std::vector<Ref<Camera>> camera;
    Ref<Object> eyeBallPlate;
    Ref<Object> indicator;
    Ref<Object> cnvasForDisable;
    Ref<Object> click;
    Ref<Object> Hint_btn;
    Ref<Object> MakeUpButtons;
    std::shared_ptr<Sprite> makeUpBG;
    Ref<Text> coinText;  // optional: the stored coins, shown beside the locked items
    Ref<Object> leavePanel;  // the leave question (tag "BackPanel"), scaled to 0 while closed
    Ref<Object> menuButton;  // the side menu's button (child 0 its open icon, child 1 its close icon)

    /// Key of the stored purchases of item panel k: the bought item numbers ("1,3").
    static std::string boughtKey(int k) { return "MakeUpBought" + std::to_string(k); }

    // State.
    bool isBrushCalled = false;
    float brushAngle = 0, brushAngleToDrag = 0;
    int brushType = 0;  // 0 eye shade, 1 mascara, 2 blush
    Vec3 initialPos{0, 0, 0};
    Vec3 brushTipPos{0, 0, 0};
    int eyeBlinkingCount = 0;
    int selectedItemPanel = 0;
    Ref<Object> eyeBall;
    int selectedLips = 0, selectedEyeShade = 0, selectedEyeLashes = 0, selectedBlush = 0;
    int canLipsAnimat = 0;
    bool istoggleOpan = false;
    Ref<Object> toggleManu;
    bool canIndicate = true;
    std::shared_ptr<Texture> ss;
    Ref<Object> toast;
    Ref<TransitionEffect> Effect;
    bool dressup = false;  // a dress-up controller took the scene at start

    // Buttons.
    void SelectedItem(int category);
    void LowerSelectionButton();
    void Selected_EyeBall();
    void Selected_Lipstick();
    void Selected_EyeShade();
    void Selected_EyeLashes();
    void Selected_Blush();
    void On_tick_Click();
    void SaveSS();
    void ShareSS();
    void ToggleManu();
    void Go_Home();
    void Levels_run();
    /// The leave question: asked by back when nothing else is open (here and in the dress-up).
    void AskToLeave();
    void NoToLeave();
    void YesToLeave();

    // Called by the dress-up, the brushes and the lenses.
    void LipsAnimationStart();
    /// Brings the tick button up to full size: the dress-up calls it when its bar is full.
    void ShowClick();
    void CallLipsAnimation();
    void BlinkEyesFastly();
    void ClosedEyes(bool closed);
    void DontBlickEyes(bool dontBlink);

    // Dragging brushes and lenses.
    void BeginDragEyeBall(Object* lens);
    void afterEyeBallDrag(Object* lens);
    void BeginDragBrush(Object* brush);
    void EndDragBrush(Object* brush);
    void HairsCam(float size);
    void mostFrontCam(float size);
    void PaintCamGetValue(float size);
    void GetValue(float size);

    // Steps named by timers and tweens.
    void SelectedItemPanel();
    void Panel();
    void EyeBalls();
    void ScalingEyeballs();
    void SelectedBrushToUse();
    void BlinkEyeStart();
    void LipstickAnim();
    void StartIndication();
    void ShowToast();
    void CanvasUseable();

    /// The dress-up's hand-over, in "Dress_Up" only (elsewhere it does nothing).
    void SettingDressUpPanel();
    /// Frees every second item (0, 2, 4, ...) of every panel.
    void Unlock_Items();
    void ToastCalled(const std::string& text);

    /// The category buttons, in bar order.
    std::vector<Object*> categoryButtons() const;
    /// Seconds between two blinks (3 or 4, drawn once per scene).
    int blinkEvery() const { return m_blinkEvery; }

    void Awake() override;
    void Start() override;
    /// Back closes the topmost open thing first (the leave question, the item panel, the side
    /// menu); with none open it asks before leaving. The dress-up answers back on its own.
    void Update() override;
    void OnDestroy() override;
    static void bind(Binder<MakeUp>& b);

private:
    enum class Kind { Lens, Lipstick, EyeShade, Mascara, Blush };
    Object* pressedButton() const;
    void choose(Kind kind);
    bool chooseItem(Object* button);
    void popTick();
    void back();
    void closeMenu();
    void tooFewCoins();
    Routine ShakeCoins();
    RoutineHandle m_shake;
    bool m_holding = false;  // a brush or a lens is in the finger
    bool m_itemPanelOpen = false;  // a category was tapped and its panel not closed since
    Vec3 m_shakeHome{0, 0, 0};
    bool m_shakeHomeSet = false;
    void showCoins();
    void SelectedEyeBall(Object* button);
    void SelectedLipstick(Object* button);
    void SelectedPaint(Kind kind, Object* button);
    void Brush();
    void bringBrush();
    void setBrushHead();
    void UsingLipstick();
    void BlinkEye();
    void OpenEyes();
    void zoom(float size, float seconds);
    void setPanelButtons(Object* panel, bool interactable);
    void captureThen(bool share);
    void frameMakeUp();
    Object* lipsChild(int i) const;
    void showLips(int i);

    Routine LipstickChanging();
    Routine AfterLipsstickEffects();
    Routine LipsAnimation();
    Routine Indication();
    Routine Capture(bool share);
    Routine FinishWithFigure();
    void showResult();
    std::shared_ptr<Sprite> figurePicture(const std::shared_ptr<Texture>& frame) const;
    bool m_finishing = false;
    Routine ToastFade();

    int m_blinkEvery = 3;
    RoutineHandle m_lipstickFade;
    Ref<Object> m_lipstickPanel;
    RoutineHandle m_lipsAnim;
    std::string m_toastText;
    enum class SaveResult { Pending, Saved, Failed };
    SaveResult m_saved = SaveResult::Pending;
    RoutineHandle m_toastFade;
};

/// Optional camera framing of a scene: "x,y,size" moves and zooms the main camera.
class CamController : public Component {
public:
    static inline Handle<CamController> Instance;
    float xPos = 0, yPos = 0, camSize = 5;
    std::vector<std::string> camValues;

    void SetCam(std::string values);
    void GetValue(float size);
    void Awake() override;
    static void bind(Binder<CamController>& b);
};

/// Drags a brush or a lens (tag "Brush" or "Eye Ball") across the face.
class BrushMovement : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Vec2 worldPosition{0, 0};
    Vec3 mPosition{0, 0, 0};

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    /// While held, the object stays under the finger even when the camera zooms under it.
    void LateUpdate() override;
    void OnDisable() override { m_held = false; }
    static void bind(Binder<BrushMovement>& b);

private:
    void follow(Vec3 screenPoint);
    void updateTip();
    bool m_held = false;
};

/// A lens: lands on the eye whose trigger it enters.
class EyeBall : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    static void bind(Binder<EyeBall>& b);
};

/// What the three face painters share: the brush copies the chosen item's finished picture
/// (the reference) into the visible layer in a square around the tip, one half of the face at
/// a time. A kind counts as done once both halves were touched.
class FacePainter : public Component {
public:
    Ref<QuadRenderer> texMR;           // shows the layer; its material colour tints it
    Ref<QuadRenderer> referenceTexMR;  // its material's main texture is the chosen item's picture
    std::shared_ptr<Texture> tex, referenceTex;  // as read at the last painting step
    Vec3 mousePos{0, 0, 0};
    bool isusingbrush = false;
    bool left = false, right = false;

    void Update() override;
    /// Copies the whole reference into the layer (when the painter has painted at all).
    void CompleteRemainingPixel();
    /// One painting step at the brush tip (what Update does while the brush is held).
    void PaintAt(Vec3 screenPoint);
    /// The half a layer pixel falls in: -1 left, 1 right, 0 neither.
    virtual int halfAt(int x, int y, int width) const = 0;

    template <class B>
    static void bindBase(B& b) {
        b.field("texMR", &FacePainter::texMR)
            .field("referenceTexMR", &FacePainter::referenceTexMR)
            .field("isusingbrush", &FacePainter::isusingbrush)
            .field("left", &FacePainter::left)
            .field("right", &FacePainter::right)
            .op("CompleteRemainingPixel", &FacePainter::CompleteRemainingPixel);
    }

protected:
    /// Gives both renderers a material of their own when the scene gave none.
    void ensureMaterials();
    void copySquare(int x, int y, bool leftHalf);
    virtual void beforeComplete() {}
};

class EyeShadePaint : public FacePainter {
public:
    static inline Handle<EyeShadePaint> Instance;
    void Awake() override;
    void OnEnable() override;
    void ClearTexture();
    int halfAt(int x, int y, int width) const override;
    static void bind(Binder<EyeShadePaint>& b);

private:
    bool m_cleared = false;
};

class MakeupPaint : public FacePainter {
public:
    static inline Handle<MakeupPaint> Instance;
    void Awake() override;
    int halfAt(int x, int y, int width) const override;
    static void bind(Binder<MakeupPaint>& b);

protected:
    void beforeComplete() override;
};

class BlushPaint : public FacePainter {
public:
    static inline Handle<BlushPaint> Instance;
    void Awake() override;
    void ClearTexture();
    int halfAt(int x, int y, int width) const override;
    static void bind(Binder<BlushPaint>& b);
};

}  // namespace zentle
