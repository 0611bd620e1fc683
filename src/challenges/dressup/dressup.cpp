// The dress-up controller: set-up, category bar, camera framing, side panel, coins, pop-up menu,
// and the wardrobe: items cross-faded onto the figure's slots and counted on the progress bar.
#include "challenges/dressup/dressup.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_source.h"
#include "level/transition_effect.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/world/sprite_renderer.h"
#include "services/sounds_manager.h"
#include "services/toast.h"
#include "state/global_values.h"
#include "state/purchases.h"

namespace zentle {

namespace {

/// Lock lists written at every start: one "0" (unlocked) per item of categories 0 .. 8.
constexpr int kLockEntries[9] = {6, 4, 4, 5, 5, 5, 6, 5, 4};

// Replaces the whole colour with white at the given alpha, so a tint set elsewhere is lost. A
// sprite renderer takes precedence over an image, and a null object is ignored, which lets the
// fades pass on missing layers unchecked.
void setAlpha(Object* o, float a) {
    if (!o) return;
    if (auto* sr = o->get<SpriteRenderer>()) sr->color = {1, 1, 1, a};
    else if (auto* img = o->get<Image>()) img->color = {1, 1, 1, a};
}

// A missing object, or one with neither kind of picture, reads as 0. OutfitFadeOut relies on this:
// an absent layer counts as invisible and the choice falls to the next one.
float alphaOf(Object* o) {
    if (!o) return 0;
    if (auto* sr = o->get<SpriteRenderer>()) return sr->color.a;
    if (auto* img = o->get<Image>()) return img->color.a;
    return 0;
}

std::shared_ptr<Sprite> spriteOf(Object* o) {
    if (!o) return nullptr;
    if (auto* sr = o->get<SpriteRenderer>()) return sr->sprite;
    if (auto* img = o->get<Image>()) return img->sprite;
    return nullptr;
}

void setSprite(Object* o, std::shared_ptr<Sprite> s) {
    if (!o) return;
    if (auto* sr = o->get<SpriteRenderer>()) sr->sprite = std::move(s);
    else if (auto* img = o->get<Image>()) img->sprite = std::move(s);
}

// Switches on both kinds of picture if the object has them, where the helpers above stop at the
// first one found.
void enableRenderer(Object* o) {
    if (!o) return;
    if (auto* sr = o->get<SpriteRenderer>()) sr->setEnabled(true);
    if (auto* img = o->get<Image>()) img->setEnabled(true);
}

// Null passes through, so nested calls can walk down the hierarchy and be checked once at the end.
Object* child(Object* o, size_t i) { return o ? o->child(i) : nullptr; }

// Empty text gives no entries at all, while "0,0" gives two and "0," gives two with the second one
// empty.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> entries;
    size_t start = 0;
    while (!text.empty()) {
        size_t comma = text.find(',', start);
        // After a trailing comma start equals the text's length, which substr still accepts and
        // answers with an empty string.
        entries.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return entries;
}

// HidePopUpManu closes its menu by shrinking it to nothing and leaves it active, so being active
// is not enough to count as open.
bool isOpenPanel(Object* o) { return o && o->activeInHierarchy() && o->localScale().x > 0.01f; }

}  // namespace

// --- Set-up ---------------------------------------------------------------------------------------

void Dressup::Awake() {
    UpdateCoinCounter();
    instance.reset(this);
}

void Dressup::Start() { findSlots(); }

void Dressup::findSlots() {
    // The hand-over comes while the scene is still loading, when a tag search may not see the
    // scene yet: what is missing then is looked up again once the scene runs.
    Engine& e = Engine::get();
    auto find = [&](Ref<Object>& slot, const char* tag) {
        // A slot that already has its object is kept, so the function can run again from OnDressUp
        // without undoing the bound fields or an earlier lookup.
        if (!slot) slot.reset(e.findWithTag(tag));
    };
    find(modelDress, "ModelDress");
    find(hair, "Hair");
    find(shoes, "Shoes");
    find(bracelates, "Bracelate");
    find(necklesS, "Neckless");
    find(glasses, "Glasses");
    find(bag, "Bag");
    find(popUpManu, "PopUpManu");
}

// The label is the first grandchild of CoinCounter. If it is not found, the text remembered from
// an earlier call goes on being used.
void Dressup::UpdateCoinCounter() {
    Object* label = child(child(CoinCounter.get(), 0), 0);
    if (auto* t = label ? label->get<Text>() : nullptr) AvailableCoins.reset(t);
    if (AvailableCoins) AvailableCoins->text = std::to_string(GlobalValues::Coins());
}

void Dressup::OnDressUp() {
    // The lists are written on each call, before the isLoaded check, while the rest of the set-up
    // runs once. Category 1, with four items, gets "0,0,0,0".
    for (int c = 0; c < 9; ++c) {
        std::string list;
        for (int i = 0; i < kLockEntries[c]; ++i) list += i ? ",0" : "0";
        Prefs::setString(std::to_string(c), list);
    }
    if (isLoaded) return;
    findSlots();
    if (lowerBar) lowerBar->setActive(true);
    // Reads the lists written at the top of this function, so it has to come after them.
    CheckToUnlockItems();
    if (Progress_bar.size() > 1 && Progress_bar[0] && Progress_bar[1])
        tween::move(Progress_bar[0].get(), Progress_bar[1]->position(), 2).ease("easeOutExpo");
    isLoaded = true;
    Log::line("Dress UP");
}

// Hides locks in two passes, first from the comma lists and then from the stored purchases. An
// item's lock is its first child. An item beyond the end of its list, or with an entry other than
// "0", keeps its lock unless it was bought.
void Dressup::CheckToUnlockItems() {
    for (int c = 0; c < 9; ++c) {
        const std::vector<std::string> entries = splitAtCommas(Prefs::getString(std::to_string(c), ""));
        Object* list = itemList(c);
        const size_t n = list ? list->childCount() : 0;
        for (size_t i = 0; i < n; ++i)
            if (i < entries.size() && entries[i] == "0")
                if (Object* lock = list->child(i)->child(0)) lock->setActive(false);
    }
    // What was bought on an earlier visit stays open, whichever list it is in (the backdrops too).
    for (int c = 0; c < 10; ++c) {
        // The tenth list, index 9, has no entry in kLockEntries, so only purchases open items in
        // it here.
        Object* list = itemList(c);
        if (!list) continue;
        for (int i : boughtItems(boughtKey(c)))
            if (Object* lock = child(list->child((size_t)i), 0)) lock->setActive(false);
    }
}

// The second entry of sidePanel is the panel itself, whose first child holds one list per category
// in category order. A negative category gives null, as does a missing panel.
Object* Dressup::itemList(int c) const {
    Object* panel = sidePanel.size() > 1 ? sidePanel[1].get() : nullptr;
    return c >= 0 ? child(child(panel, 0), (size_t)c) : nullptr;
}

// The buttons sit in groups two levels under the lower bar. They are returned as one flat
// sequence, group after group.
std::vector<Object*> Dressup::categoryButtons() const {
    std::vector<Object*> out;
    Object* groups = child(child(lowerBar.get(), 0), 0);
    if (!groups) return out;
    for (Object* g : groups->children())
        for (Object* b : g->children()) out.push_back(b);
    return out;
}

// --- Category bar, framing, side panel -----------------------------------------------------------

namespace {

// A category button's label keeps its size while the button is pressed down to 0.8: the pressed
// category stays as readable as the others.
void setButtonScale(Object* button, float scale) {
    // The label gets the inverse scale: at 0.8 it is set to 1.25, and 0.8 times 1.25 leaves it at
    // its full size.
    button->setLocalScale({scale, scale, scale});
    for (Object* c : button->children())
        if (c->name == "Label") c->setLocalScale(Vec3{1, 1, 1} * (1 / scale));
}

}  // namespace

void Dressup::CatagorySelection(int category) {
    // Restoring every button first means that the one pressed before does not stay small.
    for (Object* b : categoryButtons()) setButtonScale(b, 1);
    selectedItem = category;
    // The button to shrink comes from the event system and not from the category number, so a call
    // made with nothing selected still opens the list but shrinks no button.
    if (Object* pressed = pressedButton()) setButtonScale(pressed, 0.8f);
    Object* panel = sidePanel.size() > 1 ? sidePanel[1].get() : nullptr;
    // The resting place is read once, before this class has moved the panel. Reading it again
    // later could catch the panel open or in mid-slide, and closing would then send it to the
    // wrong place.
    if (!isSidePanelPosSaved && panel) {
        sidePanelPos = panel->position();
        isSidePanelPosSaved = true;
    }
    // Must be set before frame is called: without a fourth camera frame calls CanCallPanel
    // directly, and that returns at once while the flag is false.
    m_panelOpen = true;
    frame(category, true);
    if (category != 5 && category != 6) Log::line("Side Panel Show");
}

// Every camera moves and zooms to the category's framing; the list comes in once the last
// camera is there.
void Dressup::frame(int category, bool thenPanel) {
    // The values set here serve every category except 5 and 6, and also the -1 that CloseSidePanel
    // passes to return to the wide view.
    float size = 15;
    Vec3 pos{0, -12, -10};
    if (category == 6) {
        size = 5;
        pos = {-2.5f, -7, -10};
    } else if (category == 5) {
        size = 6;
        pos = {0, -2, -10};
    }
    // These names are registered in bind. Each takes the tween's current size and hands it to
    // camSize for the camera of the same index.
    static const char* ops[4] = {"FirstCam", "SecondCam", "ThirdCam", "FourthCam"};
    for (size_t k = 0; k < makeUpCams.size() && k < 4; ++k) {
        Camera* cam = makeUpCams[k].get();
        if (!cam) continue;
        auto t = tween::value(&cam->object(), cam->orthographicSize, size, 0.3f).ease("linear").onUpdate(this, ops[k]);
        // Only the fourth camera's tween carries the follow-up, so the panel is called once and
        // not once per camera.
        if (k == 3 && thenPanel) t.onComplete(this, "CanCallPanel");
        tween::move(&cam->object(), pos, 0.3f).ease("linear");
    }
    // Without a fourth camera no tween would ever call the panel, so it is called straight away.
    if (thenPanel && (makeUpCams.size() < 4 || !makeUpCams[3])) CanCallPanel();
}

void Dressup::CloseSidePanel() {
    if (!m_panelOpen) return;
    // Cleared before the tweens are started, so that a CanCallPanel or SidePanel still arriving
    // finds the panel closed and does nothing.
    m_panelOpen = false;
    for (Object* b : categoryButtons()) setButtonScale(b, 1);
    // The new tweens replace those of a category still coming in, so its list stays out.
    frame(-1, false);
    Object* panel = sidePanel.size() > 1 ? sidePanel[1].get() : nullptr;
    if (panel && isSidePanelPosSaved) tween::move(panel, sidePanelPos, 0.2f).ease("linear");
}

// --- Back ----------------------------------------------------------------------------------------

void Dressup::Update() {
    if (Input::backPressed()) back();
}

// One press closes one layer, tried from the top down: the result screen, the leave question, the
// pop-up menu, the side panel. With none of them open, the press asks whether to leave.
void Dressup::back() {
    // Over the result screen there is nothing of the scene left to close.
    if (TransitionEffect* t = TransitionEffect::instance.get(); t && t->resultShown()) {
        t->GoHome();
        return;
    }
    // The leave question belongs to the make-up controller beside this one.
    if (isOpenPanel(Engine::get().findWithTag("BackPanel"))) {
        object().sendMessage("NoToLeave");
        return;
    }
    if (!popUpManu) popUpManu.reset(Engine::get().findWithTag("PopUpManu"));
    // The limit of 0.5 is stricter than the one in isOpenPanel because the menu shrinks over half
    // a second. From full size it counts as closed after about a quarter of a second, and a second
    // press then goes on to the next layer.
    if (isOpenPanel(popUpManu.get()) && popUpManu->localScale().x > 0.5f) {
        HidePopUpManu();
        return;
    }
    if (m_panelOpen) {
        CloseSidePanel();
        return;
    }
    object().sendMessage("AskToLeave");
}

void Dressup::camSize(int k, float size) {
    if (k < (int)makeUpCams.size() && makeUpCams[k]) makeUpCams[k]->orthographicSize = size;
}
void Dressup::FirstCam(float size) { camSize(0, size); }
void Dressup::SecondCam(float size) { camSize(1, size); }
void Dressup::ThirdCam(float size) { camSize(2, size); }
void Dressup::FourthCam(float size) { camSize(3, size); }

// Both steps of a list's coming in end on a tween's arrival, which may come in the very frame a
// back sent the list away; a list sent away is not called in again.
void Dressup::CanCallPanel() {
    if (!m_panelOpen) return;
    Object* panel = sidePanel.size() > 1 ? sidePanel[1].get() : nullptr;
    if (!panel) return;
    // The panel goes to its resting place first, even when it is already open for another
    // category. SidePanel then swaps the lists there and brings it out again.
    tween::move(panel, sidePanelPos, 0.2f).ease("linear").onComplete(this, "SidePanel");
}

void Dressup::SidePanel() {
    if (!m_panelOpen) return;
    Object* panel = sidePanel.size() > 1 ? sidePanel[1].get() : nullptr;
    Object* scroll = child(panel, 0);
    if (!scroll) return;
    // Hiding all the lists before showing one keeps a single category visible, whichever was open
    // before.
    for (Object* l : scroll->children()) l->setActive(false);
    if (Object* list = itemList(selectedItem)) {
        list->setActive(true);
        // The scroll area has to point at the list now shown, or dragging would move the hidden
        // one.
        if (auto* sr = scroll->get<ScrollRect>()) sr->content.reset(list);
    }
    // A scroll was found, so sidePanel has at least two entries and index 0 can be read. That
    // first entry only marks where the open panel stands.
    if (sidePanel[0]) tween::move(panel, sidePanel[0]->position(), 0.3f).ease("linear");
}

// --- Pop-up menu ---------------------------------------------------------------------------------

void Dressup::HidePopUpManu() {
    if (popUpManu) tween::scale(popUpManu.get(), 0.0f, 0.5f).ease("linear");
}

void Dressup::PixleArt() {
    HidePopUpManu();
    // The pixel-art game opens over the dress-up, which keeps its outfit underneath. A build
    // without it stays here rather than lose the outfit.
    if (SceneManager::buildIndexOf("Pixelart") < 0) {
        Log::line("Dressup: there is no \"Pixelart\" scene in this build.");
        return;
    }
    SceneManager::loadScene("Pixelart", true);
}

void Dressup::WatchAdToUnlockItem() { HidePopUpManu(); }

// A little farther out than the start's framing, so that the figure fits a square of the
// portrait screen's width.
void Dressup::ShowWholeFigure() {
    for (auto& cam : makeUpCams) {
        if (!cam) continue;
        // A framing tween still running would overwrite the size and position set below on its
        // next step, so it is stopped first.
        tween::stopAll(&cam->object());
        cam->orthographicSize = 17.5f;
        cam->object().setPosition({0, -12, -10});
    }
}

void Dressup::HideLowerBar() {
    if (lowerBar) lowerBar->setActive(false);
}

// --- Button operations ---------------------------------------------------------------------------

Object* Dressup::pressedButton() const {
    auto* es = Engine::get().findSystem<EventSystem>();
    return es ? es->currentSelected() : nullptr;
}

template <class F>
void Dressup::select(int n, F&& change, const char* lockedLog) {
    // Works on the button the event system holds as selected, with its first child as the lock. A
    // button whose lock is hidden or absent applies the change free of charge, and so does a call
    // with no button selected.
    Object* button = pressedButton();
    Object* lock = child(button, 0);
    if (!lock || !lock->activeSelf()) {
        change(n);
        return;
    }
    SoundsManager::clickIfAny();
    if (lockedLog) Log::line(lockedLog);
    // Having exactly the price is enough. With fewer coins nothing changes: the item is not put on
    // and no coins are taken.
    if (GlobalValues::Coins() < GlobalValues::Purchasing_price) {
        tooFewCoins();
        return;
    }
    change(n);
    GlobalValues::Coins(GlobalValues::Coins() - GlobalValues::Purchasing_price);
    UpdateCoinCounter();
    // With the lock hidden, the next press on this item takes the free path above.
    lock->setActive(false);
    // The purchase is kept: the item stays open on every later visit.
    if (Object* list = button->parent()) storeBought(boughtKey((int)list->siblingIndex()), n);
}

// The item stays locked; the player sees why: the coin counter shakes and a toast says how
// many coins are missing.
void Dressup::tooFewCoins() {
    // At least 1, since select comes here only when the coins are below the price.
    const int missing = GlobalValues::Purchasing_price - GlobalValues::Coins();
    Toast::Show("You need " + std::to_string(missing) + (missing == 1 ? " more coin" : " more coins") +
                    " for this item.", 1.5f);
    // Two shakes running together would both write the counter's position, so the earlier one is
    // stopped before a new one starts.
    if (m_shake) StopCoroutine(m_shake);
    m_shake = StartCoroutine(ShakeCoins());
}

Routine Dressup::ShakeCoins() {
    Object* counter = CoinCounter.get();
    if (!counter) co_return;
    Handle<Object> h(counter);
    // The home position is taken at the first shake and kept. A shake stopped halfway leaves the
    // counter off its place, and reading the position again would make that offset permanent.
    if (!m_shakeHome) m_shakeHome = counter->localPosition();
    const Vec3 home = *m_shakeHome;
    for (float t = 0; t < 0.45f; t += Time::deltaTime()) {
        // The counter may be destroyed while the routine waits for the next frame, so the handle
        // is checked before each use.
        if (!h) co_return;
        // The swing starts at 14 units and shrinks evenly to nothing: halfway, at 0.225 seconds,
        // it is at most 7. The sine is 0 at the start, so the counter does not jump.
        const float dx = 14 * (1 - t / 0.45f) * std::sin(t * 52);
        h->setLocalPosition({home.x + dx, home.y, home.z});
        co_await wait::nextFrame();
    }
    // The last step of the loop usually leaves a small offset, which this removes.
    if (h) h->setLocalPosition(home);
}

void Dressup::DressSelected(int n) { select(n, [this](int i) { Dress_Change(i); }, "locked Product"); }
void Dressup::TopSelected(int n) { select(n, [this](int i) { Change_Top(i); }, "Child is locked"); }
void Dressup::BottomSelected(int n) { select(n, [this](int i) { Change_Bottom(i); }, nullptr); }
void Dressup::HairSelected(int n) { select(n, [this](int i) { Change_Hair(i); }, nullptr); }
void Dressup::ShoesSelected(int n) { select(n, [this](int i) { Change_Shoes(i); }, nullptr); }
void Dressup::SelectedBracelate(int n) { select(n, [this](int i) { Change_Bracelete(i); }, nullptr); }
void Dressup::SelectedGlasses(int n) { select(n, [this](int i) { Change_Glasses(i); }, nullptr); }
void Dressup::SelectedBag(int n) { select(n, [this](int i) { Change_Bags(i); }, nullptr); }

void Dressup::SelectedNeckless(int n) {
    // With no button, select would find no lock and apply the change directly, so the call ends
    // here.
    if (!pressedButton()) {
        Log::line("No selected object found!");
        return;
    }
    select(n, [this](int i) { ChangeNeckless(i); }, nullptr);
}

// --- Changes -------------------------------------------------------------------------------------

void Dressup::lockList(int n) {
    // Shuts a list while its item fades in, so a second pick cannot start a competing fade on the
    // same slot. The routines call unlockList when they finish. If no button is selected, the list
    // remembered in objParent is used again.
    Object* button = pressedButton();
    if (button && button->parent()) objParent.reset(button->parent());
    if (!objParent) return;
    for (Object* c : objParent->children()) {
        // Resetting every item before enlarging item n leaves one enlarged item in the list.
        c->setLocalScale({SCALE_DEFAULT, SCALE_DEFAULT, SCALE_DEFAULT});
        if (auto* b = c->get<Button>()) b->interactable = false;
    }
    if (Object* c = objParent->child((size_t)n)) c->setLocalScale({SCALE_SELECTED, SCALE_SELECTED, SCALE_SELECTED});
}

void Dressup::unlockList(Object* list) {
    if (!list) return;
    for (Object* c : list->children())
        if (auto* b = c->get<Button>()) b->interactable = true;
}

void Dressup::playItemSound() {
    // The item sound follows the game's sound switch.
    if (GlobalValues::isSound() == 0) return;
    if (auto* src = object().get<AudioSource>()) src->play();
}

void Dressup::lipsAnimation() {
    // The make-up controller on the same camera plays the lips.
    object().sendMessage("LipsAnimationStart");
}

void Dressup::changeSlot(Object* slot, int& selected, int n, float share, const std::string& folder, Fade fade) {
    // -1 means that nothing was chosen yet. A replacement first gives back its share: with the bar
    // at 0.6 and a share of 0.2, it drops to 0.4 and climbs back to 0.6, so changing an item again
    // and again gains nothing.
    if (selected != -1) UnFill_Progress_bar(share);
    Fill_Progress_bar(share);
    selected = n;
    playItemSound();
    auto picture = Sprite::load("Challages_Res/DressUp/" + folder + "/" + std::to_string(n));
    // The slot's first child is an overlay. The new picture fades in there while the slot still
    // shows the old one, and the closing step of the fade moves it into the slot itself.
    setSprite(child(slot, 0), picture);
    // Has to come before the routines below, which take the list to unlock from objParent.
    lockList(n);
    Handle<Object> h(slot);
    if (fade == Fade::TwoPart) {
        // The overlay is fully in after about half a second, while the old picture takes a full
        // second to go. With the cross-fade both take one second.
        StartCoroutine(FadeIn(Handle<Object>(child(slot, 0)), 2));
        StartCoroutine(FadeOutSwap(h, slot == shoes.get()));
    } else {
        StartCoroutine(CrossFade(h, false));
    }
    lipsAnimation();
}

// Hair, shoes, glasses, bag and necklace count 0.2 each and fill the bar between them, so it can
// be full without a choice in every slot.
void Dressup::Change_Hair(int n) { changeSlot(hair.get(), selected_hairs, n, 0.2f, "Hairs", Fade::TwoPart); }
void Dressup::Change_Shoes(int n) { changeSlot(shoes.get(), selected_shoe, n, 0.2f, "Shoes", Fade::TwoPart); }
void Dressup::Change_Bracelete(int n) { changeSlot(bracelates.get(), selected_bracelate, n, 0.1f, "Bracelate", Fade::Cross); }
void Dressup::Change_Glasses(int n) { changeSlot(glasses.get(), selected_glassez, n, 0.2f, "Glasses", Fade::Cross); }
void Dressup::Change_Bags(int n) { changeSlot(bag.get(), selected_bags, n, 0.2f, "Bags", Fade::Cross); }

void Dressup::ChangeNeckless(int n) {
    if (selectedNeckless != -1) UnFill_Progress_bar(0.2f);
    Fill_Progress_bar(0.2f);
    selectedNeckless = n;
    playItemSound();
    if (!necklesS) {
        Log::line("Necklace object (necklesS) is missing!");
        return;
    }
    auto picture = Sprite::load("Challages_Res/DressUp/Necklace/" + std::to_string(n));
    // If the picture is missing, the overlay keeps the one it had, and the fade still runs and
    // unlocks the list at its end.
    if (!picture) Log::line("Necklace sprite not found: " + std::to_string(n));
    else setSprite(child(necklesS.get(), 0), picture);
    Object* button = pressedButton();
    if (!button || !button->parent()) {
        Log::line("Object parent is missing!");
        return;
    }
    lockList(n);
    StartCoroutine(CrossFade(Handle<Object>(necklesS.get()), false));
    lipsAnimation();
}

void Dressup::SelectedEarRings(int n) {
    if (selected_earRing != -1) UnFill_Progress_bar(0.15f);
    Fill_Progress_bar(0.15f);
    selected_earRing = n;
    playItemSound();
    // This slot takes its pictures from the Backgrounds folder and, unlike changeSlot, starts no
    // lips animation.
    setSprite(child(earRings.get(), 0), Sprite::load("Challages_Res/DressUp/Backgrounds/" + std::to_string(n)));
    lockList(n);
    StartCoroutine(CrossFade(Handle<Object>(earRings.get()), true));
}

void Dressup::Dress_Change(int n) { changeOutfit(Outfit::Dress, n); }
void Dressup::Change_Top(int n) { changeOutfit(Outfit::Top, n); }
void Dressup::Change_Bottom(int n) { changeOutfit(Outfit::Bottom, n); }

// A dress and the separate pieces exclude each other: choosing a dress forgets top and bottom, and
// choosing either piece forgets the dress. The model's children are the bottom at 0, the dress at
// 1 and the top at 2.
void Dressup::changeOutfit(Outfit kind, int n) {
    float share = 0.15f;
    std::string folder;
    Object* slot = nullptr;
    switch (kind) {
    case Outfit::Dress:
        share = 0.2f;
        folder = "Dresses";
        slot = child(modelDress.get(), 1);
        if (selected_dress != -1) {
            UnFill_Progress_bar(0.2f);
        } else if (selected_top != -1) {
            // A top and a bottom worn together count 0.15 each, so a dress replacing both takes
            // 0.3 off before adding its own 0.2.
            UnFill_Progress_bar(selected_bottom != -1 ? 0.3f : 0.15f);
        } else if (selected_bottom != -1) {
            UnFill_Progress_bar(0.15f);
        }
        if (selected_dress == -1) selected_top = selected_bottom = -1;
        selected_dress = n;
        break;
    case Outfit::Top:
    case Outfit::Bottom: {
        const bool top = kind == Outfit::Top;
        folder = top ? "Tops" : "Bottoms";
        slot = child(modelDress.get(), top ? 2 : 0);
        // A reference, so that the assignment below updates the member for whichever piece was
        // chosen.
        int& mine = top ? selected_top : selected_bottom;
        if (mine != -1) {
            UnFill_Progress_bar(0.15f);
        } else if (selected_dress != -1) {
            // The first piece after a dress gives back the dress's 0.2 and adds 0.15, so the bar
            // ends 0.05 lower until the other piece is chosen.
            UnFill_Progress_bar(0.2f);
            selected_dress = -1;
        }
        mine = n;
        break;
    }
    }
    Fill_Progress_bar(share);
    playItemSound();
    setSprite(child(slot, 0), Sprite::load("Challages_Res/DressUp/" + folder + "/" + std::to_string(n)));
    lockList(n);
    // The two routines share the work: this one brings the overlays in within half a second, and
    // the next fades the old clothes for a full second and then makes the final swap.
    StartCoroutine(OutfitFadeIn(kind));
    StartCoroutine(OutfitFadeOut(kind));
    lipsAnimation();
}

// --- Progress bar --------------------------------------------------------------------------------

float Dressup::progress() const {
    Object* fill = Progress_bar.empty() ? nullptr : child(Progress_bar[0].get(), 0);
    auto* img = fill ? fill->get<Image>() : nullptr;
    return img ? img->fillAmount() : 0;
}

void Dressup::UnFill_Progress_bar(float share) {
    Object* fill = Progress_bar.empty() ? nullptr : child(Progress_bar[0].get(), 0);
    // Takes the share off at once, while filling is spread over several steps. The bar stops at 0.
    if (auto* img = fill ? fill->get<Image>() : nullptr) img->setFillAmount(std::max(0.0f, img->fillAmount() - share));
}

void Dressup::Fill_Progress_bar(float share) { StartCoroutine(FillRoutine(share)); }

Routine Dressup::FillRoutine(float share) {
    Object* fill = Progress_bar.empty() ? nullptr : child(Progress_bar[0].get(), 0);
    auto* img = fill ? fill->get<Image>() : nullptr;
    if (!img) co_return;
    for (int k = 0; k < 5; ++k) {
        // Each step adds to the bar's current amount instead of heading for a fixed target, so
        // fills that overlap, or an unfill in between, add up correctly. A share of 0.2 becomes
        // five steps of 0.04 over about a quarter of a second.
        img->setFillAmount(std::clamp(img->fillAmount() + share / 5, 0.0f, 1.0f));
        co_await wait::seconds(0.05f);
    }
    // Checked once, after the last step. The message goes out again whenever a later fill also
    // ends with a full bar.
    if (img->fillAmount() >= 1)
        object().sendMessage("ShowClick");
}

// --- Fades ---------------------------------------------------------------------------------------

Routine Dressup::CrossFade(Handle<Object> slot, bool isBackground) {
    // The list this change locked: another list may have been changed since.
    Handle<Object> list(objParent.get());
    Object* cur = slot.get();
    if (!cur) co_return;
    float a = 0;
    while (a < 1) {
        // The slot is looked up through its handle on every frame, since it may be destroyed
        // during the wait.
        setAlpha(slot.get(), 1 - a);
        setAlpha(child(slot.get(), 0), a);
        co_await wait::nextFrame();
        a += Time::deltaTime();
    }
    cur = slot.get();
    if (!cur) co_return;
    enableRenderer(cur);
    (void)isBackground;
    // The slot takes over the overlay's picture and the overlay is hidden in the same frame, so
    // nothing jumps on the screen and the overlay is free for the next change.
    setSprite(cur, spriteOf(child(cur, 0)));
    setAlpha(cur, 1);
    setAlpha(child(cur, 0), 0);
    unlockList(list.get());
}

// Ends without setting the alpha to exactly 1. For hair and shoes the layer stays nearly opaque
// until FadeOutSwap hides it.
Routine Dressup::FadeIn(Handle<Object> layer, float speed) {
    float a = 0;
    while (a < 1) {
        setAlpha(layer.get(), a);
        co_await wait::nextFrame();
        a += speed * Time::deltaTime();
    }
}

Routine Dressup::FadeOutSwap(Handle<Object> slot, bool withRenderer) {
    // The list this change locked: another list may have been changed since.
    Handle<Object> list(objParent.get());
    float a = 1;
    while (a > 0) {
        setAlpha(slot.get(), a);
        co_await wait::nextFrame();
        a -= Time::deltaTime();
    }
    Object* cur = slot.get();
    if (!cur) co_return;
    // Requested for the shoes only; changeSlot decides this by comparing the slot.
    if (withRenderer) enableRenderer(cur);
    setSprite(cur, spriteOf(child(cur, 0)));
    setAlpha(cur, 1);
    setAlpha(child(cur, 0), 0);
    unlockList(list.get());
}

Routine Dressup::OutfitFadeIn(Outfit kind) {
    Object* S = modelDress.get();
    Object* B = child(S, 0);
    Object* D = child(S, 1);
    Object* T = child(S, 2);
    float a = 0;
    while (a < 1) {
        if (kind == Outfit::Dress) setAlpha(child(D, 0), a);
        // After a dress both pieces have to return, so the bottom's overlay comes in together with
        // the new top. A new bottom brings in the top in the same way.
        if (kind == Outfit::Top) {
            setAlpha(child(T, 0), a);
            setAlpha(child(B, 0), a);
        }
        if (kind == Outfit::Bottom) {
            setAlpha(child(B, 0), a);
            setAlpha(child(T, 0), a);
        }
        co_await wait::nextFrame();
        a += 2 * Time::deltaTime();
    }
    // The partner piece comes back as the slot's own picture.
    Object* partner = kind == Outfit::Top ? B : kind == Outfit::Bottom ? T : nullptr;
    // A dress has no partner. For a piece this runs after about half a second, while the other
    // routine is still fading the old clothes; that one does not touch the partner's layer.
    if (partner) {
        setSprite(partner, spriteOf(child(partner, 0)));
        setAlpha(partner, 1);
        setAlpha(child(partner, 0), 0);
    }
}

Routine Dressup::OutfitFadeOut(Outfit kind) {
    // The list this change locked: another list may have been changed since.
    Handle<Object> list(objParent.get());
    Object* S = modelDress.get();
    Object* B = child(S, 0);
    Object* D = child(S, 1);
    Object* T = child(S, 2);
    float a = 1;
    while (a > 0) {
        // The layer to fade is chosen afresh on each frame by what is still visible, starting with
        // the model's own picture. Once a layer is at 0.1 or less, the remaining steps go to the
        // next choice. For a top over a dress, the dress fades to about 0.1 and the top's slot
        // gets the last few values.
        if (alphaOf(S) > 0.1f) {
            setAlpha(S, a);
        } else if (kind == Outfit::Top) {
            setAlpha(alphaOf(D) > 0.1f ? D : T, a);
        } else if (kind == Outfit::Bottom) {
            setAlpha(alphaOf(D) > 0.1f ? D : B, a);
        } else if (alphaOf(B) > 0.1f) {
            // The bottom's alpha stands for the pair here, and both pieces fade together when a
            // dress replaces them.
            setAlpha(B, a);
            setAlpha(T, a);
        } else {
            setAlpha(D, a);
        }
        co_await wait::nextFrame();
        a -= Time::deltaTime();
    }
    Object* mine = kind == Outfit::Dress ? D : kind == Outfit::Top ? T : B;
    // The loop may stop with faint remains on several layers, so the end state is set outright:
    // the model's own picture and the clothes that were replaced are hidden, whichever branch ran.
    setAlpha(S, 0);
    if (kind == Outfit::Dress) {
        setAlpha(B, 0);
        setAlpha(T, 0);
    } else {
        setAlpha(D, 0);
    }
    // The chosen layer shows the new picture itself from here on, and its overlay is emptied for
    // the next change.
    setSprite(mine, spriteOf(child(mine, 0)));
    setAlpha(mine, 1);
    setAlpha(child(mine, 0), 0);
    unlockList(list.get());
}

// --- Registry ------------------------------------------------------------------------------------

void Dressup::bind(Binder<Dressup>& b) {
    // The tweens in this class call back by these strings, such as "FirstCam", "CanCallPanel" and
    // "SidePanel", so renaming an operation means changing its name here and where the tween is
    // started.
    b.field("lowerBar", &Dressup::lowerBar)
        .field("sidePanel", &Dressup::sidePanel)
        .field("modelDress", &Dressup::modelDress)
        .field("hair", &Dressup::hair)
        .field("shoes", &Dressup::shoes)
        .field("bracelates", &Dressup::bracelates)
        .field("necklesS", &Dressup::necklesS)
        .field("earRings", &Dressup::earRings)
        .field("bag", &Dressup::bag)
        .field("glasses", &Dressup::glasses)
        .field("popUpManu", &Dressup::popUpManu)
        .field("makeUpCams", &Dressup::makeUpCams)
        .field("Progress_bar", &Dressup::Progress_bar)
        .field("CoinCounter", &Dressup::CoinCounter)
        .op("OnDressUp", &Dressup::OnDressUp)
        .op("UpdateCoinCounter", &Dressup::UpdateCoinCounter)
        .op("CatagorySelection", &Dressup::CatagorySelection)
        .op("PixleArt", &Dressup::PixleArt)
        .op("WatchAdToUnlockItem", &Dressup::WatchAdToUnlockItem)
        .op("HidePopUpManu", &Dressup::HidePopUpManu)
        .op("ShowWholeFigure", &Dressup::ShowWholeFigure)
        .op("HideLowerBar", &Dressup::HideLowerBar)
        .op("DressSelected", &Dressup::DressSelected)
        .op("TopSelected", &Dressup::TopSelected)
        .op("BottomSelected", &Dressup::BottomSelected)
        .op("HairSelected", &Dressup::HairSelected)
        .op("ShoesSelected", &Dressup::ShoesSelected)
        .op("SelectedBracelate", &Dressup::SelectedBracelate)
        .op("SelectedNeckless", &Dressup::SelectedNeckless)
        .op("SelectedEarRings", &Dressup::SelectedEarRings)
        .op("SelectedGlasses", &Dressup::SelectedGlasses)
        .op("SelectedBag", &Dressup::SelectedBag)
        .op("Dress_Change", &Dressup::Dress_Change)
        .op("Change_Top", &Dressup::Change_Top)
        .op("Change_Bottom", &Dressup::Change_Bottom)
        .op("Change_Hair", &Dressup::Change_Hair)
        .op("Change_Shoes", &Dressup::Change_Shoes)
        .op("Change_Bracelete", &Dressup::Change_Bracelete)
        .op("ChangeNeckless", &Dressup::ChangeNeckless)
        .op("Change_Glasses", &Dressup::Change_Glasses)
        .op("Change_Bags", &Dressup::Change_Bags)
        .op("Fill_Progress_bar", &Dressup::Fill_Progress_bar)
        .op("UnFill_Progress_bar", &Dressup::UnFill_Progress_bar)
        .op("FirstCam", &Dressup::FirstCam)
        .op("SecondCam", &Dressup::SecondCam)
        .op("ThirdCam", &Dressup::ThirdCam)
        .op("FourthCam", &Dressup::FourthCam)
        .op("CanCallPanel", &Dressup::CanCallPanel)
        .op("CloseSidePanel", &Dressup::CloseSidePanel)
        .op("SidePanel", &Dressup::SidePanel);
}

ZENTLE_COMPONENT(Dressup)

}  // namespace zentle
