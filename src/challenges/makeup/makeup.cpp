// The make-up controller: start-up, the category bar and item panels, choosing items, the brush
// tray, blinking and the lips, the tick, saving and sharing, the side menu.
#include "challenges/makeup/makeup.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "level/transition_effect.h"
#include "services/sharing.h"
#include "services/sounds_manager.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/idle.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/services/device.h"
#include "platform/services/gallery.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprite_field.h"
#include "platform/ui/text.h"
#include "platform/world/colliders.h"
#include "platform/world/physics2d.h"
#include "platform/world/quad_renderer.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/texture_field.h"
#include "state/global_values.h"
#include "state/purchases.h"

namespace zentle {

namespace {

// Accepts null, so the methods below can pass a scene reference or a child lookup straight in
// without checking it first.
void setActive(Object* o, bool on) {
    if (o) o->setActive(on);
}

void setActiveAll(const std::vector<Ref<Object>>& list, bool on) {
    for (auto& r : list) setActive(r.get(), on);
}

// The painted mascara follows the upper lashes of open eyes: while the lids are down (a blink,
// the eye-shade and blush brushes) it is not drawn, or it would float above the closed eyes.
void showMascara(bool eyesOpen) {
    if (MakeupPaint* m = MakeupPaint::Instance.get())
        if (m->texMR) m->texMR->setEnabled(eyesOpen);
}

// A gallery keeps every picture: each save gets a name of its own, from the time and a number
// that grows past any picture of that name already in the desktop gallery folder.
std::string newPictureName() {
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(when, sizeof when, "%Y-%m-%d %H-%M-%S", &tm);
    // The counter lives as long as the process, so two saves within the same second still get
    // different names, such as one ending in 1 and the next in 2. It starts again from 1 on the
    // next launch; the time in the name and the folder check below cover that case.
    static int number = 0;
    const std::string dir = Device::get().dataDir();
    for (;;) {
        const std::string name = std::string("Zentle Make Up ") + when + " " + std::to_string(++number);
        // The error_code form of exists does not throw: if the folder cannot be read it returns
        // false, and the name is accepted instead of looping on. With an empty data directory the
        // check is skipped altogether and the first name is used.
        std::error_code ec;
        if (dir.empty() || !std::filesystem::exists(std::filesystem::path(dir) / "Gallery" / Gallery::fileNameFor(name), ec))
            return name;
    }
}

/// The sprite an object shows, whichever renderer it has.
std::shared_ptr<Sprite> spriteOf(Object* o) {
    // Image is tried before SpriteRenderer, the same order as in setSpriteOf, so a sprite written
    // to an object that has both is the one read back here.
    if (!o) return nullptr;
    if (auto* img = o->get<Image>()) return img->sprite;
    if (auto* sr = o->get<SpriteRenderer>()) return sr->sprite;
    return nullptr;
}

void setSpriteOf(Object* o, std::shared_ptr<Sprite> s) {
    if (!o) return;
    if (auto* img = o->get<Image>()) img->sprite = s;
    else if (auto* sr = o->get<SpriteRenderer>()) sr->sprite = s;
}

// Copies the whole pixel array, so the two textures must have equal width and height. On a
// mismatch the target keeps its old pixels and only a log line is written; a null on either side
// is skipped without one.
void copyPixels(const std::shared_ptr<Texture>& from, const std::shared_ptr<Texture>& to) {
    if (!from || !to) return;
    if (from->width() != to->width() || from->height() != to->height()) {
        Log::line("MakeUp: texture \"" + from->name + "\" does not match the size of \"" + to->name + "\".");
        return;
    }
    to->setPixels(from->pixels());
    to->apply();
}

template <class T>
T* nth(const std::vector<std::shared_ptr<T>>& list, int i) {
    return i >= 0 && i < (int)list.size() ? list[i].get() : nullptr;
}

// An index outside the list, negative included, gives null. setBrushHead takes that as a reason to
// leave the brush head as it is.
std::shared_ptr<Sprite> nthSprite(const std::vector<std::shared_ptr<Sprite>>& list, int i) {
    return i >= 0 && i < (int)list.size() ? list[i] : nullptr;
}

}  // namespace

// --- Start-up ----------------------------------------------------------------------------------

void MakeUp::Awake() {
    // This component sits on the camera's own object. The raycaster installed at the end of Awake
    // keeps this raw pointer, which is why OnDestroy has to take the raycaster out again.
    Object* cam = &object();
    dressup = false;
    instance.reset(this);
    Effect.reset(TransitionEffect::instance.get());
    if (Effect) Effect->LoadingAnim(1);

    // The reference textures are overwritten with blank pixels before anything is chosen. For the
    // lashes, entry 1 is the source and entry 0 the copy that gets overwritten, so each entry into
    // the scene starts from the same picture.
    copyPixels(transparent, refEyeShadeTex);
    copyPixels(transparent, refBlushTex);
    if (eyeLashesTex.size() >= 2) copyPixels(eyeLashesTex[1], eyeLashesTex[0]);

    SoundsManager* sound = SoundsManager::controller.get();
    AudioSource* music = sound ? sound->backgroundSource.get() : nullptr;
    // The scene's name decides the music, the model's scale and the set-up that runs. The clip has
    // to be set before music->play() further down. Reading sound inside these branches is covered
    // by the check on music, which is non-null only if sound is.
    if (SceneManager::activeSceneName() == "Dress_Up") {
        if (music) music->clip = sound->DressUp;
        if (Model) Model->setLocalScale({0.57f, 0.57f, 1});
        SettingDressUpPanel();
    } else {
        if (music) music->clip = sound->MakeUp;
        if (Model) Model->setLocalScale({0.65f, 0.65f, 1});
        frameMakeUp();
        Unlock_Items();
    }
    setActive(Hint_btn.get(), false);
    showCoins();
    if (music) music->play();

    // Drawn once per visit and shared by every method that restarts the blinking, so the rhythm
    // stays the same after an interruption. Start already reads it, so it must be set in Awake.
    m_blinkEvery = Random::range(3, 4);
    toggleManu.reset(Engine::get().findWithTag("ToggleManu"));
    toast.reset(Engine::get().findWithTag("Toast"));

    // Brushes and lenses are world objects: the finger finds them by their colliders.
    Engine::get().system<EventSystem>().setWorldRaycaster([cam](Vec2 canvasPoint) -> Object* {
        Camera* c = cam->get<Camera>();
        if (!c) return nullptr;
        const Vec3 w = c->screenToWorldPoint({canvasPoint.x, canvasPoint.y, 10});
        Object* best = nullptr;
        for (Collider2D* col : Physics2D::overlapPointAll({w.x, w.y})) {
            Object* o = &col->object();
            auto* bm = o->get<BrushMovement>();
            // Colliders of other objects, and brushes or lenses whose movement is switched off,
            // are passed over, so they can't block a brush lying behind them.
            if (!bm || !bm->isActiveAndEnabled()) continue;
            // The lowest z wins where several overlap: of two brushes at z 1 and z -2, the one at
            // -2 is picked. At equal z the first one found stays.
            if (!best || o->position().z < best->position().z) best = o;
        }
        return best;
    });
}

void MakeUp::Start() {
    // The first blink comes after 7 seconds, the following ones every m_blinkEvery seconds. The
    // method is found by its string, so the name must match one registered in bind.
    InvokeRepeating("BlinkEyeStart", 7, (float)m_blinkEvery);
    Invoke("StartIndication", 1);
}

void MakeUp::Update() {
    // In dress-up mode this controller leaves the back key alone.
    if (Input::backPressed() && !dressup) back();
}

// Each press closes one layer, tested from the topmost down: result screen, leave question, item
// panel, side menu. Only when none of them is open does back ask about leaving. The order of these
// tests is therefore the order in which the layers close.
void MakeUp::back() {
    // Over the result screen there is nothing of the scene left to close.
    if (Effect && Effect->resultShown()) {
        Effect->GoHome();
        return;
    }
    // The question has no open flag; its scale serves as one. The small threshold also catches a
    // press while the panel is still shrinking, so that press does not fall through to the layers
    // below.
    if (leavePanel && leavePanel->localScale().x > 0.01f) {
        NoToLeave();
        return;
    }
    // A brush or a lens in the finger is put down by the finger, not by back.
    if (m_holding) return;
    // An item panel open, or one on its way in after a category tap (its frame may not have
    // begun to grow yet).
    Object* frame = ObjectPanels ? ObjectPanels->parent() : nullptr;
    if (m_itemPanelOpen || (frame && frame->localScale().y > 0.01f) || IsInvoking("SelectedItemPanel")) {
        // SelectedItem opens the panel through a call delayed by 0.4 seconds. If that call were
        // left pending, it would open the frame again just after this press had closed it.
        CancelInvoke("SelectedItemPanel");
        LowerSelectionButton();
        return;
    }
    if (istoggleOpan) {
        closeMenu();
        return;
    }
    AskToLeave();
}

void MakeUp::AskToLeave() {
    if (!leavePanel) {
        Log::line("There is no leave question in the scene: back goes home.");
        Go_Home();
        return;
    }
    SoundsManager::clickIfAny();
    // The shade covers the whole screen from the first frame, so no tap reaches the scene under
    // the question while its card springs in.
    Object* panel = leavePanel.get();
    Object* card = panel->child(0);
    if (!card) {
        tween::scale(panel, 1.0f, 0.6f).ease("spring");
        return;
    }
    // A closing tween from NoToLeave may still be running; it would pull the panel back to zero
    // after the question had been opened again.
    tween::stopAll(panel);
    panel->setLocalScale({1, 1, 1});
    card->setLocalScale({0, 0, 1});
    tween::scale(card, 1.0f, 0.6f).ease("spring");
}

// Only the panel shrinks, and the card inside keeps its own scale. AskToLeave sets both anew each
// time, so nothing needs restoring here.
void MakeUp::NoToLeave() {
    if (leavePanel) tween::scale(leavePanel.get(), 0.0f, 0.25f).ease("linear");
}

void MakeUp::YesToLeave() {
    if (leavePanel) tween::scale(leavePanel.get(), 0.0f, 0.25f).ease("linear");
    Go_Home();
}

void MakeUp::OnDestroy() {
    // Only the controller that currently holds the instance clears it and the raycaster. If
    // another one has taken over by then, its raycaster must survive the end of this one.
    if (instance.get() == this) {
        instance.reset();
        if (auto* es = Engine::get().findSystem<EventSystem>()) es->setWorldRaycaster(nullptr);
    }
}

// The hand-over belongs to the dress-up scene only; anywhere else it does nothing.
void MakeUp::SettingDressUpPanel() {
    if (SceneManager::activeSceneName() != "Dress_Up") return;
    // The return value of the message decides the mode: dressup stays false if nothing took the
    // message, and the rest of the class then behaves as in the make-up scene.
    dressup = object().sendMessage("OnDressUp");
    if (!dressup) Log::line("MakeUp: no dress-up controller on the main camera.");
    makeUpBG = spriteOf(background.get());
}

// The make-up scene's own framing at start: its backdrop, its buttons, the cameras on the face
// and the lenses' plate.
void MakeUp::frameMakeUp() {
    if (makeUpBG) setSpriteOf(background.get(), makeUpBG);
    if (MakeUpButtons) MakeUpButtons->setLocalScale({1, 1, 1});
    for (auto& c : camera) {
        if (!c) continue;
        c->orthographicSize = 5;
        // Only the height is reset; x and z stay as the scene placed them.
        Vec3 p = c->object().position();
        c->object().setPosition({p.x, 0, p.z});
    }
    setActive(eyeBallPlate.get(), true);
}

// An item's lock is its first child, and an inactive lock means the item is open. The first pass
// opens every second item of each panel: 0, 2, 4 are free, while 1, 3, 5 stay locked unless the
// second pass finds them among the purchases.
void MakeUp::Unlock_Items() {
    if (!ObjectPanels) return;
    for (Object* panel : ObjectPanels->children())
        for (size_t i = 0; i < panel->childCount(); i += 2)
            if (Object* lock = panel->child(i)->child(0)) lock->setActive(false);
    // What was bought on an earlier visit stays open.
    for (size_t k = 0; k < ObjectPanels->childCount(); ++k) {
        Object* panel = ObjectPanels->child(k);
        // Purchases are stored as item positions within a panel. A stored position beyond the
        // panel's present number of items is skipped.
        for (int i : boughtItems(boughtKey((int)k))) {
            Object* item = i < (int)panel->childCount() ? panel->child((size_t)i) : nullptr;
            if (Object* lock = item ? item->child(0) : nullptr) lock->setActive(false);
        }
    }
}

// --- Category bar and item panels ----------------------------------------------------------------

std::vector<Object*> MakeUp::categoryButtons() const {
    // The buttons sit two levels below the bar's content, in groups. They are flattened into one
    // list, so callers can scale them all alike; if the bar or its content is absent the list is
    // empty and those loops do nothing.
    std::vector<Object*> out;
    Object* groups = lowerSelectionPanel && lowerSelectionPanel->child(0) ? lowerSelectionPanel->child(0)->child(0) : nullptr;
    if (!groups) return out;
    for (Object* g : groups->children())
        for (Object* b : g->children()) out.push_back(b);
    return out;
}

void MakeUp::SelectedItem(int category) {
    selectedItemPanel = category;
    // Set at once and not when the frame opens, so that back already counts the panel as open
    // during the delay below.
    m_itemPanelOpen = true;
    for (Object* b : categoryButtons()) tween::scale(b, 0.0f, 0.3f).ease("linear");
    // The buttons need 0.3 seconds to shrink, and the panel follows at 0.4, once they are gone.
    // The category travels in selectedItemPanel because a call made by name carries no argument.
    Invoke("SelectedItemPanel", 0.4f);
}

void MakeUp::SelectedItemPanel() {
    if (!ObjectPanels) return;
    // All panels share one frame, so the others are hidden before the chosen one is shown.
    for (Object* p : ObjectPanels->children()) p->setActive(false);
    Object* panel = ObjectPanels->child(selectedItemPanel);
    if (panel) {
        panel->setActive(true);
        // The scroll area has to be pointed at the new panel, or dragging would go on moving the
        // one shown before.
        if (auto* sr = ObjectPanels->get<ScrollRect>()) sr->content.reset(panel);
    }
    if (Object* frame = ObjectPanels->parent()) tween::scaleY(frame, 1, 0.3f).ease("linear");
    if (LowerButton) tween::scale(LowerButton.get(), 1.0f, 0.5f).ease("linear");
}

void MakeUp::LowerSelectionButton() {
    m_itemPanelOpen = false;
    Object* frame = ObjectPanels ? ObjectPanels->parent() : nullptr;
    // Panel does the actual clean-up and normally runs when the frame has finished closing.
    // Without a frame there is no tween to wait for, so it is called directly.
    if (!frame) { Panel(); return; }
    tween::scaleY(frame, 0, 0.3f).ease("linear").onComplete(this, "Panel");
}

void MakeUp::Panel() {
    // The tray is about to leave, so the next choice must bring it in from outside through
    // bringBrush instead of taking the swap path in Brush.
    isBrushCalled = false;
    FacePainter* painters[] = {EyeShadePaint::Instance.get(), MakeupPaint::Instance.get(), BlushPaint::Instance.get()};
    // Only a painter with both its left and right flags set is completed. SelectedPaint clears the
    // two flags at each new choice, so a look with just one side marked is left as the player
    // painted it.
    for (FacePainter* p : painters)
        if (p && p->left && p->right) p->CompleteRemainingPixel();
    for (Object* b : categoryButtons()) tween::scale(b, 1.0f, 0.3f).ease("linear");
    if (LowerButton) tween::scale(LowerButton.get(), 0.0f, 0.5f).ease("linear");
    // brushBase is used by position throughout: entry 0 is the tray, entry 1 marks where it stands
    // when shown, entry 2 where it waits out of use. Each access checks the size first, because a
    // scene may bind fewer entries.
    Object* tray = brushBase.size() > 0 ? brushBase[0].get() : nullptr;
    Object* hidden = brushBase.size() > 2 ? brushBase[2].get() : nullptr;
    if (tray && hidden) {
        tween::move(tray, hidden->position(), 0.3f).ease("linear");
        // Child 3 of the tray is the brushes' resting place, not a brush. The loop leaves out the
        // last child: with four children it runs over 0, 1 and 2.
        Object* anchor = tray->child(3);
        for (size_t i = 0; anchor && i + 1 < tray->childCount(); ++i) {
            Object* brush = tray->child(i);
            // The brushes go home inside the moving tray, so they aim at the anchor's place in
            // the tray. A hidden brush is put there at once: a tween left waiting on it would
            // start, and spoil its next entrance, whenever it is shown again.
            if (!brush->activeInHierarchy()) {
                tween::stopAll(brush);
                brush->setLocalPosition(anchor->localPosition());
                brush->setLocalEulerAngles({0, 0, 0});
                continue;
            }
            tween::moveLocal(brush, anchor->localPosition(), 0.1f).ease("spring").delay(0.2f);
            tween::rotateZ(brush, 0, 0.1f).ease("linear").delay(0.2f);
        }
    }
    if (eyeBallsBase && hidden) tween::move(eyeBallsBase.get(), hidden->position(), 0.3f).ease("linear");
    // That move cuts short a lens case still coming in, whose arrival would have freed the
    // lens buttons: they are freed here instead.
    if (eyeBall) setPanelButtons(eyeBall->parent(), true);
}

// --- Choosing items ------------------------------------------------------------------------------

Object* MakeUp::pressedButton() const {
    // The item buttons call their methods without saying which button was pressed; the event
    // system's current selection supplies it. Null when there is no event system.
    auto* es = Engine::get().findSystem<EventSystem>();
    return es ? es->currentSelected() : nullptr;
}

// True if the item is open already or can be paid for now; nothing is charged here. The balance
// may equal the price: at a price of 200, a player with 200 coins gets the item and one with 199
// does not.
bool MakeUp::chooseItem(Object* button) {
    if (!button) return false;
    Object* lock = button->child(0);
    if (!lock || !lock->activeSelf()) return true;
    return GlobalValues::Coins() >= GlobalValues::Purchasing_price;
}

void MakeUp::choose(Kind kind) {
    Object* button = pressedButton();
    if (!chooseItem(button)) {
        // chooseItem is also false for a null button. Only a real button that cost too much gets
        // the toast and the shake.
        if (button) tooFewCoins();
        return;
    }
    Object* lock = button->child(0);
    // Remembered before the item is applied, since an item that was open already must not be
    // charged again.
    const bool locked = lock && lock->activeSelf();
    switch (kind) {
    case Kind::Lens: SelectedEyeBall(button); break;
    case Kind::Lipstick: SelectedLipstick(button); break;
    default: SelectedPaint(kind, button); break;
    }
    // A locked item is paid for once it is on the face.
    if (locked) {
        GlobalValues::Coins(GlobalValues::Coins() - GlobalValues::Purchasing_price);
        if (dressup) object().sendMessage("UpdateCoinCounter");
        lock->setActive(false);
        showCoins();
        // The purchase is kept: the item stays open on every later visit.
        if (Object* panel = button->parent()) storeBought(boughtKey((int)panel->siblingIndex()), (int)button->siblingIndex());
    }
}

// The item stays locked; the player sees why: the coin counter shakes and the toast says how
// many coins are missing.
void MakeUp::tooFewCoins() {
    SoundsManager::clickIfAny();
    // Reached only when the balance is below the price, so the number is at least 1. With 199 of
    // 200 coins the text reads "1 more coin", with 150 it reads "50 more coins".
    const int missing = GlobalValues::Purchasing_price - GlobalValues::Coins();
    ToastCalled("You need " + std::to_string(missing) + (missing == 1 ? " more coin" : " more coins") + " for this item.");
    // Two shakes running together would both set the position every frame, so the earlier one is
    // stopped first.
    if (m_shake) StopCoroutine(m_shake);
    m_shake = StartCoroutine(ShakeCoins());
}

Routine MakeUp::ShakeCoins() {
    Object* pill = coinText ? coinText->object().parent() : nullptr;
    if (!pill) co_return;
    // The routine waits between frames, and the counter may be destroyed meanwhile. The handle is
    // tested after each wait before the object is touched.
    Handle<Object> h(pill);
    // The pill's place is kept across shakes: a shake cut short by another starts from it too.
    static constexpr float kSeconds = 0.45f;
    if (!m_shakeHomeSet) {
        m_shakeHome = pill->localPosition();
        m_shakeHomeSet = true;
    }
    const Vec3 home = m_shakeHome;
    for (float t = 0; t < kSeconds; t += Time::deltaTime()) {
        if (!h) co_return;
        // The swing starts at 14 units and shrinks evenly to nothing: halfway, at 0.225 seconds,
        // it is 7. The sine passes through about 23 radians in 0.45 seconds, a little under four
        // full swings.
        h->setLocalPosition({home.x + 14 * (1 - t / kSeconds) * std::sin(t * 52), home.y, home.z});
        co_await wait::nextFrame();
    }
    // The loop ends on some frame after the time is up, not exactly at zero swing, so the resting
    // place is set outright.
    if (h) h->setLocalPosition(home);
}

void MakeUp::showCoins() {
    if (coinText) coinText->text = std::to_string(GlobalValues::Coins());
}

// One entry for each kind of item, as the scene's buttons call a method by name and can't pass the
// kind. All of them lead to choose, which holds the shared rules on locks and coins.
void MakeUp::Selected_EyeBall() { choose(Kind::Lens); }
void MakeUp::Selected_Lipstick() { choose(Kind::Lipstick); }
void MakeUp::Selected_EyeShade() { choose(Kind::EyeShade); }
void MakeUp::Selected_EyeLashes() { choose(Kind::Mascara); }
void MakeUp::Selected_Blush() { choose(Kind::Blush); }

// Choosing an item brings the tick to 0.8 of its size; ShowClick is what takes it to full size.
void MakeUp::popTick() {
    if (click) tween::scale(click.get(), Vec3{0.8f, 0.8f, 0.8f}, 1).ease("spring").delay(0.2f);
}

void MakeUp::setPanelButtons(Object* panel, bool interactable) {
    if (!panel) return;
    for (Object* b : panel->children())
        if (auto* btn = b->get<Button>()) btn->interactable = interactable;
}

void MakeUp::SelectedEyeBall(Object* button) {
    popTick();
    // Kept as a member because the rest of the sequence runs from tween callbacks: EyeBalls reads
    // its sprite, and ScalingEyeballs uses it to find the panel again.
    eyeBall.reset(button);
    // The lens buttons stay off until ScalingEyeballs or Panel turns them on, so a second tap
    // can't replace eyeBall while the case is moving. The case first goes to its hidden place, and
    // the picture is changed there.
    setPanelButtons(button->parent(), false);
    Object* hidden = brushBase.size() > 2 ? brushBase[2].get() : nullptr;
    if (eyeBallsBase && hidden)
        tween::move(eyeBallsBase.get(), hidden->position(), 0.3f).ease("linear").onComplete(this, "EyeBalls");
    else
        EyeBalls();
}

void MakeUp::EyeBalls() {
    if (!eyeBallsBase) return;
    auto picture = spriteOf(eyeBall.get());
    // Lens j in the case belongs to eye j of the model. Taking the smaller count keeps the loop
    // inside both lists if the scene has more of one than of the other.
    const size_t n = std::min(eyeBallsBase->childCount(), modelEyeBalls.size());
    for (size_t j = 0; j < n; ++j) {
        Object* lens = eyeBallsBase->child(j);
        if (auto* sr = lens->get<SpriteRenderer>()) {
            sr->sprite = picture;
            // Renderers and colliders are switched on again at every choice, so a lens that was
            // switched off after the previous one can be seen and picked up.
            sr->setEnabled(true);
        }
        if (auto* col = lens->get<Collider2D>()) col->setEnabled(true);
        if (modelEyeBalls[j])
            if (auto* col = modelEyeBalls[j]->get<Collider2D>()) col->setEnabled(true);
    }
    Object* shown = brushBase.size() > 1 ? brushBase[1].get() : nullptr;
    if (shown)
        tween::move(eyeBallsBase.get(), shown->position(), 0.3f).ease("spring").onComplete(this, "ScalingEyeballs");
    else
        ScalingEyeballs();
}

void MakeUp::ScalingEyeballs() {
    if (eyeBallsBase) {
        const size_t n = std::min(eyeBallsBase->childCount(), modelEyeBalls.size());
        for (size_t j = 0; j < n; ++j)
            tween::scale(eyeBallsBase->child(j), 1.1f, 1).ease("linear").loop(LoopType::PingPong);
    }
    // End of the lens sequence: the buttons that SelectedEyeBall switched off can be pressed
    // again.
    if (eyeBall) setPanelButtons(eyeBall->parent(), true);
}

// --- Lipstick ------------------------------------------------------------------------------------

Object* MakeUp::lipsChild(int i) const { return modelLips ? modelLips->child(i) : nullptr; }

// Shows exactly one of the three lip poses. An index outside 0 to 2 would hide all of them.
void MakeUp::showLips(int i) {
    for (int k = 0; k < 3; ++k) setActive(lipsChild(k), k == i);
}

// Both a lip animation waiting to start and one already running would switch poses during the
// colour change, so both are ended before pose 1 is shown.
void MakeUp::UsingLipstick() {
    CancelInvoke("LipsAnimationStart");
    if (m_lipsAnim) StopCoroutine(m_lipsAnim);
    showLips(1);
}

void MakeUp::SelectedLipstick(Object* button) {
    popTick();
    // Button i uses three pictures, 12 numbers apart: button 3 puts picture 3 on pose 0, picture
    // 15 on pose 2 and picture 27 on the overlay of pose 1. The scheme holds for buttons 0 to 11;
    // a button 12 would begin to use the numbers of another pose.
    const int i = button->siblingIndex();
    UsingLipstick();
    selectedLips = i + 24;
    Object* rest = lipsChild(1);
    Object* overlay = rest ? rest->child(0) : nullptr;
    setSpriteOf(overlay, Sprite::load("Challages_Res/Lips/" + std::to_string(i + 24)));
    setSpriteOf(lipsChild(0), Sprite::load("Challages_Res/Lips/" + std::to_string(i)));
    setSpriteOf(lipsChild(2), Sprite::load("Challages_Res/Lips/" + std::to_string(i + 12)));
    // All buttons of the panel are switched off until the fade ends, and their scale is reset so
    // that only the newly chosen one looks pressed in.
    for (Object* b : button->parent()->children()) {
        if (auto* btn = b->get<Button>()) btn->interactable = false;
        b->setLocalScale({1, 1, 1});
    }
    button->setLocalScale({0.8f, 0.8f, 0.8f});
    if (m_lipstickFade) StopCoroutine(m_lipstickFade);
    // Stored before the routine starts, as the routine uses it at its end to switch the buttons on
    // again.
    m_lipstickPanel.reset(button->parent());
    m_lipstickFade = StartCoroutine(LipstickChanging());
    // A lipstick without an entry in the colour list still goes on the lips, but without the
    // particles.
    if (lipPS && i < (int)lipstickColors.size())
        for (Object* c : lipPS->children())
            if (auto* ps = c->get<ParticleSystem>()) {
                ps->setStartColor(lipstickColors[i]);
                ps->play();
            }
}

// The new colour fades in over one second on an overlay above the old lips, so the old picture
// stays visible underneath until it is covered.
Routine MakeUp::LipstickChanging() {
    Object* rest = lipsChild(1);
    Object* overlay = rest ? rest->child(0) : nullptr;
    auto* sr = overlay ? overlay->get<SpriteRenderer>() : nullptr;
    float a = 0;
    while (a < 1) {
        if (sr) sr->color = {1, 1, 1, a};
        co_await wait::nextFrame();
        a += Time::deltaTime();
    }
    if (sr) {
        // The resting lips take over the new picture and the overlay turns transparent with no
        // frame in between, so the change can't be seen. The overlay is then ready for the next
        // choice.
        if (auto* restSr = rest->get<SpriteRenderer>()) restSr->sprite = sr->sprite;
        sr->color = {1, 1, 1, 0};
    }
    setPanelButtons(m_lipstickPanel.get(), true);
    Invoke("LipstickAnim", 0.15f);
}

void MakeUp::LipstickAnim() { m_lipsAnim = StartCoroutine(AfterLipsstickEffects()); }

// Switches between poses 0 and 1 three times, 0.15 seconds each way, 0.9 seconds in all, and ends
// on pose 1. Pose 2 isn't touched here; showLips(1) has hidden it at the start of the choice.
Routine MakeUp::AfterLipsstickEffects() {
    for (int k = 0; k < 3; ++k) {
        setActive(lipsChild(0), true);
        setActive(lipsChild(1), false);
        co_await wait::seconds(0.15f);
        setActive(lipsChild(0), false);
        setActive(lipsChild(1), true);
        co_await wait::seconds(0.15f);
    }
}

// --- Eye shade, mascara, blush -------------------------------------------------------------------

void MakeUp::SelectedPaint(Kind kind, Object* button) {
    popTick();
    const int i = button->siblingIndex();
    FacePainter* painter = nullptr;
    std::string reference;
    switch (kind) {
    case Kind::Lens:
    case Kind::Lipstick:
        return;
    // brushType is both the brush's child index in the tray and its place in the head list of
    // setBrushHead, so the three numbers must agree with the tray's order. brushAngle is the turn
    // bringBrush gives the brush as it comes in.
    case Kind::EyeShade:
        painter = EyeShadePaint::Instance.get();
        brushAngle = 22;
        brushAngleToDrag = 0;
        brushType = 0;
        selectedEyeShade = i;
        reference = "Challages_Res/Eye Shades/" + std::to_string(i);
        break;
    case Kind::Mascara:
        painter = MakeupPaint::Instance.get();
        brushAngle = 120;
        brushAngleToDrag = 85;
        brushType = 1;
        selectedEyeLashes = i;
        reference = "Challages_Res/Eye Lashes/" + std::to_string(i);
        break;
    case Kind::Blush:
        painter = BlushPaint::Instance.get();
        brushAngle = 110;
        brushAngleToDrag = 80;
        brushType = 2;
        selectedBlush = i;
        reference = "Challages_Res/Blush/" + std::to_string(i);
        break;
    }
    // Panel completes a painter only when both flags are set. Clearing them makes the new choice
    // start with neither side counted.
    if (painter) painter->left = painter->right = false;
    if (kind == Kind::Blush && BlushPaint::Instance) BlushPaint::Instance->ClearTexture();

    Object* tray = brushBase.size() > 0 ? brushBase[0].get() : nullptr;
    if (tray) {
        for (size_t k = 0; k + 1 < tray->childCount(); ++k) {
            // A brush about to be hidden must not keep an unfinished tween, which would go on when
            // it is next shown. The chosen brush is spared, as it is switched on again right after
            // the loop.
            if ((int)k != brushType) tween::stopAll(tray->child(k));
            tray->child(k)->setActive(false);
        }
        setActive(tray->child(brushType), true);
    }
    // Comes after the chosen brush has been activated, because setBrushHead finds the brush to
    // dress by looking for the active one.
    Brush();
    if (kind == Kind::EyeShade && EyeShadePaint::Instance) EyeShadePaint::Instance->ClearTexture();
    if (painter && painter->referenceTexMR) {
        auto* mr = painter->referenceTexMR.get();
        // A renderer without a material gets one built from its present texture and colour, so
        // that there is something to put the chosen reference picture on.
        if (!mr->material) mr->material = Material::create(mr->texture, mr->color);
        mr->material->setMainTexture(Texture::load(reference));
    }
}

void MakeUp::Brush() {
    Object* tray = brushBase.size() > 0 ? brushBase[0].get() : nullptr;
    Object* shown = brushBase.size() > 1 ? brushBase[1].get() : nullptr;
    Object* hidden = brushBase.size() > 2 ? brushBase[2].get() : nullptr;
    if (!tray || !shown || !hidden) return;
    // The tray is already out: it goes to the hidden place, and the second move waits 0.3 seconds
    // for the first to end. The head is changed at that same moment, while the tray is away, and
    // then the tray comes back.
    if (isBrushCalled) {
        tween::move(tray, hidden->position(), 0.3f).ease("linear");
        tween::move(tray, shown->position(), 0.3f).ease("linear").delay(0.3f);
        Invoke("SelectedBrushToUse", 0.3f);
        return;
    }
    bringBrush();
    isBrushCalled = true;
}

// Indexes brushBase without checks, so it may be called only after Brush has found all three
// entries.
void MakeUp::bringBrush() {
    Object* tray = brushBase[0].get();
    Object* shown = brushBase[1].get();
    setBrushHead();
    tween::move(tray, shown->position(), 0.3f).ease("linear");
    Object* brush = tray->child(brushType);
    // The slot belongs to the shown marker and not to the tray, so the brush is sent to a world
    // position, unlike the way home in Panel, which is measured inside the tray.
    Object* slot = shown->child(0);
    if (brush && slot) {
        tween::move(brush, slot->position(), 0.3f).ease("linear").delay(0.1f);
        tween::rotateZ(brush, brushAngle, 0.4f).ease("linear").delay(0.2f);
    }
}

// Gives the delayed call in Brush a registered name to run.
void MakeUp::SelectedBrushToUse() { setBrushHead(); }

void MakeUp::setBrushHead() {
    Object* tray = brushBase.size() > 0 ? brushBase[0].get() : nullptr;
    if (!tray) return;
    const std::shared_ptr<Sprite> heads[] = {nthSprite(shadesIcons, selectedEyeShade),
                                             nthSprite(lashesIcons, selectedEyeLashes),
                                             nthSprite(blushIcons, selectedBlush)};
    // SelectedPaint leaves one brush active, so the search ends at the first one found. The order
    // of heads follows brushType: 0 eye shade, 1 lashes, 2 blush.
    for (int k = 0; k < 3; ++k) {
        Object* b = tray->child(k);
        if (!b || !b->activeSelf()) continue;
        if (auto* sr = b->findInChildren<SpriteRenderer>(true)) {
            if (heads[k]) sr->sprite = heads[k];
        }
        return;
    }
}

// --- Eyes ----------------------------------------------------------------------------------------

void MakeUp::BlinkEyeStart() { BlinkEye(); }

// The lids are down for 0.2 seconds. OpenEyes comes as a separate delayed call, so whoever cancels
// it has to see to the eyes itself.
void MakeUp::BlinkEye() {
    setActiveAll(openEyeItems, false);
    setActiveAll(closeEyeItems, true);
    showMascara(false);
    Invoke("OpenEyes", 0.2f);
}

void MakeUp::OpenEyes() {
    setActiveAll(openEyeItems, true);
    setActiveAll(closeEyeItems, false);
    showMascara(true);
}

// Calls itself until the count passes 4: blinks at 0, 0.3, 0.6 and 0.9 seconds, and the fifth call
// at 1.2 restores the normal rhythm and resets the count. The 0.3 second step leaves room for the
// 0.2 seconds the lids are down.
void MakeUp::BlinkEyesFastly() {
    CancelInvoke("BlinkEyeStart");
    ++eyeBlinkingCount;
    if (eyeBlinkingCount <= 4) {
        BlinkEye();
        Invoke("BlinkEyesFastly", 0.3f);
    } else {
        InvokeRepeating("BlinkEyeStart", 1, (float)m_blinkEvery);
        eyeBlinkingCount = 0;
    }
}

void MakeUp::ClosedEyes(bool closed) {
    if (closed) {
        // Every pending call stops, but a screen capture still gets its buttons back and its toast.
        const bool capturing = IsInvoking("CanvasUseable");
        const bool toasting = IsInvoking("ShowToast");
        // Cancelling by no name also drops a waiting OpenEyes, which would otherwise lift the lids
        // while they are meant to stay down.
        CancelInvoke();
        if (capturing) Invoke("CanvasUseable", 0.2f);
        if (toasting) Invoke("ShowToast", 0.2f);
        setActiveAll(openEyeItems, false);
        if (!closeEyeItems.empty()) setActive(closeEyeItems[0].get(), true);
        showMascara(false);
    } else {
        CancelInvoke("BlinkEyeStart");  // one blinking rhythm, however often the brush comes back
        // The eyes aren't opened at once. The first blink starts after 0.5 seconds with the lids
        // still down, and its OpenEyes lifts them 0.2 seconds later, about 0.7 seconds after the
        // call.
        InvokeRepeating("BlinkEyeStart", 0.5f, (float)m_blinkEvery);
    }
}

void MakeUp::DontBlickEyes(bool dontBlink) {
    if (dontBlink) {
        CancelInvoke("BlinkEyeStart");
        // Opens the eyes directly instead of waiting for a blink to end. If a blink is under way,
        // its OpenEyes still runs and hides the remaining closed-eye objects.
        setActiveAll(openEyeItems, true);
        if (!closeEyeItems.empty()) setActive(closeEyeItems[0].get(), false);
        showMascara(true);
    } else {
        CancelInvoke("BlinkEyeStart");
        InvokeRepeating("BlinkEyeStart", (float)m_blinkEvery, 7);
    }
}

// --- Lips ----------------------------------------------------------------------------------------

void MakeUp::LipsAnimationStart() {
    // Counts the calls and plays on the one that finds the count at 2: starting from 0, the first
    // two calls only add one, the third plays and sets it back to 0.
    const int before = canLipsAnimat++;
    if (before != 2) return;
    // The same handle is used for the animation after a lipstick, so starting one kind ends the
    // other and the poses have a single owner.
    if (m_lipsAnim) StopCoroutine(m_lipsAnim);
    m_lipsAnim = StartCoroutine(LipsAnimation());
    // The lips follow the game's sound switch.
    if (modelLips && GlobalValues::isSound() != 0)
        if (auto* src = modelLips->get<AudioSource>()) src->play();
    canLipsAnimat = 0;
}

void MakeUp::ShowClick() {
    if (click) tween::scale(click.get(), 1.0f, 1).ease("spring").delay(0.2f);
}

void MakeUp::CallLipsAnimation() { Invoke("LipsAnimationStart", 0.3f); }

// Goes through poses 1, 2, 1, 0 and back to 1 in 1.1 seconds. It ends on the same pose that the
// lipstick code treats as the resting one.
Routine MakeUp::LipsAnimation() {
    showLips(1);
    co_await wait::seconds(0.3f);
    showLips(2);
    co_await wait::seconds(0.5f);
    showLips(1);
    co_await wait::seconds(0.2f);
    showLips(0);
    co_await wait::seconds(0.1f);
    showLips(1);
}

// --- Attention indicator -------------------------------------------------------------------------

void MakeUp::StartIndication() { StartCoroutine(Indication()); }

Routine MakeUp::Indication() {
    auto* img = indicator ? indicator->get<Image>() : nullptr;
    if (!img) co_return;
    // The flag is looked at only between full pulses, one second up and one down, so turning it
    // off lets the current pulse finish and leaves the indicator transparent.
    while (canIndicate) {
        float a = 0;
        while (a < 1) {
            img->color = {1, 1, 1, a};
            co_await wait::nextFrame();
            if (!Idle::resting()) a += Time::deltaTime();  // nobody playing: the glow holds
        }
        while (a > 0) {
            img->color = {1, 1, 1, std::max(a, 0.0f)};
            co_await wait::nextFrame();
            if (!Idle::resting()) a -= Time::deltaTime();
        }
        img->color = {1, 1, 1, 0};
    }
}

// --- Tick, save, share, toast --------------------------------------------------------------------

void MakeUp::On_tick_Click() {
    // The dress-up's result card would cover the finished outfit: the card shows a picture of the
    // whole figure instead of a face, taken just before it comes in.
    if (dressup) {
        // The routine spans at least one frame with the canvas hidden. The flag keeps another tap
        // from starting a second capture in that time.
        if (!m_finishing) StartCoroutine(FinishWithFigure());
        return;
    }
    showResult();
}

Routine MakeUp::FinishWithFigure() {
    m_finishing = true;
    object().sendMessage("ShowWholeFigure");
    setActive(cnvasForDisable.get(), false);
    // The figure is shown whole and the buttons are hidden first; waiting for the end of the frame
    // lets a picture without them be drawn before it is captured.
    co_await wait::endOfFrame();
    std::shared_ptr<Sprite> picture = figurePicture(Screen::capture());
    setActive(cnvasForDisable.get(), true);
    showResult();
    // Set after showResult, which may only then have found Effect. If no picture could be made,
    // the card keeps the sprite it has.
    if (picture && Effect && Effect->emoji) Effect->emoji->sprite = picture;
    m_finishing = false;
}

// A square cut of the frame around everything the figure shows; its pictures' own margins give
// it room.
std::shared_ptr<Sprite> MakeUp::figurePicture(const std::shared_ptr<Texture>& frame) const {
    Camera* cam = object().get<Camera>();
    if (!frame || !cam || !Model) return nullptr;
    // The box starts inside out, so the first corner sets all four sides. If no visible sprite is
    // found it stays that way, and the test after the loop returns null.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    std::vector<Object*> todo{Model.get()};
    while (!todo.empty()) {
        Object* o = todo.back();
        todo.pop_back();
        // An inactive object drops its whole branch. A sprite that is disabled or nearly
        // transparent is left out further down, but by then its children are already in the list
        // and are still measured.
        if (!o->activeInHierarchy()) continue;
        for (Object* c : o->children()) todo.push_back(c);
        auto* sr = o->get<SpriteRenderer>();
        if (!sr || !sr->enabled() || !sr->sprite || sr->color.a < 0.05f) continue;
        const Rect b = sr->localBounds();
        // All four corners are transformed, because on a turned sprite any of them can be the
        // outermost one on the screen.
        for (Vec2 corner : {b.min(), b.max(), Vec2{b.x, b.y + b.h}, Vec2{b.x + b.w, b.y}}) {
            const Vec3 s = cam->worldToScreenPoint(o->localToWorld().transformPoint({corner.x, corner.y, 0}));
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
    }
    if (x1 <= x0 || y1 <= y0) return nullptr;
    // Canvas units to the frame's pixels.
    const float sx = (float)frame->width() / kCanvasWidth, sy = (float)frame->height() / kCanvasHeight;
    // The pictures' own margins are room enough about the figure; the square stays inside the frame.
    const float side = std::max((x1 - x0) * sx, (y1 - y0) * sy);
    // In a frame of 720 by 1280 pixels, a figure of 300 by 600 gives a 600 pixel square. Centred
    // at x 100 it would start at -200, so it is moved to 0; the furthest start allowed is 120. A
    // figure larger than the frame's shorter side is cut to that side.
    const int n = std::max(1, std::min({(int)side, frame->width(), frame->height()}));
    const float cx = (x0 + x1) / 2 * sx, cy = (y0 + y1) / 2 * sy;
    const int left = std::clamp((int)(cx - (float)n / 2), 0, frame->width() - n);
    const int bottom = std::clamp((int)(cy - (float)n / 2), 0, frame->height() - n);
    auto picture = Texture::create(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Color32 c = frame->getPixel(left + x, bottom + y);
            // The captured alpha is replaced with full opacity, so the card behind the picture
            // does not show through.
            c.a = 255;
            picture->setPixel(x, y, c);
        }
    picture->apply();
    return Sprite::create(picture);
}

void MakeUp::showResult() {
    // Awake may have run before there was a transition controller, so it is looked up once more
    // before giving up.
    if (!Effect) Effect.reset(TransitionEffect::instance.get());
    if (!Effect) {
        Log::line("MakeUp: no transition controller, the result screen cannot show.");
        return;
    }
    Effect->isGameOver = false;
    Effect->EffectType("OnComplete");
    // The coin counter stays in sight above the result screen: it shows the reward at once.
    showCoins();
    if (dressup) object().sendMessage("UpdateCoinCounter");
}

void MakeUp::SaveSS() { captureThen(false); }
void MakeUp::ShareSS() { captureThen(true); }

void MakeUp::captureThen(bool share) {
    setActive(cnvasForDisable.get(), false);
    // The buttons are already hidden here, and Capture waits for the end of the frame before
    // taking the picture. They return after 0.2 seconds through CanvasUseable, whether or not the
    // capture succeeds.
    StartCoroutine(Capture(share));
    Invoke("CanvasUseable", 0.2f);
    if (!share) {
        // Clears the result of an earlier save, so the toast can't report an old success. The
        // routine just started can't have set its own result yet, since its first step is to wait
        // for the end of the frame.
        m_saved = SaveResult::Pending;
        Invoke("ShowToast", 0.2f);
    }
}

Routine MakeUp::Capture(bool share) {
    co_await wait::endOfFrame();
    ss = Screen::capture();
    if (!ss) {
        Log::line("MakeUp: the screen could not be captured.");
        if (!share) m_saved = SaveResult::Failed;
        co_return;
    }
    for (auto& px : ss->mutablePixels()) px.a = 255;  // a plain RGB picture
    ss->apply();
    if (share) {
        if (auto* t = object().get<Test>()) t->ShareScreenshotWithText(ss);
        else Log::line("Sharing component is missing!");
    } else {
        const bool saved = !Gallery::get().saveImage(*ss, newPictureName()).empty();
        if (!saved) Log::line("MakeUp: the picture was not saved to the gallery.");
        m_saved = saved ? SaveResult::Saved : SaveResult::Failed;
    }
}

void MakeUp::CanvasUseable() { setActive(cnvasForDisable.get(), true); }

// The toast tells what happened to the picture: a save that failed is never shown as a success.
void MakeUp::ShowToast() {
    // Only a result of Saved gives the success text. A save that is still pending when the toast
    // comes is reported like a failed one.
    ToastCalled(m_saved == SaveResult::Saved ? "Image Successfully Save To Gallery" : "Picture not saved");
}

void MakeUp::ToastCalled(const std::string& text) {
    if (!toast) toast.reset(Engine::get().findWithTag("Toast"));
    if (!toast) {
        Log::line("There is no toast object in the scene.");
        return;
    }
    m_toastText = text;
    if (Object* c = toast->child(0))
        if (auto* t = c->get<Text>()) t->text = text;
    // Two fades would set the same colours against each other; the new toast starts its own from
    // transparent.
    if (m_toastFade) StopCoroutine(m_toastFade);
    m_toastFade = StartCoroutine(ToastFade());
}

Routine MakeUp::ToastFade() {
    auto* img = toast->get<Image>();
    Object* c = toast->child(0);
    auto* txt = c ? c->get<Text>() : nullptr;
    // White text on the toast's own dark picture, both wholly opaque at the peak: the contrast
    // of the game's other toasts.
    auto paint = [&](float a) {
        // Doubling turns the range 0 to 0.5 into the full range of opacity: 0.25 gives half, 0.5
        // gives all. The toast therefore needs half a second to appear, holds for half a second
        // and fades in about another half.
        const float shown = std::clamp(2 * a, 0.0f, 1.0f);
        if (img) img->color = {1, 1, 1, shown};
        if (txt) txt->color = {1, 1, 1, shown};
    };
    float a = 0;
    while (a <= 0.5f) {
        paint(a);
        co_await wait::nextFrame();
        a += Time::deltaTime();
    }
    co_await wait::seconds(0.5f);
    while (a > 0) {
        paint(a);
        co_await wait::nextFrame();
        a -= Time::deltaTime();
    }
    paint(0);
}

// --- Side menu and navigation --------------------------------------------------------------------

void MakeUp::closeMenu() {
    if (!istoggleOpan) return;
    istoggleOpan = false;
    // Uses the bound menu button and not the pressed one, because the call comes from the back
    // key, when the event system's selection may be something else. Child 0 is the closed look,
    // child 1 the open one.
    if (menuButton) {
        setActive(menuButton->child(0), true);
        setActive(menuButton->child(1), false);
    }
    if (!toggleManu) toggleManu.reset(Engine::get().findWithTag("ToggleManu"));
    if (!toggleManu) return;
    int k = 0;
    // The entries shrink one after another, 0.2 seconds apart: the third starts at 0.4 and is gone
    // at 0.7.
    for (Object* c : toggleManu->children()) tween::scale(c, 0.0f, 0.3f).ease("linear").delay(0.2f * (float)k++);
}

void MakeUp::ToggleManu() {
    if (Object* b = pressedButton()) {
        // Reads the flag before it is flipped below. With the menu closed, this hides child 0 and
        // shows child 1; after the flip the two lines would give the opposite result.
        setActive(b->child(0), istoggleOpan);
        setActive(b->child(1), !istoggleOpan);
    }
    istoggleOpan = !istoggleOpan;
    if (!toggleManu) toggleManu.reset(Engine::get().findWithTag("ToggleManu"));
    if (!toggleManu) return;
    const float to = istoggleOpan ? 1.0f : 0.0f;
    int k = 0;
    for (Object* c : toggleManu->children()) tween::scale(c, to, 0.3f).ease("linear").delay(0.2f * (float)k++);
}

void MakeUp::Go_Home() {
    if (!Effect) Effect.reset(TransitionEffect::instance.get());
    if (Effect) Effect->GoHome();
    else SceneManager::loadScene(1);
}

void MakeUp::Levels_run() { SceneManager::loadScene("ZentleLeft"); }

// --- Camera framing ------------------------------------------------------------------------------

void CamController::Awake() {
    // The first controller to wake keeps the place; a later one does not replace it while it is
    // set.
    if (!Instance) Instance.reset(this);
}

// Takes "x,y,size": "0,1.5,3" glides the main camera to x 0, y 1.5 and size 3 in one second. The
// whole text is read before anything is changed, so a text with a bad part leaves the framing as
// it was. Fewer than three numbers do nothing, and numbers after the third are ignored.
void CamController::SetCam(std::string values) {
    std::vector<float> v;
    size_t start = 0;
    // The comparison includes the end of the text, so a trailing comma gives an empty last part.
    // std::stof throws on that, and the text is refused with a log line.
    while (start <= values.size()) {
        size_t comma = values.find(',', start);
        std::string part = values.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        try {
            size_t used = 0;
            float f = std::stof(part, &used);
            v.push_back(f);
        } catch (...) {
            Log::line("CamController: \"" + values + "\" is not a list of numbers x,y,size.");
            return;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (v.size() < 3) return;
    xPos = v[0];
    yPos = v[1];
    camSize = v[2];
    Camera* cam = Camera::main();
    if (!cam) return;
    tween::value(&object(), cam->orthographicSize, camSize, 1).ease("easeOutExpo").onUpdate(this, "GetValue");
    // The camera keeps its own z, so only the framing changes and not its depth.
    tween::move(&cam->object(), Vec3{xPos, yPos, cam->object().position().z}, 1).ease("easeOutExpo");
}

void CamController::GetValue(float size) {
    // Runs on each step of the size tween and looks the camera up anew, so a step that finds no
    // main camera does nothing.
    if (Camera* cam = Camera::main()) cam->orthographicSize = size;
}

void CamController::bind(Binder<CamController>& b) {
    b.field("xPos", &CamController::xPos)
        .field("yPos", &CamController::yPos)
        .field("camSize", &CamController::camSize)
        .field("camValues", &CamController::camValues)
        .op("SetCam", &CamController::SetCam)
        .op("GetValue", &CamController::GetValue);
}

ZENTLE_COMPONENT(CamController)

// --- Registry ------------------------------------------------------------------------------------

void MakeUp::bind(Binder<MakeUp>& b) {
    // The strings here are the names that Invoke, CancelInvoke, IsInvoking and the tweens'
    // onComplete use in this class. A method that is to run delayed or after a tween needs its own
    // op line, and a changed string must be changed at every such call too, since the compiler
    // does not compare them.
    b.field("lowerSelectionPanel", &MakeUp::lowerSelectionPanel)
        .field("ObjectPanels", &MakeUp::ObjectPanels)
        .field("LowerButton", &MakeUp::LowerButton)
        .field("Model", &MakeUp::Model)
        .field("modelEyeBalls", &MakeUp::modelEyeBalls)
        .field("modelLips", &MakeUp::modelLips)
        .field("brushBase", &MakeUp::brushBase)
        .field("eyeBallsBase", &MakeUp::eyeBallsBase)
        .field("paintCam", &MakeUp::paintCam)
        .field("mostfront", &MakeUp::mostfront)
        .field("hairsCam", &MakeUp::hairsCam)
        .field("openEyeItems", &MakeUp::openEyeItems)
        .field("closeEyeItems", &MakeUp::closeEyeItems)
        .field("refEyeShadeTex", &MakeUp::refEyeShadeTex)
        .field("refBlushTex", &MakeUp::refBlushTex)
        .field("eyeLashesTex", &MakeUp::eyeLashesTex)
        .field("transparent", &MakeUp::transparent)
        .field("shadesIcons", &MakeUp::shadesIcons)
        .field("lashesIcons", &MakeUp::lashesIcons)
        .field("blushIcons", &MakeUp::blushIcons)
        .field("lipstickColors", &MakeUp::lipstickColors)
        .field("lipPS", &MakeUp::lipPS)
        .field("background", &MakeUp::background)
        .field("camera", &MakeUp::camera)
        .field("eyeBallPlate", &MakeUp::eyeBallPlate)
        .field("indicator", &MakeUp::indicator)
        .field("cnvasForDisable", &MakeUp::cnvasForDisable)
        .field("click", &MakeUp::click)
        .field("Hint_btn", &MakeUp::Hint_btn)
        .field("MakeUpButtons", &MakeUp::MakeUpButtons)
        .field("makeUpBG", &MakeUp::makeUpBG)
        .field("coinText", &MakeUp::coinText)
        .field("leavePanel", &MakeUp::leavePanel)
        .field("menuButton", &MakeUp::menuButton)
        .op("AskToLeave", &MakeUp::AskToLeave)
        .op("NoToLeave", &MakeUp::NoToLeave)
        .op("YesToLeave", &MakeUp::YesToLeave)
        .op("ShowClick", &MakeUp::ShowClick)
        .op("SelectedItem", &MakeUp::SelectedItem)
        .op("LowerSelectionButton", &MakeUp::LowerSelectionButton)
        .op("Selected_EyeBall", &MakeUp::Selected_EyeBall)
        .op("Selected_Lipstick", &MakeUp::Selected_Lipstick)
        .op("Selected_EyeShade", &MakeUp::Selected_EyeShade)
        .op("Selected_EyeLashes", &MakeUp::Selected_EyeLashes)
        .op("Selected_Blush", &MakeUp::Selected_Blush)
        .op("On_tick_Click", &MakeUp::On_tick_Click)
        .op("SaveSS", &MakeUp::SaveSS)
        .op("ShareSS", &MakeUp::ShareSS)
        .op("ToggleManu", &MakeUp::ToggleManu)
        .op("Go_Home", &MakeUp::Go_Home)
        .op("Levels_run", &MakeUp::Levels_run)
        .op("LipsAnimationStart", &MakeUp::LipsAnimationStart)
        .op("CallLipsAnimation", &MakeUp::CallLipsAnimation)
        .op("BlinkEyesFastly", &MakeUp::BlinkEyesFastly)
        .op("ClosedEyes", &MakeUp::ClosedEyes)
        .op("DontBlickEyes", &MakeUp::DontBlickEyes)
        .op("HairsCam", &MakeUp::HairsCam)
        .op("mostFrontCam", &MakeUp::mostFrontCam)
        .op("PaintCamGetValue", &MakeUp::PaintCamGetValue)
        .op("GetValue", &MakeUp::GetValue)
        .op("SelectedItemPanel", &MakeUp::SelectedItemPanel)
        .op("Panel", &MakeUp::Panel)
        .op("EyeBalls", &MakeUp::EyeBalls)
        .op("ScalingEyeballs", &MakeUp::ScalingEyeballs)
        .op("SelectedBrushToUse", &MakeUp::SelectedBrushToUse)
        .op("BlinkEyeStart", &MakeUp::BlinkEyeStart)
        .op("OpenEyes", &MakeUp::OpenEyes)
        .op("LipstickAnim", &MakeUp::LipstickAnim)
        .op("StartIndication", &MakeUp::StartIndication)
        .op("ShowToast", &MakeUp::ShowToast)
        .op("CanvasUseable", &MakeUp::CanvasUseable)
        .op("SettingDressUpPanel", &MakeUp::SettingDressUpPanel)
        .op("Unlock_Items", &MakeUp::Unlock_Items);
}

ZENTLE_COMPONENT(MakeUp)

}  // namespace zentle
