/*
 * Turns passes of a dragged brush over keys into progress on the level. The keyboard component
 * gives the keys their starting pictures and owns the picture list they share. Each key looks that
 * component up in Awake, then moves its own index through the list as the brush enters it. Once
 * the list is used up, the next pass reports one more object to the game controller through
 * SetObjs.
 */
#include "mechanics/scrubbing.h"

#include <cmath>

#include "level/game_controller.h"
#include "mechanics/drag_drop.h"
#include "mechanics/sorting.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui/sprite_field.h"

namespace zentle {

namespace {
constexpr float kShakeSeconds = 0.25f;
constexpr float kShakeDegrees = 10.f;

/// The x, y, z parts of the rotation quaternion of Euler angles in degrees (z, then x, then y).
Vec3 quaternionXyz(Vec3 euler) {
    // Pi / 360 converts degrees to radians and halves them in one step, as quaternions use half
    // angles: 90 degrees becomes 0.785.
    constexpr float kHalfRad = 3.14159265358979f / 360.f;
    const float cx = std::cos(euler.x * kHalfRad), sx = std::sin(euler.x * kHalfRad);
    const float cy = std::cos(euler.y * kHalfRad), sy = std::sin(euler.y * kHalfRad);
    const float cz = std::cos(euler.z * kHalfRad), sz = std::sin(euler.z * kHalfRad);
    return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz};
}
}  // namespace

// ---- ButtonCleaning -------------------------------------------------------------------------------

// Two fingers could scrub two keys at once; the keyboard is played with one.
void ButtonCleaning::OnEnable() { Input::setMultiTouchEnabled(false); }
// The setting is held by Input, not by this component, so it has to be given back here.
void ButtonCleaning::OnDisable() { Input::setMultiTouchEnabled(true); }

void ButtonCleaning::Start() {
    Object* keys = buttonParent.get();
    if (!keys || changingSprites.empty()) return;
    const int looks = changingSprites.size() > 1 ? 1 : 0;
    const size_t count = keys->childCount();
    // Comparing i + 1 keeps an empty group safe: count is unsigned, so count - 1 would wrap round.
    for (size_t i = 0; i + 1 < count; ++i)
        if (Image* image = keys->child(i)->get<Image>())
            image->sprite = changingSprites[static_cast<size_t>(Random::range(0, looks))];
}

void ButtonCleaning::bind(Binder<ButtonCleaning>& b) {
    b.field("buttonParent", &ButtonCleaning::buttonParent).field("changingSprites", &ButtonCleaning::changingSprites);
}
ZENTLE_COMPONENT(ButtonCleaning)

// ---- ButtonScript ---------------------------------------------------------------------------------

void ButtonScript::Awake() {
    if (!img) img = get<Image>();
    gameController = findGameController();
    GameController* gc = gameController.get();
    Object* level = gc ? gc->CurrentLevel.get() : nullptr;
    if (level) buttonCleaning = level->get<ButtonCleaning>();
    if (!buttonCleaning) buttonCleaning = object().findInParent<ButtonCleaning>();
}

void ButtonScript::OnPointerEnter(PointerEventData& e) {
    Object* dragged = e.pointerDrag.get();
    if (!dragged || !e.dragging) return;  // a bare finger passing over does nothing
    DragSorting* brush = dragged->get<DragSorting>();
    isDragging = brush && brush->isdragging;
    const Vec3 q = quaternionXyz(dragged->localEulerAngles());
    // The quaternion parts stay within -1 to 1, so kShakeDegrees dominates: a brush turned 90
    // degrees about z gets a strength of (0, 0, 10.71).
    tween::shakeRotation(dragged, {q.x, q.y, q.z + kShakeDegrees}, kShakeSeconds);

    // Only the brush cleans: anything else dragged over a key leaves it as dirty as it was.
    if (!isDragging) return;
    const std::vector<std::shared_ptr<Sprite>>* pictures =
        buttonCleaning ? &buttonCleaning->changingSprites : nullptr;
    // With four pictures and index starting at 1, three passes show pictures 1, 2 and 3, and the
    // fourth counts the key. Without a keyboard the first pass counts it.
    if (pictures && index < static_cast<int>(pictures->size())) {
        if (img) img->sprite = (*pictures)[static_cast<size_t>(index)];
        ++index;
    } else if (!isCompleted) {
        isCompleted = true;
        if (GameController* gc = gameController.get()) gc->SetObjs(gc->Objcount + 1);
    }
}

void ButtonScript::bind(Binder<ButtonScript>& b) {
    b.field("index", &ButtonScript::index).field("img", &ButtonScript::img);
}
ZENTLE_COMPONENT(ButtonScript)

}  // namespace zentle
