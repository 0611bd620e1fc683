/*
 * Turns taps on the colouring scene's buttons into settings on the Pigmora canvas: draw mode,
 * paint colour, texture and brush size. Handlers learn which button was tapped from pressed(),
 * check that it belongs to their container, and keep its sibling index as the current choice, so
 * the order of children in the scene is part of the logic. Scale doubles as state here: a swatch,
 * a raised tool and the fill menu are all tested by their local scale. Panels stop painting
 * through openPanelAction and give it back through closePanelAction, which share one saved zoom
 * flag. Colours, purchases and finished tutorials are kept in Prefs and laid over the scene again
 * by paletteSetup after Start has set the scene name.
 */
#include "challenges/coloring/coloring_manager.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "challenges/coloring/camera_controller.h"
#include "challenges/coloring/color_picker.h"
#include "challenges/coloring/pigmora.h"
#include "level/transition_effect.h"
#include "services/sharing.h"
#include "services/sounds_manager.h"
#include "services/toast.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/services/gallery.h"
#include "platform/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/scroll_rect.h"
#include "platform/world/camera.h"
#include "state/global_values.h"
#include "platform/number_text.h"

namespace zentle {

namespace {
// Marks the selected swatch, sticker or pattern. isChosen reads the selection back from this very
// scale, so an animation that leaves a swatch at another scale makes it count as not chosen.
constexpr float kChosenScale = 0.75f;
constexpr float kRaise = 30;  // a highlighted tool's top edge goes up this far

bool isChosen(const Object* o) { return o && std::fabs(o->localScale().x - kChosenScale) < 1e-4f; }
void setActive(Object* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

// Clamps before rounding, so values outside 0..1 cannot wrap around in a byte: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
Color32 ColoringManager::toBytes(const Color& c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Alpha is not written; parseColorText reads this form back and sets alpha to 1. The comma
// separates the fields, so a number must not contain one.
std::string ColoringManager::colorText(const Color& c) {
    auto one = [](float v) { return formatFloat(v); };  // never a locale's comma
    return one(c.r) + "," + one(c.g) + "," + one(c.b);
}

// Accepts exactly three numbers with single commas between them, and leaves out untouched on
// failure. "1,0.5" fails because the text ends where the second comma is due; "2,0,0" is accepted
// and clamped to 1,0,0.
bool ColoringManager::parseColorText(const std::string& text, Color& out) {
    float v[3];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        auto res = readFloat(p, end, v[i]);
        if (res.ec != std::errc{}) return false;
        p = res.ptr;
        if (i < 2) {
            if (p == end || *p != ',') return false;
            ++p;
        }
    }
    // Text left over after the third number rejects the whole string, so "1,0,0,1" is not taken as
    // a colour.
    if (p != end) return false;
    out = {std::clamp(v[0], 0.f, 1.f), std::clamp(v[1], 0.f, 1.f), std::clamp(v[2], 0.f, 1.f), 1};
    return true;
}

Pigmora* ColoringManager::canvas() const { return Pigmora::instance.get(); }

// Button handlers get no argument that says which button called them, so they ask the event system
// for its selected object. Null without an engine or event system, which each handler has to
// check.
Object* ColoringManager::pressed() const {
    Engine* e = Engine::current();
    auto* es = e ? e->findSystem<EventSystem>() : nullptr;
    return es ? es->currentSelected() : nullptr;
}

// White stands in for a missing palette, swatch or image, so callers can use the result without a
// check.
Color ColoringManager::swatchColor(int k) const {
    if (!colors) return Color::white();
    Object* s = colors->child(static_cast<size_t>(k));
    Image* img = s ? s->get<Image>() : nullptr;
    return img ? img->color : Color::white();
}

void ColoringManager::setSwatchColor(int k, Color c) {
    if (!colors) return;
    if (Object* s = colors->child(static_cast<size_t>(k)))
        if (Image* img = s->get<Image>()) img->color = c;
}

void ColoringManager::refreshCoins() {
    if (AvailableCoins) AvailableCoins->text = std::to_string(GlobalValues::Coins());
}

// ---- Creation and start -----------------------------------------------------------------------

void ColoringManager::Awake() {
    // When the scene leaves the field unset, the counter's text is looked for on the first child
    // of CoinCounter's first child.
    if (!AvailableCoins && CoinCounter)
        if (Object* a = CoinCounter->child(0))
            if (Object* b = a->child(0)) AvailableCoins.reset(b->get<Text>());
    refreshCoins();
    _TransInstance.reset(TransitionEffect::instance.get());
    if (TransitionEffect* t = _TransInstance.get()) t->LoadingAnim(1);
    // The picture is pinched with two fingers; the game scene and the runner, met before the
    // book in every run, turn the second finger off. The scenes after the book get it back
    // the way they left it.
    m_multiTouchBefore = Input::multiTouchEnabled();
    Input::setMultiTouchEnabled(true);
}

void ColoringManager::OnDestroy() {
    // Clears the shared pointer only while it still names this object, so a manager that has
    // registered itself since then stays registered.
    if (instance.get() == this) instance.reset();
    Input::setMultiTouchEnabled(m_multiTouchBefore);
}

void ColoringManager::Start() {
    if (SoundsManager* s = SoundsManager::controller.get(); s && s->backgroundSource) {
        s->backgroundSource->setClip(AudioClip::load(music));
        s->backgroundSource->play();
    }
    instance.reset(this);
    // The picker changes just the preview image. The swatch and the stored colour change when
    // yes() accepts the preview.
    if (ColorPicker* p = colorpicker.get())
        p->onColorPicked = [this](Color c) {
            if (currentColor) currentColor->color = c;
        };
    // Has to be set before paletteSetup, because selectDrawMode, called from there, sets brush
    // sizes only when this name is "Coloring".
    activeScene = SceneManager::activeSceneName();
    GlobalValues::canMove = false;
    // The colour of these two buttons is also their enabled flag: unDo and reDo do nothing until
    // enableUndo or enableRedo has set zoomEnableColor.
    if (undoButton) undoButton->color = zoomDisableColor;
    if (redoButton) redoButton->color = zoomDisableColor;
    paletteSetup();
    if (activeScene == "Coloring") {
        zoomer = 1000;
        if (Pigmora* c = canvas()) c->ReadGlitterPattern();
    }
    if (Pigmora* c = canvas()) c->enableMouse = c->enableTouch = true;
    // The tutorial opens on each start for as long as the stored value is 0 or absent;
    // onDontAskAgainClick is what stores 1.
    if (Prefs::getInt("tutorial", 0) == 0) setActive(tutorial.get(), true);
}

// Child 0 of the palette is left out of both colour loops: it has no default and no stored colour,
// and the keys run from "UserColor1".
void ColoringManager::paletteSetup() {
    const int n = colors ? static_cast<int>(colors->childCount()) : 0;
    // The defaults must be copied before the stored colours are laid over the swatches, and just
    // once, or a second call would take the player's own colours for defaults. Swatch k lands at
    // index k - 1, so swatch 3 is default_colors[2].
    if (!run) {
        default_colors.clear();
        for (int k = 1; k < n; ++k) default_colors.push_back(swatchColor(k));
        run = true;
    }
    for (int k = 1; k < n; ++k) {
        const std::string stored = Prefs::getString("UserColor" + std::to_string(k), "");
        // Nothing stored for this swatch, so it keeps the colour the scene gave it.
        if (stored.empty()) continue;
        Color c;
        if (parseColorText(stored, c)) setSwatchColor(k, c);
        else Log::line("UserColor" + std::to_string(k) + ": \"" + stored + "\" is not red,green,blue; the swatch keeps its colour");
    }
    // What the player bought on earlier visits stays open.
    const int tools = brushes ? static_cast<int>(brushes->childCount()) : 0;
    for (int t = 0; t < tools; ++t)
        if (Prefs::getInt(purchaseKey(t), 0) == 1) openPurchase(t);
    // The bucket never starts with a fill the player has not bought.
    if (FloodFillTypesMenu)
        if (Object* f = FloodFillTypesMenu->child(static_cast<size_t>(std::max(0, selectedBucket))); f && isLocked(f))
            selectedBucket = 0;
    // Comes after the check above, which may have put selectedBucket back to 0; earlier, the mark
    // could sit on a locked fill.
    markActiveFill();
    if (brushes) highlightBrush(brushes->child(static_cast<size_t>(brushIdentifier)));
    if (colors)
        if (Object* s = colors->child(static_cast<size_t>(colorIdentifier))) s->setLocalScale({kChosenScale, kChosenScale, 1});
    // The highlighted tool is the one that paints, from the first touch on.
    selectDrawMode();
    const Color c = swatchColor(colorIdentifier);
    if (Pigmora* p = canvas()) p->paintColor = toBytes(c);
    if (ColorPalleteColor) ColorPalleteColor->color = c;
}

// The back key closes the panel on top, or asks before leaving when none is open. The colour
// tutorial ends only by tapping its swatch again, so it asks before leaving too.
void ColoringManager::Update() {
    if (!Input::backPressed()) return;
    // The result screen covers every panel of the book: back does what its Home button does.
    if (TransitionEffect* t = TransitionEffect::instance.get(); t && t->resultShown()) {
        t->GoHome();
        return;
    }
    auto open = [](const Ref<Transform>& o) { return o && o->activeSelf(); };
    SharePanel* shared = SharePanel::instance.get();
    // The order of these tests is the order in which panels can cover each other. The leave panel
    // can lie over the tutorial, the colour panel or the confirmation, so it is tested before
    // them; one press closes one panel.
    if (shared && shared->object().activeInHierarchy()) shared->Close();  // it lies over everything
    else if (open(leavePanel)) noSave();
    else if (open(tutorial)) hideTutorial();
    else if (open(colorPalletePanel)) no();
    else if (open(confirmationPanel)) hideConfirmationPanel();
    else showLeavePanel();
}

// ---- Tools ------------------------------------------------------------------------------------

void ColoringManager::highlightBrush(Object* button) {
    // Adds height and shifts up by half of it, so with a centred pivot the bottom edge stays put:
    // height 100 becomes 130 and y 0 becomes 15. It adds on every call, so a button that is
    // already raised must not be passed in again; resetPerviousBrush takes the same amounts off.
    if (!button) return;
    RectTransform& r = button->ensureRect();
    r.setSize({r.size().x, r.size().y + kRaise});
    r.setAnchoredPosition(r.anchoredPosition() + Vec2{0, kRaise / 2});
    button->setLocalScale({1.2f, 1.2f, 1});
}

void ColoringManager::resetPerviousBrush() {
    if (!brushes) return;
    Object* b = brushes->child(static_cast<size_t>(brushIdentifier));
    // Scale 1 means the button is not raised. enableZoom lowers the tool, and picking another tool
    // afterwards comes through here again; without this test the button would shrink a second
    // time.
    if (!b || std::fabs(b->localScale().x - 1) < 1e-4f) return;
    RectTransform& r = b->ensureRect();
    r.setSize({r.size().x, r.size().y - kRaise});
    r.setAnchoredPosition(r.anchoredPosition() - Vec2{0, kRaise / 2});
    b->setLocalScale({1, 1, 1});
}

// The button must not be null. The selected object is still this brush button, not a child of the
// fill menu, so SelectBucket skips its buying and menu part and just sets palette, colour, fill
// mode and texture.
void ColoringManager::selectCurrentBrush(int texture, Object* button) {
    highlightBrush(button);
    brushIdentifier = button->siblingIndex();
    SelectBucket(texture);
}

// Picks a tool and buys it first if it is locked. The price is checked before anything changes, so
// with too few coins the old tool stays selected and raised.
void ColoringManager::brushSelection(int texture) {
    Object* b = pressed();
    if (!b || !brushes || b->parent() != brushes.get()) return;
    Object* lock = b->child(0);
    const bool locked = lock && lock->activeSelf();
    if (locked && GlobalValues::Coins() < GlobalValues::Purchasing_price) return;
    // Must run before selectCurrentBrush, which overwrites the brushIdentifier that tells which
    // button to lower. Tapping the current tool again lowers and raises it, with no net change.
    resetPerviousBrush();
    selectCurrentBrush(texture, b);
    // Uses the lock state read at the top; the coins go down, the counter is redrawn, and buy then
    // hides the lock and stores the purchase.
    if (locked) {
        GlobalValues::Coins(GlobalValues::Coins() - GlobalValues::Purchasing_price);
        refreshCoins();
        buy(b->siblingIndex());
    }
}

// By convention child 0 of a tool or fill is its lock, and an active lock means not bought. A
// button without children counts as open.
bool ColoringManager::isLocked(const Object* button) {
    const Object* lock = button ? button->child(0) : nullptr;
    return lock && lock->activeSelf();
}

// Names the stored purchase, "ColoringTool1" for tool 1. The number is the tool's place among its
// siblings, so reordering the brushes would hand old purchases to other tools.
std::string ColoringManager::purchaseKey(int tool) { return "ColoringTool" + std::to_string(tool); }

// A brush and the fill of the same texture (tools 0 .. 2, fill textures 0 .. 2) are one purchase:
// buying either opens both, now and on every later visit.
void ColoringManager::openPurchase(int tool) {
    if (brushes)
        if (Object* b = brushes->child(static_cast<size_t>(tool)))
            if (Object* lock = b->child(0)) lock->setActive(false);
    // Menu children without a Button are not fills, so their first child is left as it is.
    if (FloodFillTypesMenu && tool <= 2)
        if (Object* f = FloodFillTypesMenu->child(static_cast<size_t>(tool)); f && f->get<Button>())
            if (Object* lock = f->child(0)) lock->setActive(false);
}

// Takes no coins itself: both callers check and charge the price first.
void ColoringManager::buy(int tool) {
    openPurchase(tool);
    Prefs::setInt(purchaseKey(tool), 1);
}

// Compares the menu position with selectedBucket, which holds a texture number, so the fill at
// position 1 has to be the one with texture 1. Child 1 of each fill is the ring that shows the
// choice.
void ColoringManager::markActiveFill() {
    if (!FloodFillTypesMenu) return;
    for (Object* o : FloodFillTypesMenu->children()) {
        if (!o->get<Button>()) continue;
        const bool active = o->siblingIndex() == selectedBucket;
        o->setLocalScale(active ? Vec3{1.15f, 1.15f, 1} : Vec3{1, 1, 1});
        if (Object* ring = o->child(1)) ring->setActive(active);
    }
}

// The frame is the parent of the swatches and is switched separately, which lets sticker mode keep
// the frame while the swatches are hidden.
void ColoringManager::showPalette(bool swatches, bool frame, bool stickersOn, bool patternsOn) {
    if (colors) {
        colors->setActive(swatches);
        setActive(colors->parent(), frame);
    }
    setActive(stickers.get(), stickersOn);
    setActive(patterns.get(), patternsOn);
}

// Serves two callers: a button in the fill menu, and selectCurrentBrush when a tool is picked.
// Only the first can buy a fill and change selectedBucket; both end with the canvas in fill mode,
// using the current swatch colour.
void ColoringManager::SelectBucket(int texture) {
    if (Object* b = pressed(); b && FloodFillTypesMenu && b->parent() == FloodFillTypesMenu.get()) {
        // A locked fill is bought with coins, as its brush is; with too few nothing changes and
        // the menu stays open.
        if (isLocked(b)) {
            if (GlobalValues::Coins() < GlobalValues::Purchasing_price) return;
            GlobalValues::Coins(GlobalValues::Coins() - GlobalValues::Purchasing_price);
            refreshCoins();
            // The texture number is used as the tool number here, so this also opens the brush of
            // the same texture.
            buy(texture);
        }
        // Kept apart from the canvas flags, so that selectDrawMode can bring this texture back
        // after other tools have been used.
        selectedBucket = texture;  // the fill tool remembers its texture
        markActiveFill();
        if (FloodFillTypesMenu->localScale().y != 0.f) toggleFloodFillTypesMenu();  // folds away, off the picture
    }
    showPalette(true, true, false, false);
    Pigmora* c = canvas();
    if (!c) return;
    c->paintColor = toBytes(swatchColor(colorIdentifier));
    c->SetDrawModeFill();
    // The two pattern flags exclude each other: 1 is crayon, 0 is plain, and any other number is
    // glitter.
    if (texture == 1) {
        c->useCrayonPattern = true;
        c->useGlitterPattern = false;
        c->ReadCrayonPattern();
    } else if (texture != 0) {
        c->useCrayonPattern = false;
        c->useGlitterPattern = true;
        c->ReadGlitterPattern();
    } else {
        c->useCrayonPattern = c->useGlitterPattern = false;
    }
}

// Sets the canvas up from brushIdentifier alone, without looking at the pressed button, so it can
// also be called at start and after the colour panel. Every tool states its full mode here,
// because the canvas still holds what the last one set.
void ColoringManager::selectDrawMode() {
    Pigmora* c = canvas();
    if (!c) return;
    const bool coloring = activeScene == "Coloring";
    // Sets both flags on each call, so texture 0 also clears a pattern left by the tool before.
    auto texture = [&](int t) {
        c->useCrayonPattern = t == 1;
        c->useGlitterPattern = t == 2;
        if (t == 1) c->ReadCrayonPattern();
        if (t == 2) c->ReadGlitterPattern();
    };
    switch (brushIdentifier) {
        case 0:
        case 1:
        case 2:
            c->SetDrawModeBrush();
            showPalette(true, true, false, false);
            c->paintColor = toBytes(swatchColor(colorIdentifier));
            texture(brushIdentifier);
            if (coloring) c->brushSize = 10;
            break;
        case 3:
            // The fill tool takes its texture from selectedBucket, not from its own position as
            // tools 0 to 2 do.
            c->SetDrawModeFill();
            showPalette(true, true, false, false);
            c->paintColor = toBytes(swatchColor(colorIdentifier));
            texture(selectedBucket);
            break;
        case 4:
            // Stickers replace the swatches inside the frame, yet the swatch colour is still
            // handed to the canvas.
            c->ReadCurrentCustomBrush();
            c->SetDrawModeShapes();
            showPalette(false, true, true, false);
            c->paintColor = toBytes(swatchColor(colorIdentifier));
            break;
        case 5:
            c->ReadCurrentCustomPattern();
            c->SetDrawModePattern();
            showPalette(false, false, false, true);
            if (coloring) c->brushSize = 20;
            break;
        case 6:
            // Erasing is brush painting with the canvas's clear colour and no pattern. The palette
            // is left as the last tool showed it.
            c->SetDrawModeBrush();
            c->paintColor = c->clearColor;
            texture(0);
            if (coloring) c->brushSize = 25;
            break;
        default: break;
    }
    // The menu belongs to tool 3, so choosing another tool folds it away.
    if (brushIdentifier != 3) closeFillMenuIfOpen();
}

void ColoringManager::closeFillMenuIfOpen() {
    // The exact comparison works because animateFillMenu ends on exactly 1. A menu that is still
    // moving is left alone.
    if (FloodFillTypesMenu && FloodFillTypesMenu->localScale().y == 1.f) toggleFloodFillTypesMenu();
}

// The direction comes from the current height: exactly 0 unfolds, anything above 0 folds. A tap
// while the menu is half open therefore stops that movement and folds it from where it is.
void ColoringManager::toggleFloodFillTypesMenu() {
    if (!FloodFillTypesMenu) return;
    if (m_fillMenuRunning) StopCoroutine(m_fillMenu);
    m_fillMenu = StartCoroutine(animateFillMenu(FloodFillTypesMenu->localScale().y == 0.f));
}

// Moves the height by 0.1 per step with a wait of 0.01 seconds, about ten steps for the full way.
// The member scale may run slightly past the end, so the menu gets a clamped copy.
Routine ColoringManager::animateFillMenu(bool open) {
    m_fillMenuRunning = true;
    Object* menu = FloodFillTypesMenu.get();
    if (open) menu->setActive(true);
    scale = menu->localScale();
    while (open ? scale.y < 1 : scale.y > 0) {
        scale.y += open ? 0.1f : -0.1f;
        menu->setLocalScale({scale.x, std::clamp(scale.y, 0.f, 1.f), scale.z});
        co_await wait::seconds(0.01f);
        // The menu may have gone during the wait, and the plain pointer taken above would then be
        // stale.
        if (!FloodFillTypesMenu) co_return;
    }
    // Adding 0.1 repeatedly does not land exactly on 1 or 0, and both toggleFloodFillTypesMenu and
    // closeFillMenuIfOpen compare with exact values, so the end is set outright.
    scale.y = open ? 1.f : 0.f;
    menu->setLocalScale(scale);
    m_fillMenuRunning = false;
}

// ---- Palette ----------------------------------------------------------------------------------

void ColoringManager::colorSelection() {
    // The first tap on a swatch selects it and a second tap opens the colour panel, or ends the
    // tip if that is showing. Swatch 0 has no colour of its own to edit: it opens no panel and
    // paints with the colour of swatch 1.
    Object* b = pressed();
    if (!b || !colors || b->parent() != colors.get()) return;
    const int k = b->siblingIndex();
    const int p = colorIdentifier;
    // Set before the branches below because the tip and the colour panel both read
    // colorIdentifier; the old index is kept in p to unmark the previous swatch.
    colorIdentifier = k;
    if (isChosen(b)) {
        if (colorTutorial && colorTutorial->activeSelf()) hideColorSelectionTutorial();
        else if (k != 0) openColorPallete();
        return;
    }
    if (Object* prev = colors->child(static_cast<size_t>(p))) prev->setLocalScale({1, 1, 1});
    b->setLocalScale({kChosenScale, kChosenScale, 1});
    Pigmora* c = canvas();
    // Until the tip has been completed, picking a swatch other than 0 brings it up. The colour is
    // still handed to the canvas below, ready for when painting resumes.
    if (Prefs::getInt("color_tutorial", 0) == 0) {
        if (k == 0) {
            if (c) c->paintColor = toBytes(swatchColor(1));
            return;
        }
        showColorSelectionTutorail();
    }
    if (k != 0) {
        if (ColorPalleteColor) ColorPalleteColor->color = swatchColor(k);
        if (c) c->paintColor = toBytes(swatchColor(k));
    } else if (c) {
        c->paintColor = toBytes(swatchColor(1));
    }
}

// Changes the canvas colour but not colorIdentifier, so the next selectDrawMode of a colouring
// tool returns to the selected swatch. Fewer than two children would leave nothing besides child
// 0.
void ColoringManager::selectRandomColor() {
    const int n = colors ? static_cast<int>(colors->childCount()) : 0;
    if (n < 2) return;
    if (Pigmora* c = canvas()) c->paintColor = toBytes(swatchColor(Random::range(1, n - 1)));
}

void ColoringManager::stickerSelection() {
    Object* b = pressed();
    if (!b || !stickers || b->parent() != stickers.get()) return;
    // The old mark goes before the new one is set; in the other order, tapping the chosen sticker
    // again would leave it unmarked.
    if (Object* prev = stickers->child(static_cast<size_t>(stickerIdentifer))) prev->setLocalScale({1, 1, 1});
    b->setLocalScale({kChosenScale, kChosenScale, 1});
    stickerIdentifer = b->siblingIndex();
    if (Pigmora* c = canvas()) {
        // The position among the stickers is the canvas's brush number, and it must be set before
        // the read that follows.
        c->selectedBrush = stickerIdentifer;
        c->ReadCurrentCustomBrush();
    }
}

void ColoringManager::patternSelection() {
    Object* b = pressed();
    if (!b || !patterns || b->parent() != patterns.get()) return;
    if (Object* prev = patterns->child(static_cast<size_t>(patternIdentifer))) prev->setLocalScale({1, 1, 1});
    b->setLocalScale({kChosenScale, kChosenScale, 1});
    patternIdentifer = b->siblingIndex();
    if (Pigmora* c = canvas()) {
        // As with stickers, the position is the number the canvas uses and has to be in place
        // before the pattern is read.
        c->selectedPattern = patternIdentifer;
        c->ReadCurrentCustomPattern();
    }
}

void ColoringManager::openColorPallete() {
    const int k = colorIdentifier;
    if (k < 1) return;
    // Shows the colour the scene gave this swatch, not the one used last, matching what
    // default_color_set would restore.
    if (perviousColor && k - 1 < static_cast<int>(default_colors.size())) perviousColor->color = default_colors[k - 1];
    if (currentColor) currentColor->color = swatchColor(k);
    setActive(colorPalletePanel.get(), true);
    openPanelAction();
    // The preview is set from the swatch a second time 0.2 seconds after the panel opens. The
    // method is named by a string, so renaming it means changing this text and the one in bind.
    Invoke("currentcolor", 0.2f);
}

void ColoringManager::currentcolor() {
    if (currentColor) currentColor->color = swatchColor(colorIdentifier);
}

void ColoringManager::yes() {
    setActive(colorPalletePanel.get(), false);
    setActive(meshDrawingCanvas.get(), true);
    const int k = colorIdentifier;
    // Alpha is forced to 1 because the stored text has none; swatch and stored colour then agree
    // on the next visit.
    const Color c = currentColor ? Color{currentColor->color.r, currentColor->color.g, currentColor->color.b, 1} : swatchColor(k);
    if (k >= 1) {
        setSwatchColor(k, c);
        Prefs::setString("UserColor" + std::to_string(k), colorText(c));
    }
    if (ColorPalleteColor) ColorPalleteColor->color = c;
    // Restores the zoom state from before the panel, but backToTheTool then turns zoom off in any
    // case, so accepting a colour leads straight back to painting.
    closePanelAction();
    backToTheTool();
}

// Closes without touching swatch or Prefs. Unlike yes(), it goes back to the zoom mode if that was
// on.
void ColoringManager::no() {
    setActive(colorPalletePanel.get(), false);
    setActive(meshDrawingCanvas.get(), true);
    closePanelAction();
}

void ColoringManager::default_color_set() {
    const int k = colorIdentifier;
    if (k >= 1 && k - 1 < static_cast<int>(default_colors.size())) {
        const Color d = default_colors[k - 1];
        setSwatchColor(k, d);
        // The default is stored like a chosen colour rather than removing the key, so the next
        // paletteSetup reads it as an ordinary entry.
        Prefs::setString("UserColor" + std::to_string(k), colorText(d));
        if (ColorPalleteColor) ColorPalleteColor->color = d;
    }
    no();
    backToTheTool();
}

// After the colour panel: painting on, with the tool that is highlighted and the swatch's new
// colour (the zoom mode had lowered the tool's button; it goes up again).
void ColoringManager::backToTheTool() {
    // Reads the paint colour from the swatch, so callers must have written the new colour there
    // first.
    selectDrawMode();
    disableZoom();
    raiseToolInUse();
}

// Raises the button only from scale 1, since highlightBrush would add its height again to one
// already raised.
void ColoringManager::raiseToolInUse() {
    if (brushes)
        if (Object* b = brushes->child(static_cast<size_t>(brushIdentifier)); b && std::fabs(b->localScale().x - 1) < 1e-4f)
            highlightBrush(b);
}

void ColoringManager::changeColor(Color c) {
    if (currentColor) currentColor->color = c;
}

// With on false, the swatch at index except alone stays tappable; with on true the index has no
// effect, hence the -1 passed when the tip ends. The palette's scrolling is switched along with
// the buttons.
void ColoringManager::setSwatchButtonsInteractable(bool on, int except) {
    if (!colors) return;
    for (Object* s : colors->children())
        if (Button* b = s->get<Button>()) b->interactable = on || s->siblingIndex() == except;
    if (Object* palette = colors->parent())
        if (auto* sr = palette->get<ScrollRect>()) sr->setEnabled(on);
}

bool ColoringManager::panelOpen() const {
    for (const Ref<Transform>* p : {&colorTutorial, &tutorial, &colorPalletePanel, &confirmationPanel, &leavePanel})
        if (*p && (*p)->activeSelf()) return true;
    return false;
}

// The tip is a panel: painting waits, and the other swatches too, until the player has tapped
// this swatch again.
void ColoringManager::showColorSelectionTutorail() {
    // Paired with closePanelAction in hideColorSelectionTutorial.
    openPanelAction();
    setActive(colorTutorial.get(), true);
    placeTip();
    if (Object* h = hand.get(); h && colors) {
        if (Object* s = colors->child(static_cast<size_t>(colorIdentifier))) {
            Vec3 p = h->position();
            h->setPosition({s->position().x + 10, p.y, 0});
        }
        h->setActive(true);
        // This loop does not end by itself; hideColorSelectionTutorial stops it before hiding the
        // hand.
        tween::scale(h, Vec3{1.1f, 1.1f, h->localScale().z}, 0.8f).ease("easeInBounce").loop(LoopType::PingPong);
    }
    setSwatchButtonsInteractable(false, colorIdentifier);
}

// The bubble speaks from above the swatch: its tail right over it, the bubble as close to it as
// the screen's edges allow.
void ColoringManager::placeTip() {
    Object* s = colors ? colors->child(static_cast<size_t>(colorIdentifier)) : nullptr;
    if (!s) return;
    const float x = s->position().x;
    if (Object* tail = tipTail.get()) tail->setPosition({x, tail->position().y, 0});
    Object* bubble = tipBubble.get();
    Object* area = colorTutorial.get();
    if (!bubble || !area) return;
    // Corner 0 is the lower left and corner 2 the upper right. With a screen from 0 to 1080 and a
    // bubble 600 wide, half is 300 and the limits are 320 and 760: a swatch at 100 puts the bubble
    // at 320 while the tail stays at 100.
    Vec3 screen[4], own[4];
    area->ensureRect().worldCorners(screen);
    bubble->ensureRect().worldCorners(own);
    const float half = (own[2].x - own[0].x) / 2, margin = 20;
    const float lo = screen[0].x + half + margin, hi = screen[2].x - half - margin;
    // A bubble too wide for the screen makes lo larger than hi, which std::clamp does not allow;
    // it is centred instead.
    bubble->setPosition({lo <= hi ? std::clamp(x, lo, hi) : (lo + hi) / 2, bubble->position().y, 0});
}

void ColoringManager::hideColorSelectionTutorial() {
    // Has to come before openColorPallete below: that saves the zoom state again, and would save
    // the panel's own "off" if the earlier state were not restored first.
    closePanelAction();
    setActive(colorTutorial.get(), false);
    if (Object* h = hand.get()) {
        tween::stopAll(h);
        h->setActive(false);
    }
    Prefs::setInt("color_tutorial", 1);
    setSwatchButtonsInteractable(true, -1);
    openColorPallete();
}

// ---- History, zoom and panels -----------------------------------------------------------------

void ColoringManager::unDo() {
    // The button's colour is the test, so zoomEnableColor and zoomDisableColor must differ for
    // undo to be blocked at all.
    if (undoButton && undoButton->color == zoomEnableColor)
        if (Pigmora* c = canvas()) c->DoUndo();
}
void ColoringManager::reDo() {
    if (redoButton && redoButton->color == zoomEnableColor)
        if (Pigmora* c = canvas()) c->DoReDO();
}
void ColoringManager::enableUndo() {
    if (undoButton) undoButton->color = zoomEnableColor;
}
void ColoringManager::disableUndo() {
    if (undoButton) undoButton->color = zoomDisableColor;
}
void ColoringManager::enableRedo() {
    if (redoButton) redoButton->color = zoomEnableColor;
}
void ColoringManager::disableRedo() {
    if (redoButton) redoButton->color = zoomDisableColor;
}

// Zooming and painting exclude each other, so touch painting goes off as movement goes on. The
// tool is lowered but brushIdentifier is kept, which lets raiseToolInUse lift the same one later.
void ColoringManager::enableZoom() {
    if (zoomIcon) zoomIcon->color = zoomEnableColor;
    GlobalValues::canMove = true;
    if (Pigmora* c = canvas()) c->enableTouch = false;
    resetPerviousBrush();
}

// Does not raise the tool button again; toggleZoom and backToTheTool do that themselves.
void ColoringManager::disableZoom() {
    if (zoomIcon) zoomIcon->color = zoomDisableColor;
    GlobalValues::canMove = false;
    if (Pigmora* c = canvas()) c->enableTouch = true;
}

void ColoringManager::toggleZoom() {
    if (!GlobalValues::canMove) {
        enableZoom();
        return;
    }
    disableZoom();
    raiseToolInUse();
}

// There is one saved flag, not a stack. With zoom on, a second call before closePanelAction would
// save false over true and the zoom mode would be lost, so a panel over another must not call
// this.
void ColoringManager::openPanelAction() {
    previousCameraStatus = GlobalValues::canMove;
    if (Pigmora* c = canvas()) c->enableTouch = false;
    GlobalValues::canMove = false;
}

void ColoringManager::closePanelAction() {
    GlobalValues::canMove = previousCameraStatus;
    // Painting by touch returns only if zoom was off before the panel; otherwise the finger goes
    // on moving the picture.
    if (!previousCameraStatus)
        if (Pigmora* c = canvas()) c->enableTouch = true;
}

void ColoringManager::showConfirmationPanel() {
    openPanelAction();
    setActive(confirmationPanel.get(), true);
}

void ColoringManager::hideConfirmationPanel() {
    closePanelAction();
    setActive(confirmationPanel.get(), false);
}

void ColoringManager::clearImage() {
    closePanelAction();
    resetCamera();
    if (Pigmora* c = canvas()) c->ClearImage();
    setActive(confirmationPanel.get(), false);
}

void ColoringManager::resetCamera() {
    // Ignores calls until the size tween has finished and yesYoucanResetCamera opens the way
    // again, so two resets do not pull at the camera together.
    if (!canResetCamera) return;
    canResetCamera = false;
    if (meshDrawingCanvas) tween::move(meshDrawingCanvas.get(), Vec3{0, 0, 0}, 1.f);
    Camera* cam = Camera::main();
    if (cam && activeScene == "Learning") tween::move(&cam->object(), Vec3{0, learnCameraYpos, -10}, 1.f);
    // Without a camera the tween runs from zoomer to zoomer, which changes nothing but still
    // reaches the completion call that releases the lock.
    const float from = cam ? cam->orthographicSize : static_cast<float>(zoomer);
    tween::value(&object(), from, static_cast<float>(zoomer), 0.6f)
        .ease("linear")
        .onUpdate(this, "changeOrthographicSize")
        .onComplete(this, "yesYoucanResetCamera");
    if (cam)
        if (auto* cc = cam->get<CameraController>()) {
            // The controller keeps its own zoom and pan values, so they get the same goal as the
            // tweens and do not hold on to the old view.
            cc->lerpZoom = static_cast<float>(zoomer);
            cc->lerpPan = {0, 0, 0};
        }
}

void ColoringManager::changeOrthographicSize(float size) {
    if (Camera* cam = Camera::main()) cam->orthographicSize = size;
}

void ColoringManager::yesYoucanResetCamera() { canResetCamera = true; }

void ColoringManager::done() {
    resetCamera();
    if (TransitionEffect* t = TransitionEffect::instance.get()) t->EffectType("OnComplete");
    else Log::line("There is no transition canvas; the result screen is not shown.");
    refreshCoins();  // the counter stays in sight above the result screen
}

void ColoringManager::panelBack() {
    resetCamera();
    setActive(topIconList.get(), true);
    setActive(bottomIconList.get(), true);
    setActive(slider.get(), true);
    setActive(back_Panel_Button.get(), false);
    closePanelAction();
    GlobalValues::canMove = true;
}

// Both of these switch back_Panel_Button alone; the top and bottom icon lists are not touched.
void ColoringManager::hideIcons() { setActive(back_Panel_Button.get(), false); }
void ColoringManager::showIcons() { setActive(back_Panel_Button.get(), true); }

void ColoringManager::share() {
    Pigmora* c = canvas();
    if (!c) return;
    Sharing* s = Sharing::sharing.get();
    if (!s) {
        Log::line("Sharing component is missing!");
        return;
    }
    // Hands over the canvas's own resulting texture, not a capture of the screen, so buttons and
    // panels are not in it.
    s->ShareScreenshotWithText(c->getResultantTexture(), false);
}

void ColoringManager::showLeavePanel() {
    // A scene without a leave panel cannot ask, so it saves and leaves at once.
    if (!leavePanel) {
        saveImagetoPrsistentPath();
        return;
    }
    if (leavePanel->activeSelf()) return;
    // Over another panel painting is already off and stays off when the player stays.
    m_leaveOverPanel = (tutorial && tutorial->activeSelf()) || (colorTutorial && colorTutorial->activeSelf()) ||
                       (colorPalletePanel && colorPalletePanel->activeSelf()) ||
                       (confirmationPanel && confirmationPanel->activeSelf());
    // The panel underneath has already saved the zoom state, and saving again would overwrite it.
    // noSave reads the same flag to skip the matching close.
    if (!m_leaveOverPanel) openPanelAction();
    leavePanel->setActive(true);
}

// The picture goes into the works folder once a stroke has been made, and again only when it
// has changed since.
void ColoringManager::keepWork() {
    Pigmora* c = canvas();
    if (!c || c->pixelList.empty() || c->changeCount() == m_keptChange) return;
    const std::string file = c->SaveWork();
    if (file.empty()) return;
    // Recorded only after a save that returned a file name, so a failed save is tried again on the
    // next call.
    m_keptChange = c->changeCount();
    Prefs::setString("LastEdited", file);
}

// Closing the game mid-picture (the window, Alt+F4, a quit signal) keeps it as Leave does.
void ColoringManager::OnApplicationQuit() { keepWork(); }

void ColoringManager::saveImagetoPrsistentPath() {
    // The picture is saved before either way of leaving starts, while the canvas is still there.
    keepWork();
    if (TransitionEffect* t = TransitionEffect::instance.get()) {
        t->GoHome();
        return;
    }
    SoundsManager::clickIfAny();
    SceneManager::loadScene("Home");
}

void ColoringManager::noSave() {
    if (!m_leaveOverPanel) closePanelAction();
    m_leaveOverPanel = false;
    setActive(leavePanel.get(), false);
}

void ColoringManager::downloadImageToGallery() {
    Pigmora* c = canvas();
    if (!c) return;
    auto picture = c->getResultantTexture();
    if (!picture) return;
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The text is 19 characters with a four-digit year and fits the 32 bytes with its terminator.
    // Hyphens stand in the time because a colon is not allowed in file names everywhere.
    std::strftime(when, sizeof when, "%d-%m-%Y %H-%M-%S", &tm);
    const std::string path = Gallery::get().saveImage(*picture, "Coloring " + std::to_string(c->pictureNumber()) + " " + when);
    // The message appears only when the gallery returned a path, so a failed save does not claim
    // success.
    if (!path.empty()) Toast::Show("Saved to Gallery ", 1.5f);
}

void ColoringManager::hideTutorial() {
    if (Pigmora* c = canvas()) c->enableMouse = c->enableTouch = true;
    GlobalValues::canMove = false;
    setActive(tutorial.get(), false);
}

// Flips the tick, the button's first child, then stores the state it now has: a tick that becomes
// visible stores 1, and Start no longer opens the tutorial.
void ColoringManager::onDontAskAgainClick() {
    Object* b = pressed();
    Object* tick = b ? b->child(0) : nullptr;
    if (!tick) return;
    tick->setActive(!tick->activeSelf());
    Prefs::setInt("tutorial", tick->activeSelf() ? 1 : 0);
}

// Publishes fields and methods under string names. Invoke and the camera tween above call by such
// names ("currentcolor", "changeOrthographicSize", "yesYoucanResetCamera"), so a renamed method
// needs its string changed in both places.
void ColoringManager::bind(Binder<ColoringManager>& b) {
    b.field("selectedBucket", &ColoringManager::selectedBucket)
        .field("learnCameraYpos", &ColoringManager::learnCameraYpos)
        .field("zoomer", &ColoringManager::zoomer)
        .field("brushIdentifier", &ColoringManager::brushIdentifier)
        .field("colorIdentifier", &ColoringManager::colorIdentifier)
        .field("brushes", &ColoringManager::brushes)
        .field("colors", &ColoringManager::colors)
        .field("stickers", &ColoringManager::stickers)
        .field("patterns", &ColoringManager::patterns)
        .field("meshDrawingCanvas", &ColoringManager::meshDrawingCanvas)
        .field("colorPalletePanel", &ColoringManager::colorPalletePanel)
        .field("confirmationPanel", &ColoringManager::confirmationPanel)
        .field("leavePanel", &ColoringManager::leavePanel)
        .field("colorTutorial", &ColoringManager::colorTutorial)
        .field("hand", &ColoringManager::hand)
        .field("tipBubble", &ColoringManager::tipBubble)
        .field("tipTail", &ColoringManager::tipTail)
        .field("tutorial", &ColoringManager::tutorial)
        .field("checkMark", &ColoringManager::checkMark)
        .field("currentColor", &ColoringManager::currentColor)
        .field("perviousColor", &ColoringManager::perviousColor)
        .field("ColorPalleteColor", &ColoringManager::ColorPalleteColor)
        .field("topIconList", &ColoringManager::topIconList)
        .field("bottomIconList", &ColoringManager::bottomIconList)
        .field("slider", &ColoringManager::slider)
        .field("back_Panel_Button", &ColoringManager::back_Panel_Button)
        .field("FloodFillTypesMenu", &ColoringManager::FloodFillTypesMenu)
        .field("zoomIcon", &ColoringManager::zoomIcon)
        .field("undoButton", &ColoringManager::undoButton)
        .field("redoButton", &ColoringManager::redoButton)
        .field("zoomEnableColor", &ColoringManager::zoomEnableColor)
        .field("zoomDisableColor", &ColoringManager::zoomDisableColor)
        .field("colorpicker", &ColoringManager::colorpicker)
        .field("CoinCounter", &ColoringManager::CoinCounter)
        .field("AvailableCoins", &ColoringManager::AvailableCoins)
        .field("music", &ColoringManager::music)
        .op("brushSelection", &ColoringManager::brushSelection)
        .op("selectDrawMode", &ColoringManager::selectDrawMode)
        .op("toggleFloodFillTypesMenu", &ColoringManager::toggleFloodFillTypesMenu)
        .op("SelectBucket", &ColoringManager::SelectBucket)
        .op("colorSelection", &ColoringManager::colorSelection)
        .op("selectRandomColor", &ColoringManager::selectRandomColor)
        .op("stickerSelection", &ColoringManager::stickerSelection)
        .op("patternSelection", &ColoringManager::patternSelection)
        .op("yes", &ColoringManager::yes)
        .op("no", &ColoringManager::no)
        .op("default_color_set", &ColoringManager::default_color_set)
        .op("changeColor", std::function<void(ColoringManager&, const Value&)>([](ColoringManager& m, const Value& v) {
                // Expects a colour as hex text; a value of another type is ignored and the preview
                // stays.
                if (v.isString()) m.changeColor(Color::hex(v.asString().c_str()));
            }))
        .op("currentcolor", &ColoringManager::currentcolor)
        .op("unDo", &ColoringManager::unDo)
        .op("reDo", &ColoringManager::reDo)
        .op("enableZoom", &ColoringManager::enableZoom)
        .op("disableZoom", &ColoringManager::disableZoom)
        .op("toggleZoom", &ColoringManager::toggleZoom)
        .op("showConfirmationPanel", &ColoringManager::showConfirmationPanel)
        .op("hideConfirmationPanel", &ColoringManager::hideConfirmationPanel)
        .op("clearImage", &ColoringManager::clearImage)
        .op("resetCamera", &ColoringManager::resetCamera)
        .op("changeOrthographicSize", &ColoringManager::changeOrthographicSize)
        .op("yesYoucanResetCamera", &ColoringManager::yesYoucanResetCamera)
        .op("done", &ColoringManager::done)
        .op("panelBack", &ColoringManager::panelBack)
        .op("hideIcons", &ColoringManager::hideIcons)
        .op("showIcons", &ColoringManager::showIcons)
        .op("share", &ColoringManager::share)
        .op("showLeavePanel", &ColoringManager::showLeavePanel)
        .op("saveImagetoPrsistentPath", &ColoringManager::saveImagetoPrsistentPath)
        .op("noSave", &ColoringManager::noSave)
        .op("downloadImageToGallery", &ColoringManager::downloadImageToGallery)
        .op("hideTutorial", &ColoringManager::hideTutorial)
        .op("onDontAskAgainClick", &ColoringManager::onDontAskAgainClick)
        .op("hideColorSelectionTutorial", &ColoringManager::hideColorSelectionTutorial);
}

ZENTLE_COMPONENT(ColoringManager)

}  // namespace zentle
