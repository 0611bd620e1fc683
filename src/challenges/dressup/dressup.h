#pragma once
// The dress-up challenge: a full figure dressed from ten kinds of item picked in a side panel.
// Picking a category frames the matching part of the figure with the scene's cameras and slides
// the side panel out and in with that category's items; picking an item cross-fades it onto its
// slot of the figure and counts it on the progress bar. When the bar is full the tick pops up.
//
// Dressup sits on the main camera beside MakeUp, which runs the scene's start-up, owns the tick
// and plays the lips animation after each change. Nothing of the outfit is stored; what the
// player buys with coins is ("DressUpBought" + category: the bought item numbers, "1,4"), and it
// stays open on every later visit.
//
// Back closes the topmost open thing first: the leave question (the make-up controller's), the
// intro card, the side panel; with none open it asks before leaving.
//
// Layout the controller relies on (scene data):
// - lowerBar: child 0's child 0 holds groups of category buttons (the groups' children).
// - sidePanel: [0] the panel's shown position, [1] the panel; its child 0 is a scroll view whose
//   child c is the item list of category c. Item i of a list is child i; its child 0 the lock mark.
// - Slots (found by tag): every slot shows its current item itself and loads the next one into
//   its child 0 before fading it in. The outfit root ("ModelDress") shows the starting outfit;
//   its children 0, 1, 2 are the bottom, dress and top slots.
// - Progress_bar: [0] the bar (child 0: the fill image), [1] its shown position.
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui/text.h"
#include "platform/world/camera.h"

namespace zentle {

class Dressup : public Component {
public:
    static inline Handle<Dressup> instance;
    static constexpr float SCALE_SELECTED = 0.85f;
    static constexpr float SCALE_DEFAULT = 1.0f;

    Ref<Object> lowerBar;
    std::vector<Ref<Object>> sidePanel;
    Ref<Object> modelDress, hair, shoes, bracelates, necklesS, earRings, bag, glasses;
    Ref<Object> popUpManu;
    int selectedItem = 0;
    Vec3 sidePanelPos{0, 0, 0};
    bool isSidePanelPosSaved = false;
    bool isLoaded = false;
    std::vector<Ref<Camera>> makeUpCams;
    std::vector<Ref<Object>> Progress_bar;
    Ref<Object> CoinCounter;
    Ref<Text> AvailableCoins;
    /// Key of the stored purchases of category c, beside its lock list "c".
    static std::string boughtKey(int c) { return "DressUpBought" + std::to_string(c); }
    Ref<Object> objParent;
    int selected_dress = -1, selected_top = -1, selected_bottom = -1, selected_hairs = -1, selected_shoe = -1,
        selected_bracelate = -1, selectedNeckless = -1, selected_earRing = -1, selected_glassez = -1,
        selected_bags = -1;

    // Called by the make-up controller.
    void OnDressUp();
    void UpdateCoinCounter();

    // Buttons.
    void CatagorySelection(int category);
    void PixleArt();
    void WatchAdToUnlockItem();
    void HidePopUpManu();
    /// The whole figure in view at once, a little farther out than at the start: for the picture
    /// of the finished outfit.
    void ShowWholeFigure();
    void HideLowerBar();
    void DressSelected(int n);
    void TopSelected(int n);
    void BottomSelected(int n);
    void HairSelected(int n);
    void ShoesSelected(int n);
    void SelectedBracelate(int n);
    void SelectedNeckless(int n);
    void SelectedEarRings(int n);
    void SelectedGlasses(int n);
    void SelectedBag(int n);

    // Changes (also callable directly: they skip the lock test).
    void Dress_Change(int n);
    void Change_Top(int n);
    void Change_Bottom(int n);
    void Change_Hair(int n);
    void Change_Shoes(int n);
    void Change_Bracelete(int n);
    void ChangeNeckless(int n);
    void Change_Glasses(int n);
    void Change_Bags(int n);

    void Fill_Progress_bar(float share);
    void UnFill_Progress_bar(float share);
    /// The progress bar's fill amount 0..1.
    float progress() const;

    // Named by tweens.
    void FirstCam(float size);
    void SecondCam(float size);
    void ThirdCam(float size);
    void FourthCam(float size);
    void CanCallPanel();
    void SidePanel();

    /// Slides the side panel out and shows the whole figure again (back with a list open).
    void CloseSidePanel();
    /// A category's list is in or coming in.
    bool sidePanelOpen() const { return m_panelOpen; }

    /// The item list of category c (null when the scene has none).
    Object* itemList(int c) const;
    std::vector<Object*> categoryButtons() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    static void bind(Binder<Dressup>& b);

private:
    enum class Fade { Cross, TwoPart, Outfit };
    enum class Outfit { Dress, Top, Bottom };
    void CheckToUnlockItems();
    void findSlots();
    Object* pressedButton() const;
    /// The lock and coin test of a button operation; true when the item may be applied.
    bool mayApply(Object* button, bool& paid);
    template <class F>
    void select(int n, F&& change, const char* lockedLog);
    void camSize(int k, float size);
    void frame(int category, bool thenPanel);
    void back();
    void tooFewCoins();
    Routine ShakeCoins();
    bool m_panelOpen = false;
    RoutineHandle m_shake;
    std::optional<Vec3> m_shakeHome;  // the counter's place, before any shake moved it
    void lockList(int n);
    void unlockList(Object* list);
    void playItemSound();
    void lipsAnimation();
    void changeSlot(Object* slot, int& selected, int n, float share, const std::string& folder, Fade fade);
    void changeOutfit(Outfit kind, int n);

    Routine FillRoutine(float share);
    Routine CrossFade(Handle<Object> slot, bool isBackground);
    Routine FadeIn(Handle<Object> layer, float speed);
    Routine FadeOutSwap(Handle<Object> slot, bool enableRenderer);
    Routine OutfitFadeIn(Outfit kind);
    Routine OutfitFadeOut(Outfit kind);
};

}  // namespace zentle
