#pragma once
// Drawer levels: the player taps drawers open and drags loose items into their places inside.
// The first letter of an item's name says which drawer it belongs to ("T" drawer 0, "B" drawer 1,
// anything else section 2).
//
// Template layout: child 0 (the controller's ChildReference) holds one section per drawer; the
// section's child 0 is the drawer's button (DrawerManager), and the section also holds the places
// (DrawerItemDrop, named like their items) and the silhouettes (named like the items, shown while
// one is held). Child 1 (LevelReference) holds the loose items' sections, numbered the same way.
// Positions are canvas units; angles degrees about z.
#include <string>

#include "mechanics/draggable.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_events.h"

namespace zentle {

class GameController;

/// Section number of an item from the first character of its name.
int drawerSectionOf(const std::string& itemName);

/// On a drawer's button: opens the drawer once, closes it after the last item.
class DrawerManager : public Component {
public:
    Ref<Object> Drawer;       // the moving drawer body
    Ref<Object> Ref_;         // marker at the open position ("Ref" in files)
    Vec3 ClosePos{0, 0, 0};   // recorded when the drawer opens

    void OnOffAnim();
    void closingAnim();
    /// Whether the drawer has been opened (its ClosePos is known).
    bool opened() const { return m_opened; }
    static void bind(Binder<DrawerManager>& b);

private:
    bool m_opened = false;
};

/// A loose item of a drawer level.
class DrawerItemDrag : public DraggableItem,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    int parentIndex = 2;
    bool isDrop = false;
    bool lyingLoose() const override { return !isDrop; }
    Ref<Object> Obj;

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    static void bind(Binder<DrawerItemDrag>& b);
};

/// A place inside a drawer that takes the item of the same name.
class DrawerItemDrop : public Component, public IDropHandler {
public:
    Ref<GameController> gameController;
    Ref<Object> ref_Obj;

    void OnEnable() override;
    void OnDrop(PointerEventData& e) override;
    /// Slides every drawer of the level shut (called by name after the last placement).
    void CloseDrawer();
    static void bind(Binder<DrawerItemDrop>& b);

private:
    void collect(Object& item, DrawerItemDrag& drag);
    bool m_refTaken = false;
};

/// Activates an object when the template's binding calls active().
class DrawerScript : public Component {
public:
    Ref<Object> drawer;
    void active();
    static void bind(Binder<DrawerScript>& b);
};

}  // namespace zentle
