#include "mechanics/wiping.h"
#include "mechanics/mechanics_common.h"

#include "level/game_controller.h"
#include "level/model_info.h"
#include "mechanics/drag_drop.h"
#include "services/sounds_manager.h"
#include "platform/tween.h"

namespace zentle {

namespace {
void pickSound() {
    if (auto* s = SoundsManager::controller.get()) s->PickSound();
}
}  // namespace

namespace FootPrintCleaning {

void ClothDrag::OnBeginDrag(PointerEventData&) {
    pos = object().position().xy();
    m_holding = true;
    pickSound();
}

void ClothDrag::OnDrag(PointerEventData& e) {
    isDragging = true;
    mech::followFinger(object(), e.position);
    // The stains beneath must see the finger.
    if (auto* img = get<Image>()) img->raycastTarget = false;
}

void ClothDrag::OnEndDrag(PointerEventData&) {
    isDragging = false;
    m_holding = false;
    object().setPosition({pos.x, pos.y, 0});
    if (auto* img = get<Image>()) img->raycastTarget = true;
}

void ClothDrag::OnDisable() {
    // A cloth that goes away in the player's hand (the level ends mid-wipe) must not leave the
    // next stain level wiping under a bare finger.
    if (m_holding) isDragging = false;
    m_holding = false;
}

void ClothDrag::bind(Binder<ClothDrag>&) {}

void CleaningStains::Awake() {
    if (!img) img = get<Image>();
    if (img) imgColor = img->color;
    gameController = findGameController();
}

void CleaningStains::OnPointerEnter(PointerEventData&) {
    if (!ClothDrag::isDragging || !img || imgColor.a <= 0) return;
    imgColor.a -= 0.1f;
    img->color = imgColor;
    if (imgColor.a <= 0)
        if (GameController* gc = gameController ? gameController.get() : findGameController()) gc->SetObjs(gc->Objcount + 1);
}

void CleaningStains::bind(Binder<CleaningStains>& b) { b.field("img", &CleaningStains::img); }

void ItemDrag::OnDrag(PointerEventData& e) {
    // One pick sound as the item is taken up: restarted on every move it would only buzz.
    if (!m_picked) pickSound();
    m_picked = true;
    mech::followFinger(object(), e.position);
}

void ItemDrag::OnEndDrag(PointerEventData&) { m_picked = false; }

void ItemDrag::bind(Binder<ItemDrag>&) {}

// The game names these by their family: "FootPrintCleaning.ClothDrag" in level files.
namespace {
const TypeInfo& kCloth = Registry::registerType<ClothDrag>("FootPrintCleaning.ClothDrag");
const TypeInfo& kStains = Registry::registerType<CleaningStains>("FootPrintCleaning.CleaningStains");
const TypeInfo& kItem = Registry::registerType<ItemDrag>("FootPrintCleaning.ItemDrag");
}  // namespace

}  // namespace FootPrintCleaning

void OpenDoor::DoorOpen() {
    // The doors open once; a second press would pop the items in a second time.
    if (m_opened) return;
    m_opened = true;
    for (size_t i = 0; i < Door.size() && i < Door_ref.size(); ++i)
        if (Door[i] && Door_ref[i]) tween::move(Door[i].get(), Door_ref[i]->position(), 1.5f).ease("spring");
    // Open doors stand at the sides, where an item may be let go: they are drawn behind the
    // level's items from now on, so nothing is ever hidden (and held) behind a door.
    if (!get<ModelInfo>() && object().parent()) object().setAsFirstSibling();
    if (auto* info = ModelInfo::Instance.get()) info->isscaling = true;
    if (GameController* gc = GameController::Instance.get()) gc->Invoke("itemsAnimation", 0.5f);
}

void OpenDoor::bind(Binder<OpenDoor>& b) {
    b.field("Door", &OpenDoor::Door).field("Door_ref", &OpenDoor::Door_ref).op("DoorOpen", &OpenDoor::DoorOpen);
}
ZENTLE_COMPONENT(OpenDoor)

}  // namespace zentle
