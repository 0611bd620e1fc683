/*
 * Gives the UI tests an engine with one canvas, helpers that place boxes and move a finger, and
 * components that log what they receive. A test creates boxes, calls finger() to queue one event
 * and run one frame, and then reads the journal. Handlers write to that journal, which is shared
 * by the whole process, so the fixture's constructor empties it before each test.
 */
#pragma once
// Shared set-up for the screen UI tests: a canvas built in code and a finger to drive it.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace zentle::uitest {

// An inline function has one static local for the whole program, so every test file that includes
// this header sees the same list.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

/// Writes every pointer event it receives as "<object>.<Event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    std::function<void(const std::string&, PointerEventData&)> hook;
    void note(const char* ev, PointerEventData& e) {
        // Recorded before the hook runs, since a hook may destroy this object and its name with
        // it.
        journal().push_back(object().name + "." + ev);
        if (hook) hook(ev, e);
    }
    void OnPointerDown(PointerEventData& e) override { note("Down", e); }
    void OnPointerUp(PointerEventData& e) override { note("Up", e); }
    void OnPointerClick(PointerEventData& e) override { note("Click", e); }
    void OnPointerEnter(PointerEventData& e) override { note("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { note("Exit", e); }
    void OnBeginDrag(PointerEventData& e) override { note("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { note("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { note("EndDrag", e); }
    void OnDrop(PointerEventData& e) override { note("Drop", e); }
};

/// Only receives drops (a place to put things).
class DropOnly : public Component, public IDropHandler {
public:
    void OnDrop(PointerEventData&) override { journal().push_back(object().name + ".Drop"); }
};

// A plain class rather than a gtest fixture, so each test class inherits it beside
// ::testing::Test. Every test gets a fresh engine this way.
class UiFixture {
public:
    UiFixture() {
        journal().clear();
        canvas = engine.createObject("Canvas");
        canvas->add<Canvas>();
    }
    /// A box with an image, centred at a canvas point (the canvas centre is (540, 960)).
    Object* box(const std::string& name, Vec2 canvasCenter, Vec2 size, Object* parent = nullptr) {
        Object* p = parent ? parent : canvas;
        // Order of creation matters: a later sibling is drawn above earlier ones and is hit first.
        Object* o = engine.createObject(name, p);
        o->ensureRect().sizeDelta = size;
        // Set after parenting and in canvas space, so the centre is the given point wherever the
        // parent lies.
        o->setPosition({canvasCenter.x, canvasCenter.y, 0});
        o->add<Image>();
        return o;
    }
    void finger(PointerPhase phase, Vec2 p, int id = 0) {
        Input::pushPointer({id, phase, p});
        // Exactly one frame per call. Two events in the same frame need Input::pushPointer
        // directly, followed by one step.
        engine.step(1.0 / 60);
    }
    EventSystem& events() { return engine.system<EventSystem>(); }

    Engine engine;
    Object* canvas = nullptr;
};

}  // namespace zentle::uitest
