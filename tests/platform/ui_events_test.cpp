/*
 * Drives the event system one frame at a time and checks which objects receive which pointer
 * events, and in what order. A test builds boxes, attaches recorders or real controls, moves a
 * finger through the fixture, and compares the shared journal or the control's state with what it
 * expects. Clearing the journal halfway confines a check to the events that follow, such as those
 * of a release. Two tests load their objects from JSON instead, to cover bindings that call
 * component operations by name.
 */
#include <gtest/gtest.h>

#include "platform/loader.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace zentle;
using namespace zentle::uitest;

namespace {

using Events = std::vector<std::string>;

// Target for the JSON bindings below. The names passed to bind are the ones a file writes in "op":
// "bump" goes without an argument, and "add" receives the number given as "arg".
class UiCounter : public Component {
public:
    int count = 0;
    int total = 0;
    void bump() { ++count; }
    void add(int n) { total += n; }
    static void bind(Binder<UiCounter>& b) { b.op("bump", &UiCounter::bump).op("add", &UiCounter::add); }
};
ZENTLE_COMPONENT(UiCounter)

Template parse(const std::string& json) {
    std::string err;
    Template t;
    t.file = "ui.json";
    t.root = Value::parseJson(json, &err);
    // A non-fatal check, because gtest's ASSERT macros need a function that returns void. A parse
    // error fails the test but still hands back the template.
    EXPECT_EQ(err, "");
    return t;
}

// A picked-up item turns its own hit-testing off (so the drop finds what lies below it) and back
// on when it is let go, the way the game's draggable items do.
void pickUpLikeAnItem(Object* item) {
    // The item must already have a Recorder, since its hook is set here, replacing any earlier
    // one. The recorder writes its journal entry before calling the hook, so the switch takes
    // effect after "Down" or "Up" is noted.
    auto* group = item->add<CanvasGroup>();
    item->get<Recorder>()->hook = [group](const std::string& ev, PointerEventData&) {
        if (ev == "Down") group->blocksRaycasts = false;
        if (ev == "Up") group->blocksRaycasts = true;
    };
}

}  // namespace

// The UiFixture constructor has already emptied the journal and made the canvas when SetUp runs,
// so only the log is left to clear.
class UiEvents : public ::testing::Test, public UiFixture {
protected:
    void SetUp() override { Log::clear(); }
};

TEST_F(UiEvents, LiftAfterDragDeliversReleaseThenDropThenEndDrag) {
    Object* target = box("Target", {800, 960}, {200, 200});
    target->add<DropOnly>();
    Object* item = box("Item", {300, 960}, {150, 150});  // drawn above the target
    item->add<Recorder>();
    pickUpLikeAnItem(item);

    finger(PointerPhase::Down, {300, 960});
    finger(PointerPhase::Move, {550, 960});
    finger(PointerPhase::Move, {800, 960});
    // The item is now the topmost box under the finger. The drop can reach the target only because
    // the item's group has not blocked hits since the press.
    item->setPosition({800, 960, 0});  // the item follows the finger and now covers the target
    // Drops the entries for the press and the start of the drag, leaving just the release sequence
    // to compare.
    journal().clear();
    finger(PointerPhase::Up, {800, 960});
    EXPECT_EQ(journal(), (Events{"Item.Up", "Target.Drop", "Item.EndDrag"}));
}

TEST_F(UiEvents, DragBeginsOnlyPastTheThresholdAndDragsOnEveryMoveAfter) {
    Object* item = box("Item", {540, 960}, {300, 300});
    item->add<Recorder>();
    finger(PointerPhase::Down, {540, 960});
    finger(PointerPhase::Move, {546, 966});  // 8.5 units: still a press
    EXPECT_EQ(journal(), (Events{"Item.Enter", "Item.Down"}));
    // Distance is measured from the press point, not from the previous position. The move that
    // crosses the threshold delivers both BeginDrag and a first Drag, and the next move adds the
    // second Drag.
    finger(PointerPhase::Move, {552, 960});  // 12 units from the press
    finger(PointerPhase::Move, {553, 960});
    EXPECT_EQ(journal(), (Events{"Item.Enter", "Item.Down", "Item.BeginDrag", "Item.Drag", "Item.Drag"}));
    journal().clear();
    finger(PointerPhase::Up, {553, 960});
    // This item still accepts hits while dragged and its Recorder handles drops, so it receives
    // its own drop.
    EXPECT_EQ(journal(), (Events{"Item.Up", "Item.Drop", "Item.EndDrag", "Item.Exit"})) << "a drag never ends in a click";
}

TEST_F(UiEvents, DragThresholdIsAdjustable) {
    events().dragThreshold = 50;
    Object* item = box("Item", {540, 960}, {300, 300});
    item->add<Recorder>();
    finger(PointerPhase::Down, {540, 960});
    finger(PointerPhase::Move, {580, 960});
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "Item.BeginDrag"), 0);
    // 591 is 51 units from the press at 540, though only 11 from the last position. The earlier
    // move to 580 covered 40 and stayed below the limit of 50.
    finger(PointerPhase::Move, {591, 960});
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "Item.BeginDrag"), 1);
}

TEST_F(UiEvents, TapClicksAndReleaseElsewhereDoesNot) {
    Object* a = box("A", {300, 960}, {200, 200});
    a->add<Recorder>();
    box("B", {800, 960}, {200, 200});
    finger(PointerPhase::Down, {300, 960});
    finger(PointerPhase::Up, {300, 960});
    EXPECT_EQ(journal(), (Events{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
    journal().clear();
    finger(PointerPhase::Down, {300, 960});
    // Pushed directly so that the finger jumps to B with no Move event before the lift. The
    // release must be tested at its own position, not at the last one seen over A.
    Input::pushPointer({0, PointerPhase::Up, {800, 960}});  // lifted over B in the same frame as it moved
    engine.step(1.0 / 60);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "A.Click"), 0);
}

TEST_F(UiEvents, ScrollViewTakesOverADragThatBeganOnItsButton) {
    Object* view = box("View", {540, 960}, {600, 400});
    auto* scroll = view->add<ScrollRect>();
    scroll->inertia = false;  // exact positions
    view->add<RectMask2D>();
    Object* content = engine.createObject("Content", view);
    content->ensureRect().sizeDelta = {600, 1200};
    content->ensureRect().pivot = {0.5f, 1};
    // The view spans y from 760 to 1160. The content's pivot is its top edge, so an offset of 200
    // from the view's centre at 960 puts that edge at 1160.
    content->ensureRect().setAnchoredPosition({0, 200});  // top edge on the view's top edge
    scroll->content = content;
    Object* buttonObj = box("Button", {540, 1060}, {400, 150}, content);
    auto* button = buttonObj->add<Button>();
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });

    finger(PointerPhase::Down, {540, 1060});
    finger(PointerPhase::Up, {540, 1060});
    EXPECT_EQ(clicks, 1) << "a tap inside the scroll view still clicks";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    finger(PointerPhase::Down, {540, 1060});
    EXPECT_TRUE(button->isPressed());
    // Moving 40 units passes the drag threshold. The button handles no drag, so the scroll view
    // above it in the tree takes the gesture and the press is given up.
    finger(PointerPhase::Move, {540, 1100});
    EXPECT_FALSE(button->isPressed()) << "the scroll view released the button";
    finger(PointerPhase::Move, {540, 1260});
    finger(PointerPhase::Up, {540, 1260});
    EXPECT_EQ(clicks, 1);
    // The finger travelled 1260 - 1060 = 200 from the press, so the content goes from 200 to 400.
    // The distance spent crossing the threshold is not lost.
    EXPECT_NEAR(content->ensureRect().anchoredPosition().y, 400, 1e-3);
    // The scrollable range is 1200 - 400 = 800, and 1 means the top, so 200 units of scrolling
    // leave 0.75.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.0f / 800.0f, 1e-4);
}

TEST_F(UiEvents, ScrollViewStopsAtItsEdgesAndSetsNormalizedPosition) {
    Object* view = box("View", {540, 960}, {600, 400});
    auto* scroll = view->add<ScrollRect>();
    scroll->inertia = false;
    Object* content = engine.createObject("Content", view);
    content->ensureRect().sizeDelta = {600, 1200};
    content->ensureRect().pivot = {0.5f, 1};
    content->ensureRect().setAnchoredPosition({0, 200});
    scroll->content = content;
    finger(PointerPhase::Down, {540, 960});
    finger(PointerPhase::Move, {540, 900});  // dragging down at the top: nothing above to show
    finger(PointerPhase::Move, {540, 880});
    EXPECT_NEAR(content->ensureRect().anchoredPosition().y, 200, 1e-3);
    // Far more than the 800 units that can be scrolled, so the content has to stop with its bottom
    // edge on the view's.
    finger(PointerPhase::Move, {540, 3000});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4) << "clamped at the bottom";
    finger(PointerPhase::Up, {540, 3000});
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
    // Halfway through the range of 800 is 400, added to the offset of 200 that stands for the top.
    EXPECT_NEAR(content->ensureRect().anchoredPosition().y, 600, 1e-3);
}

TEST_F(UiEvents, HitTestFindsTheTopmostElement) {
    Object* under = box("Under", {540, 960}, {400, 400});
    Object* over = box("Over", {540, 960}, {200, 200});
    Object* kid = box("Kid", {600, 960}, {50, 50}, under);  // child of the lower sibling
    Object* hidden = box("Hidden", {540, 960}, {100, 100});
    // "Hidden" and "Ghost" are later siblings than "Over" and lie on the same centre. They would
    // win the first case if inactive objects or images with raycastTarget off were still hit.
    hidden->setActive(false);
    Object* ghost = box("Ghost", {540, 960}, {100, 100});
    ghost->get<Image>()->raycastTarget = false;

    Object* top = engine.createObject("Top");
    top->add<Canvas>()->sortingOrder = 5;
    Object* onTop = box("OnTop", {100, 100}, {100, 100}, top);
    Object* lowCanvas = engine.createObject("Low");  // created later, drawn earlier
    lowCanvas->add<Canvas>()->sortingOrder = -1;
    box("Below", {100, 100}, {100, 100}, lowCanvas);

    struct Case { Vec2 p; Object* expect; const char* why; };
    const Case cases[] = {
        {{540, 960}, over, "the later sibling is above"},
        {{700, 960}, under, "outside the upper sibling"},
        {{600, 960}, over, "the upper sibling covers the lower one's child"},
        {{720, 1100}, under, "inside the lower one only"},
        {{100, 100}, onTop, "the higher sorting order wins whatever the creation order"},
        {{20, 1900}, nullptr, "nothing there"},
    };
    for (auto& c : cases) EXPECT_EQ(events().raycast(c.p), c.expect) << c.why;
    // With "Over" out of the way, x = 600 falls on both "Kid" (575 to 625) and its parent "Under".
    over->setActive(false);
    EXPECT_EQ(events().raycast({600, 960}), kid) << "a child is above its parent";
}

TEST_F(UiEvents, GroupsThatDoNotBlockAndMasksHideFromHits) {
    Object* back = box("Back", {540, 960}, {800, 800});
    Object* panel = box("Panel", {540, 960}, {400, 400});
    auto* group = panel->add<CanvasGroup>();
    Object* inner = box("Inner", {540, 960}, {100, 100}, panel);
    EXPECT_EQ(events().raycast({540, 960}), inner);
    // The setting belongs to the panel, but the inner box must stop being hit as well, so the test
    // has to look at the groups of an element's ancestors.
    group->blocksRaycasts = false;
    EXPECT_EQ(events().raycast({540, 960}), back) << "the whole subtree lets hits through";
    group->blocksRaycasts = true;

    panel->add<RectMask2D>();
    // Covers x from 670 to 770, while the panel's mask ends at 740. So 760 lies in the clipped
    // part and 735 in the visible part.
    Object* sticking = box("Sticking", {720, 960}, {100, 100}, panel);  // half outside the mask
    EXPECT_EQ(events().raycast({760, 960}), back) << "clipped part of a child is not hit";
    EXPECT_EQ(events().raycast({735, 960}), sticking) << "its visible part is";
}

TEST_F(UiEvents, HandlersAreFoundByWalkingUp) {
    Object* card = box("Card", {540, 960}, {400, 400});
    card->add<Recorder>();
    Object* icon = box("Icon", {540, 960}, {100, 100}, card);  // image only, no handler
    Object* badge = box("Badge", {540, 960}, {50, 50}, icon);
    badge->add<Recorder>();

    // The icon reaches up to y = 1010 but the badge only to 985, so y = 1000 misses the badge.
    finger(PointerPhase::Down, {560, 1000});  // on the icon: the card answers
    finger(PointerPhase::Up, {560, 1000});
    EXPECT_EQ(journal(), (Events{"Card.Enter", "Card.Down", "Card.Up", "Card.Click", "Card.Exit"}));
    EXPECT_EQ(events().raycast({560, 1000}), icon);
    journal().clear();
    finger(PointerPhase::Down, {540, 960});  // the badge has its own handler, the nearest one
    // Enter goes to the nearest handler and on to its ancestors, child first. Down stops at the
    // nearest handler, so the card gets no Down here.
    EXPECT_EQ(journal(), (Events{"Badge.Enter", "Card.Enter", "Badge.Down"}));
    EXPECT_EQ(events().currentSelected(), badge);
}

TEST_F(UiEvents, ObjectDestroyedMidDragGetsNoMoreEvents) {
    // Runs once with destroy and once with destroyImmediate. Both must give the same journal,
    // whether the item dies inside its own handler or is removed later in that frame.
    for (bool immediate : {false, true}) {
        journal().clear();
        Object* target = box("Target", {800, 960}, {200, 200});
        target->add<DropOnly>();
        Object* item = box("Item", {300, 960}, {150, 150});
        auto* rec = item->add<Recorder>();
        // The handle turns false once the object is gone, which lets the test see the destruction
        // without touching a dead pointer.
        Handle<Object> itemHandle(item);
        rec->hook = [&, immediate](const std::string& ev, PointerEventData&) {
            if (ev != "Drag") return;
            if (immediate) engine.destroyImmediate(itemHandle.get());
            else engine.destroy(itemHandle.get());
        };
        finger(PointerPhase::Down, {300, 960});
        finger(PointerPhase::Move, {500, 960});
        EXPECT_FALSE(itemHandle);
        finger(PointerPhase::Move, {700, 960});
        // Released over the target, yet neither Drop nor EndDrag may appear, because the dragged
        // object no longer exists.
        finger(PointerPhase::Up, {800, 960});
                // The finger left the item before the drag began (the item did not follow it).
        EXPECT_EQ(journal(), (Events{"Item.Enter", "Item.Down", "Item.Exit", "Item.BeginDrag", "Item.Drag"}))
            << "immediate=" << immediate;
        EXPECT_EQ(events().pointer(0), nullptr);
        // Removes the target at once so that the second pass starts with only its own boxes.
        engine.destroyImmediate(target);
    }
}

TEST_F(UiEvents, HandlerThatRebuildsTheTreeDoesNotDisturbDispatch) {
    Object* a = box("A", {540, 960}, {300, 300});
    auto* rec = a->add<Recorder>();
    Object* b = box("B", {540, 960}, {100, 100}, a);
    b->add<Recorder>();
    rec->hook = [&](const std::string& ev, PointerEventData&) {
        if (ev == "Enter") {
            // Adding twenty children and reordering siblings during Enter changes the lists the
            // dispatcher may be walking. The new boxes sit at (0, 0), away from the finger, so the
            // expected events are the same as without the change.
            for (int i = 0; i < 20; ++i) box("New" + std::to_string(i), {0, 0}, {10, 10}, a);
            a->setAsFirstSibling();
        }
    };
    finger(PointerPhase::Down, {540, 960});
    finger(PointerPhase::Up, {540, 960});
    EXPECT_EQ(journal(), (Events{"B.Enter", "A.Enter", "B.Down", "B.Up", "B.Click", "B.Exit", "A.Exit"}));
}

TEST_F(UiEvents, ButtonsFromAFileCallTheirBindingsWhenInteractable) {
    auto t = parse(R"({"name":"Menu","components":[{"type":"Canvas"}],"children":[
        {"name":"Counter","components":[{"type":"UiCounter"}]},
        {"name":"Panel","rect":{"size":[600,600]},"components":[{"type":"CanvasGroup"}],"children":[
          {"name":"Play","rect":{"pos":[0,0],"size":[300,120]},"components":[{"type":"Image","color":"#33aa55"},
            {"type":"Button","onClick":[{"target":"Counter","op":"bump"},{"target":"Counter","op":"add","arg":5}]}]}]}]})");
    Object* menu = Loader::instantiate(t, nullptr);
    // The panel and the button have no offset from the canvas centre, so a tap at (540, 960) lands
    // on the button.
    ASSERT_NE(menu, nullptr);
    auto* counter = menu->find("Counter")->get<UiCounter>();
    auto* button = menu->find("Panel/Play")->get<Button>();
    auto* group = menu->find("Panel")->get<CanvasGroup>();
    auto tap = [&] {
        finger(PointerPhase::Down, {540, 960});
        finger(PointerPhase::Up, {540, 960});
    };
    tap();
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(counter->total, 5);
    // Each switch is tried alone: first the button's own, then that of the group above it. Either
    // one must be enough to stop the click.
    button->interactable = false;
    tap();
    button->interactable = true;
    group->interactable = false;
    tap();
    EXPECT_EQ(counter->count, 1) << "not interactable: no click";
    group->interactable = true;
    int code = 0;
    button->onClick.add([&] { ++code; });
    tap();
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(code, 1);
    // Only the listener added in code goes away. The next tap raises the counter to 3 while code
    // stays at 1.
    button->onClick.clear();
    tap();
    EXPECT_EQ(counter->count, 3) << "clear() keeps the file's bindings";
    EXPECT_EQ(code, 1);
}

TEST_F(UiEvents, EventTriggersFromAFileCallOperations) {
    auto t = parse(R"({"name":"Arm","components":[{"type":"Canvas"}],"children":[
        {"name":"Counter","components":[{"type":"UiCounter"}]},
        {"name":"Tone","rect":{"size":[200,200]},"components":[{"type":"Image"},
          {"type":"EventTrigger","triggers":[{"event":"Drag","target":"Counter","op":"bump"},
                                             {"event":"PointerDown","target":"Counter","op":"add","arg":10}]}]}]})");
    Object* root = Loader::instantiate(t, nullptr);
    ASSERT_NE(root, nullptr);
    auto* counter = root->find("Counter")->get<UiCounter>();
    finger(PointerPhase::Down, {540, 960});
    // 60 units from the press, so the drag begins here and delivers its first Drag. The move to
    // 610 brings the second, hence a count of 2.
    finger(PointerPhase::Move, {600, 960});
    finger(PointerPhase::Move, {610, 960});
    finger(PointerPhase::Up, {610, 960});
    EXPECT_EQ(counter->total, 10);
    EXPECT_EQ(counter->count, 2);

    auto bad = parse(R"({"name":"X","components":[{"type":"EventTrigger","triggers":[{"event":"Pinch","op":"bump"}]}]})");
    // An unknown event name must fail the load, with a message that quotes the name so the author
    // of the file can find it.
    LoadResult r = Loader::instantiateChecked(bad, nullptr);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.errors[0].find("Pinch"), std::string::npos) << r.errors[0];
}

TEST_F(UiEvents, SecondFingerIsIgnoredWithoutMultiTouch) {
    Object* a = box("A", {300, 960}, {200, 200});
    a->add<Recorder>();
    Object* b = box("B", {800, 960}, {200, 200});
    b->add<Recorder>();
    Input::setMultiTouchEnabled(false);
    // With multi-touch off, a finger whose id is not 0 is ignored even though no other finger is
    // down.
    finger(PointerPhase::Down, {800, 960}, 1);
    EXPECT_TRUE(journal().empty());
    Input::setMultiTouchEnabled(true);
    // The same finger has to press again to be seen, and its Enter and Down now arrive as for a
    // first press.
    finger(PointerPhase::Down, {800, 960}, 1);
    finger(PointerPhase::Down, {300, 960}, 0);
    EXPECT_EQ(journal(), (Events{"B.Enter", "B.Down", "A.Enter", "A.Down"}));
    ASSERT_NE(events().pointer(1), nullptr);
    // Each finger keeps its own record: pressing A with finger 0 leaves finger 1 holding B.
    EXPECT_EQ(events().pointer(1)->pointerPress.get(), b);
}

TEST_F(UiEvents, AllHitTestsOfAFrameHappenBeforeAnyHandler) {
    // The item re-enables its hit-testing on release; the drop in the same frame must still see
    // the target that was under the finger before any handler ran.
    Object* target = box("Target", {540, 960}, {300, 300});
    target->add<DropOnly>();
    Object* item = box("Item", {540, 700}, {150, 150});
    item->add<Recorder>();
    pickUpLikeAnItem(item);
    finger(PointerPhase::Down, {540, 700});
    finger(PointerPhase::Move, {540, 800});
    item->setPosition({540, 960, 0});
    finger(PointerPhase::Move, {540, 960});
    // The item lies on top at this point but has not blocked hits since the press, so the target
    // behind it is reported.
    EXPECT_EQ(events().pointer(0)->pointerCurrentRaycast.get(), target);
    journal().clear();
    finger(PointerPhase::Up, {540, 960});
    EXPECT_EQ(journal(), (Events{"Item.Up", "Target.Drop", "Item.EndDrag"}));
}
