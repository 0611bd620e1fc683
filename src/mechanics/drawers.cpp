/*
 * Runs the drawer levels: drawers slide open, items are dragged into sections chosen by the first
 * letter of their name, and the drawers close when everything is placed. DrawerItemDrag lifts an
 * item above the sections and returns it to its loose section on release; the drop that follows
 * lets DrawerItemDrop move it into the drawer's section instead. Both keep the controller's Taken
 * list and Objcount in step. When Taken reaches TotalObj, input stops and CloseDrawer has each
 * section's DrawerManager slide back.
 */
#include "mechanics/drawers.h"
#include "mechanics/mechanics_common.h"

#include <algorithm>

#include "level/game_controller.h"
#include "mechanics/drag_drop.h"
#include "services/sounds_manager.h"
#include "platform/tween.h"
#include "platform/ui/button.h"

namespace zentle {

namespace {
using mech::dropSound;
using mech::pickSound;
// The sign is tested before the cast, as -1 would turn into a huge index.
Object* sectionOf(Object* root, int index) {
    return root && index >= 0 ? root->child(static_cast<size_t>(index)) : nullptr;
}
}  // namespace

// For example "Tie" gives 0, "Belt" 1 and "Sock" 2. The test is case-sensitive, so "tie" also
// gives 2.
int drawerSectionOf(const std::string& itemName) {
    if (itemName.empty()) return 2;
    if (itemName[0] == 'T') return 0;
    if (itemName[0] == 'B') return 1;
    return 2;
}

// ---- DrawerManager ----------------------------------------------------------------------------

void DrawerManager::OnOffAnim() {
    if (m_opened) return;  // a drawer opens once
    if (auto* b = get<Button>()) b->interactable = false;
    Object* body = Drawer.get();
    if (!body) return;
    m_opened = true;
    // The closed position is saved before the tween moves the body, replacing any bound value.
    // Without a marker the drawer counts as opened but stays where it is.
    ClosePos = body->position();
    if (Object* marker = Ref_.get()) tween::move(body, marker->position(), 1.f).ease("spring");
}

void DrawerManager::closingAnim() {
    // A drawer that was never opened has no closed position to go back to: it stays put.
    if (!m_opened) return;
    // m_opened stays set, so a closed drawer can't be opened again.
    if (Object* body = Drawer.get()) tween::move(body, ClosePos, 1.f).ease("linear");
}

void DrawerManager::bind(Binder<DrawerManager>& b) {
    b.field("Drawer", &DrawerManager::Drawer)
        .field("Ref", &DrawerManager::Ref_)
        .field("ClosePos", &DrawerManager::ClosePos)
        .op("OnOffAnim", &DrawerManager::OnOffAnim)
        .op("closingAnim", &DrawerManager::closingAnim);
}
ZENTLE_COMPONENT(DrawerManager)

// ---- DrawerItemDrag ---------------------------------------------------------------------------

void DrawerItemDrag::Awake() {
    setUpItem();
    const std::string& n = object().name;
    // Other names keep the bound parentIndex.
    if (!n.empty() && (n[0] == 'T' || n[0] == 'B')) parentIndex = drawerSectionOf(n);
}

void DrawerItemDrag::OnPointerDown(PointerEventData&) {
    if (!playing()) return;
    GameController* gc = controller();
    Object& item = object();
    pickSound();
    // Neither raised nor turned here: moveUnder raises the item at the end, and the rest angle is
    // set below.
    pickUp(0.75f, {1.1f, 1.1f, 1.1f}, false, false);

    Obj.reset();
    // Looks for the shape to show during the drag: a child of the section with the item's name
    // that is neither a drop place nor the item itself.
    if (Object* section = sectionOf(gc->ChildReference.get(), parentIndex))
        for (Object* c : section->children())
            if (c->name == item.name && !c->get<DrawerItemDrop>() && c != &item) {
                Obj = c;
                break;
            }
    item.setLocalEulerAngles(Default_angle);

    // An item that already counts as placed is taken off the count, and with isDrop cleared the
    // release sends it back to its loose section.
    if (auto it = std::find(gc->Taken.begin(), gc->Taken.end(), item.name); it != gc->Taken.end()) {
        gc->Taken.erase(it);
        gc->SetObjs(gc->Objcount - 1);
        isDrop = false;
    }
    // Held above every section.
    if (Object* parent = item.parent())
        if (Object* grand = parent->parent()) moveUnder(*grand);
}

void DrawerItemDrag::OnBeginDrag(PointerEventData&) {
    if (!playing()) return;
    if (Object* s = Obj.get()) s->setActive(true);
}

void DrawerItemDrag::OnDrag(PointerEventData& e) {
    if (playing()) followCentre(e.position);
}

void DrawerItemDrag::OnEndDrag(PointerEventData&) {
    if (!playing()) return;
    if (Object* s = Obj.get()) s->setActive(false);
}

void DrawerItemDrag::OnPointerUp(PointerEventData&) {
    if (!playing()) return;
    GameController* gc = controller();
    letGo(true, false);
    // The release comes before the drop, so an item on its way to a place passes through the loose
    // section first and is reparented by collect. If no place accepts it, it stays there at the
    // spot where it was let go.
    if (!isDrop)
        if (Object* loose = sectionOf(gc->LevelReference.get(), parentIndex)) moveUnder(*loose);
}

void DrawerItemDrag::bind(Binder<DrawerItemDrag>& b) {
    bindItem(b);
    bindRest(b);
    b.field("parentIndex", &DrawerItemDrag::parentIndex);
}
ZENTLE_COMPONENT(DrawerItemDrag)

// ---- DrawerItemDrop ---------------------------------------------------------------------------

void DrawerItemDrop::OnEnable() { mech::takeItemRoot(gameController, ref_Obj, m_refTaken); }

void DrawerItemDrop::OnDrop(PointerEventData& e) {
    Object* dragged = e.pointerDrag.get();
    if (!dragged || dragged->name != object().name) return;
    auto* drag = dragged->get<DrawerItemDrag>();
    // The item did not move while input was stopped: it is not placed either.
    GameController* gc = gameController ? gameController.get() : findGameController();
    if (!drag || !gc || !gc->islvlPlaying) return;
    collect(*dragged, *drag);
}

void DrawerItemDrop::collect(Object& item, DrawerItemDrag& drag) {
    GameController* gc = gameController ? gameController.get() : findGameController();
    if (!gc) return;
    if (!ref_Obj) ref_Obj = gc->ChildReference.get();
    // Taken is matched by name, so a second item of the same name is refused.
    if (std::find(gc->Taken.begin(), gc->Taken.end(), item.name) != gc->Taken.end()) return;
    drag.isDrop = true;
    // Reparented with its screen position kept, so the tween in putInto starts where the finger
    // let go.
    if (Object* section = sectionOf(ref_Obj.get(), drawerSectionOf(item.name))) item.setParent(section, true);
    // Touchable, but its drag is switched off: it no longer answers touches.
    mech::putInto(item, drag.canvasGroup.get(), object(), 0.5f, true);
    drag.setEnabled(false);
    gc->Taken.push_back(item.name);
    gc->SetObjs(gc->Objcount + 1);
    item.setAsFirstSibling();
    // Stopping play blocks further drags at once, while the 1 s delay lets the 0.5 s tween of the
    // last item finish before the drawers move.
    if (gc->TotalObj == static_cast<int>(gc->Taken.size())) {
        gc->islvlPlaying = false;
        Invoke("CloseDrawer", 1.f);
    }
}

void DrawerItemDrop::CloseDrawer() {
    GameController* gc = gameController ? gameController.get() : findGameController();
    // A null root makes sectionOf return null for each index, so nothing is closed.
    Object* root = ref_Obj ? ref_Obj.get() : (gc ? gc->ChildReference.get() : nullptr);
    const int drawers = gc && gc->modelInfo ? gc->modelInfo->TotalDrawers : 0;
    // Only the first TotalDrawers sections are visited: with 2, sections 0 and 1 close and section
    // 2 is left alone.
    for (int i = 0; i < drawers; ++i) {
        Object* section = sectionOf(root, i);
        if (!section) continue;
        // The button is the section's child 0 until placed items are put in front of it.
        for (Object* c : section->children())
            if (auto* dm = c->get<DrawerManager>()) {
                dm->closingAnim();
                break;
            }
    }
}

void DrawerItemDrop::bind(Binder<DrawerItemDrop>& b) {
    // CloseDrawer is registered under the same text that collect passes to Invoke, so rename both
    // together.
    b.field("ref_Obj", &DrawerItemDrop::ref_Obj).op("CloseDrawer", &DrawerItemDrop::CloseDrawer);
}
ZENTLE_COMPONENT(DrawerItemDrop)

// ---- DrawerScript -----------------------------------------------------------------------------

void DrawerScript::active() {
    if (Object* o = drawer.get()) o->setActive(true);
}

void DrawerScript::bind(Binder<DrawerScript>& b) {
    b.field("drawer", &DrawerScript::drawer).op("active", &DrawerScript::active);
}
ZENTLE_COMPONENT(DrawerScript)

}  // namespace zentle
