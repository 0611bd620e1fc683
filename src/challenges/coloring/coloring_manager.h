#pragma once
// ColoringManager: the colouring scene's user interface. Turns button presses into settings of the
// paint canvas (tool, colour, texture, stamp, pattern), keeps the palette and the player's own
// swatch colours ("UserColor" + k), runs the two tutorials, the zoom mode, clearing, sharing and
// the camera reset, and ends the challenge through the result screen.
//
// Layout it relies on: tool t is child t of `brushes` (child 0 of a tool button is its lock mark);
// swatch k is child k of `colors` (an Image whose colour is the swatch's), swatch 0 is the random
// swatch; stamp and pattern buttons are the children of `stickers` and `patterns`; fill texture t
// is child t of `FloodFillTypesMenu` (child 0 its lock mark, child 1 the ring that marks the
// active fill). The pressed button is the event system's selected object.
//
// A tool bought with coins is stored as "ColoringTool" + t = 1 and stays open on later visits;
// the glitter brush and the glitter fill are one purchase.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zentle {

class Pigmora;
class TransitionEffect;
class ColorPicker;

class ColoringManager : public Component {
public:
    static inline Handle<ColoringManager> instance;
    /// The scene's own colours of swatches 1 .. n-1, recorded once per run of the app.
    static inline std::vector<Color> default_colors;
    static inline bool run = false;

    Ref<TransitionEffect> _TransInstance;
    bool canResetCamera = true;
    bool previousCameraStatus = false;
    int stickerIdentifer = 0, patternIdentifer = 0;
    std::string activeScene;
    int selectedBucket = 2;
    float learnCameraYpos = -150;
    int zoomer = 500;
    int brushIdentifier = 0;
    int colorIdentifier = 1;

    Ref<Transform> brushes, colors, stickers, patterns;
    Ref<Transform> meshDrawingCanvas;
    Ref<Transform> colorPalletePanel, confirmationPanel, leavePanel;
    Ref<Transform> colorTutorial, hand, tutorial;
    /// The colour tip's bubble and its tail: the tail goes under the swatch, the bubble along.
    Ref<Transform> tipBubble, tipTail;
    Ref<Button> checkMark;
    Ref<Image> currentColor, perviousColor, ColorPalleteColor;
    Ref<Transform> topIconList, bottomIconList, slider, back_Panel_Button;
    Ref<Transform> FloodFillTypesMenu;
    Ref<Image> zoomIcon, undoButton, redoButton;
    Color zoomEnableColor{1, 1, 1, 1};
    Color zoomDisableColor{1, 1, 1, 0.35f};
    Ref<ColorPicker> colorpicker;
    Ref<Transform> CoinCounter;
    Ref<Text> AvailableCoins;
    Vec3 scale{1, 1, 1};
    /// The track this scene plays.
    std::string music = "Sounds/BG";

    /// A colour as the canvas's four bytes.
    static Color32 toBytes(const Color& c);
    /// Stored text of a colour: red, green and blue joined by "," (a point as decimal separator).
    static std::string colorText(const Color& c);
    static bool parseColorText(const std::string& text, Color& out);

    // Tools.
    void brushSelection(int texture);
    void selectDrawMode();
    void toggleFloodFillTypesMenu();
    void SelectBucket(int texture);
    // Palette.
    void colorSelection();
    void selectRandomColor();
    void stickerSelection();
    void patternSelection();
    void yes();
    void no();
    void default_color_set();
    void changeColor(Color c);
    void currentcolor();
    // History, zoom, panels.
    void unDo();
    void reDo();
    void enableUndo();
    void disableUndo();
    void enableRedo();
    void disableRedo();
    void enableZoom();
    void disableZoom();
    /// The zoom button: on, or off with the current tool shown as chosen again.
    void toggleZoom();
    void showConfirmationPanel();
    void hideConfirmationPanel();
    void clearImage();
    void resetCamera();
    void changeOrthographicSize(float size);
    void yesYoucanResetCamera();
    void done();
    void panelBack();
    void hideIcons();
    void showIcons();
    void share();
    void showLeavePanel();
    void saveImagetoPrsistentPath();
    /// Writes the picture into the works folder (and "LastEdited") unless it is unchanged since
    /// it was last kept, or nothing has been painted.
    void keepWork();
    void noSave();
    void downloadImageToGallery();
    void hideTutorial();
    void onDontAskAgainClick();
    void hideColorSelectionTutorial();
    void showColorSelectionTutorail();

    /// A panel of the book is open (the tutorials, the colour panel, the clearing and leaving
    /// questions): the picture takes no paint, whatever else turned painting on meanwhile.
    bool panelOpen() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    static void bind(Binder<ColoringManager>& b);

private:
    Pigmora* canvas() const;
    Object* pressed() const;
    Color swatchColor(int k) const;
    void setSwatchColor(int k, Color c);
    void paletteSetup();
    void highlightBrush(Object* button);
    void resetPerviousBrush();
    void selectCurrentBrush(int texture, Object* button);
    void showPalette(bool swatches, bool frame, bool stickersOn, bool patternsOn);
    void closeFillMenuIfOpen();
    void backToTheTool();
    void raiseToolInUse();
    void openColorPallete();
    void openPanelAction();
    void closePanelAction();
    void refreshCoins();
    static bool isLocked(const Object* button);
    /// Stored purchase of tool t (int 1 = bought with coins).
    static std::string purchaseKey(int tool);
    void openPurchase(int tool);
    void buy(int tool);
    void markActiveFill();
    void setSwatchButtonsInteractable(bool on, int except);
    void placeTip();
    Routine animateFillMenu(bool open);
    RoutineHandle m_fillMenu;
    bool m_fillMenuRunning = false;
    bool m_leaveOverPanel = false;  // the leave panel opened over another panel
    bool m_multiTouchBefore = true; // the second finger's state when the book opened
    uint64_t m_keptChange = 0;      // the canvas's change count when the work was last kept
};

}  // namespace zentle
